/*
 * Answers how much a bill line may still take and at what unit cost it moves, by reading the
 * database without changing it. The source balance is driven by the Rules table: SourceBalance
 * looks up the rule of the kind, sums the ware on the source bill and subtracts what the drawing
 * kinds took. Room stock, parcel remainder and unit costs are separate reads that need no rule.
 * Both cost functions fall back on the purchase price of the ware.
 */
#include "bills/LineStockChecks.h"

#include "platform/money/Currency.h"

#include <QVariantList>

using platform::Currency;
using platform::db::Connection;

namespace {

// Each row gives the kind, the bill it draws on, the kinds that use up that bill and the refusal
// text. A row lists its own kind among the drawing ones, or earlier bills of that kind would not
// count. Kinds that share a source, such as JRZJHD and JRHCD, need the same drawing list, since
// otherwise each would allow a different remainder of one bill.
const SourceBalanceRule Rules[] = {
    { QStringLiteral("JHTHD"), { QStringLiteral("StockFade"), QStringLiteral("JHD") },
        { { QStringLiteral("StockFade"), QStringLiteral("JHTHD") } }, QStringLiteral("可退数量：") },
    { QStringLiteral("JRZJHD"), { QStringLiteral("BorrowLoan"), QStringLiteral("JRD") },
        { { QStringLiteral("BorrowLoan"), QStringLiteral("JRHCD") },
            { QStringLiteral("StockFade"), QStringLiteral("JRZJHD") } },
        QStringLiteral("可转进货数量：") },
    { QStringLiteral("XSTHD"), { QStringLiteral("SellFade"), QStringLiteral("XSD") },
        { { QStringLiteral("SellFade"), QStringLiteral("XSTHD") } }, QStringLiteral("可退数量：") },
    { QStringLiteral("ZYXSD"), { QStringLiteral("StockFade"), QStringLiteral("ZYJHD") },
        { { QStringLiteral("SellFade"), QStringLiteral("ZYXSD") } }, QStringLiteral("可直运销售数量：") },
    { QStringLiteral("JCZXSD"), { QStringLiteral("BorrowLoan"), QStringLiteral("JCD") },
        { { QStringLiteral("BorrowLoan"), QStringLiteral("JCHRD") },
            { QStringLiteral("SellFade"), QStringLiteral("JCZXSD") } },
        QStringLiteral("可转销售数量：") },
    // A give-back or come-back draws on what the borrowing or lending still
    // holds, the same balance its conversion into a purchase or sale reads.
    { QStringLiteral("JRHCD"), { QStringLiteral("BorrowLoan"), QStringLiteral("JRD") },
        { { QStringLiteral("BorrowLoan"), QStringLiteral("JRHCD") },
            { QStringLiteral("StockFade"), QStringLiteral("JRZJHD") } },
        QStringLiteral("可还出数量：") },
    { QStringLiteral("JCHRD"), { QStringLiteral("BorrowLoan"), QStringLiteral("JCD") },
        { { QStringLiteral("BorrowLoan"), QStringLiteral("JCHRD") },
            { QStringLiteral("SellFade"), QStringLiteral("JCZXSD") } },
        QStringLiteral("可还入数量：") },
    // A consignment's returns and settlements draw on one balance.
    { QStringLiteral("WTDXTHD"), { QStringLiteral("Trust"), QStringLiteral("WTDXD") },
        { { QStringLiteral("Trust"), QStringLiteral("WTDXTHD") }, { QStringLiteral("Trust"), QStringLiteral("WTJSD") } },
        QStringLiteral("可退回数量：") },
    { QStringLiteral("WTJSD"), { QStringLiteral("Trust"), QStringLiteral("WTDXD") },
        { { QStringLiteral("Trust"), QStringLiteral("WTDXTHD") }, { QStringLiteral("Trust"), QStringLiteral("WTJSD") } },
        QStringLiteral("可结算数量：") },
    { QStringLiteral("STDXTHD"), { QStringLiteral("Trust"), QStringLiteral("STDXD") },
        { { QStringLiteral("Trust"), QStringLiteral("STDXTHD") }, { QStringLiteral("Trust"), QStringLiteral("STJSD") } },
        QStringLiteral("可退出数量：") },
    { QStringLiteral("STJSD"), { QStringLiteral("Trust"), QStringLiteral("STDXD") },
        { { QStringLiteral("Trust"), QStringLiteral("STDXTHD") }, { QStringLiteral("Trust"), QStringLiteral("STJSD") } },
        QStringLiteral("可结算数量：") },
};

// SUM over no rows is null, which COALESCE turns into 0. Table and condition become part of the
// SQL text and must come from constants of the code; values belong in params.
double sumOf(Connection &db, const QString &table, const QString &condition, const QVariantList &params)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM %1 WHERE %2").arg(table, condition), params)
        .toDouble();
}

