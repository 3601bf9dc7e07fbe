/*
 * Keeps the entry dialogs' factories by class name and runs the set-up on show that these dialogs
 * share.
 */
#include "masterdata/OpeningDialog.h"

#include "core/UntColor.h"

#include <QHash>

namespace {

QHash<QString, InitEntryDialogFactory> &factories()
{
    // Built on the first call, so registrations made during static initialisation find it ready in
    // whatever order they run.
    static QHash<QString, InitEntryDialogFactory> registered;
    return registered;
}

} // namespace

void TFrmInitEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
    if (m_shown)
        return;
    // Set before the call, so a show event raised inside FormShow cannot fill the dialog twice.
    m_shown = true;
    FormShow();
}

void RegisterInitEntryDialog(const QString &className, InitEntryDialogFactory factory)
{
    factories().insert(className, std::move(factory));
}

std::unique_ptr<TFrmInitEntryDialog> CreateInitEntryDialog(const QString &className)
{
    const auto it = factories().constFind(className);
    if (it == factories().constEnd() || !*it)
        return nullptr;
    return (*it)();
}

bool IsInitEntryDialogRegistered(const QString &className)
{
    return factories().contains(className);
}
