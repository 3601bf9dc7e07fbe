/*
 * Translates the typed statistics criteria into row conditions for WHERE and group conditions for
 * HAVING. The statistics type first decides the layout, that is, which fields are open and which
 * column and lookup table the code and name refer to; the conditions are then built from that
 * layout. The bill fields are checked first, then quantity, then amount, and the first refusal
 * ends the work with a message and the field to focus.
 */
#include "queries/StatQueConditions.h"

#include "queries/BillStat.h"

#include <algorithm>

namespace {

bool isIn(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The InOutType under which the names of a code kind are stored. Kinds "1" and "2" share
// InOutMode, so a name search for either looks through the same entries.
QString inOutTypeOf(const QString &codeKind)
{
    if (codeKind == QLatin1String("3"))
        return QStringLiteral("Cost");
    if (codeKind == QLatin1String("4"))
        return QStringLiteral("Income");
    return QStringLiteral("InOutMode");
}

// A "from … to" pair on one of the grid's sums; the refusal when the pair
// does not make a range.
QString addBounds(SqlCondition &having, const QString &column, const QString &fromText, const QString &toText,
                  const QString &noStart, const QString &badStart)
{
    const QString from = fromText.trimmed();
    const QString to = toText.trimmed();
    // An end without a start is refused. The opposite case, a start without an end, is allowed and
    // handled below.
    if (!to.isEmpty() && from.isEmpty())
        return noStart;
    if (from.isEmpty())
        return {};
    const double low = from.toDouble();
    if (to.isEmpty()) {
        // A lone start asks for that exact sum: "5" with an empty end becomes "= 5", not "at least
        // 5".
        having.add(column + QStringLiteral(" = ?"), {low});
        return {};
    }
    const double high = to.toDouble();
    if (low > high)
        return badStart;
    // Both ends are included. "5" and "10" give BETWEEN 5 AND 10, while "10" and "5" were refused
    // above.
    having.add(column + QStringLiteral(" BETWEEN ? AND ?"), {low, high});
    return {};
}

} // namespace

// Starts from the open ware layout and changes it in two independent steps, first the closed
// fields and then the meaning of code and name. Type 39 ends with Subject, kind "1" and quantity
// closed; type 52 keeps WareCode and quantity but closes currency and amount.
StatQueLayout StatQueLayoutOf(int t)
{
    StatQueLayout layout;
    if (isIn(t, {0, 1, 10, 11, 12, 13, 14}))
        layout.currencyOpen = false;
    if (isIn(t, {15, 16, 21, 22, 23, 24, 27, 28, 29, 52, 53})) {
        layout.currencyOpen = false;
        layout.amountOpen = false;
    }
    if (isIn(t, {30, 32, 39})) {
        layout.codeLabel = QStringLiteral("收入帐户编码");
        layout.nameLabel = QStringLiteral("收入帐户名称");
        // Within this group the code lives in Subject for type 39 and in InOutMode for the others;
        // type 37 makes the same exception in the next group.
        layout.codeColumn = t == 39 ? QStringLiteral("Subject") : QStringLiteral("InOutMode");
        layout.codeKind = QStringLiteral("1");
    } else if (isIn(t, {31, 33, 37})) {
        layout.codeLabel = QStringLiteral("支付方式编码");
        layout.nameLabel = QStringLiteral("支付方式名称");
        layout.codeColumn = t == 37 ? QStringLiteral("Subject") : QStringLiteral("InOutMode");
        layout.codeKind = QStringLiteral("2");
    } else if (isIn(t, {34, 35, 38, 41, 42, 45, 47})) {
        layout.codeLabel = QStringLiteral("费用编码");
        layout.nameLabel = QStringLiteral("费用名称");
        layout.codeColumn = QStringLiteral("Subject");
        layout.codeKind = QStringLiteral("3");
    } else if (isIn(t, {36, 40, 43, 44, 46})) {
        layout.codeLabel = QStringLiteral("收入编码");
        layout.nameLabel = QStringLiteral("收入名称");
        layout.codeColumn = QStringLiteral("Subject");
        layout.codeKind = QStringLiteral("4");
    }
    // Quantities apply to wares, so a layout of another kind closes them. This has to come after
    // the kind is set.
    if (layout.codeKind != QLatin1String("0"))
        layout.quantityOpen = false;
    return layout;
}

StatQueOutcome StatCriteriaConditions(int statType, const StatQueInputs &in)
{
    StatQueOutcome out;
    BlurQueInputs bill = in.bill;
    bill.category = 0; // the statistics window has its own bill-state selector
    const BlurQueOutcome head = BillCriteriaCondition(bill);
    if (!head.refusal.isEmpty()) {
        out.refusal = head.refusal;
        // The bill criteria have their own focus enum; a refusal that is not about the start date
        // is sent to the number field.
        out.focus = head.focus == BlurQueField::DateFrom ? StatQueField::DateFrom : StatQueField::NumberFrom;
        return out;
    }
    out.where = head.condition;
    out.where.add(ContainsCondition(QStringLiteral("Checker"), in.checker.trimmed()));

    const StatQueLayout layout = StatQueLayoutOf(statType);
    out.where.add(ContainsCondition(layout.codeColumn, in.code.trimmed()));
    // A name is resolved to codes through a subquery. Wares are looked up in WareFile; the other
    // kinds share InOutFile and need the InOutType as well, which is bound before the pattern
    // because its placeholder comes first.
    if (const QString name = in.name.trimmed(); !name.isEmpty()) {
        if (layout.codeKind == QLatin1String("0"))
            out.where.add(layout.codeColumn + QStringLiteral(" IN (SELECT WareCode FROM WareFile WHERE ")
                              + ContainsFragment(QStringLiteral("WareName")) + QLatin1Char(')'),
                          {ContainsPattern(name)});
        else
            out.where.add(layout.codeColumn + QStringLiteral(" IN (SELECT InOutCode FROM InOutFile WHERE InOutType = ? AND ")
                              + ContainsFragment(QStringLiteral("InOutName")) + QLatin1Char(')'),
                          {inOutTypeOf(layout.codeKind), ContainsPattern(name)});
    }
    // Text left in a closed currency field is ignored, and the same goes for closed quantity and
    // amount bounds below.
    if (const QString money = in.money.trimmed(); layout.currencyOpen && !money.isEmpty())
        out.where.add(QStringLiteral("MoneyType IN (SELECT MoneyCode FROM MoneyFile WHERE ")
                          + ContainsFragment(QStringLiteral("MoneyName")) + QLatin1Char(')'),
                      {ContainsPattern(money)});

    QString refusal;
    if (layout.quantityOpen)
        refusal = addBounds(out.having, StatQuantityColumn(statType), in.quantityFrom, in.quantityTo,
                            QStringLiteral("请您输入起始数量！"), QStringLiteral("您输入的起始数量不正确！请重新输入！"));
    // Returns a fresh outcome, so a refusal does not carry the conditions collected up to here.
    if (!refusal.isEmpty())
        return {{}, {}, refusal, StatQueField::QuantityFrom};
    if (layout.amountOpen)
        refusal = addBounds(out.having, StatAmountColumn, in.amountFrom, in.amountTo, QStringLiteral("请您输入起始金额！"),
                            QStringLiteral("您输入的起始金额不正确！请重新输入！"));
    if (!refusal.isEmpty())
        return {{}, {}, refusal, StatQueField::AmountFrom};
    return out;
}
