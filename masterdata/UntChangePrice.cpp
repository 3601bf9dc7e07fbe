/*
 * Runs the price adjustment dialog over a temporary table that serves as its work list. Opening
 * creates the table, opens the shared price query on it and binds the grid; wares then enter
 * through the picker or as typed rows. Edits and formulas go through the dataset, while deleting
 * and clearing change the table directly and therefore reopen the query. Saving writes a pending
 * row first and then hands the whole table to SaveAdjustedPrices. Whichever way the dialog ends,
 * CloseDown closes the query, drops the table and ends the log entry.
 */
#include "masterdata/UntChangePrice.h"

#include "core/GridEditing.h"
#include "core/KvLookUp.h"
#include "core/MiniCalc.h"
#include "core/UntGlobal.h"
#include "masterdata/PriceAdjust.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace masterdata;
using platform::Currency;

TFrmChangePrice *FrmChangePrice = nullptr;

namespace {

constexpr int HelpContextNumber = 709;

// The dataset belongs to the data module, not to the dialog, so its state outlives this window;
// FormCreate closes it before giving it new SQL and CloseDown closes it again.
platform::DataSet &prices()
{
    return DM->QryChangePrice;
}

struct GridColumn
{
    const char *field;
    const char *title;
    int width;
    // Turned round when the model's columns are built, because the last value there means read
    // only.
    bool editable;
};

// WareCode must stay first: the double click, the picker offered on leaving a cell and DeleteRow
// all recognise the code column by index 0.
const GridColumn gridColumns[] = {
    { "WareCode", "货品编码", 70, true },
    { "WareName", "货品名称", 100, false },
    { "Unit", "单位", 30, false },
    { "BuyPrice", "买入价", 60, true },
    { "RetailPrice", "零售价", 60, true },
    { "TradePrice", "批发价", 60, true },
    { "Price1", "一级销售价", 60, true },
    { "Price2", "二级销售价", 60, true },
    { "Price3", "三级销售价", 60, true },
    { "Price4", "四级销售价", 60, true },
    { "Standard", "货品规格", 100, false },
    { "Type", "剂型", 100, false },
    { "Trademark", "商标", 100, false },
    { "Home", "生产厂家", 100, false },
    { "ReMark", "备注", 200, false },
};

} // namespace

// The widgets have to exist before FormCreate, which binds the grid and selects entries in the
// combos.
TFrmChangePrice::TFrmChangePrice(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChangePrice"));
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    FormCreate();
}

// Covers a dialog destroyed without passing through done(); after a normal close the call returns
// at once.
TFrmChangePrice::~TFrmChangePrice()
{
    CloseDown();
    // Another instance may have taken the global pointer by now, so it is cleared just when it
    // still points here.
    if (FrmChangePrice == this)
        FrmChangePrice = nullptr;
}

