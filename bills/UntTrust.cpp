/*
 * Adapts TFrmBillBase to six consignment kinds by asking two things of BillListType: which cycle
 * the bill belongs to and which way the goods move. The cycle picks the captions and the list of
 * source bills. goodsLeave() answers for the direction and steers the room caption, the outgoing
 * cost and the stock check. Settlements have no store room and show the account block instead, and
 * HeaderColumns() makes the saved head agree with that.
 */
#include "bills/UntTrust.h"

#include "bills/BillHeadRules.h"
#include "bills/CodeNamePair.h"
#include "bills/LineCost.h"
#include "core/GlobalSettings.h"
#include "core/KvLookUp.h"
#include "core/LoginState.h"
#include "platform/dataset/DataSet.h"

#include <QLabel>
#include <QLineEdit>

using platform::DataSet;

namespace {

const QString ConsignOut = QStringLiteral("WTDXD");
const QString ConsignOutReturn = QStringLiteral("WTDXTHD");
const QString ConsignOutSettlement = QStringLiteral("WTJSD");
const QString ConsignIn = QStringLiteral("STDXD");
const QString ConsignInReturn = QStringLiteral("STDXTHD");
const QString ConsignInSettlement = QStringLiteral("STJSD");

// The rows copy the kind constants, which must therefore stay defined above them. A new kind needs
// a row here and also a place in the comparisons on BillListType below.
const BillKindLayout Kinds[] = {
    { ConsignOut, QStringLiteral("委托代销单"), 18, 40601, QStringLiteral("<其他业务>") },
    { ConsignOutReturn, QStringLiteral("委托代销退回单"), 20, 40602, QStringLiteral("<其他业务>") },
    { ConsignOutSettlement, QStringLiteral("委托结算单"), 49, 40603, QStringLiteral("<其他业务>") },
    { ConsignIn, QStringLiteral("受托代销单"), 19, 40604, QStringLiteral("<其他业务>") },
    { ConsignInReturn, QStringLiteral("受托代销退回单"), 21, 40605, QStringLiteral("<其他业务>") },
    { ConsignInSettlement, QStringLiteral("受托结算单"), 50, 40606, QStringLiteral("<其他业务>") },
};

// The three outgoing kinds begin with WT and the three incoming ones with ST, so the prefix is
// enough. Any kind without WT counts as incoming.
bool isOutgoingCycle(const QString &kind)
{
    return kind.startsWith(QLatin1String("WT"));
}

} // namespace

TFrmTrust::TFrmTrust(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmTrust"));
    setWindowTitle(QStringLiteral("委托代销单"));
    FrmTrust = this;
    KvLookUp8 = NewSourceLookup("KvLookUp8", "委托代销单列表", "委托单号,受托单位,业务员");
    KvLookUp9 = NewSourceLookup("KvLookUp9", "受托代销单列表", "受托单号,委托单位,业务员");
    KvLookUp11 = NewLookup(
        "KvLookUp11", "收款方式编码表", "InOutCode", "InOutCode,InOutName", "收款方式编码,收款方式名称", "InOutMode");
}

TFrmTrust::~TFrmTrust()
{
    // A later window may have taken FrmTrust over; it must not lose its entry when this one is
    // destroyed.
    if (FrmTrust == static_cast<IBillWindow *>(this))
        FrmTrust = nullptr;
}

const BillKindLayout *TFrmTrust::ConsignmentKind(const QString &kind)
{
    return FindKindLayout(Kinds, kind);
}

std::optional<BillKindLayout> TFrmTrust::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(ConsignmentKind(kind));
}

void TFrmTrust::ApplyKindLayout()
{
    // Each caption and block is set for both outcomes, so the result follows from the kind alone.
    // For STDXTHD, out, settlement and consignment are all false: the partner is captioned as the
    // principal, the source block and the room row are shown and the account block is not.
    // goodsLeave() is true, so the room is the one that ships.
    const QString kind = BillListType;
    const bool out = isOutgoingCycle(kind);
    const bool settlement = IsConsignmentSettlement(kind);
    const bool consignment = kind == ConsignOut || kind == ConsignIn;
    Label2->setText(out ? QStringLiteral("受托单位：") : QStringLiteral("委托单位："));
    SetSourceBlockVisible(!consignment);
    // Comes after SetSourceBlockVisible(), so these panels end up hidden for returns and
    // settlements as well.
    PnlSource->hide();
    PnlSType->hide();
    LblSNo->setText(out ? QStringLiteral("委托单号：") : QStringLiteral("受托单号："));
    SetStoreRoomRowVisible(!settlement);
    Label14->setText(goodsLeave() ? QStringLiteral("发货仓库：") : QStringLiteral("收货仓库："));
    SetAccountBlockVisible(settlement);
    Label15->setText(out ? QStringLiteral("收款帐户：") : QStringLiteral("付款帐户："));
    Label16->setText(out ? QStringLiteral("收款金额：") : QStringLiteral("付款金额："));
    // Only the agent's settlement charges a fee.
    Label17->setVisible(kind == ConsignOutSettlement);
    Edit_Poundage->setVisible(kind == ConsignOutSettlement);
}

