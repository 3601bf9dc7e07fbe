#pragma once

#include "platform/db/Connection.h"

#include <QString>

// The one rule of the login and the change of business date for a date that
// no accounting period holds: it is refused with "没有设置此会计期！". An
// operator who may use the basic settings is offered their period page on
// the date's year instead (its default periods are the twelve calendar
// months); once a period holds the date, the date is taken.

struct PeriodSetupOperator
{
    QString code;
    QString name;
    QString accountSet; // for the settings window's operation-log row
};

// Shows the refusal or the offer; true when, after the settings window, a
// period holds the date. The login state is the same afterwards.
bool ResolveMissingPeriod(platform::db::Connection &db, const PeriodSetupOperator &who, const QString &date);

// Whether the operator may use the basic settings (the function and every
// menu that holds it switched on and granted).
bool MayEditPeriods(platform::db::Connection &db, const QString &operatorCode);