// What later bills of one kind with this source number took of the ware.
double takenBy(Connection &db, const BillTableKind &drawing, int unitSign, int sourceNo, const QString &wareCode,
    const std::optional<OwnBill> &own)
{
    QString condition = QStringLiteral("UnitSign = ? AND ListType = ? AND SourceNo = ? AND WareCode = ?");
    QVariantList params { unitSign, drawing.kind, sourceNo, wareCode };
    // A bill is identified by shop, kind and number together, so its own rows are left out only
    // while summing its own kind. Number 7 of another drawing kind is a different bill and still
    // counts. The two added values follow the order of the added marks.
    if (own && own->kind == drawing.kind) {
        condition += QStringLiteral(" AND NOT (UnitSign = ? AND ListNo = ?)");
        params << own->unitSign << own->number;
    }
    return sumOf(db, drawing.table, condition, params);
}

Currency purchasePrice(Connection &db, const QString &wareCode)
{
    return Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT BuyPrice FROM WareFile WHERE WareCode = ?"), { wareCode }));
}

} // namespace

const SourceBalanceRule *SourceBalanceRuleOf(const QString &kind)
{
    for (const SourceBalanceRule &rule : Rules) {
        if (rule.kind == kind)
            return &rule;
    }
    return nullptr;
}

// With 50 on a JRD bill, 20 given back by JRHCD and 10 converted by JRZJHD, the balance is 50 - 20
// - 10 = 20. If that JRHCD bill is the one being modified and is passed as own, its 20 stay out
// and the balance is 40, against which the caller sets the lines shown. The result is not held at
// 0: it turns negative when more was taken than the source has.
double SourceBalance(Connection &db, const QString &kind, int unitSign, int sourceNo, const QString &wareCode,
    const std::optional<OwnBill> &own)
{
    const SourceBalanceRule *rule = SourceBalanceRuleOf(kind);
    if (!rule)
        return 0;
    double balance
        = sumOf(db, rule->source.table, QStringLiteral("UnitSign = ? AND ListType = ? AND ListNo = ? AND WareCode = ?"),
            { unitSign, rule->source.kind, sourceNo, wareCode });
    for (const BillTableKind &drawing : rule->drawing)
        balance -= takenBy(db, drawing, unitSign, sourceNo, wareCode, own);
    return balance;
}

// The codes are compared as given, without trimming. No bill is left out here, unlike in
// SourceBalance, which can skip the rows of own.
double RoomStock(Connection &db, const QString &wareCode, const QString &storeRoom)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { wareCode, storeRoom })
        .toDouble();
}

double ParcelRemaining(Connection &db, int parcelId)
{
    // Id 0 stands for a line without a parcel and needs no query; an id that matches no row also
    // gives 0, through COALESCE.
    if (parcelId == 0)
        return 0;
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(LNumb), 0) FROM WareComeList WHERE Id = ?"), { parcelId })
        .toDouble();
}

Currency MovingAverageCost(Connection &db, const QString &wareCode, const QString &storeRoom)
{
    const auto rows
        = db.select(QStringLiteral("SELECT Numb, CostPrice FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { wareCode, storeRoom });
    // A room quantity other than 0 is enough to use the room's cost, and that cost is then taken
    // even if it is 0. Without a row, or with quantity 0, the purchase price applies.
    if (!rows.empty() && rows.front().value(0).toDouble() != 0)
        return Currency::fromVariant(rows.front().value(1));
    return purchasePrice(db, wareCode);
}

Currency ReturnedLineCost(Connection &db, const QString &wareCode, const QString &storeRoom,
    const std::optional<BillTableKind> &source, int unitSign, int sourceNo)
{
    Currency cost;
    // The two branches exclude each other. When a source bill is named but does not hold the ware,
    // the room's cost is not tried: cost stays 0 and the purchase price is used at the end.
    if (source && sourceNo != 0) {
        // The ware may stand on several lines of the source bill, and the one with the lowest ANo
        // decides. With 5.00 on ANo 2 and 6.00 on ANo 5 the return comes back at 5.00.
        const auto rows = db.select(QStringLiteral("SELECT CostPrice FROM %1 WHERE UnitSign = ? AND ListType = ? "
                                                   "AND ListNo = ? AND WareCode = ? ORDER BY ANo LIMIT 1")
                                        .arg(source->table),
            { unitSign, source->kind, sourceNo, wareCode });
        if (!rows.empty())
            cost = Currency::fromVariant(rows.front().value(0));
    } else {
        const auto rows = db.select(QStringLiteral("SELECT CostPrice FROM TblNearCost WHERE WareCode = ? "
                                                   "AND StorageCode = ? AND Numb <> 0"),
            { wareCode, storeRoom });
        if (!rows.empty())
            cost = Currency::fromVariant(rows.front().value(0));
    }
    // A cost of 0 is treated like a missing one, whichever branch it came from, so a ware returns
    // at 0 only if its purchase price is 0 too.
    return cost.isZero() ? purchasePrice(db, wareCode) : cost;
}
