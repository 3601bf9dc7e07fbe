/*
 * Runs one bill window for sixteen kinds of stock movement, with BillListType deciding captions,
 * visible rows, room rules, source bills and costing. The base class leads the work and calls the
 * overrides here for what differs by kind. On screen there are two rooms, Edit_Storage and
 * Edit_CameStorage; on saving and loading they are mapped to ComeStorageCode and OutStorageCode
 * according to the kind. Room codes are resolved on leaving their fields, which has to happen
 * before lines are added, because goods that leave are costed from the outgoing room.
 */
#include "bills/UntBorrowLoan.h"

#include "bills/BillHandlers.h"
#include "bills/BillHeadRules.h"
#include "bills/CodeNamePair.h"
#include "bills/LineCost.h"
#include "bills/StockMoveRules.h"
#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/FormHelpers.h"
#include "core/GlobalSettings.h"
#include "core/KvLookUp.h"
#include "core/LineArithmetic.h"
#include "core/LoginState.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::DataSet;

namespace {

// The kinds that the methods below branch on. Captions spells the same codes out again, so a
// changed code has to be changed in both places.
const QString GiveBack = QStringLiteral("JRHCD");
const QString ComeBack = QStringLiteral("JCHRD");
const QString Requisition = QStringLiteral("YHD");
const QString DistributionIn = QStringLiteral("PHDRD");
const QString SamePriceTransfer = QStringLiteral("TJDBD");
const QString OtherPriceTransfer = QStringLiteral("YJDBD");
const QString Registration = QStringLiteral("QHDJD");

// A kind added here needs a row in Captions too; otherwise captionsOf falls back to the first row
// and shows the partner and caption of a JRD bill.
const BillKindLayout Kinds[] = {
    { QStringLiteral("JRD"), QStringLiteral("借入单"), 22, 40607, QStringLiteral("<其他业务>") },
    { GiveBack, QStringLiteral("借入还出单"), 24, 40608, QStringLiteral("<其他业务>") },
    { QStringLiteral("JCD"), QStringLiteral("借出单"), 23, 40610, QStringLiteral("<其他业务>") },
    { ComeBack, QStringLiteral("借出还入单"), 25, 40611, QStringLiteral("<其他业务>") },
    { Registration, QStringLiteral("缺货登记单"), 53, 40107, QStringLiteral("<进货业务>") },
    { Requisition, QStringLiteral("要货单"), 54, 40501, QStringLiteral("<配货业务>") },
    { DistributionIn, QStringLiteral("配货调入单"), 55, 40502, QStringLiteral("<配货业务>") },
    { QStringLiteral("PHDCD"), QStringLiteral("配货调出单"), 56, 40503, QStringLiteral("<配货业务>") },
    { QStringLiteral("ZYD"), QStringLiteral("自用单"), 30, 40615, QStringLiteral("<其他业务>") },
    { QStringLiteral("BSD"), QStringLiteral("报损单"), 16, 40306, QStringLiteral("<库存管理>") },
    { QStringLiteral("BYD"), QStringLiteral("报溢单"), 17, 40307, QStringLiteral("<库存管理>") },
    { QStringLiteral("JZD"), QStringLiteral("捐赠单"), 28, 40613, QStringLiteral("<其他业务>") },
    { QStringLiteral("SZD"), QStringLiteral("受赠单"), 29, 40614, QStringLiteral("<其他业务>") },
    { SamePriceTransfer, QStringLiteral("同价调拨单"), 11, 40301, QStringLiteral("<库存业务>") },
    { OtherPriceTransfer, QStringLiteral("异价调拨单"), 12, 40302, QStringLiteral("<库存业务>") },
    { QStringLiteral("SPTJD"), QStringLiteral("成本调价单"), 13, 40303, QStringLiteral("<库存业务>") },
};

// The captions of the partner, source and single-room rows; empty hides the
// row.
struct HeadCaptions
{
    // Compared as Latin-1, while the three captions are UTF-8 text.
    const char *kind;
    const char *partner;
    const char *source;
    // Text alone: ApplyKindLayout takes the visibility of this row from StockMoveShowsStorage and
    // not from an empty string.
    const char *storage;
};

const HeadCaptions Captions[] = {
    { "JRD", "借出单位：", "", "收货仓库：" },
    { "JRHCD", "借出单位：", "借入单号：", "发货仓库：" },
    { "JCD", "借入单位：", "", "发货仓库：" },
    { "JCHRD", "借入单位：", "借出单号：", "收货仓库：" },
    { "QHDJD", "", "", "" },
    { "YHD", "", "", "" },
    { "PHDRD", "", "要货单号：", "" },
    { "PHDCD", "", "", "调出仓库：" },
    { "ZYD", "", "", "发货仓库：" },
    { "BSD", "", "", "报损仓库：" },
    { "BYD", "", "", "报溢仓库：" },
    { "JZD", "受赠单位：", "", "发货仓库：" },
    { "SZD", "捐赠单位：", "", "收货仓库：" },
    { "TJDBD", "", "", "调出仓库：" },
    { "YJDBD", "", "", "调出仓库：" },
    { "SPTJD", "", "", "调价仓库：" },
};

// An unknown kind gets the first row, so callers always receive a valid reference into the
// constant table.
const HeadCaptions &captionsOf(const QString &kind)
{
    for (const HeadCaptions &row : Captions) {
        if (kind == QLatin1String(row.kind))
            return row;
    }
    return Captions[0];
}

// Writes code and name together, so that a name does not remain beside a different code.
void setCode(TCodeNamePair *pair, const ResolvedCode &resolved)
{
    pair->code()->setText(resolved.code);
    pair->name()->setText(resolved.name);
}

bool isTransfer(const QString &kind)
{
    return kind == SamePriceTransfer || kind == OtherPriceTransfer;
}

} // namespace

