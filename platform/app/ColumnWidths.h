#pragma once

class QTableView;

namespace platform {

// Widens every shown column of the grid that is narrower than its title or
// the text its rows show (as the grid's painter draws it, padded numbers
// and dates included), so that nothing is cut off; wider columns keep their
// width. Call it once the grid has its rows.
void FitColumnsToContents(QTableView *grid);

} // namespace platform
