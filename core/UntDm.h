#pragma once

#include "core/AccountSetConnection.h"
#include "core/BillLineDatasets.h"
#include "core/RetailDatasets.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QObject>

#include <memory>

// The data module: the two connections of the program and the datasets that
// more than one window shares. Created once at start-up, it lives until the
// program ends; windows never open connections of their own.
//
// A shared work query holds the result of its latest user only: a user sets
// its own statement (which closes the query) and opens it, and relies on no
// earlier result surviving a call into other code.
class TDM : public QObject, public TBillLineDatasets, public TRetailDatasets
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // The account set chosen at login; connectAccountSet opens it and binds
    // every dataset below to it, so that no window finds a dataset left on
    // an earlier connection or none.
    const std::unique_ptr<AccountSetConnection> &DbSource() const { return m_dbSource; }
    // The server's master database: the account-set list and the log.
    std::unique_ptr<platform::db::Connection> DBAccinfo;

    // Shared work queries on DbSource.
    platform::DataSet QryGlobal { QStringLiteral("QryGlobal") };
    platform::DataSet QryPublic { QStringLiteral("QryPublic") };
    platform::DataSet QryTurnPage { QStringLiteral("QryTurnPage") };
    platform::DataSet QryAny { QStringLiteral("QryAny") };
    platform::DataSet QryGeneral { QStringLiteral("QryGeneral") };
    platform::DataSet QryReport { QStringLiteral("QryReport") };
    platform::DataSet QryWagesjs { QStringLiteral("QryWagesjs") };
    platform::DataSet QryFixedList { QStringLiteral("QryFixedList") };
    platform::DataSet QryLog { QStringLiteral("QryLog") };
    platform::DataSet QryWagesItem { QStringLiteral("QryWagesItem") };

    // On DBAccinfo: the account-set list and the operation log.
    platform::DataSet QryAccinfo { QStringLiteral("QryAccinfo") };

    // Master data: the lists of the category-tree browser and the partner
    // file that other datasets look partner names up in.
    platform::DataSet QryWare{QStringLiteral("QryWare")};
    platform::DataSet QryStoreRoom{QStringLiteral("QryStoreRoom")};
    platform::DataSet QryCorp{QStringLiteral("QryCorp")};
    platform::DataSet QrySubject{QStringLiteral("QrySubject")};
    platform::DataSet TblCorpCode{QStringLiteral("TblCorpCode")};

    // Master data: the eight flat lists of TFrmDept (QryDept serves the
    // departments, currencies, summaries, expense and income codes), the
    // staff and department tables other datasets look names up in, and the
    // income, expense and payment codes for lookups.
    platform::DataSet QryDept { QStringLiteral("QryDept") };
    platform::DataSet QryPersonnel { QStringLiteral("QryPersonnel") };
    platform::DataSet QryInOutMode { QStringLiteral("QryInOutMode") };
    platform::DataSet QryVoucherType { QStringLiteral("QryVoucherType") };
    platform::DataSet TblPersonnel { QStringLiteral("TblPersonnel") };
    platform::DataSet TblDeptCode { QStringLiteral("TblDeptCode") };
    // QryLookupIncome, the income, expense and payment codes, comes with the
    // bill lines.
    // The price-adjustment work list and the opening-stock parcels (their
    // events are in core/PriceBatchEvents).
    platform::DataSet QryChangePrice { QStringLiteral("QryChangePrice") };
    platform::DataSet QryInitWareBatch { QStringLiteral("QryInitWareBatch") };
    // The opening-balance hub's lists: the opening stock, the wares borrowed
    // and lent, and the code-and-amount entries. DsGeneral points at the list
    // a window shows, which the list print dialog prints.
    platform::DataSet QryStorageWare { QStringLiteral("QryStorageWare") };
    platform::DataSet QryCorpWare { QStringLiteral("QryCorpWare") };
    platform::DataSet QryInitial { QStringLiteral("QryInitial") };
    platform::DataSet *DsGeneral = nullptr;
    // The query windows' lists that the list print dialog prints by name:
    // the ranking, the sales cost and its lines, the ware ledgers, the
    // monthly comparison and the chart rows.
    platform::DataSet QrySellSort { QStringLiteral("QrySellSort") };
    platform::DataSet QrySellCost { QStringLiteral("QrySellCost") };
    platform::DataSet QrySellCostDetail { QStringLiteral("QrySellCostDetail") };
    platform::DataSet QrySellDetail { QStringLiteral("QrySellDetail") };
    platform::DataSet QryStockDetail { QStringLiteral("QryStockDetail") };
    platform::DataSet QrySellCompMonth { QStringLiteral("QrySellCompMonth") };
    platform::DataSet QryTrace { QStringLiteral("QryTrace") };
    // A spare list the chart window borrows for its per-code charts.
    platform::DataSet QryWagesList { QStringLiteral("QryWagesList") };
    // The bill browser's list: QryBillFindBAK in the bill query, QryBillFind
    // (with the ticks) in draft posting and reversal.
    platform::DataSet QryBillFind { QStringLiteral("QryBillFind") };
    platform::DataSet QryBillFindBAK { QStringLiteral("QryBillFindBAK") };
    // TblLookup, the ware table the lookups read, comes with the bill lines.

    // GSP registers: the line datasets of the grid windows, which point them
    // at their scratch tables (events in core/GspEvents), and the two print
    // datasets: the head records (QryGsp_Sub) and the item rows (QryGsp_Main).
    platform::DataSet QryGSPHealthExam { QStringLiteral("QryGSPHealthExam") };
    platform::DataSet QryGSPMassQuery { QStringLiteral("QryGSPMassQuery") };
    platform::DataSet QryGSPInjectioCheck { QStringLiteral("QryGSPInjectioCheck") };
    platform::DataSet QryGSPStockCheckNote { QStringLiteral("QryGSPStockCheckNote") };
    platform::DataSet QryGspDisquAndOut { QStringLiteral("QryGspDisquAndOut") };
    platform::DataSet QryMassAcc { QStringLiteral("QryMassAcc") };
    platform::DataSet QryWarmWetRec { QStringLiteral("QryWarmWetRec") };
    platform::DataSet QryMaintainRec { QStringLiteral("QryMaintainRec") };
    platform::DataSet QryBackAcc { QStringLiteral("QryBackAcc") };
    platform::DataSet QryGsp_Sub { QStringLiteral("QryGsp_Sub") };
    platform::DataSet QryGsp_Main { QStringLiteral("QryGsp_Main") };
    QList<platform::DataSet *> gspDataSets();
    // Wages: the entry grid of one run (its rules in core/WagesInEvents),
    // the income-tax brackets, and the fixed-asset list of the report grid.
    platform::DataSet QryWagesIn { QStringLiteral("QryWagesIn") };
    platform::DataSet QryCess { QStringLiteral("QryCess") };
    platform::DataSet QryRepFixed { QStringLiteral("QryRepFixed") };
    // Fixed assets: the period's depreciation table, the opening cards of a
    // subject and the change methods.
    platform::DataSet QryFixedDep { QStringLiteral("QryFixedDep") };
    platform::DataSet QryInitFixed { QStringLiteral("QryInitFixed") };
    platform::DataSet TblFixedMeth { QStringLiteral("TblFixedMeth") };

    // Vouchers: the wizard's pick list, the browser's lines, the
    // classification list.
    platform::DataSet QryCreateVoucher { QStringLiteral("QryCreateVoucher") };
    platform::DataSet QryQueryVoucher { QStringLiteral("QryQueryVoucher") };
    platform::DataSet QryUpdateVoucher { QStringLiteral("QryUpdateVoucher") };
    QList<platform::DataSet *> voucherDataSets();
    // Desk tools: the cards the card file shows, which the card print prints.
    platform::DataSet QryCard { QStringLiteral("QryCard") };
    // Partner accounts, stock status, execution and warning lists, which the
    // list print dialog prints by name.
    platform::DataSet QryStockFind { QStringLiteral("QryStockFind") };
    platform::DataSet QryStockIn { QStringLiteral("QryStockIn") };
    platform::DataSet QryComeGoList { QStringLiteral("QryComeGoList") };
    platform::DataSet QryComeGoAssay { QStringLiteral("QryComeGoAssay") };
    platform::DataSet QryStatus { QStringLiteral("QryStatus") };
    platform::DataSet QryStorageList { QStringLiteral("QryStorageList") };
    platform::DataSet QryIndentQuery { QStringLiteral("QryIndentQuery") };
    platform::DataSet QryPlanQuery { QStringLiteral("QryPlanQuery") };
    platform::DataSet QryQueryDetail { QStringLiteral("QryQueryDetail") };
    platform::DataSet QryValidWarn { QStringLiteral("QryValidWarn") };
    platform::DataSet QryCashBankWarn { QStringLiteral("QryCashBankWarn") };

    // The datasets of the bill lines, the retail counter, master data,
    // queries, printing, vouchers, GSP records, wages and administration are
    // added here by their subsystems, each in its own group, and listed by
    // accountSetDataSets().

    // The account set's connection; throws DbError when none is open.
    platform::db::Connection &accountSet();
    // Closes the account set that is open, connects the one named (as
    // DBAccinfo's Accinfo lists it) and points every account-set dataset at
    // it. A failure leaves no account set connected and every dataset
    // without a connection, and reaches the caller.
    void connectAccountSet(const QString &name);
    // Closes every account-set dataset and the account set's connection.
    void disconnectAccountSet();
    // Points QryAccinfo at DBAccinfo.
    void bindMaster();
    // Closes every dataset, then DbSource and then DBAccinfo.
    void closeConnections();

    // Every dataset that works on DbSource.
    QList<platform::DataSet *> accountSetDataSets();

private:
    void bindAccountSet();
    void declareQueryFields();

    std::unique_ptr<AccountSetConnection> m_dbSource;
};

extern TDM *DM;
