/*
 * Ties window class names to functions that open the GSP windows. RegisterGsp must run before a
 * window is opened by name; each opening then takes its settings from MenuHandOver and leaves the
 * dialog's result there.
 */
#include "gsp/RegisterGsp.h"

#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"
#include "gsp/UntGSPBackAccount.h"
#include "gsp/UntGSPExamApprove.h"
#include "gsp/UntGSPGaugeCheckFile.h"
#include "gsp/UntGSPHealthExam.h"
#include "gsp/UntGSPMassAcceptNote.h"
#include "gsp/UntGSPMedicFile.h"
#include "gsp/UntGSPUpkeepFile.h"
#include "gsp/UntGSPVerifyTest.h"
#include "gsp/UntGspStoreManage.h"

namespace {

template <typename Window> void registerGspWindow(const char *className)
{
    // The lambda captures nothing and reads MenuHandOver when it runs, so the caller must fill it
    // before opening. Every opening builds a new window, which is destroyed when the lambda
    // returns.
    WindowRegistry::registerWindow(QString::fromLatin1(className), [] {
        Window window;
        window.GspKind = MenuHandOver.GspKind;
        // The instrument cards and upkeep files carry their own title.
        if (!MenuHandOver.GspTitle.isEmpty())
            window.GspTitle = MenuHandOver.GspTitle;
        window.GspType = MenuHandOver.GspType;
        // Checked at compile time, so window classes without a NotebookPage member still compile.
        if constexpr (requires { window.NotebookPage; })
            window.NotebookPage = MenuHandOver.NotebookPage;
        MenuHandOver.ModalResult = window.exec();
    });
}

} // namespace

void RegisterGsp()
{
    // The text is the lookup key and must match the name callers use exactly.
    registerGspWindow<TFrmGSPHealthExam>("TFrmGSPHealthExam");
    registerGspWindow<TFrmGSPMassAcceptNote>("TFrmGSPMassAcceptNote");
    registerGspWindow<TFrmGspStoreManage>("TFrmGspStoreManage");
    registerGspWindow<TFrmGSPMedicFile>("TFrmGSPMedicFile");
    registerGspWindow<TFrmGSPGaugeCheckFile>("TFrmGSPGaugeCheckFile");
    registerGspWindow<TFrmGSPUpkeepFile>("TFrmGSPUpkeepFile");
    registerGspWindow<TFrmGSPExamApprove>("TFrmGSPExamApprove");
    registerGspWindow<TFrmGSPVerifyTest>("TFrmGSPVerifyTest");
    registerGspWindow<TFrmGSPBackAccount>("TFrmGSPBackAccount");
}
