/*
 * Handles bills that take wares out of stock in one grid and bring others in through a second grid
 * below it. IsOutgoingGrid decides which grid is which, and the room column, stock check, costing
 * and totals all build on it. Much of the code works on the active grid, so whatever must address
 * a particular half first opens an ActiveGridScope for it. The halves are stored under the bill
 * kind with A or B added, while the window itself works with the bare kind. Leaving a room or ware
 * cell completes the line, and an outgoing line is costed once both are known.
 */
#include "bills/UntJoin.h"

#include "bills/BillGridDelegate.h"
#include "bills/CodeNamePair.h"
#include "bills/LineCost.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/FormHelpers.h"
#include "core/GlobalSettings.h"
#include "core/KvLookUp.h"
#include "core/LineArithmetic.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using platform::DataSet;

namespace {

const QString Split = QStringLiteral("SPCFD");
const QString Assembly = QStringLiteral("SPZZD");
const QString OutRoom = QStringLiteral("OutStorageCode");
const QString InRoom = QStringLiteral("ComeStorageCode");

// The rows copy the code strings defined above, which must therefore come first: start-up builds
// them in order of definition.
const BillKindLayout Kinds[] = {
    { Split, QStringLiteral("货品拆分单"), 14, 40304, QStringLiteral("<库存业务>") },
    { Assembly, QStringLiteral("货品组装单"), 15, 40305, QStringLiteral("<库存业务>") },
};

bool isRoomField(const QString &field)
{
    return field.compare(OutRoom, Qt::CaseInsensitive) == 0 || field.compare(InRoom, Qt::CaseInsensitive) == 0;
}

// A grid holds lines once one names a ware; an untouched new line is none.
bool hasLines(const DataSet &lines)
{
    if (!lines.isActive())
        return false;
    if (lines.recordCount() > 0)
        return true;
    // A new line that is not yet posted counts by its ware code alone; a code of blanks does not
    // make it a line.
    return lines.state() == platform::DataSetState::Insert
        && !lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed().isEmpty();
}

} // namespace

TFrmJoin::TFrmJoin(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmJoin"));
    setWindowTitle(QStringLiteral("商品拆装单"));
    FrmJoin = this;

    Panel11 = new QLabel(this);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setAlignment(Qt::AlignCenter);
    QFont dividerFont = Panel11->font();
    dividerFont.setBold(true);
    Panel11->setFont(dividerFont);
    Panel11->setContentsMargins(0, 2, 0, 2);
    const LineGridWidgets lower = AddLineGrid(QStringLiteral("DBGrid2"), QStringLiteral("PopupMenu2"),
        QStringLiteral("MenuItem1"), QStringLiteral("MenuItem2"), BillLines::JoinB);
    DBGrid2 = lower.view;
    PopupMenu2 = lower.menu;
    MenuItem1 = lower.append;
    MenuItem2 = lower.remove;
    // The lower grid stands below the upper one, the divider between them.
    for (QBoxLayout *column : findChildren<QBoxLayout *>()) {
        const int index = column->indexOf(DBGrid1);
        if (index < 0)
            continue;
        column->insertWidget(index + 1, Panel11);
        column->insertWidget(index + 2, DBGrid2, 1);
        break;
    }
}

TFrmJoin::~TFrmJoin()
{
    // A window created later may have taken over the global; it is cleared only if it still names
    // this one.
    if (FrmJoin == static_cast<IBillWindow *>(this))
        FrmJoin = nullptr;
}

const BillKindLayout *TFrmJoin::JoinKind(const QString &kind)
{
    return FindKindLayout(Kinds, kind);
}

std::optional<BillKindLayout> TFrmJoin::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(JoinKind(kind));
}

void TFrmJoin::showEvent(QShowEvent *event)
{
    // An opener that holds a half's row type names the bill by its kind;
    // no opener makes a split from a registration.
    if (BillListType.size() == 6 && JoinKind(BillListType.left(5)))
        BillListType = BillListType.left(5);
    if (BillOpenMode == BillModeFromRegistration)
        BillOpenMode = BillModeNew;
    TFrmBillBase::showEvent(event);
    // Runs at each showing, so the names are read from the room table again every time the window
    // appears.
    showRoomNames();
}

