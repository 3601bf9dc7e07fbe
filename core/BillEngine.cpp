#include "core/BillEngine.h"

#include "core/BillLineDatasets.h"
#include "core/BillWindow.h"
#include "core/QueryHelpers.h"
#include "core/StockLimit.h"
#include "core/StockPosting.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/ShortTransactions.h"

#include <QCheckBox>

#include <algorithm>
#include <memory>
#include <vector>

int NewBillNo = 0;
bool PostSkipFlag = false;
int PostForceFlag = 0;
bool CheckingLines = false;
int SaveAbortA = 0;
int SaveAbortB = 0;
bool Reposting = false;
platform::Currency BillMoneyTotal;
QString BillSign;
int BillSaveResult = 0;

using platform::DataSet;
using platform::db::Connection;
using platform::db::Rows;

namespace {

// The draft state set by the window belongs to one save alone.
struct PostSkipReset
{
    ~PostSkipReset() { PostSkipFlag = false; }
};

struct CheckingLinesScope
{
    CheckingLinesScope() { CheckingLines = true; }
    ~CheckingLinesScope() { CheckingLines = false; }
};

// The money, order and plan bills have no line check of their window.
bool hasLineCheck(BillLines which)
{
    return which != BillLines::Getpayment && which != BillLines::Indent && which != BillLines::IncomeCost
        && which != BillLines::Plan;
}

void runLineCheck(BillLines which)
{
    IBillWindow *window = OwnerWindow(which);
    if (!window)
        return;
    switch (which) {
    case BillLines::StockFade:
    case BillLines::SellFade:
    case BillLines::Trust:
    case BillLines::BorrowLoan:
        window->NumbCheck();
        break;
    case BillLines::JoinA:
        window->NumbcheckA();
        break;
    case BillLines::JoinB:
        window->NumbcheckB();
        break;
    default:
        break;
    }
}

QString tableOf(const DataSet &lines, const QString &tableName)
{
    const auto which = BillLinesOf(lines);
    return which ? BillLinesTable(*which) : tableName;
}

// The stored rows that copied source lines replace, less the rows the
// dataset itself holds.
void removeReplacedRows(Connection &db, DataSet &lines, const QString &table)
{
    const auto replaced = ReplacedBillOf(lines);
    if (!replaced)
        return;
    QStringList held;
    QVariantList params { replaced->unitSign, replaced->kind, replaced->number };
    for (lines.first(); !lines.eof(); lines.next()) {
        const QVariant key = lines.fieldByName(QStringLiteral("ANo")).oldValue();
        if (!key.isNull()) {
            held << QStringLiteral("?");
            params << key;
        }
    }
    QString sql = QStringLiteral("DELETE FROM %1 WHERE UnitSign = ? AND ListType = ? AND ListNo = ?").arg(table);
    if (!held.isEmpty())
        sql += QStringLiteral(" AND ANo NOT IN (%1)").arg(held.join(QLatin1Char(',')));
    db.exec(sql, params);
}

struct BillIdentity
{
    int unitSign;
    QString kind;
    bool operator==(const BillIdentity &other) const = default;
};

// Marks the lines saved and numbered before they are written, so no row of
// the bill is ever stored unmarked; returns the shops and kinds the lines belong to (one,
// or the halves of a bill of two parts).
std::vector<BillIdentity> markSaved(DataSet &lines)
{
    std::vector<BillIdentity> bills;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (lines.fieldByName(QStringLiteral("Lsbz")).asInteger() != 1)
            lines.setValue(QStringLiteral("Lsbz"), 1);
        // A line added while a stored bill is modified or its draft posted
        // belongs to that bill too, not to none.
        if (lines.fieldByName(QStringLiteral("ListNo")).asInteger() != NewBillNo)
            lines.setValue(QStringLiteral("ListNo"), NewBillNo);
        const BillIdentity bill { lines.fieldByName(QStringLiteral("UnitSign")).asInteger(),
            lines.fieldByName(QStringLiteral("ListType")).asString() };
        if (std::find(bills.begin(), bills.end(), bill) == bills.end())
            bills.push_back(bill);
    }
    if (lines.isEditing())
        lines.post();
    return bills;
}

