/*
 * Shows one month's return ledger in a grid and lets the user type the free texts of its lines. On
 * opening, FormShow creates a scratch table, rebuilds the stored ledgers from the bills, copies
 * the newest into the scratch table and points a shared data set at it. Grid edits stay in the
 * scratch table until SaveLedger writes them back. Reloads go through reopenLines, which also
 * notes the rows to paint as reversed. The window state decides the text colour and whether cells
 * open for editing.
 */
#include "gsp/UntGSPBackAccount.h"

#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/TempTable.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "gsp/GspCellKeys.h"
#include "gsp/GspLookups.h"
#include "gsp/ReturnLedger.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// An index into ColorPalette, not a colour value; grid rows and window labels share it.
constexpr int ReversalColor = 33;
// Position in Columns of BackCause, the first text the user types; positions 0 to 8 come from bill
// and ware data.
constexpr int FirstUserColumn = 9;

struct LedgerColumn
{
    const char *field;
    const char *caption;
    int width;
};

// FirstUserColumn and the positions 10, 11 and 12 hidden in FormShow count from 0 in this list, so
// a column inserted or moved shifts them too. CorpName, WareUnit and WareAddr must match the
// aliases in FormShow's query.
const LedgerColumn Columns[] = { { "HappenDate", "日期", 80 }, { "CorpName", "退回单位", 120 },
    { "WareCode", "货品编码", 100 }, { "WareName", "货品名称", 100 }, { "Standard", "规格", 70 },
    { "WareUnit", "单位", 70 }, { "Numb", "数量", 70 }, { "BatchNumb", "生产批号", 80 }, { "WareAddr", "生产厂家", 80 },
    { "BackCause", "退货原因", 90 }, { "AcceptResult", "验收结果", 90 }, { "DisposeResult", "处理结果", 90 },
    { "DeptManage", "部门主管", 90 }, { "WritePerson", "记录人", 90 }, { "Remark", "备注", 90 } };

// Lines of reversed bills are drawn in the reversal colour; the grid's text
// is dimmed while it is read-only.
class LedgerDelegate : public TZebraDelegate
{
public:
    LedgerDelegate(const TFrmGSPBackAccount *window, QAbstractItemView *grid)
        : TZebraDelegate(grid)
        , m_window(window)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because the colours set below overwrite its palette.
        // HighlightedText gets the same colour, so a selected reversed line still looks reversed.
        TZebraDelegate::initStyleOption(option, index);
        const QColor text = m_window->LineTextColor(index.row());
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::HighlightedText, text);
    }

private:
    const TFrmGSPBackAccount *m_window;
};

} // namespace

