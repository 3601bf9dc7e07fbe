/*
 * Totals the bills of one type in a grid over DM->QryFixedList, with quantity, price and amount
 * shown below it. m_request holds the filter, the sort and the options; tree, headers, state box,
 * currency box and criteria dialog all lead to RunTypeStatistics, which runs the statement and
 * then rebuilds columns and totals. Choosing a node resets filter and sort first. TypeList and the
 * tree are built together and matched by position, and TreeViewChange does nothing until FormShow
 * has set m_ready.
 */
#include "queries/UntBillStat.h"

#include "core/BillFindKinds.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/OperationLog.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntGlobal.h"
#include "core/UntHelp.h"
#include "core/UntPrintProgress.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "queries/BillFind.h"
#include "queries/CriteriaBoxes.h"
#include "queries/UntQueryBase.h"
#include "queries/UntStatQue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ButtonSound = 2;

// A null total leaves its box blank, so that a missing result is not shown as a zero.
QString totalText(const QVariant &value, int decimals)
{
    return value.isNull() ? QString() : FixedDecimalText(value, decimals);
}

} // namespace

// While this is empty, PanelOrdClick runs the dialog itself. A replacement gets the dialog with
// StatType filled in and has to return a QDialog result.
std::function<int(TFrmStatQue &)> TFrmBillStat::CriteriaRunner;

TFrmBillStat::TFrmBillStat(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmBillStat"));
    setWindowTitle(QStringLiteral("单据统计"));
    buildUi();
    InstallFormKeyDown(this);
    TWaitNotice wait(this, QStringLiteral("正在查询，请稍等..."));
    platform::Application::runGuarded([this] { buildTree(); });
}

TFrmBillStat::~TFrmBillStat() = default;

