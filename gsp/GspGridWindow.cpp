/*
 * Edits one register record at a time in a grid whose dataset runs over a scratch table. FormShow
 * settles the kind, creates the scratch, opens the dataset and binds the model; FormClose closes
 * and drops them again. The state steers the buttons: New leads to saveNew, Viewing is read-only,
 * Editing leads to saveEdit, and in the last two m_loaded names the stored record. Saves, loads
 * and deletes change the tables by SQL, past the dataset, so an open line is posted or cancelled
 * beforehand, and reopenLines makes the grid show what the scratch then holds.
 */
#include "gsp/GspGridWindow.h"

#include "core/GridEditing.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MiniCalc.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "gsp/GspCellKeys.h"
#include "gsp/GspLookups.h"
#include "gsp/GspNumbering.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using platform::DataSet;

TGspGridWindow::TGspGridWindow(QWidget *parent)
    : TGspFrame(parent)
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->installEventFilter(this);
    FilterIllegalCharsInCells(DBGrid1);
    body()->addWidget(DBGrid1, 1);
    body()->addWidget(NewGridKeysLine(this));
    InstallNewLineKeys(DBGrid1, [this] { AppendLine(); });
    PmuAddandDel = new QMenu(this);
    QAction *append = PmuAddandDel->addAction(QStringLiteral("新增(F4)"));
    QAction *remove = PmuAddandDel->addAction(QStringLiteral("删除(F3)"));
    connect(append, &QAction::triggered, this, &TGspGridWindow::AppendLine);
    connect(remove, &QAction::triggered, this, &TGspGridWindow::DeleteLine);
    // The position arrives in viewport coordinates, as for any scroll area, so it is mapped from
    // the viewport; mapping from the grid itself would shift the menu by the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this, remove](const QPoint &at) {
        if (State() == GspState::Viewing)
            return;
        remove->setEnabled(lineCount() > 0);
        PmuAddandDel->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { CellAction(); });
    m_calc = new TMiniCalc(this);
}

TGspGridWindow::~TGspGridWindow()
{
    // Virtual calls made from here still reach this class's overrides, such as FormClose, and
    // m_kind still exists. From the base destructor neither would hold.
    closeDown();
}

platform::db::Connection &TGspGridWindow::db() const
{
    return DM->accountSet();
}

void TGspGridWindow::FormShow()
{
    // kindOf is pure virtual, so it can't be asked in the constructor. Everything below, and
    // Lines() itself, depends on m_kind being set.
    m_kind = kindOf();
    if (rules().writesLog)
        beginLog(GspTitle);
    DM->TblLookup.close();
    DM->TblLookup.open();
    DM->TblPersonnel.close();
    DM->TblPersonnel.open();
    DM->TblCorpCode.close();
    DM->TblCorpCode.open();
    // The scratch must exist before the dataset is pointed at it, since both the SQL and the table
    // name use the name filled in here.
    CreateGspScratch(db(), GspRegisterOf(m_kind.code), TempTableName);
    Lines().close();
    Lines().setSql(GspScratchSql(GspRegisterOf(m_kind.code), TempTableName));
    Lines().setTableName(TempTableName);
    const QString identity = GspRegisterOf(m_kind.code).identity;
    Lines().setKeyFields({ identity });
    Lines().setAutoFields({ identity });
    Lines().open();
    m_model = new platform::DataSetModel(&Lines(), this);
    QList<platform::DataSetModel::Column> columns;
    for (const GspGridColumn &column : m_kind.columns)
        columns << platform::DataSetModel::Column { column.field, column.caption, column.width, column.readOnly };
    m_model->setColumns(columns);
    m_model->bindView(DBGrid1);
    DrawGridZebra(DBGrid1);
    // The view gets its selection model together with its model, so this connection has to follow
    // bindView. Only a change of column counts: going from column 3 to 4 leaves 3 and enters 4,
    // while moving down within column 3 does neither. With no previous cell there is only an
    // entry.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            if (previous.isValid() && previous.column() != current.column())
                columnLeft(previous.column());
            if (current.isValid() && (!previous.isValid() || previous.column() != current.column()))
                columnEntered(current.column());
        });
    startNew();
}

