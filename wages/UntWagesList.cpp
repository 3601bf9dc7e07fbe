/*
 * Lists the pay runs and is the starting point for creating, copying, changing, deleting, opening
 * and printing them. Each action takes the selected run from currentRun, does its work and calls
 * reload, which queries again with the shared ReportCondition and the sort order in m_order. Other
 * windows get their input through globals such as FormMode and CurrentWagesListID, so these must
 * be set before openWindow. Since ReportCondition is also used by the entry window, OpenClick
 * saves and restores it.
 */
#include "wages/UntWagesList.h"

#include "wages/WageReportMenu.h"
#include "wages/WagesRuns.h"

#include "core/FormHelpers.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Titles and SortColumns run in parallel. Entry 0 is the run id, which is not shown, so grid
// section 0 belongs to entry 1.
const QStringList Titles { QString(), QStringLiteral("工资表名称"), QStringLiteral("建表人"),
    QStringLiteral("建表日期") };
const QStringList SortColumns { QStringLiteral("w.WagesListID"), QStringLiteral("w.WagesListName"),
    QStringLiteral("p.PersonnelName"), QStringLiteral("w.AccountData") };

} // namespace

TFrmWagesList::TFrmWagesList(QWidget *parent)
    : TWageDialog(
        QStringLiteral("FrmWagesList"), QStringLiteral("工资发放目录"), QStringLiteral("<工固>工资发放目录"), parent)
{
    m_list.setConnection(&DM->accountSet());
    // The directory opens on every run.
    ReportCondition = {};
    auto *layout = new QVBoxLayout(this);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGridZebra(DBGrid);
    m_model = new platform::DataSetModel(&m_list, this);
    m_model->bindView(DBGrid);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    PanEdit = wages::AddButton(
        this, buttons, QStringLiteral(" 编 辑(&E)"), [this] { wages::PopUpBelow(PopupEdit, PanEdit); });
    PanReport = wages::AddButton(
        this, buttons, QStringLiteral(" 报 表(&F)"), [this] { wages::PopUpBelow(PopupReport, PanReport); });
    PanPrint = wages::AddButton(this, buttons, QStringLiteral("打印(&P)"), [this] { PrintClick(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(40702); });
    wages::AddButton(this, buttons, QStringLiteral("退出(&Q)"), [this] { accept(); });
    layout->addLayout(buttons);

    PopupEdit = new QMenu(this);
    const auto add = [this](const QString &caption, void (TFrmWagesList::*handler)(), bool needsRows) {
        QAction *action = PopupEdit->addAction(caption);
        connect(action, &QAction::triggered, this, handler);
        // Actions that need a selected run are collected for refreshMenus to switch off on an
        // empty list. "打开" is not among them, because OpenClick has its own answer to an empty
        // list.
        if (needsRows)
            m_rowActions.append(action);
    };
    add(QStringLiteral("复制(&C)"), &TFrmWagesList::CopyClick, true);
    add(QStringLiteral("新增(&N)"), &TFrmWagesList::NewClick, false);
    add(QStringLiteral("修改(&M)"), &TFrmWagesList::EditClick, true);
    add(QStringLiteral("删除(&D)"), &TFrmWagesList::DeleteClick, true);
    add(QStringLiteral("打开(&W)"), &TFrmWagesList::OpenClick, false);
    add(QStringLiteral("筛选(&F)"), &TFrmWagesList::FilterClick, false);
    add(QStringLiteral("刷新(&R)"), &TFrmWagesList::RefreshClick, false);
    add(QStringLiteral("打印(&P)"), &TFrmWagesList::PrintClick, true);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupEdit->popup(DBGrid->viewport()->mapToGlobal(at)); });
    PopupReport = wages::BuildReportMenu(
        this, [this] { return currentRun(); }, [this] { reload(currentRun()); }, true);
    connect(DBGrid, &QTableView::doubleClicked, this, [this] { OpenClick(); });
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { TitleClick(column); });
    reload();
    resize(640, 420);
}

int TFrmWagesList::currentRun() const
{
    // 0 stands for no selected run, and callers test for it before using the id.
    if (!m_list.isActive() || m_list.isEmpty())
        return 0;
    return m_list.fieldByName(QStringLiteral("WagesListID")).asInteger();
}

void TFrmWagesList::reload(int keepRun)
{
    m_list.setSql(wages::DirectorySql(ReportCondition, m_order), ReportCondition.values);
    m_list.open();
    // With 0 no row is looked up, and the cursor stays where open() leaves it.
    if (keepRun)
        m_list.locate(QStringLiteral("WagesListID"), keepRun);
    QList<platform::DataSetModel::Column> columns;
    for (int i = 1; i < Titles.size(); ++i) {
        QString title = Titles.at(i);
        if (i == m_sortColumn)
            title += m_ascending ? QStringLiteral("▲") : QStringLiteral("▼");
        // Cuts the two-character table alias, since the dataset's fields go by the bare name:
        // "w.WagesListName" becomes "WagesListName".
        columns.append({ SortColumns.at(i).mid(2), title, 160, true });
    }
    m_model->setColumns(columns);
    refreshMenus();
}

