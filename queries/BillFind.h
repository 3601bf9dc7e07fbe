#pragma once

// The bill browser's work on the database: the per-workstation Draft rows,
// the list statements of the tree's nodes, the ticks of draft posting and
// the removal of a posted draft's mark.

#include "core/BillFindKinds.h"
#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

#include <vector>

// The three lists the browser is opened for.
enum BillFindMode { BillFindAll = 20, BillFindDrafts = 21, BillFindFormal = 22 };

// One row per bill of a table (per UnitSign, listed ListType and ListNo),
// with the columns Draft holds; the bills of two parts are listed once
// under "SPCFDA" / "SPZZDB". condition narrows the table's rows (columns
// prefixed "b.").
struct BillStatement
{
    QString sql;
    QVariantList params;
};
BillStatement BillHeaderSelect(const QString &table, const SqlCondition &condition = {});

// The kind indexes the account set switches on for the working shop
// (head store 0 or a branch), in the order of ReGroup.
std::vector<int> EnabledFindKinds(platform::db::Connection &db, int unitSign);

// Replaces this computer's Draft rows with the bills of the mode: 20 every
// bill of every shop, 21 the drafts of the working shop, 22 its formal bills
// (reversed bills and red copies included). One transaction.
void Proc_BillFind(platform::db::Connection &db, int mode, const QString &computer, int unitSign);

// The list of one kind, or of all of this computer's Draft rows. Mode 20
// reads a kind from its bill table, the other modes read Draft (and select
// ChooseFlag first). where is the criteria dialog's condition; order an
// ORDER BY text over the list's own columns, or empty.
BillStatement ListKindBills(int mode, const BillFindKind &kind, const QString &computer, const SqlCondition &where,
                            const QString &order);
BillStatement ListAllBills(int mode, const QString &computer, const SqlCondition &where, const QString &order);

// Sets the tick of this computer's Draft row of one bill.
void SetDraftTick(platform::db::Connection &db, const QString &computer, int unitSign, const QString &listType,
                  int listNo, bool ticked);

struct BillRef
{
    QString listType; // as listed
    int listNo = 0;
    int unitSign = 0;
    QString table;    // one of the eight bill tables
};
// This computer's ticked rows. A TableName that is none of the eight bill
// tables throws: no other name may reach a statement.
std::vector<BillRef> TickedDrafts(platform::db::Connection &db, const QString &computer);

// The rows of one bill: ListType equal to the kind, or either half of a
// bill of two parts; with the shop and the number. prefix qualifies the
// columns ("b.").
SqlCondition BillRowsCondition(const BillRef &bill, const QString &prefix = {});

// True while some row of the stored bill is still a draft.
bool IsStillDraft(platform::db::Connection &db, const BillRef &bill);

// Removes the draft mark from every row of the bill, row by row (the rows of
// a saved goods bill have lost it already). One transaction.
void RemoveDraftMark(platform::db::Connection &db, const BillRef &bill);
