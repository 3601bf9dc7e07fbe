/*
 * Runs the counter's sale and return window, from the first typed or scanned line to the stored
 * order and its receipt. On first show it makes a pair of scratch tables, and ShowSequence starts
 * each order on them; the grid edits the lines through the shared dataset DM->QryPosOrderItems.
 * Stock checks, code checks and the commit read the tables by SQL, so a pending edit is posted
 * first, and the dataset is reopened after SQL has changed a line. The head lives in the Retail*
 * variables, which field handlers fill and currentHead collects. With RetailViewMode 1 the same
 * code shows a stored order, read only.
 */
#include "retail/UntRetail.h"

#include "core/AccountSettings.h"
#include "core/CounterRoom.h"
#include "core/EllipsisDelegate.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/StockLimit.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WareCostMethod.h"
#include "platform/app/AppError.h"
#include "platform/app/Application.h"
#include "platform/app/ColumnWidths.h"
#include "platform/dataset/DataSetModel.h"
#include "retail/CounterStock.h"
#include "retail/ScanCatcher.h"
#include "retail/UntPosPrint.h"
#include "retail/UntTabooInfo.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using platform::DataSet;
using platform::db::Connection;

namespace {

// The scratch tables are made through this connection too, so the queries on m_work and those on
// the stored tables go the same way.
Connection &Db()
{
    return DM->accountSet();
}

// The lines dataset belongs to the data module, not to this window. Grid, totals and stock checks
// share its current row, so code that moves the row moves it for the others as well.
DataSet &Lines()
{
    return DM->QryPosOrderItems;
}

// Blank or unreadable text counts as 0, so " 12.5 " gives 12.5 and "abc" gives 0; callers need no
// check of their own.
double numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// The number goes to its general text first and is then set with 2 decimals, which keeps all
// amount fields of the window in one format.
QString money(double value)
{
    QString text;
    FormatDecimalText(GeneralNumberText(value), 2, text);
    return text;
}

// Staff of the working shop that may take money at the counter.
const QString cashierCondition
    = QStringLiteral(" AND EnterpriseID = ? AND StopFlag = 0 AND PersonnelCode <> 'guanliyuan'");

} // namespace

// Only builds the window. No order is begun here: the scratch tables and the order number wait for
// the first showEvent.
TFrmRetail::TFrmRetail(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRetail"));
    // DisRetail is the one kind taken over from FormKind; every other value, an empty one
    // included, becomes Retail.
    RetailOrderKind = FormKind == QLatin1String("DisRetail") ? FormKind : QStringLiteral("Retail");
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    // Installed last, so that it sees a scan before the window's key handling.
    m_scans = new TScanCatcher(this, EdtBarCode);
    // Text counts as a scan only in an editable order and only when it is the bar code of a ware
    // on sale, so the test costs a query for each candidate text.
    m_scans->isScan = [this](const QString &text) { return RetailViewMode == 0 && !wareOfBarCode(text).isEmpty(); };
    // The bar code field is usually disabled and a disabled widget cannot take the focus, hence
    // the order of the first two calls. The last call brings the focus back after EdtBarCodeEnter,
    // which may have opened a message box.
    m_scans->onScan = [this](const QString &text) {
        EdtBarCode->setEnabled(true);
        EdtBarCode->setFocus();
        EdtBarCode->setText(text);
        EdtBarCodeEnter();
        EdtBarCode->setFocus();
    };
    FrmRetail = this;
}

TFrmRetail::~TFrmRetail()
{
    // done sets m_closed, so a window closed in the usual way does not go through it a second time
    // here.
    if (!m_closed)
        done(QDialog::Rejected);
    // Cleared only while it still points here; a window opened later may have put itself in its
    // place.
    if (FrmRetail == this)
        FrmRetail = nullptr;
}

// The window owns the edit from the start; the caller still has to place it in a layout.
QLineEdit *TFrmRetail::addEdit(const QString &name, bool readOnly)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

