#pragma once

// What a sales-return notice reads from the sales-return bill it answers: a
// bill is (shop, "XSTHD", number), so two shops' bills of one number never mix.

#include "core/CodeField.h"
#include "gsp/GspLookups.h"

#include <QString>

namespace platform::db {
class Connection;
}

struct ReturnBillParty
{
    QString unit; // the customer asking to return
    QString unitName;
    QString clerk;
    QString clerkName;
};

// The sales-return bills of every shop: returns "ListNo,Unit,UnitSign".
GspPickList ReturnBillPickList();

bool ReturnBillExists(platform::db::Connection &db, int number, int shop);
// Customer and clerk of the bill's first line; empty when there is no bill.
ReturnBillParty ReadReturnBill(platform::db::Connection &db, int number, int shop);
// The quantity of ware over all lines of the bill.
double ReturnBillWareTotal(platform::db::Connection &db, int number, int shop, const QString &ware);
// The ware list of a code field narrowed to the bill's wares.
CodeLookup ReturnBillWareLookup(int number, int shop);
