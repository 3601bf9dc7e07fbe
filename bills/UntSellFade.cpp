/*
 * Runs the window for four kinds of sales bill: sale, return, direct shipment and lending turned
 * into a sale. BillListType steers nearly every method, choosing captions, source list, cost rule
 * and checks. A ware entered on a line passes through CompleteWareLine, which costs it by kind,
 * and NumbCheck then holds its quantity against the source bill and, for some kinds, the stock.
 * The source kind and the lending's room are kept between loading and saving, so ShowStoredHeader
 * and ClearStoredHeader must set them before HeaderColumns and Piling write them out.
 */
#include "bills/UntSellFade.h"

#include "bills/BillHeadRules.h"
#include "bills/CodeNamePair.h"
#include "bills/LineCost.h"
#include "bills/PriceLevelMenu.h"
#include "core/BillEngine.h"
#include "core/GlobalSettings.h"
#include "core/KvLookUp.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using platform::DataSet;

namespace {

// The methods below compare BillListType with these codes. A new kind needs a row in Kinds and a
// look at each comparison, because several end in a default branch; SourceLookup, for one, would
// offer it orders or quotations.
const QString Sale = QStringLiteral("XSD");
const QString SalesReturn = QStringLiteral("XSTHD");
const QString DirectSale = QStringLiteral("ZYXSD");
const QString LentSale = QStringLiteral("JCZXSD");

const BillKindLayout Kinds[] = {
    { Sale, QStringLiteral("销售单"), 6, 40204, QStringLiteral("<销货业务>") },
    { SalesReturn, QStringLiteral("销售退货单"), 8, 40205, QStringLiteral("<销货业务>") },
    { DirectSale, QStringLiteral("直运销售单"), 10, 40206, QStringLiteral("<销货业务>") },
    { LentSale, QStringLiteral("借出转销售单"), 27, 40612, QStringLiteral("<其他业务>") },
};

} // namespace

// All source lookups are made at once, whatever the kind, and SourceLookup picks among them later.
TFrmSellFade::TFrmSellFade(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmSellFade"));
    setWindowTitle(QStringLiteral("销 货 单"));
    FrmSellFade = this;
    KvLookUp8 = NewSourceLookup("KvLookUp8", "销售订货单列表", "订货单号,购货单位,业务员");
    KvLookUp9 = NewSourceLookup("KvLookUp9", "销货单列表", "销货单号,购货单位,业务员");
    KvLookUp10 = NewSourceLookup("KvLookUp10", "借出单列表", "借出单号,借入单位,业务员");
    KvLookUp13 = NewSourceLookup("KvLookUp13", "直运进货单列表", "进货单号,供货单位,业务员");
    KvLookUp14 = NewSourceLookup("KvLookUp14", "报价单列表", "报价单号,购货单位,业务员");
    KvLookUp11 = NewLookup(
        "KvLookUp11", "收款方式编码表", "InOutCode", "InOutCode,InOutName", "帐户编码,帐户名称", "InOutMode");
    PriceLevels = new TPriceLevelMenu(PopupMenu1);
    PriceLevels->onChosen = [this](const platform::Currency &price) { N2Click(price); };
}

TFrmSellFade::~TFrmSellFade()
{
    // Deleted by hand here, while the base window and its child widgets still exist; they go only
    // after this body has run.
    delete PriceLevels;
    if (FrmSellFade == static_cast<IBillWindow *>(this))
        FrmSellFade = nullptr;
}

const BillKindLayout *TFrmSellFade::SalesKind(const QString &kind)
{
    return FindKindLayout(Kinds, kind);
}

std::optional<BillKindLayout> TFrmSellFade::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(SalesKind(kind));
}

