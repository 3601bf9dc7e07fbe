#pragma once

// Moving one bill line through the stock ledger (TblNearCost, StorageBatchTbl
// and the parcel rows), the line-id counter and the rebuild of the ledger
// from the opening stock. The callers hold the transaction.

#include "core/LineArithmetic.h"
#include "core/WareCostMethod.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>
#include <QVariant>

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// What an outgoing line took from one parcel.
struct ParcelTake
{
    QString table;
    int id = 0;
    double quantity = 0;
};

// What the posting reads of a line of StockFade, SellFade, Trust or
// BorrowLoan.
struct LedgerLine
{
    QString table; // the bill table of the line
    QString listType;
    QString wareCode;
    double numb = 0;
    platform::Currency paymentAndTax;
    platform::Currency paymentForGoods; // trade tables: the amount without the tax the bill carries apart
    platform::Currency agioSum;
    platform::Currency cost;
    int batchNo = 0; // parcel line id of an individually costed outgoing line
    QString pTblName; // table of that parcel
    QString batchNumb;
    QString validDate;
    double usefulLife = 0;
    QString storageCode; // trade tables
    QString comeStorageCode; // BorrowLoan
    QString outStorageCode; // BorrowLoan
    int unitSign = 0;
    int sourceNo = 0;
    platform::Currency costPrice;
    platform::Currency price; // BorrowLoan: the unit price of the amount moved in
    bool costedByPosting = false; // the posting wrote its cost (Cost and CostPrice, or Price and PaymentAndTax)
    std::vector<ParcelTake> draws; // what costing it drew from the parcels of its room
};

// What a posting does beyond moving the ledger: cost the lines that carry
// no cost, and refuse a quantity the stock does not hold.
struct PostingChecks
{
    bool costLines = false;
    bool checkStock = false;
    bool negativeStockAllowed = false;
};

// Reads a line from any row source by field name (a data set's current row,
// a record read from the table).
LedgerLine LedgerLineFrom(const QString &table, const std::function<QVariant(const QString &)> &value);

// The ware's cost method; an unknown ware counts as moving average.
WareCostMethod WarePriceMethod(platform::db::Connection &db, const QString &wareCode);

// The ledger movements of the lines of one posting, applied together: the
// parcel draws of individually costed outgoing lines, the quantity and amount
// of each room's TblNearCost row and each batch's StorageBatchTbl row (a
// missing row is created in the same statement that adds to an existing one,
// so two postings never make two rows of one key), then the unit cost of
// every room of the wares moved. Lines of one key are added up first, so a
// bill costs a few statements whatever its length. The rows of the wares
// are locked first, in key order; then, as the checks ask, the outgoing
// quantities are checked against the stock the ledger holds (StockShortage)
// and the lines without a cost are costed (core/StockCosting).
class LedgerPosting
{
public:
    LedgerPosting(platform::db::Connection &db, const LineRounding &rounding);
    ~LedgerPosting();
    LedgerPosting(const LedgerPosting &) = delete;
    LedgerPosting &operator=(const LedgerPosting &) = delete;

    void setChecks(const PostingChecks &checks);
    // Returns the line's place, for line() after apply().
    int add(const LedgerLine &line, WareCostMethod method);
    // A line as posted, with the cost the posting gave it.
    const LedgerLine &line(int index) const;
    // Changes only the stock value of a room, as when a line's cost is
    // filled in after its posting.
    void addCost(const QString &wareCode, const QString &room, platform::Currency amount);
    void apply();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Applies one line to the ledger by its kind.
void PostLedgerLine(
    platform::db::Connection &db, const LedgerLine &line, WareCostMethod method, const LineRounding &rounding);

// Runs a statement over keys a chunk at a time, each key once: marks is the
// chunk's "?,?,…" for an IN list and params its keys, so a bill of any
// length reads its wares in a few statements.
void ForEachKeyChunk(
    const QStringList &keys, const std::function<void(const QString &marks, const QVariantList &params)> &run);

// The cost methods of wares, read at once; a ware not in the file is left out.
QHash<QString, WareCostMethod> WarePriceMethods(platform::db::Connection &db, const QStringList &wareCodes);

// The next line id from TBLpm; the increment and the read are one step
// inside the caller's transaction.
int TakeLineId(platform::db::Connection &db);
// The first of count consecutive line ids, taken in one step.
int TakeLineIds(platform::db::Connection &db, int count);

// Empties the ledger and fills it from the opening stock (Initializtion) and
// the opening batches (InitWareBatch).
void RebuildLedgerFromOpeningBalances(platform::db::Connection &db);

// Drops the batch rows whose quantity has come to nought, so a batch the
// stock no longer holds is not offered for choice.
void RemoveEmptyBatches(platform::db::Connection &db);