// A line being inserted is not in the scratch table yet, so it is added by hand: three posted
// lines and one in Insert state give 4. Without a scratch the answer is 0 and no query is run.
int TGspGridWindow::lineCount() const
{
    return TempTableName.isEmpty()
        ? 0
        : GspScratchLineCount(db(), TempTableName) + (Lines().state() == platform::DataSetState::Insert ? 1 : 0);
}

// The controls are enabled again even when the reopening fails, because attempt returns false
// instead of skipping the last line.
void TGspGridWindow::reopenLines()
{
    Lines().disableControls();
    attempt([this] {
        Lines().close();
        Lines().open();
    });
    Lines().enableControls();
}

void TGspGridWindow::startNew()
{
    m_loaded = {};
    // This number is only a preview. SaveNewGspRecord works it out again under the numbering lock,
    // so the stored number can differ if another record was saved meanwhile.
    showNewNumber(NextGspNo(db(), GspRegisterOf(m_kind.code), CurrentUnitSign));
    clearHead();
    setState(GspState::New);
}

void TGspGridWindow::stateChanged()
{
    const bool editable = State() != GspState::Viewing;
    // No editor opens on a mere move, so moving the current cell never writes into another line.
    DBGrid1->setEditTriggers(editable
            ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
            : QAbstractItemView::NoEditTriggers);
    enableHead(editable);
}

// The store functions read the scratch table, where an unposted line does not appear, so each save
// starts here and stops if posting fails.
bool TGspGridWindow::PostLines()
{
    return attempt([this] {
        if (Lines().isEditing())
            Lines().post();
        if (!Lines().isEmpty())
            Lines().first();
    });
}

// Also returns true for an empty scratch, where nothing is written. After a save the scratch is
// empty, and the reopening brings the grid in line with that.
bool TGspGridWindow::saveNew()
{
    if (!PostLines())
        return false;
    const QString saveDate = rules().saveDateIsLoginDate ? LoginDate : QDate::currentDate().toString(Qt::ISODate);
    QString number;
    const bool saved = attempt([&] {
        number = SaveNewGspRecord(
            db(), GspRegisterOf(m_kind.code), TempTableName, CurrentUnitSign, CurrentUserCode, saveDate, headValues());
    });
    if (saved)
        reopenLines();
    return saved;
}

// m_loaded supplies the number, shop, date and lister, so the edit replaces the very record that
// was loaded. The scratch keeps its lines; PnlEditClick does the reopening.
bool TGspGridWindow::saveEdit()
{
    if (!PostLines())
        return false;
    return attempt(
        [this] { SaveEditedGspRecord(db(), GspRegisterOf(m_kind.code), TempTableName, m_loaded, headValues()); });
}

QString TGspGridWindow::pickSql(QVariantList &params) const
{
    const GspRegister &reg = GspRegisterOf(m_kind.code);
    // A save writes the same number, date, shop and lister into every line of a record, so
    // Distinct folds a record of five lines into one row of the list.
    QString sql = QStringLiteral("Select Distinct GspNo,HappenDate,(Select FullName From EnterpriseShop Where "
                                 "EnterpriseID=%1.UnitSign) as UnitName,UnitSign,GspLister From %1 ")
                      .arg(reg.table);
    if (reg.byType) {
        sql += QStringLiteral("Where GspType = ? ");
        params << reg.code;
    } else {
        // With this, the statement ends in a Where clause in both branches, and a further
        // condition can be joined with And.
        sql += QStringLiteral("Where 1 = 1 ");
    }
    return sql;
}

