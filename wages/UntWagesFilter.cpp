/*
 * Builds a one-condition filter from a column list supplied by the opener. Choosing a column, a
 * comparison or a value updates the preview labels through the connected signals, and PanOkClick
 * turns the three choices into ReportCondition. The opener must fill the shared captions, fields,
 * FormMode and ReportTitle before the window is created, because the constructor reads them at
 * once.
 */
#include "wages/UntWagesFilter.h"

#include "wages/ListFilter.h"

#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntHelp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrmWagesFilter::TFrmWagesFilter(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmWagesFilter"), ReportTitle, {}, parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderLabel(QStringLiteral("可选项目"));
    // Slots count from 1, and FormMode is the number of entries: with 3, slots 1 to 3 are listed.
    // More than 50 are cut off.
    for (int i = 1; i <= std::min(FormMode, 50); ++i)
        TreeView->addTopLevelItem(new QTreeWidgetItem(TreeView, { ReportCaptions[i] }));
    body->addWidget(TreeView);

    auto *right = new QVBoxLayout;
    auto *settings = new QGroupBox(QStringLiteral("条件设置"), this);
    auto *grid = new QGridLayout(settings);
    LabItem = new QLabel(settings);
    ComboBoxKind = new QComboBox(settings);
    ComboBoxKind->setObjectName(QStringLiteral("ComboBoxKind"));
    ComboBoxKind->addItems(wages::FilterComparisons());
    LabValue = new QLabel(QStringLiteral("条件"), settings);
    EdtValue = new QLineEdit(settings);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->setMaxLength(50);
    grid->addWidget(LabItem, 0, 0);
    grid->addWidget(ComboBoxKind, 0, 1);
    grid->addWidget(LabValue, 1, 0);
    grid->addWidget(EdtValue, 1, 1);
    right->addWidget(settings);
    auto *chosen = new QGroupBox(QStringLiteral("已选条件"), this);
    auto *chosenGrid = new QGridLayout(chosen);
    LabChosenItem = new QLabel(chosen);
    LabChosenCondition = new QLabel(chosen);
    chosenGrid->addWidget(new QLabel(QStringLiteral("过滤项目："), chosen), 0, 0);
    chosenGrid->addWidget(LabChosenItem, 0, 1);
    chosenGrid->addWidget(new QLabel(QStringLiteral("过滤条件："), chosen), 1, 0);
    chosenGrid->addWidget(LabChosenCondition, 1, 1);
    right->addWidget(chosen);
    body->addLayout(right);
    layout->addLayout(body);

    auto *buttons = new QHBoxLayout;
    wages::AddButton(this, buttons, QStringLiteral("完 成(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    wages::AddButton(this, buttons, QStringLiteral("清 除(&D)"), [this] { PanClearClick(); });
    wages::AddButton(this, buttons, QStringLiteral("帮 助(&H)"), [] { HelpContext(407020101); });
    layout->addLayout(buttons);

    // A value typed for one column is dropped when another is selected, so it cannot be applied to
    // the wrong column by accident.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        LabItem->setText(item ? item->text(0) : QString());
        LabChosenItem->setText(LabItem->text());
        EdtValue->clear();
    });
    connect(ComboBoxKind, &QComboBox::currentTextChanged, this, [this] { showCondition(); });
    connect(EdtValue, &QLineEdit::textChanged, this, [this] { showCondition(); });
    // The first item is preselected, so a condition always has its column.
    if (TreeView->topLevelItemCount() > 0)
        TreeView->setCurrentItem(TreeView->topLevelItem(0));
    showCondition();
}

void TFrmWagesFilter::showCondition()
{
    const bool all = ComboBoxKind->currentText() == QStringLiteral("所有");
    // Under "所有" the value box is only hidden. Its text stays and reappears with the next
    // comparison that needs one.
    LabValue->setVisible(!all);
    EdtValue->setVisible(!all);
    const bool both = !all && !EdtValue->text().isEmpty();
    LabChosenCondition->setText(both ? ComboBoxKind->currentText() + EdtValue->text() : QString());
}

void TFrmWagesFilter::PanClearClick()
{
    // The column and the comparison stay as chosen; the change of text empties the condition
    // preview through showCondition.
    EdtValue->clear();
}

void TFrmWagesFilter::PanOkClick()
{
    const QString comparison = ComboBoxKind->currentText();
    if (comparison != QStringLiteral("所有") && EdtValue->text().isEmpty()) {
        wages::Warn(QStringLiteral("过滤条件为空！请您输入所需的条件！"));
        EdtValue->setFocus();
        return;
    }
    // Tree rows count from 0 and the shared slots from 1. The second row has index 1, so
    // ReportFields[2] is used; with no current row the result is 0 and the condition becomes
    // empty.
    const int index = TreeView->currentItem() ? TreeView->indexOfTopLevelItem(TreeView->currentItem()) + 1 : 0;
    ReportCondition
        = index > 0 ? wages::FilterCondition(ReportFields[index], comparison, EdtValue->text()) : SqlCondition {};
    accept();
}
