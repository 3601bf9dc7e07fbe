/*
 * Describes which earlier bills a purchase-side bill can be drawn from and builds the queries
 * around them. PurchaseSourceOf maps the kind to a table, a source kind and the columns to copy;
 * the other functions take that description to read a source's head, check a ware or build a
 * picker statement. FormalBillCondition is shared by the head query and the bill picker, so both
 * leave out the same bills. Statements and their values grow side by side and must stay in the
 * same order.
 */
#include "bills/PurchaseSources.h"

#include "core/QueryHelpers.h"

namespace {

const QString PriceFields = QStringLiteral("WareCode,Address,Numb,AgioRate,ValidDate,UsefulLife,BatchNumb,ExTaxPrice");

} // namespace

std::optional<PurchaseSource> PurchaseSourceOf(const QString &kind, const QString &sourceKindCaption)
{
    if (kind == QLatin1String("JHD") || kind == QLatin1String("ZYJHD")) {
        // The caption matters only for these two kinds; anything but the inquiry caption means a
        // purchase order.
        const bool inquiry = sourceKindCaption == InquiryCaption;
        return PurchaseSource { QStringLiteral("Indent"), inquiry ? QStringLiteral("XJD") : QStringLiteral("CGDD"),
            PriceFields, QStringLiteral("Unit,Clerk,MoneyType,Rate") };
    }
    // A return also copies StorageCode from its purchase, which the other sources do not offer.
    if (kind == QLatin1String("JHTHD"))
        return PurchaseSource { QStringLiteral("StockFade"), QStringLiteral("JHD"), PriceFields,
            QStringLiteral("Unit,StorageCode,Clerk,MoneyType,Rate") };
    if (kind == QLatin1String("JRZJHD"))
        return PurchaseSource { QStringLiteral("BorrowLoan"), QStringLiteral("JRD"),
            QStringLiteral("WareCode,Address,Numb,ValidDate,UsefulLife,BatchNumb,Price"),
            QStringLiteral("Unit,Clerk") };
    return std::nullopt;
}

QString FormalBillCondition(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // NULL is tested separately because NOT LIKE on NULL is not true in SQL and would drop those
    // rows. The outer brackets let callers join it with AND, and arg leaves '%D%' alone since no
    // digit follows the percent sign.
    return QStringLiteral("(%1Sign NOT LIKE '%D%' OR %1Sign IS NULL) AND (%1RedNo = 0 OR %1RedNo IS NULL)").arg(a);
}

std::optional<platform::db::Row> SourceBillHead(
    platform::db::Connection &db, const PurchaseSource &source, int unitSign, int number)
{
    // Each line of the bill carries the head columns, so the row with the lowest ANo stands for
    // the whole bill. The ORDER BY rides on the end of the condition text.
    const auto rows = QuerySelect(db, source.headColumns, source.table,
        QStringLiteral("UnitSign = ? AND ListType = ? AND ListNo = ? AND ") + FormalBillCondition()
            + QStringLiteral(" ORDER BY ANo"),
        { unitSign, source.kind, number });
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

bool WareAllowedOnLine(platform::db::Connection &db, const QString &wareCode,
    const std::optional<PurchaseSource> &source, int unitSign, int sourceNo)
{
    // This holds with or without a source: a stopped ware is refused even if the source bill
    // contains it.
    if (!db.exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode = ? AND DetailFlag = 1 AND StopFlag = 0"),
            { wareCode }))
        return false;
    // Without a source bill there is nothing more to compare, so the ware file alone decides.
    if (!source || sourceNo == 0)
        return true;
    return db.exists(
        QStringLiteral("SELECT 1 FROM %1 WHERE UnitSign = ? AND ListType = ? AND ListNo = ? AND WareCode = ?")
            .arg(source->table),
        { unitSign, source->kind, sourceNo, wareCode });
}

QString BorrowingStoreRoom(platform::db::Connection &db, int unitSign, int number)
{
    // MAX turns the bill's lines into one value and skips lines where the room is NULL.
    return db
        .scalar(QStringLiteral("SELECT MAX(ComeStorageCode) FROM BorrowLoan WHERE UnitSign = ? AND ListType = 'JRD' "
                               "AND ListNo = ?"),
            { unitSign, number })
        .toString()
        .trimmed();
}

LookupQuery PurchaseWareLookup(const QString &storeRoom, int unitSign, std::optional<int> registrationNo,
    const std::optional<PurchaseSource> &source, int sourceNo)
{
    // The room is tested in the join and not in WHERE, so wares without a ledger row there stay in
    // the list with quantity 0. The outer SELECT with WHERE 1 = 1 lets more conditions be added
    // with AND, using the plain column names.
    LookupQuery query { QStringLiteral("SELECT * FROM (SELECT w.DetailFlag AS DetailFlag, w.WareCode AS WareCode, "
                                       "w.WareName AS WareName, w.Unit AS Unit, COALESCE(n.Numb, 0) AS Numb, "
                                       "w.BuyPrice AS BuyPrice, w.Standard AS Standard, w.Type AS Type, "
                                       "w.Home AS Home, w.ToSpell AS ToSpell FROM WareFile w "
                                       "LEFT JOIN TblNearCost n ON n.WareCode = w.WareCode AND n.StorageCode = ? "
                                       "WHERE w.StopFlag = 0) AS W WHERE 1 = 1"),
        { storeRoom.trimmed() } };
    // A registration takes precedence: when one is given, the source bill is not used to narrow
    // the list.
    if (registrationNo) {
        query.statement += QStringLiteral(" AND WareCode IN (SELECT WareCode FROM BorrowLoan WHERE ListType = 'QHDJD' "
                                          "AND ListNo = ? AND UnitSign = ?)");
        // The number comes before the shop here, as in the statement above; the source branch
        // below has them the other way round.
        query.params << *registrationNo << unitSign;
    } else if (source && sourceNo != 0) {
        query.statement += QStringLiteral(" AND WareCode IN (SELECT WareCode FROM %1 WHERE UnitSign = ? "
                                          "AND ListType = ? AND ListNo = ?)")
                               .arg(source->table);
        query.params << unitSign << source->kind << sourceNo;
    }
    return query;
}

LookupQuery SourceBillLookup(const PurchaseSource &source, int unitSign, const QString &partner)
{
    // DISTINCT folds the lines of a bill into one entry. The left joins keep bills whose partner
    // or clerk code has no file entry, with an empty name.
    LookupQuery query { QStringLiteral("SELECT ListNo, Unit, Clerk FROM (SELECT DISTINCT s.ListNo AS ListNo, "
                                       "c.CorpName AS Unit, p.PersonnelName AS Clerk FROM %1 s "
                                       "LEFT JOIN CorpFile c ON c.CorpCode = s.Unit "
                                       "LEFT JOIN PersonnelFile p ON p.PersonnelCode = s.Clerk "
                                       "WHERE s.UnitSign = ? AND s.ListType = ? AND %2")
                            .arg(source.table, FormalBillCondition(QStringLiteral("s"))),
        { unitSign, source.kind } };
    const QString code = partner.trimmed();
    if (!code.isEmpty()) {
        // Must be added before the bracket closes, because s.Unit is the partner's code and
        // outside only the name is visible as Unit.
        query.statement += QStringLiteral(" AND s.Unit = ?");
        query.params << code;
    }
    query.statement += QStringLiteral(") AS Src WHERE 1 = 1");
    return query;
}
