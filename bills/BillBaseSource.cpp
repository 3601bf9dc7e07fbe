/*
 * Ties a bill to the source bill it is drawn from: which kind of source applies, how its number is
 * picked or typed, and how its head and lines are copied over. Picked and typed numbers meet in
 * Edit_SourceNoExit, which looks the bill up, fills the head and then has the lines copied unless
 * the number equals LastSourceNo. The chosen kind is kept only as the caption of PnlSType, so that
 * text is state as well as display. The same source and number also go into the ware lookup and
 * the check of a line's ware.
 */
#include "bills/UntBillBase.h"

#include "bills/CodeNamePair.h"
#include "core/BillEngine.h"
#include "core/KvLookUp.h"
#include "core/LoginState.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"

#include <QLabel>
#include <QLineEdit>

// Worked out from the caption at each call, so it follows a toggle at once. It can be empty, which
// callers have to test before using it.
std::optional<BillSource> TFrmBillBase::Source() const
{
    return BillSourceOf(BillListType, PnlSType->text());
}

// Padding does not matter: 0000000012 gives 12. Empty text, text that is no number and values
// beyond the int range all give 0.
int TFrmBillBase::SourceNumber() const
{
    return Edit_SourceNo->text().trimmed().toInt();
}

void TFrmBillBase::SetSourceKind(bool alternate)
{
    const auto toggle = SourceKindToggle();
    if (!toggle)
        return;
    const QString caption = alternate ? toggle->alternateCaption : toggle->primaryCaption;
    PnlSType->setText(caption);
    LblSNo->setText(caption + QStringLiteral("号："));
}

// Any caption other than the alternate one counts as the order kind.
QString TFrmBillBase::SourceKindSign() const
{
    const auto toggle = SourceKindToggle();
    if (!toggle)
        return {};
    return PnlSType->text() == toggle->alternateCaption ? toggle->alternateKind : toggle->orderKind;
}

void TFrmBillBase::showStoredSourceKind(const QString &plSign)
{
    const auto toggle = SourceKindToggle();
    if (toggle && ShowsSourceKind())
        SetSourceKind(plSign.trimmed() == toggle->alternateKind);
}

void TFrmBillBase::PnlSTypeDblClick()
{
    if (IsViewMode() || !ShowsSourceKind())
        return;
    const auto toggle = SourceKindToggle();
    SetSourceKind(PnlSType->text() != toggle->alternateCaption);
    // The number belonged to the other kind. LastSourceNo goes with it, so that the same number
    // typed under the new kind still copies its lines.
    Edit_SourceNo->clear();
    LastSourceNo.clear();
}

// True tells the caller to stop; by then the user has been told and the focus is in the store room
// field.
bool TFrmBillBase::refuseSourceWithoutStoreRoom()
{
    if (!SourceNeedsStoreRoom() || !Edit_Storage->text().trimmed().isEmpty())
        return false;
    ShowMsgBox(
        QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("仓库为空，请您输入！"), QStringLiteral("确 定"));
    StoragePair->showCode();
    Edit_Storage->setFocus();
    return true;
}

void TFrmBillBase::OpenSourceLookup()
{
    if (IsViewMode())
        return;
    if (refuseSourceWithoutStoreRoom())
        return;
    const auto src = Source();
    TKvLookUp *lookup = SourceLookup();
    if (!src || !lookup)
        return;
    PlayActionSound(2);
    const LookupQuery query
        = SourceBillLookup(*src, CurrentUnitSign, SourceByPartner() ? Edit_Unit->text() : QString());
    QString picked;
    lookup->Execute(QString(), query.statement, OftenUsed(QStringLiteral("ListNo"), QStringLiteral("SourceNo")),
        QString(), picked, query.params, OftenParams());
    // A lookup closed without a pick leaves the present number and lines alone.
    if (picked.isEmpty())
        return;
    QString padded;
    PadNumber10(picked, padded);
    Edit_SourceNo->setText(padded);
    // Setting the text raises no focus event, so the exit step is run here for the picked number.
    Edit_SourceNoExit();
}

