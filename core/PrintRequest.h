#pragma once

// The print request: what a window that prints sets before it opens one of
// the print dialogs, and what the dialogs leave behind.

#include "core/SqlCondition.h"

#include <QString>

class QAbstractItemView;

namespace platform {
class DataSet;
}

// The document kind: a bill kind code, "Voucher", "GDZCZJ" or a GSP key.
extern QString PrintListType;
// The calling window's line grid (and the second grid of split and assembly
// bills), for the spreadsheet export; none hides the export.
extern QAbstractItemView *PrintGrid;
extern QAbstractItemView *PrintGrid2;
// Set by the print dialogs themselves: the rows whose count decides whether
// a report is shown.
extern platform::DataSet *PrintDataSet;
// The grid-format digit of the bill a bill window last read.
extern QString PrintFormat;
// PrintDesignRight, the operator's right to design templates, comes with
// the rights (core/Rights.h).

// Titles and captions handed to the list print dialog by its callers; the
// batch choice also returns the picked batch's production date in
// ReportTitle and its quantity in ReportItem.
extern QString ReportTitle;
extern QString ReportItem;
extern QString ReportKind;
extern QString ReportCaptions[51];

// The hand-overs among the wage and fixed-asset windows and their report
// grid: column lists (51 entries, indexes 0 to 50), the last index of a list
// as decimal text, the columns left out by the column chooser, and the run
// being worked on.
extern QString ReportFields[51];
extern QString ReportColumnCount;
extern QString ReportExtraCaptions[51];
extern QString ReportExtraFields[51];
extern QString ReportExtraCount;
extern int CurrentWagesListID;
// The list filter's condition (a " AND ..." or "WHERE ..." fragment with its
// bound values); the opener appends it to its list query.
extern SqlCondition ReportCondition;