void TFrmJoin::showRoomNames()
{
    QHash<QString, QString> names;
    for (const auto &row : Db().select(QStringLiteral("SELECT StoreRoomCode, StoreRoomName FROM StoreRoomFile")))
        names.insert(row.value(0).toString().trimmed(), row.value(1).toString().trimmed());
    for (int grid = 0; grid < GridCount(); ++grid) {
        // LineRoomField answers for the active grid, so each grid is made active in turn. Without
        // the scope both would be searched for the same room column, though one holds the outgoing
        // field and the other the incoming one.
        const ActiveGridScope scope(*this, grid);
        auto *delegate = dynamic_cast<TBillGridDelegate *>(GridView(grid)->itemDelegate());
        const int column = GridModel(grid) ? GridModel(grid)->columnOf(LineRoomField()) : -1;
        // A grid without this kind of delegate, or without the room column, is passed over and
        // goes without names.
        if (delegate && column >= 0)
            delegate->setCodeNames(column, names);
    }
}

void TFrmJoin::ApplyKindLayout()
{
    // What is hidden here has no place in a move within the stock: there is no partner, source,
    // currency or account, and the room belongs to each line instead of the head.
    Label2->hide();
    UnitPair->setVisible(false);
    SetSourceBlockVisible(false);
    SetStoreRoomRowVisible(false);
    Label5->hide();
    MoneyTypePair->setVisible(false);
    Label7->hide();
    Edit_Rate->hide();
    SetAccountBlockVisible(false);
    Label17->hide();
    Edit_Poundage->hide();
    Panel11->setText(BillListType == Split ? QStringLiteral("－－－拆分为以下货品－－－")
                                           : QStringLiteral("－－－由以下货品组成－－－"));
}

QStringList TFrmJoin::StoredKinds() const
{
    // The order matches the grids: A is the upper half and B the lower one, so a split is stored
    // as SPCFDA and SPCFDB.
    return { BillListType + QLatin1Char('A'), BillListType + QLatin1Char('B') };
}

bool TFrmJoin::IsOutgoingGrid(int grid) const
{
    // True when both tests agree. A split sends out grid 0 and takes in grid 1; an assembly has
    // grid 0 false against false for the kind only in grid 1, so its lower grid goes out and its
    // upper one comes in.
    return (grid == 0) == (BillListType == Split);
}

bool TFrmJoin::TotalsOfGrid(int grid) const
{
    // Totals count the incoming half only, the same half SumUpdate reads; adding both would count
    // the goods twice.
    return !IsOutgoingGrid(grid);
}

QString TFrmJoin::LineRoomField() const
{
    // The field depends on ActiveGrid(), so callers that mean a given half must make it active
    // first.
    return IsOutgoingGrid(ActiveGrid()) ? OutRoom : InRoom;
}

std::vector<BillGridColumn> TFrmJoin::FixedGridColumns() const
{
    // Built for the active grid, so the two halves differ: only the lower grid of an assembly is
    // headed as components, and the room column follows the direction of the half.
    const bool parts = BillListType == Assembly && ActiveGrid() == 1;
    const bool outgoing = IsOutgoingGrid(ActiveGrid());
    std::vector<BillGridColumn> columns {
        { parts ? QStringLiteral("组件编码") : QStringLiteral("货品编码"), QStringLiteral("WareCode"), false, true,
            90 },
        { parts ? QStringLiteral("组件名称") : QStringLiteral("货品名称"), QStringLiteral("WareName"), true, false,
            130 },
        { QStringLiteral("规格"), QStringLiteral("Standard"), true, false, 80 },
        { QStringLiteral("剂型"), QStringLiteral("Type"), true, false, 56 },
        { QStringLiteral("单位"), QStringLiteral("CountUnit"), true, false, 44 },
        { QStringLiteral("生产厂家"), QStringLiteral("Address"), true, false, 90 },
        outgoing ? BillGridColumn { QStringLiteral("调出仓库"), OutRoom, false, true, 70 }
                 : BillGridColumn { QStringLiteral("调入仓库"), InRoom, false, true, 70 },
        { QStringLiteral("批号"), QStringLiteral("BatchNumb"), false, true, 70 },
        { QStringLiteral("数量"), QStringLiteral("Numb"), false, true, 64 },
        { QStringLiteral("单价"), QStringLiteral("Price"), true, true, 70 },
        { QStringLiteral("金额"), QStringLiteral("PaymentAndTax"), false, false, 80 },
        { QStringLiteral("生产日期"), QStringLiteral("ValidDate"), true, true, 80 },
        { QStringLiteral("有效期"), QStringLiteral("UsefulLife"), true, false, 50 },
        { QStringLiteral("备注"), QStringLiteral("Remark"), false, false, 100 },
    };
    // The production-date switch of the workstation's layout is off.
    if (!FormTypeFlags.startsWith(QLatin1Char('C')))
        std::erase_if(columns, [](const BillGridColumn &c) { return c.fieldName == QLatin1String("ValidDate"); });
    return columns;
}

