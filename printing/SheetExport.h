#pragma once

// The spreadsheet export of the print dialogs: the calling window's grid,
// with a heading and a footing, written to an .xlsx file. The bill export
// repeats the captions and texts of the calling window's head and foot,
// chosen by the bill kind; the list export has a short heading. The grid's
// visible columns are exported in their shown order with their shown texts;
// the grid's current row does not move.

#include <QString>

class QAbstractItemView;

// Write the sheet to path; raise platform::sheet::SheetError when it
// cannot be written. secondGrid: the lower grid of split and assembly bills.
void WriteBillSheet(const QString &path, const QString &kind, QAbstractItemView *grid, QAbstractItemView *secondGrid,
    const QString &sheetName);
void WriteListSheet(const QString &path, QAbstractItemView *grid, const QString &caption);

// What the dialogs' export buttons do: ask where to save (the bill's name,
// or the list's caption, suggested), write the file, say where it went and
// open it in the desktop's spreadsheet program when there is one; a failure
// is told. Return the file written, or empty when cancelled or failed.
QString ExportBillSheet(
    const QString &kind, QAbstractItemView *grid, QAbstractItemView *secondGrid, const QString &sheetName);
QString ExportListSheet(QAbstractItemView *grid, const QString &caption);
