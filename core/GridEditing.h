#pragma once

class QAbstractItemView;

// Writes what an open cell editor of grid holds into its model and closes
// the editor, as leaving the cell does. A grid key that acts on the lines (a
// new line, a deleted line, a picker) calls this first, so a typed value is
// never lost. Returns false when no editor was open.
bool CommitCellEditor(QAbstractItemView *grid);