void TFrmJoin::SumUpdate()
{
    // The footer shows the half that comes into stock.
    const QString incoming = BillListType + (BillListType == Split ? QLatin1Char('B') : QLatin1Char('A'));
    const auto rows = Db().select(QStringLiteral("SELECT COALESCE(SUM(Numb), 0), COALESCE(SUM(PaymentAndTax), 0) "
                                                 "FROM BorrowLoan WHERE UnitSign = ? AND ListType = ? AND ListNo = ?"),
        { ShownBillShop(), incoming, BillListNo });
    // The quantity is rounded before it is compared with zero, so a tiny remainder from adding
    // fractions shows as a plain 0.
    const double quantity = rows.empty() ? 0 : RoundQty(rows.front().value(0).toDouble(), LoginRounding());
    const platform::Currency money
        = rows.empty() ? platform::Currency() : platform::Currency::fromVariant(rows.front().value(1));
    Edit_SumNum->setText(quantity == 0 ? QStringLiteral("0") : GeneralNumberText(quantity));
    Edit_SumMoney->setText(money.isZero() ? QStringLiteral("0") : money.toString(MoneyLen));
}

void TFrmJoin::FocusLineStoreRoom()
{
    QTableView *view = GridView(ActiveGrid());
    platform::DataSetModel *model = GridModel(ActiveGrid());
    const int column = model->columnOf(LineRoomField());
    // With no current cell the first row is used, so the cursor still lands in the room column.
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    if (column >= 0)
        view->setCurrentIndex(model->index(row, column));
    view->setFocus();
}

bool TFrmJoin::CheckNullKind()
{
    // The upper half takes the number: lower lines alone make no bill.
    if (!hasLines(BillLineDatasets().QryJoinA) && hasLines(BillLineDatasets().QryJoinB))
        return RefuseSave(QStringLiteral("请先输入货品！"));
    return true;
}

void TFrmJoin::DocketSubmit()
{
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    // The upper half names the bill for both kinds: the ware taken apart in a split, the finished
    // ware in an assembly. An upper grid without lines leaves the name out.
    const DataSet &upper = BillLineDatasets().QryJoinA;
    const QString ware = upper.isActive() && !upper.isEmpty()
        ? upper.fieldByName(QStringLiteral("WareName")).asString().trimmed()
        : QString();
    Edit_Docket->setText(Edit_ClerkName->text().trimmed()
        + (BillListType == Split ? QStringLiteral("拆分") : QStringLiteral("组装")) + ware);
}

HeaderAssignments TFrmJoin::HeaderColumns(bool) const
{
    // No partner, room, currency, rate or money: Unit and MoneyType stay
    // empty and Rate 0.
    return CommonHeaderColumns();
}

QString TFrmJoin::HeaderReadColumns() const
{
    return QStringLiteral(
        "HappenDate,Unit,Dept,Clerk,MoneyType,Rate,Docket,AddSay,Lister,Checker,Sign,RedNo,ListDocPre");
}

void TFrmJoin::NumbCheck()
{
    // Both halves have their own check, but only the outgoing one does anything: NumbcheckA for a
    // split, NumbcheckB for an assembly. Goods coming in need no stock to cover them.
    if (ActiveGrid() == 0)
        NumbcheckA();
    else
        NumbcheckB();
}

void TFrmJoin::NumbcheckA()
{
    // The scope makes the upper grid active for the check, because the line's room is read from
    // the active grid's field.
    const ActiveGridScope scope(*this, 0);
    if (BillListType == Split)
        checkOutgoingLine();
}

void TFrmJoin::NumbcheckB()
{
    const ActiveGridScope scope(*this, 1);
    if (BillListType == Assembly)
        checkOutgoingLine();
}

void TFrmJoin::checkOutgoingLine()
{
    const auto line = LineToCheck();
    // Without a line to check there is nothing to compare. Otherwise the balance is tested in the
    // line's own room, as the head has none.
    if (line)
        CheckStockBalance(*line, LineStoreRoom());
}

