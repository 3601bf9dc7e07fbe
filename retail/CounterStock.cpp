#include "retail/CounterStock.h"

#include "core/StockLimit.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "platform/money/Currency.h"

#include <algorithm>

namespace retail {

using platform::db::Connection;

namespace {

double numberOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace

QHash<QString, double> CounterAvailable(Connection &db, const QString &room, const QStringList &wares, int decimals)
{
    QHash<QString, double> available;
    for (const QString &ware : wares)
        available.insert(ware, 0);
    ForEachKeyChunk(wares, [&](const QString &marks, const QVariantList &params) {
        for (const QVariantList &row :
            db.rowValues(QStringLiteral("SELECT WareCode, Numb FROM TblNearCost WHERE StorageCode = ? "
                                        "AND WareCode IN (%1)")
                             .arg(marks),
                QVariantList { room } + params))
            available[row.at(0).toString()] += numberOf(row.at(1));
        // Sold at the counter and not yet collected: still in the room's
        // figures, no longer the room's to give.
        for (const QVariantList &row :
            db.rowValues(QStringLiteral("SELECT i.Cargoid, SUM(i.Quantity) FROM PosOrderItems i "
                                        "JOIN PosOrder o ON o.PreFix = i.PreFix AND o.OrderLinkNo = i.OrderLinkNo "
                                        "WHERE o.IsCollect = 0 AND o.OrderStyle = 0 AND i.Cargoid IN (%1) "
                                        "GROUP BY i.Cargoid")
                             .arg(marks),
                params))
            available[row.at(0).toString()] -= numberOf(row.at(1));
    });
    for (auto it = available.begin(); it != available.end(); ++it)
        it.value() = platform::roundDecimal(it.value(), decimals);
    return available;
}

std::optional<QString> CounterStockRefusal(Connection &db, const QString &room, const QHash<QString, double> &ordered,
    bool negativeStockAllowed, int decimals)
{
    QStringList wares = ordered.keys();
    wares.sort();
    const QHash<QString, WareCostMethod> methods = WarePriceMethods(db, wares);
    QStringList limited;
    for (const QString &ware : wares) {
        if (!StockLimitMessage(methods.value(ware), negativeStockAllowed).isEmpty())
            limited << ware;
    }
    if (limited.isEmpty())
        return std::nullopt;
    const QHash<QString, double> available = CounterAvailable(db, room, limited, decimals);
    for (const QString &ware : limited) {
        const double left = available.value(ware);
        if (platform::roundDecimal(left - ordered.value(ware), decimals) >= 0)
            continue;
        const QString name
            = db.scalar(QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = ?"), { ware }).toString().trimmed();
        return StockLimitMessage(methods.value(ware), negativeStockAllowed) + GeneralNumberText(left)
            + QStringLiteral("\n") + ware + QStringLiteral(" ") + name;
    }
    return std::nullopt;
}

void LockCounterStock(Connection &db, const QString &room, QStringList wares)
{
    // SQLite runs one writer at a time and needs no row locks.
    if (!db.isPostgres() || wares.isEmpty())
        return;
    wares.sort();
    wares.removeDuplicates();
    ForEachKeyChunk(wares, [&](const QString &marks, const QVariantList &params) {
        db.read(QStringLiteral("SELECT 1 FROM TblNearCost WHERE StorageCode = ? AND WareCode IN (%1) "
                               "ORDER BY WareCode FOR UPDATE")
                    .arg(marks),
            QVariantList { room } + params, [](QSqlQuery &) {});
    });
}

} // namespace retail
