/*
 * Builds a tabbed dialog for document prefixes, two bill layouts and two options for other
 * documents. Prefix edits are not written at once: PrefixEdited collects them by row id in
 * m_pendingPrefixes. Closing the dialog runs done, which calls SaveBillLayouts to write the
 * prefixes and the composed form type and then refresh the program's own settings. There is no
 * separate save button, so leaving by the quit button saves too.
 */
#include "admin/UntSetForm.h"

#include "admin/BillLayouts.h"
#include "admin/LayoutPage.h"
#include "admin/TickGrid.h"
#include "admin/WorkstationSettings.h"
#include "core/AccountSettings.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmSetForm *FrmSetForm = nullptr;

namespace {

// The command number whose right is required before prefix edits are written.
constexpr int LayoutMenuNo = 1110;

// The prefix column holds at most the ten characters DocSet keeps.
class PrefixDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setMaxLength(MaxDocPrefixBytes);
        return edit;
    }
};

} // namespace

TFrmSetForm::TFrmSetForm(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmSetForm"), QStringLiteral("单据格式设置"), QStringLiteral("  单据格式设置  "), true, parent)
{
    // Defaults are filled in before the layout pages receive these signs; SaveBillLayouts later
    // composes the form type from the same globals.
    if (OrderDefaultSign.isEmpty())
        OrderDefaultSign = QStringLiteral("1");
    if (BillDefaultSign.isEmpty())
        BillDefaultSign = QStringLiteral("1");
    Pages = new QTabWidget(this);
    Pages->addTab(buildPrefixPage(), QStringLiteral("单据前缀(&D)"));
    IndentPage = new TLayoutPage(QLatin1Char('A'), QStringLiteral("P"), OrderDefaultSign, 1, Pages);
    StockSellPage = new TLayoutPage(QLatin1Char('B'), QStringLiteral("N"), BillDefaultSign, 2, Pages);
    Pages->addTab(IndentPage, QStringLiteral("订货单格式(&I)"));
    Pages->addTab(StockSellPage, QStringLiteral("进销单格式(&S)"));
    Pages->addTab(buildOtherPage(), QStringLiteral("其他格式(&O)"));
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged and would play the sound. The indexes 1 and 2 follow the order of the addTab
    // calls, so a tab inserted earlier means changing them.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int index) {
        PlayActionSound(4);
        if (index == 1)
            IndentPage->ShowLayoutRows();
        else if (index == 2)
            StockSellPage->ShowLayoutRows();
    });
    body()->addWidget(Pages);
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    PanHelp = addButton(QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    connect(PanCancel, &TKvPanel::clicked, this, &QDialog::reject);
    connect(PanHelp, &TKvPanel::clicked, this, [] { HelpContext(707); });
    // Both pages are filled here once, since the signal comes only with a later change of tab.
    IndentPage->ShowLayoutRows();
    StockSellPage->ShowLayoutRows();
}

QWidget *TFrmSetForm::buildPrefixPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    EdtYear = new QSpinBox(page);
    // The range must be set before the value: a QSpinBox stops at 99 by default and would cut a
    // year such as 2024 down to 99.
    EdtYear->setRange(0, 3000);
    EdtYear->setGroupSeparatorShown(false);
    EdtYear->setReadOnly(true);
    EdtYear->setValue(PeriodYear);
    EdtPeriod = new QSpinBox(page);
    EdtPeriod->setReadOnly(true);
    EdtPeriod->setValue(PeriodNumber);
    top->addWidget(new QLabel(QStringLiteral("会计年度"), page));
    top->addWidget(EdtYear);
    top->addWidget(new QLabel(QStringLiteral("会计期间"), page));
    top->addWidget(EdtPeriod);
    top->addStretch();
    layout->addLayout(top);
    DBGrid1
        = CreateTickGrid(page, QStringLiteral("DBGrid1"), { QStringLiteral("单据类型"), QStringLiteral("单据前缀") });
    DBGrid1->setColumnWidth(0, 220);
    DBGrid1->setItemDelegateForColumn(1, new PrefixDelegate(DBGrid1));
    DBGrid1->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    const auto rows = ReadDocPrefixRows(DM->accountSet());
    DBGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        SetTextCell(DBGrid1, i, 0, rows[i].docType);
        // The record id travels in the type cell's user data, where PrefixEdited reads it back.
        DBGrid1->item(i, 0)->setData(Qt::UserRole, rows[i].id);
        auto *prefix = new QTableWidgetItem(rows[i].prefix);
        prefix->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        DBGrid1->setItem(i, 1, prefix);
    }
    // Connected only after the grid is filled, because setItem also emits cellChanged and the
    // loaded prefixes would count as edits.
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TFrmSetForm::PrefixEdited);
    layout->addWidget(DBGrid1);
    return page;
}

QWidget *TFrmSetForm::buildOtherPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    CheckBox1 = new QCheckBox(QStringLiteral("在其他单据中是否使用生产日期"), page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("在其他单据中是否使用备注"), page);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // The boxes have no handlers; their state is read when the dialog closes.
    CheckBox1->setChecked(UsesProductionDate(FormTypeFlags));
    CheckBox2->setChecked(UsesRemark(FormTypeFlags));
    layout->addWidget(CheckBox1);
    layout->addWidget(CheckBox2);
    layout->addStretch();
    return page;
}

void TFrmSetForm::PrefixEdited(int row, int column)
{
    if (column != 1)
        return;
    // A second edit of a row replaces the first: "A" and then "B" for id 7 leaves only 7 with "B".
    m_pendingPrefixes.insert(DBGrid1->item(row, 0)->data(Qt::UserRole).toInt(), DBGrid1->item(row, 1)->text());
}

void TFrmSetForm::done(int result)
{
    // Saves whatever the result code is, and before the base class closes the window, while the
    // grid and its open editor are still in place.
    SaveBillLayouts();
    TAdminWindow::done(result);
}

void TFrmSetForm::SaveBillLayouts()
{
    if (m_saved)
        return;
    // Makes the save run at most once for this dialog, even if done is called again.
    m_saved = true;
    // A prefix still in its editor counts as edited.
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        editor && DBGrid1->viewport()->isAncestorOf(editor))
        QMetaObject::invokeMethod(DBGrid1, "commitData", Q_ARG(QWidget *, editor));
    // The commit above reaches PrefixEdited through cellChanged, so the last edit is already in
    // the map here. The right guards only this write: without it the edits are dropped by the
    // clear below, while the form type is still stored.
    if (!m_pendingPrefixes.isEmpty() && MenuCommandAllowed(LayoutMenuNo))
        SaveDocPrefixes(DM->accountSet(), m_pendingPrefixes);
    m_pendingPrefixes.clear();
    const QString formType
        = ComposeFormType(OrderDefaultSign, BillDefaultSign, CheckBox1->isChecked(), CheckBox2->isChecked());
    WriteWorkstationSettings(QStringLiteral("SetFormType"), { { QStringLiteral("FormType"), formType } });
    ApplyFormType(formType);
    // Must follow SaveDocPrefixes, so that the prefixes read back include the edits just written.
    ReadDocPrefixes(DM->accountSet());
}
