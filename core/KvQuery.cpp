/*
 * Opens the condition dialog through a replaceable runner and hands back what it built; while the
 * stored runner is empty, the dialog's own exec() is used.
 */
#include "core/KvQuery.h"

#include "core/KvQueryDialog.h"

#include <memory>

namespace {

TKvModalRunner &modalRunner()
{
    static TKvModalRunner runner;
    return runner;
}

} // namespace

void SetKvModalRunner(TKvModalRunner runner)
{
    modalRunner() = std::move(runner);
}

int RunKvModal(QDialog &dialog)
{
    if (modalRunner())
        return modalRunner()(dialog);
    return dialog.exec();
}

void TKvQuery::Execute(QString &condition, QVariantList &values)
{
    // Cleared first, so a cancelled dialog leaves nothing from an earlier call.
    condition.clear();
    values.clear();
    auto dialog = std::make_unique<TFrmQueryDialog>(FieldCaptions, FieldNames, FieldTypes);
    if (RunKvModal(*dialog) != QDialog::Accepted)
        return;
    condition = dialog->Condition();
    values = dialog->Values();
}
