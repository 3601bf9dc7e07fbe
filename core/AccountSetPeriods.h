#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// The accounting periods of an account set (table PeriodSet): the twelve
// calendar months of a year, whose dates the basic settings may edit later.

// Replaces the periods of year (four digits, 1000 to 3000) with its twelve
// calendar months; both steps in one transaction. Throws ConvertError for
// any other year text.
void CreateYearPeriods(platform::db::Connection &db, const QString &year);

// The PeriodNumber of the first period whose FirstDate..EndDate (as
// "YYYY-MM-DD" texts) holds date; none when no period does. Periods are
// looked up by their dates, not by the month, since they can be edited.
std::optional<int> FindPeriodNumber(platform::db::Connection &db, const QString &date);
struct AccountingPeriod
{
    int year = 0;
    int number = 0;
};
// The same period with its year.
std::optional<AccountingPeriod> FindPeriod(platform::db::Connection &db, const QString &date);
int CountYearPeriods(platform::db::Connection &db, int year);
// The first and last day ("YYYY-MM-DD") of the period that holds date.
struct AccountingPeriodDates
{
    QString firstDate;
    QString endDate;
};
std::optional<AccountingPeriodDates> FindPeriodDates(platform::db::Connection &db, const QString &date);
