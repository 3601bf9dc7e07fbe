/*
 * Builds the WHERE conditions of the bill criteria and of two warning lists from the typed text,
 * binding values to placeholders instead of writing them into the SQL. BillCriteriaCondition
 * checks as it goes and returns at the first refusal with an empty condition and the field to
 * focus. The warning builders refuse nothing, and they read the same input fields as ware, room
 * and batch.
 */
#include "queries/BlurQueConditions.h"

#include "core/BillKinds.h"
#include "core/NumberField.h"

BlurQueOutcome BillCriteriaCondition(const BlurQueInputs &in)
{
    BlurQueOutcome out;
    // A start date alone means that single day, so an end date alone has nothing to start from and
    // is refused.
    if (!in.dateTo.isEmpty() && in.dateFrom.isEmpty())
        return {{}, QStringLiteral("请您选择起始日期！"), BlurQueField::DateFrom};
    if (!in.dateFrom.isEmpty() && !in.dateTo.isEmpty())
        out.condition.add(QStringLiteral("HappenDate BETWEEN ? AND ?"), {in.dateFrom, in.dateTo});
    else if (!in.dateFrom.isEmpty())
        out.condition.add(QStringLiteral("HappenDate = ?"), {in.dateFrom});

    const QString from = in.numberFrom.trimmed();
    const QString to = in.numberTo.trimmed();
    if (!to.isEmpty() && from.isEmpty())
        return {{}, QStringLiteral("请您输入起始单据编号！"), BlurQueField::NumberFrom};
    const std::optional<int> first = IntegerFieldValue(from);
    const std::optional<int> last = IntegerFieldValue(to);
    // Only a filled box that yields no integer is refused; an empty one just sets no bound. When
    // both are wrong, the focus goes to the first.
    if ((!from.isEmpty() && !first) || (!to.isEmpty() && !last))
        return { {}, IntegerFieldRefusal(QStringLiteral("单据编号")),
            !from.isEmpty() && !first ? BlurQueField::NumberFrom : BlurQueField::NumberTo };
    // 12 to 5 is refused, while 12 to 12 passes and finds the one number.
    if (first && last && *first > *last)
        return {{}, QStringLiteral("您输入的起始单据编号不正确！请重新输入！"), BlurQueField::NumberFrom};
    if (first && last)
        out.condition.add(QStringLiteral("ListNo BETWEEN ? AND ?"), { *first, *last });
    else if (first)
        out.condition.add(QStringLiteral("ListNo = ?"), { *first });

    if (const QString clerk = in.clerk.trimmed(); !clerk.isEmpty())
        out.condition.add(QStringLiteral("Clerk IN (SELECT PersonnelCode FROM PersonnelFile WHERE ")
                              + ContainsFragment(QStringLiteral("PersonnelName")) + QLatin1Char(')'),
                          {ContainsPattern(clerk)});
    out.condition.add(ContainsCondition(QStringLiteral("Docket"), in.docket.trimmed()));
    out.condition.add(ContainsCondition(QStringLiteral("Lister"), in.lister.trimmed()));
    // The shop text is matched against two name columns, so the same pattern is bound twice, once
    // per placeholder. The OR stays inside the subselect's parentheses and can't loosen the other
    // criteria.
    if (const QString shop = in.shop.trimmed(); !shop.isEmpty())
        out.condition.add(QStringLiteral("UnitSign IN (SELECT EnterpriseID FROM EnterpriseShop WHERE ")
                              + ContainsFragment(QStringLiteral("FullName")) + QStringLiteral(" OR ")
                              + ContainsFragment(QStringLiteral("EasyName")) + QLatin1Char(')'),
                          {ContainsPattern(shop), ContainsPattern(shop)});
    // Category 0 adds no condition, so formal bills and drafts both come through. Drafts are the
    // rows whose Sign contains a D.
    if (in.category == 1)
        out.condition.add(FormalBillsFilter);
    else if (in.category == 2)
        out.condition.add(QStringLiteral("Sign LIKE '%D%'"));
    return out;
}

namespace {

void addWareAndRoom(SqlCondition &condition, const BlurQueInputs &in)
{
    condition.add(ContainsCondition(QStringLiteral("WareCode"), in.clerk.trimmed()));
    condition.add(ContainsCondition(QStringLiteral("WareName"), in.docket.trimmed()));
    condition.add(ContainsCondition(QStringLiteral("StoreRoomName"), in.lister.trimmed()));
}

} // namespace

SqlCondition ValidWarnCondition(const BlurQueInputs &in)
{
    SqlCondition condition;
    // Unlike in the bill criteria, one date alone is an open range here: a start finds that day
    // and later, an end that day and earlier.
    if (!in.dateFrom.isEmpty() && !in.dateTo.isEmpty())
        condition.add(QStringLiteral("ValidDate BETWEEN ? AND ?"), {in.dateFrom, in.dateTo});
    else if (!in.dateFrom.isEmpty())
        condition.add(QStringLiteral("ValidDate >= ?"), {in.dateFrom});
    else if (!in.dateTo.isEmpty())
        condition.add(QStringLiteral("ValidDate <= ?"), {in.dateTo});
    addWareAndRoom(condition, in);
    condition.add(ContainsCondition(QStringLiteral("BatchNo"), in.shop.trimmed()));
    return condition;
}

SqlCondition MaxMinWarnCondition(const BlurQueInputs &in)
{
    SqlCondition condition;
    addWareAndRoom(condition, in);
    return condition;
}
