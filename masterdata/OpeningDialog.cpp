#include "masterdata/OpeningDialog.h"

#include <QHash>

namespace {

QHash<QString, InitEntryDialogFactory> &factories()
{
    static QHash<QString, InitEntryDialogFactory> registered;
    return registered;
}

} // namespace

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
