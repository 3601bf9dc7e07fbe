/*
 * Raises the stored counters for line ids, bill numbers and order link numbers to the highest
 * number found in the rows. Each update touches only counters that are behind, so a second run on
 * the same rows changes nothing. One transaction holds all three steps, so they take effect
 * together.
 */
#include "core/SetCounters.h"

#include "core/BillKinds.h"

#include <QHash>

#include <algorithm>

using platform::db::Connection;

namespace {

void advanceLineIds(Connection &db)
{
    int highest = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM InitWareBatch")).toInt();
    // One counter serves all these tables: with 40 in Trust and at most 25 elsewhere, MaxId
    // becomes at least 40.
    for (const char *table : { "StockFade", "SellFade", "Trust", "BorrowLoan" })
        highest = std::max(highest,
            db.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM %1").arg(QLatin1String(table))).toInt());
    db.exec(QStringLiteral("UPDATE TBLpm SET MaxId = ? WHERE MaxId < ?"), { highest, highest });
}

void advanceBillNumbers(Connection &db)
{
    QHash<int, int> highest; // DocSet id: the largest number its kinds stored
    for (const BillKind &kind : BillKinds()) {
        if (kind.docSetId <= 0 || kind.table.isEmpty())
            continue;
        const int stored = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ListNo), 0) FROM %1 "
                                                    "WHERE ListType IN (?, ?, ?)")
                                         .arg(kind.table),
                                 { kind.code, kind.code + QLatin1Char('A'), kind.code + QLatin1Char('B') })
                               .toInt();
        // Kinds may share a DocSet id, so the larger number is kept: 12 and then 30 give 30.
        highest[kind.docSetId] = std::max(highest.value(kind.docSetId), stored);
    }
    for (auto it = highest.cbegin(); it != highest.cend(); ++it)
        db.exec(QStringLiteral("UPDATE DocSet SET MaxNo = ? WHERE Id = ? AND MaxNo < ?"),
            { it.value(), it.key(), it.value() });
}

void advanceOrderNumbers(Connection &db)
{
    // A prefix without orders compares with 0, so a counter of 0 or more is left alone.
    db.exec(QStringLiteral("UPDATE PosLink SET PosMaxLinkNo = (SELECT MAX(o.OrderLinkNo) FROM PosOrder o "
                           "WHERE o.PreFix = PosLink.FixPre) "
                           "WHERE PosMaxLinkNo < (SELECT COALESCE(MAX(o.OrderLinkNo), 0) FROM PosOrder o "
                           "WHERE o.PreFix = PosLink.FixPre)"));
}

} // namespace

void AdvanceCountersPastStoredRows(Connection &db)
{
    platform::db::Transaction transaction(db);
    advanceLineIds(db);
    advanceBillNumbers(db);
    advanceOrderNumbers(db);
    transaction.commit();
}
