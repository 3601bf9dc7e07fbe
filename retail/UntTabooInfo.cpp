/*
 * Edits or shows one incompatibility record together with its list of wares. The wares are not
 * changed in place: startRecord() puts them in a work table, the grid and the pick list change
 * that table through DM->QryTabooList, and saveRecord() passes its name to SaveTaboo. done()
 * closes the dataset and drops the table. The caller must set TabooMode ("New", "Edit" or "Show")
 * and the TabooShown fields before the first show, because that is when they are read.
 */
#include "retail/UntTabooInfo.h"

#include "core/EllipsisDelegate.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/KvQuery.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "core/UntPrintProgress.h"
#include "platform/dataset/DataSetModel.h"
#include "retail/TabooRecords.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

using platform::DataSet;

namespace {

// The grid model and the methods below share this one dataset of DM, so two of these dialogs open
// together would work on the same one.
DataSet &Wares()
{
    return DM->QryTabooList;
}

void warn(const QString &text)
{
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"), text, QStringLiteral("确定"));
}

} // namespace

TFrmTabooInfo::TFrmTabooInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTabooInfo"));
    buildUi();
    // The global names the latest dialog constructed. done() and the destructor clear it only
    // while it still points at this object.
    FrmTabooInfo = this;
}

TFrmTabooInfo::~TFrmTabooInfo()
{
    if (!m_closed)
        done(QDialog::Rejected);
    if (FrmTabooInfo == this)
        FrmTabooInfo = nullptr;
}

