#pragma once

// The month's depreciation of the asset cards: the period's rows of
// FixedBalance and what each card loses in that period by its method.

#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wages {

// The depreciation methods as FixedCard.DepMethod stores them.
enum class DepMethod { None, StraightLine, UnitsOfWork, DoubleDeclining, SumOfYears, Unknown };
DepMethod DepMethodOf(const QString &stored);
// "不计提折旧" ... "年数总和法" for '1'..'5'; their codes back.
const QStringList &DepMethodNames();
QString DepMethodCode(const QString &name);

// What one card brings to the calculation.
struct DepreciationCard
{
    int alterType = 1;
    DepMethod method = DepMethod::StraightLine;
    QString fDate;
    QString cutDate;
    QString beginDate;
    platform::Currency alterDep;
    platform::Currency netWorth;
    platform::Currency clearCost;
    double totalWork = 0;
    int useAge = 0;
    double nowWork = 0;
    double priorWork = 0; // the work of every other period
};

// A card whose use years leave its method undefined: no years for the
// methods by years, one year for double-declining (its rate would be -1).
bool DepreciationUndefined(const DepreciationCard &card);

// The period's depreciation of the card, rounded half up to moneyDecimals;
// nullopt when the card is outside its window or life in that period.
// Throws platform::AppError when a result is not a finite number.
std::optional<platform::Currency> PeriodDepreciation(
    const DepreciationCard &card, int year, int period, int moneyDecimals);

// Gives every card in use, with a method, not reduced in the month it was
// added, its row of the period unless it has one.
void AddPeriodBalances(platform::db::Connection &db, int year, int period);

struct DepreciationRun
{
    int posted = 0;
    // Card numbers that were left out because their method is undefined.
    QStringList undefinedCards;
};

// Adds the period's rows and posts each open row's depreciation to its card,
// all in one transaction that no other calculation of the period runs
// beside. A row already calculated is left alone; a failure posts nothing.
DepreciationRun DepreciatePeriod(platform::db::Connection &db, int year, int period, int moneyDecimals = MoneyLen);

// The entered work of a units-of-work row, as a positive whole number; a row
// already calculated keeps its work. Returns the work the row now holds.
double SetPeriodWork(platform::db::Connection &db, int year, int period, int cardId, double work);

} // namespace wages