// Builds the lookups for the three kinds that start from a source bill, and the second room row
// that the base head does not have.
TFrmBorrowLoan::TFrmBorrowLoan(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmBorrowLoan"));
    setWindowTitle(QStringLiteral("借 入 单"));
    // The newest window takes over the global pointer; the destructor clears it just when it still
    // points here, so closing an older window leaves a newer one reachable.
    FrmBorrowLoan = this;
    KvLookUp8 = NewSourceLookup("KvLookUp8", "借入单列表", "借入单号,借出单位,业务员");
    KvLookUp9 = NewSourceLookup("KvLookUp9", "借出单列表", "借出单号,借入单位,业务员");
    KvLookUp10 = NewSourceLookup("KvLookUp10", "要货单列表", "要货单号,要货单位,业务员");
    KvLookUp11 = NewLookup(
        "KvLookUp11", "仓库编码表", "StoreRoomCode", "StoreRoomCode,StoreRoomName", "仓库编码,仓库名称", "StoreRoom");
    KvLookUp11->FlagFieldName = QStringLiteral("DetailFlag");
    buildCameStorageRow();
    // The single room follows the kind's own rules, not the purchase head's.
    StoragePair->handle([this] { storageExit(); }, [this] { lookupStorage(); });
}

// The pair is deleted by hand and then set to null. Edit_CameStorage, Edit_CameStorageName and
// SpeedButton9 refer to its parts and must not be used after this.
TFrmBorrowLoan::~TFrmBorrowLoan()
{
    delete CameStoragePair;
    CameStoragePair = nullptr;
    if (FrmBorrowLoan == static_cast<IBillWindow *>(this))
        FrmBorrowLoan = nullptr;
}

// Creates the second room row and keeps direct pointers to the pair's widgets. It starts in the
// right-hand place; ApplyKindLayout moves it once the kind is known.
void TFrmBorrowLoan::buildCameStorageRow()
{
    LabelCameStorage = new QLabel(QStringLiteral("调入仓库："), Panel1);
    LabelCameStorage->setObjectName(QStringLiteral("LabelCameStorage"));
    LabelCameStorage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CameStoragePair = new TCodeNamePair(Panel1, QStringLiteral("CameStorage"), QStringLiteral("SpeedButton9"));
    Edit_CameStorage = CameStoragePair->code();
    Edit_CameStorageName = CameStoragePair->name();
    SpeedButton9 = CameStoragePair->button();
    CameStoragePair->handle([this] { Edit_CameStorageExit(); }, [this] { lookupCameStorage(); });
    placeCameStorageRow(false);
}

