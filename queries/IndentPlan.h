#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

// Order and plan execution: the six kinds ("SellIndentQuery",
// "SellPlanQuery", "SellIndentPlanQuery", "StockIndentQuery",
// "StockPlanQuery", "StockIndentPlanQuery") and their detail views.

// The rows of the kind's detail view (FormKind + "Detail") that executed
// the line of shop e, number n and ware w: the condition with the three
// given as SQL expressions ("?" markers or the outer query's columns).
QString ExecutionCondition(const QString &kind, const QString &view, const QString &e, const QString &n,
    const QString &w);
// The same with bound values, for the detail window.
QString ExecutionDetailSql(const QString &kind, QVariantList &values, int shop, int listNo, const QString &wareCode);

// Replaces the computer's IndentPlanQuery rows for the kind: one row per
// line of a formal order or plan that is not reversed, with what the bills
// of its detail list executed (returns subtracted) and the percentages
// (0 for a zero base).
void IndentPlanExec(platform::db::Connection &db, const QString &kind, const QString &computer);
void SellIndentExec(platform::db::Connection &db, const QString &computer);
void SellPlanExec(platform::db::Connection &db, const QString &computer);
void SellIndentPlanExec(platform::db::Connection &db, const QString &computer);
void StockIndentExec(platform::db::Connection &db, const QString &computer);
void StockPlanExec(platform::db::Connection &db, const QString &computer);
void StockIndentPlanExec(platform::db::Connection &db, const QString &computer);
