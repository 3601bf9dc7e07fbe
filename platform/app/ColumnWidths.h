#pragma once

class QHeaderView;
class QTableView;

namespace platform {

// Widens every shown column of the grid that is narrower than its title or
// the text its rows show (as the grid's painter draws it, padded numbers
// and dates included), so that nothing is cut off; wider columns keep their
// width. Call it once the grid has its rows.
void FitColumnsToContents(QTableView *grid);

// Widens the grid's columns to what they show each time its rows change
// (read again, a line added or filled), as FitColumnsToContents does once.
// Call it once the grid has its model.
void KeepColumnsFittingContents(QTableView *grid);

// Keeps every column of a grid's title row at least as wide as its title,
// whatever width the window, a layout or the user gives it later; a hidden
// column stays hidden. The application calls it for every title row.
void KeepColumnTitlesWhole(QHeaderView *header);

} // namespace platform
