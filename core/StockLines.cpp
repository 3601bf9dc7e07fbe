/*
 * Builds the SQL that reads stock movements out of the bill tables, either line by line or as
 * totals. Bill kinds are first turned into branches, each being one kind seen from one side, in or
 * out, with the room column for that side. Both statement builders start with a select on the
 * opening stock, add one select per branch and join them with UNION ALL. Parameters are
 * positional, so values must be appended in the order their question marks appear in the finished
 * text.
 */
#include "core/StockLines.h"

#include "core/BillKinds.h"
#include "core/SqlCondition.h"

#include <QStringList>

namespace {

// The stored kind codes of a table that move stock; split and assembly
// bills are stored as their halves.
QStringList stockKindsOf(const QString &table)
{
    QStringList codes;
    for (const BillKind &kind : BillKinds()) {
        if (kind.table != table)
            continue;
        // SPCFD becomes SPCFDA and SPCFDB here, because the stock effect is asked of each stored
        // half and the two may move goods in different directions.
        const QStringList stored = kind.code == QLatin1String("SPCFD") || kind.code == QLatin1String("SPZZD")
            ? QStringList { kind.code + QLatin1Char('A'), kind.code + QLatin1Char('B') }
            : QStringList { kind.code };
        for (const QString &code : stored)
            if (StockEffectOfKind(code) != StockEffect::None)
                codes << code;
    }
    return codes;
}

// hasAgio is false for BorrowLoan, whose text then never mentions AgioSum. None gives a literal 0,
// so the select keeps its column count, which UNION ALL requires.
QString amountOf(StockAmount amount, bool hasAgio)
{
    switch (amount) {
    case StockAmount::GoodsLessAgio:
        return hasAgio ? QStringLiteral("(COALESCE(PaymentForGoods, 0) - COALESCE(AgioSum, 0))")
                       : QStringLiteral("COALESCE(PaymentForGoods, 0)");
    case StockAmount::Payment:
        return QStringLiteral("COALESCE(PaymentAndTax, 0)");
    case StockAmount::Cost:
        return QStringLiteral("COALESCE(Cost, 0)");
    case StockAmount::None:
        break;
    }
    return QStringLiteral("0");
}

// One side of a kind's lines: the room column, and whether they come in.
struct Branch
{
    QString table;
    QString kind;
    QString room;
    bool in = true;
};

// An OutThenIn kind yields two branches over the same lines. Outside BorrowLoan both use
// StorageCode: a line of 5 pieces with out amount 40 and in amount 50 nets to quantity 0 and cost
// +10.
QList<Branch> branches()
{
    QList<Branch> list;
    for (const QString &table : { QStringLiteral("StockFade"), QStringLiteral("SellFade"), QStringLiteral("Trust"),
             QStringLiteral("BorrowLoan") }) {
        const bool movement = table == QLatin1String("BorrowLoan");
        for (const QString &kind : stockKindsOf(table)) {
            const StockEffect effect = StockEffectOfKind(kind);
            // A transfer leaves the issuing room and enters the receiving
            // one; a cost adjustment takes the old cost out and puts the new
            // amount in.
            if (effect == StockEffect::Out || effect == StockEffect::OutThenIn)
                list << Branch { table, kind,
                    movement ? QStringLiteral("OutStorageCode") : QStringLiteral("StorageCode"), false };
            // Not an else of the test above, since OutThenIn must pass both.
            if (effect == StockEffect::In || effect == StockEffect::OutThenIn)
                list << Branch { table, kind,
                    movement ? QStringLiteral("ComeStorageCode") : QStringLiteral("StorageCode"), true };
        }
    }
    return list;
}

// The stored sign is kept on either side: an outgoing line of -3 gives 0 less -3, which adds 3
// back to the totals.
QString quantityIn(const Branch &b)
{
    return b.in ? QStringLiteral("COALESCE(Numb, 0)") : QStringLiteral("0");
}

QString quantityOut(const Branch &b)
{
    return b.in ? QStringLiteral("0") : QStringLiteral("COALESCE(Numb, 0)");
}

QString sumIn(const Branch &b)
{
    return b.in ? amountOf(InAmountOfKind(b.kind), b.table != QLatin1String("BorrowLoan")) : QStringLiteral("0");
}

QString sumOut(const Branch &b)
{
    return b.in ? QStringLiteral("0") : amountOf(OutAmountOfKind(b.kind), b.table != QLatin1String("BorrowLoan"));
}

// Ends inside a WHERE clause, so further conditions are appended with AND.
const QString OpeningFrom = QStringLiteral(" FROM InitWareBatch WHERE Type = 'StorageWare'");

} // namespace

StockLinesStatement StockLinesSql(const QString &wareCode)
{
    StockLinesStatement statement;
    QStringList parts;
    const QString ware = wareCode.isEmpty() ? QString() : QStringLiteral(" AND WareCode = ?");
    // The first select names the columns of the whole union; the later ones are matched by
    // position alone and must keep this order.
    parts << QStringLiteral("SELECT 0 AS Id, '' AS HappenDate, '' AS ListType, 0 AS ListNo, "
                            "COALESCE(StoreRoomCode, '') AS StockCode, WareCode, '期初库存' AS Docket, "
                            "COALESCE(InitNumber, 0) AS ComeNumb, COALESCE(InitMoney, 0) AS ComeSum, 0 AS OutNumb, "
                            "0 AS OutSum, 0 AS UnitSign, COALESCE(BatchNumber, '') AS BatchNumb, "
                            "COALESCE(Valid, '') AS ValidDate, COALESCE(UsefulLife, 0) AS UsefulLife")
            + OpeningFrom + ware;
    if (!wareCode.isEmpty())
        statement.values << wareCode;
    for (const Branch &b : branches()) {
        parts << QStringLiteral("SELECT Id, HappenDate, ListType, ListNo, COALESCE(%1, ''), WareCode, "
                                "COALESCE(Docket, ''), %2, %3, %4, %5, COALESCE(UnitSign, 0), COALESCE(BatchNumb, ''), "
                                "COALESCE(ValidDate, ''), COALESCE(UsefulLife, 0) FROM %6 WHERE ListType = ? AND Id > 0")
                .arg(b.room, quantityIn(b), sumIn(b), quantityOut(b), sumOut(b), b.table)
            + ware;
        // The kind is bound before the ware, as ListType = ? precedes the ware condition in the
        // text.
        statement.values << b.kind;
        if (!wareCode.isEmpty())
            statement.values << wareCode;
    }
    // UNION would drop equal rows, such as two identical opening entries of one ware, and lose
    // their stock.
    statement.sql = parts.join(QStringLiteral(" UNION ALL "));
    return statement;
}