// Builds and connects the widgets without touching the database; the work list arrives in
// FormCreate.
void TFrmChangePrice::buildUi()
{
    setWindowTitle(QStringLiteral("货品价格调整"));
    resize(900, 520);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(NewGridKeysLine(this));
    InstallNewLineKeys(DBGrid1, [this] {
        PlayActionSound(3);
        AppendRow();
    });

    auto *formula = new QGroupBox(QStringLiteral(" 按公式批量调整 "), this);
    auto *formulaLayout = new QHBoxLayout(formula);
    formulaLayout->addWidget(new QLabel(QStringLiteral("调整公式："), formula));
    Base = MakeMirrorCombo(formula, QStringLiteral("Base"));
    Operation = MakeMirrorCombo(formula, QStringLiteral("Operation"));
    Target = MakeMirrorCombo(formula, QStringLiteral("Target"));
    // Both combos follow the order of PriceLevels(), so a combo index is also a level index.
    // PanExecuteClick passes the indexes on as they are.
    for (const PriceLevel &level : PriceLevels()) {
        Base.combo->addItem(level.caption);
        Target.combo->addItem(level.caption);
    }
    // The captions have to run parallel to PriceOperationSigns(), from which the chosen index
    // picks the sign.
    Operation.combo->addItems(PriceOperationCaptions());
    EditValue = new QLineEdit(formula);
    EditValue->setObjectName(QStringLiteral("EditValue"));
    SetUpPlainKeys(EditValue);
    InstallEditKeyFilter(EditValue, 1);
    InstallIllegalCharFilter(EditValue);
    EditValue->installEventFilter(this);
    formulaLayout->addWidget(new QLabel(QStringLiteral("基础价格"), formula));
    formulaLayout->addWidget(Base.container);
    formulaLayout->addWidget(new QLabel(QStringLiteral("操作"), formula));
    formulaLayout->addWidget(Operation.container);
    formulaLayout->addWidget(new QLabel(QStringLiteral("调整值"), formula));
    formulaLayout->addWidget(EditValue);
    formulaLayout->addWidget(new QLabel(QStringLiteral("赋值给"), formula));
    formulaLayout->addWidget(Target.container);
    layout->addWidget(formula);

    auto *buttons = new QHBoxLayout;
    PanSelectAll = AddButton(this, buttons, QStringLiteral("全选(&A)"), QStringLiteral("PanSelectAll"));
    PanClear = AddButton(this, buttons, QStringLiteral("清空(&C)"), QStringLiteral("PanClear"));
    PanExecute = AddButton(this, buttons, QStringLiteral("执行公式(&E)"), QStringLiteral("PanExecute"));
    PanSave = AddButton(this, buttons, QStringLiteral("保存价格(&S)"), QStringLiteral("PanSave"));
    PanExit = AddButton(this, buttons, QStringLiteral("退出(&Q)"), QStringLiteral("PanExit"));
    PanHelp = AddButton(this, buttons, QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    layout->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    MenuAppend = PopupMenu1->addAction(QStringLiteral("新增(F4)"));
    MenuDelete = PopupMenu1->addAction(QStringLiteral("删除(F3)"));

    connect(PanSelectAll, &TKvPanel::clicked, this, &TFrmChangePrice::PanSelectAllClick);
    connect(PanClear, &TKvPanel::clicked, this, &TFrmChangePrice::PanClearClick);
    connect(PanExecute, &TKvPanel::clicked, this, &TFrmChangePrice::PanExecuteClick);
    connect(PanSave, &TKvPanel::clicked, this, &TFrmChangePrice::PanSaveClick);
    connect(PanExit, &TKvPanel::clicked, this, &TFrmChangePrice::PanExitClick);
    connect(PanHelp, &TKvPanel::clicked, this, &TFrmChangePrice::PanHelpClick);
    connect(MenuAppend, &QAction::triggered, this, [this] {
        PlayActionSound(3);
        AppendRow();
    });
    connect(MenuDelete, &QAction::triggered, this, &TFrmChangePrice::DeleteRow);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex current = DBGrid1->currentIndex();
        // The row loses its highlight but stays current, so the menu's delete still has a row to
        // work on.
        if (current.isValid())
            DBGrid1->selectionModel()->select(current, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0)
            AddWares();
    });
    connect(EditValue, &QLineEdit::editingFinished, this, &TFrmChangePrice::EditValueExit);
    // textEdited reports typing and not setText, so putting in the zero does not call this handler
    // again.
    connect(EditValue, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty())
            EditValue->setText(QStringLiteral("0"));
    });

    m_calc = new TMiniCalc(this);
    // Sets up the ware picker once; AddWares adds the query at each call, since that depends on
    // the name of the work table.
    m_wareLookUp = new TKvLookUp(this);
    m_wareLookUp->AssignField = QStringLiteral("WareCode");
    m_wareLookUp->FormName = QStringLiteral("Ware");
    m_wareLookUp->Caption = QStringLiteral("请选择货品");
    m_wareLookUp->DatabaseName = QStringLiteral("Data");
    m_wareLookUp->FieldNames = QStringLiteral("WareCode,WareName,Unit");
    m_wareLookUp->SearchFieldNames = QStringLiteral("WareCode,WareName,Unit");
    m_wareLookUp->FieldCaptions = QStringLiteral("货品编码,货品名称,货品单位");
    m_wareLookUp->SearchFieldCaptions = QStringLiteral("货品编码,货品名称,货品单位");
    m_wareLookUp->FieldTypes = QStringLiteral("ftChar,ftChar,ftChar");
    m_wareLookUp->ExistWhere = true;
    m_wareLookUp->FlagFieldName = QStringLiteral("DetailFlag");
    m_wareLookUp->KeyFieldName = QStringLiteral("WareCode");
    m_wareLookUp->CountIndex = 0;
    m_wareLookUp->BtnAll = QStringLiteral("查找全部");
    m_wareLookUp->BtnConfirm = QStringLiteral("确定");
    m_wareLookUp->BtnExit = QStringLiteral("退出");
    m_wareLookUp->BtnGood = QStringLiteral("条件查询");
    m_wareLookUp->BtnCheckAll = QStringLiteral("全部选定");
    m_wareLookUp->ExistMulti = true;
}

