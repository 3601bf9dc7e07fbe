#include "bills/UntStockFade.h"

#include "bills/BillHandlers.h"
#include "bills/CodeNamePair.h"
#include "bills/PurchaseChecks.h"
#include "bills/PurchaseHead.h"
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

const BillKindLayout Kinds[] = {
    { Purchase, QStringLiteral("进货单"), 5, 40104, QStringLiteral("<进货业务>") },
    { PurchaseReturn, QStringLiteral("进货退货单"), 7, 40105, QStringLiteral("<进货业务>") },
    { DirectPurchase, QStringLiteral("直运进货单"), 9, 40106, QStringLiteral("<进货业务>") },
    { BorrowedPurchase, QStringLiteral("借入转进货单"), 26, 40609, QStringLiteral("<其他业务>") },
};

// Quantities are compared as the ledger keeps them.
double qty(double value)
{
    return RoundQty(value, LoginRounding());
}

TKvLookUp *sourceLookup(QObject *owner, const char *name, const char *caption, const char *captions)
{
    auto *lookup = new TKvLookUp(owner);
    lookup->setObjectName(QString::fromLatin1(name));
    lookup->Caption = QString::fromUtf8(caption);
    lookup->AssignField = QStringLiteral("ListNo");
    lookup->FieldNames = QStringLiteral("ListNo,Unit,Clerk");
    lookup->FieldCaptions = QString::fromUtf8(captions);
    lookup->FieldTypes = QStringLiteral("ftNumber,ftChar,ftChar");
    // The names are searched; the number is listed in its own order.
    lookup->SearchFieldNames = QStringLiteral("Unit,Clerk");
    lookup->SearchFieldCaptions = lookup->FieldCaptions.section(QLatin1Char(','), 1);
    lookup->ExistWhere = true;
    lookup->BtnAll = QStringLiteral("查找全部");
    lookup->BtnOften = QStringLiteral("查找常用");
    lookup->BtnGood = QStringLiteral("条件查询");
    lookup->BtnConfirm = QStringLiteral("确定");
    lookup->BtnExit = QStringLiteral("退出");
    return lookup;
}

} // namespace

TFrmStockFade::TFrmStockFade(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmStockFade"));
    setWindowTitle(QStringLiteral("进 货 单"));
    FrmStockFade = this;
    KvLookUp8 = sourceLookup(this, "KvLookUp8", "采购订货单列表", "订货单号,订货单位,业务员");
    KvLookUp9 = sourceLookup(this, "KvLookUp9", "进货单列表", "进货单号,供货单位,业务员");
    KvLookUp10 = sourceLookup(this, "KvLookUp10", "借入单列表", "借入单号,借出单位,业务员");
    KvLookUp13 = sourceLookup(this, "KvLookUp13", "询价单列表", "询价单号,销货单位,业务员");
    KvLookUp11 = new TKvLookUp(this);
    KvLookUp11->setObjectName(QStringLiteral("KvLookUp11"));
    KvLookUp11->AssignField = KvLookUp12->AssignField;
    KvLookUp11->FieldNames = KvLookUp12->FieldNames;
    KvLookUp11->FieldCaptions = KvLookUp12->FieldCaptions;
    KvLookUp11->SearchFieldNames = KvLookUp12->SearchFieldNames;
    KvLookUp11->SearchFieldCaptions = KvLookUp12->SearchFieldCaptions;
    KvLookUp11->FormName = KvLookUp12->FormName;
    KvLookUp11->KeyFieldName = KvLookUp12->KeyFieldName;
    KvLookUp11->ExistWhere = true;
    KvLookUp11->BtnAll = KvLookUp12->BtnAll;
    KvLookUp11->BtnOften = KvLookUp12->BtnOften;
    KvLookUp11->BtnAdd = KvLookUp12->BtnAdd;
    KvLookUp11->BtnEdit = KvLookUp12->BtnEdit;
    KvLookUp11->BtnConfirm = KvLookUp12->BtnConfirm;
    KvLookUp11->BtnExit = KvLookUp12->BtnExit;
    KvLookUp11->Caption = QStringLiteral("收款方式编码表");
    PnlSType->installEventFilter(this);

    m_tally = new platform::DataSetModel(&Lines(), this);
    m_tally->addColumn(QStringLiteral("WareCode"), QString(), 0, true);
    m_tally->addColumn(QStringLiteral("Numb"), QString(), 0, true);
    m_tally->addColumn(QStringLiteral("BatchNo"), QString(), 0, true);
}