// Moves the row between two places in the head grid and may be called repeatedly. removeWidget
// takes a widget out of the layout without deleting it or changing its parent, so it can be added
// again elsewhere.
void TFrmBorrowLoan::placeCameStorageRow(bool leftColumn)
{
    // It takes the place of the currency, or of the single room for the
    // kinds that have none.
    auto *grid = static_cast<QGridLayout *>(Panel1->layout());
    // The left place uses columns 0, 1 and 2 for label, cell and button, the right one columns 3,
    // 4 and 5.
    const int column = leftColumn ? 0 : 3;
    for (QWidget *widget : std::initializer_list<QWidget *> { LabelCameStorage, CameStoragePair->cell(), SpeedButton9 })
        grid->removeWidget(widget);
    grid->addWidget(LabelCameStorage, 3, column);
    grid->addWidget(CameStoragePair->cell(), 3, column + 1);
    grid->addWidget(SpeedButton9, 3, column + 2);
}

const BillKindLayout *TFrmBorrowLoan::StockMoveKind(const QString &kind)
{
    return FindKindLayout(Kinds, kind);
}

std::optional<BillKindLayout> TFrmBorrowLoan::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(StockMoveKind(kind));
}

QString TFrmBorrowLoan::cameStoreRoomText() const
{
    return Edit_CameStorage->text();
}

// Fits the head to BillListType, which must be set before. Rows that differ by kind are set
// visible or hidden each time, so nothing is left over from a former kind.
void TFrmBorrowLoan::ApplyKindLayout()
{
    const QString kind = BillListType;
    const HeadCaptions &captions = captionsOf(kind);
    const bool partner = *captions.partner != '\0';
    Label2->setVisible(partner);
    // This also affects saving: HeaderColumns stores the partner just when its cell is visible.
    UnitPair->setVisible(partner);
    Label2->setText(QString::fromUtf8(captions.partner));
    const bool source = *captions.source != '\0';
    SetSourceBlockVisible(source);
    PnlSource->hide();
    PnlSType->hide();
    LblSNo->setText(QString::fromUtf8(captions.source));
    const bool clerk = StockMoveHasClerk(kind);
    for (QWidget *widget : std::initializer_list<QWidget *> { Label3, Label4 })
        widget->setVisible(clerk);
    DeptPair->setVisible(clerk);
    ClerkPair->setVisible(clerk);
    SetStoreRoomRowVisible(StockMoveShowsStorage(kind));
    Label14->setText(QString::fromUtf8(captions.storage));
    const bool came = StockMoveShowsCameStorage(kind);
    LabelCameStorage->setVisible(came);
    CameStoragePair->setVisible(came);
    LabelCameStorage->setText(kind == Requisition ? QStringLiteral("要货仓库：") : QStringLiteral("调入仓库："));
    // Without a single room its place on the left is free, and the second room moves there.
    placeCameStorageRow(!StockMoveShowsStorage(kind));
    // No currency, rate, account or fee.
    Label5->hide();
    MoneyTypePair->setVisible(false);
    Label7->hide();
    Edit_Rate->hide();
    SetAccountBlockVisible(false);
    Label17->hide();
    Edit_Poundage->hide();
    Label8->setText(QStringLiteral("附加说明："));
    const bool values = StockMoveShowsValues(kind);
    // The caption is looked up by object name and skipped if the panel has none, while the sum
    // field itself is a member.
    if (auto *moneyCaption = Panel16->findChild<QLabel *>(QStringLiteral("Label10")))
        moneyCaption->setVisible(values);
    Edit_SumMoney->setVisible(values);
}

std::vector<BillGridColumn> TFrmBorrowLoan::FixedGridColumns() const
{
    return StockMoveGridColumns(BillListType, FormTypeFlags);
}

bool TFrmBorrowLoan::NeedsPartner() const
{
    return StockMoveNeedsPartner(BillListType);
}

bool TFrmBorrowLoan::NeedsClerk() const
{
    return StockMoveHasClerk(BillListType);
}

bool TFrmBorrowLoan::NeedsStoreRoom() const
{
    return StockMoveNeedsStorage(BillListType);
}

// An empty fault text means the head is complete. Otherwise the text is shown and false stops the
// save; for a requisition the cursor also goes to the requesting room.
bool TFrmBorrowLoan::CheckNullKind()
{
    const QString fault
        = StockMoveHeadFault(BillListType, Edit_Unit->text(), { Edit_Storage->text(), Edit_CameStorage->text() });
    if (fault.isEmpty())
        return true;
    RefuseSave(fault);
    if (BillListType == Requisition) {
        CameStoragePair->showCode();
        Edit_CameStorage->setFocus();
    }
    return false;
}