void TFrmJoin::DBGrid1ColExit(QObject *sender)
{
    if (IsViewMode())
        return;
    const DataSet &lines = Lines();
    // A line that is not being edited is left alone, except while CheckingLines is set, when the
    // lines are gone through without being typed in.
    if (!lines.isActive() || (!lines.isEditing() && !CheckingLines))
        return;
    const QString field = SelectedGridField();
    // The room is completed before the base class handles the cell, so that handling already finds
    // the resolved code.
    if (isRoomField(field))
        completeLineRoom(field);
    TFrmBillBase::DBGrid1ColExit(sender);
}

void TFrmJoin::completeLineRoom(const QString &field)
{
    DataSet &lines = Lines();
    // An empty room opens the lookup. A typed one is resolved to its code and written back only if
    // it differs, so a correct entry causes no needless change to the line.
    if (lines.fieldByName(field).asString().trimmed().isEmpty()) {
        lookupLineRoom(field);
    } else {
        const ResolvedCode room = ResolveHeaderCode(Db(), StoreRoomCodeRule(), lines.fieldByName(field).asString());
        if (room.code != lines.fieldByName(field).asString())
            lines.setValue(field, room.code);
    }
    const QString ware = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    // LineStoreRoom is asked here, after the room was settled above, so the cost is taken for the
    // new room. Incoming lines are not costed this way, and a missing ware or room puts it off
    // until the other cell is filled.
    if (IsOutgoingGrid(ActiveGrid()) && !ware.isEmpty() && !LineStoreRoom().isEmpty())
        CompleteOutgoingCost(lines, Db(), ware, LineStoreRoom(), LineStoreRoomName());
}

void TFrmJoin::CompleteWareLine()
{
    // Counterpart of completeLineRoom: whichever of ware and room is entered last triggers the
    // costing, so the order of typing does not matter.
    const QString ware = AcceptLineWare();
    // A room typed before the ware costs the line now.
    if (!ware.isEmpty() && IsOutgoingGrid(ActiveGrid()) && !LineStoreRoom().isEmpty())
        CompleteOutgoingCost(Lines(), Db(), ware, LineStoreRoom(), LineStoreRoomName());
}

void TFrmJoin::lookupLineRoom(const QString &field)
{
    if (IsViewMode())
        return;
    DataSet &lines = Lines();
    PlayActionSound(2);
    const HeaderCodeRule rule = StoreRoomCodeRule();
    // The same kind list goes to OftenUsedOf and OftenParamsOf; they must agree, since one
    // supplies the statement's condition and the other its parameters.
    const QStringList kinds { GridKind() };
    QString picked;
    // Stopped rooms and those listed in EnterpriseStoreRoom are not offered. The rule's parameters
    // fill the LIKE pattern, in which an exclamation mark makes a following percent sign or
    // underscore stand for itself.
    KvLookUp7->Execute(lines.fieldByName(field).asString(),
        QStringLiteral("SELECT DetailFlag, StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE StopFlag = 0 "
                       "AND StoreRoomCode NOT LIKE ? ESCAPE '!' "
                       "AND StoreRoomCode NOT IN (SELECT StoreRoomCode FROM EnterpriseStoreRoom)"),
        OftenUsedOf(QStringLiteral("StoreRoomCode"), field, kinds), QStringLiteral("TFrmSRoomInfo"), picked,
        rule.params, OftenParamsOf(kinds));
    const QString room = ResolveHeaderCode(Db(), rule, picked).code;
    if (room != lines.fieldByName(field).asString())
        lines.setValue(field, room);
}

bool TFrmJoin::GridEditButton(const QString &field)
{
    DataSet &lines = Lines();
    // True tells the caller that the button was handled here; fields other than the rooms and the
    // price return false. An empty grid first gets a line, as the picked room needs one to be
    // written to.
    if (isRoomField(field)) {
        if (lines.isEmpty())
            lines.append();
        lookupLineRoom(field);
        return true;
    }
    if (field.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0) {
        // The calculator starts from the line's present price and its result replaces it. Without
        // a line nothing opens, yet the button still counts as handled.
        if (!lines.isEmpty())
            lines.setValue(field, platform::Currency::fromDouble(ShowCalculator(lines.fieldByName(field).asFloat())));
        return true;
    }
    return false;
}