// Edits and buttons are connected at the end, after their first texts are set, so that building
// the window runs none of their handlers.
void TFrmRetail::buildUi()
{
    setWindowTitle(QStringLiteral("零售单"));
    resize(720, 520);
    auto *layout = new QVBoxLayout(this);
    LblTitle = new QLabel(QStringLiteral("零 售 单"), this);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    LblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = LblTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    LblTitle->setFont(titleFont);
    layout->addWidget(LblTitle);

    auto *head = new QGridLayout;
    EdtListNo = addEdit(QStringLiteral("EdtListNo"), true);
    EdtDate = addEdit(QStringLiteral("EdtDate"), true);
    EdtPSCode = addEdit(QStringLiteral("EdtPSCode"));
    EdtPSName = addEdit(QStringLiteral("EdtPSName"), true);
    SBtPS = new QToolButton(this);
    SBtPS->setObjectName(QStringLiteral("SBtPS"));
    SBtPS->setText(QStringLiteral("…"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    EdtOrderDiscount = addEdit(QStringLiteral("EdtOrderDiscount"));
    InstallEditKeyFilter(EdtOrderDiscount, 1);
    // Nothing is pasted into the discount: no menu, no Insert key.
    EdtOrderDiscount->setContextMenuPolicy(Qt::NoContextMenu);
    EdtOrderDiscount->installEventFilter(this);
    EdtAddSay = addEdit(QStringLiteral("EdtAddSay"));
    EdtAddSay->setMaxLength(50);
    InstallIllegalCharFilter(EdtAddSay);
    auto *cashier = new QHBoxLayout;
    cashier->addWidget(EdtPSCode);
    cashier->addWidget(EdtPSName);
    cashier->addWidget(SBtPS);
    // Code and name edit share one place in the head: the name is shown at rest, the code while
    // the cashier is being typed. eventFilter swaps them one way, EdtPSCodeExit the other.
    EdtPSCode->hide();
    EdtPSName->installEventFilter(this);
    EdtPSCode->installEventFilter(this);
    LblMoneyName = new QLabel(QStringLiteral("收款方式"), this);
    LblOrderDiscount = new QLabel(QStringLiteral("整单折扣(%)"), this);
    head->addWidget(new QLabel(QStringLiteral("单据编号"), this), 0, 0);
    head->addWidget(EdtListNo, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("开单日期"), this), 0, 2);
    head->addWidget(EdtDate, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("开单人"), this), 0, 4);
    head->addLayout(cashier, 0, 5);
    head->addWidget(LblMoneyName, 1, 0);
    head->addWidget(ComboBox1, 1, 1);
    head->addWidget(LblOrderDiscount, 1, 2);
    head->addWidget(EdtOrderDiscount, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("备注"), this), 1, 4);
    head->addWidget(EdtAddSay, 1, 5);
    layout->addLayout(head);

    DBGridItem = new QTableView(this);
    DBGridItem->setObjectName(QStringLiteral("DBGridItem"));
    DBGridItem->installEventFilter(this);
    DBGridItem->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_model = new platform::DataSetModel(&Lines(), this);
    // The names must match fields of the dataset. ShortName, Standard, Type, Unit, Home,
    // PriceText, AmountText and Available are not in the select of OpenOrderItems, so the dataset
    // has to supply them itself.
    m_model->setColumns({ { QStringLiteral("Cargoid"), QStringLiteral("药品编码"), 70, false },
        { QStringLiteral("ShortName"), QStringLiteral("药品名称"), 69, true },
        { QStringLiteral("Standard"), QStringLiteral("规格"), 45, true },
        { QStringLiteral("Type"), QStringLiteral("剂型"), 43, true },
        { QStringLiteral("Unit"), QStringLiteral("单位"), 40, true },
        { QStringLiteral("Home"), QStringLiteral("生产厂家"), 63, true },
        { QStringLiteral("Quantity"), QStringLiteral("数量"), 0, false },
        { QStringLiteral("PriceText"), QStringLiteral("单价"), 67, true },
        { QStringLiteral("AmountText"), QStringLiteral("金额"), 60, true },
        { QStringLiteral("Discount"), QStringLiteral("折扣率"), 56, false },
        { QStringLiteral("Available"), QStringLiteral("可售数量"), 60, true } });
    m_model->bindView(DBGridItem);
    // Names, forms and makers are read whole at the counter.
    platform::KeepColumnsFittingContents(DBGridItem);
    // A double click opens the ware lookup, not the cell's editor.
    DBGridItem->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    auto *cells = new TEllipsisDelegate(DBGridItem);
    cells->setEllipsisColumns({ m_model->columnOf(QStringLiteral("Cargoid")) });
    cells->onEllipsis = [this](const QModelIndex &) { WareLookup(); };
    cells->onCommitted = [this](const QModelIndex &index, const QString &typed) {
        // A code no ware has is cleared by the line events; the lookup then
        // offers the wares instead.
        const bool code = index.column() == m_model->columnOf(QStringLiteral("Cargoid"));
        if (code && !typed.trimmed().isEmpty() && Lines().value(QStringLiteral("Cargoid")).toString().isEmpty()) {
            // A zero timer lets the cell's editor finish its commit before a lookup window opens
            // over it.
            QTimer::singleShot(0, this, [this] { WareLookup(); });
            return;
        }
        // Checked once the commit is through: the refusal reopens the lines.
        if (code || index.column() == m_model->columnOf(QStringLiteral("Quantity"))) {
            // The line number is taken now, because the current row may have moved on by the time
            // the timer fires.
            const int item = Lines().value(QStringLiteral("OrderItemNo")).toInt();
            QTimer::singleShot(0, this, [this, item] { HoldLineToStock(item); });
        }
    };
    DBGridItem->setItemDelegate(cells);
    DBGridItem->viewport()->installEventFilter(this);
    layout->addWidget(DBGridItem, 1);
    // Leaving the code column is what starts the check of typed codes; moving to another row
    // within that column counts as leaving too. The column is kept so that showCurrentLine can put
    // the cursor back after the lines are reopened.
    connect(DBGridItem->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            if (previous.isValid() && previous.column() == m_model->columnOf(QStringLiteral("Cargoid"))
                && (current.column() != previous.column() || current.row() != previous.row()))
                DBGridItemColExit();
            m_gridColumn = current.column();
        });

    auto *foot = new QGridLayout;
    EdtAmountSum = addEdit(QStringLiteral("EdtAmountSum"), true);
    EdtSSubTotal = addEdit(QStringLiteral("EdtSSubTotal"));
    EdtSSubTotal->setMaxLength(11);
    InstallEditKeyFilter(EdtSSubTotal, 1);
    EdtSSubTotal->installEventFilter(this);
    EdtDelSubTotal = addEdit(QStringLiteral("EdtDelSubTotal"));
    EdtDelSubTotal->setMaxLength(11);
    InstallEditKeyFilter(EdtDelSubTotal, 3);
    EdtDelSubTotal->installEventFilter(this);
    EdtZSubTotal = addEdit(QStringLiteral("EdtZSubTotal"), true);
    EdtBarCode = addEdit(QStringLiteral("EdtBarCode"));
    // Enabled by F6 or by a scan and disabled again when it loses the focus, so Tab passes over it
    // and stray typing does not land in it.
    EdtBarCode->setEnabled(false);
    EdtBarCode->installEventFilter(this);
    LblZSubTotal = new QLabel(QStringLiteral("找零金额："), this);
    foot->addWidget(new QLabel(QStringLiteral("合计金额："), this), 0, 0);
    foot->addWidget(EdtAmountSum, 0, 1);
    foot->addWidget(new QLabel(QStringLiteral("实收金额："), this), 0, 2);
    foot->addWidget(EdtSSubTotal, 0, 3);
    foot->addWidget(new QLabel(QStringLiteral("抹零金额："), this), 1, 0);
    foot->addWidget(EdtDelSubTotal, 1, 1);
    foot->addWidget(LblZSubTotal, 1, 2);
    foot->addWidget(EdtZSubTotal, 1, 3);
    foot->addWidget(new QLabel(QStringLiteral("条形码扫描"), this), 2, 0);
    foot->addWidget(EdtBarCode, 2, 1);
    Label3 = new QLabel(QStringLiteral("小票打印状态：打印"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    foot->addWidget(Label3, 2, 2, 1, 2);
    foot->addWidget(
        new QLabel(QStringLiteral("F6 条码/表格切换  +/- 数量加减一  F11 收款  F12 小票打印开关"), this), 3, 0, 1, 4);
    layout->addLayout(foot);

    auto *buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const QString &caption, const QString &name) {
        auto *button = new TKvPanel(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    PnlNew = addButton(QStringLiteral("新 增(&A)"), QStringLiteral("PnlNew"));
    PnlPost = addButton(QStringLiteral("保 存(&S)"), QStringLiteral("PnlPost"));
    PnlDel = addButton(QStringLiteral("删 除(&D)"), QStringLiteral("PnlDel"));
    PnlPrint = addButton(QStringLiteral("打印预览(&P)"), QStringLiteral("PnlPrint"));
    PnlPrint->hide();
    PnlHelp = addButton(QStringLiteral("帮 助(&H)"), QStringLiteral("PnlHelp"));
    PnlQuit = addButton(QStringLiteral("退 出(&Q)"), QStringLiteral("PnlQuit"));
    layout->addLayout(buttons);

    connect(PnlNew, &QPushButton::clicked, this, &TFrmRetail::PnlNewClick);
    connect(PnlPost, &QPushButton::clicked, this, &TFrmRetail::PnlPostClick);
    connect(PnlDel, &QPushButton::clicked, this, &TFrmRetail::PnlDelClick);
    connect(PnlQuit, &QPushButton::clicked, this, &TFrmRetail::PnlQuitClick);
    connect(PnlHelp, &QPushButton::clicked, this, [this] { HelpContext(isReturnOrder() ? 40402 : 40401); });
    connect(SBtPS, &QToolButton::clicked, this, &TFrmRetail::SBtPSClick);
    connect(EdtPSCode, &QLineEdit::editingFinished, this, &TFrmRetail::EdtPSCodeExit);
    // Only the upper bound is checked while typing: 105 is caught at its third digit and becomes
    // 100. Blank or 0 may be a half-typed value and waits for EdtOrderDiscountExit. Setting the
    // text here does not come back to this handler, since textEdited reports the user's typing
    // only.
    connect(EdtOrderDiscount, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (numberOf(text) > 100) {
            message(QStringLiteral("折扣率不得大于100！"));
            EdtOrderDiscount->setText(QStringLiteral("100"));
            EdtOrderDiscount->setFocus();
        }
    });
    connect(EdtOrderDiscount, &QLineEdit::editingFinished, this, &TFrmRetail::EdtOrderDiscountExit);
    // The received amount listens to textChanged, so a text set by the program also updates the
    // change. The round-off listens to textEdited, because code that sets it updates
    // RetailRoundOff on its own.
    connect(EdtSSubTotal, &QLineEdit::textChanged, this, &TFrmRetail::EdtSSubTotalChange);
    connect(EdtDelSubTotal, &QLineEdit::textEdited, this, &TFrmRetail::EdtDelSubTotalChange);
    connect(EdtSSubTotal, &QLineEdit::editingFinished, this,
        [this] { EdtSSubTotal->setText(money(numberOf(EdtSSubTotal->text()))); });
    // currentHead reads the variable and not the field, so the remark reaches the order only once
    // the field has finished editing.
    connect(EdtAddSay, &QLineEdit::editingFinished, this, [this] { RetailAddSay = EdtAddSay->text(); });
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString &text) { RetailMoneyName = text; });
}

