/*
 * Holds the fixed table of register kinds and builds from an entry the condition that picks out
 * one record. Callers look a kind up by its code with GspRegisterOf, then use GspRecordCondition
 * and GspRecordValues as a pair. The condition's question marks and the values follow the same
 * order, so a change to one function needs the same change in the other.
 */
#include "gsp/GspRegisters.h"

#include "platform/app/AppError.h"

#include <QVariantList>

#include <vector>

namespace {

const std::vector<GspRegister> &registers()
{
    const QString unitSign = QStringLiteral("UnitSign");
    const QString enterprise = QStringLiteral("EnterpriseID");
    // The static is built on the first call and lives until the program ends, so references into
    // it stay valid. Each entry gives code, table, shop column, byType and identity in the member
    // order of GspRegister. Kinds that share a table, such as the five in sMassAcceptNote, must
    // have byType set, or their records and numbers would mix.
    static const std::vector<GspRegister> all {
        { QStringLiteral("HEC"), QStringLiteral("sHealthExam"), unitSign, false, QStringLiteral("ID") },
        { QStringLiteral("MMQ"), QStringLiteral("sMassQuery"), unitSign, false, QStringLiteral("ID") },
        { QStringLiteral("ICC"), QStringLiteral("sInjectoCheck"), unitSign, false, QStringLiteral("ID") },
        { QStringLiteral("SCN"), QStringLiteral("sStockCheckNote"), unitSign, false, QStringLiteral("ID") },
        { QStringLiteral("DMA"), QStringLiteral("sDisquAndOut"), unitSign, true, QStringLiteral("ID") },
        { QStringLiteral("QAN"), QStringLiteral("sMassAcceptNote"), unitSign, true, QStringLiteral("ID") },
        { QStringLiteral("CRN"), QStringLiteral("sMassAcceptNote"), unitSign, true, QStringLiteral("ID") },
        { QStringLiteral("UUT"), QStringLiteral("sMassAcceptNote"), unitSign, true, QStringLiteral("ID") },
        { QStringLiteral("MMA"), QStringLiteral("sMassAcceptNote"), unitSign, true, QStringLiteral("ID") },
        { QStringLiteral("GAA"), QStringLiteral("sMassAcceptNote"), unitSign, true, QStringLiteral("ID") },
        { QStringLiteral("WWR"), QStringLiteral("sStoreOutNote"), unitSign, false, QStringLiteral("Id") },
        { QStringLiteral("MTR"), QStringLiteral("sMaintainEquip"), unitSign, false, QStringLiteral("Id") },
        { QStringLiteral("GCF"), QStringLiteral("sGaugeCheckFile"), enterprise, false, {} },
        { QStringLiteral("UKF"), QStringLiteral("sUpkeepFile"), enterprise, false, {} },
        { QStringLiteral("MQF"), QStringLiteral("sMassArchives"), unitSign, false, {} },
        { QStringLiteral("MRR"), QStringLiteral("sStopAndRefuse"), unitSign, true, {} },
        { QStringLiteral("MSO"), QStringLiteral("sStopAndRefuse"), unitSign, true, {} },
        { QStringLiteral("MQN"), QStringLiteral("sStopAndRefuse"), unitSign, true, {} },
        { QStringLiteral("MEA"), QStringLiteral("sExamApprove"), unitSign, true, {} },
        { QStringLiteral("NMA"), QStringLiteral("sExamApprove"), unitSign, true, {} },
        { QStringLiteral("IFB"), QStringLiteral("sInforFeedback"), unitSign, false, {} },
        { QStringLiteral("TFB"), QStringLiteral("sTransferFeedback"), unitSign, false, {} },
        { QStringLiteral("IVT"), QStringLiteral("sVerifyTest"), unitSign, true, {} },
        { QStringLiteral("OVT"), QStringLiteral("sVerifyTest"), unitSign, true, {} },
        { QStringLiteral("BWI"), QStringLiteral("sBackWareInform"), unitSign, false, {} },
        // The return ledgers are built from the bills, never numbered by a save.
        { QStringLiteral("JHTHD"), QStringLiteral("sBackAccount"), unitSign, true, QStringLiteral("ID") },
        { QStringLiteral("XSTHD"), QStringLiteral("sBackAccount"), unitSign, true, QStringLiteral("ID") },
    };
    return all;
}

} // namespace

const GspRegister &GspRegisterOf(const QString &code)
{
    // Codes are compared exactly, including case. An unknown code throws, so callers never have to
    // test for a missing register.
    for (const GspRegister &reg : registers()) {
        if (reg.code == code)
            return reg;
    }
    throw platform::AppError(QStringLiteral("EGspKind"), QStringLiteral("未知的GSP记录类型“%1”！").arg(code));
}

QString GspRecordCondition(const GspRegister &reg)
{
    // For HEC this gives "GspNo = ? AND UnitSign = ?", for MRR "GspType = ? AND GspNo = ? AND
    // UnitSign = ?", and for GCF the shop column is EnterpriseID.
    return (reg.byType ? QStringLiteral("GspType = ? AND ") : QString()) + QStringLiteral("GspNo = ? AND ")
        + reg.shopColumn + QStringLiteral(" = ?");
}

QVariantList GspRecordValues(const GspRegister &reg, const QString &number, int shop)
{
    QVariantList values;
    // The code comes first because GspType leads the condition. MRR in shop 3 gives the code, the
    // number and 3; HEC gives only the number and the shop.
    if (reg.byType)
        values << reg.code;
    values << number << shop;
    return values;
}
