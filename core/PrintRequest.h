#pragma once

// The print request: what a window that prints sets before it opens one of
// the print dialogs, and what the dialogs leave behind.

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

// What the query windows hand to the list print dialog: their totals
// texts, the period they cover and the ranking they show.
extern QString SumText1;
extern QString SumText2;
extern QString BeginDateText;
extern QString EndDateText;
extern QString RankingKind;
