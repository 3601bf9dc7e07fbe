/*
 * Supplies the purchase-side answers to the hooks of TFrmBillBase, nearly all of them chosen by
 * BillListType. The kind decides the captions, the lookup lists for source bills and accounts, and
 * whether goods leave the store room. A purchase return is the one kind that takes stock out, so
 * it alone gets an outgoing cost and a stock check. For a converted borrowing the room travels in
 * SourceStorageCode, which ShowStoredHeader() fills from the stored head and HeaderColumns()
 * writes back.
 */
#include "bills/UntStockFade.h"

#include "bills/BillHandlers.h"
#include "bills/BillHeadRules.h"
#include "bills/CodeNamePair.h"
#include "bills/LineCost.h"
#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/KvLookUp.h"
#include "core/LineArithmetic.h"
#include "core/LoginState.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/StockChoice.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::DataSet;

namespace {

const QString Purchase = QStringLiteral("JHD");
const QString PurchaseReturn = QStringLiteral("JHTHD");
const QString DirectPurchase = QStringLiteral("ZYJHD");
const QString BorrowedPurchase = QStringLiteral("JRZJHD");

// Stands below the four kind constants because objects at namespace scope are built in the order
// of their definitions; placed above them, the rows would copy strings that do not exist yet.
const BillKindLayout Kinds[] = {
    { Purchase, QStringLiteral("进货单"), 5, 40104, QStringLiteral("<进货业务>") },
    { PurchaseReturn, QStringLiteral("进货退货单"), 7, 40105, QStringLiteral("<进货业务>") },
    { DirectPurchase, QStringLiteral("直运进货单"), 9, 40106, QStringLiteral("<进货业务>") },
    { BorrowedPurchase, QStringLiteral("借入转进货单"), 26, 40609, QStringLiteral("<其他业务>") },
};

} // namespace

TFrmStockFade::TFrmStockFade(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmStockFade"));
    setWindowTitle(QStringLiteral("进 货 单"));
    FrmStockFade = this;
    KvLookUp8 = NewSourceLookup("KvLookUp8", "采购订货单列表", "订货单号,订货单位,业务员");
    KvLookUp9 = NewSourceLookup("KvLookUp9", "进货单列表", "进货单号,供货单位,业务员");
    KvLookUp10 = NewSourceLookup("KvLookUp10", "借入单列表", "借入单号,借出单位,业务员");
    KvLookUp13 = NewSourceLookup("KvLookUp13", "询价单列表", "询价单号,销货单位,业务员");
    KvLookUp11 = NewLookup(
        "KvLookUp11", "收款方式编码表", "InOutCode", "InOutCode,InOutName", "帐户编码,帐户名称", "InOutMode");
}

TFrmStockFade::~TFrmStockFade()
{
    // The pointer is cleared only while it still names this window, so a window opened later stays
    // reachable when this one is destroyed.
    if (FrmStockFade == static_cast<IBillWindow *>(this))
        FrmStockFade = nullptr;
}

const BillKindLayout *TFrmStockFade::PurchaseKind(const QString &kind)
{
    return FindKindLayout(Kinds, kind);
}

std::optional<BillKindLayout> TFrmStockFade::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(PurchaseKind(kind));
}

void TFrmStockFade::ApplyKindLayout()
{
    // JHD matches no branch and leaves the window as it stands. On a return the money flows back,
    // so account and amount are worded as receipts and the fee is hidden. The source-kind panels
    // are hidden for the two kinds that ShowsSourceKind() refuses.
    const QString kind = BillListType;
    if (kind == PurchaseReturn) {
        LblSNo->setText(QStringLiteral("进货单号："));
        Label14->setText(QStringLiteral("发货仓库："));
        Label15->setText(QStringLiteral("收款帐户："));
        Label16->setText(QStringLiteral("收款金额："));
        Label17->hide();
        Edit_Poundage->hide();
        PnlSource->hide();
        PnlSType->hide();
    } else if (kind == DirectPurchase) {
        Label14->hide();
        StoragePair->setVisible(false);
    } else if (kind == BorrowedPurchase) {
        LblSNo->setText(QStringLiteral("借入单号："));
        Label2->setText(QStringLiteral("借出单位："));
        PnlSource->hide();
        PnlSType->hide();
        Label14->hide();
        StoragePair->setVisible(false);
    }
}

// A return brings money in and so offers the receiving accounts; the other kinds use the base
// window's KvLookUp12.
TKvLookUp *TFrmStockFade::AccountLookup() const
{
    return BillListType == PurchaseReturn ? KvLookUp11 : KvLookUp12;
}

