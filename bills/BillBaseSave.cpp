#include "bills/UntBillBase.h"

#include "bills/CodeNamePair.h"
#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/StockPosting.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"
#include "platform/money/Currency.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

bool isNumberText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QVariant moneyValue(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return (text.isEmpty() ? platform::Currency() : platform::Currency::fromString(text)).toVariant();
}

double numberValue(const QLineEdit *edit)
{
    return edit->text().trimmed().toDouble();
}

} // namespace

bool TFrmBillBase::RefuseSave(const QString &message)
{
    PlayActionSound(5);
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), message, QStringLiteral("退出"));
    return false;
}

bool TFrmBillBase::CheckNull()
{
    if (Edit_Date->text().trimmed().isEmpty())
        return RefuseSave(DateMissingMessage());
    if (NeedsPartner() && Edit_Unit->text().trimmed().isEmpty())
        return RefuseSave(QStringLiteral("单位不能为空！"));
    if (SysOption[9] && NeedsClerk() && Edit_Clerk->text().trimmed().isEmpty())
        return RefuseSave(ClerkMissingMessage());
    if (!CheckNullKind())
        return false;
    // The head is written after the lines; a number it cannot store must stop
    // the save before anything is written.
    for (const QLineEdit *edit : { Edit_Rate, Edit_MoneySum, Edit_Poundage }) {
        if (edit->isVisible() && !isNumberText(edit->text()))
            return RefuseSave(QStringLiteral("“%1”不是有效的数字！").arg(edit->text().trimmed()));
    }
    return true;
}

HeaderAssignments TFrmBillBase::HeaderColumns(bool saveAndNew) const
{
    HeaderAssignments columns;
    if (!saveAndNew)
        columns.emplace_back(QStringLiteral("StorageCode"), Edit_Storage->text().trimmed());
    const HeaderAssignments common = CommonHeaderColumns();
    columns.insert(columns.end(), common.begin(), common.end());
    columns.emplace_back(QStringLiteral("SourceNo"), Edit_SourceNo->text().trimmed().toInt());
    if (HasMoneyFields()) {
        columns.emplace_back(QStringLiteral("MoneySum"), moneyValue(Edit_MoneySum));
        columns.emplace_back(QStringLiteral("Poundage"), moneyValue(Edit_Poundage));
        columns.emplace_back(QStringLiteral("InOutCode"), Edit_InoutCode->text().trimmed());
    }
    return columns;
}

HeaderAssignments TFrmBillBase::CommonHeaderColumns() const
{
    HeaderAssignments columns;
    columns.emplace_back(QStringLiteral("HappenDate"), Edit_Date->text().trimmed());
    columns.emplace_back(QStringLiteral("Unit"), Edit_Unit->text().trimmed());
    columns.emplace_back(QStringLiteral("Dept"), Edit_Dept->text().trimmed());
    columns.emplace_back(QStringLiteral("Clerk"), Edit_Clerk->text().trimmed());
    columns.emplace_back(QStringLiteral("MoneyType"), Edit_MoneyType->text().trimmed());
    columns.emplace_back(QStringLiteral("Docket"), Edit_Docket->text().trimmed());
    columns.emplace_back(QStringLiteral("AddSay"), Edit_AddSay->text().trimmed());
    columns.emplace_back(QStringLiteral("Rate"), numberValue(Edit_Rate));
    return columns;
}

void TFrmBillBase::CheckSign(HeaderAssignments &columns) const
{
    // Posting a draft makes it a formal bill of its format.
    const bool draft = CheckBox_Sign->isChecked() && BillPostDraft != 1;
    columns.emplace_back(QStringLiteral("Sign"), BillSignText(draft, HasGridFormat() ? BillSign : QString()));
}

TFrmBillBase::SaveOutcome TFrmBillBase::saveBill(bool saveAndNew)
{
    if (!CheckNull())
        return SaveOutcome::Refused;
    DocketSubmit();
    ConfirmFirstPosting(Db());
    PostSkipFlag = CheckBox_Sign->isChecked();
    PostForceFlag = BillPostDraft;
    platform::DataSet &lines = Lines();
    // The head lands with the lines, in the engine's transaction.
    HeaderAssignments columns = HeaderColumns(saveAndNew);
    CheckSign(columns);
    Piling(columns);
    // The head is written after the lines: a text its column cannot hold is
    // refused before a number is taken.
    for (const auto &[column, value] : columns) {
        const int limit = value.typeId() == QMetaType::QString ? lines.textLength(column) : 0;
        if (limit > 0 && platform::db::withoutUnstorableChars(value.toString()).size() > limit) {
            RefuseSave(QStringLiteral("“%1”的内容过长，最多%2个字符！").arg(column).arg(limit));
            return SaveOutcome::Refused;
        }
    }
    FollowHeadRooms(columns);
    PrepareLinesForSave();
    if (!CheckLinesWhole())
        return SaveOutcome::Refused;
    const bool stored = SaveBill(BillDocSetId, lines, BillLinesTable(LineKind()), CheckBox_Sign, BillPostDraft,
        BillOpenMode, BillListNo, BillHeaderOf(columns), GridCount() > 1 ? &gridLines(1) : nullptr);
    if (SaveAbortA == 1)
        return SaveOutcome::Refused;
    if (!stored && lines.isActive() && lines.isEmpty() && ShownStoredBill()) {
        // A stored bill whose lines were all deleted keeps them: storing
        // nothing is no save of it.
        RefuseSave(BillPostDraft == 1 ? QStringLiteral("单据没有明细，不能过帐！")
                                      : QStringLiteral("单据没有明细，不能保存！"));
        return SaveOutcome::Refused;
    }
    if (!stored)
        return lines.isActive() && lines.isEmpty() ? SaveOutcome::NoLines : SaveOutcome::Refused;
    // The preview gives way to the number the bill was stored under.
    BillListNo = NewBillNo;
    showNumber();
    return SaveOutcome::Stored;
}

