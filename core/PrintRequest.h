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

// The GSP print request, set by a GSP window's print button.
extern QString GspPrintSql;       // SELECT of the kind's records, holding a WHERE clause
extern QString GspPrintDetailSql; // SELECT of the item rows (cards with items)
extern QString GspPrintFile;      // template name, such as "GSPHealthExam_HEC.frf"
extern QString GspPrintPrefix;    // the record kind's code ("HEC")
extern QString GspPrintNo;        // the shown record's number, without leading zeros
extern QString GspPrintShop;      // the shop to preselect (EnterpriseID)
extern QString GspPrintTitle;     // the report title; the template's own when empty
void ClearGspPrintRequest();
