#pragma once

// The columns of a bill window's line grid, as the grid layouts in FormSet
// give them for one grid format.

#include "platform/db/Connection.h"

#include <QString>

#include <vector>

struct BillGridColumn
{
    QString title;
    QString fieldName;
    bool readOnly = false; // computed or looked up: drawn in the read-only colour
    bool ellipsis = false; // F5 or a double click opens its picker or calculator
    int width = 80;
};

inline constexpr int BillGridColumnWidth = 80;

// The FormSet rows whose Mark holds markLetter ("A" order bills, "B" the
// others) and that are shown in grid format sign ("1" to "4"), in Id order.
// A sign outside "1".."4" shows format "1".
std::vector<BillGridColumn> BillGridColumns(
    platform::db::Connection &db, const QString &markLetter, const QString &sign);

bool IsReadOnlyGridField(const QString &fieldName, const QString &sign);
bool HasEllipsisButton(const QString &fieldName, const QString &sign);
