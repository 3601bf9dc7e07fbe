/*
 * Lets the user pick values in a modal dialog and hands them back, either as one value or added to
 * a list. Both entry points go through pick, which leaves the picked values in m_picked.
 */
#include "core/KvLookUp.h"

#include "core/KvLookUpDialog.h"
#include "core/KvQuery.h"

#include <memory>

void TKvLookUp::pick(const QString &baseStatement, const QString &oftenCondition, const QString &recordDialogClass,
                     const QVariantList &baseParams, const QVariantList &oftenParams)
{
    // Cleared first, so a cancelled dialog cannot return the values of an earlier run.
    m_picked.clear();
    auto dialog = std::make_unique<TFormLookUpDialog>(*this, baseStatement, oftenCondition, recordDialogClass,
                                                      baseParams, oftenParams);
    if (RunKvModal(*dialog) == QDialog::Accepted)
        m_picked = dialog->PickedValues();
}

void TKvLookUp::Execute(const QString &initialValue, const QString &baseStatement, const QString &oftenCondition,
                        const QString &recordDialogClass, QString &result, const QVariantList &baseParams,
                        const QVariantList &oftenParams)
{
    pick(baseStatement, oftenCondition, recordDialogClass, baseParams, oftenParams);
    // Cancelling, or accepting with nothing picked, keeps the initial value; of several values
    // only the first counts.
    result = m_picked.isEmpty() ? initialValue : m_picked.first();
}

void TKvLookUp::ExecuteMulti(QStringList &list, const QString &baseStatement, const QString &oftenCondition,
                             const QString &recordDialogClass, const QVariantList &baseParams,
                             const QVariantList &oftenParams)
{
    pick(baseStatement, oftenCondition, recordDialogClass, baseParams, oftenParams);
    // Adds to what the list already holds; duplicates stay.
    list += m_picked;
}
