/*
 * Ties the class names of the query and analysis windows to functions that open them. Each
 * function shown here creates its window when it is called, runs it modally and leaves the result
 * in MenuHandOver.ModalResult for the caller. Windows with a preliminary step are shown only if
 * that step succeeds; otherwise the result is Rejected.
 */
#include "queries/RegisterQueries.h"

#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"
#include "queries/UntBillFind.h"
#include "queries/UntBillStat.h"
#include "queries/UntBlurQue.h"
#include "queries/UntMonthSell.h"
#include "queries/UntSellCost.h"
#include "queries/UntSellSort.h"
#include "queries/UntIndentPlanQuery.h"
#include "queries/UntStockFind.h"
#include "queries/UntStockQue.h"
#include "queries/UntStoragestatus.h"
#include "queries/UntValidWarn.h"

#include <QDialog>

namespace {

// The analyses ask their criteria while they are created and are shown only
// when the user accepted them.
template <typename Window> void registerAnalysis(const char *className)
{
    // The window lives only for the call, so nothing typed into it is kept in the object for the
    // next opening. The class name and the template argument are given separately and must be kept
    // in step.
    WindowRegistry::registerWindow(QString::fromLatin1(className), [] {
        Window window;
        MenuHandOver.ModalResult = window.OpenWithCriteria() ? window.exec() : QDialog::Rejected;
    });
}

} // namespace

void RegisterQueries()
{
    registerAnalysis<TFrmMonthSell>("TFrmMonthSell");
    registerAnalysis<TFrmMonthStock>("TFrmMonthStock");
    registerAnalysis<TFrmSellSort>("TFrmSellSort");
    registerAnalysis<TFrmSellCost>("TFrmSellCost");
    // This window and TFrmBillStat have no step that could refuse, so they go straight to exec.
    WindowRegistry::registerWindow(QStringLiteral("TFrmBillFind"), [] {
        TFrmBillFind window;
        MenuHandOver.ModalResult = window.exec();
    });
    RegisterBlurQue();
    WindowRegistry::registerWindow(QStringLiteral("TFrmBillStat"), [] {
        TFrmBillStat window;
        MenuHandOver.ModalResult = window.exec();
    });
    RegisterStockQue();
    // FormShow is called here by hand before exec; when it returns false the window is dropped
    // without being run. The windows registered below follow the same pattern.
    WindowRegistry::registerWindow(QStringLiteral("TFrmStoragestatus"), [] {
        TFrmStoragestatus window;
        MenuHandOver.ModalResult = window.FormShow() ? window.exec() : QDialog::Rejected;
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmIndentPlanQuery"), [] {
        TFrmIndentPlanQuery window;
        MenuHandOver.ModalResult = window.FormShow() ? window.exec() : QDialog::Rejected;
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmStockFind"), [] {
        TFrmStockFind window;
        MenuHandOver.ModalResult = window.FormShow() ? window.exec() : QDialog::Rejected;
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmValidWarn"), [] {
        TFrmValidWarn window;
        MenuHandOver.ModalResult = window.FormShow() ? window.exec() : QDialog::Rejected;
    });
}
