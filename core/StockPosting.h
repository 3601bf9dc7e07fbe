#pragma once

// Posting bills into the stock and cost ledger.

#include "platform/db/Connection.h"

#include <QString>

#include <memory>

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

// A bill's posting in two steps, so that its lines can be stored between
// them and the wares' rows stay locked only for what needs the lock: made,
// it reads the lines and gives them their ids and number, as PostStockLedger
// does; post() then locks, checks and costs them, moves the ledger and
// writes the costs it gave back into the lines. The caller holds the
// transaction and sends the lines' batch after each step.
class BillStockPosting
{
public:
    BillStockPosting(platform::DataSet &lines, int postDraftFlag, LineIdRange takenIds = {});
    ~BillStockPosting();
    BillStockPosting(const BillStockPosting &) = delete;
    BillStockPosting &operator=(const BillStockPosting &) = delete;

    // False where the posting reads stored lines of the kinds the bill
    // stores (parcels, the opening batches): those lines then wait until
    // it is done, so that it never sees the bill's own.
    bool storesLinesFirst() const;
    void post();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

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