void TGspGridWindow::PnlFindClick()
{
    // If the grid has the focus, taking it away runs the FocusOut branch of eventFilter, which
    // posts the open line.
    PnlFind->setFocus();
    if (rules().close == GspGridRules::Close::AskToSave && State() != GspState::Viewing && lineCount() > 0
        && ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("数据未存盘，是否继续？"),
               QStringLiteral("确定"), QStringLiteral("返回"))
            != 1)
        return;
    GspPickList list;
    list.caption = QStringLiteral("查询");
    list.sql = pickSql(list.params);
    list.fields = QStringList { QStringLiteral("GspNo"), QStringLiteral("HappenDate"), QStringLiteral("UnitName") };
    list.captions = QStringList { m_kind.pickCaption, QStringLiteral("填单日期"), QStringLiteral("总分店名称") };
    // ParseGspPick reads these four by position, so the order here and there must change together.
    list.assign = QStringLiteral("GspNo,UnitSign,HappenDate,GspLister");
    QString picked;
    attempt([&] { picked = PickFromList(list); });
    if (!picked.isEmpty())
        LoadRecord(ParseGspPick(picked));
}

void TGspGridWindow::LoadRecord(const GspRecordStamp &record)
{
    // The open line belongs to the lines about to be replaced. Cancelling it keeps it from being
    // posted into the record loaded next.
    Lines().cancel();
    int lines = 0;
    if (!attempt([&] {
            lines = LoadGspRecord(db(), GspRegisterOf(m_kind.code), TempTableName, record.number, record.shop);
        }))
        return;
    // Comes before the test for 0, because the load has emptied the scratch even when it found no
    // line.
    reopenLines();
    if (lines == 0)
        return;
    // The record is noted and its lines are in the dataset before loadHead, which fills the head
    // fields from them. The state changes last, once everything shown belongs to the new record.
    m_loaded = record;
    showRecord(record.number, record.shop, record.happenDate);
    loadHead();
    setState(GspState::Viewing);
    PnlEdit->setFocus();
}

void TGspGridWindow::PnlAddClick()
{
    PnlAdd->setFocus();
    // In New the button first saves the lines on screen, and a failed save leaves them there. In
    // the other states only the scratch is emptied; the stored record is not touched.
    if (State() == GspState::New) {
        if (!saveNew())
            return;
    } else {
        Lines().cancel();
        if (!attempt([this] { ClearGspScratch(db(), TempTableName); }))
            return;
        reopenLines();
    }
    attempt([this] { startNew(); });
    DBGrid1->setFocus();
}

// One button, two roles: in Viewing it opens the record for editing, in Editing it saves and
// returns to Viewing. A failed save stays in Editing with the lines kept. In New it does nothing.
void TGspGridWindow::PnlEditClick()
{
    if (State() == GspState::Viewing) {
        setState(GspState::Editing);
        DBGrid1->setFocus();
        return;
    }
    if (State() != GspState::Editing)
        return;
    if (!saveEdit())
        return;
    reopenLines();
    setState(GspState::Viewing);
    PnlAdd->setFocus();
}

void TGspGridWindow::PnlDelClick()
{
    // A new record has no stored lines, and m_loaded is empty then.
    if (State() == GspState::New)
        return;
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), rules().deleteQuestion, QStringLiteral("确 定"),
            QStringLiteral("取 消"))
        != 1)
        return;
    Lines().cancel();
    if (!attempt([this] {
            DeleteGspRecord(db(), GspRegisterOf(m_kind.code), TempTableName, m_loaded.number, m_loaded.shop);
        }))
        return;
    reopenLines();
    attempt([this] { startNew(); });
}

void TGspGridWindow::PnlOkClick()
{
    PnlOk->setFocus();
    if (rules().okOnlyCloses || State() == GspState::Viewing) {
        close();
        return;
    }
    if (State() == GspState::New && !saveNew())
        return;
    // Saved: nothing is left to ask about.
    m_loaded = {};
    setState(GspState::Viewing);
    close();
}

void TGspGridWindow::PnlHelpClick()
{
    showHelpContext(m_kind.helpContext);
}