// The shops and kinds the lines belong to, before the save renumbers them.
std::vector<BillIdentity> billsOfLines(DataSet &lines)
{
    std::vector<BillIdentity> bills;
    for (lines.first(); !lines.eof(); lines.next()) {
        const BillIdentity bill { lines.fieldByName(QStringLiteral("UnitSign")).asInteger(),
            lines.fieldByName(QStringLiteral("ListType")).asString() };
        if (std::find(bills.begin(), bills.end(), bill) == bills.end())
            bills.push_back(bill);
    }
    return bills;
}

// The stored rows of a bill, locked until the transaction ends.
Rows lockedBillRows(Connection &db, const QString &table, const BillIdentity &bill, int number)
{
    return db.select(QStringLiteral("SELECT ANo, Sign FROM %1 WHERE UnitSign = ? AND ListType = ? AND ListNo = ?%2")
                         .arg(table, db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
        { bill.unitSign, bill.kind, number });
}

bool storedAsDraft(Connection &db, const QString &table, const std::vector<BillIdentity> &bills, int number)
{
    for (const BillIdentity &bill : bills) {
        for (const auto &row : lockedBillRows(db, table, bill, number)) {
            if (row.value(1).toString().contains(QLatin1Char('D')))
                return true;
        }
    }
    return false;
}

void dropDraftMark(Connection &db, const QString &table, const std::vector<BillIdentity> &bills, int number)
{
    for (const BillIdentity &bill : bills) {
        for (const auto &row : lockedBillRows(db, table, bill, number)) {
            const QString sign = row.value(1).toString();
            if (sign.contains(QLatin1Char('D')))
                db.exec(QStringLiteral("UPDATE %1 SET Sign = ? WHERE ANo = ?").arg(table),
                    { SignWithoutFirstD(sign), row.value(0) });
        }
    }
}

// Lines made from a source bill name it before they are posted, so that the
// posting costs returned and settled goods by it; the head names it on the
// stored rows as well.
void nameSourceBill(DataSet &lines, int sourceNo)
{
    const QString field = QStringLiteral("SourceNo");
    if (sourceNo == 0 || !lines.findField(field))
        return;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (lines.fieldByName(field).asInteger() != sourceNo)
            lines.setValue(field, sourceNo);
    }
    if (lines.isEditing())
        lines.post();
}

} // namespace

LineRounding LoginRounding()
{
    return { NumberLen, MoneyLen };
}

int TakeBillNumber(Connection &db, int docSetId)
{
    QVariant number;
    platform::db::runRepeatingConflicts(db, [&] {
        number = db.scalar(
            QStringLiteral("UPDATE DocSet SET MaxNo = MaxNo + 1 WHERE Id = ? RETURNING MaxNo"), { docSetId });
    });
    if (number.isNull())
        throw platform::DatabaseError(QStringLiteral("no number counter for bill kind %1").arg(docSetId));
    return number.toInt();
}