void TFrmBillBase::Pane80Click()
{
    Pane80->setFocus();
    // The opener learns of a save only when a bill was stored.
    BillSaveResult = 0;
    const SaveOutcome outcome = saveBill(false);
    if (outcome == SaveOutcome::Refused)
        return;
    if (outcome == SaveOutcome::Stored)
        BillSaveResult = 1;
    m_savedClose = true;
    reopenLookupTable();
    close();
}

void TFrmBillBase::Panel8Click()
{
    Panel8->setFocus();
    readMaxNo();
    if (saveBill(true) == SaveOutcome::Refused)
        return;
    readMaxNo();
    moveToNextNewBill();
}

void TFrmBillBase::resetForNewBill()
{
    ReopenUnsavedLines();
    EditGetData();
    BillDocPre = BillDocPrefix(Db(), BillListType);
    showNumber();
    BillOpenMode = BillModeNew;
    SignEnable();
    EditNameUpdate();
    ShowTotals();
    Edit_Date->setText(LoginDate);
    Edit_Lister->setText(CurrentUserName);
    SetButtonEnabled(Pane80, true);
    SetButtonEnabled(Panel8, true);
}

void TFrmBillBase::moveToNextNewBill()
{
    BillListNo = BillMaxNo + 1;
    LastSourceNo.clear();
    resetForNewBill();
    loadGridFormat();
    DbgridShow();
    FocusFirstHeadField();
    reopenLookupTable();
}

void TFrmBillBase::FocusFirstHeadField()
{
    // The next bill starts at its partner, or at its department where the
    // kind names no partner.
    TCodeNamePair *first = Label2->isVisibleTo(this) ? UnitPair : DeptPair;
    first->showCode();
    first->code()->setFocus();
}

void TFrmBillBase::showStoredBill()
{
    for (int grid = 0; grid < GridCount(); ++grid) {
        const ActiveGridScope scope(*this, grid);
        OpenBillLines(QStringLiteral("UnitSign = ? And ListType = ? And ListNo = ?"), Lines(),
            { CurrentUnitSign, GridKind(), BillListNo });
    }
    // A stored bill reached by paging is only viewed: saving it again would
    // take a new number for nothing.
    BillOpenMode = BillModeView;
    EditGetData();
    showNumber();
    SignEnable();
    EditNameUpdate();
    ShowTotals();
    SetButtonEnabled(Pane80, false);
    SetButtonEnabled(Panel8, false);
}

void TFrmBillBase::pageTo(int number)
{
    PlayActionSound(4);
    BillListNo = number;
    // Decided on the largest number the caller read: paging onto the new
    // bill stays there even when another workstation stores one meanwhile.
    if (BillListNo > BillMaxNo) {
        BillListNo = BillMaxNo + 1;
        resetForNewBill();
    } else {
        showStoredBill();
    }
    loadGridFormat();
    DbgridShow();
}

void TFrmBillBase::Panel7Click()
{
    Panel7->setFocus();
    readMaxNo();
    const int previous = GetAdjacentId(Db(), 0, BillListNo, BillLinesTable(LineKind()), QStringLiteral("ListNo"),
        QStringLiteral(" And UnitSign = ? And ") + KindCondition(), QVariantList { CurrentUnitSign } + KindParams());
    // At the first bill the shown bill and its typed lines stay.
    if (previous == BillListNo)
        return;
    pageTo(previous);
}

void TFrmBillBase::Panel10Click()
{
    Panel10->setFocus();
    readMaxNo();
    if (BillListNo == BillMaxNo) {
        pageTo(BillMaxNo + 1);
        return;
    }
    const int next = GetAdjacentId(Db(), 1, BillListNo, BillLinesTable(LineKind()), QStringLiteral("ListNo"),
        QStringLiteral(" And UnitSign = ? And ") + KindCondition(), QVariantList { CurrentUnitSign } + KindParams());
    if (next == BillListNo)
        return;
    pageTo(next);
}
