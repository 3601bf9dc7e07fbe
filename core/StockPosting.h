#pragma once

// Posting bills into the stock and cost ledger.

#include "platform/db/Connection.h"

#include <QString>

namespace platform {
class DataSet;
}

// Posts every line of a line dataset by its kind and its ware's cost method,
// in one transaction (joined when the caller holds one): draft lines
// (PostSkipFlag set, PostForceFlag not 1) are not posted. A posted line of a
// stock-bearing table gets its line id and OutNumber 0; every line takes
// NewBillNo unless postDraftFlag is 1. The line changes stay in the dataset
// until the caller sends its batch. Given the opening-batch dataset, the
// ledger is rebuilt from the opening balances instead.
// Line ids taken beforehand: count of them from first on.
struct LineIdRange
{
    int first = 0;
    int count = 0;
};

// Given ids taken beforehand for exactly the lines it posts, the lines take
// them in order instead of the counter's next ones.
void PostStockLedger(platform::DataSet &lines, int postDraftFlag, LineIdRange takenIds = {});

// How many line ids PostStockLedger gives the lines as the save stands: one
// per line of a stock-bearing table, none for draft lines.
int LineIdsToPost(const platform::DataSet &lines);

// Posts the stored lines of one bill again (the red copy of a reversed bill),
// without changing the lines themselves; unitSign -1 takes the number in any
// shop. Conversions and settlements post nothing; a cost adjustment posts,
// since its save moved cost and a red copy must cancel it.
void RepostBillStock(
    platform::db::Connection &db, const QString &table, const QString &kind, int number, int unitSign = -1);
void RepostBillStock(const QString &table, const QString &kind, int number);

// Before the first bill of an account set is saved: asks once, then marks
// the account set activated and builds the ledger from its opening stock.
// Asks nothing when the stored flag says activated, whatever the login read.
// Declining raises the silent abort.
void ConfirmFirstPosting(platform::db::Connection &db);
void ConfirmFirstPosting();