// The order matters: the temporary table must exist, and its name be known, before the query
// naming it is opened, and the query must be open before the grid shows it.
void TFrmChangePrice::FormCreate()
{
    LogContent = QStringLiteral("<系统管理>货品价格调整");
    // Without this connection no log entry is begun and m_logId stays -1, which tells CloseDown
    // that there is nothing to end.
    if (DM->DBAccinfo)
        m_logId = BeginOperationLog();
    platform::db::Connection &db = DM->accountSet();
    CreateTempTable(db, QStringLiteral("ChanagPrice"), ChangePriceTemplate(), m_tempTable);
    DM->TblLookup.close();
    DM->TblLookup.open();
    prices().close();
    prices().setSql(ChangePriceSql(m_tempTable));
    prices().open();
    for (const PriceLevel &level : PriceLevels())
        prices().fieldByName(level.column).displayFormat = MoneyFormat;
    m_model = new platform::DataSetModel(&prices(), this);
    QList<platform::DataSetModel::Column> columns;
    for (const GridColumn &column : gridColumns)
        columns << platform::DataSetModel::Column { QString::fromLatin1(column.field), QString::fromUtf8(column.title),
            column.width, !column.editable };
    m_model->setColumns(columns);
    m_model->bindView(DBGrid1);
    DrawGridZebra(DBGrid1);
    // Connected after bindView because a view has no selection model until it is given a model,
    // and setting a model replaces the selection model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            // Leaving the code column of a row without code offers the picker.
            if (previous.isValid() && previous.column() == 0 && current.row() == previous.row() && current.column() != 0
                && prices().isEditing()
                && prices().fieldByName(QStringLiteral("WareCode")).asString().trimmed().isEmpty())
                AddWares();
        });

    for (MirrorCombo *list : { &Base, &Operation, &Target }) {
        list->combo->setCurrentIndex(0);
        list->showSelected();
    }
    QString value;
    FormatDecimalText(QStringLiteral("0"), 2, value);
    EditValue->setText(value);
}

void TFrmChangePrice::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Large);
}

bool TFrmChangePrice::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        PanHelpClick();
        return true;
    }
    return false;
}

// Serves two widgets: F5 in the value field opens the calculator, while the grid gets its shortcut
// keys and the write on leaving. Returning true swallows the key, so the widget itself does not
// see it.
bool TFrmChangePrice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditValue && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        m_calc->Popup(EditValue, QStringLiteral("Edit"));
        return true;
    }
    // An in-cell editor is a child of the grid, so focus moving into one does not count as
    // leaving.
    if (watched == DBGrid1 && event->type() == QEvent::FocusOut && !DBGrid1->isAncestorOf(QApplication::focusWidget())
        && prices().isActive() && !prices().isEmpty()) {
        // Leaving the grid writes the row being edited.
        platform::Application::runGuarded([] { prices().first(); });
    }
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Delete)
            return true;
        // Tested by text, so the main keys and the number pad are both covered, and ahead of the
        // modifier test, since typing a plus often takes Shift.
        if (key->text() == QLatin1String("+") || key->text() == QLatin1String("-"))
            return true;
        // F3, F4 and F5 act here without modifiers; combinations go on to the grid unchanged.
        if (key->modifiers() != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_F5:
            AddWares();
            return true;
        case Qt::Key_F4:
            PlayActionSound(3);
            AppendRow();
            return true;
        case Qt::Key_F3:
            DeleteRow();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rewrites the typed value with two decimals once the field is left. setText does not emit
// editingFinished, so this does not call itself.
void TFrmChangePrice::EditValueExit()
{
    QString value;
    platform::Application::runGuarded([&] { FormatDecimalText(EditValue->text(), 2, value); });
    EditValue->setText(value);
}

QList<int> TFrmChangePrice::ChosenRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no order, for instance after rows were picked with Ctrl;
    // sorting gives the list order that the header states.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Lets the user pick several wares and adds a row for each code. A cancelled or empty choice
// leaves the list untouched.
void TFrmChangePrice::AddWares()
{
    QStringList codes;
    m_wareLookUp->ExecuteMulti(codes, PriceListPickerSql(m_tempTable), QString(), QString());
    if (codes.isEmpty())
        return;
    TWaitNotice wait(this, QStringLiteral("正在插入数据，请稍等..."));
    platform::Application::runGuarded([&codes] {
        // There is one post for the whole loop: with three codes, the first two rows are written
        // by the append that follows them and the third by the post. An error ends the loop, so
        // the codes after it are not added.
        for (const QString &code : codes) {
            prices().append();
            prices().fieldByName(QStringLiteral("WareCode")).setValue(code);
        }
        prices().post();
    });
}

void TFrmChangePrice::AppendRow()
{
    platform::Application::runGuarded([] { prices().append(); });
    // recNo() counts from zero here, so it serves directly as the model row; the cursor lands in
    // the code column, ready for typing.
    DBGrid1->setCurrentIndex(m_model->index(prices().recNo(), 0));
}

// Reads the work table again after it was changed behind the dataset's back, then returns to the
// given code. With an empty code the cursor stays where opening puts it.
void TFrmChangePrice::ReopenList(const QString &code)
{
    // Disabling and enabling stand outside the guarded call, so an error caught inside it does not
    // leave the grid cut off from the data.
    prices().disableControls();
    platform::Application::runGuarded([&code] {
        prices().close();
        prices().open();
        if (!code.isEmpty())
            prices().locate(QStringLiteral("WareCode"), code);
    });
    prices().enableControls();
}

void TFrmChangePrice::DeleteRow()
{
    // An empty list may still hold a new row that is not yet posted, and that one can be deleted
    // too.
    if (!prices().isActive() || (prices().isEmpty() && !prices().isEditing()))
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    if (current.isValid())
        DBGrid1->selectionModel()->select(current, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // Taken before cancel(), which would throw away the code of an unposted row.
    const QString code = prices().fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    // A row without a code, left from its code cell, is simply dropped: there is nothing in the
    // table to remove and no need to ask.
    if ((!current.isValid() || current.column() == 0) && code.isEmpty()) {
        prices().cancel();
        return;
    }
    PlayActionSound(5);
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
            QStringLiteral("退出"))
        != 1)
        return;
    QString previous;
    const int row = prices().recNo();
    // Remembers the ware above so that the cursor returns near the gap: deleting row 5 goes back
    // to the ware of row 4. For row 0 the code stays empty and nothing is searched.
    if (row > 0) {
        platform::Application::runGuarded([&] {
            prices().moveTo(row - 1);
            previous = prices().fieldByName(QStringLiteral("WareCode")).asString();
        });
    }
    prices().cancel();
    RemoveFromPriceList(DM->accountSet(), m_tempTable, code);
    ReopenList(previous);
}

