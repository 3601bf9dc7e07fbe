#pragma once

// The bill engine: numbering and saving a bill's lines, the line checks of
// the open bill window, and the small services every bill window uses.

#include "core/LineArithmetic.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>
#include <QVariantList>

class QCheckBox;
class QWidget;

namespace platform {
class DataSet;
}

// State of the save in progress; it lives until the program ends.
extern int NewBillNo; // the number the last save took or kept
extern bool PostSkipFlag; // the window's draft box: the lines are draft lines
extern int PostForceFlag; // 1 posts the lines even when PostSkipFlag is set
extern bool CheckingLines; // set while CheckBillLines walks the lines
extern int SaveAbortA; // a window's line check refused a line
extern int SaveAbortB; // a line dataset's before-post check refused a line
extern bool Reposting; // set while RepostBillStock runs
extern platform::Currency BillMoneyTotal; // the money total of SumBillColumns
extern QString BillSign; // grid format of the shown bill, "1" to "4"
extern int BillSaveResult; // 1 a bill stored by the save button, 2 closed unsaved

// The quantity and money decimals of the account set.
LineRounding LoginRounding();

// The next number of a bill kind: the counter row of its DocSet id is
// advanced and read back in one transaction, so workstations saving at once
// get distinct, consecutive numbers. Throws DatabaseError for an unknown id.
int TakeBillNumber(platform::db::Connection &db, int docSetId);

// What a save takes from the shared counters before its own transaction.
struct BillCounters
{
    int billNo = 0; // the new number; 0 when none was asked for
    int firstLineId = 0; // the first of the line ids asked for; 0 when none
};

// The next number of a bill kind (docSetId 0: none) and lineIds consecutive
// line ids, taken together and committed at once: the counter rows are held
// only for that moment, so bills saved at once on a server wait for each
// other there and nowhere else. What the save then fails to store leaves
// only these consumed. The taking is made durable by the commit of the
// bill that uses it. Throws DatabaseError for an unknown id.
BillCounters TakeBillCounters(platform::db::Connection &db, int docSetId, int lineIds);

// The header columns a bill window writes to every row of the bill it saves:
// assignments such as "HappenDate = ?, Unit = ?, Sign = ?" with their values.
struct BillHeader
{
    QString assignments;
    QVariantList params;
    int sourceNo = 0; // the bill the lines were made from: their posting costs them by it
};

// The Sign of a saved bill: its grid format ("1" to "4", or empty for the
// bills without one), preceded by "D" on a draft.
QString BillSignText(bool draft, const QString &format);
// A stored Sign without its first "D" (the draft mark); a Sign without one
// is returned as it is.
QString SignWithoutFirstD(const QString &sign);

// Saves the lines of one bill. SaveAbortA and SaveAbortB are cleared first.
// An empty grid takes no number and changes nothing. The window's line checks
// run on every line (not for the money, order and plan bills); a bill of two
// halves (split and assembly) passes its lower half too, whose lines are
// checked first. A refusal raises the silent abort with nothing numbered or
// written. The bill takes a new number from its counter, or keeps
// shownNumber when a draft is posted (postDraftFlag 1) or a bill is modified
// (openMode 2). Then the lines of both halves are posted into the stock
// ledger (draft lines are not), written and marked saved, and the header is
// written to every row of the bill, as one transaction: a failure there
// leaves nothing behind but the consumed number. A posting that finds less
// stock than the bill takes (StockShortage) shows its message and returns
// false with the lines kept; inside a caller's transaction it is thrown on. Only the rows of this bill
// are touched. Posting a draft refuses, under a lock on the bill's rows, a
// bill no longer stored as a draft (posted meanwhile elsewhere), and drops
// the draft mark in the same transaction. Returns true when the bill was
// stored under NewBillNo; false when nothing was.
bool SaveBill(int docSetId, platform::DataSet &lines, const QString &tableName, const QCheckBox *draftBox,
    int postDraftFlag, int openMode, int shownNumber, const BillHeader &header = {},
    platform::DataSet *lowerHalf = nullptr);

// Runs the owning window's line check on every line while CheckingLines is
// set; a dataset without a check is only walked.
void CheckBillLines(platform::DataSet &lines);

// The rounded total of a quantity field; the rounded total of a money field
// goes to BillMoneyTotal. An empty name skips that total.
double SumBillColumns(platform::DataSet &lines, const QString &quantityField, const QString &moneyField);

// BillSign from the stored bill: its format digit (a draft's "D" dropped), or
// the workstation's default format of order bills ("Indent") or other bills.
void LoadBillSign(platform::db::Connection &db, const QString &table, const QString &kind, int number);
void LoadBillSign(const QString &table, const QString &kind, int number);

// Mode 1 makes the window's edit boxes (but the six summary boxes), tool
// buttons and grids read-only; any other mode undoes exactly that.
void SetBillReadOnly(QWidget *window, int mode);

// The next (direction 1) or previous number of column in table among the rows
// that meet condition (" And ..." with "?" for its values); at either end it
// says so and returns the current number.
int GetAdjacentId(platform::db::Connection &db, int direction, int currentNumber, const QString &table,
    const QString &column, const QString &condition, const QVariantList &params = {});
int GetAdjacentId(int direction, int currentNumber, const QString &table, const QString &column,
    const QString &condition, const QVariantList &params = {});

// Reopens a line dataset on the rows of its table that meet condition; an
// error leaves it closed. Lines typed into it are dropped.
void OpenBillLines(const QString &condition, platform::DataSet &lines, const QVariantList &params = {});

// Sends every pending change of a batch dataset.
void UpdateBatchAll(platform::DataSet &dataset);

// Fills the window's grid with the lines of a source bill: the target kind's
// unsaved lines of the shop are reopened, one line is appended per source
// row, completed from its ware, and given the source's quantity and prices.
// In open mode 2 the copied lines replace the current bill's stored lines
// when the bill is saved; closing the window unsaved keeps them.
void CopySourceBillLines(const QString &fieldList, const QString &sourceTable, platform::DataSet &target,
    const QString &targetKind, const QString &sourceKind, int currentNumber, int sourceNumber, int openMode,
    int sourceShop);

bool IsPositive(int value);
int IsTrue(bool value);
