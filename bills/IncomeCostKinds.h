#pragma once

// The fourteen kinds of income and expense bills: what their lines name,
// whom the head names, which account pays or receives the bill's money, and
// what the head must hold before a save.

#include "platform/db/Connection.h"

#include <QString>

#include <vector>

enum class AccountBlock { Hidden, Pays, Receives };

struct IncomeCostKind
{
    QString code;
    QString caption;
    int docSetId = 0;
    int helpContext = 0;
    QString itemType; // InOutType of the line items: "Cost", "Income", "InOutMode"
    QString codeTitle;
    QString nameTitle;
    QString partnerLabel; // empty: the kind names no partner
    AccountBlock account = AccountBlock::Hidden;
    bool amountIsTotal = false; // the amount is the bill total, never typed
    bool accountRequired = false;
};

// The rule of a kind; none for a code that is no income or expense kind.
const IncomeCostKind *IncomeCostKindOf(const QString &code);

// The deferred-expense bill an amortisation ("DTFYTXD") names.
inline const QString DeferredExpenseKind = QStringLiteral("DTFYFSD");
inline const QString AmortisationKind = QStringLiteral("DTFYTXD");

struct IncomeCostHead
{
    int sourceNo = 0;
    QString amount; // as typed, or the total where it is not typed
    QString account;
};

// The first thing the head lacks after date, partner and clerk, as the save
// shows it; empty when complete.
QString IncomeCostHeadFault(const IncomeCostKind &kind, const IncomeCostHead &head);

// The number is a deferred-expense bill of the shop that is formal and not
// reversed, the only kind of bill an amortisation may name.
bool IsAmortisableBill(platform::db::Connection &db, int unitSign, int number);
