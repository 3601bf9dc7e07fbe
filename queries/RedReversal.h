#pragma once

// Red-letter reversal of a saved bill and the change of a formal bill's
// head: the database side of the bill browser's two buttons.

#include "platform/db/Connection.h"
#include "queries/BillFind.h"

#include <optional>

// Why the bill cannot be reversed, or none: it is reversed already or a red
// copy, it has no rows, or a kind that moves stock holds a ware not costed
// by moving average.
std::optional<QString> ReversalRefusal(platform::db::Connection &db, const BillRef &bill);

struct ReversalOutcome
{
    int redNumber = 0;    // the red copy's number; 0 when refused
    QString refusal;      // the message when refused
};

// Writes the red copy of every row of the bill (negated quantities and
// amounts, the summary, RedNo = the bill's number, fresh number and line
// ids, State and CreateFlag 0), marks the bill reversed (RedNo = the red
// number, SendFlag 1 becomes 2) and posts the copy into the ledger, as one
// transaction that runs alone on the account set; the bill is read again
// inside it. A failure leaves everything as before.
ReversalOutcome ReverseBill(platform::db::Connection &db, const BillRef &bill, const QString &summary);

// The head fields a formal bill may change afterwards. An empty clerk code
// keeps the clerk and department.
struct BillHeadChange
{
    QString clerkCode;
    QString deptCode;
    QString docket;
    QString addSay;
};
void ChangeBillHead(platform::db::Connection &db, const BillRef &bill, const BillHeadChange &change);

// The largest additional note of the bill's rows.
QString BillAddSay(platform::db::Connection &db, const BillRef &bill);
