#pragma once

#include "platform/db/Dialect.h"

#include <QString>
#include <QVariantList>

// The statements of the pick list, built from the caller's statement and its
// often-used condition. The caller's statement is wrapped as a subquery, so a
// search names the columns the list shows, computed or joined, on either
// backend; the often-used condition, which names the statement's own tables,
// stays inside. Every typed value travels as a bound parameter; the field
// names come from the lookup's own definition.
struct LookUpStatementParts
{
    QString base; // a complete select
    QVariantList baseParams;
    QString often; // appended to base for the often-used records; may be empty
    QVariantList oftenParams;
    QString orderFields; // the assign field(s), as the list names them
};

struct LookUpStatement
{
    QString sql;
    QVariantList params;
};

struct LookUpSearch
{
    QString problem; // the refusal, or empty
    LookUpStatement statement;
};

// The list in often or full mode, narrowed when withItem to the rows whose
// searchField contains value (taken literally, letter case ignored). A search
// item without a value is refused.
LookUpSearch LookUpSearchStatement(const LookUpStatementParts &parts, bool oftenMode, bool withItem,
    const QString &searchField, const QString &value, const platform::db::Dialect &dialect);

// The full list narrowed by a condition of the condition dialog.
LookUpStatement LookUpConditionStatement(
    const LookUpStatementParts &parts, const QString &condition, const QVariantList &values);

// How many records the full list holds.
LookUpStatement LookUpCountStatement(const LookUpStatementParts &parts);
