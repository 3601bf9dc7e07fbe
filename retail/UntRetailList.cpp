/*
 * Shows stored retail orders in a window that serves three jobs: finding, clearing and collecting
 * them. The mode is taken from FormKind at construction and decides the captions, the hidden
 * controls and what the two main buttons do. Filter and sort state flow through openList, which
 * rebuilds the query and reopens the shared order dataset. Collecting fills a temporary work table
 * and swaps in a second grid that shows the resulting bills. The datasets, FormKind, FrmRetailList
 * and SellFadeWorkTable are shared with the rest of the program, so done() closes and releases
 * what the window used, once.
 */
#include "retail/UntRetailList.h"

#include "core/AccountSettings.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/KvQuery.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/StockLimit.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/UntPrintProgress.h"
#include "core/WindowRegistry.h"
#include "platform/app/ColumnWidths.h"
#include "platform/dataset/DataSetModel.h"
#include "retail/RetailCollection.h"
#include "retail/UntRetail.h"
#include "retail/UntRetailFind.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using platform::DataSet;

namespace {

// The dataset belongs to DM and outlives this window, which is why done() closes it explicitly.
DataSet &Orders()
{
    return DM->QryRetailFind;
}

} // namespace

TFrmRetailList::TFrmRetailList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRetailList"));
    // FormKind must be set before the window is constructed. It is read only here, so the
    // temporary change in viewOrder does not affect the mode. Any value other than these two
    // leaves m_mode at its default.
    if (FormKind == QLatin1String("RetailClear"))
        m_mode = retail::RetailListMode::Clear;
    else if (FormKind == QLatin1String("RetailCollect"))
        m_mode = retail::RetailListMode::Collect;
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    LblTitle = new QLabel(this);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    LblTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(LblTitle);
    auto *buttons = new QHBoxLayout;
    auto add = [this, buttons](const QString &caption, const QString &name) {
        auto *button = new TKvPanel(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    PanelShow = add(QStringLiteral("查询单据(&S)"), QStringLiteral("PanelShow"));
    PanelOrd = add(QStringLiteral("模糊查询(&O)"), QStringLiteral("PanelOrd"));
    PanelRestore = add(QStringLiteral("恢复(&F)"), QStringLiteral("PanelRestore"));
    PanelPrint = add(QStringLiteral("打印预览(&P)"), QStringLiteral("PanelPrint"));
    PanelHelp = add(QStringLiteral("帮助(&H)"), QStringLiteral("PanelHelp"));
    PanelQuit = add(QStringLiteral("退出(&Q)"), QStringLiteral("PanelQuit"));
    layout->addLayout(buttons);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_listModel = new platform::DataSetModel(&Orders(), this);
    m_listModel->setColumns({ { QStringLiteral("OrderKindName"), QStringLiteral("单据类型"), 60, true },
        { QStringLiteral("OrderNumberText"), QStringLiteral("单据号码"), 100, true },
        { QStringLiteral("OrderDate"), QStringLiteral("开单日期"), 80, true },
        { QStringLiteral("Ps"), QStringLiteral("开单人"), 60, true },
        { QStringLiteral("MoneyName"), QStringLiteral("收款方式"), 70, true },
        { QStringLiteral("Quantity"), QStringLiteral("数量"), 40, true },
        { QStringLiteral("SubtotalText"), QStringLiteral("金额"), 60, true },
        { QStringLiteral("Lister"), QStringLiteral("制单人"), 60, true },
        { QStringLiteral("AddSay"), QStringLiteral("备注"), 140, true } });
    m_listModel->bindView(DBGrid1);
    platform::KeepColumnsFittingContents(DBGrid1);
    layout->addWidget(DBGrid1, 1);

    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->hide();
    // This model is bound to a dataset that is opened only by Collect, so its grid stays hidden
    // until there are bills to show.
    m_collectModel = new platform::DataSetModel(&DM->QryShowCollect, this);
    m_collectModel->setColumns({ { QStringLiteral("HappenDate"), QStringLiteral("日期"), 80, true },
        { QStringLiteral("BillName"), QStringLiteral("单据名称"), 70, true },
        { QStringLiteral("ListNoText"), QStringLiteral("单据编号"), 90, true },
        { QStringLiteral("Docket"), QStringLiteral("说明"), 280, true },
        { QStringLiteral("ClerkName"), QStringLiteral("经手人"), 60, true },
        { QStringLiteral("ListerName"), QStringLiteral("制单人"), 60, true } });
    m_collectModel->bindView(DBGrid2);
    platform::KeepColumnsFittingContents(DBGrid2);
    layout->addWidget(DBGrid2, 1);

    auto *sums = new QHBoxLayout;
    auto *numCaption = new QLabel(QStringLiteral("数量合计:"), this);
    auto *priceCaption = new QLabel(QStringLiteral("金额合计:"), this);
    LblNumSum = new QLabel(this);
    LblPriceSum = new QLabel(this);
    for (QWidget *w : { static_cast<QWidget *>(numCaption), static_cast<QWidget *>(LblNumSum),
             static_cast<QWidget *>(priceCaption), static_cast<QWidget *>(LblPriceSum) })
        sums->addWidget(w);
    sums->addStretch();
    layout->addLayout(sums);

    if (m_mode == retail::RetailListMode::Find) {
        setWindowTitle(QStringLiteral("单据查询"));
        // The window starts from the filter last accepted in the program. A second copy is kept
        // because PanelOrdClick overwrites m_where, while PanelRestoreClick has to get back to
        // this starting point.
        m_where = LastRetailFind.where;
        m_kindText = LastRetailFind.kindText.isEmpty() ? QStringLiteral("零售单") : LastRetailFind.kindText;
        m_firstWhere = m_where;
        m_firstKindText = m_kindText;
        LblTitle->setText(m_kindText + QStringLiteral("查询"));
        // Sorting by header and opening an order by double click are connected in Find mode only;
        // in the other modes the sort fields keep their initial values.
        connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmRetailList::TitleClick);
        connect(DBGrid1, &QTableView::doubleClicked, this, [this] { viewOrder(); });
    } else {
        const bool clear = m_mode == retail::RetailListMode::Clear;
        setWindowTitle(clear ? QStringLiteral("单据清理") : QStringLiteral("单据汇总"));
        LblTitle->setText(windowTitle());
        // The two buttons are reused with other captions. PanelShowClick and PanelOrdClick switch
        // on the same mode, so captions and cases must be changed together.
        PanelShow->setText(clear ? QStringLiteral("清　理(&C)") : QStringLiteral("销货单汇总(&X)"));
        PanelOrd->setText(clear ? QStringLiteral("清理全部(&A)") : QStringLiteral("退货单汇总(&T)"));
        for (QWidget *w : { static_cast<QWidget *>(PanelRestore), static_cast<QWidget *>(PanelPrint),
                 static_cast<QWidget *>(numCaption), static_cast<QWidget *>(LblNumSum),
                 static_cast<QWidget *>(priceCaption), static_cast<QWidget *>(LblPriceSum) })
            w->hide();
        if (clear) {
            // cleanSelected asks for selectedRows(), which reports only rows selected across all
            // columns. Selecting whole rows makes a single click count, and extended selection
            // allows several orders at once.
            DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
            DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    connect(PanelShow, &QPushButton::clicked, this, &TFrmRetailList::PanelShowClick);
    connect(PanelOrd, &QPushButton::clicked, this, &TFrmRetailList::PanelOrdClick);
    connect(PanelRestore, &QPushButton::clicked, this, &TFrmRetailList::PanelRestoreClick);
    connect(PanelPrint, &QPushButton::clicked, this, &TFrmRetailList::PanelPrintClick);
    connect(PanelHelp, &QPushButton::clicked, this, [this] {
        HelpContext(m_mode == retail::RetailListMode::Find  ? 40403
                : m_mode == retail::RetailListMode::Collect ? 40404
                                                            : 40405);
    });
    connect(PanelQuit, &QPushButton::clicked, this, &QDialog::reject);
    // Set before openList, so that anything run while the dataset opens can already reach this
    // window through the global pointer.
    FrmRetailList = this;
    openList();
    // The title is final by now, so the log text names the actual mode. The id returned by the
    // next call is what done() needs to end this entry.
    LogContent = QStringLiteral("<零售业务>") + LblTitle->text();
    m_logId = BeginOperationLog();
}

TFrmRetailList::~TFrmRetailList()
{
    // Covers a window destroyed without having been closed through done(), so that the log entry,
    // datasets and work table are still dealt with.
    if (!m_closed)
        done(QDialog::Rejected);
    // Cleared only if it still points here, since another list may have taken the pointer over.
    if (FrmRetailList == this)
        FrmRetailList = nullptr;
    // Members are destroyed after this body, so the global pointer is reset before m_ownFind
    // deletes the dialog. A dialog made elsewhere is left in place.
    if (FrmRetailFind == m_ownFind.get())
        FrmRetailFind = nullptr;
}

void TFrmRetailList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once; the colours and the print check are done on the first
    // showing only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    ApplyWindowColors(this, WindowFamily::Large);
    // PanelPrintClick opens the print window by this registered name, so the button is usable only
    // when that name is known.
    PanelPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
}

void TFrmRetailList::ShowListSums(const QString &quantityText, const QString &amountText)
{
    LblNumSum->setText(quantityText);
    LblPriceSum->setText(amountText);
}

// Every change of filter, sort or stored orders ends here. Only Find mode passes a condition; the
// other modes hand over an empty one and rely on the mode itself to choose the orders. The
// condition's values travel separately from its text and are bound as parameters.
void TFrmRetailList::openList()
{
    DataSet &orders = Orders();
    const SqlCondition where = m_mode == retail::RetailListMode::Find ? m_where : SqlCondition {};
    orders.setSql(retail::RetailListSql(m_mode, where, m_sortField, m_sortDescending), where.values);
    orders.open();
}

void TFrmRetailList::say(const QString &text)
{
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"), text, QStringLiteral("确定"));
}

// Only the first button counts as consent; every other result is a no.
bool TFrmRetailList::ask(const QString &text)
{
    PlayActionSound(5);
    return ShowMsgBox(QString(), QStringLiteral("Q"), text, QStringLiteral("确定"), QStringLiteral("取消")) == 1;
}

void TFrmRetailList::PanelShowClick()
{
    switch (m_mode) {
    case retail::RetailListMode::Find:
        viewOrder();
        break;
    case retail::RetailListMode::Clear:
        cleanSelected();
        break;
    case retail::RetailListMode::Collect:
        Collect(retail::OrderStyle::Sale);
        break;
    }
}

void TFrmRetailList::PanelOrdClick()
{
    switch (m_mode) {
    case retail::RetailListMode::Find: {
        // The dialog that opened the list, with the criteria last given.
        if (!FrmRetailFind) {
            // Reached when no filter dialog exists yet. The new one is owned by this list and
            // kept, so the next search starts with the criteria still filled in.
            m_ownFind = std::make_unique<TFrmRetailFind>();
            FrmRetailFind = m_ownFind.get();
        }
        // Cancelling leaves the filter, title and rows as they are.
        if (RunKvModal(*FrmRetailFind) != QDialog::Accepted)
            return;
        // Only the current filter changes. The copies in m_firstWhere and m_firstKindText stay,
        // and so does the chosen sort order.
        m_where = FrmRetailFind->WhereText;
        m_kindText = FrmRetailFind->KindText();
        LblTitle->setText(m_kindText + QStringLiteral("查询"));
        openList();
        break;
    }
    case retail::RetailListMode::Clear:
        cleanAll();
        break;
    case retail::RetailListMode::Collect:
        Collect(retail::OrderStyle::Return);
        break;
    }
}

void TFrmRetailList::PanelRestoreClick()
{
    // Back to the filter the list was opened with, unsorted.
    m_where = m_firstWhere;
    m_kindText = m_firstKindText;
    LblTitle->setText(m_kindText + QStringLiteral("查询"));
    m_sortField.clear();
    m_sortDescending = false;
    // The arrow is part of the column title, so resetting the sort fields alone would leave an old
    // mark in the header.
    for (int c = 0; c < m_listModel->columnCount(); ++c)
        setSortMark(c, false);
    openList();
}

void TFrmRetailList::viewOrder()
{
    DataSet &orders = Orders();
    // Without a current order there is nothing to read the window's fields from.
    if (!orders.isActive() || orders.isEmpty())
        return;
    // FormKind is global, so it is changed only while the order window lives and is put back
    // afterwards.
    const QString savedKind = FormKind;
    FormKind = QStringLiteral("RetailFind");
    TFrmRetail window;
    // The kind comes from the order itself, not from its prefix.
    window.RetailOrderKind = orders.value(QStringLiteral("OrderStyle")).toInt() == 1 ? QStringLiteral("DisRetail")
                                                                                     : QStringLiteral("Retail");
    // These fields have to be filled before exec(), and they are read from the order dataset's
    // current record.
    window.RetailViewMode = 1;
    window.RetailOrderPrefix = orders.value(QStringLiteral("PreFix")).toString().trimmed();
    window.RetailOrderName = orders.value(QStringLiteral("OrderName")).toInt();
    window.RetailOrderLinkNo = orders.value(QStringLiteral("OrderLinkNo")).toInt();
    window.RetailOrderStyle = orders.value(QStringLiteral("OrderStyle")).toInt();
    window.exec();
    FormKind = savedKind;
    // Points the global at this list again, whatever the modal run did to it.
    FrmRetailList = this;
}

void TFrmRetailList::TitleClick(int column)
{
    // value() yields an empty column for an index out of range, so a stray index gives an empty
    // field name and not an invalid access.
    const platform::DataSetModel::Column shown = m_listModel->columns().value(column);
    // The shown texts stand for the stored columns they are made from.
    QString field = shown.fieldName;
    if (field == QLatin1String("OrderKindName"))
        field = QStringLiteral("OrderStyle");
    else if (field == QLatin1String("OrderNumberText"))
        field = QStringLiteral("OrderName");
    else if (field == QLatin1String("SubtotalText"))
        field = QStringLiteral("Subtotal");
    // The field name becomes part of the query, where it cannot be bound like a value, so only
    // names on the list's own set of sort fields go further.
    if (!retail::IsRetailListSortField(field))
        return;
    // Compares with the old m_sortField and so must come before the assignment below. The first
    // click on a column sorts ascending, the second descending, the third ascending again; another
    // column always starts ascending.
    m_sortDescending = m_sortField == field && !m_sortDescending;
    m_sortField = field;
    // Marks are removed from all columns first, so that only the clicked one carries an arrow.
    for (int c = 0; c < m_listModel->columnCount(); ++c)
        setSortMark(c, false);
    setSortMark(column, true);
    openList();
}

// Works on a copy of the column list and hands the whole list back to the model. An index out of
// range is ignored.
void TFrmRetailList::setSortMark(int column, bool marked)
{
    QList<platform::DataSetModel::Column> columns = m_listModel->columns();
    if (column < 0 || column >= columns.size())
        return;
    QString title = columns[column].title;
    // An old arrow is taken off before a new one is added, so repeated sorting does not pile them
    // up: "数量▲" becomes "数量" and then "数量▼". Each arrow is a single QChar, so chopping one is
    // enough.
    if (title.endsWith(QStringLiteral("▲")) || title.endsWith(QStringLiteral("▼")))
        title.chop(1);
    if (marked)
        title += m_sortDescending ? QStringLiteral("▼") : QStringLiteral("▲");
    columns[column].title = title;
    m_listModel->setColumns(columns);
}

// Reads the keys of the selected orders, asks, and then deletes by key. An order is identified by
// its prefix together with its link number.
void TFrmRetailList::cleanSelected()
{
    DataSet &orders = Orders();
    if (orders.isEmpty()) {
        say(QStringLiteral("没有单据可以清理！"));
        return;
    }
    QList<retail::OrderKey> keys;
    // Reading a row's values means moving the dataset to it, so the current position is remembered
    // here and restored after the loop. A negative number means there was no position to return
    // to.
    const int current = orders.recNo();
    for (const QModelIndex &row : DBGrid1->selectionModel()->selectedRows()) {
        orders.moveTo(row.row());
        keys << retail::OrderKey { orders.value(QStringLiteral("PreFix")).toString(),
            orders.value(QStringLiteral("OrderLinkNo")).toInt() };
    }
    if (current >= 0)
        orders.moveTo(current);
    if (keys.isEmpty()) {
        say(QStringLiteral("请选择所要清理的单据！"));
        return;
    }
    if (!ask(QStringLiteral("是否要清理选择单据?")))
        return;
    retail::CleanSelectedOrders(DM->accountSet(), keys);
    // The grid still shows the cleaned orders until the query is run again.
    openList();
}

void TFrmRetailList::cleanAll()
{
    if (Orders().isEmpty()) {
        say(QStringLiteral("没有单据可以清理！"));
        return;
    }
    if (!ask(QStringLiteral("是否要清理全部单据?")))
        return;
    // Works on the account set directly and not on the rows shown. The window then closes as
    // accepted, so the list is not reopened.
    retail::CleanAllCollectedOrders(DM->accountSet());
    accept();
}

// Collects all open orders of one kind into bills and shows those bills. It checks that there is
// work, runs the collection under a wait notice, then points the bill dataset at the new work
// table. A shortage of stock or a declined confirmation ends it without showing any bills.
void TFrmRetailList::Collect(retail::OrderStyle style)
{
    const bool sale = style == retail::OrderStyle::Sale;
    auto &db = DM->accountSet();
    const QString nothingLeft = sale ? QStringLiteral("没有零售单可以汇总！") : QStringLiteral("没有退货单可以汇总！");
    if (!retail::HasOpenOrders(db, style)) {
        say(nothingLeft);
        return;
    }
    retail::CollectionContext context;
    context.loginDate = LoginDate;
    context.unitSign = CurrentUnitSign;
    context.billSign = BillDefaultSign;
    context.docPre = DocPre[retail::CollectionDocSetId(style)];
    context.moneyDecimals = MoneyLen;
    context.quantityDecimals = NumberLen;
    context.negativeStockAllowed = SysOption[6];
    // Called back from within the collection with the wares that would fall below zero. The user's
    // answer is returned to it, and a refusal comes back as result.declined.
    context.confirmBelowZero = [this](const QStringList &wares) {
        return ask(QStringLiteral("以下货品汇总后库存将小于零：\n") + wares.join(QLatin1Char('\n'))
            + QStringLiteral("\n是否继续汇总？"));
    };
    retail::CollectionResult result;
    try {
        // The notice lives only inside the try block. On a shortage it is destroyed before the
        // handler runs, so the message does not appear beside it.
        TWaitNotice wait(this, QStringLiteral("正在汇总，请稍等..."));
        // The dataset may still be reading the work table of an earlier collection, so it is
        // closed before that table is dropped.
        DM->QryShowCollect.close();
        if (!SellFadeWorkTable.isEmpty())
            DropTempTable(db, SellFadeWorkTable);
        // Forgetting the name at once matters if the collection below throws or is declined:
        // done() would otherwise try to drop a table that is already gone.
        SellFadeWorkTable.clear();
        result = retail::CollectRetailOrders(db, style, context);
    } catch (const StockShortage &shortage) {
        say(shortage.message());
        return;
    }
    if (result.declined)
        return;
    // Stored before anything else is done with the result, so that done() or the next collection
    // can drop the table even when no orders were collected.
    SellFadeWorkTable = result.workTable;
    openList();
    // Open orders were found earlier, yet the collection itself may still report none; its own
    // count decides.
    if (result.collectedOrders == 0) {
        say(nothingLeft);
        return;
    }
    DataSet &bills = DM->QryShowCollect;
    // The table name is inserted as text because SQL placeholders stand only for values. The two
    // subqueries turn personnel codes into names and give null for a code that has no entry.
    bills.setSql(
        QStringLiteral("SELECT HappenDate, ListNo, Docket, Clerk, Lister, "
                       "(SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = w.Clerk) AS ClerkName, "
                       "(SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = w.Lister) AS ListerName "
                       "FROM %1 w ORDER BY ListNo, ANo")
            .arg(SellFadeWorkTable));
    // The dataset outlives this window and keeps its fields, so the calculated ones are added only
    // the first time. Testing one name is enough because both are added together.
    if (!bills.findField(QStringLiteral("BillName"))) {
        bills.addCalculatedField(QStringLiteral("BillName"));
        bills.addCalculatedField(QStringLiteral("ListNoText"));
    }
    const QString billName = sale ? QStringLiteral("销售单") : QStringLiteral("退货单");
    // Replaced on each collection, because the bill name differs between sales and returns. It is
    // captured by value since the handler stays on the shared dataset after this method has
    // returned.
    bills.onCalcFields = [billName](DataSet &d) {
        d.setValue(QStringLiteral("BillName"), billName);
        QString padded;
        PadNumber10(d.value(QStringLiteral("ListNo")).toString(), padded);
        d.setValue(QStringLiteral("ListNoText"), padded);
    };
    bills.open();
    // The bills take the place of the orders, and nothing in this window swaps the grids back.
    DBGrid1->hide();
    DBGrid2->show();
    say(sale ? QStringLiteral("零售单汇总成功！") : QStringLiteral("退货单汇总成功！"));
}

void TFrmRetailList::PanelPrintClick()
{
    FormKind = QStringLiteral("RetailFind");
    PrintGrid = DBGrid1;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    // The grid is lent to the print window for this call only, so no pointer to it is left behind
    // once this list is destroyed.
    PrintGrid = nullptr;
}

void TFrmRetailList::done(int result)
{
    // Clean-up runs once, however often done() is called; the destructor relies on the same flag.
    if (!m_closed) {
        m_closed = true;
        EndOperationLog(m_logId);
        // Closed first because it reads from the work table dropped next.
        DM->QryShowCollect.close();
        if (!SellFadeWorkTable.isEmpty()) {
            // A failed drop is swallowed so that the remaining datasets are still closed and the
            // window can still go away.
            try {
                DropTempTable(DM->accountSet(), SellFadeWorkTable);
            } catch (const std::exception &) {
            }
        }
        for (DataSet *d : { &DM->QryRetailFind, &DM->QryPosOrder, &DM->QryGlobal })
            d->close();
        if (FrmRetailList == this)
            FrmRetailList = nullptr;
    }
    // Outside the guard, so the base class receives the result on every call.
    QDialog::done(result);
}
