/*
 * Lets the user write one value into a numeric wage item, for all rows of the current run or for
 * those that meet a condition. The constructor copies the caption and field lists out of the
 * shared globals, since ReportColumnCount brings the last index in and later carries the answer
 * out. The item and comparison handlers keep the condition boxes in a combination that fits
 * together. PanOkClick then checks the input, turns captions back into fields and hands the edit
 * to ApplyBatchEdit.
 */
#include "wages/UntWagesEdit.h"

#include "wages/WagesItems.h"
#include "wages/WagesRuns.h"

#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmWagesEdit::TFrmWagesEdit(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmWagesEdit"), QStringLiteral("批量修改"), {}, parent)
{
    const int last = std::min(ReportColumnCount.toInt(), 50);
    // The count is the index of the last entry, so "4" copies five pairs, 0 to 4. Both lists grow
    // together, and fieldOf relies on their equal positions.
    for (int i = 0; i <= last; ++i) {
        m_captions.append(ReportCaptions[i]);
        m_fields.append(ReportFields[i]);
    }
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    ComboBoxTarget = new QComboBox(this);
    ComboBoxTarget->setObjectName(QStringLiteral("ComboBoxTarget"));
    // Entries 0 and 1 are the department and staff codes put there by TFrmWagesIn, so targets
    // start at 2. The condition box below offers the whole list, codes included.
    for (int i = 2; i < m_captions.size(); ++i)
        if (wages::IsNumericColumn(m_fields.at(i)))
            ComboBoxTarget->addItem(m_captions.at(i));
    // QComboBox selects the first item added to an empty box; -1 undoes that, so PanOkClick can
    // tell that no target was picked.
    ComboBoxTarget->setCurrentIndex(-1);
    EdtNewValue = new QLineEdit(this);
    EdtNewValue->setObjectName(QStringLiteral("EdtNewValue"));
    EdtNewValue->setMaxLength(15);
    InstallEditKeyFilter(EdtNewValue, 1);
    form->addRow(QStringLiteral("被修改项目"), ComboBoxTarget);
    form->addRow(QStringLiteral("希望修改为"), EdtNewValue);
    layout->addLayout(form);
    auto *group = new QGroupBox(QStringLiteral("条件设置"), this);
    auto *conditions = new QFormLayout(group);
    ComboBoxItem = new QComboBox(group);
    ComboBoxItem->setObjectName(QStringLiteral("ComboBoxItem"));
    ComboBoxItem->addItems(m_captions);
    ComboBoxItem->setCurrentIndex(-1);
    ComboBoxKind = new QComboBox(group);
    ComboBoxKind->setObjectName(QStringLiteral("ComboBoxKind"));
    ComboBoxKind->addItems(wages::BatchComparisons());
    EdtValue = new QLineEdit(group);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->setMaxLength(30);
    LabCondition = new QLabel(group);
    conditions->addRow(QStringLiteral("修改范围"), ComboBoxItem);
    conditions->addRow(QStringLiteral("范围关系"), ComboBoxKind);
    conditions->addRow(QStringLiteral("条件"), EdtValue);
    conditions->addRow(QStringLiteral("修改条件："), LabCondition);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    wages::AddButton(this, buttons, QStringLiteral("确 定(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    wages::AddButton(this, buttons, QStringLiteral("清 除(&D)"), [this] { PanClearClick(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(407020102); });
    layout->addLayout(buttons);
    m_comparison = ComboBoxKind->currentText();
    EdtValue->setEnabled(false);
    // Connected last, so filling the boxes above does not run the handlers before all widgets
    // exist.
    connect(ComboBoxItem, &QComboBox::currentIndexChanged, this, [this] { itemChosen(); });
    connect(ComboBoxKind, &QComboBox::currentIndexChanged, this, [this] { comparisonChosen(); });
    connect(EdtValue, &QLineEdit::textChanged, this, [this] { showCondition(); });
}

QString TFrmWagesEdit::fieldOf(const QString &caption) const
{
    // No selection gives an empty caption, which is not found and yields an empty field name.
    const qsizetype at = m_captions.indexOf(caption);
    return at < 0 ? QString() : m_fields.at(at);
}

bool TFrmWagesEdit::numeric(const QString &caption) const
{
    return wages::IsNumericColumn(fieldOf(caption));
}

void TFrmWagesEdit::itemChosen()
{
    const bool isNumber = numeric(ComboBoxItem->currentText());
    // Lowering the limit also cuts text already typed: 20 characters become 15 when a numeric item
    // is chosen.
    EdtValue->setMaxLength(isNumber ? 15 : 30);
    // "包含" is a text comparison and is not kept for a number. Changing the index runs
    // comparisonChosen, which updates m_comparison.
    if (isNumber && ComboBoxKind->currentText() == QStringLiteral("包含"))
        ComboBoxKind->setCurrentIndex(0);
    showCondition();
}

void TFrmWagesEdit::comparisonChosen()
{
    const QString chosen = ComboBoxKind->currentText();
    // Without an item only "所有" is accepted, and a numeric item cannot take "包含".
    const bool refused = (ComboBoxItem->currentIndex() < 0 && chosen != QStringLiteral("所有"))
        || (chosen == QStringLiteral("包含") && numeric(ComboBoxItem->currentText()));
    if (refused) {
        // The blocker keeps this correction from calling comparisonChosen again. With an item
        // chosen, the box returns to m_comparison, the last accepted choice.
        const QSignalBlocker block(ComboBoxKind);
        ComboBoxKind->setCurrentText(ComboBoxItem->currentIndex() < 0 ? QStringLiteral("所有") : m_comparison);
    }
    m_comparison = ComboBoxKind->currentText();
    const bool all = m_comparison == QStringLiteral("所有");
    EdtValue->setEnabled(!all);
    if (all)
        EdtValue->clear();
    showCondition();
}

void TFrmWagesEdit::showCondition()
{
    LabCondition->setText(ComboBoxItem->currentText() + ComboBoxKind->currentText() + EdtValue->text());
}

void TFrmWagesEdit::PanClearClick()
{
    if (!wages::Confirm(QStringLiteral("您真的决定清除所有项吗？")))
        return;
    // The item is cleared before the comparison, so comparisonChosen already sees no item if the
    // reset below fires it.
    ComboBoxTarget->setCurrentIndex(-1);
    ComboBoxItem->setCurrentIndex(-1);
    EdtNewValue->clear();
    EdtValue->clear();
    ComboBoxKind->setCurrentIndex(0);
}

void TFrmWagesEdit::PanOkClick()
{
    if (ComboBoxTarget->currentIndex() < 0) {
        wages::Warn(QStringLiteral("请您选择被修改项目！"), QStringLiteral("退 出"));
        ComboBoxTarget->setFocus();
        return;
    }
    if (EdtNewValue->text().trimmed().isEmpty()) {
        wages::Warn(QStringLiteral("请您输入希望修改为的值！"), QStringLiteral("退 出"));
        EdtNewValue->setFocus();
        return;
    }
    const QString comparison = ComboBoxKind->currentText();
    // "所有" needs no value; its box is disabled and empty by then.
    if (comparison != QStringLiteral("所有") && EdtValue->text().trimmed().isEmpty()) {
        wages::Warn(QStringLiteral("请您输入条件！"), QStringLiteral("退 出"));
        EdtValue->setFocus();
        return;
    }
    wages::ApplyBatchEdit(DM->accountSet(), CurrentWagesListID,
        { fieldOf(ComboBoxTarget->currentText()), EdtNewValue->text(), fieldOf(ComboBoxItem->currentText()), comparison,
            EdtValue->text().trimmed() },
        MoneyLen);
    // BatchEditClick in TFrmWagesIn reloads its grid only on this exact text. After "退 出" the
    // count is still there, so nothing is reloaded.
    ReportColumnCount = QStringLiteral("Ok,");
    accept();
}
