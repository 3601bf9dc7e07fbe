#pragma once

// The income-tax bracket chain of CessFile: level 1 starts at 0, each lower
// limit is the previous upper limit, rates rise, the top bracket has no
// upper limit and the quick deductions follow from limits and rates.

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QList>
#include <QString>

#include <optional>

namespace wages {

struct CessBracket
{
    int level = 0;
    platform::Currency lower;
    std::optional<platform::Currency> upper;
    double rate = 0;
    platform::Currency quickDeduction;
};

QList<CessBracket> ReadCessBrackets(platform::db::Connection &db);

// What the record dialog shows for a new bracket on top of the chain.
struct BracketProposal
{
    int level = 1;
    platform::Currency lower;
    double rate = 5;
};
BracketProposal ProposeNewBracket(const QList<CessBracket> &brackets);

// Which box a refusal is about, so the dialog can focus it.
enum class BracketBox { Rate, Upper };
struct BracketRefusal
{
    QString message;
    BracketBox box;
};

// The typed values: the rate text (empty when nothing was typed) and the
// upper limit, 0 meaning none.
struct BracketInput
{
    QString rateText;
    platform::Currency upper;
};

// Add on top / change one level; each checks in the dialog's order, then
// writes and recomputes the quick deductions in one transaction.
std::optional<BracketRefusal> AddCessBracket(platform::db::Connection &db, const BracketInput &input);
std::optional<BracketRefusal> ChangeCessBracket(platform::db::Connection &db, int level, const BracketInput &input);

// QD_1 = 0, QD_i = QD_(i-1) + upper_(i-1) x (rate_i - rate_(i-1)) / 100.
void RecomputeQuickDeductions(platform::db::Connection &db);

// Only the top bracket may go; the refusal text otherwise.
std::optional<QString> DeleteCessBracket(platform::db::Connection &db, int level);

} // namespace wages
