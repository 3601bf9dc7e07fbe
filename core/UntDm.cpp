/*
 * Sets up the datasets the windows share and moves them as one group on and off the account set's
 * connection. The constructor gives some of them statements, events and fields before any
 * connection is bound. Connecting, binding and disconnecting all walk the list from
 * accountSetDataSets, so a dataset missing there would be neither bound nor closed. DBAccinfo has
 * to be set before connectAccountSet is called, and closeConnections releases it last.
 */
#include "core/UntDm.h"

#include "core/BillKinds.h"
#include "core/GspEvents.h"
#include "core/PriceBatchEvents.h"
#include "core/SchemaRefusal.h"
#include "core/UntMsgBox.h"
#include "core/WagesInEvents.h"
#include "platform/app/AppError.h"

// The constructor does not set this pointer; it is null until assigned.
TDM *DM = nullptr;

TDM::TDM(QObject *parent)
    : QObject(parent)
{
    TblCorpCode.setSql(QStringLiteral("SELECT * FROM CorpFile"));
    TblCorpCode.setTableName(QStringLiteral("CorpFile"));
    TblCorpCode.setKeyFields({QStringLiteral("CorpCode")});
    TblPersonnel.setSql(QStringLiteral("SELECT * FROM PersonnelFile"));
    TblDeptCode.setSql(QStringLiteral("SELECT * FROM DeptFile"));
    InstallPriceBatchEvents(*this);
    prepareRetailDatasets(TblLookup);
    InstallGspEvents(*this);
    InstallWagesInEvents(*this);
    QryCess.setSql(QStringLiteral(
        "SELECT CessCode, LevelMin, LevelMax, Cess, SpeedNum FROM CessFile ORDER BY CessCode"));
    declareQueryFields();
}

// Declares fields up front so that grids can bind to them and the getText hooks have a place to
// sit.
void TDM::declareQueryFields()
{
    for (const char *name : {"XLabel", "PeriodYear", "PeriodNumber", "Numb", "PaymentAndTax", "WareName"})
        QrySellCompMonth.addDataField(QString::fromLatin1(name));
    // The hook turns the period number into the text to show; Payment below has none.
    QryTrace.addDataField(QStringLiteral("PeriodNumber")).getText = [](const QVariant &period) {
        return QryTracePeriodNumberGetText(period, true);
    };
    QryTrace.addDataField(QStringLiteral("Payment"));

    // The sales cost list and the ware ledgers show a bill's kind by its
    // name and its number padded to ten digits; their grids bind the
    // columns in this order.
    const QStringList ledger{QStringLiteral("FullName"), QStringLiteral("HappenDate"), QStringLiteral("ListType"),
        QStringLiteral("ListNo"), QStringLiteral("WareName"), QStringLiteral("StoreRoomName"), QString(), QString(),
        QStringLiteral("Price"), QStringLiteral("CorpName"), QStringLiteral("Docket"), QStringLiteral("Clerk"),
        QStringLiteral("Lister"), QStringLiteral("EnterpriseID")};
    QStringList sold = ledger;
    sold[6] = QStringLiteral("XSNum");
    sold[7] = QStringLiteral("XSTHNum");
    QStringList bought = ledger;
    bought[6] = QStringLiteral("JHNum");
    bought[7] = QStringLiteral("JHTHNum");
    const QStringList cost{QStringLiteral("FullName"), QStringLiteral("HappenDate"), QStringLiteral("ListType"),
        QStringLiteral("ListNo"), QStringLiteral("Docket"), QStringLiteral("PaymentAndTaxSum"), QStringLiteral("CostSum"),
        QStringLiteral("GainSum"), QStringLiteral("CorpName"), QStringLiteral("EnterpriseID")};
    const std::pair<platform::DataSet *, QStringList> bills[] = {
        {&QrySellCost, cost}, {&QrySellDetail, sold}, {&QryStockDetail, bought}};
    for (const auto &[dataSet, names] : bills) {
        for (const QString &name : names) {
            platform::Field &field = dataSet->addDataField(name);
            // Only these two columns get a hook, matched by name; the other fields are declared
            // without one.
            if (name == QLatin1String("ListType"))
                field.getText = [](const QVariant &kind) { return QryBillFindListTypeGetText(kind.toString(), true); };
            else if (name == QLatin1String("ListNo"))
                field.getText = [](const QVariant &number) { return QryBillFindListNoGetText(number, true); };
        }
    }
}

// Members are destroyed in reverse order of declaration, so m_dbSource would go before the
// datasets that point at its connection. Closing here detaches them while all are still alive.
TDM::~TDM()
{
    closeConnections();
}