// Totals twice: inside each branch, then across branches. Opening stock 10, an incoming kind with
// 5 and an outgoing one with 3 arrive as 10, 5 and -3 and leave as 12.
StockLinesStatement StockTotalsSql(StockGrouping grouping, const QString &roomPrefix)
{
    StockLinesStatement statement;
    const bool byBatch = grouping == StockGrouping::Batch;
    // Each branch names its key columns as the outer statement reads them.
    const auto keys = [grouping, byBatch](const QString &room, const QString &batch, const QString &valid) {
        QString text = QStringLiteral("WareCode");
        if (grouping != StockGrouping::Ware)
            text += QStringLiteral(", ") + room + QStringLiteral(" AS StockCode");
        if (byBatch)
            text += QStringLiteral(", ") + batch + QStringLiteral(" AS BatchNumb, ") + valid + QStringLiteral(" AS ValidDate");
        return text;
    };
    // Repeats the COALESCE expressions instead of the aliases, because BatchNumb and ValidDate are
    // also raw columns of the bill tables; null and empty text then share one group.
    const auto groupBy = [grouping, byBatch](const QString &room, const QString &batch, const QString &valid) {
        QString text = QStringLiteral(" GROUP BY WareCode");
        if (grouping != StockGrouping::Ware)
            text += QStringLiteral(", ") + room;
        if (byBatch)
            text += QStringLiteral(", ") + batch + QStringLiteral(", ") + valid;
        return text;
    };
    // Appends a bound value as well as returning text, so it must be called once per select, after
    // the values that stand before its mark. A transfer is tested by the room of each side, so it
    // may count on one side only.
    const auto roomFilter = [&](const QString &room) {
        if (roomPrefix.isEmpty())
            return QString();
        // Dropping the first character turns the contains pattern into a starts-with one.
        statement.values << ContainsPattern(roomPrefix).mid(1);
        return QStringLiteral(" AND ") + room + QStringLiteral(" LIKE ? ESCAPE '\\'");
    };
    // The shelf life is only kept per batch; the other groupings leave it
    // out so that the stock index alone answers them.
    const QString usefulLife = byBatch ? QStringLiteral(", MAX(COALESCE(UsefulLife, 0)) AS UsefulLife") : QString();
    QStringList parts;
    {
        const QString room = QStringLiteral("COALESCE(StoreRoomCode, '')");
        const QString batch = QStringLiteral("COALESCE(BatchNumber, '')");
        const QString valid = QStringLiteral("COALESCE(Valid, '')");
        parts << QStringLiteral("SELECT ") + keys(room, batch, valid)
                + QStringLiteral(", SUM(COALESCE(InitNumber, 0)) AS Numb, SUM(COALESCE(InitMoney, 0)) AS Cost")
                + usefulLife + OpeningFrom + roomFilter(room) + groupBy(room, batch, valid);
    }
    // One grouped statement per kind and side: each reads its lines alone
    // from the covering stock index of its table, already in ware order.
    for (const Branch &b : branches()) {
        const QString room = QStringLiteral("COALESCE(%1, '')").arg(b.room);
        const QString batch = QStringLiteral("COALESCE(BatchNumb, '')");
        const QString valid = QStringLiteral("COALESCE(ValidDate, '')");
        // Must come before the roomFilter call below, which binds the value for the later mark.
        statement.values << b.kind;
        QString sql = QStringLiteral("SELECT %1, SUM(%2 - %3) AS Numb, SUM(%4 - %5) AS Cost")
                          .arg(keys(room, batch, valid), quantityIn(b), quantityOut(b), sumIn(b), sumOut(b))
            + usefulLife + QStringLiteral(" FROM ") + b.table + QStringLiteral(" WHERE ListType = ? AND Id > 0");
        sql += roomFilter(room);
        parts << sql + groupBy(room, batch, valid);
    }
    const QString outer = grouping == StockGrouping::Ware ? QStringLiteral("WareCode")
        : grouping == StockGrouping::Room               ? QStringLiteral("WareCode, StockCode")
                                                        : QStringLiteral("WareCode, StockCode, BatchNumb, ValidDate");
    // There is no filter on the result, so a ware whose movements cancel out still returns a row
    // with Numb 0. UsefulLife is read only by batch, as the inner selects lack it otherwise.
    statement.sql = QStringLiteral("SELECT ") + outer + QStringLiteral(", SUM(Numb) AS Numb, SUM(Cost) AS Cost")
        + (byBatch ? QStringLiteral(", MAX(UsefulLife) AS UsefulLife") : QString()) + QStringLiteral(" FROM (")
        + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") T GROUP BY ") + outer;
    return statement;
}
