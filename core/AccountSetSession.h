#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

// The account set the program works in, on the data module's connections.

// Every AccountName of Accinfo, in the order the sets were registered.
QStringList ReadAccountSetNames(platform::db::Connection &master);

// Connects the data module to the account set name, its datasets included
// (TDM::connectAccountSet). A failure leaves it unconnected and reaches the
// caller (and so the global exception handler).
void ConnectAccountSet(const QString &name);

// The periods of year on the data module's account set (the basic settings'
// "设置期间").
void CreateYearPeriods(const QString &year);
