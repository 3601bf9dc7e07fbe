#pragma once

class QAbstractItemView;

// Every cell editor that opens in grid refuses the double quote, question
// mark, vertical bar and apostrophe, as the window's own fields do.
void FilterIllegalCharsInCells(QAbstractItemView *grid);
