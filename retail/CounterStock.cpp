/*
 * Works out what a counter room can still give of a ware and turns a sale that asks for more into
 * a message. CounterAvailable and ScannedWareOf both take the figure from availableColumns and
 * availableOf, so a scanned line and a stored order are measured alike. CounterStockRefusal picks
 * the wares a limit applies to, reads their figures together and hands each to WareStockRefusal,
 * which decides. The check takes no locks: a caller about to write has to call LockCounterStock
 * first, in the same transaction, or the figures can change in between.
 */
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

namespace {

// What the room holds of the ware w and what open sale orders took of it:
// sold at the counter and not yet collected, still in the room's figures,
// no longer the room's to give.
const QString availableColumns = QStringLiteral(
    "(SELECT c.Numb FROM TblNearCost c WHERE c.StorageCode = ? AND c.WareCode = w.WareCode), "
    "(SELECT SUM(i.Quantity) FROM PosOrderItems i JOIN PosOrder o ON o.PreFix = i.PreFix "
    "AND o.OrderLinkNo = i.OrderLinkNo WHERE o.IsCollect = 0 AND o.OrderStyle = 0 AND i.Cargoid = w.WareCode)");

// A missing stock row or no open orders come as NULL and count as 0. The result can be negative: 5
// held and 7 sold but not collected give -2.
double availableOf(const QVariant &held, const QVariant &sold, int decimals)
{
    return platform::roundDecimal(numberOf(held) - numberOf(sold), decimals);
}

} // namespace

QHash<QString, double> CounterAvailable(Connection &db, const QString &room, const QStringList &wares, int decimals)
{
    QHash<QString, double> available;
    // Each ware asked for gets an entry first, so one that WareFile does not know reads as 0
    // instead of being absent.
    for (const QString &ware : wares)
        available.insert(ware, 0);
    ForEachKeyChunk(wares, [&](const QString &marks, const QVariantList &params) {
        for (const QVariantList &row :
            db.rowValues(QStringLiteral("SELECT w.WareCode, %1 FROM WareFile w WHERE w.WareCode IN (%2)")
                             .arg(availableColumns, marks),
                QVariantList { room } + params))
            available[row.at(0).toString()] = availableOf(row.at(1), row.at(2), decimals);
    });
    return available;
}

std::optional<QString> WareStockRefusal(Connection &db, const QString &ware, WareCostMethod method,
    bool negativeStockAllowed, double available, double ordered, int decimals)
{
    const QString limit = StockLimitMessage(method, negativeStockAllowed);
    // The rest is rounded before the comparison, so selling exactly what is left passes even when
    // binary fractions leave a trace: 0.3 less an order of 0.1 + 0.2 comes out just under 0 and
    // rounds to 0.
    if (limit.isEmpty() || platform::roundDecimal(available - ordered, decimals) >= 0)
        return std::nullopt;
    const QString name
        = db.scalar(QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = ?"), { ware }).toString().trimmed();
    return limit + GeneralNumberText(available) + QStringLiteral("\n") + ware + QStringLiteral(" ") + name;
}

std::optional<QString> CounterStockRefusal(Connection &db, const QString &room, const QHash<QString, double> &ordered,
    bool negativeStockAllowed, int decimals)
{
    QStringList wares = ordered.keys();
    // Hash keys have no fixed order; sorting makes the lowest refused code the one reported.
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
        if (auto refusal = WareStockRefusal(db, ware, methods.value(ware), negativeStockAllowed, available.value(ware),
                ordered.value(ware), decimals))
            return refusal;
    }
    return std::nullopt;
}

std::optional<ScannedWare> ScannedWareOf(Connection &db, const QString &barCode, const QString &room, int decimals)
{
    // An empty code would match the wares stored with an empty bar code.
    if (barCode.trimmed().isEmpty())
        return std::nullopt;
    // Read as the line's fill reads a ware, so the scan hands it the same values.
    const auto rows = db.select(QStringLiteral("SELECT w.WareCode, w.AgioRate, w.RetailPrice, w.PriceMethod, %1 "
                                               "FROM WareFile w WHERE w.BarCode = ? AND w.DetailFlag = 1 "
                                               "AND w.StopFlag = 0")
                                    .arg(availableColumns),
        { room, barCode.trimmed() });
    if (rows.empty())
        return std::nullopt;
    const auto &row = rows.front();
    ScannedWare ware;
    ware.code = row.value(0).toString();
    ware.agioRate = row.value(1);
    ware.retailPrice = row.value(2);
    ware.method = WareCostMethodOf(row.value(3).toString());
    ware.available = availableOf(row.value(4), row.value(5), decimals);
    return ware;
}

void LockCounterStock(Connection &db, const QString &room, QStringList wares)
{
    // SQLite runs one writer at a time and needs no row locks.
    if (!db.isPostgres() || wares.isEmpty())
        return;
    // Sorted before the split into chunks, so that callers take overlapping rows in ascending
    // order rather than as their lines were typed, which could leave two of them waiting for each
    // other.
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