TFrmStockFade::~TFrmStockFade()
{
    if (FrmStockFade == static_cast<IBillWindow *>(this))
        FrmStockFade = nullptr;
}

const BillKindLayout *TFrmStockFade::PurchaseKind(const QString &kind)
{
    for (const BillKindLayout &rule : Kinds) {
        if (rule.code == kind)
            return &rule;
    }
    return nullptr;
}

std::optional<BillKindLayout> TFrmStockFade::KindLayout(const QString &kind) const
{
    const BillKindLayout *rule = PurchaseKind(kind);
    return rule ? std::optional<BillKindLayout>(*rule) : std::nullopt;
}

void TFrmStockFade::ApplyKindLayout()
{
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

std::optional<PurchaseSource> TFrmStockFade::source() const
{
    return PurchaseSourceOf(BillListType, PnlSType->text());
}

int TFrmStockFade::sourceNumber() const
{
    return Edit_SourceNo->text().trimmed().toInt();
}

void TFrmStockFade::setSourceKind(bool inquiry)
{
    PnlSType->setText(inquiry ? InquiryCaption : OrderCaption);
    LblSNo->setText(inquiry ? QStringLiteral("询价单号：") : QStringLiteral("订货单号："));
}

void TFrmStockFade::PnlSTypeDblClick()
{
    if (IsViewMode() || (BillListType != Purchase && BillListType != DirectPurchase))
        return;
    setSourceKind(PnlSType->text() != InquiryCaption);
    Edit_SourceNo->clear();
    LastSourceNo.clear();
}

TKvLookUp *TFrmStockFade::AccountLookup() const
{
    return BillListType == PurchaseReturn ? KvLookUp11 : KvLookUp12;
}

bool TFrmStockFade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PnlSType && event->type() == QEvent::MouseButtonDblClick) {
        PnlSTypeDblClick();
        return true;
    }
    return TFrmBillBase::eventFilter(watched, event);
}

void TFrmStockFade::ShowStoredHeader(const platform::db::Row &header)
{
    if (BillListType == Purchase || BillListType == DirectPurchase)
        setSourceKind(header.value(QStringLiteral("PLSign")).toString().trimmed() == QLatin1String("XJD"));
    if (BillListType == BorrowedPurchase)
        SourceStorageCode = header.value(QStringLiteral("StorageCode")).toString().trimmed();
}

void TFrmStockFade::ClearStoredHeader()
{
    if (BillListType == Purchase || BillListType == DirectPurchase)
        setSourceKind(false);
    SourceStorageCode.clear();
}

bool TFrmStockFade::NeedsStoreRoom() const
{
    return PurchaseNeedsStoreRoom(BillListType);
}

bool TFrmStockFade::CheckNullKind()
{
    const QString fault = PurchaseHeadFault(
        { BillListType, Edit_Storage->text(), sourceNumber(), Edit_MoneySum->text(), Edit_InoutCode->text() });
    return fault.isEmpty() || RefuseSave(fault);
}

void TFrmStockFade::DocketSubmit()
{
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    const DataSet &lines = Lines();
    const QString ware = lines.isActive() && !lines.isEmpty()
        ? lines.fieldByName(QStringLiteral("WareName")).asString().trimmed()
        : QString();
    Edit_Docket->setText(PurchaseDocket(BillListType, Edit_ClerkName->text().trimmed(), ware));
}

HeaderAssignments TFrmStockFade::HeaderColumns(bool saveAndNew) const
{
    HeaderAssignments columns = TFrmBillBase::HeaderColumns(saveAndNew);
    if (BillListType != BorrowedPurchase)
        return columns;
    // The goods of a converted borrowing stay in the room they came into.
    std::erase_if(columns, [](const auto &column) { return column.first == QLatin1String("StorageCode"); });
    columns.emplace_back(QStringLiteral("StorageCode"), SourceStorageCode);
    return columns;
}

void TFrmStockFade::Piling(HeaderAssignments &columns) const
{
    columns.emplace_back(
        QStringLiteral("PLSign"), PnlSType->text() == InquiryCaption ? QStringLiteral("XJD") : QStringLiteral("CGDD"));
}

