/*
 * Runs the flat lists' browser, their record dialogs and the price adjustment, and registers
 * openers for them by class name. Each form is created for one modal run and published through its
 * global pointer during that run. Record dialogs go through RunKvModal, the other two through
 * plain exec().
 */
#include "masterdata/RegisterMasterDataLists.h"

#include "core/FormHelpers.h"
#include "core/KvQuery.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "masterdata/UntBriefInfo.h"
#include "masterdata/UntChangePrice.h"
#include "masterdata/UntDept.h"
#include "masterdata/UntDeptInfo.h"
#include "masterdata/UntInOutInfo.h"
#include "masterdata/UntMoneyInfo.h"
#include "masterdata/UntPersonnelInfo.h"
#include "masterdata/UntVTypeInfo.h"

#include <memory>

namespace {

// The global instance points at the dialog while it is shown.
template <typename Form, typename Run> void runShown(Form *&instance, Run run)
{
    // release is declared after form and so is destroyed first: the global pointer is null before
    // the form is deleted, even when run leaves by an exception.
    auto form = std::make_unique<Form>();
    instance = form.get();
    struct Release
    {
        Form *&instance;
        ~Release() { instance = nullptr; }
    } release { instance };
    run(*form);
}

template <typename Form> void runRecordDialog(Form *&instance)
{
    runShown(instance, [](QDialog &form) { RunKvModal(form); });
}

// Browsers and the price adjustment run with their own event loop.
template <typename Form> void runBrowser(Form *&instance)
{
    runShown(instance, [](QDialog &form) { form.exec(); });
}

} // namespace

// The comparison is exact, case included. True tells that the dialog was run, not that a record
// was saved.
bool RunListRecordDialog(const QString &className)
{
    if (className == QLatin1String("TFrmDeptInfo"))
        runRecordDialog(FrmDeptInfo);
    else if (className == QLatin1String("TFrmMoneyInfo"))
        runRecordDialog(FrmMoneyInfo);
    else if (className == QLatin1String("TFrmBriefInfo"))
        runRecordDialog(FrmBriefInfo);
    else if (className == QLatin1String("TFrmPersonnelInfo"))
        runRecordDialog(FrmPersonnelInfo);
    else if (className == QLatin1String("TFrmInOutInfo"))
        runRecordDialog(FrmInOutInfo);
    else if (className == QLatin1String("TFrmVTypeInfo"))
        runRecordDialog(FrmVTypeInfo);
    else
        return false;
    return true;
}

void RegisterMasterDataLists()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmDept"), [] { runBrowser(FrmDept); });
    // Prices are the head store's: a branch never opens the adjustment.
    WindowRegistry::registerWindow(QStringLiteral("TFrmChangePrice"), [] {
        // Tested each time the window is asked for, not at registration, so the current
        // CurrentUnitSign decides. Any value but 0 ends without a message.
        if (CurrentUnitSign == 0)
            runBrowser(FrmChangePrice);
    });
    // These names must match the branches of RunListRecordDialog; its result is dropped here, so
    // an unmatched name would open nothing.
    for (const char *dialog :
        { "TFrmDeptInfo", "TFrmMoneyInfo", "TFrmBriefInfo", "TFrmPersonnelInfo", "TFrmInOutInfo", "TFrmVTypeInfo" }) {
        const QString className = QString::fromLatin1(dialog);
        WindowRegistry::registerWindow(className, [className] { RunListRecordDialog(className); });
    }
}