// Gives the code of the ware with this bar code, provided it is a detail entry that is not
// stopped. Blank text gives an empty result without a query.
QString TFrmRetail::wareOfBarCode(const QString &barCode) const
{
    QString ware;
    if (!barCode.trimmed().isEmpty())
        QueryFieldValue(Db(), QStringLiteral("WareCode"), QStringLiteral("WareFile"),
            QStringLiteral("BarCode = ? AND DetailFlag = 1 AND StopFlag = 0"), ware, { barCode.trimmed() });
    return ware;
}

// The setup belongs to the first show. A window hidden and shown again keeps the order in hand
// instead of starting a new one.
void TFrmRetail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    ApplyWindowColors(this, WindowFamily::Large);
    // Has to come before ShowSequence, which inserts the head and the first line into these
    // tables. A viewed order is read from the stored tables and needs none.
    if (RetailViewMode == 0)
        m_work = retail::CreateWorkTables(Db());
    RetailWorkOrderTable = m_work.order;
    RetailWorkItemsTable = m_work.items;
    // The ware names come from the ware table, read once per window.
    if (!DM->TblLookup.isActive())
        DM->TblLookup.open();
    ShowSequence();
    // Composed after ShowSequence, which sets LblTitle; a return is thus logged under its own
    // title and not under the sale title from buildUi.
    LogContent = QStringLiteral("<零售业务>") + LblTitle->text();
    m_logId = BeginOperationLog();
}

// Starts an order in the open window: the first one, the next one after a save, and a fresh one
// after the current order was cleared. The new head and line are written to the tables first and
// then loaded back, so the fields show what the tables hold. In view mode nothing is inserted and
// the stored order is loaded.
void TFrmRetail::ShowSequence()
{
    const bool returns = isReturnOrder();
    LblTitle->setText(returns ? QStringLiteral("退 货 单") : QStringLiteral("零 售 单"));
    setWindowTitle(returns ? QStringLiteral("退货单") : QStringLiteral("零售单"));
    // Nothing here switches these back, so the kind of order must stay the same for as long as the
    // window is open.
    if (returns) {
        LblMoneyName->setText(QStringLiteral("退款方式"));
        LblZSubTotal->setText(QStringLiteral("退款金额"));
        ComboBox1->setEnabled(false);
        LblOrderDiscount->setEnabled(false);
        EdtOrderDiscount->setEnabled(false);
        for (QWidget *w : { static_cast<QWidget *>(EdtAmountSum), static_cast<QWidget *>(EdtSSubTotal),
                 static_cast<QWidget *>(EdtDelSubTotal) })
            w->setVisible(false);
    }
    if (RetailViewMode == 1) {
        SetViewOnly();
    } else {
        const retail::OrderStyle style = returns ? retail::OrderStyle::Return : retail::OrderStyle::Sale;
        RetailOrderPrefix = retail::OrderPrefix(RetailPrefix, style);
        RetailOrderStyle = int(style);
        // This number is provisional: CommitOrder returns the one the order is stored under, and
        // SaveOrder then replaces it on screen.
        RetailOrderLinkNo = RetailOrderName = retail::NextOrderNumber(Db(), RetailOrderPrefix);
    }
    // The counter is raised before each use, so the first line of an order gets number 1.
    RetailItemCounter = 0;
    // Read afresh for every order, once per ware: another counter may have
    // sold meanwhile, and the commit checks again in any case.
    m_available.clear();
    // The order of the steps counts: InitNewOrder sets the defaults that currentHead puts into the
    // head, and the blank line gives the grid a row to stand on.
    if (RetailViewMode == 0) {
        InitNewOrder();
        retail::InsertOrderHead(Db(), m_work, currentHead());
        AppendItemRow();
    }
    LoadOrderHead();
    OpenOrderItems();
    // A field that is still blank gets a formatted 0, as blank text reads as 0.
    for (QLineEdit *edit : { EdtAmountSum, EdtSSubTotal, EdtZSubTotal, EdtDelSubTotal })
        edit->setText(money(numberOf(edit->text())));
    m_saved = false;
}

// Resets the head variables for a new order. Cashier and lister start as the logged-in user, found
// by name in the staff table; the amounts are 0 and the discount is 100, which takes nothing off.
void TFrmRetail::InitNewOrder()
{
    QString code;
    QueryFieldValue(Db(), QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelFile"),
        QStringLiteral("PersonnelName = ?"), code, { CurrentUserName });
    RetailCashierCode = RetailListerCode = code;
    RetailSubtotal = RetailQuantity = RetailReceived = RetailChange = RetailRoundOff = 0;
    RetailOrderDiscount = 100;
    RetailAddSay.clear();
    // Clearing and refilling the list changes its current text, and each change would write
    // RetailMoneyName. With the signals blocked it is set once below, to the first entry, or to
    // empty when the table offers none.
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    for (const auto &row : Db().select(QStringLiteral("SELECT InOutName FROM InOutFile WHERE InOutType = 'InOutMode' "
                                                      "AND StopFlag = 0 ORDER BY InOutCode")))
        ComboBox1->addItem(row.value(0).toString());
    ComboBox1->blockSignals(false);
    RetailMoneyName = ComboBox1->count() > 0 ? ComboBox1->itemText(0) : QString();
}

// Collects the head from the variables alone, for InsertOrderHead and UpdateOrderHead. A field
// still being edited is not seen here, so its handler must have run before the save.
retail::OrderHead TFrmRetail::currentHead() const
{
    retail::OrderHead head;
    head.prefix = RetailOrderPrefix;
    head.linkNo = RetailOrderLinkNo;
    // Style 1 is a return; any other value is written as a sale.
    head.style = RetailOrderStyle == 1 ? retail::OrderStyle::Return : retail::OrderStyle::Sale;
    head.moneyName = RetailMoneyName;
    head.cashier = RetailCashierCode;
    head.lister = RetailListerCode;
    head.orderDate = LoginDate;
    head.subtotal = RetailSubtotal;
    head.quantity = RetailQuantity;
    head.orderDiscount = RetailOrderDiscount;
    // A return pays out its refund: it is kept where the counter shows it.
    head.received = isReturnOrder() ? 0 : RetailReceived;
    head.change = RetailChange;
    head.addSay = RetailAddSay;
    return head;
}