void TFrmStockFade::OpenWareLookup()
{
    if (IsViewMode())
        return;
    DataSet &lines = Lines();
    if (!lines.isActive())
        return;
    PlayActionSound(2);
    const std::optional<int> registration
        = BillOpenMode == BillModeFromRegistration ? std::optional<int>(BillSourceNo) : std::nullopt;
    const LookupQuery query
        = PurchaseWareLookup(Edit_Storage->text(), CurrentUnitSign, registration, source(), sourceNumber());
    const QString current = lines.isEmpty() ? QString() : lines.fieldByName(QStringLiteral("WareCode")).asString();
    QString picked;
    KvLookUp6->Execute(current, query.statement, OftenUsed(QStringLiteral("WareCode"), QStringLiteral("WareCode")),
        QStringLiteral("TFrmWareInfo"), picked, query.params, OftenParams());
    if (picked.isEmpty() || picked == current)
        return;
    if (lines.isEmpty())
        lines.append();
    lines.setValue(QStringLiteral("WareCode"), picked);
}

void TFrmStockFade::OpenSourceLookup()
{
    if (IsViewMode())
        return;
    if (BillListType == Purchase && Edit_Storage->text().trimmed().isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("仓库为空，请您输入！"),
            QStringLiteral("确 定"));
        StoragePair->showCode();
        Edit_Storage->setFocus();
        return;
    }
    const auto src = source();
    if (!src)
        return;
    PlayActionSound(2);
    TKvLookUp *lookup = BillListType == PurchaseReturn ? KvLookUp9
        : BillListType == BorrowedPurchase             ? KvLookUp10
        : PnlSType->text() == InquiryCaption           ? KvLookUp13
                                                       : KvLookUp8;
    const LookupQuery query = SourceBillLookup(*src, CurrentUnitSign, Edit_Unit->text());
    QString picked;
    lookup->Execute(QString(), query.statement, OftenUsed(QStringLiteral("ListNo"), QStringLiteral("SourceNo")),
        QString(), picked, query.params, OftenParams());
    if (picked.isEmpty())
        return;
    QString padded;
    PadNumber10(picked, padded);
    Edit_SourceNo->setText(padded);
    Edit_SourceNoExit();
}

void TFrmStockFade::copySourceHead(const std::optional<platform::db::Row> &head)
{
    const auto column = [&](const char *name) {
        if (!head)
            return QString();
        const int index = head->indexOf(QString::fromLatin1(name));
        return index < 0 ? QString() : head->value(index).toString().trimmed();
    };
    Edit_Unit->setText(column("Unit"));
    Edit_Clerk->setText(column("Clerk"));
    if (BillListType == BorrowedPurchase)
        return;
    Edit_MoneyType->setText(column("MoneyType"));
    const QString rate = column("Rate");
    Edit_Rate->setText(rate.isEmpty() ? QString() : GeneralNumberText(rate.toDouble()));
    if (BillListType == PurchaseReturn)
        Edit_Storage->setText(column("StorageCode"));
}

void TFrmStockFade::Edit_SourceNoExit()
{
    const QString typed = Edit_SourceNo->text().trimmed();
    Edit_SourceNo->setText(typed);
    const auto src = source();
    if (!typed.isEmpty() && src) {
        if (BillListType == Purchase && Edit_Storage->text().trimmed().isEmpty()) {
            ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("仓库为空，请您输入！"),
                QStringLiteral("确 定"));
            Edit_SourceNo->clear();
            StoragePair->showCode();
            Edit_Storage->setFocus();
            return;
        }
        copySourceHead(SourceBillHead(Db(), *src, CurrentUnitSign, typed.toInt()));
        QString found;
        LookupNumCode(Db(), src->table, QStringLiteral("ListNo"), typed,
            QStringLiteral(" And UnitSign = ? And ListType = ? And ") + FormalBillCondition(), found,
            { CurrentUnitSign, src->kind });
        QString padded;
        if (!found.isEmpty())
            PadNumber10(found, padded);
        Edit_SourceNo->setText(padded);
        if (BillListType == BorrowedPurchase && !padded.isEmpty())
            SourceStorageCode = BorrowingStoreRoom(Db(), CurrentUnitSign, padded.toInt());
        EditNameUpdate();
    }
    const QString number = Edit_SourceNo->text();
    if (number.isEmpty() || number == LastSourceNo || !src)
        return;
    DataSet &lines = Lines();
    CopySourceBillLines(src->copyFields, src->table, lines, BillListType, src->kind, BillListNo, number.toInt(),
        BillOpenMode, CurrentUnitSign);
    LastSourceNo = number;
    if (lines.isActive() && !lines.isEmpty())
        lines.first();
    DBGrid1Exit();
}

