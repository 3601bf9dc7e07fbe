#pragma once

// What the head of a bill must hold before it is saved, and the summary it
// proposes when none was typed.

#include <QString>

struct PurchaseHeadEntry
{
    QString kind;
    QString storeRoom;
    int sourceNo = 0;
    QString amount; // paid or received, as typed
    QString account; // the account the amount goes through
};

// The kinds whose goods come into the store room of the head; direct
// shipments and converted borrowings have none.
bool PurchaseNeedsStoreRoom(const QString &kind);

// The first thing the head lacks, as the message the save shows; empty
// when it is complete. An amount needs its account and an account its
// amount.
QString PurchaseHeadFault(const PurchaseHeadEntry &head);

// An amount paid or received (neither empty nor 0) needs the account it goes
// through, and an account its amount; empty when the pair is complete.
QString AccountAmountFault(const QString &amount, const QString &account);

// The kinds of the sales window that take their goods from, or back into,
// the store room of the head: sales and sales returns.
bool SalesNeedsStoreRoom(const QString &kind);

// The first thing a sales head lacks; empty when it is complete.
QString SalesHeadFault(const QString &kind, const QString &storeRoom, const QString &amount, const QString &account);

// The settlements of consignments move no goods: they have no store room
// but an account and an amount.
bool IsConsignmentSettlement(const QString &kind);

// The first thing a consignment head lacks; empty when it is complete.
QString ConsignmentHeadFault(const QString &kind, const QString &storeRoom, const QString &amount, const QString &account);

// The summary of a bill kind: the clerk's name, the kind's verb, the name of
// the first ware or item, and the kind's ending, with nothing between them;
// empty for a kind without one.
QString BillDocket(const QString &kind, const QString &clerk, const QString &item);
