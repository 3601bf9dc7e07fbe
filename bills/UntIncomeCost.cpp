/*
 * Drives a money bill window whose look, item list, checks and stored header columns follow from a
 * rule record found by the current BillListType. ApplyKindLayout turns that record into shown and
 * hidden controls, and the small overrides read it again through rule() when the base class calls
 * them. An amortisation bill also needs a source number, and Edit_SourceNoExit handles it whether
 * it was typed or picked. CheckNullKind brings the head amount up to date before judging it, and
 * HeaderColumns stores what stands in the same edit.
 */
#include "bills/UntIncomeCost.h"

#include "bills/BillSources.h"
#include "bills/CodeNamePair.h"
#include "core/BillEngine.h"
#include "core/KvLookUp.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

TFrmIncomeCost::TFrmIncomeCost(QWidget *parent)
    : TFrmMoneyBillBase(parent)
{
    setObjectName(QStringLiteral("FrmIncomeCost"));
    setWindowTitle(QStringLiteral("收入费用单"));
    FrmIncomeCost = this;
    KvLookUp10 = NewSourceLookup("KvLookUp10", "待摊费用单列表", "单号,业务员,业务员");
    KvLookUp10->FieldNames = QStringLiteral("ListNo,Clerk");
    KvLookUp10->FieldCaptions = QStringLiteral("单号,业务员");
    KvLookUp10->FieldTypes = QStringLiteral("ftNumber,ftChar");
    KvLookUp10->SearchFieldNames = QStringLiteral("Clerk");
    KvLookUp10->SearchFieldCaptions = QStringLiteral("业务员");
    KvLookUp11 = NewLookup(
        "KvLookUp11", "收款方式编码表", "InOutCode", "InOutCode,InOutName", "帐户编码,帐户名称", "InOutMode");
    // The item lists are separate lookups so that ItemLookup can hand out the one that fits the
    // kind; KvLookUp11 above serves the head's account instead, through AccountLookup.
    CostLookup = NewLookup("KvLookUp6", "费用编码表", "InOutCode", "InOutCode,InOutName", "费用编码,费用名称", "Cost");
    IncomeLookup
        = NewLookup("KvLookUp3", "收入编码表", "InOutCode", "InOutCode,InOutName", "收入编码,收入名称", "Income");
    PayWayLookup = NewLookup(
        "KvLookUp8", "支付方式编码表", "InOutCode", "InOutCode,InOutName", "支付方式编码,支付方式名称", "InOutMode");
    ReceiveWayLookup = NewLookup(
        "KvLookUp9", "收款方式编码表", "InOutCode", "InOutCode,InOutName", "收款方式编码,收款方式名称", "InOutMode");
}

TFrmIncomeCost::~TFrmIncomeCost()
{
    // The global is cleared only while it still points at this window, so a window created later
    // keeps its own entry.
    if (FrmIncomeCost == static_cast<IBillWindow *>(this))
        FrmIncomeCost = nullptr;
}

// Looks the kind up afresh on each call, so a change of BillListType takes effect at once. The
// fallback is static because a reference is returned: a plain local would be gone before the
// caller read it.
const IncomeCostKind &TFrmIncomeCost::rule() const
{
    // An unknown kind is refused by FormShow; until then it has no items.
    static const IncomeCostKind none;
    const IncomeCostKind *found = IncomeCostKindOf(BillListType);
    return found ? *found : none;
}

std::optional<BillKindLayout> TFrmIncomeCost::KindLayout(const QString &kind) const
{
    // Searches by the kind passed in and not through rule(), because an unknown kind must give no
    // layout here, not the empty fallback.
    const IncomeCostKind *found = IncomeCostKindOf(kind);
    if (!found)
        return std::nullopt;
    return BillKindLayout { found->code, found->caption, found->docSetId, found->helpContext,
        QStringLiteral("<资金业务>") };
}

void TFrmIncomeCost::ApplyKindLayout()
{
    const IncomeCostKind &kind = rule();
    // The partner label doubles as a switch: when it is empty the label and its code pair are
    // hidden, and NeedsPartner tests the same text.
    Label2->setVisible(!kind.partnerLabel.isEmpty());
    UnitPair->setVisible(!kind.partnerLabel.isEmpty());
    Label2->setText(kind.partnerLabel);
    SetSourceBlockVisible(kind.code == AmortisationKind);
    // Hidden after the source block is set, so they stay away even for amortisation: its source
    // can only be a deferred-expense bill, which leaves no source kind to choose.
    PnlSource->hide();
    PnlSType->hide();
    LblSNo->setText(QStringLiteral("待摊单号："));
    SetStoreRoomRowVisible(false);
    Label17->hide();
    Edit_Poundage->hide();
    Label9->hide();
    Edit_SumNum->hide();
    SetAccountBlockVisible(kind.account != AccountBlock::Hidden);
    const bool receives = kind.account == AccountBlock::Receives;
    Label15->setText(receives ? QStringLiteral("收款帐户：") : QStringLiteral("付款帐户："));
    Label16->setText(receives ? QStringLiteral("收款金额：") : QStringLiteral("付款金额："));
    KeepReadOnlyFields();
}

void TFrmIncomeCost::KeepReadOnlyFields()
{
    // This only sets the lock and never lifts it; a kind with a typed amount keeps whatever state
    // the edit already has.
    if (rule().amountIsTotal)
        Edit_MoneySum->setReadOnly(true);
}

QString TFrmIncomeCost::ItemType() const
{
    return rule().itemType;
}