std::optional<TFrmBillBase::SourceToggle> TFrmStockFade::SourceKindToggle() const
{
    return SourceToggle { QStringLiteral("CGDD"), QStringLiteral("XJD"), InquiryCaption };
}

bool TFrmStockFade::ShowsSourceKind() const
{
    return BillListType == Purchase || BillListType == DirectPurchase;
}

bool TFrmStockFade::SourceNeedsStoreRoom() const
{
    return BillListType == Purchase;
}

TKvLookUp *TFrmStockFade::SourceLookup() const
{
    if (BillListType == PurchaseReturn)
        return KvLookUp9;
    if (BillListType == BorrowedPurchase)
        return KvLookUp10;
    // The caption on PnlSType is itself the state of the switch: only InquiryCaption selects the
    // inquiries, and any other text selects the purchase orders.
    return PnlSType->text() == InquiryCaption ? KvLookUp13 : KvLookUp8;
}

void TFrmStockFade::ShowStoredHeader(const platform::db::Row &header)
{
    // PLSign is what Piling() saved from SourceKindSign(), so a reopened bill shows the source
    // kind it was written with.
    showStoredSourceKind(header.value(QStringLiteral("PLSign")).toString());
    if (BillListType == BorrowedPurchase)
        SourceStorageCode = header.value(QStringLiteral("StorageCode")).toString().trimmed();
}

void TFrmStockFade::ClearStoredHeader()
{
    // Undoes both steps of ShowStoredHeader(); a room left behind could otherwise be saved with
    // the next converted borrowing.
    showStoredSourceKind(QString());
    SourceStorageCode.clear();
}

bool TFrmStockFade::NeedsStoreRoom() const
{
    return PurchaseNeedsStoreRoom(BillListType);
}

bool TFrmStockFade::CheckNullKind()
{
    // An empty text means that the head has no fault; otherwise the result of RefuseSave() is the
    // answer.
    const QString fault = PurchaseHeadFault(
        { BillListType, Edit_Storage->text(), SourceNumber(), Edit_MoneySum->text(), Edit_InoutCode->text() });
    return fault.isEmpty() || RefuseSave(fault);
}

void TFrmStockFade::DocketSubmit()
{
    // A docket already entered is kept, while one of blanks alone counts as empty. The ware name
    // is read only from an open dataset that has lines; without one the docket is built from an
    // empty name.
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    const DataSet &lines = Lines();
    const QString ware = lines.isActive() && !lines.isEmpty()
        ? lines.fieldByName(QStringLiteral("WareName")).asString().trimmed()
        : QString();
    Edit_Docket->setText(BillDocket(BillListType, Edit_ClerkName->text().trimmed(), ware));
}

HeaderAssignments TFrmStockFade::HeaderColumns(bool saveAndNew) const
{
    HeaderAssignments columns = TFrmBillBase::HeaderColumns(saveAndNew);
    if (BillListType != BorrowedPurchase)
        return columns;
    // The goods of a converted borrowing stay in the room they came into.
    std::erase_if(columns, [](const auto &column) { return column.first == QLatin1String("StorageCode"); });
    // The base's own StorageCode has been taken out first, so the column is assigned just once.
    columns.emplace_back(QStringLiteral("StorageCode"), SourceStorageCode);
    return columns;
}

void TFrmStockFade::Piling(HeaderAssignments &columns) const
{
    columns.emplace_back(QStringLiteral("PLSign"), SourceKindSign());
}

bool TFrmStockFade::LinesLeaveStock() const
{
    return BillListType == PurchaseReturn;
}

void TFrmStockFade::CompleteWareLine()
{
    // AcceptLineWare() runs for every kind, and an empty code ends the work. Only a return goes on
    // to a cost, worked out for the room in the head.
    const QString code = AcceptLineWare();
    if (!code.isEmpty() && LinesLeaveStock())
        CompleteOutgoingCost(Lines(), Db(), code, Edit_Storage->text().trimmed(), Edit_StorageName->text());
}

void TFrmStockFade::NumbCheck()
{
    const auto line = LineToCheck();
    if (!line)
        return;
    // A JHTHD line is checked twice, first against its source bill and then against the stock of
    // the room in the head. A JHD line stops after the first check, since it takes nothing out of
    // stock.
    CheckSourceBalance(*line, SourceNumber());
    if (BillListType == PurchaseReturn)
        CheckStockBalance(*line, Edit_Storage->text());
}