// Fills fields and variables from one head, taken from the scratch table or, in view mode, from
// PosOrder. When no such head exists, the window is left as it is.
void TFrmRetail::LoadOrderHead()
{
    const auto head = retail::ReadOrderHead(
        Db(), RetailViewMode == 1 ? QStringLiteral("PosOrder") : m_work.order, RetailOrderPrefix, RetailOrderLinkNo);
    if (!head)
        return;
    RetailCashierCode = head->cashier;
    EdtPSCode->setText(head->cashier);
    QString name;
    QueryFieldValue(Db(), QStringLiteral("PersonnelName"), QStringLiteral("PersonnelFile"),
        QStringLiteral("PersonnelCode = ?"), name, { head->cashier });
    EdtPSName->setText(name);
    RetailOrderDiscount = head->orderDiscount;
    EdtOrderDiscount->setText(GeneralNumberText(head->orderDiscount));
    // The stored payment name may be missing from the list: in view mode the list was never
    // filled, and a payment mode may have been stopped since. It is then added, so that the order
    // shows the name it was stored with.
    const int at = ComboBox1->findText(head->moneyName);
    if (at >= 0)
        ComboBox1->setCurrentIndex(at);
    else if (!head->moneyName.isEmpty()) {
        ComboBox1->addItem(head->moneyName);
        ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    }
    RetailMoneyName = head->moneyName;
    EdtDate->setText(head->orderDate);
    EdtListNo->setText(retail::OrderNumberText(RetailOrderPrefix, RetailOrderLinkNo));
    EdtAddSay->setText(head->addSay);
    RetailAddSay = head->addSay;
    RetailSubtotal = head->subtotal;
    if (!isReturnOrder()) {
        EdtAmountSum->setText(money(head->subtotal));
        RetailReceived = head->received;
        EdtSSubTotal->setText(money(head->received));
        // Comes after the received amount on purpose. Filling EdtSSubTotal runs CalcChange, which
        // still works with the round-off of the order before; the change stored in the head must
        // have the last word.
        RetailChange = head->change;
        EdtZSubTotal->setText(money(head->change));
        RetailRoundOff = retail::RoundOffOf(*head);
        EdtDelSubTotal->setText(money(RetailViewMode == 1 ? RetailRoundOff : 0));
    } else {
        // A return shows its refund in the place of the change. The other amount fields are hidden
        // for it, so nothing else is filled.
        RetailChange = retail::SettledAmount(*head);
        RetailRoundOff = retail::RoundOffOf(*head);
        EdtZSubTotal->setText(money(RetailChange));
    }
}

// PnlQuit is missing from the list on purpose: it is the one button a viewed order still needs.
// Keys are not covered by this, so FormKeyDown and eventFilter test the view mode themselves.
void TFrmRetail::SetViewOnly()
{
    for (QWidget *w : std::initializer_list<QWidget *> { EdtListNo, EdtAddSay, ComboBox1, EdtPSCode, EdtPSName, SBtPS,
             EdtOrderDiscount, EdtDate, PnlNew, PnlPost, PnlDel, PnlPrint, PnlHelp, EdtSSubTotal, EdtDelSubTotal,
             EdtAmountSum, EdtZSubTotal, EdtBarCode })
        w->setEnabled(false);
    DBGridItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Writes the blank line by SQL, for the time before the dataset is open; AppendLineOnGrid does it
// through the open dataset. Both raise the same counter, so a line number is not used twice in an
// order, even after a line was deleted.
void TFrmRetail::AppendItemRow()
{
    retail::AppendItemRow(Db(), m_work, RetailOrderPrefix, RetailOrderLinkNo, ++RetailItemCounter);
}

// Reads the lines again from their table, which is needed whenever SQL has changed them behind the
// dataset. A pending edit must be posted or cancelled before, or it would not be among the lines
// read. Controls stay off meanwhile, so the grid does not follow the steps in between.
void TFrmRetail::OpenOrderItems()
{
    DataSet &lines = Lines();
    lines.disableControls();
    lines.setSql(QStringLiteral("SELECT PreFix, OrderLinkNo, OrderItemNo, Cargoid, Unitname, Price, Quantity, Amount, "
                                "Discount, Disprice FROM %1 WHERE PreFix = ? AND OrderLinkNo = ? ORDER BY OrderItemNo")
                     .arg(RetailViewMode == 1 ? QStringLiteral("PosOrderItems") : m_work.items),
        { RetailOrderPrefix, RetailOrderLinkNo });
    lines.setTableName(RetailViewMode == 1 ? QStringLiteral("PosOrderItems") : m_work.items);
    lines.open();
    lines.enableControls();
    showCurrentLine();
}

void TFrmRetail::AppendLineOnGrid()
{
    AppendOrderLine(Lines(), RetailOrderPrefix, RetailOrderLinkNo, ++RetailItemCounter);
    showCurrentLine();
}

// Puts the grid's cursor on the dataset's row, in the column last used. Without a current row
// nothing moves; the column can be -1 when the grid had no current cell, hence the floor of 0.
void TFrmRetail::showCurrentLine()
{
    const DataSet &lines = Lines();
    if (lines.recNo() >= 0)
        DBGridItem->setCurrentIndex(m_model->index(lines.recNo(), std::max(m_gridColumn, 0)));
}

// Receives the totals as finished texts and brings round-off and change into line with them.
// RetailSubtotal is not set here, yet CalcChange reads it, so it must already hold the new sum.
void TFrmRetail::ShowOrderTotals(const QString &totalText, const QString &roundOffText, const QString &refundText)
{
    EdtAmountSum->setText(totalText);
    if (isReturnOrder()) {
        // Nobody types a return's round-off: it is the rule's or none.
        EdtDelSubTotal->setText(roundOffText.isEmpty() ? money(0) : roundOffText);
        RetailRoundOff = numberOf(EdtDelSubTotal->text());
        RetailChange = numberOf(refundText);
        EdtZSubTotal->setText(refundText);
        return;
    }
    // An empty text means that no round-off was worked out; the amount the cashier typed then
    // stays and is read back in the next step.
    if (!roundOffText.isEmpty())
        EdtDelSubTotal->setText(roundOffText);
    RetailRoundOff = numberOf(EdtDelSubTotal->text());
    CalcChange();
}

// Gives the ware's available quantity as text, or an empty value in view mode. The first request
// in an order reads the stock and keeps the figure, also for a ware the query returned nothing
// for, so later requests cost no query. ShowSequence empties the map and refuseLine drops a single
// ware from it.
QVariant TFrmRetail::AvailableOf(const QString &wareCode)
{
    if (RetailViewMode == 1)
        return {};
    auto it = m_available.find(wareCode);
    if (it == m_available.end()) {
        const auto read = retail::CounterAvailable(Db(), CounterRoomCode(CurrentUnitSign), { wareCode }, NumberLen);
        it = m_available.insert(wareCode, read.value(wareCode));
    }
    return GeneralNumberText(it.value());
}

// Only a sale in the making is held to the stock: a return brings wares back, and a viewed order
// is already stored.
bool TFrmRetail::limitsStock() const
{
    return RetailViewMode == 0 && !isReturnOrder();
}

void TFrmRetail::HoldCurrentLineToStock()
{
    if (!limitsStock() || !Lines().isActive() || Lines().isEmpty())
        return;
    HoldLineToStock(Lines().value(QStringLiteral("OrderItemNo")).toInt());
}

// Checks one line by its number, since the current row may have changed before a timed call
// arrives. The pending edit is posted first so that the SUM includes the quantity just typed.
// Lines of 3 and 4 of one ware, for example, are checked as 7 whichever of the two was edited.
void TFrmRetail::HoldLineToStock(int itemNo)
{
    if (!limitsStock())
        return;
    postLines();
    // Every line of the ware in this order draws on the same stock.
    const auto rows = Db().select(QStringLiteral("SELECT i.Cargoid, w.PriceMethod, (SELECT SUM(o.Quantity) FROM %1 o "
                                                 "WHERE o.Cargoid = i.Cargoid) FROM %1 i JOIN WareFile w "
                                                 "ON w.WareCode = i.Cargoid WHERE i.OrderItemNo = ?")
                                      .arg(m_work.items),
        { itemNo });
    // A line without a known ware drops out of the join and gives no row. Where StockLimitMessage
    // has no text for the ware's cost method and the option, there is nothing to refuse, and the
    // stock query is spared.
    if (rows.empty()
        || StockLimitMessage(WareCostMethodOf(rows.front().value(1).toString()), SysOption[6]).isEmpty())
        return;
    const QString ware = rows.front().value(0).toString();
    refuseLine(itemNo, ware,
        retail::CounterStockRefusal(Db(), CounterRoomCode(CurrentUnitSign),
            { { ware, rows.front().value(2).toDouble() } }, SysOption[6], NumberLen));
}

// The check of HoldLineToStock for a scanned ware. Code, cost method and available quantity came
// with the scan, and the ordered quantity is summed from the dataset, so neither the ware nor the
// lines are read again.
void TFrmRetail::HoldScannedLineToStock(int itemNo, const retail::ScannedWare &ware)
{
    if (!limitsStock())
        return;
    postLines();
    // The lines were just written and the grid shows them: every line of the
    // ware in this order draws on the same stock.
    const DataSet &lines = Lines();
    double ordered = 0;
    bool lineHasWare = false;
    // Values are read by row number through a const reference, so the dataset's current line stays
    // where the scan put it.
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (lines.valueAt(row, QStringLiteral("Cargoid")).toString() != ware.code)
            continue;
        ordered += lines.valueAt(row, QStringLiteral("Quantity")).toDouble();
        lineHasWare = lineHasWare || lines.valueAt(row, QStringLiteral("OrderItemNo")).toInt() == itemNo;
    }
    // A ware without a retail price leaves its line empty.
    if (!lineHasWare)
        return;
    refuseLine(itemNo, ware.code,
        retail::WareStockRefusal(Db(), ware.code, ware.method, SysOption[6], ware.available, ordered, NumberLen));
}

