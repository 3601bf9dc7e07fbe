#pragma once

#include "vouchers/VoucherKinds.h"

#include <QList>
#include <QString>

namespace platform::db {
class Connection;
}

// What every voucher row of a run carries from the login.
struct VoucherRunContext
{
    int year = 0; // the login period's year
    int month = 0; // and number
    QString lister; // the operator running the wizard
};

struct VoucherRunOutcome
{
    bool ok = true;
    QString message; // why the run failed; empty when it went through
    QList<int> convertedBills;
    QList<int> voucherNos; // every voucher number written, in order
};

// Turns every ticked, not yet converted, stored formal bill of the kind into
// vouchers and marks it converted. One transaction under a lock on the whole
// account set: the voucher numbers (max + 1) stay distinct between
// workstations, and any error, or a voucher whose sides differ, leaves
// nothing written and nothing marked.
VoucherRunOutcome ConvertTickedBills(
    platform::db::Connection &db, const VoucherKind &kind, const VoucherRunContext &context);

// The next free voucher number: the largest so far + 1, 1 on an empty table.
int NextVoucherNo(platform::db::Connection &db);
