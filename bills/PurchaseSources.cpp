#include "bills/PurchaseSources.h"

#include "core/QueryHelpers.h"

namespace {

const QString PriceFields = QStringLiteral("WareCode,Address,Numb,AgioRate,ValidDate,UsefulLife,BatchNumb,ExTaxPrice");

} // namespace

std::optional<PurchaseSource> PurchaseSourceOf(const QString &kind, const QString &sourceKindCaption)
{
    if (kind == QLatin1String("JHD") || kind == QLatin1String("ZYJHD")) {
        const bool inquiry = sourceKindCaption == InquiryCaption;
        return PurchaseSource { QStringLiteral("Indent"), inquiry ? QStringLiteral("XJD") : QStringLiteral("CGDD"),
            PriceFields, QStringLiteral("Unit,Clerk,MoneyType,Rate") };
    }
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
    return QStringLiteral("(%1Sign NOT LIKE '%D%' OR %1Sign IS NULL) AND (%1RedNo = 0 OR %1RedNo IS NULL)").arg(a);
}

std::optional<platform::db::Row> SourceBillHead(
    platform::db::Connection &db, const PurchaseSource &source, int unitSign, int number)
{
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
    if (!db.exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode = ? AND DetailFlag = 1 AND StopFlag = 0"),
            { wareCode }))
        return false;
    if (!source || sourceNo == 0)
        return true;
    return db.exists(
        QStringLiteral("SELECT 1 FROM %1 WHERE UnitSign = ? AND ListType = ? AND ListNo = ? AND WareCode = ?")
            .arg(source->table),
        { unitSign, source->kind, sourceNo, wareCode });
}

QString BorrowingStoreRoom(platform::db::Connection &db, int unitSign, int number)
{
    return db
        .scalar(QStringLiteral("SELECT MAX(ComeStorageCode) FROM BorrowLoan WHERE UnitSign = ? AND ListType = 'JRD' "
                               "AND ListNo = ?"),
            { unitSign, number })
        .toString()
        .trimmed();
}
