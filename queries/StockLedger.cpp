/*
 * Builds the stock ledger of one ware and stores it in a temporary table. StockLedgerRows makes a
 * single pass over the ware's lines in id order, carrying a running quantity and amount from line
 * to line. Lines dated before the range still move that balance but are summed into the opening
 * row instead of being listed; lines within the range are listed, and their outgoing side is
 * summed into the closing row. WriteStockLedger takes the finished list and numbers its rows, so
 * that a reader of the table can restore their order.
 */
#include "queries/StockLedger.h"

#include "core/StockLines.h"
#include "core/TempTable.h"

#include <QDate>

using platform::Currency;
using platform::db::Connection;

namespace {

// Unit price for a listed line. Quantity 0 gives price 0 instead of a division by zero, so a line
// with nothing but an incoming side shows 0 as its outgoing price.
Currency priceOf(Currency amount, double quantity, const LineRounding &r)
{
    if (quantity == 0)
        return Currency();
    return RoundMoney(Currency::fromDouble(amount.toDouble() / quantity), r);
}

} // namespace

QList<StockLedgerRow> StockLedgerRows(Connection &db, const QString &wareCode, const QString &roomPrefix,
    const QString &from, const QString &to, const LineRounding &r)
{
    const StockLinesStatement lines = StockLinesSql(wareCode);
    QList<StockLedgerRow> inRange;
    StockLedgerRow opening;
    opening.pxh = 1;
    opening.docket = QStringLiteral("上期结存");
    const QDate fromDate = QDate::fromString(from, Qt::ISODate);
    // The balance brought forward is dated the day before the range: a start of 2024-03-01 gives
    // 2024-02-29. A start that is no ISO date leaves the date blank.
    opening.happenDate = fromDate.isValid() ? fromDate.addDays(-1).toString(Qt::ISODate) : QString();
    StockLedgerRow closing;
    closing.pxh = 3;
    closing.happenDate = to;
    closing.docket = QStringLiteral("本期结转销售成本");

    double leaveNumb = 0;
    Currency leaveSum;
    // The running balance depends on this order. Within one id the smaller ComeNumb comes first,
    // so a line with 0 incoming is booked before one that brings stock in.
    for (const auto &row : db.select(QStringLiteral("SELECT Id, HappenDate, ListType, ListNo, StockCode, Docket, "
                                                    "ComeNumb, ComeSum, OutNumb, OutSum, UnitSign FROM (")
                 + lines.sql + QStringLiteral(") L ORDER BY Id, ComeNumb"),
             lines.values)) {
        // Skipped before the balance is touched, so with a prefix the balance covers the matching
        // rooms alone.
        const QString room = row.value(4).toString();
        if (!roomPrefix.isEmpty() && !room.startsWith(roomPrefix))
            continue;
        // Dates are compared as text, which works for the ISO form. Without the cut to ten
        // characters, "2024-03-31 14:20" would sort after an end of "2024-03-31" and the last day
        // would lose its lines.
        const QString date = row.value(1).toString().left(10);
        if (!to.isEmpty() && date > to)
            continue;
        StockLedgerRow line;
        line.id = row.value(0).toInt();
        line.happenDate = date;
        line.listType = row.value(2).toString();
        line.listNo = row.value(3).toInt();
        line.stockCode = room;
        line.docket = row.value(5).toString();
        line.comeNumb = RoundQty(row.value(6).toDouble(), r);
        line.comeSum = RoundMoney(Currency::fromVariant(row.value(7)), r);
        line.outNumb = RoundQty(row.value(8).toDouble(), r);
        line.outSum = RoundMoney(Currency::fromVariant(row.value(9)), r);
        line.unitSign = row.value(10).toInt();
        line.comePrice = priceOf(line.comeSum, line.comeNumb, r);
        line.outPrice = priceOf(line.outSum, line.outNumb, r);
        // Rounded at each step because the tests for 0 below compare doubles exactly: 0.1 + 0.2 -
        // 0.3 leaves about 5.6E-17 when unrounded, and the stock would not count as used up.
        leaveNumb = RoundQty(leaveNumb + line.comeNumb - line.outNumb, r);
        leaveSum = leaveSum + line.comeSum - line.outSum;
        line.leaveNumb = leaveNumb;
        // A balance back at quantity 0 shows no amount; what is left of the
        // amount goes on into the next line.
        line.leaveSum = leaveNumb == 0 ? Currency() : leaveSum;
        line.leavePrice = leaveNumb == 0 ? Currency() : priceOf(leaveSum, leaveNumb, r);
        // This split has to follow the balance update, or the first listed line would start from
        // 0. With an empty start no date sorts before it, so the opening row keeps its zeros.
        if (date < from) {
            opening.comeNumb += line.comeNumb;
            opening.comeSum += line.comeSum;
            opening.outNumb += line.outNumb;
            opening.outSum += line.outSum;
            continue;
        }
        closing.outNumb += line.outNumb;
        closing.outSum += line.outSum;
        inRange << line;
    }
    // Unlike priceOf, the two total rows divide by 1 when the quantity is 0, so their price
    // repeats the amount: quantity 0 with 50.00 gives 50.00.
    const auto divisor = [](double quantity) { return quantity == 0 ? 1.0 : quantity; };
    opening.comeNumb = RoundQty(opening.comeNumb, r);
    opening.outNumb = RoundQty(opening.outNumb, r);
    opening.comePrice = RoundMoney(Currency::fromDouble(opening.comeSum.toDouble() / divisor(opening.comeNumb)), r);
    opening.outPrice = RoundMoney(Currency::fromDouble(opening.outSum.toDouble() / divisor(opening.outNumb)), r);
    // Taken from the opening sums, since the running balance has by now also absorbed the lines of
    // the range.
    opening.leaveNumb = RoundQty(opening.comeNumb - opening.outNumb, r);
    opening.leaveSum = opening.comeSum - opening.outSum;
    opening.leavePrice = RoundMoney(Currency::fromDouble(opening.leaveSum.toDouble() / divisor(opening.leaveNumb)), r);
    closing.outNumb = RoundQty(closing.outNumb, r);
    closing.outPrice = RoundMoney(Currency::fromDouble(closing.outSum.toDouble() / divisor(closing.outNumb)), r);
    return QList<StockLedgerRow> { opening } + inRange + QList<StockLedgerRow> { closing };
}

