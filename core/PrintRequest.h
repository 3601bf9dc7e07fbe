#pragma once

// The print request: what a window that prints sets before it opens one of
// the print dialogs through the window registry, and what the dialogs leave
// behind.
//
//   bill print dialog "TFrmPrint":  PrintListType (a bill kind, "Voucher" or
//       "GDZCZJ"), PrintGrid (and PrintGrid2), PrintVoucherNo or
//       PrintCardCode.
//   list print dialog "TFrmBasePrint":  FormKind and FormMode (core/
//       MainMenuParameters.h), the report globals below, PrintGrid, and the
//       fields of BasePrintRequest; the days panel answers in it.
//   GSP print dialog "TFrmGSPPrint":  PrintListType (a GSP key) and the
//       GspPrint* globals.
//
// Every dialog clears what its caller handed in when it closes (PrintGrid,
// PrintGrid2, PrintListType, the voucher and card numbers, the inputs of
// BasePrintRequest), so the next caller starts from nothing; results stay
// until the next print.

#include "core/SqlCondition.h"

#include "core/SqlCondition.h"

#include <QString>
#include <QStringList>

class QAbstractItemView;

namespace platform {
class DataSet;
}

// The document kind: a bill kind code, "Voucher", "GDZCZJ" or a GSP key.
extern QString PrintListType;
// The calling window's grid (and the second grid of split and assembly
// bills), for the spreadsheet export; none hides the export. Its columns,
// their order, visibility and widths are exported as shown.
extern QAbstractItemView *PrintGrid;
extern QAbstractItemView *PrintGrid2;
// Set by the print dialogs themselves: the rows whose count decides whether
// a report is shown. Reset at each dialog's creation.
extern platform::DataSet *PrintDataSet;
// The grid-format digit of the bill a bill window last read.
extern QString PrintFormat;
// PrintDesignRight, the operator's right to design templates, comes with
// the rights (core/Rights.h).

// The voucher browser's shown voucher number and the fixed-asset card
// window's shown card code: the bill print dialog offers them as its range.
extern QString PrintVoucherNo;
extern QString PrintCardCode;

// Titles and captions handed to the list print dialog by its callers; the
// batch choice also returns the picked batch's production date in
// ReportTitle and its quantity in ReportItem.
//   ReportKind    wage and asset reports: "1".."8"
//   ReportTitle   their title ("工资发放目录", "固定资产列表", "固定资产清单",
//                 "固定资产汇总表" choose rows of their own)
//   ReportItem    the chosen wage item's caption (cash denominations)
//   ReportCaptions[0]  the fixed-asset summary's grouping "1".."4"
extern QString ReportTitle;
extern QString ReportItem;
extern QString ReportKind;
extern QString ReportCaptions[51];

// The card editor's 15 texts, in the order the card templates name them.
enum CardText {
    CardName, CardDuty, CardUnitName, CardAddress, CardTel, CardFax, CardEmail, CardPostCode, CardTrade,
    CardArea, CardWorkingRange, CardAccounts, CardTaxNo, CardBank, CardRemark, CardTextCount
};

// The list print dialog's request. Older callers' names for the same
// fields: ReportName is ReportSubtitle, UnitWhere is PartnerFilter,
// ListKind is AssetListKind.
struct ListPrintRequest
{
    // Texts printed by the report variables of the same name.
    QString ReportSubtitle; // REPORTNAME (a prefix is added for the bill query)
    QString SelectDateText; // SELECTDATE
    QString SumMoneyText;   // SUMMONEY
    QString BeginDateText;  // BEGINDATE
    QString EndDateText;    // ENDDATE
    QString SumText1;       // SSUMSTRING1
    QString SumText2;       // SSUMSTRING2
    QString MethodText;     // METHOD
    QString WareInfoText;   // WAREINFO

    // Choices of a row of the key table.
    QString RankingKind;    // "SellSort": "货品排行榜", "客户排行榜", "员工排行榜", "仓库排行榜"
    int AssetListKind = 0;  // "固定资产列表": 1 cards in service, 2 reduced cards
    QString DetailLevel;    // "All" (summary) or "Detail"

    // The partner analysis: a condition on UnitCode, the caller's own further
    // conditions, and the partner of the detail.
    SqlCondition PartnerFilter;
    SqlCondition ExtraCondition;
    QString PartnerCode;
    // The summary's conditions on a partner's totals (" AND SUM(...) ..."),
    // so it prints the partners the window lists.
    SqlCondition PartnerTotalsCondition;

    // "BillDispose": the statement whose rows print, with its values.
    QString StatementSql;
    QVariantList StatementValues;

    // "OneCardList": the card editor's texts (CardText order).
    QStringList PrintValues;

    // The days panel: shown instead of printing when set; after 确定
    // ExpiryDate ("YYYY-MM-DD") and ExpiryCondition (" AND (ValidDate = ?)")
    // hold the answer and Accepted is true.
    bool ShowDaysPanel = false;
    bool Accepted = false;
    QString ExpiryDate;
    SqlCondition ExpiryCondition;

    // Empties what a caller hands in; the days panel's answer stays.
    void clearInputs();
};
extern ListPrintRequest BasePrintRequest;

// The GSP print request, set by a GSP window's print button.
extern QString GspPrintSql;       // SELECT of the kind's records, holding a WHERE clause
extern QString GspPrintDetailSql; // SELECT of the item rows (cards with items)
extern QString GspPrintFile;      // template name, such as "GSPHealthExam_HEC.frf"
extern QString GspPrintPrefix;    // the record kind's code ("HEC")
extern QString GspPrintNo;        // the shown record's number, without leading zeros
extern QString GspPrintShop;      // the shop to preselect (EnterpriseID)
extern QString GspPrintTitle;     // the report title; the template's own when empty
void ClearGspPrintRequest();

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
