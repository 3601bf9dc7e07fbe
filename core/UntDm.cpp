#include "core/UntDm.h"

#include "core/GspEvents.h"
#include "core/PriceBatchEvents.h"
#include "core/WagesInEvents.h"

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
}

TDM::~TDM()
{
    closeConnections();
}

QList<platform::DataSet *> TDM::accountSetDataSets()
{
    return QList<platform::DataSet *>{ &QryGlobal, &QryPublic, &QryTurnPage, &QryAny, &QryGeneral, &QryReport,
        &QryWagesjs, &QryFixedList, &QryLog, &QryWagesItem, &QryWare, &QryStoreRoom, &QryCorp, &QrySubject,
        &TblCorpCode, &QryDept, &QryPersonnel, &QryInOutMode, &QryVoucherType, &TblPersonnel, &TblDeptCode,
        &QryLookupIncome, &QryChangePrice, &QryInitWareBatch, &TblLookup, &QryStorageWare, &QryCorpWare, &QryInitial,
        &QryWagesIn, &QryCess, &QryRepFixed,
        &QryFixedDep, &QryInitFixed, &TblFixedMeth,
        &QrySellSort, &QrySellCost, &QrySellCostDetail, &QrySellDetail, &QryStockDetail, &QrySellCompMonth, &QryTrace,
        &QryBillFindBAK } + lineDataSets() + retailDataSets() + gspDataSets();
}

QList<platform::DataSet *> TDM::gspDataSets()
{
    return { &QryGSPHealthExam, &QryGSPMassQuery, &QryGSPInjectioCheck, &QryGSPStockCheckNote, &QryGspDisquAndOut,
        &QryMassAcc, &QryWarmWetRec, &QryMaintainRec, &QryBackAcc, &QryGsp_Sub, &QryGsp_Main };
}

platform::db::Connection &TDM::accountSet()
{
    if (!m_dbSource)
        throw platform::db::DbError(
            platform::db::DbError::Kind::NotConnected, QStringLiteral("no account set is connected"));
    return m_dbSource->connection();
}

void TDM::connectAccountSet(const QString &name)
{
    if (!DBAccinfo)
        throw platform::db::DbError(
            platform::db::DbError::Kind::NotConnected, QStringLiteral("the master database is not connected"));
    disconnectAccountSet();
    ConnectAccountSet(m_dbSource, DBAccinfo->settings(), *DBAccinfo, name);
    bindAccountSet();
}

void TDM::disconnectAccountSet()
{
    for (platform::DataSet *dataSet : accountSetDataSets()) {
        dataSet->close();
        dataSet->setConnection(nullptr);
    }
    m_dbSource.reset();
}

void TDM::bindAccountSet()
{
    platform::db::Connection *connection = m_dbSource ? &m_dbSource->connection() : nullptr;
    for (platform::DataSet *dataSet : accountSetDataSets()) {
        dataSet->close();
        dataSet->setConnection(connection);
    }
}

void TDM::bindMaster()
{
    QryAccinfo.close();
    QryAccinfo.setConnection(DBAccinfo.get());
}

void TDM::closeConnections()
{
    // No dataset may keep a connection that is about to go.
    disconnectAccountSet();
    QryAccinfo.close();
    QryAccinfo.setConnection(nullptr);
    DBAccinfo.reset();
}