QString WriteStockLedger(Connection &db, const QList<StockLedgerRow> &rows)
{
    QString name;
    // The name to use comes back in the last argument; the INSERT below and the caller both work
    // with that, not with the literal StorageList.
    CreateTempTable(db, QStringLiteral("StorageList"),
        QStringLiteral("CREATE TABLE StorageList (Seq INTEGER NOT NULL PRIMARY KEY, Id INTEGER NOT NULL DEFAULT 0, "
                       "HappenDate TEXT, ListType VARCHAR(10), ListNo INTEGER NOT NULL DEFAULT 0, "
                       "StockCode VARCHAR(24), Docket VARCHAR(60), "
                       "aComeNumb DOUBLE PRECISION, aComePrice NUMERIC(19,4), aComeSum NUMERIC(19,4), "
                       "aOutNumb DOUBLE PRECISION, aOutPrice NUMERIC(19,4), aOutSum NUMERIC(19,4), "
                       "aLeaveNumb DOUBLE PRECISION, aLeavePrice NUMERIC(19,4), aLeaveSum NUMERIC(19,4), "
                       "Pxh INTEGER, UnitSign INTEGER)"),
        name);
    platform::db::Transaction transaction(db);
    // Seq starts at 1 and follows the list, because ids alone would not keep the opening row first
    // and the closing row last.
    int seq = 0;
    for (const StockLedgerRow &row : rows)
        db.exec(QStringLiteral("INSERT INTO %1 (Seq, Id, HappenDate, ListType, ListNo, StockCode, Docket, aComeNumb, "
                               "aComePrice, aComeSum, aOutNumb, aOutPrice, aOutSum, aLeaveNumb, aLeavePrice, aLeaveSum, "
                               "Pxh, UnitSign) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(name),
            { ++seq, row.id, row.happenDate, row.listType, row.listNo, row.stockCode, row.docket, row.comeNumb,
                row.comePrice.toVariant(), row.comeSum.toVariant(), row.outNumb, row.outPrice.toVariant(),
                row.outSum.toVariant(), row.leaveNumb, row.leavePrice.toVariant(), row.leaveSum.toVariant(), row.pxh,
                row.unitSign });
    transaction.commit();
    return name;
}
