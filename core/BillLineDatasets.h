#pragma once

// The line datasets of the bill windows: one per bill table and two over
// BorrowLoan for the halves of split and assembly bills. They keep typed
// lines in memory (batch mode) until the save sends them, and carry the line
// events: new-line defaults, line checks, the arithmetic and the price
// fill-in.

#include "core/BillKinds.h"
#include "platform/dataset/DataSet.h"

#include <QList>

#include <optional>

class IBillWindow;

class TBillLineDatasets
{
public:
    TBillLineDatasets();
    ~TBillLineDatasets();
    TBillLineDatasets(const TBillLineDatasets &) = delete;
    TBillLineDatasets &operator=(const TBillLineDatasets &) = delete;

    // The ware file, source of the lines' lookup fields (WareName, Standard,
    // Type, CountUnit); the windows reopen it to see new wares.
    platform::DataSet TblLookup;
    // The income, expense and payment codes, source of the money lines'
    // InOutName; a money window reopens it on the codes of its kind.
    platform::DataSet QryLookupIncome;

    platform::DataSet TblIndent;
    platform::DataSet TblSellFade;
    platform::DataSet TblStockFade;
    platform::DataSet TblTrust;
    platform::DataSet TblBorrowLoan;
    platform::DataSet TblPlan;
    platform::DataSet TblIncomeCost;
    platform::DataSet TblGetpayment;
    platform::DataSet QryJoinA;
    platform::DataSet QryJoinB;

    // Points every dataset at the account set's connection; closes them.
    void setConnection(platform::db::Connection *connection);

    platform::DataSet &lines(BillLines which);
    // The ten line datasets.
    QList<platform::DataSet *> lineDataSets();
};

// Which of the ten line datasets a dataset is; none for any other dataset.
std::optional<BillLines> BillLinesOf(const platform::DataSet &dataset);

// The line datasets of the data module.
TBillLineDatasets &BillLineDatasets();

// The window whose grid shows the lines (its global instance variable).
IBillWindow *OwnerWindow(BillLines lines);

// The stored rows of one bill that the lines in a dataset replace when the
// bill is saved (copied source lines in open mode 2). Reopening the dataset
// forgets them.
struct ReplacedBill
{
    int unitSign = 0;
    QString kind;
    int number = 0;
};
void SetReplacedBill(const platform::DataSet &lines, const ReplacedBill &bill);
std::optional<ReplacedBill> ReplacedBillOf(const platform::DataSet &lines);
void ForgetReplacedBill(const platform::DataSet &lines);