// True keeps the user out of the grid. A filled second room ends the test at once. When it is
// empty, transfers, requisitions and incoming distributions are refused with a message and sent to
// that field; other kinds go on, as they have no need of it.
bool TFrmBorrowLoan::RefuseGridEntry()
{
    if (!Edit_CameStorage->text().trimmed().isEmpty())
        return false;
    if (isTransfer(BillListType)) {
        PlayActionSound(5);
        ShowMsgBox(
            QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("仓库不能为空！"), QStringLiteral("退出"));
        // The code field has to be shown before it can take the focus, since the pair may be
        // displaying the name.
        CameStoragePair->showCode();
        Edit_CameStorage->setFocus();
        return true;
    }
    if (BillListType != Requisition && BillListType != DistributionIn)
        return false;
    PlayActionSound(5);
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"),
        BillListType == Requisition ? QStringLiteral("要货仓库不能为空！") : QStringLiteral("调入仓库不能为空！"),
        QStringLiteral("退出"));
    CameStoragePair->showCode();
    Edit_CameStorage->setFocus();
    return true;
}

// Composes a docket when the user left it blank; a typed one is kept. The ware is taken from the
// current line, so a bill of several wares names one of them.
void TFrmBorrowLoan::DocketSubmit()
{
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    const QString kind = BillListType;
    // The registrations and distribution bills name no ware; donations no clerk.
    const bool namesWare = kind != Registration && kind != Requisition && !kind.startsWith(QLatin1String("PHD"));
    const DataSet &lines = Lines();
    // The data set is tested for being open and filled before the field is read; a bill without
    // lines gives an empty ware name.
    const QString ware = namesWare && lines.isActive() && !lines.isEmpty()
        ? lines.fieldByName(QStringLiteral("WareName")).asString().trimmed()
        : QString();
    const QString clerk = StockMoveHasClerk(kind) ? Edit_ClerkName->text().trimmed() : QString();
    Edit_Docket->setText(BillDocket(kind, clerk, ware));
}

// Collects the head values to store. Fields the kind does not show are stored empty, so text left
// in a hidden field does not reach the bill. The rate is fixed at 0, as these kinds have no
// currency.
HeaderAssignments TFrmBorrowLoan::HeaderColumns(bool) const
{
    const QString kind = BillListType;
    HeaderAssignments columns;
    // Which of the two columns a room belongs to depends on the kind; a kind without a mapping
    // leaves both columns out of the assignments.
    if (const auto rooms = StoredRoomsOfKind(kind, { Edit_Storage->text(), Edit_CameStorage->text() })) {
        columns.emplace_back(QStringLiteral("ComeStorageCode"), rooms->comeStorageCode);
        columns.emplace_back(QStringLiteral("OutStorageCode"), rooms->outStorageCode);
    }
    const bool clerk = StockMoveHasClerk(kind);
    const auto shown = [](bool visible, const QLineEdit *edit) { return visible ? edit->text().trimmed() : QString(); };
    columns.emplace_back(QStringLiteral("HappenDate"), Edit_Date->text().trimmed());
    // isVisibleTo asks whether the cell would show within Panel1, so the partner counts even while
    // the window itself is not on screen.
    columns.emplace_back(QStringLiteral("Unit"), shown(UnitPair->cell()->isVisibleTo(Panel1), Edit_Unit));
    columns.emplace_back(QStringLiteral("Dept"), shown(clerk, Edit_Dept));
    columns.emplace_back(QStringLiteral("Clerk"), shown(clerk, Edit_Clerk));
    columns.emplace_back(QStringLiteral("Docket"), Edit_Docket->text().trimmed());
    columns.emplace_back(QStringLiteral("AddSay"), Edit_AddSay->text().trimmed());
    columns.emplace_back(QStringLiteral("Rate"), 0.0);
    // The padded text turns back into a number, "0000000012" into 12; an empty field gives 0.
    columns.emplace_back(QStringLiteral("SourceNo"), Edit_SourceNo->text().trimmed().toInt());
    return columns;
}

// ShowStoredHeader reads both room columns from this row, so they have to remain in the list.
QString TFrmBorrowLoan::HeaderReadColumns() const
{
    return QStringLiteral("SourceNo,ComeStorageCode,OutStorageCode,HappenDate,Unit,Dept,Clerk,MoneyType,Rate,Docket,"
                          "AddSay,Lister,Checker,Sign,RedNo,ListDocPre");
}

