/*
 * Answers how much of a ware a return or conversion may still take and at what cost it leaves.
 * SourceBalance subtracts what later bills took from the quantity of the source bill, both summed
 * through sumOf. RoomStock and MovingAverageCost read the ledger row of the store room, and
 * StockLimitMessage picks the refusal text by cost method. The functions only read, so the caller
 * does the comparing and refusing.
 */
#include "bills/PurchaseChecks.h"

#include "platform/money/Currency.h"

#include <QVariantList>

using platform::db::Connection;

namespace {

double sumOf(Connection &db, const QString &table, const QString &condition, const QVariantList &params)
{
    // Table and condition become part of the statement and must be fixed texts of this code;
    // values belong in params, in the order of their question marks.
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM %1 WHERE %2").arg(table, condition), params)
        .toDouble();
}

// What later bills of one kind with this source number took of the ware.
double takenBy(Connection &db, const QString &table, const QString &kind, int unitSign, int sourceNo,
    const QString &wareCode, const std::optional<OwnBill> &own)
{
    QString condition = QStringLiteral("UnitSign = ? AND ListType = ? AND SourceNo = ? AND WareCode = ?");
    QVariantList params { unitSign, kind, sourceNo, wareCode };
    // The stored rows of the bill being edited would otherwise count against its own new quantity.
    // The kind is compared first so that a bill of another kind with the same number still counts:
    // a give-back numbered like the edited conversion is not dropped.
    if (own && own->kind == kind) {
        condition += QStringLiteral(" AND NOT (UnitSign = ? AND ListNo = ?)");
        params << own->unitSign << own->number;
    }
    return sumOf(db, table, condition, params);
}

double sourceQuantity(
    Connection &db, const QString &table, const QString &kind, int unitSign, int sourceNo, const QString &wareCode)
{
    return sumOf(db, table, QStringLiteral("UnitSign = ? AND ListType = ? AND ListNo = ? AND WareCode = ?"),
        { unitSign, kind, sourceNo, wareCode });
}

} // namespace

double SourceBalance(Connection &db, const QString &kind, int unitSign, int sourceNo, const QString &wareCode,
    const std::optional<OwnBill> &own)
{
    if (kind == QLatin1String("JHTHD")) {
        // If 10 were bought and other returns took 4, 6 may still go back.
        return sourceQuantity(db, QStringLiteral("StockFade"), QStringLiteral("JHD"), unitSign, sourceNo, wareCode)
            - takenBy(db, QStringLiteral("StockFade"), QStringLiteral("JHTHD"), unitSign, sourceNo, wareCode, own);
    }
    if (kind == QLatin1String("JRZJHD")) {
        // Give-backs and conversions draw on the same borrowing: of 10 borrowed, 3 given back and
        // 2 converted leave 5.
        return sourceQuantity(db, QStringLiteral("BorrowLoan"), QStringLiteral("JRD"), unitSign, sourceNo, wareCode)
            - takenBy(db, QStringLiteral("BorrowLoan"), QStringLiteral("JRHCD"), unitSign, sourceNo, wareCode, own)
            - takenBy(db, QStringLiteral("StockFade"), QStringLiteral("JRZJHD"), unitSign, sourceNo, wareCode, own);
    }
    return 0;
}

double RoomStock(Connection &db, const QString &wareCode, const QString &storeRoom)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { wareCode, storeRoom })
        .toDouble();
}

platform::Currency MovingAverageCost(Connection &db, const QString &wareCode, const QString &storeRoom)
{
    const auto rows
        = db.select(QStringLiteral("SELECT Numb, CostPrice FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { wareCode, storeRoom });
    // Only a quantity of exactly 0 or a missing row leads to the purchase price; a negative stock
    // still uses the room's unit cost.
    if (!rows.empty() && rows.front().value(0).toDouble() != 0)
        return platform::Currency::fromVariant(rows.front().value(1));
    return platform::Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT BuyPrice FROM WareFile WHERE WareCode = ?"), { wareCode }));
}

QString StockLimitMessage(const QString &priceMethod, bool negativeStockAllowed)
{
    // Methods "3", "1" and "2" are settled before the setting is looked at, so allowing negative
    // stock does not lift their limit. Each text ends in a colon, ready for the remaining
    // quantity.
    if (priceMethod == QLatin1String("3"))
        return QStringLiteral("个别计价法不允许超过该批次剩余数量，该批次余量为：");
    if (priceMethod == QLatin1String("1") || priceMethod == QLatin1String("2"))
        return QStringLiteral("非移动加权平均法不允许负库存，库存余量为：");
    if (negativeStockAllowed)
        return {};
    return QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：");
}
