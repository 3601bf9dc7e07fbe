#pragma once

// The condition of the list filter: one column of the opener's list, a
// comparison and a typed value, always bound.

#include "core/SqlCondition.h"

#include <QString>
#include <QStringList>

namespace wages {

// "所有", "相等", "不等", "包含".
QStringList FilterComparisons();

// The condition " AND (column ...)" for the comparison; empty for "所有".
// "包含" matches the typed text literally, "%" and "_" included.
SqlCondition FilterCondition(const QString &column, const QString &comparison, const QString &value);

} // namespace wages
