#pragma once

// The master records a bill head names by code: which rows a code edit
// accepts when it is left, and the name it then shows.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

struct HeaderCodeRule
{
    QString table;
    QString codeColumn;
    QString nameColumn;
    // " And ..." the accepted rows meet; values bound in order.
    QString condition;
    QVariantList params;
};

struct ResolvedCode
{
    QString code; // empty when the typed code was refused
    QString name;
};

// The typed code (trimmed) stays when a row of the rule's table has it and
// meets the condition; otherwise it is emptied. Without validation (a stored
// bill being viewed) the code stays as it is and only its name is read.
ResolvedCode ResolveHeaderCode(
    platform::db::Connection &db, const HeaderCodeRule &rule, const QString &typed, bool validate = true);

// The purchase-side master records.
HeaderCodeRule SupplierCodeRule();
HeaderCodeRule CustomerCodeRule();
HeaderCodeRule DeptCodeRule();
// Staff of a shop, the administrator never.
HeaderCodeRule ClerkCodeRule(int unitSign);
// Currencies other than the home currency.
HeaderCodeRule MoneyCodeRule();
// Store rooms that are neither a shop's counter nor bound to a shop.
HeaderCodeRule StoreRoomCodeRule();
// Store rooms a transfer may name: any room but a shop's counter, so a
// branch's own rooms too.
HeaderCodeRule TransferRoomCodeRule();
// The rooms a transfer's goods may enter: those, and the working shop's own
// counter room, which has no other way to be stocked.
HeaderCodeRule TransferInRoomCodeRule(int unitSign);
// Payment ways (cash and bank accounts).
HeaderCodeRule PaymentWayCodeRule();
// Every partner, supplier or customer, that is a record and not stopped.
HeaderCodeRule AnyPartnerCodeRule();
// The income ("Income"), expense ("Cost") or payment ("InOutMode") codes.
HeaderCodeRule InOutCodeRule(const QString &inOutType);

// The department of a clerk; empty when the clerk has none.
QString ClerkDepartment(platform::db::Connection &db, const QString &clerkCode);
// The exchange rate of a currency; empty when there is no such currency.
QString CurrencyRate(platform::db::Connection &db, const QString &moneyCode);