// Carries out a refusal; without one it does nothing. The line is set to 0 and not cut to what is
// left: with 5 in stock and 8 typed it ends at 0. The lines are reopened before the totals are
// refreshed, because the totals are summed from the dataset.
void TFrmRetail::refuseLine(int itemNo, const QString &ware, const std::optional<QString> &refusal)
{
    if (!refusal)
        return;
    // The figure kept for this order has proved too old or too small to rely on, so the next
    // AvailableOf reads the stock again.
    m_available.remove(ware);
    message(*refusal);
    Db().exec(QStringLiteral("UPDATE %1 SET Quantity = 0, Amount = 0 WHERE OrderItemNo = ?").arg(m_work.items),
        { itemNo });
    OpenOrderItems();
    RefreshTotals();
}

// Change is the received amount less what is due: 100 received for 87.35 with 0.35 rounded off
// gives 100 - 87 = 13. While nothing is received it stays 0 and not -87. A return leaves early,
// because RetailChange holds its refund.
void TFrmRetail::CalcChange()
{
    if (isReturnOrder())
        return;
    // The change is money, at the money decimals like what it comes from.
    RetailChange = RetailReceived != 0
        ? platform::roundDecimal(RetailReceived - (RetailSubtotal - RetailRoundOff), MoneyLen)
        : 0;
    EdtZSubTotal->setText(money(RetailChange));
}

// Follows every change of the text, so the change is up to date digit by digit; an emptied field
// counts as nothing received.
void TFrmRetail::EdtSSubTotalChange()
{
    RetailReceived = numberOf(EdtSSubTotal->text());
    CalcChange();
}

// Called for typing and also by eventFilter when the field loses the focus, since text set by the
// program does not raise textEdited.
void TFrmRetail::EdtDelSubTotalChange()
{
    RetailRoundOff = numberOf(EdtDelSubTotal->text());
    CalcChange();
}

// Settles the typed discount on leaving the field. Only values above 0 and up to 100 are kept;
// blank, 0 or unreadable text becomes 100, so an emptied field can't make the order free.
void TFrmRetail::EdtOrderDiscountExit()
{
    double value = numberOf(EdtOrderDiscount->text());
    if (value <= 0 || value > 100) {
        value = 100;
        EdtOrderDiscount->setText(QStringLiteral("100"));
    }
    RetailOrderDiscount = value;
    RefreshTotals();
}

// The sums come from the dataset and not from the table: after lines were changed by SQL,
// OpenOrderItems has to run before this.
void TFrmRetail::RefreshTotals()
{
    RecalcRetailTotals(Lines());
}

// Brings the edit in progress into the table, where the SQL of the checks can see it. It does
// nothing when the dataset is closed or no line is being edited, so it can be called at any point.
void TFrmRetail::postLines()
{
    DataSet &lines = Lines();
    if (lines.isActive() && lines.isEditing())
        lines.post();
}

void TFrmRetail::message(const QString &text)
{
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"), text, QStringLiteral("确定"));
}

// Resolves the typed code among the staff allowed by cashierCondition, whose one placeholder is
// filled with the current shop. If no code comes back, cashier code and name both end up blank,
// and CheckOrder refuses the order for it. The name then takes its place in the head again.
void TFrmRetail::EdtPSCodeExit()
{
    QString code;
    LookupCode(Db(), QStringLiteral("PersonnelFile"), QStringLiteral("PersonnelCode"), EdtPSCode->text().trimmed(),
        cashierCondition, code, { CurrentUnitSign });
    EdtPSCode->setText(code);
    QString name;
    if (!code.isEmpty())
        QueryFieldValue(Db(), QStringLiteral("PersonnelName"), QStringLiteral("PersonnelFile"),
            QStringLiteral("PersonnelCode = ?"), name, { code });
    EdtPSName->setText(name);
    RetailCashierCode = code;
    EdtPSCode->hide();
    EdtPSName->show();
}

// Lets the cashier be picked from a list. The picked code goes into the code field and through
// EdtPSCodeExit, so it passes the same check as a typed one.
void TFrmRetail::SBtPSClick()
{
    TKvLookUp lookup;
    lookup.Caption = QStringLiteral("人员编码表");
    lookup.AssignField = QStringLiteral("PersonnelCode");
    lookup.FieldNames = QStringLiteral("PersonnelCode,PersonnelName");
    lookup.FieldCaptions = QStringLiteral("人员编码,人员名称");
    lookup.BtnAll = QStringLiteral("查找全部");
    lookup.BtnOften = QStringLiteral("查找常用");
    lookup.BtnConfirm = QStringLiteral("确定");
    lookup.BtnExit = QStringLiteral("退出");
    // A cleared or mistyped code starts the lookup from the cashier shown
    // before, which a cancel keeps.
    QString start;
    LookupCode(Db(), QStringLiteral("PersonnelFile"), QStringLiteral("PersonnelCode"), EdtPSCode->text().trimmed(),
        cashierCondition, start, { CurrentUnitSign });
    if (start.isEmpty())
        start = RetailCashierCode;
    QString picked;
    // The "WHERE 1 = 1" is there because cashierCondition begins with AND. That condition carries
    // one placeholder, so exactly one value is bound at the end; the two must change together.
    lookup.Execute(start,
        QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE 1 = 1") + cashierCondition,
        QStringLiteral(" AND PersonnelCode IN (SELECT PS FROM PosOrder)"), QStringLiteral("TFrmPersonnelInfo"), picked,
        { CurrentUnitSign });
    EdtPSCode->setText(picked);
    EdtPSCodeExit();
}