// QryAccinfo is left out on purpose, since it works on DBAccinfo. A new dataset on the account set
// must be added here or to one of the group lists joined in.
QList<platform::DataSet *> TDM::accountSetDataSets()
{
    return QList<platform::DataSet *>{ &QryGlobal, &QryPublic, &QryTurnPage, &QryAny, &QryGeneral, &QryReport,
        &QryWagesjs, &QryFixedList, &QryLog, &QryWagesItem, &QryWare, &QryStoreRoom, &QryCorp, &QrySubject,
        &TblCorpCode, &QryDept, &QryPersonnel, &QryInOutMode, &QryVoucherType, &TblPersonnel, &TblDeptCode,
        &QryLookupIncome, &QryChangePrice, &QryInitWareBatch, &TblLookup, &QryStorageWare, &QryCorpWare, &QryInitial,
        &QryWagesIn, &QryCess, &QryRepFixed,
        &QryFixedDep, &QryInitFixed, &TblFixedMeth,
        &QrySellSort, &QrySellCost, &QrySellCostDetail, &QrySellDetail, &QryStockDetail, &QrySellCompMonth, &QryTrace,
        &QryWagesList,
        &QryBillFind, &QryBillFindBAK } + lineDataSets() + retailDataSets() + gspDataSets()
        + voucherDataSets()
        + QList<platform::DataSet *>{ &QryCard }
        + QList<platform::DataSet *>{ &QryStockFind, &QryStockIn, &QryComeGoList, &QryComeGoAssay, &QryStatus,
            &QryStorageList, &QryIndentQuery, &QryPlanQuery, &QryQueryDetail, &QryValidWarn, &QryCashBankWarn };
}

// These join accountSetDataSets, so a register added here is bound and closed with the rest.
QList<platform::DataSet *> TDM::gspDataSets()
{
    return { &QryGSPHealthExam, &QryGSPMassQuery, &QryGSPInjectioCheck, &QryGSPStockCheckNote, &QryGspDisquAndOut,
        &QryMassAcc, &QryWarmWetRec, &QryMaintainRec, &QryBackAcc, &QryGsp_Sub, &QryGsp_Main };
}

// The reference is good only until the account set is next connected or disconnected, so fetch it
// anew rather than keep it.
platform::db::Connection &TDM::accountSet()
{
    if (!m_dbSource)
        throw platform::db::DbError(
            platform::db::DbError::Kind::NotConnected, QStringLiteral("no account set is connected"));
    return m_dbSource->connection();
}

void TDM::connectAccountSet(const QString &name)
{
    // Tested before anything is closed, so a missing master connection leaves an open account set
    // as it was.
    if (!DBAccinfo)
        throw platform::db::DbError(
            platform::db::DbError::Kind::NotConnected, QStringLiteral("the master database is not connected"));
    // The old set is let go first; if connecting then throws, the datasets hold no connection
    // instead of the earlier one.
    disconnectAccountSet();
    ConnectAccountSet(m_dbSource, DBAccinfo->settings(), *DBAccinfo, name);
    // Read before anything is written: a set of another build's tables is
    // left as it is.
    if (const auto refusal = SchemaVersionRefusal(m_dbSource->connection(), name)) {
        // No dataset has been bound yet, so dropping the connection is all there is to undo. It
        // goes before the message, so the refused set is not open while the box is on screen.
        m_dbSource.reset();
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), *refusal, QString(), QStringLiteral("确定"));
        platform::abortSilently();
    }
    bindAccountSet();
}

void TDM::disconnectAccountSet()
{
    // Datasets let go before m_dbSource is reset, so none is left pointing at a destroyed
    // connection. With no set open the loop simply clears them again.
    for (platform::DataSet *dataSet : accountSetDataSets()) {
        dataSet->close();
        dataSet->setConnection(nullptr);
    }
    m_dbSource.reset();
}

void TDM::bindAccountSet()
{
    // Without an open set the pointer is null, and the same loop leaves the datasets unbound.
    platform::db::Connection *connection = m_dbSource ? &m_dbSource->connection() : nullptr;
    for (platform::DataSet *dataSet : accountSetDataSets()) {
        // A result opened on an earlier connection must not outlive the switch.
        dataSet->close();
        dataSet->setConnection(connection);
    }
}

// Call this again whenever DBAccinfo gets a new connection, because QryAccinfo is handed a plain
// pointer, null when there is none.
void TDM::bindMaster()
{
    QryAccinfo.close();
    QryAccinfo.setConnection(DBAccinfo.get());
}

// May run more than once: the destructor calls it even after an earlier call, and then finds empty
// pointers to reset.
void TDM::closeConnections()
{
    // No dataset may keep a connection that is about to go.
    disconnectAccountSet();
    QryAccinfo.close();
    QryAccinfo.setConnection(nullptr);
    DBAccinfo.reset();
}

// Joined into accountSetDataSets; a voucher list left out of both would get no connection.
QList<platform::DataSet *> TDM::voucherDataSets()
{
    return { &QryCreateVoucher, &QryQueryVoucher, &QryUpdateVoucher };
}