void TFrmWagesList::refreshMenus()
{
    const bool rows = currentRun() != 0;
    for (QAction *action : m_rowActions)
        action->setEnabled(rows);
    PanReport->setEnabled(rows);
    // Printing also needs the print window to be registered, so the button can be off while the
    // list has rows.
    PanPrint->setEnabled(rows && WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
}

void TFrmWagesList::CopyClick()
{
    const int run = currentRun();
    if (!run || !wages::Confirm(QStringLiteral("您是真的要复制这个工资表吗？")))
        return;
    const int copy = wages::CopyRun(DM->accountSet(), run);
    ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("已经复制完成！"), QStringLiteral("确 定"));
    // The cursor moves to the new copy, not back to the run it was made from.
    reload(copy);
}

void TFrmWagesList::NewClick()
{
    // TFrmNewWages serves several tasks, told apart by FormMode: 3 here, 1 in EditClick and 2 for
    // the formulas opened from TFrmWagesIn.
    FormMode = 3;
    WindowRegistry::openWindow(QStringLiteral("TFrmNewWages"));
    reload(currentRun());
}

void TFrmWagesList::EditClick()
{
    const int run = currentRun();
    if (!run)
        return;
    FormMode = 1;
    CurrentWagesListID = run;
    WindowRegistry::openWindow(QStringLiteral("TFrmNewWages"));
    reload(run);
}

void TFrmWagesList::DeleteClick()
{
    const int run = currentRun();
    if (!run || !wages::Confirm(QStringLiteral("您是真的要删除这个工资表吗？")))
        return;
    wages::DeleteRun(DM->accountSet(), run);
    // The deleted run can no longer be located, so no id is passed.
    reload();
}

void TFrmWagesList::OpenClick()
{
    const int run = currentRun();
    // With no run to open, the filter is offered instead, as it may be what emptied the list.
    if (!run) {
        FilterClick();
        return;
    }
    // The entry window starts unfiltered; the directory's filter comes back after.
    const SqlCondition directoryFilter = ReportCondition;
    ReportCondition = {};
    CurrentWagesListID = run;
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesIn"));
    // Must come before reload, which reads ReportCondition; the entry window empties it on
    // closing.
    ReportCondition = directoryFilter;
    // Uses the global and not the local run: the user may have switched runs in the entry window,
    // and the cursor then follows to that one.
    reload(CurrentWagesListID);
}

void TFrmWagesList::FilterClick()
{
    ReportTitle = QStringLiteral("工资目录筛选");
    FormMode = 3;
    ReportKind = QStringLiteral("b");
    const QStringList captions { QStringLiteral("工资表名称"), QStringLiteral("建表人"), QStringLiteral("建表日期") };
    // The fields carry the same table aliases as SortColumns, because the condition goes into the
    // same directory query.
    const QStringList fields { QStringLiteral("w.WagesListName"), QStringLiteral("p.PersonnelName"),
        QStringLiteral("w.AccountData") };
    for (int i = 0; i < captions.size(); ++i) {
        // The filter window reads its slots from 1, so list entry 0 goes to slot 1 and FormMode 3
        // covers them all.
        ReportCaptions[i + 1] = captions.at(i);
        ReportFields[i + 1] = fields.at(i);
    }
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesFilter"));
    reload();
}

void TFrmWagesList::RefreshClick()
{
    // Drops the filter but keeps the selected run and the sort order.
    ReportCondition = {};
    reload(currentRun());
}

void TFrmWagesList::PrintClick()
{
    FormKind = QStringLiteral("WageList");
    ReportTitle = QStringLiteral("工资发放目录");
    PrintGrid = DBGrid;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    // The pointer is valid for the print window only while this call lasts; clearing it keeps a
    // later print from reaching a grid that may be gone.
    PrintGrid = nullptr;
}

void TFrmWagesList::TitleClick(int section)
{
    const int column = section + 1;
    if (column >= SortColumns.size())
        return;
    // A new column starts ascending. Clicking column 2 while it is sorted ascending gives !(true
    // && true), so descending; the next click gives !(true && false), ascending again.
    // m_sortColumn must still hold the old column here.
    m_ascending = !(m_sortColumn == column && m_ascending);
    m_sortColumn = column;
    m_order
        = QStringLiteral(" ORDER BY ") + SortColumns.at(column) + (m_ascending ? QString() : QStringLiteral(" DESC"));
    reload(currentRun());
}

bool TFrmWagesList::formKeyDown(QKeyEvent *event)
{
    const bool open = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!DBGrid->hasFocus() || !open || event->modifiers() != Qt::NoModifier)
        return false;
    OpenClick();
    return true;
}

void TFrmWagesList::closing()
{
    // Leaves no directory filter behind in the shared condition for the next window that reads it.
    ReportCondition = {};
    m_list.close();
}