// A typed code stays only when it names a ware that can be sold. The row
// left is already written, so the check runs over the work table.
void TFrmRetail::DBGridItemColExit()
{
    // Runs on each move out of the code column, so a viewed order, which has no scratch tables to
    // update, has to leave here.
    if (RetailViewMode == 1 || !Lines().isActive())
        return;
    postLines();
    // The ware is looked up by its key for each of the order's few lines: as
    // a join, a planner that knows nothing of the fresh work table would
    // read the whole ware file for them.
    const int cleared = Db().execAffected(
        QStringLiteral("UPDATE %1 SET Cargoid = '', Quantity = 0, Price = NULL, Amount = 0, Discount = NULL, "
                       "Disprice = NULL WHERE Cargoid <> '' AND (SELECT COUNT(*) FROM WareFile w "
                       "WHERE w.WareCode = Cargoid AND w.DetailFlag = 1 AND w.StopFlag = 0) = 0")
            .arg(m_work.items));
    // Only a changed table is read again; with valid codes, moving about the grid costs no reload
    // and the cursor stays put.
    if (cleared > 0) {
        OpenOrderItems();
        RefreshTotals();
    }
}

// No line is added while HasEmptyOrderItems still finds one to be filled, so pressing F4 or Down
// repeatedly does not pile up blank lines.
void TFrmRetail::NewItemLine()
{
    postLines();
    if (HasEmptyOrderItems())
        return;
    AppendLineOnGrid();
}

