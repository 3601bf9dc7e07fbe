#pragma once

// The opening entries that carry a code and amounts: a cash or bank
// subject's balance, a deferred expense, a partner's receivable and payable.

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

#include <optional>

namespace masterdata {

struct AmountEntry
{
    QString name; // SubjectName, or the partner's CorpShortName
    platform::Currency amount;   // Qian
    platform::Currency moneyOut; // partners: the payable
};

// The entry of that category and code with the name of its subject or
// partner; nothing when either is missing.
std::optional<AmountEntry> readAmountEntry(platform::db::Connection &db, const QString &type, const QString &code);

enum class AmountEntryProblem { None, NoCode, Duplicate };

// When editing, the entry's own code (entryCode) does not count as taken.
AmountEntryProblem checkAmountEntry(platform::db::Connection &db, const QString &type, const QString &chosenCode,
                                    bool editing, const QString &entryCode);

// Writes the entry under chosenCode (moving an edited one) and marks the
// subject or partner used, in one transaction. moneyOut only for partners.
void saveAmountEntry(platform::db::Connection &db, const QString &type, const QString &chosenCode, bool editing,
                     const QString &entryCode, platform::Currency amount,
                     std::optional<platform::Currency> moneyOut);

// The subject's currency name for the label beside its amount; empty for a
// subject kept in the base currency.
QString subjectCurrencyName(platform::db::Connection &db, const QString &subjectCode);

} // namespace masterdata