void TFrmStockFade::CompleteWareLine()
{
    DataSet &lines = Lines();
    QString code = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    if (!code.isEmpty() && !WareAllowedOnLine(Db(), code, source(), CurrentUnitSign, sourceNumber())) {
        lines.setValue(QStringLiteral("WareCode"), QString());
        code.clear();
    }
    if (code.isEmpty()) {
        OpenWareLookup();
        code = lines.isEmpty() ? QString() : lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
        if (code.isEmpty())
            return;
    }
    if (BillListType != PurchaseReturn)
        return;
    const QString room = Edit_Storage->text().trimmed();
    const QString method = WarePriceMethod(Db(), code);
    if (method == QLatin1String("3")) {
        SelectStockLot(code, lines.fieldByName(QStringLiteral("WareName")).asString(), room, Edit_StorageName->text());
        // Left without a choice, the line keeps what it had.
        if (PickedLotId == 0)
            return;
        lines.setValue(QStringLiteral("CostPrice"), PickedLotPrice);
        lines.setValue(QStringLiteral("BatchNo"), PickedLotId);
        lines.setValue(QStringLiteral("OutNumber"), PickedLotQty);
        lines.setValue(QStringLiteral("PTblName"), PickedLotTable);
    } else if (method == QLatin1String("0")) {
        lines.setValue(QStringLiteral("CostPrice"), RoundMoney(MovingAverageCost(Db(), code, room), LoginRounding()));
    }
}

double TFrmStockFade::otherLinesQuantity(const QString &wareCode, int parcel) const
{
    const int current = Lines().recNo();
    double total = 0;
    for (int row = 0; row < m_tally->rowCount(); ++row) {
        if (row == current)
            continue;
        const auto cell = [&](int column) { return m_tally->data(m_tally->index(row, column), Qt::EditRole); };
        if (cell(0).toString().trimmed() != wareCode)
            continue;
        if (parcel != 0 && cell(2).toInt() != parcel)
            continue;
        total += qty(cell(1).toDouble());
    }
    return qty(total);
}

void TFrmStockFade::refuseLine(const QString &message, const QString &button)
{
    PlayActionSound(5);
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), message, button);
    DataSet &lines = Lines();
    if (!lines.isEditing())
        lines.edit();
    lines.setValue(QStringLiteral("Numb"), 0.0);
    platform::abortSilently();
}

void TFrmStockFade::NumbCheck()
{
    if (SelectedGridField().compare(QLatin1String("Numb"), Qt::CaseInsensitive) != 0 && !CheckingLines)
        return;
    DataSet &lines = Lines();
    if (!lines.isActive() || lines.isEmpty())
        return;
    const QString ware = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    if (ware.isEmpty())
        return;
    const double quantity = qty(lines.fieldByName(QStringLiteral("Numb")).asFloat());
    const int sourceNo = sourceNumber();
    const bool fromSource = BillListType == PurchaseReturn || BillListType == BorrowedPurchase;
    if (fromSource && sourceNo != 0) {
        // Every line of the ware in this bill draws on the same balance; the
        // bill's own stored rows are the lines themselves.
        const double available
            = qty(SourceBalance(Db(), BillListType, CurrentUnitSign, sourceNo, ware, ShownStoredBill())
                - otherLinesQuantity(ware, 0));
        if (quantity > available) {
            const QString caption
                = BillListType == PurchaseReturn ? QStringLiteral("可退数量：") : QStringLiteral("可转进货数量：");
            refuseLine(caption + GeneralNumberText(available), QStringLiteral("退出"));
        }
    }
    if (BillListType != PurchaseReturn)
        return;
    // The line's own ware decides, not the ware chosen last in the grid.
    const QString method = WarePriceMethod(Db(), ware);
    const QString message = StockLimitMessage(method, SysOption[6]);
    if (message.isEmpty())
        return;
    double stock = 0;
    double others = 0;
    if (method == QLatin1String("3")) {
        stock = qty(lines.fieldByName(QStringLiteral("OutNumber")).asFloat());
        const int parcel = lines.fieldByName(QStringLiteral("BatchNo")).asInteger();
        others = parcel == 0 ? 0 : otherLinesQuantity(ware, parcel);
    } else {
        stock = qty(RoomStock(Db(), ware, Edit_Storage->text().trimmed()));
        if (lines.fieldByName(QStringLiteral("OutNumber")).isNull()
            || qty(lines.fieldByName(QStringLiteral("OutNumber")).asFloat()) != stock)
            lines.setValue(QStringLiteral("OutNumber"), stock);
        others = otherLinesQuantity(ware, 0);
    }
    const double available = qty(stock - others);
    if (available < quantity)
        refuseLine(message + GeneralNumberText(available), QStringLiteral("返回"));
}
