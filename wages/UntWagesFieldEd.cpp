/*
 * Asks for a new name for the wage item in ReportKind and has RenameWageItem store it, with the
 * resulting name handed back through ReportColumnCount.
 */
#include "wages/UntWagesFieldEd.h"

#include "wages/WagesItems.h"

#include "core/GlobalSettings.h"
#include "core/PrintRequest.h"
#include "core/UntDm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmWagesFieldEd::TFrmWagesFieldEd(QWidget *parent)
    : TWageDialog(
        QStringLiteral("FrmWagesFieldEd"), QStringLiteral("修改工资项目"), QStringLiteral("<工固>修改工资项目"), parent)
{
    // Emptied before anything else, so leaving by "退 出" hands back an empty result instead of an
    // older value.
    ReportColumnCount.clear();
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    LabOld = new QLabel(ReportKind, this);
    EdtNew = new QLineEdit(this);
    EdtNew->setObjectName(QStringLiteral("EdtNew"));
    EdtNew->setMaxLength(20);
    form->addRow(QStringLiteral("旧工资项："), LabOld);
    form->addRow(QStringLiteral("新工资项："), EdtNew);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    wages::AddButton(this, buttons, QStringLiteral("确 定(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    layout->addLayout(buttons);
}

void TFrmWagesFieldEd::PanOkClick()
{
    const QString typed = EdtNew->text().trimmed();
    if (typed.isEmpty()) {
        // An empty or blank box counts as keeping the old name, and the database is not touched.
        ReportColumnCount = ReportKind;
        accept();
        return;
    }
    // A refusal is shown and the dialog stays open for another try; ReportColumnCount remains
    // empty until a rename succeeds.
    if (const auto refusal = wages::RenameWageItem(DM->accountSet(), ReportKind, typed)) {
        wages::Warn(*refusal);
        EdtNew->setFocus();
        return;
    }
    ReportColumnCount = typed;
    accept();
}