void TFrmBillStat::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("单据统计"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);

    auto *splitter = new QSplitter(this);
    TreeView = new QTreeWidget(splitter);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderLabel(QStringLiteral("单据名称"));
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    PanelGridTitle = new QLabel(right);
    PanelGridTitle->setObjectName(QStringLiteral("PanelGridTitle"));
    PanelGridTitle->setAlignment(Qt::AlignCenter);
    DBGrid1 = new QTableView(right);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DrawGridZebra(DBGrid1);
    rightLayout->addWidget(PanelGridTitle);
    rightLayout->addWidget(DBGrid1, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 640});
    layout->addWidget(splitter, 1);
    // Without DM there is no model; RunTypeStatistics returns early in that case, before
    // BuildStatColumns would use m_model.
    if (DM)
        m_model = new platform::DataSetModel(&DM->QryFixedList, this);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { platform::Application::runGuarded([this, column] { DBGrid1TitleClick(column); }); });
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        platform::Application::runGuarded([this, node] { TreeViewChange(node); });
    });

    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("单据类别："), this));
    EditCoBox = new QLineEdit(this);
    EditCoBox->setObjectName(QStringLiteral("EditCoBox"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    SetUpBillStateBox(EditCoBox, ComboBox1, [this](int index) { ComboBox1Change(index); });
    CheckBox1 = new QCheckBox(QStringLiteral("外币查询"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // clicked is sent for user clicks but not for setChecked, so the reset in FormShow runs no
    // query.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { platform::Application::runGuarded([this] { CheckBox1Click(); }); });
    options->addWidget(EditCoBox);
    options->addSpacing(-6);
    options->addWidget(ComboBox1);
    options->addWidget(CheckBox1);
    options->addStretch();
    EditQuantity = new QLabel(this);
    EditPrice = new QLabel(this);
    EditAmount = new QLabel(this);
    for (QLabel *box : {EditQuantity, EditPrice, EditAmount}) {
        box->setFrameShape(QFrame::StyledPanel);
        box->setMinimumWidth(100);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    options->addWidget(new QLabel(QStringLiteral("数量合计："), this));
    options->addWidget(EditQuantity);
    options->addWidget(new QLabel(QStringLiteral("单  价："), this));
    options->addWidget(EditPrice);
    options->addWidget(new QLabel(QStringLiteral("金额合计："), this));
    options->addWidget(EditAmount);
    layout->addLayout(options);

    auto *buttons = new QHBoxLayout;
    PanelR = new QLabel(this);
    buttons->addWidget(PanelR);
    buttons->addStretch();
    const auto button = [this, buttons](const QString &caption, std::function<void()> click) {
        auto *panel = new TKvPanel(caption, this);
        panel->setColorFamily(WindowFamily::Large);
        connect(panel, &QPushButton::clicked, this, [panel, click = std::move(click)] {
            panel->setFocus();
            PlayActionSound(ButtonSound);
            platform::Application::runGuarded(click);
        });
        buttons->addWidget(panel);
        return panel;
    };
    PanelOrd = button(QStringLiteral("模糊查询(&O)"), [this] { PanelOrdClick(); });
    PanelFur = button(QStringLiteral("恢复(&F)"), [this] { PanelFurClick(); });
    // The statistics print nothing.
    PanelPrint = button(QStringLiteral("打印预览(&P)"), [] {});
    PanelPrint->hide();
    PanelExit = button(QStringLiteral("退出(&Q)"), [this] { reject(); });
    PanelHelp = button(QStringLiteral("帮助(&H)"), [] { HelpContext(504); });
    layout->addLayout(buttons);
    resize(900, 560);
}

// TypeList[n] is the kind of the root's child n, and TreeViewChange relies on that. Without DM the
// root stays alone and TypeList empty, which the other handlers read as nothing to total.
void TFrmBillStat::buildTree()
{
    TreeView->clear();
    TypeList.clear();
    auto *root = new QTreeWidgetItem(TreeView, {QStringLiteral("ALL:所有单据")});
    if (!DM)
        return;
    for (int index : EnabledFindKinds(DM->accountSet(), CurrentUnitSign)) {
        new QTreeWidgetItem(root, {BillFindKindOfIndex(index)->treeName});
        TypeList << index;
    }
}

void TFrmBillStat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    platform::Application::runGuarded([this] { FormShow(); });
}

void TFrmBillStat::FormShow()
{
    ApplyWindowColors(this, WindowFamily::Large);
    CheckBox1->setChecked(false);
    ComboBox1->setCurrentIndex(1);
    EditCoBox->setText(ComboBox1->itemText(1));
    m_request = {};
    LogContent = QStringLiteral("<查询>单据统计");
    if (DM && DM->DBAccinfo)
        m_logId = BeginOperationLog();
    PanelR->setText(QStringLiteral("操作员： ") + CurrentUserName);
    TreeView->expandAll();
    // Has to be set before the node is chosen, or TreeViewChange would return at once and the
    // window would open empty. If the root is already current, setCurrentItem sends no signal, so
    // the method is called directly.
    m_ready = true;
    QTreeWidgetItem *root = TreeView->topLevelItem(0);
    if (TreeView->currentItem() == root)
        TreeViewChange(root);
    else
        TreeView->setCurrentItem(root);
}

// Resets the sort to the first column descending and drops the filter, then settles on a type. The
// root has no statistics of its own and passes on to its first child. Clearing TypeList on a root
// without children is what makes the header, box and query handlers do nothing.
void TFrmBillStat::TreeViewChange(QTreeWidgetItem *node)
{
    if (!m_ready || !node)
        return;
    m_request.where = {};
    m_request.having = {};
    m_request.sortColumn = 1;
    m_request.descending = true;
    QTreeWidgetItem *shown = node;
    if (!node->parent()) {
        if (node->childCount() == 0) {
            // No bill type is switched on: nothing to total.
            TypeList.clear();
            if (DM)
                DM->QryFixedList.close();
            PanelGridTitle->setText(node->text(0));
            for (QLabel *box : {EditQuantity, EditPrice, EditAmount})
                box->clear();
            return;
        }
        shown = node->child(0);
    }
    // With the third child chosen, indexOfChild gives 2 and StatType becomes TypeList[2].
    StatType = TypeList.value(shown->parent() ? shown->parent()->indexOfChild(shown) : 0);
    // By the time setCurrentItem returns, the inner call has run the query and set the title, so
    // going on from here would query twice.
    if (shown != node) {
        // Selecting the first child comes back here with the child.
        TreeView->setCurrentItem(shown);
        return;
    }
    RunTypeStatistics();
    PanelGridTitle->setText(shown->text(0));
}

void TFrmBillStat::RunTypeStatistics()
{
    if (!DM)
        return;
    // Type, currency and state are read afresh at each run, while where, having and the sort are
    // what the handlers left in m_request.
    m_request.statType = StatType;
    m_request.foreign = CheckBox1->isChecked();
    m_request.drafts = DraftState(ComboBox1->currentIndex());
    platform::DataSet &rows = DM->QryFixedList;
    rows.close();
    TWaitNotice wait(this, QStringLiteral("正在查询，请稍等..."));
    const StatStatement statement = BillStatSelect(m_request);
    // Painting is held back while the dataset is swapped. runGuarded reports a failed open as
    // false, so painting is turned on again in both cases, and the steps that need an open dataset
    // are skipped on failure.
    DBGrid1->setUpdatesEnabled(false);
    rows.setSql(statement.sql, statement.params);
    const bool opened = platform::Application::runGuarded([&rows] { rows.open(); });
    DBGrid1->setUpdatesEnabled(true);
    if (!opened)
        return;
    const auto columns = StatColumns(StatType, m_request.foreign);
    // Columns and fields are matched by position, so the loop stops at the shorter of the two. The
    // name of the quantity column depends on the type and is therefore asked for on each run.
    for (int i = 0; i < int(columns.size()) && i < rows.fieldCount(); ++i) {
        const QString field = columns.at(i).field;
        if (field == StatQuantityColumn(StatType))
            rows.field(i).displayFormat = QtyFormat;
        else if (field == QLatin1String("Price") || field == QLatin1String("Payment"))
            rows.field(i).displayFormat = MoneyFormat;
    }
    BuildStatColumns();
    ShowStatTotals();
}

QStringList TFrmBillStat::ColumnTitles() const
{
    QStringList titles;
    const auto columns = StatColumns(StatType, m_request.foreign);
    // sortColumn counts from 1 and i from 0: a sortColumn of 1 puts the mark on the column with i
    // = 0.
    for (int i = 0; i < int(columns.size()); ++i)
        titles << columns.at(i).title + (i + 1 == m_request.sortColumn ? SortMark(m_request.descending) : QString());
    return titles;
}

void TFrmBillStat::BuildStatColumns()
{
    const auto columns = StatColumns(StatType, m_request.foreign);
    const QStringList titles = ColumnTitles();
    QList<platform::DataSetModel::Column> shown;
    for (int i = 0; i < int(columns.size()); ++i)
        shown.append({columns.at(i).field, titles.at(i), columns.at(i).width, true});
    m_model->setColumns(shown);
    m_model->bindView(DBGrid1);
    for (int i = 0; i < shown.size(); ++i)
        DBGrid1->setColumnWidth(i, shown.at(i).width);
}

void TFrmBillStat::ShowStatTotals()
{
    // The totals come from a separate read with the same m_request, not from adding up grid rows,
    // so the request must still be the one the list was run with.
    const BillStatTotals totals = ReadBillStatTotals(DM->accountSet(), m_request);
    EditQuantity->setText(totalText(totals.quantity, NumberLen));
    EditPrice->setText(totalText(totals.price, MoneyLen));
    EditAmount->setText(totalText(totals.amount, MoneyLen));
}

void TFrmBillStat::DBGrid1TitleClick(int column)
{
    if (!DM || !DM->QryFixedList.isActive() || TypeList.isEmpty())
        return;
    const int position = column + 1;
    // A new column starts ascending and a second click turns it round. From the starting state,
    // column 1 descending, a click on header 0 gives position 1 and ascendingNow false, so
    // descending becomes false; the next click finds it ascending and sets descending to true.
    const bool ascendingNow = m_request.sortColumn == position && !m_request.descending;
    m_request.sortColumn = position;
    m_request.descending = ascendingNow;
    RunTypeStatistics();
}

void TFrmBillStat::PanelOrdClick()
{
    if (TypeList.isEmpty())
        return;
    TFrmStatQue dialog(this);
    dialog.StatType = StatType;
    const int result = CriteriaRunner ? CriteriaRunner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    // Both parts replace the former filter, while the sort stays; a cancelled dialog leaves
    // everything as it was.
    m_request.where = dialog.WhereText;
    m_request.having = dialog.HavingText;
    RunTypeStatistics();
}

void TFrmBillStat::PanelFurClick()
{
    if (m_request.where.isEmpty() && m_request.having.isEmpty())
        return;
    // Goes through TreeViewChange, so the sort falls back to the first column descending along
    // with the filter.
    TreeViewChange(TreeView->currentItem());
}

void TFrmBillStat::ComboBox1Change(int index)
{
    EditCoBox->setText(ComboBox1->itemText(index));
    if (!TypeList.isEmpty())
        RunTypeStatistics();
}

void TFrmBillStat::CheckBox1Click()
{
    // The currency switch helps choose the column set, and a sort kept by position might then name
    // a different column, so it starts again at 1. The filter is kept.
    m_request.sortColumn = 1;
    m_request.descending = true;
    if (!TypeList.isEmpty())
        RunTypeStatistics();
}

// m_closed lets the clean-up run once. Both datasets belong to DM and outlive this window, so they
// are closed here.
void TFrmBillStat::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        if (m_logId >= 0 && DM && DM->DBAccinfo)
            EndOperationLog(m_logId);
        if (DM) {
            DM->QryGlobal.close();
            DM->QryFixedList.close();
        }
    }
    QDialog::done(result);
}
