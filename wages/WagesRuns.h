#pragma once

// Pay runs as a whole: what the wizard writes, the directory's copy and
// delete, and the batch edit of one item over a run's rows.

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wages {

// A saved formula in its two forms: "target=right side" with display names
// and with column names.
struct SavedFormula
{
    QString display;
    QString column;
};

struct RunDraft
{
    QString name;
    QString date;
    QString userCode;
    QStringList itemDescs; // chosen items in run order
    QList<SavedFormula> formulas;
};

RunDraft LoadRun(platform::db::Connection &db, int runId);
QList<SavedFormula> LoadFormulas(platform::db::Connection &db, int runId);

// Creates a run; the refusal text when another run has the name. newId gets
// the id the insert itself returned.
std::optional<QString> CreateRun(platform::db::Connection &db, const RunDraft &draft, int &newId);
// Renames the run and sets its items and formulas (no duplicate-name test).
void UpdateRun(platform::db::Connection &db, int runId, const RunDraft &draft);
// Replaces the run's formulas only.
void SaveFormulas(platform::db::Connection &db, int runId, const QList<SavedFormula> &formulas);

// A copy with its source's name, items, formulas and rows (without the note
// and coin counts); returns the new run's id.
int CopyRun(platform::db::Connection &db, int runId);
void DeleteRun(platform::db::Connection &db, int runId);

// The directory's list query, narrowed by the filter and sorted.
QString DirectorySql(const SqlCondition &filter, const QString &orderBy);

// The comparisons the batch edit and the filter offer.
QStringList BatchComparisons();
struct BatchEdit
{
    QString target; // a numeric item column of the run
    QString newValue; // typed text
    QString conditionField; // DeptCode, PersonnelCode or an item column; empty for every row
    QString comparison; // one of BatchComparisons()
    QString conditionValue;
};
// Sets the target of every row of the run that meets the condition; returns
// the number of rows changed. Values are bound; numbers are rounded to
// moneyDecimals and compared as numbers. Throws platform::AppError for a
// column that is no item of the run.
int ApplyBatchEdit(platform::db::Connection &db, int runId, const BatchEdit &edit, int moneyDecimals);

} // namespace wages
