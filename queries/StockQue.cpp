/*
 * Turns the texts typed into the partner criteria dialog into SQL conditions with bound values, or
 * into a refusal that names the box to correct. BuildPartnerCriteria hands the ware-page modes to
 * warePage and handles the bill page itself. Each range is checked before its condition is built,
 * because rangeCondition ignores an upper bound that has no lower one. The first failed check ends
 * the work, and the conditions gathered so far are dropped. Row conditions go into where,
 * conditions on group sums into having, and modes 1 and 2 keep their two amount ranges apart in
 * increase and decrease.
 */
#include "queries/StockQue.h"

#include "core/NumberField.h"
#include "platform/money/Currency.h"

using platform::Currency;

namespace {

// The two texts of a from/to pair, trimmed by the code that fills them, so isEmpty() also holds
// for a box of blanks.
struct Range
{
    QString from;
    QString to;
};

// "between" with both bounds, "=" with the lower alone; a missing lower
// bound under an upper one is refused by the caller.
SqlCondition rangeCondition(const QString &expression, const Range &range, const QVariant &from, const QVariant &to)
{
    // Whether a bound exists is read from the texts, not from the values. A typed 0 therefore
    // counts as a bound, and a placeholder passed for an empty box is not used.
    SqlCondition condition;
    if (range.from.isEmpty())
        return condition;
    if (range.to.isEmpty())
        condition.add(expression + QStringLiteral(" = ?"), { from });
    else
        condition.add(expression + QStringLiteral(" BETWEEN ? AND ?"), { from, to });
    return condition;
}

// The typed amount; none for an empty box or a text that is no number.
std::optional<Currency> amountOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Currency reports unreadable text by throwing; here that becomes an empty result, which
    // checkAmounts turns into a refusal.
    try {
        return Currency::fromString(text.trimmed());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The amount as a bindable value, null when there is none. After checkAmounts has passed, null can
// come from an empty box alone, and rangeCondition does not bind that.
QVariant money(const QString &text)
{
    const auto amount = amountOf(text);
    return amount ? amount->toVariant() : QVariant();
}

// Restricts a code column to the codes whose lookup row meets the named condition, as in "DeptCode
// IN (SELECT DeptCode FROM DeptFile WHERE ...)". An empty condition must add nothing: a bare IN
// over the whole lookup table would still drop rows whose code is null or not listed there.
SqlCondition among(const QString &column, const QString &lookup, const SqlCondition &named)
{
    SqlCondition condition;
    if (!named.isEmpty())
        condition.add(column + QStringLiteral(" IN (") + lookup + named.asWhere() + QLatin1Char(')'), named.values);
    return condition;
}

PartnerCriteriaRefusal refusal(const QString &message, const char *box)
{
    return { message, QString::fromLatin1(box) };
}

// An amount range, refused when the upper bound lacks its lower one or lies
// below it.
std::optional<PartnerCriteriaRefusal> checkAmounts(
    const Range &range, const QString &missing, const QString &wrong, const char *box)
{
    if (!range.to.isEmpty() && range.from.isEmpty())
        return refusal(missing, box);
    const auto from = amountOf(range.from);
    const auto to = amountOf(range.to);
    // Refuses text that is no number and a range that runs backwards, such as 100 to 50. Equal
    // bounds pass.
    if ((!range.from.isEmpty() && !from) || (!range.to.isEmpty() && !to) || (from && to && *from > *to))
        return refusal(wrong, box);
    return std::nullopt;
}

// Conditions for modes 6 and 12. The ware code is tested directly, the other ware texts through
// WareFile, each in a subselect of its own.
PartnerCriteriaAnswer warePage(const PartnerCriteriaInput &in)
{
    PartnerCriteriaAnswer answer;
    answer.where.add(ContainsCondition(QStringLiteral("WareCode"), in.wareCode.trimmed()));
    const std::pair<const char *, const QString *> wareColumns[]
        = { { "WareName", &in.wareName }, { "Standard", &in.standard }, { "ShortName", &in.shortName },
              { "Type", &in.model }, { "Home", &in.origin }, { "Unit", &in.unit }, { "ReMark", &in.remark } };
    for (const auto &[column, text] : wareColumns)
        answer.where.add(among(QStringLiteral("WareCode"), QStringLiteral("SELECT WareCode FROM WareFile"),
            ContainsCondition(QString::fromLatin1(column), text->trimmed())));
    // Here Unit is the queried rows' partner code, matched against CorpCode, whereas the "Unit" in
    // the list above is a column of WareFile. This mode returns before the total boxes are read.
    if (in.mode == 12) {
        answer.where.add(ContainsCondition(QStringLiteral("Unit"), in.corpCode.trimmed()));
        answer.where.add(among(QStringLiteral("Unit"), QStringLiteral("SELECT CorpCode FROM CorpFile"),
            ContainsCondition(QStringLiteral("CorpName"), in.corpName.trimmed())));
        answer.where.add(among(QStringLiteral("Unit"), QStringLiteral("SELECT CorpCode FROM CorpFile"),
            ContainsCondition(QStringLiteral("CorpShortName"), in.corpShortName.trimmed())));
        return answer;
    }
    const Range total { in.totalFrom.trimmed(), in.totalTo.trimmed() };
    if (auto refused = checkAmounts(total, QStringLiteral("请您输入货品起始合计数！"),
            QStringLiteral("您输入的货品起始合计数不正确！请重新输入！"), "Edit21")) {
        return { refused };
    }
    // A sum cannot stand in WHERE, so it goes into having: 10 alone gives SUM(Numb) = 10, 10 and
    // 20 give both limits inclusive. Dereferencing amountOf is allowed because checkAmounts has
    // already refused unreadable text.
    if (!total.from.isEmpty()) {
        if (total.to.isEmpty())
            answer.having.add(QStringLiteral("SUM(Numb) = ?"), { amountOf(total.from)->toDouble() });
        else
            answer.having.add(QStringLiteral("SUM(Numb) >= ? AND SUM(Numb) <= ?"),
                { amountOf(total.from)->toDouble(), amountOf(total.to)->toDouble() });
    }
    return answer;
}

} // namespace

// BuildPartnerCriteria branches on this same test, so for a mode added here the bill boxes are no
// longer read.
bool PartnerCriteriaWarePage(int mode)
{
    return mode == 6 || mode == 12;
}

// The returns of the form { refusal(...) } fill the first member of PartnerCriteriaAnswer, so
// refusal has to stay first in that struct.
PartnerCriteriaAnswer BuildPartnerCriteria(const PartnerCriteriaInput &in)
{
    if (PartnerCriteriaWarePage(in.mode))
        return warePage(in);
    PartnerCriteriaAnswer answer;
    const int mode = in.mode;
    const Range dates { in.dateFrom.trimmed(), in.dateTo.trimmed() };
    if (!dates.to.isEmpty() && dates.from.isEmpty())
        return { refusal(QStringLiteral("请您选择起始日期！"), "Edit1") };
    answer.where.add(rangeCondition(QStringLiteral("HappenDate"), dates, dates.from, dates.to));

    const Range numbers { in.numberFrom.trimmed(), in.numberTo.trimmed() };
    if (!numbers.to.isEmpty() && numbers.from.isEmpty())
        return { refusal(QStringLiteral("请您输入起始单据编号！"), "Edit3") };
    const std::optional<int> first = IntegerFieldValue(numbers.from);
    const std::optional<int> last = IntegerFieldValue(numbers.to);
    // An empty box and an unreadable one can both lack a value, so the text decides: only a filled
    // box is refused.
    if (!numbers.from.isEmpty() && !first)
        return { refusal(IntegerFieldRefusal(QStringLiteral("单据编号")), "Edit3") };
    if (!numbers.to.isEmpty() && !last)
        return { refusal(IntegerFieldRefusal(QStringLiteral("单据编号")), "Edit4") };
    if (first && last && *first > *last)
        return { refusal(QStringLiteral("您输入的起始单据编号不正确！请重新输入！"), "Edit3") };
    // The 0 fills in for an empty box and is not bound, since rangeCondition goes by the texts.
    // With 5 typed alone the result is ListNo = 5.
    answer.where.add(rangeCondition(QStringLiteral("ListNo"), numbers, first.value_or(0), last.value_or(0)));

    answer.where.add(among(QStringLiteral("DeptCode"), QStringLiteral("SELECT DeptCode FROM DeptFile"),
        ContainsCondition(QStringLiteral("DeptName"), in.dept.trimmed())));
    // Mode 5 keeps the staff code in a different column from the other bill modes.
    answer.where.add(among(mode == 5 ? QStringLiteral("PersonnelCode") : QStringLiteral("Clerk"),
        QStringLiteral("SELECT PersonnelCode FROM PersonnelFile"),
        ContainsCondition(QStringLiteral("PersonnelName"), in.clerk.trimmed())));
    answer.where.add(among(QStringLiteral("UnitSign"), QStringLiteral("SELECT EnterpriseID FROM EnterpriseShop"),
        ContainsAnyCondition({ QStringLiteral("FullName"), QStringLiteral("EasyName") }, in.shop.trimmed())));
    // Not built with among, which appends a WHERE of its own. This lookup already has one for
    // InOutType, so the condition's text is spliced in behind it.
    const SqlCondition account = ContainsCondition(QStringLiteral("InOutName"), in.account.trimmed());
    if (!account.isEmpty())
        answer.where.add(
            QStringLiteral("InOutMode IN (SELECT InOutCode FROM InOutFile WHERE InOutType = 'InOutMode'%1)")
                .arg(account.text),
            account.values);
    // Modes 3 to 5 hold the partner code in UnitCode, modes 0 to 2 in Unit.
    const bool ledger = mode >= 3 && mode <= 5;
    answer.where.add(among(ledger ? QStringLiteral("UnitCode") : QStringLiteral("Unit"),
        QStringLiteral("SELECT CorpCode FROM CorpFile"),
        ContainsCondition(QStringLiteral("CorpName"), in.partner.trimmed())));
    answer.where.add(ContainsCondition(QStringLiteral("Docket"), in.docket.trimmed()));

    const Range increase { in.increaseFrom.trimmed(), in.increaseTo.trimmed() };
    if (auto refused = checkAmounts(increase,
            mode == 5 ? QStringLiteral("请您输入起始应收款！") : QStringLiteral("请您输入起始增加金额！"),
            mode == 5 ? QStringLiteral("您输入的起始应收款不正确！请重新输入！")
                      : QStringLiteral("您输入的起始增加金额不正确！请重新输入！"),
            "Edit8"))
        return { refused };
    const Range decrease { in.decreaseFrom.trimmed(), in.decreaseTo.trimmed() };
    // The same boxes carry a different meaning per mode, so the message follows it: a plain amount
    // in mode 0, the payable in mode 5, a decrease elsewhere.
    const QString decreaseMissing = mode == 0 ? QStringLiteral("请您输入起始金额！")
        : mode == 5                           ? QStringLiteral("请您输入起始应付款！")
                                              : QStringLiteral("请您输入起始减少金额！");
    const QString decreaseWrong = mode == 0 ? QStringLiteral("您输入的起始金额不正确！请重新输入！")
        : mode == 5 ? QStringLiteral("您输入的起始应付款不正确！请重新输入！")
                    : QStringLiteral("您输入的起始减少金额不正确！请重新输入！");
    if (auto refused = checkAmounts(decrease, decreaseMissing, decreaseWrong, "Edit10"))
        return { refused };

    // Relies on both ranges having passed checkAmounts above; unreadable text would otherwise be
    // bound as null.
    const auto amount = [](const QString &expression, const Range &range) {
        return rangeCondition(expression, range, money(range.from), money(range.to));
    };
    switch (mode) {
    case 1:
    case 2:
        // Both ranges test the same column, so they cannot share where: an increase of 100 and a
        // decrease of 50 would ask for a line that equals both.
        answer.increase = amount(QStringLiteral("PaymentAndTax"), increase);
        answer.decrease = amount(QStringLiteral("PaymentAndTax"), decrease);
        // A lower bound above 0 sets the flag. A range of 0 to 50 still gives a BETWEEN condition
        // but leaves it false, and both flags are set when both lower bounds are positive.
        answer.increaseOnly = amountOf(increase.from).value_or(Currency()) > Currency();
        answer.decreaseOnly = amountOf(decrease.from).value_or(Currency()) > Currency();
        break;
    case 3:
        answer.where.add(amount(QStringLiteral("DebitMoney"), increase));
        answer.where.add(amount(QStringLiteral("CreditMoney"), decrease));
        break;
    // Mirror image of mode 3: here the credit column is the increase and the debit column the
    // decrease.
    case 4:
        answer.where.add(amount(QStringLiteral("CreditMoney"), increase));
        answer.where.add(amount(QStringLiteral("DebitMoney"), decrease));
        break;
    case 5:
        // The summary's amounts are sums per group, hence having. In the detail view the amount
        // boxes are checked but set no condition.
        if (!in.detailView) {
            answer.having.add(amount(QStringLiteral("SUM(AccountRec)"), increase));
            answer.having.add(amount(QStringLiteral("SUM(AccountPay)"), decrease));
        }
        break;
    // Mode 0 lands here and has one amount range, read from the decrease boxes.
    default:
        answer.where.add(amount(QStringLiteral("MoneySum"), decrease));
        break;
    }
    return answer;
}