void TGspGridWindow::PnlPrintClick()
{
    // The kind's print order is copied, so m_kind stays unchanged. Its shop, if set, is replaced
    // with CurrentShop(); an unset one is passed on as it is.
    GspPrintOrder order = m_kind.print;
    if (order.shop)
        order.shop = CurrentShop();
    printRecord(order);
}

bool TGspGridWindow::FormCloseQuery()
{
    if (State() == GspState::Viewing || TempTableName.isEmpty())
        return true;
    // Posting first lets the count below and a save see the line still open in the grid.
    PostLines();
    if (lineCount() == 0)
        return true;
    switch (rules().close) {
    case GspGridRules::Close::Silent:
        return true;
    // Here only a new record raises the question; in Editing the window closes without one.
    case GspGridRules::Close::AskBeforeDropping:
        if (State() == GspState::Editing)
            return true;
        return ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("数据未存盘，是否退出！"),
                   QStringLiteral("确定"), QStringLiteral("返回"))
            == 1;
    // Any answer but 1 keeps the window open. After 1 it closes only if the save succeeds, so a
    // failed save does not lose the lines.
    case GspGridRules::Close::AskToSave:
        if (ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), QStringLiteral("数据是否存盘？"),
                QStringLiteral("确定"), QStringLiteral("返回"))
            != 1)
            return false;
        // An edit is saved into the loaded record, a new record as a new one.
        return State() == GspState::Editing ? saveEdit() : saveNew();
    }
    return true;
}

void TGspGridWindow::FormClose()
{
    // No dataset is set if FormShow never ran, and Lines() would then dereference null. The
    // dataset is closed before its table is dropped.
    if (m_kind.lines)
        Lines().close();
    if (!TempTableName.isEmpty()) {
        const QString scratch = TempTableName;
        // Cleared before the drop, so a second call finds no name and does not drop the table
        // again; lineCount and FormCloseQuery also take an empty name as "no scratch".
        TempTableName.clear();
        DropTempTable(db(), scratch);
    }
}

void TGspGridWindow::SelectFirstGridColumn()
{
    const QModelIndex current = DBGrid1->currentIndex();
    // Without a current cell the row is -1, which becomes row 0.
    DBGrid1->setCurrentIndex(m_model->index(std::max(current.row(), 0), 0));
}

void TGspGridWindow::AppendLine()
{
    if (State() == GspState::Viewing)
        return;
    PlayActionSound(3);
    attempt([this] { Lines().append(); });
    DBGrid1->setFocus();
    DBGrid1->setCurrentIndex(m_model->index(std::max(Lines().recNo(), 0), 0));
}

void TGspGridWindow::DeleteLine()
{
    // A first line still being inserted may leave the dataset empty, so isEditing is tested as
    // well; otherwise that line could not be removed.
    if (State() == GspState::Viewing || (Lines().isEmpty() && !Lines().isEditing()))
        return;
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
            QStringLiteral("退出"))
        != 1)
        return;
    attempt([this] { Lines().remove(); });
}

bool TGspGridWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Opening a cell editor also takes the focus from the grid, but the editor is the grid's child
    // and the line must stay open, hence the isAncestorOf test. The lines test covers events that
    // arrive before FormShow.
    if (watched == DBGrid1 && event->type() == QEvent::FocusOut && !DBGrid1->isAncestorOf(QApplication::focusWidget())
        && m_kind.lines && Lines().isActive())
        PostLines();
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows Ctrl+Delete, so neither the grid nor the frame acts on it.
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Delete)
            return true;
        if (key->modifiers() == Qt::NoModifier) {
            // These keys are consumed in Viewing too, where AppendLine and DeleteLine return at
            // once.
            switch (key->key()) {
            case Qt::Key_F4:
                AppendLine();
                return true;
            case Qt::Key_F3:
                DeleteLine();
                return true;
            case Qt::Key_F5:
                CellAction();
                return true;
            default:
                break;
            }
        }
    }
    return TGspFrame::eventFilter(watched, event);
}
