#pragma once

// What the head of a purchase-side bill must hold before it is saved, and
// the summary it proposes when none was typed.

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

// The summary of the kind from the clerk's and the first ware's names;
// empty for a kind of another window.
QString PurchaseDocket(const QString &kind, const QString &clerk, const QString &ware);
