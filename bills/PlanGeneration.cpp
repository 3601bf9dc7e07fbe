/*
 * Works out the figures of one plan line from the ware's stock limits, the stock ledger and
 * earlier bills. GeneratePlanLine reads the limits, gets the stock from WareStockOutsideShops,
 * derives the planned quantity and then asks bestEarlierLine for partner and clerk. Nothing is
 * written; the caller receives the figures.
 */
#include "bills/PlanGeneration.h"

#include "core/TextHelpers.h"

double WareStockOutsideShops(platform::db::Connection &db, const QString &wareCode)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost WHERE WareCode = ? "
                               "AND StorageCode NOT IN (SELECT StoreRoomCode FROM EnterpriseStoreRoom)"),
            { wareCode })
        .toDouble();
}

namespace {

struct Counterpart
{
    QString partner;
    QString clerk;
};

Counterpart bestEarlierLine(
    platform::db::Connection &db, bool purchase, const QString &wareCode, int unitSign)
{
    const QString table = purchase ? QStringLiteral("StockFade") : QStringLiteral("SellFade");
    const QString kinds = purchase ? QStringLiteral("'JHD', 'ZYJHD'") : QStringLiteral("'XSD', 'ZYXSD'");
    const QString direction = purchase ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // Table, kinds and direction are fixed texts chosen above and go in by arg, as they cannot be
    // bound; shop and ware are bound. Lines without a price are left out so that they cannot win
    // the sort.
    const auto rows = db.select(QStringLiteral("SELECT Unit, Clerk FROM %1 WHERE UnitSign = ? AND WareCode = ? "
                                               "AND ListType IN (%2) AND IncTaxPrice IS NOT NULL "
                                               "ORDER BY IncTaxPrice %3, HappenDate DESC, ListNo DESC LIMIT 1")
                                    .arg(table, kinds, direction),
        { unitSign, wareCode });
    if (rows.empty())
        return {};
    return { rows.front().value(0).toString().trimmed(), rows.front().value(1).toString().trimmed() };
}

} // namespace

PlanLineFigures GeneratePlanLine(
    platform::db::Connection &db, const QString &planKind, const QString &wareCode, int unitSign)
{
    const auto limits
        = db.select(QStringLiteral("SELECT COALESCE(MinNumber, 0), COALESCE(MaxNumber, 0) FROM WareFile "
                                   "WHERE WareCode = ?"),
            { wareCode });
    // A ware that is not in the file counts with both limits 0.
    const double lower = limits.empty() ? 0 : RoundByFormat(QtyFormat, limits.front().value(0).toDouble());
    const double upper = limits.empty() ? 0 : RoundByFormat(QtyFormat, limits.front().value(1).toDouble());
    const bool purchase = planKind == PurchasePlanKind;
    PlanLineFigures figures;
    figures.stock = RoundByFormat(QtyFormat, WareStockOutsideShops(db, wareCode));
    // With an upper limit of 100 and a stock of 30 a purchase plans 70, with a stock of 120 it
    // plans -20; a sale with lower limit 10 and stock 30 plans 20. The difference is rounded again
    // because subtracting doubles can leave stray digits.
    figures.planned = RoundByFormat(QtyFormat, purchase ? upper - figures.stock : figures.stock - lower);
    const Counterpart best = bestEarlierLine(db, purchase, wareCode, unitSign);
    figures.partner = best.partner;
    figures.clerk = best.clerk;
    return figures;
}
