#pragma once

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QList>
#include <QString>

#include <array>

// The account set's defaults row (SysData), its operation switches (SysCon)
// and its code levels (Len), as the basic settings keep them.

struct SystemDefaults
{
    int numberLen = 0;
    int moneyLen = 2;
    QString method = QStringLiteral("0"); // cost method "0".."3"
    QString inputMethod;
    platform::Currency rate;
    platform::Currency rebate;
    QString zeroRule;
    QString sellPriceRule;
    QString retailPrefix;
};

SystemDefaults ReadSystemDefaults(platform::db::Connection &db);
// One bound UPDATE of the defaults row.
void SaveSystemDefaults(platform::db::Connection &db, const SystemDefaults &defaults);
// The login state after a save: decimals, cost method, round-off rule,
// price ratios, retail prefix with the retail counter's prefixes, and the
// switches reloaded. The default tax rate and rebate follow at the next login.
void ApplySystemDefaults(platform::db::Connection &db, const SystemDefaults &defaults);

// Turns one switch over at once, however the window is left.
void ToggleSwitch(platform::db::Connection &db, int id);

struct PeriodRow
{
    int number = 0;
    QString firstDate;
    QString endDate;
    bool state = false;
};
QList<PeriodRow> ReadYearPeriods(platform::db::Connection &db, int year);
// A period's first (endDate false) or last date, as the picker gave it.
void SetPeriodDate(platform::db::Connection &db, int year, int number, bool endDate, const QString &date);

struct CodeLevels
{
    std::array<int, 6> lengths {};
    int count = 1;
};
// The coded master files by their Len.TypeName: 0 wares, 1 accounts,
// 2 partner units, 3 store rooms.
QString CodedFileTable(int typeName);
QString CodedFileMessageName(int typeName);
CodeLevels ReadCodeLevels(platform::db::Connection &db, int typeName);
bool CodedFileHasRecords(platform::db::Connection &db, int typeName);
// The checks in their order, then the update; the refusal text, or empty
// when the levels were stored.
QString SaveCodeLevels(platform::db::Connection &db, int typeName, const CodeLevels &levels);