// Fits captions and panels to the kind. On a return the goods come in and the money goes out, so
// the room, account and amount captions turn round.
void TFrmSellFade::ApplyKindLayout()
{
    const QString kind = BillListType;
    Label2->setText(kind == LentSale ? QStringLiteral("借入单位：") : QStringLiteral("购货单位："));
    PnlSource->setVisible(kind == Sale);
    PnlSType->setVisible(kind == Sale);
    SetStoreRoomRowVisible(SalesNeedsStoreRoom(kind));
    Label14->setText(kind == SalesReturn ? QStringLiteral("收货仓库：") : QStringLiteral("发货仓库："));
    Label15->setText(kind == SalesReturn ? QStringLiteral("付款帐户：") : QStringLiteral("收款帐户："));
    Label16->setText(kind == SalesReturn ? QStringLiteral("付款金额：") : QStringLiteral("收款金额："));
    // A sale takes no fee.
    Label17->hide();
    Edit_Poundage->hide();
    // A plain sale gets no caption here, because its source can be an order or a quotation and
    // PnlSType tells which.
    if (kind == SalesReturn)
        LblSNo->setText(QStringLiteral("销货单号："));
    else if (kind == DirectSale)
        LblSNo->setText(QStringLiteral("进货单号："));
    else if (kind == LentSale)
        LblSNo->setText(QStringLiteral("借出单号："));
}

// A return pays money out and so takes its account from another list than the kinds that receive
// money.
TKvLookUp *TFrmSellFade::AccountLookup() const
{
    return BillListType == SalesReturn ? KvLookUp12 : KvLookUp11;
}

std::optional<TFrmBillBase::SourceToggle> TFrmSellFade::SourceKindToggle() const
{
    return SourceToggle { QStringLiteral("XSDD"), QStringLiteral("BJD"), QuotationCaption };
}

bool TFrmSellFade::ShowsSourceKind() const
{
    return BillListType == Sale;
}

bool TFrmSellFade::SourceNeedsStoreRoom() const
{
    return BillListType == Sale;
}

bool TFrmSellFade::SourceByPartner() const
{
    // A direct shipment's purchase names the supplier, not the customer.
    return BillListType != DirectSale;
}

// Three kinds have one fixed source list. A plain sale goes by the caption of PnlSType, so that
// text is state as well as label: altering it without QuotationCaption would always lead to the
// orders.
TKvLookUp *TFrmSellFade::SourceLookup() const
{
    if (BillListType == SalesReturn)
        return KvLookUp9;
    if (BillListType == DirectSale)
        return KvLookUp13;
    if (BillListType == LentSale)
        return KvLookUp10;
    return PnlSType->text() == QuotationCaption ? KvLookUp14 : KvLookUp8;
}

// PLSign tells whether the source was an order or a quotation. The lending's room is remembered
// because HeaderColumns writes it back on saving.
void TFrmSellFade::ShowStoredHeader(const platform::db::Row &header)
{
    showStoredSourceKind(header.value(QStringLiteral("PLSign")).toString());
    if (BillListType == LentSale)
        SourceStorageCode = header.value(QStringLiteral("StorageCode")).toString().trimmed();
}

// Resets both remembered values, so a new bill does not take over the source kind or room of the
// one shown before.
void TFrmSellFade::ClearStoredHeader()
{
    showStoredSourceKind(QString());
    SourceStorageCode.clear();
}

bool TFrmSellFade::NeedsStoreRoom() const
{
    return SalesNeedsStoreRoom(BillListType);
}

// An empty fault text means the head may be saved; RefuseSave is reached only with a message to
// show.
bool TFrmSellFade::CheckNullKind()
{
    const QString fault
        = SalesHeadFault(BillListType, Edit_Storage->text(), Edit_MoneySum->text(), Edit_InoutCode->text());
    return fault.isEmpty() || RefuseSave(fault);
}

// Fills an empty summary from the kind, the clerk and the ware of the current line; without lines
// the ware is left empty.
void TFrmSellFade::DocketSubmit()
{
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    const DataSet &lines = Lines();
    const QString ware = lines.isActive() && !lines.isEmpty()
        ? lines.fieldByName(QStringLiteral("WareName")).asString().trimmed()
        : QString();
    Edit_Docket->setText(BillDocket(BillListType, Edit_ClerkName->text().trimmed(), ware));
}

