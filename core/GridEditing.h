#pragma once

#include <functional>

class QAbstractItemView;
class QLabel;
class QWidget;

// Writes what an open cell editor of grid holds into its model and closes
// the editor, as leaving the cell does. A grid key that acts on the lines (a
// new line, a deleted line, a picker) calls this first, so a typed value is
// never lost. Returns false when no editor was open.
bool CommitCellEditor(QAbstractItemView *grid);

// Down on the last line, and Tab past the last cell the user types in (Enter
// moves as Tab in a grid), start a new line as the grid's F4 does: newLine
// is what its F4 runs. What the open editor holds is written first; after
// Tab the new line is entered at its first typed cell. A grid that takes no
// typing is left alone.
void InstallNewLineKeys(QAbstractItemView *grid, std::function<void()> newLine);

// Makes the next cell of the current line that the user types in current
// (the cell stays when none follows). A pick written into a cell moves on so.
void MoveToNextTypedCell(QAbstractItemView *grid);

// The line under a grid that says how lines are added and deleted.
QLabel *NewGridKeysLine(QWidget *parent);
