/*
 * Runs the list dialog for incompatibility records on top of the shared DM->QryGeneral dataset.
 * The constructor builds the grid, begins an operation log entry and opens the list. New and Edit
 * run a modal TFrmTabooInfo, after which the list is queried again and the cursor is put back on
 * the record concerned. Delete goes straight to the database and reloads in the same way. done()
 * ends the log entry and closes the dataset, and it must do so once per dialog.
 */
#include "retail/UntTaboo.h"

#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/KvQuery.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSetModel.h"
#include "retail/TabooRecords.h"
#include "retail/UntTabooInfo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using platform::DataSet;

namespace {

// The dataset belongs to DM, not to this dialog, so its SQL and cursor are shared with other code
// that uses QryGeneral.
DataSet &List()
{
    return DM->QryGeneral;
}

} // namespace

TFrmTaboo::TFrmTaboo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTaboo"));
    setWindowTitle(QStringLiteral("配伍禁忌设置"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    auto add = [this, buttons](const QString &caption, const QString &name) {
        auto *button = new TKvPanel(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    PanelNew = add(QStringLiteral("新增(&A)"), QStringLiteral("PanelNew"));
    PanelEdit = add(QStringLiteral("修改(&M)"), QStringLiteral("PanelEdit"));
    PanelDel = add(QStringLiteral("删除(&D)"), QStringLiteral("PanelDel"));
    PanelPrint = add(QStringLiteral("打印预览(&P)"), QStringLiteral("PanelPrint"));
    PanelHelp = add(QStringLiteral("帮助(&H)"), QStringLiteral("PanelHelp"));
    PanelQuit = add(QStringLiteral("退出(&Q)"), QStringLiteral("PanelQuit"));
    layout->addLayout(buttons);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(DBGrid1, 1);
    m_model = new platform::DataSetModel(&List(), this);
    m_model->setColumns({ { QStringLiteral("Item"), QStringLiteral("编码"), 70, true },
        { QStringLiteral("Content"), QStringLiteral("配伍禁忌原因"), 260, true },
        { QStringLiteral("WareList"), QStringLiteral("禁忌货品"), 260, true } });
    m_model->bindView(DBGrid1);
    connect(PanelNew, &QPushButton::clicked, this, &TFrmTaboo::PanelNewClick);
    connect(PanelEdit, &QPushButton::clicked, this, &TFrmTaboo::PanelEditClick);
    connect(PanelDel, &QPushButton::clicked, this, &TFrmTaboo::PanelDelClick);
    connect(PanelPrint, &QPushButton::clicked, this, &TFrmTaboo::PanelPrintClick);
    connect(PanelHelp, &QPushButton::clicked, this, [] { HelpContext(710); });
    connect(PanelQuit, &QPushButton::clicked, this, &QDialog::reject);
    // On an empty list a double click starts a new record, because there is no row to edit.
    connect(
        DBGrid1, &QTableView::doubleClicked, this, [this] { List().isEmpty() ? PanelNewClick() : PanelEditClick(); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto menuItem = [this](const QString &caption, void (TFrmTaboo::*handler)()) {
        QAction *action = PopupMenu1->addAction(caption);
        // The sound is played here so that the handlers stay free of it. The buttons connect to
        // the same handlers directly.
        connect(action, &QAction::triggered, this, [this, handler] {
            PlayActionSound(3);
            (this->*handler)();
        });
        return action;
    };
    MiNew = menuItem(QStringLiteral("新增配伍禁忌(&N)"), &TFrmTaboo::PanelNewClick);
    MiEdit = menuItem(QStringLiteral("修改配伍禁忌(&E)"), &TFrmTaboo::PanelEditClick);
    MiDel = menuItem(QStringLiteral("删除配伍禁忌(&D)"), &TFrmTaboo::PanelDelClick);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // Just the bare keys count: with a modifier held, such as Shift+F1, the handler returns false
    // before it looks at the key.
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (event->modifiers() != Qt::NoModifier)
            return false;
        if (event->key() == Qt::Key_F1) {
            PanelHelp->click();
            return true;
        }
        if (event->key() == Qt::Key_F3) {
            PanelQuit->click();
            return true;
        }
        return false;
    });
    // The text is set before the entry is begun. The returned id is kept so that done() can end
    // this same entry.
    LogContent = QStringLiteral("<系统管理>配伍禁忌设置");
    m_logId = BeginOperationLog();
    openList();
}

TFrmTaboo::~TFrmTaboo()
{
    // Covers a dialog destroyed without being closed first, so the log entry still ends and the
    // dataset is still closed.
    if (!m_closed)
        done(QDialog::Rejected);
}

void TFrmTaboo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Large);
    // Preview opens its window by name through the registry, so the button is enabled only when
    // that name is registered.
    PanelPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
}

// Sets the query again and reopens it, then moves to the given item. With 0, the default, no
// search is made. The buttons are refreshed last because they depend on whether rows came back.
void TFrmTaboo::openList(int item)
{
    DataSet &list = List();
    list.setSql(QStringLiteral("SELECT Item, Content, WareList FROM Taboo ORDER BY Item"));
    list.open();
    if (item > 0)
        list.locate(QStringLiteral("Item"), item);
    enableButtons();
}

void TFrmTaboo::enableButtons()
{
    const bool rows = !List().isEmpty();
    PanelEdit->setEnabled(rows);
    PanelDel->setEnabled(rows);
    MiEdit->setEnabled(rows);
    MiDel->setEnabled(rows);
}

// The dialog hands its result back through TabooShownItem, which is read after the modal run while
// the object still exists. If a new record is saved as 12, the field holds "12" and the list moves
// to item 12. If New is cancelled the field is still empty, toInt() gives 0 and no row is searched
// for.
void TFrmTaboo::openRecord(const QString &mode)
{
    TFrmTabooInfo dialog;
    dialog.TabooMode = mode;
    if (mode != QLatin1String("New")) {
        dialog.TabooShownItem = List().value(QStringLiteral("Item")).toString();
        dialog.TabooShownContent = List().value(QStringLiteral("Content")).toString();
    }
    RunKvModal(dialog);
    openList(dialog.TabooShownItem.toInt());
}

void TFrmTaboo::PanelNewClick()
{
    openRecord(QStringLiteral("New"));
}

void TFrmTaboo::PanelEditClick()
{
    if (List().isEmpty())
        return;
    openRecord(QStringLiteral("Edit"));
}

void TFrmTaboo::PanelDelClick()
{
    DataSet &list = List();
    if (list.isEmpty())
        return;
    const int item = list.value(QStringLiteral("Item")).toInt();
    // Finds the row to return to after the deletion. With items 3, 7 and 9 and the cursor on 7,
    // previous becomes 3. next() then restores the cursor, so answering no leaves the selection on
    // 7. At record number 0 previous stays 0 and the reload does no search.
    int previous = 0;
    if (list.recNo() > 0) {
        list.prior();
        previous = list.value(QStringLiteral("Item")).toInt();
        list.next();
    }
    PlayActionSound(5);
    if (ShowMsgBox(QString(), QStringLiteral("Q"), QStringLiteral("真的要删除？"), QStringLiteral("确定"),
            QStringLiteral("取消"))
        == 1) {
        retail::DeleteTaboo(DM->accountSet(), item);
        openList(previous);
    }
    enableButtons();
}

void TFrmTaboo::PanelPrintClick()
{
    FormKind = QStringLiteral("Taboo");
    DM->DsGeneral = &List();
    // PrintGrid points at this dialog's grid only while openWindow runs and is cleared afterwards.
    // FormKind and DsGeneral keep the values set here.
    PrintGrid = DBGrid1;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

// Reached from accept(), reject() and the destructor. The flag makes the clean-up run on the first
// call only.
void TFrmTaboo::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        EndOperationLog(m_logId);
        List().close();
    }
    QDialog::done(result);
}