HeaderAssignments TFrmSellFade::HeaderColumns(bool) const
{
    // Each line keeps the room it was typed under; the goods of a lending
    // turned into a sale left the lending's room.
    HeaderAssignments columns = CommonHeaderColumns();
    columns.emplace_back(QStringLiteral("SourceNo"), SourceNumber());
    const QString amount = Edit_MoneySum->text().trimmed();
    // An empty amount is stored as a default Currency and not parsed as text.
    columns.emplace_back(QStringLiteral("MoneySum"),
        (amount.isEmpty() ? platform::Currency() : platform::Currency::fromString(amount)).toVariant());
    columns.emplace_back(QStringLiteral("InOutCode"), Edit_InoutCode->text().trimmed());
    if (BillListType == LentSale)
        columns.emplace_back(QStringLiteral("StorageCode"), SourceStorageCode);
    return columns;
}

void TFrmSellFade::KeepReadOnlyFields()
{
    // Each line keeps the room it was entered with, so a stored bill shows
    // that room and takes no other: what the clerk reads is what posts.
    if (!ShownStoredBill())
        return;
    Edit_Storage->setReadOnly(true);
    // A read-only field alone would still let the button put in another room.
    StoragePair->button()->setEnabled(false);
}

// Stores the source kind that ShowStoredHeader reads back.
void TFrmSellFade::Piling(HeaderAssignments &columns) const
{
    columns.emplace_back(QStringLiteral("PLSign"), SourceKindSign());
}

bool TFrmSellFade::PicksBatches() const
{
    return hasBatches();
}

// True for the kinds costed as outgoing goods. The same answer governs batch picking, the cost in
// CompleteWareLine and the stock check in NumbCheck, so a change here moves all three.
bool TFrmSellFade::hasBatches() const
{
    return BillListType == Sale || BillListType == DirectSale;
}

// Outgoing goods are costed by the room in the head, returned goods by the room on their line and,
// if there is one, the bill they came from. A lending turned into a sale gets no cost here. An
// empty code means no ware was accepted, and the line is left alone.
void TFrmSellFade::CompleteWareLine()
{
    const QString code = AcceptLineWare();
    if (code.isEmpty())
        return;
    DataSet &lines = Lines();
    const QString room = Edit_Storage->text().trimmed();
    if (hasBatches()) {
        CompleteOutgoingCost(lines, Db(), code, room, Edit_StorageName->text());
    } else if (BillListType == SalesReturn) {
        const auto source = Source();
        CompleteReturnedCost(lines, Db(), code, lines.fieldByName(QStringLiteral("StorageCode")).asString().trimmed(),
            source ? std::optional<BillTableKind>({ source->table, source->kind }) : std::nullopt, CurrentUnitSign,
            SourceNumber());
    }
}

// Rebuilds the price entries each time the menu opens, for the current line's ware. They can be
// chosen only when there is a line and the bill is not just viewed.
void TFrmSellFade::PopupMenu1Popup()
{
    const DataSet &lines = Lines();
    const bool hasLine = lines.isActive() && !lines.isEmpty();
    PriceLevels->refresh(
        Db(), hasLine ? lines.fieldByName(QStringLiteral("WareCode")).asString() : QString(), !IsViewMode() && hasLine);
}

// Puts the chosen price on the line as its price without tax, opening the line for editing first
// if needed.
void TFrmSellFade::N2Click(const platform::Currency &price)
{
    DataSet &lines = Lines();
    if (IsViewMode() || !lines.isActive() || lines.isEmpty())
        return;
    if (!lines.isEditing())
        lines.edit();
    lines.setValue(QStringLiteral("ExTaxPrice"), price);
}

// The quantity is held against the source bill for every kind, but against stock only where
// hasBatches() is true: returned goods come in, and lent goods have already left their room.
void TFrmSellFade::NumbCheck()
{
    const auto line = LineToCheck();
    if (!line)
        return;
    CheckSourceBalance(*line, SourceNumber());
    if (hasBatches())
        CheckStockBalance(*line, Edit_Storage->text());
}
