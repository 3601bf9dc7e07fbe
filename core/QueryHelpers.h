#pragma once

// Small statements on the account-set database. The table, field, condition
// and set texts come from the program; every value typed by a user is a "?"
// placeholder in them, and its value is handed in params, which are bound in
// order before the statement runs.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

// "Select fields From table Where condition": the rows for the caller to read.
platform::db::Rows QuerySelect(platform::db::Connection &db, const QString &fields, const QString &table,
                               const QString &condition, const QVariantList &params = {});
// "Update table Set setText Where condition".
void QueryUpdate(platform::db::Connection &db, const QString &setText, const QString &table,
                 const QString &condition, const QVariantList &params = {});
// The first column of the first row as text; empty when there is no row or
// the value is null.
void QueryFieldValue(platform::db::Connection &db, const QString &field, const QString &table,
                     const QString &condition, QString &result, const QVariantList &params = {});
// Max(field) as a whole number; 0 when there is no row or it is null.
int QueryMaxValue(platform::db::Connection &db, const QString &table, const QString &field,
                  const QString &condition, const QVariantList &params = {});
// result is value when a row of table has field = value (bound) and meets
// extraCondition (" And ..." written straight after it), else empty.
void LookupCode(platform::db::Connection &db, const QString &table, const QString &field, const QString &value,
                const QString &extraCondition, QString &result, const QVariantList &extraParams = {});
// As LookupCode for a numeric field; an empty value counts as 0. A value
// that is no number throws platform::ConvertError.
void LookupNumCode(platform::db::Connection &db, const QString &table, const QString &field, const QString &value,
                   const QString &extraCondition, QString &result, const QVariantList &extraParams = {});
// When checkView lists codeValue in codeField, sets UsedFlag to 1 on that
// code in masterTable (only the rows that meet extraCondition, when given)
// and returns true; otherwise changes nothing and returns false.
bool MarkCodeUsed(platform::db::Connection &db, const QString &checkView, const QString &masterTable,
                  const QString &codeField, const QString &codeValue, const QString &extraCondition = {},
                  const QVariantList &extraParams = {});
