/*
 * Runs order-type bills through one window, branching on BillListType for the partner, the grid
 * columns, the possible sources and the price menu. Two predicates, isPurchaseSide and
 * offersPriceLevels, divide the kinds into a buying and a selling side. The source kind is chosen
 * between a plan and a price request, Piling stores it with the header as PLSign, and
 * ShowStoredHeader puts it back on screen from a stored bill. Wares from the lookup and prices
 * from the menu are written to the current line of Lines().
 */
#include "bills/UntIndent.h"

#include "bills/BillHeadRules.h"
#include "bills/PriceLevelMenu.h"
#include "core/KvLookUp.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "platform/dataset/DataSet.h"

#include <QLabel>
#include <QLineEdit>

using platform::DataSet;

namespace {

const QString PurchaseOrder = QStringLiteral("CGDD");
const QString Inquiry = QStringLiteral("XJD");
const QString SalesOrder = QStringLiteral("XSDD");
const QString Quotation = QStringLiteral("BJD");

// The kind codes must stay above this table: objects in one source file are built in the order
// they are defined, and these rows copy the strings at start-up.
const BillKindLayout Kinds[] = {
    { PurchaseOrder, QStringLiteral("采购订单"), 3, 40103, QStringLiteral("<进货业务>") },
    { Inquiry, QStringLiteral("询价单"), 51, 40102, QStringLiteral("<进货业务>") },
    { SalesOrder, QStringLiteral("销售订单"), 4, 40203, QStringLiteral("<销售业务>") },
    { Quotation, QStringLiteral("报价单"), 52, 40202, QStringLiteral("<销售业务>") },
};

bool isField(const BillGridColumn &column, const char *name)
{
    return column.fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

TFrmIndent::TFrmIndent(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmIndent"));
    setWindowTitle(QStringLiteral("订 货 单"));
    FrmIndent = this;
    KvLookUp8 = NewSourceLookup("KvLookUp8", "计划单列表", "计划单号,商品类别,制定人");
    KvLookUp8->FieldNames = QStringLiteral("ListNo,WareType,PlanClerk");
    KvLookUp8->SearchFieldNames = QStringLiteral("WareType,PlanClerk");
    KvLookUp9 = NewSourceLookup("KvLookUp9", "询价单列表", "询价单号,销货单位,业务员");
    KvLookUp10 = NewSourceLookup("KvLookUp10", "报价单列表", "报价单号,购货单位,业务员");
    PriceLevels = new TPriceLevelMenu(PopupMenu1);
    // The callback captures this window, so the menu object must not outlive it; the destructor
    // deletes it for that reason.
    PriceLevels->onChosen = [this](const platform::Currency &price) { N2Click(price); };
}

TFrmIndent::~TFrmIndent()
{
    // Done in this body because the base class part and the window's child objects are destroyed
    // only after it has run.
    delete PriceLevels;
    if (FrmIndent == static_cast<IBillWindow *>(this))
        FrmIndent = nullptr;
}

const BillKindLayout *TFrmIndent::OrderKind(const QString &kind)
{
    return FindKindLayout(Kinds, kind);
}

std::optional<BillKindLayout> TFrmIndent::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(OrderKind(kind));
}

bool TFrmIndent::isPurchaseSide() const
{
    return BillListType == PurchaseOrder || BillListType == Inquiry;
}

bool TFrmIndent::offersPriceLevels() const
{
    return BillListType == SalesOrder || BillListType == Quotation;
}

void TFrmIndent::AdjustGridColumns(std::vector<BillGridColumn> &columns) const
{
    // Traced by kind: XJD loses CameDate and CameNumber but keeps BatchNumb, BJD loses all three,
    // XSDD loses only BatchNumb, and CGDD loses none. The read-only loop below therefore finds its
    // two columns in orders only.
    const bool priceRequest = BillListType == Inquiry || BillListType == Quotation;
    // Inquiries and quotations expect no delivery; sales lines name no batch.
    std::erase_if(columns, [&](const BillGridColumn &column) {
        return (priceRequest && (isField(column, "CameDate") || isField(column, "CameNumber")))
            || (offersPriceLevels() && isField(column, "BatchNumb"));
    });
    // The expected arrival is set through the date picker only; what arrived
    // is counted by the execution query, never typed.
    for (BillGridColumn &column : columns) {
        if (isField(column, "CameDate") || isField(column, "CameNumber"))
            column.readOnly = true;
    }
}

void TFrmIndent::ApplyKindLayout()
{
    Label2->setText(isPurchaseSide() ? QStringLiteral("销货单位：") : QStringLiteral("购货单位："));
    Label4->setText(QStringLiteral("业 务 员："));
    SetStoreRoomRowVisible(false);
    SetAccountBlockVisible(false);
    Label17->hide();
    Edit_Poundage->hide();
    // ShowsSourceKind reads BillListType and BillOpenMode, so both must be set before the layout
    // is applied.
    SetSourceBlockVisible(ShowsSourceKind());
}

HeaderCodeRule TFrmIndent::PartnerRule() const
{
    return isPurchaseSide() ? SupplierCodeRule() : CustomerCodeRule();
}

std::optional<TFrmBillBase::SourceToggle> TFrmIndent::SourceKindToggle() const
{
    // Each order takes its source from its own side: a plan, or the price request of that side.
    // Inquiries and quotations return no toggle, as they are not made from another bill kind here.
    if (BillListType == PurchaseOrder)
        return SourceToggle { QStringLiteral("CGJHD"), Inquiry, InquiryCaption, PlanCaption };
    if (BillListType == SalesOrder)
        return SourceToggle { QStringLiteral("XSJHD"), Quotation, QuotationCaption, PlanCaption };
    return std::nullopt;
}

bool TFrmIndent::ShowsSourceKind() const
{
    // A purchase order opened from a registration already has its origin, so no source kind is
    // offered; a sales order shows it in every open mode.
    return (BillListType == PurchaseOrder && BillOpenMode != BillModeFromRegistration) || BillListType == SalesOrder;
}

TKvLookUp *TFrmIndent::SourceLookup() const
{
    // The caption on PnlSType is the state that decides here, so it must match the toggle's
    // captions exactly. Any other text, an empty one included, leads to the plan list.
    if (PnlSType->text() == InquiryCaption)
        return KvLookUp9;
    if (PnlSType->text() == QuotationCaption)
        return KvLookUp10;
    return KvLookUp8;
}

void TFrmIndent::ShowStoredHeader(const platform::db::Row &header)
{
    // PLSign is there to read because HeaderReadColumns asks for it; dropping it from that list
    // would lose the source kind of a stored bill.
    showStoredSourceKind(header.value(QStringLiteral("PLSign")).toString());
}

void TFrmIndent::ClearStoredHeader()
{
    showStoredSourceKind(QString());
}

void TFrmIndent::DocketSubmit()
{
    // A docket that already has text is kept; only a blank one is filled in.
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    QString ware;
    const DataSet &lines = Lines();
    // An inquiry or quotation asks about prices, not about one ware.
    if (BillListType == PurchaseOrder || BillListType == SalesOrder)
        ware = lines.isActive() && !lines.isEmpty() ? lines.fieldByName(QStringLiteral("WareName")).asString().trimmed()
                                                    : QString();
    Edit_Docket->setText(BillDocket(BillListType, Edit_ClerkName->text().trimmed(), ware));
}

HeaderAssignments TFrmIndent::HeaderColumns(bool) const
{
    HeaderAssignments columns = CommonHeaderColumns();
    columns.emplace_back(QStringLiteral("SourceNo"), SourceNumber());
    return columns;
}

QString TFrmIndent::HeaderReadColumns() const
{
    return QStringLiteral("SourceNo,HappenDate,Unit,Dept,Clerk,MoneyType,Rate,Docket,AddSay,Lister,Checker,Sign,"
                          "PLSign,RedNo,ListDocPre");
}

void TFrmIndent::Piling(HeaderAssignments &columns) const
{
    // The execution query follows an order back to its source by this kind;
    // an order made from nothing names none.
    columns.emplace_back(QStringLiteral("PLSign"), SourceNumber() != 0 ? SourceKindSign() : QString());
}

void TFrmIndent::OpenWareLookup()
{
    // An order names no room: the stock it shows is that of every room
    // outside the shops. A registration or an inquiry (quotation) offers its
    // own wares, as the frame's lookup does.
    const auto source = Source();
    // With source number 0 planSource is false and the branch below is skipped too, so the lookup
    // runs without a category. A plan with a number also gets past that branch but narrows the
    // list to its category; an inquiry or quotation with a number goes to the base class.
    const bool planSource = source && source->table == QLatin1String("PlanList") && SourceNumber() != 0;
    if (BillOpenMode == BillModeFromRegistration || (source && SourceNumber() != 0 && !planSource)) {
        TFrmBillBase::OpenWareLookup();
        return;
    }
    DataSet &lines = Lines();
    if (IsViewMode() || !lines.isActive())
        return;
    PlayActionSound(2);
    // MAX makes the query yield one value however many rows the plan number has; with no matching
    // row it is null, which becomes an empty category.
    const QString category = planSource
        ? Db().scalar(QStringLiteral("SELECT MAX(WareType) FROM PlanList WHERE UnitSign = ? AND ListType = ? "
                                     "AND ListNo = ?"),
                  { CurrentUnitSign, source->kind, SourceNumber() })
              .toString()
        : QString();
    const LookupQuery query = PlanWareLookup(category);
    const QString current = lines.isEmpty() ? QString() : lines.fieldByName(QStringLiteral("WareCode")).asString();
    QString picked;
    KvLookUp6->Execute(current, query.statement, OftenUsed(QStringLiteral("WareCode"), QStringLiteral("WareCode")),
        QStringLiteral("TFrmWareInfo"), picked, query.params, OftenParams());
    // Cancelling, or picking the ware already there, leaves the line untouched. The append comes
    // after this test so that a cancelled lookup adds no blank line.
    if (picked.isEmpty() || picked == current)
        return;
    if (lines.isEmpty())
        lines.append();
    lines.setValue(QStringLiteral("WareCode"), picked);
}

void TFrmIndent::PopupMenu1Popup()
{
    const DataSet &lines = Lines();
    const bool hasLine = lines.isActive() && !lines.isEmpty();
    // The levels are offered only for a selling kind, outside view mode and with a line to price.
    // They are refreshed at each opening because the current ware may have changed since the last
    // one.
    PriceLevels->refresh(Db(), hasLine ? lines.fieldByName(QStringLiteral("WareCode")).asString() : QString(),
        offersPriceLevels() && !IsViewMode() && hasLine);
}

void TFrmIndent::N2Click(const platform::Currency &price)
{
    DataSet &lines = Lines();
    // The menu's conditions are tested again because this method is public and can be called
    // without the menu.
    if (IsViewMode() || !lines.isActive() || lines.isEmpty())
        return;
    // A line already being edited is not put into edit mode a second time; the price then joins
    // the changes under way.
    if (!lines.isEditing())
        lines.edit();
    lines.setValue(QStringLiteral("ExTaxPrice"), price);
}
