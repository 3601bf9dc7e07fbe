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
void PostStockLedger(platform::DataSet &lines, int postDraftFlag);

// Posts the stored lines of one bill again (the red copy of a reversed bill),
// without changing the lines themselves; unitSign -1 takes the number in any
// shop. Conversions and settlements post nothing; a cost adjustment posts,
// since its save moved cost and a red copy must cancel it.
void RepostBillStock(platform::db::Connection &db, const QString &table, const QString &kind, int number,
                     int unitSign = -1);
void RepostBillStock(const QString &table, const QString &kind, int number);

// Before the first bill of an account set is saved: asks once, then marks
// the account set activated and builds the ledger from its opening stock.
// Asks nothing when the stored flag says activated, whatever the login read.
// Declining raises the silent abort.
void ConfirmFirstPosting(platform::db::Connection &db);
void ConfirmFirstPosting();
