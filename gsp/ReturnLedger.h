#pragma once

// The GSP return ledgers, built from the shop's posted return bills of a
// kind (purchase returns "JHTHD" from StockFade, sales returns "XSTHD" from
// SellFade, red copies included): one ledger per calendar month of the bill
// date, one line per bill line. The user fills six texts of a line; a
// rebuild keeps them.

#include <QDate>
#include <QString>

namespace platform::db {
class Connection;
}

// What a rebuild changed.
struct ReturnLedgerChanges
{
    int inserted = 0;
    int refreshed = 0;
    int dropped = 0;
    bool operator==(const ReturnLedgerChanges &) const = default;
};

// The bill table of a ledger kind; throws platform::AppError for another kind.
QString ReturnBillTable(const QString &kind);

// The ledger of a bill date: kind + the 10-digit year × 100 + month
// ("JHTHD0000202403"), so the newest sorts highest.
QString ReturnLedgerNo(const QString &kind, const QDate &billDate);

// Brings the shop's ledgers of kind up to date with the bills, in one
// transaction: new bill lines get a line, changed ones have their bill
// columns refreshed, lines whose bill line is gone are dropped.
ReturnLedgerChanges BuildReturnLedger(platform::db::Connection &db, const QString &kind, int shop);

// The shop's newest ledger of kind; empty when it has none.
QString NewestReturnLedger(platform::db::Connection &db, const QString &kind, int shop);

// The scratch copy of sBackAccount the window edits.
void CreateReturnLedgerScratch(platform::db::Connection &db, QString &scratch);
// The columns the scratch copy and a save carry (all but ID).
QString ReturnLedgerColumns();
// Replaces the scratch rows by the ledger's lines; returns how many there
// are. A ledger without lines (gone meanwhile) leaves the scratch as it is.
int CopyReturnLedger(
    platform::db::Connection &db, const QString &kind, const QString &number, int shop, const QString &scratch);
// Writes the scratch rows back as the ledger, SendFlag 2, in one transaction:
// a failure keeps the stored ledger.
void SaveReturnLedger(
    platform::db::Connection &db, const QString &kind, const QString &number, int shop, const QString &scratch);