void TFrmBillBase::copySourceHead(const BillSource &source, const std::optional<platform::db::Row> &head)
{
    // The list is split without trimming, so its names must be separated by bare commas:
    // "Unit,Clerk" finds both, while "Unit, Clerk" would miss Clerk.
    const QStringList columns = source.headColumns.split(QLatin1Char(','));
    const auto column = [&](const char *name) {
        if (!head)
            return QString();
        const int index = head->indexOf(QString::fromLatin1(name));
        return index < 0 ? QString() : head->value(index).toString().trimmed();
    };
    const std::pair<const char *, QLineEdit *> edits[] = { { "Unit", Edit_Unit }, { "StorageCode", Edit_Storage },
        { "Clerk", Edit_Clerk }, { "MoneyType", Edit_MoneyType } };
    // Only fields the source lists are touched. A listed field is emptied when the head or the
    // column is absent, so no value of an earlier source remains.
    for (const auto &[name, edit] : edits) {
        if (columns.contains(QString::fromLatin1(name)))
            edit->setText(column(name));
    }
    if (columns.contains(QStringLiteral("Rate"))) {
        const QString rate = column("Rate");
        Edit_Rate->setText(rate.isEmpty() ? QString() : GeneralNumberText(rate.toDouble()));
    }
}

void TFrmBillBase::Edit_SourceNoExit()
{
    const QString typed = Edit_SourceNo->text().trimmed();
    Edit_SourceNo->setText(typed);
    const auto src = Source();
    if (!typed.isEmpty() && src) {
        if (refuseSourceWithoutStoreRoom()) {
            Edit_SourceNo->clear();
            return;
        }
        copySourceHead(*src, SourceBillHead(Db(), *src, CurrentUnitSign, typed.toInt()));
        QString found;
        LookupNumCode(Db(), src->table, QStringLiteral("ListNo"), typed,
            QStringLiteral(" And UnitSign = ? And ListType = ? And ") + FormalBillCondition(), found,
            { CurrentUnitSign, src->kind });
        // padded stays empty when no formal bill of this unit and kind has the number. The field
        // is then cleared, and CopyTypedSourceLines finds nothing to copy.
        QString padded;
        if (!found.isEmpty())
            PadNumber10(found, padded);
        Edit_SourceNo->setText(padded);
        if (!src->storeRoomColumn.isEmpty() && !padded.isEmpty())
            SourceStorageCode = SourceStoreRoom(Db(), *src, CurrentUnitSign, padded.toInt());
        EditNameUpdate();
    }
    if (src)
        CopyTypedSourceLines(*src);
}

void TFrmBillBase::CopyTypedSourceLines(const BillSource &source)
{
    const QString number = Edit_SourceNo->text();
    if (number.isEmpty() || number == LastSourceNo)
        return;
    platform::DataSet &lines = Lines();
    CopySourceBillLines(source.copyFields, source.table, lines, BillListType, source.kind, BillListNo, number.toInt(),
        BillOpenMode, CurrentUnitSign);
    // Set only after the copy, so a number whose copy threw is not taken as done.
    LastSourceNo = number;
    if (lines.isActive() && !lines.isEmpty())
        lines.first();
    DBGrid1Exit();
}

void TFrmBillBase::OpenWareLookup()
{
    if (IsViewMode())
        return;
    platform::DataSet &lines = Lines();
    if (!lines.isActive())
        return;
    PlayActionSound(2);
    const std::optional<int> registration
        = BillOpenMode == BillModeFromRegistration ? std::optional<int>(BillSourceNo) : std::nullopt;
    const LookupQuery query
        = BillWareLookup(
        LineStoreRoom(), CurrentUnitSign, registration, Source(), SourceNumber(), WareLookupScope());
    const QString current = lines.isEmpty() ? QString() : lines.fieldByName(QStringLiteral("WareCode")).asString();
    QString picked;
    // Wares used before on lines of this grid's kind.
    const QStringList kinds { GridKind() };
    KvLookUp6->Execute(current, query.statement,
        OftenUsedOf(QStringLiteral("WareCode"), QStringLiteral("WareCode"), kinds), QStringLiteral("TFrmWareInfo"),
        picked, query.params, OftenParamsOf(kinds));
    if (picked.isEmpty() || picked == current)
        return;
    // A line is added only once a ware was picked; cancelling on an empty grid leaves no blank
    // line behind.
    if (lines.isEmpty())
        lines.append();
    lines.setValue(QStringLiteral("WareCode"), picked);
}

// Gives the ware code the line ends up with, or an empty text when there is none. A ware not
// allowed for the source is wiped first and then treated like a missing one: the lookup opens, and
// the code is read back from the line.
QString TFrmBillBase::AcceptLineWare()
{
    platform::DataSet &lines = Lines();
    QString code = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    if (!code.isEmpty() && !WareAllowedOnLine(Db(), code, Source(), CurrentUnitSign, SourceNumber())) {
        lines.setValue(QStringLiteral("WareCode"), QString());
        code.clear();
    }
    if (!code.isEmpty())
        return code;
    OpenWareLookup();
    return lines.isEmpty() ? QString() : lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
}