void TFrmChangePrice::PanSelectAllClick()
{
    if (prices().isActive() && !prices().isEmpty())
        DBGrid1->selectAll();
}

void TFrmChangePrice::PanClearClick()
{
    // A pending edit is dropped first, so that no half-entered row survives the clearing.
    prices().cancel();
    ClearPriceList(DM->accountSet(), m_tempTable);
    ReopenList(QString());
}

void TFrmChangePrice::PanExecuteClick()
{
    // A shortcut can fire while the value field or the grid still has the focus. Moving it here
    // makes the field format its text and the grid write its row before either is read.
    PanExecute->setFocus();
    Currency value;
    platform::Application::runGuarded([&] { value = Currency::fromString(EditValue->text().trimmed()); });
    const PriceFormula formula { Base.combo->currentIndex(),
        PriceOperationSigns().value(Operation.combo->currentIndex()), value, Target.combo->currentIndex() };
    const QList<int> rows = ChosenRows();
    if (const std::optional<QString> refusal = PriceFormulaRefusal(formula, rows.size())) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), *refusal, QStringLiteral("确定"));
        return;
    }
    // -1 means that no row was refused. An error caught by the guard leaves it so, and the message
    // below is then not shown.
    int refused = -1;
    prices().disableControls();
    platform::Application::runGuarded([&] { refused = RunPriceFormula(prices(), rows, formula); });
    prices().enableControls();
    // The grid shows the list afresh; the same rows stay chosen.
    for (const int row : rows)
        DBGrid1->selectionModel()->select(
            m_model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (refused >= 0) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), PriceNotPositiveMessage, QStringLiteral("确定"));
    }
}

void TFrmChangePrice::PanSaveClick()
{
    PanSave->setFocus();
    // The save works on the table, so a row still being edited has to be posted first. If that
    // fails, the dialog stays open and nothing is saved.
    if (!platform::Application::runGuarded([] {
            if (prices().isEditing())
                prices().post();
        }))
        return;
    if (!ConfirmAction(QStringLiteral("I"), QStringLiteral("真的更新表格中所有货品的价格吗？")))
        return;
    // The prices are written before close(), because closing drops the table they come from.
    SaveAdjustedPrices(DM->accountSet(), m_tempTable);
    close();
}

void TFrmChangePrice::PanExitClick()
{
    PanExit->setFocus();
    close();
}

void TFrmChangePrice::PanHelpClick()
{
    HelpContext(HelpContextNumber);
}

// Closing the visible window by button, Escape or title bar ends up here, which makes it the place
// to clean up.
void TFrmChangePrice::done(int result)
{
    CloseDown();
    QDialog::done(result);
}

// Reached from done() and again from the destructor; the flag is set before the work, so the
// second call does nothing.
void TFrmChangePrice::CloseDown()
{
    if (m_closed)
        return;
    m_closed = true;
    // The query reads the temporary table, so it is closed before the table is dropped.
    prices().close();
    DM->QryGlobal.close();
    // Guarded so that a failed drop neither keeps the log entry open nor throws out of the
    // destructor.
    platform::Application::runGuarded([this] { DropTempTable(DM->accountSet(), m_tempTable); });
    if (m_logId >= 0)
        EndOperationLog(m_logId);
    m_logId = -1;
}