std::pair<QString, QString> TFrmIncomeCost::ItemTitles() const
{
    return { rule().codeTitle, rule().nameTitle };
}

TKvLookUp *TFrmIncomeCost::ItemLookup() const
{
    if (rule().itemType == QLatin1String("Cost"))
        return CostLookup;
    if (rule().itemType == QLatin1String("Income"))
        return IncomeLookup;
    // Transfers name the receiving accounts, deferred expenses the paying ones.
    return BillListType == QLatin1String("TXCKZZD") ? ReceiveWayLookup : PayWayLookup;
}

bool TFrmIncomeCost::HasMoneyFields() const
{
    return rule().account != AccountBlock::Hidden;
}

bool TFrmIncomeCost::NeedsPartner() const
{
    return !rule().partnerLabel.isEmpty();
}

bool TFrmIncomeCost::CheckNullKind()
{
    const IncomeCostKind &kind = rule();
    // Where the amount is not typed it is the total of the lines.
    if (kind.amountIsTotal) {
        // The footer is worked out anew before it is copied, so the head amount cannot lag behind
        // the lines: lines of 30 and 12 make it 42 before the check below reads it.
        showLineTotals();
        Edit_MoneySum->setText(Edit_SumMoney->text());
    }
    const QString fault = IncomeCostHeadFault(kind, { SourceNumber(), Edit_MoneySum->text(), Edit_InoutCode->text() });
    if (fault.isEmpty())
        return true;
    RefuseSave(fault);
    // Moves the cursor to the source number only when that is missing; after other faults the
    // focus is left alone.
    if (kind.code == AmortisationKind && SourceNumber() == 0)
        Edit_SourceNo->setFocus();
    return false;
}

HeaderAssignments TFrmIncomeCost::HeaderColumns(bool) const
{
    HeaderAssignments columns = CommonHeaderColumns();
    columns.emplace_back(QStringLiteral("SourceNo"), SourceNumber());
    // A kind without the account block pays nothing through an account.
    const bool shown = HasMoneyFields();
    // Text left in a hidden account block is ignored: the bill then stores a zero amount and an
    // empty account code. A visible but blank amount is stored as zero too.
    const QString amount = shown ? Edit_MoneySum->text().trimmed() : QString();
    columns.emplace_back(QStringLiteral("MoneySum"),
        (amount.isEmpty() ? platform::Currency() : platform::Currency::fromString(amount)).toVariant());
    columns.emplace_back(QStringLiteral("InOutCode"), shown ? Edit_InoutCode->text().trimmed() : QString());
    return columns;
}

QString TFrmIncomeCost::HeaderReadColumns() const
{
    return QStringLiteral("InOutCode,MoneySum,SourceNo,MoneyType,Rate,HappenDate,Unit,Dept,Clerk,Docket,AddSay,"
                          "Lister,Checker,Sign,RedNo,ListDocPre");
}

bool TFrmIncomeCost::RefuseGridEntry()
{
    if (BillListType != AmortisationKind || SourceNumber() != 0)
        return false;
    PlayActionSound(5);
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("待摊费用发生单号不能为空！"),
        QStringLiteral("退出"));
    Edit_SourceNo->setFocus();
    return true;
}

void TFrmIncomeCost::Edit_SourceNoExit()
{
    if (BillListType != AmortisationKind)
        return;
    const QString typed = Edit_SourceNo->text().trimmed();
    QString padded;
    // Text that is no number becomes 0 in toInt. Whatever the check turns down leaves padded
    // empty, so the edit is cleared and keeps no unusable number.
    if (!typed.isEmpty() && IsAmortisableBill(Db(), CurrentUnitSign, typed.toInt()))
        PadNumber10(QString::number(typed.toInt()), padded);
    Edit_SourceNo->setText(padded);
    // Leaving the field unchanged must not drop lines, hence the comparison; LastSourceNo takes
    // the new number below, once the lines have been reopened.
    if (padded == LastSourceNo || !CheckBox_Sign->isEnabled())
        return;
    // Nothing is copied from the deferred bill; lines typed for another one
    // do not belong to this one.
    ReopenUnsavedLines();
    LastSourceNo = padded;
}

void TFrmIncomeCost::OpenSourceLookup()
{
    if (IsViewMode() || BillListType != AmortisationKind)
        return;
    PlayActionSound(2);
    QString picked;
    // The LEFT JOIN keeps bills whose clerk has no personnel record, and DISTINCT folds rows alike
    // in number and clerk into one. The question marks take the shop and then the deferred-expense
    // kind, so the parameter list must keep that order.
    KvLookUp10->Execute(QString(),
        QStringLiteral("SELECT ListNo, Clerk FROM (SELECT DISTINCT i.ListNo AS ListNo, p.PersonnelName AS Clerk "
                       "FROM IncomeCost i LEFT JOIN PersonnelFile p ON p.PersonnelCode = i.Clerk "
                       "WHERE i.UnitSign = ? AND i.ListType = ? AND %1) AS Src WHERE 1 = 1")
            .arg(FormalBillCondition(QStringLiteral("i"))),
        OftenUsed(QStringLiteral("ListNo"), QStringLiteral("SourceNo")), QString(), picked,
        { CurrentUnitSign, DeferredExpenseKind }, OftenParams());
    if (picked.isEmpty())
        return;
    QString padded;
    PadNumber10(picked, padded);
    Edit_SourceNo->setText(padded);
    // Setting the text from code does not count as leaving the field, so the exit handling is
    // called directly and a picked number meets the same check as a typed one.
    Edit_SourceNoExit();
}
