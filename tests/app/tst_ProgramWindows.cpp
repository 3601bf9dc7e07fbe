/*
 * Checks that the windows the subsystems build can be reached from the program. Each register
 * function is run alone on an emptied window registry to collect its class names, and their union
 * is compared with what RegisterSubsystems() registers in one go. A second test takes a fixed list
 * of window classes and looks for each both in the main menu and in the registry. The registry is
 * shared by the whole process, so it is cleared before each collection.
 */
#include "admin/RegisterAdmin.h"
#include "admin/RegisterDeskTools.h"
#include "app/RegisterSubsystems.h"
#include "bills/RegisterBills.h"
#include "core/MainMenuItems.h"
#include "core/RegisterCoreWindows.h"
#include "core/WindowRegistry.h"
#include "gsp/RegisterGsp.h"
#include "masterdata/RegisterMasterData.h"
#include "masterdata/RegisterMasterDataLists.h"
#include "masterdata/RegisterOpening.h"
#include "printing/UntPrint.h"
#include "retail/RegisterRetail.h"
#include "vouchers/RegisterVouchers.h"
#include "wages/RegisterWages.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

void clearRegistry()
{
    for (const QString &className : WindowRegistry::registeredClasses())
        WindowRegistry::unregisterWindow(className);
}

// Clearing first keeps names left by an earlier call out of the result. The windows of this call
// stay registered afterwards.
QSet<QString> classesRegisteredBy(void (*registerWindows)())
{
    clearRegistry();
    registerWindows();
    const QStringList classes = WindowRegistry::registeredClasses();
    return QSet<QString>(classes.begin(), classes.end());
}

} // namespace

// A subsystem whose register function the program forgets leaves its menu
// items disabled although its windows are built.
TEST(ProgramWindows, TheProgramRegistersEverySubsystemsWindows)
{
    QSet<QString> expected;
    // The list is kept by hand: a new subsystem's register function has to be added here, or its
    // absence from the program goes unnoticed.
    for (auto registerWindows : {&RegisterCoreWindows, &RegisterMasterData, &RegisterMasterDataLists,
                                 &RegisterOpeningWindows, &RegisterBills, &RegisterPrintingWindows,
                                 &RegisterAdminWindows, &RegisterRetail, &RegisterDeskTools, &RegisterGsp,
                                 &RegisterWages,
                                 &RegisterVouchers})
        expected |= classesRegisteredBy(registerWindows);
    // Goes through the same clearing; otherwise the last function's windows would still be there
    // and could hide that the program forgot it. Classes registered beyond the expected ones are
    // no failure.
    const QSet<QString> registered = classesRegisteredBy(&RegisterSubsystems);
    for (const QString &className : expected)
        EXPECT_TRUE(registered.contains(className)) << className.toStdString();
}

// A window needs both halves to open: a menu item naming its class and a registration under the
// same name.
TEST(ProgramWindows, TheMenuOpensTheBuiltMasterFilesBillsAndOpeningBalances)
{
    // Without this, windows registered by the other test in the same process would count as the
    // program's.
    clearRegistry();
    RegisterSubsystems();
    for (const char *className : {"TFrmWare", "TFrmShop", "TFrmDept", "TFrmChangePrice", "TFrmInitial",
                                  "TFrmStockFade", "TFrmSellFade", "TFrmGetpayment", "TFrmIncomeCost",
                                  "TFrmTrust", "TFrmIndent", "TFrmPlan",
                                  "TFrmJoin",
                                  "TFrmBorrowLoan", "TFrmBillDispose",
                                  "TFrmSysActive", "TFrmSysRebuild", "TFrmChangeInfo", "TFrmChangePass",
                                  "TFrmSetParam", "TFrmSetSys", "TFrmSetForm", "TFrmSetRange", "TFrmRetail",
                                  "TFrmRetailFind", "TFrmRetailList", "TFrmTaboo", "TFrmCalc", "TFrmNotePad",
                                  "TFrmDataOut", "TFrmDataIn", "TFrmCardCase", "TFrmRemind", "TFrmGSPHealthExam",
                                  "TFrmGSPMassAcceptNote", "TFrmGspStoreManage", "TFrmGSPMedicFile",
                                  "TFrmGSPGaugeCheckFile", "TFrmGSPUpkeepFile", "TFrmNewWages", "TFrmWagesList",
                                  "TFrmGSPExamApprove", "TFrmGSPVerifyTest", "TFrmGSPBackAccount",
                                  "TFrmCess",
                                  "TFrmPersonnelMove", "TFrmFixedList", "TFrmNewFixed", "TFrmFixedCardL",
                                  "TFrmFixedMethod",
                                  "TFrmBillFind", "TFrmBillStat",
                                  "TFrmCreateVoucher", "TFrmQueryVoucher", "TFrmUpdateVoucher",
                                  "TFrmStoragestatus", "TFrmValidWarn", "TFrmIndentPlanQuery",
                                  "TFrmStockFind"}) {
        const QString name = QString::fromLatin1(className);
        bool inMenu = false;
        for (const MenuItemEntry &item : MainMenuItems())
            inMenu = inMenu || item.windowClass == name;
        // EXPECT rather than ASSERT, so one run names each class that is missing and which half it
        // lacks.
        EXPECT_TRUE(inMenu) << className;
        EXPECT_TRUE(WindowRegistry::isRegistered(name)) << className;
    }
}
