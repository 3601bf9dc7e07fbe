#pragma once

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// The criteria of one analysis as stored under its result key.
struct SearchItemRow
{
    QString kind; // "Sell" or "Stock"
    QString dateFrom;
    QString dateTo;
    QString ware;
    QString corp;
    QString dept;
    QString clerk;
    QString sroom;
    QString inOutCode;
    QString money;
    QString lister;
    QString docket;
    QString addSay;
    QString billKind; // "Z" formal, "C" drafts, "Q" all
    QString shop;     // shop id as text; empty for every shop
};

// The criteria the user last accepted (the report criteria globals).
SearchItemRow CurrentReportCriteria(const QString &kind);

// Replaces the key's criteria row.
void GetSearchItemExec(platform::db::Connection &db, const QString &key, const SearchItemRow &criteria);
std::optional<SearchItemRow> ReadSearchItem(platform::db::Connection &db, const QString &key);
// Removes the key's criteria and its rows of each result table.
void RemoveResultRows(platform::db::Connection &db, const QString &key, const QStringList &resultTables);

// The criteria as one condition over a bill line whose columns carry the
// alias (HappenDate, Sign, UnitSign, WareCode, Unit, ... as the bill tables
// name them). Every typed text matches literally and without letter case.
SqlCondition SearchCriteria(const SearchItemRow &criteria, const QString &alias);