// The reverse of the room mapping in HeaderColumns: the stored pair is sorted back into the two
// fields of this kind.
void TFrmBorrowLoan::ShowStoredHeader(const platform::db::Row &header)
{
    const StockMoveRooms rooms
        = HeadRoomsOfKind(BillListType, header.value(QStringLiteral("ComeStorageCode")).toString(),
            header.value(QStringLiteral("OutStorageCode")).toString());
    Edit_Storage->setText(rooms.storage);
    // Both codes are in place before exit(), because the exit handlers compare the rooms with each
    // other.
    Edit_CameStorage->setText(rooms.cameStorage);
    CameStoragePair->exit();
    CameStoragePair->showName();
}

void TFrmBorrowLoan::ClearStoredHeader()
{
    Edit_CameStorage->clear();
    Edit_CameStorageName->clear();
}

// Callers may ask for "StorageCode", which for these bills stands for a different column in each
// direction of movement; other names pass through unchanged.
QString TFrmBorrowLoan::StoredHeadColumn(const QString &column) const
{
    if (column == QLatin1String("StorageCode"))
        return StorageColumnOfKind(BillListType);
    return column;
}

// Resolves the typed room under the kind's rule. If the second room is "02", typing "02" here
// counts as an empty entry, just as the reverse does in Edit_CameStorageExit.
void TFrmBorrowLoan::storageExit()
{
    QString typed = Edit_Storage->text().trimmed();
    // A bill never moves goods from a room into itself.
    if (!typed.isEmpty() && typed == Edit_CameStorage->text().trimmed())
        typed.clear();
    const auto rule = StorageRuleOfKind(BillListType);
    // A kind without a rule falls back to the general store-room rule, with the last argument
    // false as in view mode.
    setCode(StoragePair, ResolveHeaderCode(Db(), rule.value_or(StoreRoomCodeRule()), typed, rule && !IsViewMode()));
    // Passes on the resolved text and not what was typed, so a refused code is treated as no room.
    RoomTyped(Edit_Storage->text(), LastStorageCode);
}

// The counterpart of storageExit. Here a rule always exists, and it depends on the working shop as
// well as the kind.
void TFrmBorrowLoan::Edit_CameStorageExit()
{
    QString typed = Edit_CameStorage->text().trimmed();
    if (!typed.isEmpty() && typed == Edit_Storage->text().trimmed())
        typed.clear();
    setCode(CameStoragePair,
        ResolveHeaderCode(Db(), CameStorageRuleOfKind(BillListType, CurrentUnitSign), typed, !IsViewMode()));
    RoomTyped(Edit_CameStorage->text(), LastCameStorageCode);
}

// Does nothing for a kind without a room rule. "WHERE 1 = 1" lets the rule's condition be appended
// as it stands, so that condition has to begin with its own AND; its values are passed separately
// as parameters.
void TFrmBorrowLoan::lookupStorage()
{
    const auto rule = StorageRuleOfKind(BillListType);
    if (!rule)
        return;
    RunCodeLookup(*KvLookUp7, StoragePair,
        QStringLiteral("SELECT DetailFlag, StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE 1 = 1")
            + rule->condition,
        OftenUsed(QStringLiteral("StoreRoomCode"), QStringLiteral("StorageCode")), QStringLiteral("TFrmSRoomInfo"),
        rule->params, OftenParams());
}

// Differs from lookupStorage in taking the working shop into the rule and in ranking often used
// rooms by ComeStorageCode.
void TFrmBorrowLoan::lookupCameStorage()
{
    const HeaderCodeRule rule = CameStorageRuleOfKind(BillListType, CurrentUnitSign);
    RunCodeLookup(*KvLookUp11, CameStoragePair,
        QStringLiteral("SELECT DetailFlag, StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE 1 = 1")
            + rule.condition,
        OftenUsed(QStringLiteral("StoreRoomCode"), QStringLiteral("ComeStorageCode")), QStringLiteral("TFrmSRoomInfo"),
        rule.params, OftenParams());
}

// Gives the list of bills the current kind can start from: borrowings for JRHCD, loans for JCHRD
// and requisitions for PHDRD. Null means the kind has no source bill.
TKvLookUp *TFrmBorrowLoan::SourceLookup() const
{
    if (BillListType == GiveBack)
        return KvLookUp8;
    if (BillListType == ComeBack)
        return KvLookUp9;
    if (BillListType == DistributionIn)
        return KvLookUp10;
    return nullptr;
}