TFrmGSPBackAccount::TFrmGSPBackAccount(QWidget *parent)
    : TGspFrame(parent)
{
    setObjectName(QStringLiteral("FrmGSPBackAccount"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->installEventFilter(this);
    FilterIllegalCharsInCells(DBGrid1);
    body()->addWidget(DBGrid1, 1);
    // A ledger is built from the bills: the user neither adds nor removes lines.
    for (TKvPanel *panel : { PnlAdd, PnlDel, PnlOk })
        panel->hide();
    resize(1000, 560);
}

TFrmGSPBackAccount::~TFrmGSPBackAccount()
{
    // Called here because virtual calls made from the base destructor would no longer reach this
    // class's overrides.
    closeDown();
}

platform::DataSet &TFrmGSPBackAccount::Lines() const
{
    // The data set belongs to DM, not to the window, so FormShow sets its SQL, table name and key
    // anew and FormClose closes it.
    return DM->QryBackAcc;
}

void TFrmGSPBackAccount::FormShow()
{
    // Every GspKind other than 1 is treated as purchase returns.
    m_kind = GspKind == 1 ? QStringLiteral("XSTHD") : QStringLiteral("JHTHD");
    beginLog(GspTitle);
    CreateReturnLedgerScratch(DM->accountSet(), TempTableName);
    Lines().close();
    // The left join and the subselect keep a line whose ware or company is missing, with empty
    // names. ID as second sort key gives lines of one date a fixed order.
    Lines().setSql(QStringLiteral("SELECT L.*, (SELECT CorpName FROM CorpFile WHERE CorpCode = L.CorpCode) AS "
                                  "CorpName, W.WareName, W.Standard, W.Unit AS WareUnit, W.Home AS WareAddr FROM %1 L "
                                  "LEFT JOIN WareFile W ON W.WareCode = L.WareCode ORDER BY L.HappenDate, L.ID")
                       .arg(platform::db::Dialect::quoteIdentifier(TempTableName)));
    Lines().setTableName(TempTableName);
    Lines().setKeyFields({ QStringLiteral("ID") });
    Lines().setAutoFields({ QStringLiteral("ID") });
    m_model = new platform::DataSetModel(&Lines(), this);
    QList<platform::DataSetModel::Column> columns;
    int index = 0;
    // The last member is true for positions 0 to 8 and false from 9 on, which separates the bill
    // columns from the typed texts.
    for (const LedgerColumn &column : Columns)
        columns << platform::DataSetModel::Column { QString::fromLatin1(column.field),
            QString::fromUtf8(column.caption), column.width, index++ < FirstUserColumn };
    m_model->setColumns(columns);
    BuildLedger();
    ShowLedger();
    m_model->bindView(DBGrid1);
    DBGrid1->setItemDelegate(new LedgerDelegate(this, DBGrid1));
    // Hiding comes after bindView because a header can only hide sections it already has. Sales
    // returns keep the typed columns 9, 12, 13 and 14; purchase returns keep 9, 10, 11, 13 and 14.
    DBGrid1->setColumnHidden(10, m_kind == QLatin1String("XSTHD"));
    DBGrid1->setColumnHidden(11, m_kind == QLatin1String("XSTHD"));
    DBGrid1->setColumnHidden(12, m_kind == QLatin1String("JHTHD"));
    if (State() != GspState::New)
        PnlEdit->setFocus();
}

void TFrmGSPBackAccount::BuildLedger()
{
    platform::db::Connection &db = DM->accountSet();
    BuildReturnLedger(db, m_kind, CurrentUnitSign);
    const QString newest = NewestReturnLedger(db, m_kind, CurrentUnitSign);
    // Without any ledger the scratch table stays as created, and ShowLedger then finds no lines.
    if (!newest.isEmpty())
        CopyReturnLedger(db, m_kind, newest, CurrentUnitSign, TempTableName);
}

void TFrmGSPBackAccount::reopenLines()
{
    // Controls are off while the loop walks all lines, so the grid does not follow the cursor.
    // enableControls stands outside attempt so that a failed reopen still switches them on again.
    Lines().disableControls();
    attempt([this] {
        Lines().close();
        Lines().open();
        m_reversedRows.clear();
        for (Lines().first(); !Lines().eof(); Lines().next()) {
            // A line counts as reversed when RedNo is not null. The recNo() stored here is
            // compared with a grid row in IsReversedRow, so both must count alike, and the set is
            // valid only until the next reload.
            if (!Lines().fieldByName(QStringLiteral("RedNo")).isNull())
                m_reversedRows.insert(Lines().recNo());
        }
        Lines().first();
    });
    Lines().enableControls();
}

void TFrmGSPBackAccount::ShowLedger()
{
    reopenLines();
    // With no line there is no number or shop to show; state New also leaves PnlEditClick without
    // effect.
    if (Lines().recordCount() == 0) {
        LblNumber->setText(QStringLiteral("编号："));
        setState(GspState::New);
        return;
    }
    Lines().first();
    showRecord(Lines().fieldByName(QStringLiteral("GspNo")).asString(),
        Lines().fieldByName(QStringLiteral("UnitSign")).asInteger(), QString());
    // The labels follow the first line alone, while grid rows are coloured line by line.
    showReversal(!Lines().fieldByName(QStringLiteral("RedNo")).isNull());
    setState(GspState::Viewing);
}

QColor TFrmGSPBackAccount::LineTextColor(int row) const
{
    // Reversal wins over the window state, so a reversed line looks the same while editing and
    // viewing.
    if (IsReversedRow(row))
        return ColorPalette[ReversalColor];
    return State() == GspState::Editing ? ColorPalette[31] : palette().color(QPalette::Disabled, QPalette::Text);
}

void TFrmGSPBackAccount::showReversal(bool reversed)
{
    m_reversed = reversed;
    // An empty style sheet removes the override and gives the labels back their inherited colour.
    const QString style = reversed ? QStringLiteral("color: %1;").arg(ColorPalette[ReversalColor].name()) : QString();
    for (QLabel *label : { LblTitle, LblShop, LblNumber, LblDate })
        label->setStyleSheet(style);
}

void TFrmGSPBackAccount::LoadLedger(const QString &number, int shop)
{
    if (number.trimmed().isEmpty())
        return;
    int lines = 0;
    // The scratch table is replaced before the grid is reloaded; on a failed copy the method
    // returns with title, number and state untouched.
    if (!attempt([&] { lines = CopyReturnLedger(DM->accountSet(), m_kind, number.trimmed(), shop, TempTableName); }))
        return;
    // A ledger gone meanwhile leaves the window as it was.
    if (lines == 0)
        return;
    reopenLines();
    showRecord(number.trimmed(), shop, QString());
    showReversal(!Lines().fieldByName(QStringLiteral("RedNo")).isNull());
    setState(GspState::Viewing);
    PnlEdit->setFocus();
}

void TFrmGSPBackAccount::PnlFindClick()
{
    // If the grid had the focus, this takes it away, and eventFilter then posts a pending edit.
    PnlFind->setFocus();
    GspPickList list;
    list.caption = QStringLiteral("查询");
    // Distinct folds lines with the same number, date and shop into one entry, so a ledger with
    // lines of two dates is listed twice. The outer select lets a condition after 1=1 use the
    // alias UnitName. Ledgers of all shops are offered.
    list.sql
        = QStringLiteral("Select * From (Select Distinct GspNo, HappenDate, (Select FullName From EnterpriseShop Where "
                         "EnterpriseID = sBackAccount.UnitSign) As UnitName, UnitSign From sBackAccount Where GspType "
                         "= ?) B Where 1=1 ");
    list.params << m_kind;
    list.fields = { QStringLiteral("GspNo"), QStringLiteral("HappenDate"), QStringLiteral("UnitName") };
    list.captions = { QStringLiteral("台帐编号"), QStringLiteral("制单日期"), QStringLiteral("总分店名称") };
    list.assign = QStringLiteral("GspNo,UnitSign");
    QString picked;
    attempt([&] { picked = PickFromList(list); });
    if (picked.isEmpty())
        return;
    // The pick comes back in the order of list.assign: "JHTHD0000202403,5" gives that number and
    // shop 5.
    LoadLedger(picked.section(QLatin1Char(','), 0, 0), picked.section(QLatin1Char(','), 1).toInt());
}

bool TFrmGSPBackAccount::SaveLedger()
{
    // Posts the row still being edited; otherwise its last texts would be missing from the scratch
    // rows that are saved.
    attempt([this] {
        if (Lines().isEditing())
            Lines().post();
    });
    if (Lines().recordCount() == 0) {
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("当前数据为空，请您输入！"), QStringLiteral("确 定"));
        DBGrid1->setFocus();
        return false;
    }
    return attempt(
        [this] { SaveReturnLedger(DM->accountSet(), m_kind, CurrentNumber(), CurrentShop(), TempTableName); });
}

void TFrmGSPBackAccount::PnlEditClick()
{
    // One button both starts editing and saves. A failed save leaves the state at Editing, so the
    // typed texts stay open for another try.
    if (State() == GspState::Viewing) {
        setState(GspState::Editing);
        DBGrid1->setFocus();
        DBGrid1->setCurrentIndex(m_model->index(0, FirstUserColumn));
        return;
    }
    if (State() != GspState::Editing || !SaveLedger())
        return;
    setState(GspState::Viewing);
}

void TFrmGSPBackAccount::stateChanged()
{
    const bool editable = State() == GspState::Editing;
    DBGrid1->setEditTriggers(editable
            ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
            : QAbstractItemView::NoEditTriggers);
    // The row colours depend on the state, which changes no data in the model, so the repaint must
    // be asked for.
    DBGrid1->viewport()->update();
}

void TFrmGSPBackAccount::PnlHelpClick()
{
    showHelpContext(GspKind == 1 ? 60121 : 60120);
}

GspPrintOrder TFrmGSPBackAccount::PrintOrder() const
{
    GspPrintOrder order;
    order.listType = QStringLiteral("GSP_HXSJZLYSJL_DBGRID");
    // Selects by kind only, across all months and shops. FormShow sets m_kind to one of two
    // literals, so it goes between the quotes as it is.
    order.sql = QStringLiteral("Select sBackAccount.*,WareFile.*,(Select CorpName From CorpFile Where "
                               "CorpFile.CorpCode=sBackAccount.CorpCode) as corpname From sBackAccount Left Join "
                               "WareFile On WareFile.WareCode=sBackAccount.WareCode Where sBackAccount.GspType='%1'")
                    .arg(m_kind);
    order.file = QStringLiteral("GSPbackaccount_%1.frf").arg(m_kind);
    order.title = GspTitle;
    order.code = m_kind;
    return order;
}

void TFrmGSPBackAccount::PnlPrintClick()
{
    // With no ledger shown the serial is 0, so only printing every ledger finds lines.
    GspPrintOrder order = PrintOrder();
    printRecord(order);
}

void TFrmGSPBackAccount::FormClose()
{
    // The data set is closed before the table it reads is dropped. Clearing TempTableName before
    // the drop keeps a second call from dropping the table again.
    Lines().close();
    if (!TempTableName.isEmpty()) {
        const QString scratch = TempTableName;
        TempTableName.clear();
        DropTempTable(DM->accountSet(), scratch);
    }
}

bool TFrmGSPBackAccount::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // No line is ever removed or appended through the grid.
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier)
            return true;
        // With 3 lines the last row is 2, and Down is swallowed there. An empty grid has current
        // row -1 and count - 1 is also -1, so it is swallowed too.
        if (key->key() == Qt::Key_Down && DBGrid1->currentIndex().row() >= Lines().recordCount() - 1)
            return true;
        if (key->key() == Qt::Key_Home && PnlEdit->isEnabled()) {
            PnlEdit->setFocus();
            return true;
        }
    }
    // Opening a cell editor also takes the focus from the grid, but to a child of it; the ancestor
    // test keeps that from posting the row.
    if (watched == DBGrid1 && event->type() == QEvent::FocusOut && !DBGrid1->isAncestorOf(QApplication::focusWidget()))
        attempt([this] {
            if (Lines().isEditing())
                Lines().post();
        });
    return TGspFrame::eventFilter(watched, event);
}