namespace {

// On a server, the number and the ids in one statement that is its own
// transaction: the counter rows are held for that statement alone and never
// across a round trip to this program. Its commit does not wait for the
// disk (the setting lasts for that transaction only): what the counters
// gave is used only by the bill's own commit, which comes later in the log
// and is durable, and so makes this one durable too.
BillCounters takeCountersInOneStatement(Connection &db, int docSetId, int lineIds)
{
    QStringList steps { QStringLiteral("s AS (SELECT set_config('synchronous_commit', 'off', true) AS setting)") };
    QStringList columns;
    QVariantList params;
    if (docSetId != 0) {
        steps << QStringLiteral("n AS (UPDATE DocSet SET MaxNo = MaxNo + 1 WHERE Id = ? RETURNING MaxNo)");
        columns << QStringLiteral("(SELECT MaxNo FROM n)");
        params << docSetId;
    }
    if (lineIds > 0) {
        steps << QStringLiteral("i AS (UPDATE TBLpm SET MaxId = MaxId + ? RETURNING MaxId)");
        columns << QStringLiteral("(SELECT MaxId FROM i)");
        params << lineIds;
    }
    const QString sql = QStringLiteral("WITH %1 SELECT %2 FROM s")
                            .arg(steps.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")));
    std::vector<QVariantList> rows;
    platform::db::runStatementRepeatingConflicts(db, [&] { rows = db.rowValues(sql, params); });
    BillCounters taken;
    const QVariantList values = rows.empty() ? QVariantList {} : rows.front();
    int column = 0;
    if (docSetId != 0) {
        const QVariant number = values.value(column++);
        if (number.isNull())
            throw platform::DatabaseError(QStringLiteral("no number counter for bill kind %1").arg(docSetId));
        taken.billNo = number.toInt();
    }
    if (lineIds > 0)
        taken.firstLineId = values.value(column).toInt() - lineIds + 1;
    return taken;
}

} // namespace

BillCounters TakeBillCounters(Connection &db, int docSetId, int lineIds)
{
    BillCounters taken;
    if (docSetId == 0 && lineIds <= 0)
        return taken;
    // Inside a caller's transaction the counters are that transaction's, and
    // so is its commit, which may hold bills of its own and stays durable.
    const bool ownTransaction = !db.inTransaction();
    if (db.isPostgres() && ownTransaction)
        return takeCountersInOneStatement(db, docSetId, lineIds);
    // SQLite: the same reasoning lets this commit skip its flush of the
    // log; the bill's commit, durable, flushes it with its own.
    const platform::db::CommitsWithoutFlush unflushed(db, ownTransaction);
    platform::db::runRepeatingConflicts(db, [&] {
        taken = {};
        if (docSetId != 0)
            taken.billNo = TakeBillNumber(db, docSetId);
        if (lineIds > 0)
            taken.firstLineId = TakeLineIds(db, lineIds);
    });
    return taken;
}

void CheckBillLines(DataSet &lines)
{
    const CheckingLinesScope scope;
    const auto which = BillLinesOf(lines);
    for (lines.first(); !lines.eof(); lines.next()) {
        if (which)
            runLineCheck(*which);
    }
}

bool SaveBill(int docSetId, DataSet &lines, const QString &tableName, const QCheckBox *draftBox, int postDraftFlag,
    int openMode, int shownNumber, const BillHeader &header, DataSet *lowerHalf)
{
    const PostSkipReset reset;
    SaveAbortA = 0;
    SaveAbortB = 0;
    if (!lines.isActive() || (lowerHalf && !lowerHalf->isActive())) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral("单据明细未能读出，不能保存！"),
            QStringLiteral("退出"));
        return false;
    }
    // An untouched new line is no line; a typed one meets its check here,
    // the lower half's first.
    if (lowerHalf && lowerHalf->isEditing())
        lowerHalf->first();
    if (lines.isEditing())
        lines.first();
    if (lines.isEmpty())
        return false;
    const auto which = BillLinesOf(lines);
    Connection &db = *lines.connection();
    // A bill shown for viewing is no bill to store: refused before a number
    // is taken.
    const bool newBillSlot = draftBox && draftBox->isEnabled();
    if (!newBillSlot && postDraftFlag != 1 && openMode != 2) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral("此单据已存盘，不能再次保存！"),
            QStringLiteral("退出"));
        return false;
    }
    // A text its column cannot hold is refused before a number is taken.
    if (lowerHalf)
        lowerHalf->checkPendingRows();
    lines.checkPendingRows();
    // The checks only read; they run before the counter is touched, so no
    // lock is held while a refusal shows its message.
    if (lowerHalf) {
        const auto lower = BillLinesOf(*lowerHalf);
        if (!lower || hasLineCheck(*lower))
            CheckBillLines(*lowerHalf);
    }
    if (!which || hasLineCheck(*which))
        CheckBillLines(lines);
    const bool keepsNumber = postDraftFlag == 1 || openMode == 2;
    if (!keepsNumber && (SaveAbortA != 0 || SaveAbortB != 0))
        platform::abortSilently();
    if (SaveAbortA != 0 || SaveAbortB != 0)
        return false;
    std::vector<DataSet *> halves { &lines };
    if (lowerHalf)
        halves.push_back(lowerHalf);
    const bool nested = db.inTransaction();
    // Outside a caller's transaction the number and the line ids are taken
    // before the bill's own, so no save holds the shared counter rows while
    // it writes; inside one, the caller's transaction holds them anyway.
    std::vector<LineIdRange> takenIds(halves.size());
    if (nested) {
        NewBillNo = keepsNumber ? shownNumber : TakeBillNumber(db, docSetId);
    } else {
        int lineIds = 0;
        for (const DataSet *half : halves)
            lineIds += LineIdsToPost(*half);
        const BillCounters taken = TakeBillCounters(db, keepsNumber ? 0 : docSetId, lineIds);
        NewBillNo = keepsNumber ? shownNumber : taken.billNo;
        int nextId = taken.firstLineId;
        for (size_t i = 0; i < halves.size(); ++i) {
            const int count = LineIdsToPost(*halves[i]);
            if (count > 0)
                takenIds[i] = { nextId, count };
            nextId += count;
        }
    }
    // Lines of both halves, posting, marks and header land together or not
    // at all. A deadlock or serialization failure repeats them under the
    // same number: the rollback makes the lines pending again.
    const QString table = tableOf(lines, tableName);
    const std::vector<BillIdentity> draftBills
        = postDraftFlag == 1 ? billsOfLines(lines) : std::vector<BillIdentity> {};
    bool postedMeanwhile = false;
    try {
        platform::db::runRepeatingConflicts(db, [&] {
            postedMeanwhile = postDraftFlag == 1 && !storedAsDraft(db, table, draftBills, NewBillNo);
            if (postedMeanwhile)
                return;
            std::vector<BillIdentity> bills;
            const auto store = [&](DataSet &half) {
                for (const BillIdentity &bill : markSaved(half)) {
                    if (std::find(bills.begin(), bills.end(), bill) == bills.end())
                        bills.push_back(bill);
                }
                half.updateBatch();
            };
            const auto writeHead = [&] {
                if (!header.assignments.trimmed().isEmpty()) {
                    for (const BillIdentity &bill : bills) {
                        QueryUpdate(db, header.assignments, table,
                            QStringLiteral("ListNo = ? AND UnitSign = ? AND ListType = ?"),
                            header.params + QVariantList { NewBillNo, bill.unitSign, bill.kind });
                    }
                }
                if (postDraftFlag == 1)
                    dropDraftMark(db, table, bills, NewBillNo);
            };
            std::vector<std::unique_ptr<BillStockPosting>> postings;
            bool storedFirst = true;
            for (size_t i = 0; i < halves.size(); ++i) {
                removeReplacedRows(db, *halves[i], table);
                nameSourceBill(*halves[i], header.sourceNo);
                postings.push_back(std::make_unique<BillStockPosting>(*halves[i], postDraftFlag, takenIds[i]));
                storedFirst = storedFirst && postings.back()->storesLinesFirst();
            }
            // The lines and the head are stored before the posting locks
            // the wares' rows, so that those are held only for the check,
            // the ledger's writes and the commit. The second batch sends
            // only the costs the posting gave.
            if (storedFirst) {
                for (DataSet *half : halves)
                    store(*half);
                writeHead();
            }
            for (size_t i = 0; i < halves.size(); ++i) {
                postings[i]->post();
                store(*halves[i]);
            }
            if (!storedFirst)
                writeHead();
        });
    } catch (const StockShortage &shortage) {
        // The posting found less stock than the bill takes: nothing of the
        // save is stored and the typed lines stay for the user to mend.
        if (nested)
            throw;
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), shortage.message(), QStringLiteral("返回"));
        return false;
    }
    if (postedMeanwhile) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral("本单据已经过帐，不能再次过帐！"),
            QStringLiteral("退出"));
        return false;
    }
    for (DataSet *half : halves)
        ForgetReplacedBill(*half);
    return true;
}

void UpdateBatchAll(DataSet &dataset)
{
    if (dataset.isEditing())
        dataset.post();
    dataset.updateBatch();
}

QString SignWithoutFirstD(const QString &sign)
{
    const qsizetype at = sign.indexOf(QLatin1Char('D'));
    if (at < 0)
        return sign;
    QString without = sign;
    return without.remove(at, 1);
}

QString BillSignText(bool draft, const QString &format)
{
    return draft ? QStringLiteral("D") + format : format;
}

bool IsPositive(int value)
{
    return value >= 1;
}

int IsTrue(bool value)
{
    return value ? 1 : 0;
}