// Fills the head from the source bill. An incoming distribution takes over just the requesting
// room and the number; the return kinds also take partner and clerk.
void TFrmBorrowLoan::copySourceHead(const BillSource &source, int number)
{
    if (BillListType == DistributionIn) {
        // The goods come into the room that asked for them.
        Edit_CameStorage->setText(SourceStoreRoom(Db(), source, CurrentUnitSign, number));
        CameStoragePair->exit();
        CameStoragePair->showName();
        QString padded;
        // The number is shown padded to ten digits, 12 as "0000000012".
        PadNumber10(QString::number(number), padded);
        Edit_SourceNo->setText(padded);
        return;
    }
    // Given back out of the room the goods came into, or taken back into the
    // room they left; a number that names no formal bill empties the head
    // it would have filled.
    const auto head = SourceBillHead(Db(), source, CurrentUnitSign, number);
    // Yields empty text when no head was found, so the assignments below clear the fields without
    // a separate branch.
    const auto column = [&](const char *name) {
        return head ? head->value(QString::fromLatin1(name)).toString().trimmed() : QString();
    };
    Edit_Unit->setText(column("Unit"));
    Edit_Clerk->setText(column("Clerk"));
    Edit_Storage->setText(head ? SourceStoreRoom(Db(), source, CurrentUnitSign, number) : QString());
    QString padded;
    // Without a head the text stays empty, and the typed number disappears together with the other
    // fields.
    if (head)
        PadNumber10(QString::number(number), padded);
    Edit_SourceNo->setText(padded);
    EditNameUpdate();
}

// For a kind without a source this just trims the text. An empty number leaves the head alone but
// still reaches CopyTypedSourceLines. The head is filled first, so that the room is in place when
// the lines arrive. Text that is not a number is looked up as 0.
void TFrmBorrowLoan::Edit_SourceNoExit()
{
    const QString typed = Edit_SourceNo->text().trimmed();
    Edit_SourceNo->setText(typed);
    const auto src = Source();
    if (!src)
        return;
    if (!typed.isEmpty())
        copySourceHead(*src, typed.toInt());
    CopyTypedSourceLines(*src);
}

bool TFrmBorrowLoan::PicksBatches() const
{
    const QString kind = BillListType;
    return kind != Registration && kind != Requisition && kind != QLatin1String("JRD") && kind != GiveBack
        && kind != ComeBack;
}

// Narrower than PicksBatches by one kind: an incoming distribution picks batches but is not
// limited to those in stock, whereas PHDCD answers true to both.
bool TFrmBorrowLoan::KeepsOnlyStockedBatches() const
{
    return PicksBatches() && BillListType != DistributionIn;
}

// True means the button press is dealt with. For Price that holds even when no calculator opens,
// so a kind with a fixed price does nothing; other fields are left to the caller.
bool TFrmBorrowLoan::GridEditButton(const QString &field)
{
    if (field.compare(QLatin1String("Price"), Qt::CaseInsensitive) != 0)
        return false;
    // Only a price the user may type has a calculator.
    DataSet &lines = Lines();
    if ((BillListType == OtherPriceTransfer || BillListType == QLatin1String("SPTJD")) && !lines.isEmpty()) {
        PlayActionSound(2);
        lines.setValue(field, ShowCalculator(lines.fieldByName(field).asFloat()));
    }
    return true;
}

bool TFrmBorrowLoan::LinesLeaveStock() const
{
    return StockMoveGoodsLeave(BillListType);
}

// Costs a line once its ware is accepted, in one of three ways. Goods that leave are costed from
// the outgoing room; returned loans take the cost from the JCD bill they came from; other lines
// return without a cost or price being set here. An empty code means the ware was not accepted.
void TFrmBorrowLoan::CompleteWareLine()
{
    const QString code = AcceptLineWare();
    if (code.isEmpty())
        return;
    DataSet &lines = Lines();
    if (LinesLeaveStock()) {
        CompleteOutgoingCost(lines, Db(), code, Edit_Storage->text().trimmed(), Edit_StorageName->text());
    } else if (BillListType == ComeBack && CostFollowsQuantity(WarePriceMethod(Db(), code))) {
        // Lent goods come back at the cost they left with.
        const int sourceNo = SourceNumber();
        CompleteReturnedCost(lines, Db(), code,
            lines.fieldByName(QStringLiteral("ComeStorageCode")).asString().trimmed(),
            BillTableKind { QStringLiteral("BorrowLoan"), QStringLiteral("JCD") }, CurrentUnitSign, sourceNo);
    } else {
        return;
    }
    // Has to follow the costing, because it copies the cost price that was just written.
    priceAtCost(code);
}