void TFrmTabooInfo::buildUi()
{
    setWindowTitle(QStringLiteral("配伍禁忌"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    auto *code = new QHBoxLayout;
    code->addWidget(new QLabel(QStringLiteral("编码："), this));
    LblCode = new QLabel(this);
    LblCode->setObjectName(QStringLiteral("LblCode"));
    code->addWidget(LblCode, 1);
    layout->addLayout(code);
    layout->addWidget(new QLabel(QStringLiteral("配伍禁忌原因："), this));
    MemContent = new QPlainTextEdit(this);
    MemContent->setObjectName(QStringLiteral("MemContent"));
    MemContent->setMaximumHeight(80);
    InstallIllegalCharFilter(MemContent);
    layout->addWidget(MemContent);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->installEventFilter(this);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_model = new platform::DataSetModel(&Wares(), this);
    m_model->setColumns({ { QStringLiteral("WareCode"), QStringLiteral("货品编码"), 70, false },
        { QStringLiteral("WareName"), QStringLiteral("货品名称"), 100, true },
        { QStringLiteral("Unit"), QStringLiteral("单位"), 30, true },
        { QStringLiteral("Standard"), QStringLiteral("货品规格"), 100, true },
        { QStringLiteral("Type"), QStringLiteral("剂型"), 100, true },
        { QStringLiteral("Trademark"), QStringLiteral("商标"), 100, true },
        { QStringLiteral("Home"), QStringLiteral("生产厂家"), 100, true },
        { QStringLiteral("ReMark"), QStringLiteral("备注"), 200, true } });
    m_model->bindView(DBGrid1);
    auto *cells = new TEllipsisDelegate(DBGrid1);
    cells->setEllipsisColumns({ m_model->columnOf(QStringLiteral("WareCode")) });
    // The cell button, a double click and F5 lead to the same pick list, and each path checks for
    // "Show" itself.
    cells->onEllipsis = [this](const QModelIndex &) {
        if (TabooMode != QLatin1String("Show"))
            PickWares();
    };
    DBGrid1->setItemDelegate(cells);
    // Qt delivers mouse events to the viewport but key presses to the view, so eventFilter() has
    // to be installed on both.
    DBGrid1->viewport()->installEventFilter(this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MiAppend = PopupMenu1->addAction(QStringLiteral("新增(F4)"));
    MiDelete = PopupMenu1->addAction(QStringLiteral("删除(F3)"));
    connect(MiAppend, &QAction::triggered, this, &TFrmTabooInfo::AddWareRow);
    // The sound is added here because DeleteWareRow() does not play it, whereas AddWareRow() plays
    // its own.
    connect(MiDelete, &QAction::triggered, this, [this] {
        PlayActionSound(3);
        DeleteWareRow();
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    layout->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    PanelNew = new TKvPanel(QStringLiteral("新增(&N)"), this);
    PanelOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanelCancel = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    for (TKvPanel *button : { PanelNew, PanelOk, PanelCancel })
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(PanelOk, &QPushButton::clicked, this, &TFrmTabooInfo::PanelOkClick);
    connect(PanelNew, &QPushButton::clicked, this, &TFrmTabooInfo::PanelNewClick);
    connect(PanelCancel, &QPushButton::clicked, this, &TFrmTabooInfo::PanelCancelClick);
}

// The record is loaded here and not in the constructor because callers fill in TabooMode after
// constructing the dialog. A dialog can receive further show events, and the flag keeps them from
// loading the record again over the user's changes.
void TFrmTabooInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    ApplyWindowColors(this, WindowFamily::Dialog);
    if (!DM->TblLookup.isActive())
        DM->TblLookup.open();
    startRecord();
}

// Runs on the first show and again from PanelNewClick(). For "New" the number comes from
// NextTabooItem, but the work table is requested with 0. For an edit of "8", TabooItem and the
// requested number are both 8.
void TFrmTabooInfo::startRecord()
{
    auto &db = DM->accountSet();
    const bool show = TabooMode == QLatin1String("Show");
    if (TabooMode == QLatin1String("New")) {
        setWindowTitle(QStringLiteral("新增配伍禁忌"));
        TabooItem = retail::NextTabooItem(db);
    } else {
        setWindowTitle(show ? QStringLiteral("显示配伍禁忌") : QStringLiteral("修改配伍禁忌"));
        TabooItem = TabooShownItem.toInt();
    }
    // The table is created once per dialog and refilled for later records, so done() has a single
    // table to drop.
    if (TabooWorkTable.isEmpty())
        TabooWorkTable = retail::CreateTabooWorkTable(db, TabooMode == QLatin1String("New") ? 0 : TabooItem);
    else
        retail::RefillTabooWorkTable(db, TabooWorkTable, TabooMode == QLatin1String("New") ? 0 : TabooItem);
    // Has to follow the create or refill step, since its SQL names the work table.
    openWares();
    LblCode->setText(QString::number(TabooItem));
    // Trimming also removes the line end that saveRecord() puts after the last line.
    MemContent->setPlainText(TabooShownContent.trimmed());
    MemContent->setReadOnly(show);
    // A double click picks wares instead of opening the cell.
    DBGrid1->setEditTriggers(show ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::SelectedClicked);
    // These cover the menu only; the F3, F4 and F5 keys are blocked for "Show" in eventFilter().
    MiAppend->setEnabled(!show);
    MiDelete->setEnabled(!show);
    PopupMenu1->menuAction()->setVisible(!show);
    PanelOk->setVisible(!show);
    PanelNew->setVisible(!show);
}

// Requires TabooWorkTable to be set. Wares inserted or deleted by direct SQL do not pass through
// the dataset, so PickWares() and DeleteWareRow() call this to make the grid show them.
void TFrmTabooInfo::openWares()
{
    DataSet &wares = Wares();
    wares.setSql(QStringLiteral("SELECT WareCode, Item FROM %1 ORDER BY WareCode").arg(TabooWorkTable));
    wares.setTableName(TabooWorkTable);
    wares.open();
}

// Returns false before anything is saved if the reason or the ware list is empty, with the focus
// moved to the part to fill in. The callers then keep the dialog open on the same record.
bool TFrmTabooInfo::saveRecord()
{
    if (MemContent->toPlainText().trimmed().isEmpty()) {
        warn(QStringLiteral("禁忌原因不能为空，请填写！"));
        MemContent->setFocus();
        return false;
    }
    DataSet &wares = Wares();
    // A row still being edited exists only in the dataset. It must be posted before the check
    // below and SaveTaboo read the work table.
    if (wares.isEditing())
        wares.post();
    // Rows without a ware code do not count, so a list made up of one blank appended row is
    // refused.
    if (!DM->accountSet().exists(QStringLiteral("SELECT 1 FROM %1 WHERE WareCode <> ''").arg(TabooWorkTable))) {
        warn(QStringLiteral("禁忌货品列表不能为空，请填写货品！"));
        DBGrid1->setFocus();
        return false;
    }
    PlayActionSound(2);
    QString content;
    // The editor separates lines with a bare line feed, while the text is saved with CR LF after
    // each line, the last included: "a\nb" becomes "a\r\nb\r\n".
    for (const QString &line : MemContent->toPlainText().split(QLatin1Char('\n')))
        content += line + QStringLiteral("\r\n");
    const int saved = retail::SaveTaboo(DM->accountSet(),
        TabooMode == QLatin1String("New") ? retail::TabooSaveMode::New : retail::TabooSaveMode::Edit, TabooItem,
        content, TabooWorkTable);
    // The number goes back to the caller here; TFrmTaboo uses it to find the saved row.
    if (saved > 0)
        TabooShownItem = QString::number(saved);
    return true;
}

void TFrmTabooInfo::PanelOkClick()
{
    if (TabooMode == QLatin1String("Show") || !saveRecord())
        return;
    accept();
}

// Saves the current record, then reuses the open dialog for a new one. The content is cleared
// first because startRecord() copies it into the memo. TabooShownItem is left alone, so cancelling
// the new record still returns the caller to the last saved one.
void TFrmTabooInfo::PanelNewClick()
{
    if (TabooMode == QLatin1String("Show") || !saveRecord())
        return;
    TabooMode = QStringLiteral("New");
    TabooShownContent.clear();
    startRecord();
    MemContent->setFocus();
}

void TFrmTabooInfo::PanelCancelClick()
{
    PlayActionSound(2);
    reject();
}

void TFrmTabooInfo::AddWareRow()
{
    PlayActionSound(3);
    Wares().append();
}

// Lets the user pick several wares and inserts them into the work table. Codes already in that
// table are left out of the query, so they are not offered a second time.
void TFrmTabooInfo::PickWares()
{
    TKvLookUp lookup;
    lookup.Caption = QStringLiteral("请选择货品");
    lookup.AssignField = QStringLiteral("WareCode");
    lookup.FieldNames = QStringLiteral("WareCode,WareName,Unit");
    lookup.FieldCaptions = QStringLiteral("货品编码,货品名称,货品单位");
    lookup.FlagFieldName = QStringLiteral("DetailFlag");
    lookup.BtnAll = QStringLiteral("查找全部");
    lookup.BtnGood = QStringLiteral("条件查询");
    lookup.BtnCheckAll = QStringLiteral("全部选定");
    lookup.BtnConfirm = QStringLiteral("确定");
    lookup.BtnExit = QStringLiteral("退出");
    lookup.ExistMulti = true;
    QStringList picked;
    lookup.ExecuteMulti(picked,
        QStringLiteral("SELECT DetailFlag, WareCode, WareName, Unit FROM WareFile WHERE StopFlag = 0 "
                       "AND DetailFlag = 1 AND WareCode NOT IN (SELECT WareCode FROM %1)")
            .arg(TabooWorkTable),
        {}, {});
    if (picked.isEmpty())
        return;
    {
        // The inner block ends the notice's lifetime before the list is reloaded.
        TWaitNotice wait(this, QStringLiteral("正在插入数据，请稍等..."));
        // One INSERT runs per code, so three picked wares give three rows with the same TabooItem.
        for (const QString &code : picked)
            DM->accountSet().exec(QStringLiteral("INSERT INTO %1 (Item, WareCode) VALUES (?, ?)").arg(TabooWorkTable),
                { TabooItem, code });
    }
    openWares();
}

void TFrmTabooInfo::DeleteWareRow()
{
    DataSet &wares = Wares();
    // An appended row that was never posted is not in the work table, so it is cancelled without a
    // question or a DELETE.
    if (wares.state() == platform::DataSetState::Insert) {
        wares.cancel();
        return;
    }
    if (wares.isEmpty())
        return;
    PlayActionSound(5);
    if (ShowMsgBox(QString(), QStringLiteral("Q"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
            QStringLiteral("退出"))
        != 1)
        return;
    // The position is read before the reload, which starts the cursor afresh. Deleting at position
    // 4 moves to 3, and deleting at 0 gives max(-1, 0) = 0.
    const int row = wares.recNo();
    DM->accountSet().exec(QStringLiteral("DELETE FROM %1 WHERE WareCode = ?").arg(TabooWorkTable),
        { wares.value(QStringLiteral("WareCode")) });
    openWares();
    if (!wares.isEmpty())
        wares.moveTo(std::max(row - 1, 0));
}

bool TFrmTabooInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick
        && TabooMode != QLatin1String("Show")) {
        const QModelIndex at = DBGrid1->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // Only a double click in the code column is consumed. One outside the cells gives an
        // invalid index with column -1 and falls through to the default handling.
        if (at.column() == m_model->columnOf(QStringLiteral("WareCode"))) {
            PickWares();
            return true;
        }
    }
    // Returning true stops the grid from also handling the key, for example as the start of a cell
    // edit.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && TabooMode != QLatin1String("Show")) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F4) {
            AddWareRow();
            return true;
        }
        if (key == Qt::Key_F3) {
            DeleteWareRow();
            return true;
        }
        if (key == Qt::Key_F5) {
            PickWares();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The clean-up runs once, whether it comes from accept(), reject() or the destructor. The dataset
// is closed before the table it reads is dropped.
void TFrmTabooInfo::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        Wares().close();
        if (!TabooWorkTable.isEmpty()) {
            // A failed drop must not keep the dialog from closing. As the destructor can also lead
            // here, an exception that escaped it would end the program.
            try {
                retail::DropTabooWorkTable(DM->accountSet(), TabooWorkTable);
            } catch (const std::exception &) {
            }
        }
        if (FrmTabooInfo == this)
            FrmTabooInfo = nullptr;
    }
    QDialog::done(result);
}

// Shows a record read-only, possibly while another of these dialogs is open. The constructor
// overwrites the global and done() clears it, so the earlier pointer is saved first and put back
// after the modal run. The destructor then leaves it alone, because it no longer points at the
// local dialog.
void ShowTabooRecord(int item, const QString &content)
{
    ITabooInfoWindow *previous = FrmTabooInfo;
    TFrmTabooInfo dialog;
    dialog.TabooMode = QStringLiteral("Show");
    dialog.TabooShownItem = QString::number(item);
    dialog.TabooShownContent = content;
    RunKvModal(dialog);
    FrmTabooInfo = previous;
}
