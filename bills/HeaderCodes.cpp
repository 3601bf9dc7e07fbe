/*
 * Turns a code typed in a bill head into the accepted code and the name shown beside it. The rule
 * functions only build data: a table, its code and name columns, an extra SQL condition and the
 * values bound to it. ResolveHeaderCode puts such a rule to work, first on the code and then on
 * the name. The clerk's department and the currency rate at the end are plain reads that use no
 * rule.
 */
#include "bills/HeaderCodes.h"

#include "core/CounterRoom.h"

#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"

ResolvedCode ResolveHeaderCode(
    platform::db::Connection &db, const HeaderCodeRule &rule, const QString &typed, bool validate)
{
    ResolvedCode resolved;
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return resolved;
    // The condition counts only on this branch. A stored bill whose supplier was stopped later
    // still shows that supplier when validate is false, while typing the same code anew is
    // refused.
    if (validate)
        LookupCode(db, rule.table, rule.codeColumn, code, rule.condition, resolved.code, rule.params);
    else
        resolved.code = code;
    // The name is read by the code alone, without rule.condition, so that it is also found for a
    // stored code that no longer meets it.
    if (!resolved.code.isEmpty())
        QueryFieldValue(db, rule.nameColumn, rule.table, rule.codeColumn + QStringLiteral(" = ?"), resolved.name,
            { resolved.code });
    return resolved;
}

HeaderCodeRule SupplierCodeRule()
{
    return { QStringLiteral("CorpFile"), QStringLiteral("CorpCode"), QStringLiteral("CorpName"),
        QStringLiteral(" And StopFlag = 0 And DealerFlag = 1 And DetailFlag = 1"), {} };
}

HeaderCodeRule CustomerCodeRule()
{
    return { QStringLiteral("CorpFile"), QStringLiteral("CorpCode"), QStringLiteral("CorpName"),
        QStringLiteral(" And StopFlag = 0 And CustomerFlag = 1 And DetailFlag = 1"), {} };
}

HeaderCodeRule DeptCodeRule()
{
    return { QStringLiteral("DeptFile"), QStringLiteral("DeptCode"), QStringLiteral("DeptName"),
        QStringLiteral(" And StopFlag = 0"), {} };
}

HeaderCodeRule ClerkCodeRule(int unitSign)
{
    // Each ? of a condition takes the next value of params, so both must change together and in
    // the same order.
    return { QStringLiteral("PersonnelFile"), QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName"),
        QStringLiteral(" And StopFlag = 0 And EnterpriseID = ? And PersonnelCode <> 'guanliyuan'"), { unitSign } };
}

HeaderCodeRule MoneyCodeRule()
{
    return { QStringLiteral("MoneyFile"), QStringLiteral("MoneyCode"), QStringLiteral("MoneyName"),
        QStringLiteral(" And StopFlag = 0 And MoneyCode <> 'benweibi'"), {} };
}

HeaderCodeRule StoreRoomCodeRule()
{
    // "_" is a wildcard of LIKE, so the counter rooms' mark is escaped.
    return { QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
        QStringLiteral(" And StopFlag = 0 And DetailFlag = 1 And StoreRoomCode NOT LIKE ? ESCAPE '!'"
                       " And StoreRoomCode NOT IN (SELECT StoreRoomCode FROM EnterpriseStoreRoom)"),
        { QStringLiteral("%!_Shop%") } };
}

// A room is refused only when it is listed in EnterpriseStoreRoom and also has "_Shop" in its
// code. A listed room without that mark passes here, though StoreRoomCodeRule refuses it.
HeaderCodeRule TransferRoomCodeRule()
{
    return { QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
        QStringLiteral(" And StopFlag = 0 And DetailFlag = 1 And StoreRoomCode NOT IN (SELECT StoreRoomCode "
                       "FROM EnterpriseStoreRoom WHERE StoreRoomCode LIKE ? ESCAPE '!')"),
        { QStringLiteral("%!_Shop%") } };
}

HeaderCodeRule TransferInRoomCodeRule(int unitSign)
{
    // The parentheses keep the two alternatives together: And binds tighter than Or, so without
    // them the second one would accept rows whatever their code, StopFlag or DetailFlag. The
    // counter room's code is bound first, the pattern second.
    return { QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
        QStringLiteral(" And StopFlag = 0 And DetailFlag = 1 And (StoreRoomCode = ? Or StoreRoomCode NOT IN "
                       "(SELECT StoreRoomCode FROM EnterpriseStoreRoom WHERE StoreRoomCode LIKE ? ESCAPE '!'))"),
        { CounterRoomCode(unitSign), QStringLiteral("%!_Shop%") } };
}

HeaderCodeRule PaymentWayCodeRule()
{
    return { QStringLiteral("InOutFile"), QStringLiteral("InOutCode"), QStringLiteral("InOutName"),
        QStringLiteral(" And InOutType = 'InOutMode' And StopFlag = 0"), {} };
}

HeaderCodeRule AnyPartnerCodeRule()
{
    return { QStringLiteral("CorpFile"), QStringLiteral("CorpCode"), QStringLiteral("CorpName"),
        QStringLiteral(" And StopFlag = 0 And DetailFlag = 1"), {} };
}

HeaderCodeRule InOutCodeRule(const QString &inOutType)
{
    return { QStringLiteral("InOutFile"), QStringLiteral("InOutCode"), QStringLiteral("InOutName"),
        QStringLiteral(" And InOutType = ? And StopFlag = 0"), { inOutType } };
}

QString ClerkDepartment(platform::db::Connection &db, const QString &clerkCode)
{
    QString dept;
    QueryFieldValue(db, QStringLiteral("DeptCode"), QStringLiteral("PersonnelFile"),
        QStringLiteral("PersonnelCode = ?"), dept, { clerkCode });
    return dept.trimmed();
}

QString CurrencyRate(platform::db::Connection &db, const QString &moneyCode)
{
    const QVariant rate
        = db.scalar(QStringLiteral("SELECT ExchRate FROM MoneyFile WHERE MoneyCode = ?"), { moneyCode });
    // A currency whose ExchRate is null gives the same empty text as an unknown one.
    return rate.isNull() ? QString() : GeneralNumberText(rate.toDouble());
}