// The quantity is compared with the source bill for each kind, and with the stock of the outgoing
// room just when goods leave. Without a line to check, nothing happens.
void TFrmBorrowLoan::NumbCheck()
{
    const auto line = LineToCheck();
    if (!line)
        return;
    CheckSourceBalance(*line, SourceNumber());
    if (StockMoveGoodsLeave(BillListType))
        CheckStockBalance(*line, Edit_Storage->text());
}

// Both tests are needed: a requisition made from an out-of-stock registration opens in the same
// mode but is not a transfer.
bool TFrmBorrowLoan::isMadeFromRequisition() const
{
    return BillOpenMode == BillModeFromRegistration && isTransfer(BillListType);
}

WareLookupOptions TFrmBorrowLoan::WareLookupScope() const
{
    WareLookupOptions options;
    if (isMadeFromRequisition()) {
        options.registrationKind = Requisition;
        // BillUnitSign is the shop that made the requisition, which for a transfer opened from the
        // branch list is normally not the working shop.
        options.registrationShop = BillUnitSign;
    }
    // A registration shows what the whole company holds outside the shops.
    options.stockOutsideShops = BillListType == Registration;
    return options;
}

// Fills a new transfer from a requisition; other kinds use the base class. The order is outgoing
// room, requesting room, lines, and it must be kept because line costs depend on the rooms.
void TFrmBorrowLoan::CopyRegistrationLines()
{
    if (!isMadeFromRequisition()) {
        TFrmBillBase::CopyRegistrationLines();
        return;
    }
    // The opener named the outgoing room; the requisition names the room
    // that asked for the goods. Both stand before the lines are costed.
    StoragePair->exit();
    StoragePair->showName();
    QString requested;
    // Shop, kind and number together identify the requisition. If none is found the text stays
    // empty and so does the room field.
    QueryFieldValue(Db(), QStringLiteral("ComeStorageCode"), QStringLiteral("BorrowLoan"),
        QStringLiteral("UnitSign = ? AND ListType = ? AND ListNo = ?"), requested,
        { BillUnitSign, Requisition, BillSourceNo });
    Edit_CameStorage->setText(requested.trimmed());
    // Resolved after the outgoing room, so the comparison in the exit handler sees both; a
    // requesting room equal to the outgoing one is emptied.
    CameStoragePair->exit();
    CameStoragePair->showName();
    // Ware, address and quantity are the columns named for copying; cost and price are not among
    // them.
    CopySourceBillLines(QStringLiteral("WareCode,Address,Numb"), QStringLiteral("BorrowLoan"), Lines(), BillListType,
        Requisition, BillListNo, BillSourceNo, BillOpenMode, BillUnitSign);
}

QString TFrmBorrowLoan::OutgoingRoomField() const
{
    return QStringLiteral("OutStorageCode");
}

// The base class works out the new cost first; the price is then set again from it, since it would
// otherwise keep the value of the former room.
void TFrmBorrowLoan::RecostMovedLine(const QString &room)
{
    TFrmBillBase::RecostMovedLine(room);
    priceAtCost(Lines().fieldByName(QStringLiteral("WareCode")).asString().trimmed());
}

// Makes the price equal to the rounded cost price. It acts just for wares whose cost follows the
// quantity and just when a cost is known; with a null cost the price on the line is kept.
void TFrmBorrowLoan::priceAtCost(const QString &ware)
{
    // The goods move at what they cost.
    DataSet &lines = Lines();
    const auto &cost = lines.fieldByName(QStringLiteral("CostPrice"));
    if (CostFollowsQuantity(WarePriceMethod(Db(), ware)) && !cost.isNull())
        lines.setValue(QStringLiteral("Price"), RoundMoney(cost.asCurrency(), LoginRounding()));
}

// Puts the cursor into the first visible field in the order partner, room, department. Kinds hide
// different rows, so visibility within Panel1 decides. The second room is not among the
// candidates; when none of the three is visible the focus stays where it was.
void TFrmBorrowLoan::FocusFirstHeadField()
{
    for (TCodeNamePair *pair : { UnitPair, StoragePair, DeptPair }) {
        if (pair->cell()->isVisibleTo(Panel1)) {
            pair->showCode();
            pair->code()->setFocus();
            return;
        }
    }
}