void TFrmRetail::DeleteItemLine()
{
    DataSet &lines = Lines();
    if (!lines.isActive() || lines.isEmpty())
        return;
    if (ShowMsgBox(QString(), QStringLiteral("Q"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
            QStringLiteral("取消"))
        != 1)
        return;
    // The number is read before cancel drops the pending edit, as the DELETE needs it. The edit is
    // dropped and not posted because its line is about to go.
    const int item = lines.value(QStringLiteral("OrderItemNo")).toInt();
    lines.cancel();
    Db().exec(
        QStringLiteral("DELETE FROM %1 WHERE PreFix = ? AND OrderLinkNo = ? AND OrderItemNo = ?").arg(m_work.items),
        { RetailOrderPrefix, RetailOrderLinkNo, item });
    OpenOrderItems();
    RefreshTotals();
}

// Turns the scanned code into a line: find the ware, take the blank line or add one, set the code,
// post, check the stock, and add the next blank line. An empty or unknown code ends with a message
// and leaves the lines alone.
void TFrmRetail::EdtBarCodeEnter()
{
    const QString barCode = EdtBarCode->text().trimmed();
    if (barCode.isEmpty()) {
        message(QStringLiteral("条形码输入不能为空！"));
        return;
    }
    postLines();
    // One read brings what the line, its availability and its stock check
    // need of the ware.
    const auto ware = retail::ScannedWareOf(Db(), barCode, CounterRoomCode(CurrentUnitSign), NumberLen);
    if (!ware) {
        message(QStringLiteral("没有此商品的条形码！"));
        return;
    }
    if (!HasBlankOrderItem())
        AppendLineOnGrid();
    // What the line shows as available stays as first read in this order.
    if (!m_available.contains(ware->code))
        m_available.insert(ware->code, ware->available);
    DataSet &lines = Lines();
    // Whether it was there before or has just been added, the blank line to fill is taken to be
    // the last one.
    lines.last();
    {
        // The braces limit the offered ware to this one assignment: the line events that setValue
        // raises run while the price and rate read above are on offer.
        const OfferedRetailWare offered({ ware->code, ware->agioRate, ware->retailPrice });
        lines.setValue(QStringLiteral("Cargoid"), ware->code);
    }
    postLines();
    HoldScannedLineToStock(lines.value(QStringLiteral("OrderItemNo")).toInt(), *ware);
    // If a line is still to be filled, as after a ware without a retail price, no further blank
    // line is needed. The code is cleared then, so + and - have no bar code to act on.
    if (HasEmptyOrderItems()) {
        EdtBarCode->clear();
        return;
    }
    AppendLineOnGrid();
    EdtBarCode->setFocus();
    // The code stays for + and -, and the next scan types over it.
    EdtBarCode->selectAll();
}

// Changes the quantity of the line scanned last by one. The bar code left in the field has to name
// a ware, and two lines are the least needed: the scanned one and the blank one behind it.
void TFrmRetail::EdtBarCodeStep(int step)
{
    QString ware;
    if (!EdtBarCode->text().trimmed().isEmpty())
        QueryFieldValue(Db(), QStringLiteral("WareCode"), QStringLiteral("WareFile"), QStringLiteral("BarCode = ?"),
            ware, { EdtBarCode->text().trimmed() });
    DataSet &lines = Lines();
    if (ware.isEmpty() || lines.recordCount() < 2) {
        message(QStringLiteral("请输入正确的货品条形码！"));
        return;
    }
    postLines();
    // A completed scan leaves a blank line at the end, so the scanned line is the one before it:
    // with 3 lines that is row 1, counted from 0.
    lines.moveTo(lines.recordCount() - 2);
    // The quantity is rounded to a whole number before the step: 1.6 with + becomes 2 + 1 = 3.
    const double quantity = std::nearbyint(lines.value(QStringLiteral("Quantity")).toDouble()) + step;
    lines.setValue(QStringLiteral("Quantity"), quantity);
    postLines();
    // Taken before the lines are reopened, as the current row may differ afterwards. Only a step
    // up can exceed the stock, so a step down is not checked.
    const int item = lines.value(QStringLiteral("OrderItemNo")).toInt();
    OpenOrderItems();
    if (step > 0)
        HoldLineToStock(item);
}

// Offers the wares on sale and puts the chosen one into the current line. It serves the ellipsis
// button, F5, a double click and a typed code that no ware has.
void TFrmRetail::WareLookup()
{
    if (RetailViewMode == 1 || !Lines().isActive())
        return;
    TKvLookUp lookup;
    lookup.Caption = QStringLiteral("商品编码表");
    lookup.AssignField = QStringLiteral("WareCode");
    lookup.FieldNames = QStringLiteral("WareCode,ShortName");
    lookup.FieldCaptions = QStringLiteral("商品编码,商品全称");
    lookup.FlagFieldName = QStringLiteral("DetailFlag");
    lookup.BtnAll = QStringLiteral("查找全部");
    lookup.BtnConfirm = QStringLiteral("确定");
    lookup.BtnExit = QStringLiteral("退出");
    QString picked;
    const QString start = Lines().value(QStringLiteral("Cargoid")).toString();
    lookup.Execute(start,
        QStringLiteral("SELECT DetailFlag, WareCode, ShortName FROM WareFile WHERE DetailFlag = 1 AND StopFlag = 0"),
        {}, {}, picked);
    // The same code as before, which is also what a cancelled lookup leaves, must not be set
    // again: the line events would run for a line that has not changed.
    if (picked == start)
        return;
    Lines().setValue(QStringLiteral("Cargoid"), picked);
    postLines();
    HoldCurrentLineToStock();
    // The quantity is what follows a picked ware.
    DBGridItem->setCurrentIndex(m_model->index(Lines().recNo(), m_model->columnOf(QStringLiteral("Quantity"))));
    DBGridItem->setFocus();
}

// ShowSequence does not touch this switch, so the choice holds for the following orders as well.
void TFrmRetail::ToggleReceipt()
{
    ReceiptPrintOn = !ReceiptPrintOn;
    Label3->setText(ReceiptPrintOn ? QStringLiteral("小票打印状态：打印") : QStringLiteral("小票打印状态：不打印"));
}

// Decides whether the order may be saved. Missing data and a refused payment end it at once;
// mixtures and doses are only questions, asked last, which the user may answer with the first
// button to go on.
bool TFrmRetail::CheckOrder()
{
    if (EdtPSName->text().trimmed().isEmpty()) {
        message(QStringLiteral("开单人不能为空！"));
        EdtPSName->setFocus();
        return false;
    }
    // IncompleteItems reads the scratch table, so the line still being typed has to be posted
    // before it.
    postLines();
    if (const auto problem = retail::IncompleteItems(Db(), m_work)) {
        message(QStringLiteral("货品编码不能为空！"));
        if (problem->missingQuantity)
            message(QStringLiteral("数量不能为空！"));
        return false;
    }
    // The amount due is compared just below, so the totals must first match the lines as posted.
    // With a subtotal of 87.35 and a round-off of 0.35 the received amount is judged against 87.
    RefreshTotals();
    if (!isReturnOrder()) {
        if (const auto refusal = retail::ReceivedRefusal(RetailReceived, RetailSubtotal - RetailRoundOff)) {
            message(*refusal);
            EdtSSubTotal->setFocus();
            return false;
        }
    }
    // The conflict found is shown before the question, so that the user knows what is being
    // confirmed.
    if (SysOption[15]) {
        if (const auto taboo = retail::FindTaboo(Db(), m_work.items, RetailOrderPrefix, RetailOrderLinkNo)) {
            ShowTabooRecord(taboo->item, taboo->content);
            if (ShowMsgBox(QString(), QStringLiteral("Q"), QStringLiteral("存在配伍禁忌,是否继续新增?"),
                    QStringLiteral("确定"), QStringLiteral("取消"))
                != 1)
                return false;
        }
    }
    if (SysOption[16]) {
        if (const auto ware = retail::FindOverdose(Db(), m_work.items, RetailOrderPrefix, RetailOrderLinkNo)) {
            if (ShowMsgBox(QString(), QStringLiteral("Q"),
                    QStringLiteral("药品【") + *ware + QStringLiteral("】销售量超过最大剂量!是否继续？"),
                    QStringLiteral("确定"), QStringLiteral("取消"))
                != 1)
                return false;
        }
    }
    return true;
}

// Saves the order and either starts the next one or closes the window. False means it was not
// stored and stays on screen for correction. Errors other than a stock shortage pass on to the
// click handlers, which call this through runGuarded.
bool TFrmRetail::SaveOrder(bool next)
{
    PlayActionSound(2);
    if (!CheckOrder())
        return false;
    // CheckOrder has just posted the lines and refreshed the totals, so the head written here
    // agrees with the lines the commit takes over.
    retail::UpdateOrderHead(Db(), m_work, currentHead());
    // The lines stay on screen: a commit that fails leaves the order as typed.
    // A sale is checked once more against its room's stock under the locks
    // the posting takes: another counter may have sold the last unit since.
    retail::SaleStockLimit limit;
    // A return passes the limit on as constructed, without room or option.
    if (limitsStock())
        limit = { CounterRoomCode(CurrentUnitSign), SysOption[6], NumberLen };
    int number = 0;
    try {
        number = retail::CommitOrder(Db(), m_work, RetailOrderPrefix, limit);
    } catch (const StockShortage &shortage) {
        message(shortage.message());
        OpenOrderItems();
        return false;
    }
    // From here on the order goes by the number the commit gave it; PrintStoredReceipt uses this
    // number to find the stored head and items.
    RetailOrderLinkNo = RetailOrderName = number;
    EdtListNo->setText(retail::OrderNumberText(RetailOrderPrefix, number));
    if (ReceiptPrintOn) {
        // The order is stored: a receipt that cannot be made must not stop
        // the counter.
        try {
            PrintStoredReceipt();
        } catch (const std::exception &) {
        }
    }
    if (next) {
        ShowSequence();
        return true;
    }
    // Set before accept, because accept ends in done, which would otherwise ask about unsaved
    // data.
    m_saved = true;
    accept();
    return true;
}

// Builds the receipt from the stored order and not from the fields, so the paper agrees with what
// was committed. Only the cashier's name still comes from the window, which is why this runs
// before ShowSequence loads the next order.
void TFrmRetail::PrintStoredReceipt()
{
    const auto head = retail::ReadOrderHead(Db(), QStringLiteral("PosOrder"), RetailOrderPrefix, RetailOrderLinkNo);
    if (!head)
        return;
    retail::ReceiptText receipt;
    receipt.title = ShopFullName + QStringLiteral("欢迎光临");
    receipt.number = retail::OrderNumberText(head->prefix, head->linkNo);
    receipt.greeting = QStringLiteral("祝您全家安康!");
    receipt.items = retail::StoredReceiptItems(Db(), head->prefix, head->linkNo);
    // The discount printed is the sum of the line amounts less the head's subtotal: lines of 60
    // and 40 with a subtotal of 90 give 10.
    double lineSum = 0;
    for (const retail::ReceiptItem &item : receipt.items)
        lineSum += item.amount;
    receipt.total = money(retail::SettledAmount(*head));
    receipt.discountAmount = money(lineSum - head->subtotal);
    receipt.discountRate = GeneralNumberText(head->orderDiscount);
    receipt.change = money(head->change);
    receipt.received = money(head->received);
    receipt.date = head->orderDate;
    receipt.cashier = EdtPSName->text();
    receipt.address = ShopAddress;
    receipt.phone = ShopPhone;
    receipt.printedAt = QDateTime::currentDateTime();
    // The outcome is not needed here: PrintReceipt tells the user about a failure itself, and the
    // order is stored whatever it returns.
    retail::PrintReceipt(receipt, retail::ReceiptPortPath());
}

void TFrmRetail::PnlPostClick()
{
    // Taking the focus makes the field being typed in finish its editing, which stores remark or
    // discount in the variables currentHead reads.
    PnlPost->setFocus();
    platform::Application::runGuarded([this] { SaveOrder(false); });
}

// New does not discard anything: it saves the current order and goes on to the next only when that
// has worked.
void TFrmRetail::PnlNewClick()
{
    PnlNew->setFocus();
    platform::Application::runGuarded([this] { SaveOrder(true); });
}

void TFrmRetail::PnlDelClick()
{
    PlayActionSound(2);
    if (ShowMsgBox(QString(), QStringLiteral("Q"), QStringLiteral("是否要清空当前单据数据?"), QStringLiteral("确定"),
            QStringLiteral("返回"))
        != 1)
        return;
    // The dataset is closed before its table is emptied, so no pending edit or open row refers to
    // lines that are gone. ShowSequence then begins again with a newly read number.
    Lines().close();
    retail::ClearWorkTables(Db(), m_work);
    ShowSequence();
}

void TFrmRetail::PnlQuitClick()
{
    PlayActionSound(2);
    reject();
}

// Every way of closing meets here, whether accept, reject, Esc or the window's close button. For
// an unsaved order the user is asked first, and any answer but the first button returns before
// QDialog::done, which keeps the window open.
void TFrmRetail::done(int result)
{
    if (m_closed)
        return;
    if (RetailViewMode == 0 && !m_saved
        && ShowMsgBox(QString(), QStringLiteral("Q"), QStringLiteral("数据未存盘，是否退出！"), QStringLiteral("确定"),
               QStringLiteral("返回"))
            != 1)
        return;
    // Set only after the question, so that a declined close can be tried again, and before the
    // clean-up, so that it runs once.
    m_closed = true;
    if (m_logId)
        EndOperationLog(m_logId);
    // These datasets belong to the data module and outlive the window. They are closed before the
    // scratch tables are dropped, since the lines dataset reads from one of them.
    for (DataSet *dataset : { &DM->QryGlobal, &DM->QryPublic, &DM->QryPosOrder, &DM->QryPosOrderItems })
        dataset->close();
    if (RetailViewMode == 0) {
        try {
            retail::DropWorkTables(Db(), m_work);
        } catch (const std::exception &) {
            // A lost connection leaves the scratch tables to the next clean-up.
        }
    }
    if (FrmRetail == this)
        FrmRetail = nullptr;
    QDialog::done(result);
}

// True tells the caller that the key is used up. The three function keys are taken even where they
// have no effect, as in view mode, so they do not reach the focused widget.
bool TFrmRetail::FormKeyDown(QKeyEvent *event)
{
    const bool view = RetailViewMode == 1;
    switch (event->key()) {
    case Qt::Key_F6:
        if (view)
            return true;
        if (EdtBarCode->hasFocus()) {
            DBGridItem->setFocus();
        } else {
            EdtBarCode->setEnabled(true);
            EdtBarCode->setFocus();
        }
        return true;
    case Qt::Key_F11:
        // A return has its received amount hidden, so there is no field to jump to.
        if (!view && !isReturnOrder())
            EdtSSubTotal->setFocus();
        return true;
    case Qt::Key_F12:
        if (!view)
            ToggleReceipt();
        return true;
    default:
        return false;
    }
}

// Mouse and focus events come first, keys after them. Returning true keeps an event from its
// widget; the focus cases mostly return false, because the edit still has to take or give up the
// focus itself.
bool TFrmRetail::eventFilter(QObject *watched, QEvent *event)
{
    if (RetailViewMode == 0 && event->type() == QEvent::MouseButtonDblClick
        && (watched == EdtPSCode || watched == EdtPSName)) {
        SBtPSClick();
        return true;
    }
    if (RetailViewMode == 0 && event->type() == QEvent::MouseButtonDblClick && watched == DBGridItem->viewport()) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        // A double click below the last line gives an invalid index with column -1, which matches
        // no column and goes on to the grid.
        if (DBGridItem->indexAt(at).column() == m_model->columnOf(QStringLiteral("Cargoid"))) {
            DBGridItem->setCurrentIndex(DBGridItem->indexAt(at));
            WareLookup();
            return true;
        }
    }
    // A received or round-off amount of 0 is typed over, not edited.
    if (event->type() == QEvent::FocusIn && (watched == EdtSSubTotal || watched == EdtDelSubTotal)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        if (numberOf(edit->text()) == 0)
            edit->clear();
        return false;
    }
    // The counterpart of clearing a 0 on entry: a field left blank shows a formatted 0 again.
    // setText does not raise textEdited, so the handler is called by hand.
    if (event->type() == QEvent::FocusOut && watched == EdtDelSubTotal) {
        EdtDelSubTotal->setText(money(numberOf(EdtDelSubTotal->text())));
        EdtDelSubTotalChange();
        return false;
    }
    if (event->type() == QEvent::FocusOut && watched == EdtBarCode) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A message over the window leaves the field in scan mode.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EdtBarCode->setEnabled(false);
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched == EdtOrderDiscount) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert || key->matches(QKeySequence::Paste))
            return true;
    }
    // The cashier is typed as a code; the name stands in its place otherwise.
    if (event->type() == QEvent::FocusIn && watched == EdtPSName && RetailViewMode == 0) {
        // The name edit gives way at the moment it gets the focus; EdtPSCodeExit brings it back
        // once the code is settled.
        EdtPSName->hide();
        EdtPSCode->show();
        EdtPSCode->setFocus();
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched == EdtPSCode) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter opens the list only on a blank code. On a filled one it goes through to the edit,
        // which then finishes editing and runs EdtPSCodeExit.
        if (key == Qt::Key_F5
            || ((key == Qt::Key_Return || key == Qt::Key_Enter) && EdtPSCode->text().trimmed().isEmpty())) {
            SBtPSClick();
            return true;
        }
    }
    // No lines are entered in a sale before it has a cashier. Code or name alone is enough to
    // pass. Sending the focus to the name leads, through the swap above, to the code field.
    if (event->type() == QEvent::FocusIn && watched == DBGridItem && !isReturnOrder() && RetailViewMode == 0
        && EdtPSCode->text().trimmed().isEmpty() && EdtPSName->text().trimmed().isEmpty()) {
        message(QStringLiteral("开单人不能为空！"));
        EdtPSName->setFocus();
        return true;
    }
    // Everything below handles key presses only, which is what makes the cast to QKeyEvent valid.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == EdtBarCode) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EdtBarCodeEnter();
            // The field keeps the focus for the next scan.
            EdtBarCode->setFocus();
            return true;
        }
        // Compared by text and not by key, so the number pad works as well. The signs are used up
        // here and never become part of the bar code.
        if (key->text() == QLatin1String("+") || key->text() == QLatin1String("-")) {
            EdtBarCodeStep(key->text() == QLatin1String("+") ? 1 : -1);
            return true;
        }
        return false;
    }
    if (watched == DBGridItem && RetailViewMode == 0) {
        const bool onCode = DBGridItem->currentIndex().column() == m_model->columnOf(QStringLiteral("Cargoid"));
        if (key->key() == Qt::Key_F4) {
            NewItemLine();
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            DeleteItemLine();
            return true;
        }
        // Ctrl+Delete has no effect in the grid; a line is removed with F3, which asks first.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier))
            return true;
        // Rows count from 0, so with 3 lines the last is row 2. Down on that row asks for a new
        // line, while on the rows above it moves as usual.
        if (key->key() == Qt::Key_Down && Lines().recNo() == Lines().recordCount() - 1) {
            NewItemLine();
            return true;
        }
        if (key->key() == Qt::Key_F5 && onCode) {
            WareLookup();
            return true;
        }
        // Jumps to the first of the buttons that can take the focus; the key is used up even if
        // none of them can.
        if (key->key() == Qt::Key_Home && key->modifiers() == Qt::NoModifier) {
            for (TKvPanel *button : { PnlNew, PnlPost, PnlQuit }) {
                if (button->isVisible() && button->isEnabled() && button->focusPolicy() != Qt::NoFocus) {
                    button->setFocus();
                    break;
                }
            }
            return true;
        }
        // End leads to the received amount. In a return that field is hidden and the key does
        // nothing.
        if (key->key() == Qt::Key_End && key->modifiers() == Qt::NoModifier) {
            if (EdtSSubTotal->isVisible() && EdtSSubTotal->isEnabled())
                EdtSSubTotal->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