// Goods go out when they are consigned to an agent or when a principal's goods are sent back. The
// opposite bills, WTDXTHD and STDXD, bring goods in, and both settlements give false.
bool TFrmTrust::goodsLeave() const
{
    return BillListType == ConsignOut || BillListType == ConsignInReturn;
}

QString TFrmTrust::GridLayoutSign() const
{
    return BillDefaultSign.isEmpty() ? BillSign : BillDefaultSign;
}

TKvLookUp *TFrmTrust::AccountLookup() const
{
    // Only the settlement of goods consigned out collects money; the other kinds use the base
    // window's KvLookUp12.
    return BillListType == ConsignOutSettlement ? KvLookUp11 : KvLookUp12;
}

bool TFrmTrust::SourceNeedsStoreRoom() const
{
    return BillListType == ConsignOutReturn || BillListType == ConsignInReturn;
}

TKvLookUp *TFrmTrust::SourceLookup() const
{
    // A return or settlement draws on a consignment of its own cycle, so the prefix alone settles
    // the list.
    return isOutgoingCycle(BillListType) ? KvLookUp8 : KvLookUp9;
}

bool TFrmTrust::NeedsStoreRoom() const
{
    return !IsConsignmentSettlement(BillListType);
}

bool TFrmTrust::PicksBatches() const
{
    return BillListType == ConsignOut || BillListType == ConsignIn;
}

bool TFrmTrust::KeepsOnlyStockedBatches() const
{
    // Goods taken in may bring a batch the room has not held yet.
    return BillListType == ConsignOut;
}

bool TFrmTrust::CheckNullKind()
{
    const QString fault
        = ConsignmentHeadFault(BillListType, Edit_Storage->text(), Edit_MoneySum->text(), Edit_InoutCode->text());
    return fault.isEmpty() || RefuseSave(fault);
}

void TFrmTrust::DocketSubmit()
{
    // Text already in the docket is kept; only a blank one is composed, with an empty ware name
    // when there are no lines.
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    const DataSet &lines = Lines();
    const QString ware = lines.isActive() && !lines.isEmpty()
        ? lines.fieldByName(QStringLiteral("WareName")).asString().trimmed()
        : QString();
    Edit_Docket->setText(BillDocket(BillListType, Edit_ClerkName->text().trimmed(), ware));
}

HeaderAssignments TFrmTrust::HeaderColumns(bool) const
{
    // Both buttons write the head's room; a settlement has none.
    HeaderAssignments columns = TFrmBillBase::HeaderColumns(false);
    // Erasing and then appending replaces a column whether or not the base supplied it, and never
    // assigns it twice. WTDXD keeps its room and gets a default fee, WTJSD gets an empty room and
    // keeps its fee, and STJSD has both replaced.
    if (IsConsignmentSettlement(BillListType)) {
        std::erase_if(columns, [](const auto &column) { return column.first == QLatin1String("StorageCode"); });
        columns.emplace_back(QStringLiteral("StorageCode"), QString());
    }
    if (BillListType != ConsignOutSettlement) {
        std::erase_if(columns, [](const auto &column) { return column.first == QLatin1String("Poundage"); });
        columns.emplace_back(QStringLiteral("Poundage"), platform::Currency().toVariant());
    }
    return columns;
}

void TFrmTrust::CompleteWareLine()
{
    const QString code = AcceptLineWare();
    if (code.isEmpty())
        return;
    DataSet &lines = Lines();
    // STDXD and the two settlements pass neither test, so their lines get no cost here.
    if (goodsLeave()) {
        CompleteOutgoingCost(lines, Db(), code, Edit_Storage->text().trimmed(), Edit_StorageName->text());
    } else if (BillListType == ConsignOutReturn) {
        // Goods coming back are costed with reference to the consignment they went out on, passed
        // as table, kind and number. The room is the line's own StorageCode, not the head's as in
        // the branch above. Without a source, an empty optional is handed over instead of a table
        // and kind.
        const auto source = Source();
        CompleteReturnedCost(lines, Db(), code, lines.fieldByName(QStringLiteral("StorageCode")).asString().trimmed(),
            source ? std::optional<BillTableKind>({ source->table, source->kind }) : std::nullopt, CurrentUnitSign,
            SourceNumber());
    }
}

void TFrmTrust::NumbCheck()
{
    const auto line = LineToCheck();
    if (!line)
        return;
    // The source balance is checked for each kind. Only WTDXD and STDXTHD go on to the stock of
    // the head's room, because only they take goods out of it.
    CheckSourceBalance(*line, SourceNumber());
    if (goodsLeave())
        CheckStockBalance(*line, Edit_Storage->text());
}
