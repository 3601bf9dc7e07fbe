/*
 * Connects the widgets of a bill form to their handlers and carries the editing of the bill head.
 * Leaving a code field resolves the typed code into a code and a name; a lookup writes its pick
 * into the same field and then takes the same exit step, so typed and picked codes end alike.
 * Clicks go through RunGuarded, and grid actions also run under an ActiveGridScope, because all
 * grids share one set of handlers that act on the active grid. eventFilter adds the gestures that
 * have no signal here: double-clicks on edits, F5, Enter and focus changes.
 */
#include "bills/UntBillBase.h"

#include "bills/BillHandlers.h"
#include "bills/CodeNamePair.h"
#include "core/AccountSettings.h"
#include "core/FormHelpers.h"
#include "core/GridEditing.h"
#include "core/Keys.h"
#include "core/KeysDate.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntDate.h"
#include "platform/dataset/DataSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

// Both halves are written together, so a name cannot be left standing beside a code it does not
// belong to.
void setCode(TCodeNamePair *pair, const ResolvedCode &resolved)
{
    pair->code()->setText(resolved.code);
    pair->name()->setText(resolved.name);
}

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// Grid 0 must already be in m_grids, since connectGrid looks it up at once. To be run once per
// form: a second run would connect each lambda again and every click would act twice.
void TFrmBillBase::connectHandlers()
{
    connect(Panel7, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel7Click(); }); });
    connect(Panel10, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel10Click(); }); });
    connect(Panel8, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel8Click(); }); });
    connect(Pane80, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Pane80Click(); }); });
    connect(Panel9, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel9Click(); }); });
    connect(Panel12, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel12Click(); }); });
    connect(Panel13, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel13Click(); }); });
    connectGrid(0);
    // This signal is application-wide, so the slot also hears of focus moves outside this form.
    // With the form as receiver, the connection ends when the form is destroyed.
    connect(qApp, &QApplication::focusChanged, this, &TFrmBillBase::focusChanged);

    UnitPair->handle([this] { Edit_UnitExit(); }, [this] { lookupPartner(); });
    DeptPair->onExit = [this] { Edit_DeptExit(); };
    DeptPair->onLookup = [this] { lookupDept(); };
    ClerkPair->onExit = [this] { Edit_ClerkExit(); };
    ClerkPair->onLookup = [this] { lookupClerk(); };
    // Option 9 is also what makes CheckNull demand a clerk for kinds that need one, so an empty
    // field opens the lookup on entry. True is returned only when that happened.
    ClerkPair->onEnter = [this] {
        if (!SysOption[9] || !Edit_Clerk->text().trimmed().isEmpty())
            return false;
        lookupClerk();
        return true;
    };
    MoneyTypePair->onExit = [this] { Edit_MoneyTypeExit(); };
    MoneyTypePair->onLookup = [this] { lookupMoney(); };
    StoragePair->handle([this] { Edit_StorageExit(); }, [this] { lookupStorage(); });
    InoutPair->onExit = [this] { Edit_InoutCodeExit(); };
    InoutPair->onLookup = [this] { lookupAccount(); };
    InoutPair->onEnter = [this] {
        Edit_MoneySum->setFocus();
        return true;
    };
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { RunGuarded([this] { lookupSummary(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { RunGuarded([this] { OpenSourceLookup(); }); });

    InstallEditKeyFilter(Edit_Rate, 1);
    InstallEditKeyFilter(Edit_SourceNo, 2);
    InstallEditKeyFilter(Edit_MoneySum, 1);
    InstallEditKeyFilter(Edit_Poundage, 1);
    InstallDateEdit(Edit_Date);
    // eventFilter recognises these widgets by pointer, so a gesture handled there does nothing
    // unless its widget is listed here. The grid views get the filter in connectGrid instead.
    for (QWidget *watched : std::initializer_list<QWidget *> {
             PnlSType, Edit_Rate, Edit_SourceNo, Edit_MoneySum, Edit_Poundage, Edit_Date, Edit_Docket })
        watched->installEventFilter(this);
}

void TFrmBillBase::connectGrid(int grid)
{
    const GridSlot &slot = m_grids.at(std::size_t(grid));
    // Captures the grid's index and not its slot, because a later push_back in AddLineGrid may
    // move the slots. The scope lives inside the guarded body, so it ends whether the handler
    // returns or throws.
    const auto inGrid = [this, grid](auto handler) {
        return [this, grid, handler] {
            RunGuarded([&] {
                const ActiveGridScope scope(*this, grid);
                (this->*handler)();
            });
        };
    };
    connect(slot.append, &QAction::triggered, this, inGrid(&TFrmBillBase::F41Click));
    connect(slot.remove, &QAction::triggered, this, inGrid(&TFrmBillBase::F31Click));
    connect(slot.view, &QTableView::customContextMenuRequested, this,
        [this, grid](const QPoint &position) { showGridMenu(grid, position); });
    connect(slot.view, &QTableView::doubleClicked, this, inGrid(&TFrmBillBase::DBGrid1EditButtonClick));
    slot.view->installEventFilter(this);
    InstallNewLineKeys(slot.view, inGrid(&TFrmBillBase::F41Click));
}

// The slot has to be stored before connectGrid reads it, and the new grid takes the last index.
// The first grid added beside grid 0 becomes grid 1, whose lines saveBill hands to the engine as
// the second set.
TFrmBillBase::LineGridWidgets TFrmBillBase::AddLineGrid(const QString &viewName, const QString &menuName,
    const QString &appendName, const QString &removeName, BillLines lines)
{
    const LineGridWidgets widgets = newLineGrid(viewName, menuName, appendName, removeName);
    m_grids.push_back({ widgets.view, widgets.menu, widgets.append, widgets.remove, lines });
    connectGrid(GridCount() - 1);
    return widgets;
}

// Returning true keeps the event from the widget; whatever is not handled here falls through to
// QDialog.
bool TFrmBillBase::eventFilter(QObject *watched, QEvent *event)
{
    // For a key press in a grid, DBGrid1KeyDown alone decides whether the view still receives it;
    // none of the checks further down are reached.
    for (int grid = 0; grid < GridCount(); ++grid) {
        if (watched == GridView(grid) && event->type() == QEvent::KeyPress) {
            const ActiveGridScope scope(*this, grid);
            return DBGrid1KeyDown(static_cast<QKeyEvent *>(event));
        }
    }
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const bool keyPress = event->type() == QEvent::KeyPress;
    // The cast holds only for key presses, so key stays null for other events and has to be tested
    // before use.
    const auto *key = keyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    const bool f5 = key && key->key() == Qt::Key_F5;
    if (watched == PnlSType && doubleClick) {
        RunGuarded([this] { PnlSTypeDblClick(); });
        return true;
    }
    if (watched == Edit_Date && doubleClick) {
        RunGuarded([this] { editDate(); });
        return true;
    }
    if ((watched == Edit_Rate || watched == Edit_MoneySum || watched == Edit_Poundage) && doubleClick) {
        auto *edit = static_cast<QLineEdit *>(watched);
        RunGuarded([this, edit] { openCalculator(edit); });
        return true;
    }
    if (watched == Edit_SourceNo) {
        if (doubleClick || f5) {
            RunGuarded([this] { OpenSourceLookup(); });
            return true;
        }
        // Focus events are acted on but passed along, since the edit needs them for its own cursor
        // and selection handling.
        if (event->type() == QEvent::FocusOut)
            RunGuarded([this] { Edit_SourceNoExit(); });
        // Remembers the number on entry, so that leaving the field unchanged does not copy the
        // source's lines a second time: CopyTypedSourceLines skips a number equal to LastSourceNo.
        if (event->type() == QEvent::FocusIn)
            LastSourceNo = Edit_SourceNo->text().trimmed();
    }
    if (watched == Edit_Docket && (doubleClick || f5)) {
        RunGuarded([this] { lookupSummary(); });
        return true;
    }
    // Focus goes to the first usable button in this order. On a bill reached by paging, Panel8 and
    // Pane80 are disabled, so Panel9 is the one left. Enter is consumed even when no button
    // qualifies, as QDialog could otherwise press its default button.
    if (watched == Edit_MoneySum && key && isEnter(key)) {
        for (TKvPanel *button : { Panel8, Pane80, Panel9 }) {
            if (button->isVisible() && button->isEnabled()) {
                button->setFocus();
                break;
            }
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmBillBase::openCalculator(QLineEdit *edit)
{
    // An amount that follows the total is not typed, not even by calculator.
    if (IsViewMode() || edit->isReadOnly())
        return;
    edit->setText(GeneralNumberText(ShowCalculator(edit->text().toDouble())));
}

void TFrmBillBase::editDate()
{
    if (IsViewMode())
        return;
    QString picked;
    SelectDate(Edit_Date->text(), picked);
    Edit_Date->setText(picked);
}

void TFrmBillBase::Edit_UnitExit()
{
    setCode(UnitPair,
        ResolveHeaderCode(Db(), PartnerRule(), Edit_Unit->text(), !IsViewMode() || ChecksPartnerWhenViewing()));
}

// Here the clerk leads: a clerk with a known department replaces the department already in the
// field. In Edit_DeptExit the department leads. With a clerk of department 02, leaving the clerk
// field sets 02; typing 01 as department afterwards clears the clerk.
void TFrmBillBase::Edit_ClerkExit()
{
    setCode(ClerkPair, ResolveHeaderCode(Db(), ClerkCodeRule(CurrentUnitSign), Edit_Clerk->text(), !IsViewMode()));
    if (IsViewMode() || Edit_Clerk->text().isEmpty())
        return;
    const QString dept = ClerkDepartment(Db(), Edit_Clerk->text());
    if (dept.isEmpty())
        return;
    Edit_Dept->setText(dept);
    setCode(DeptPair, ResolveHeaderCode(Db(), DeptCodeRule(), dept));
}

void TFrmBillBase::Edit_DeptExit()
{
    setCode(DeptPair, ResolveHeaderCode(Db(), DeptCodeRule(), Edit_Dept->text()));
    // The department is read again after resolving, so one that came back empty leaves the clerk
    // in place.
    if (IsViewMode() || Edit_Dept->text().isEmpty() || Edit_Clerk->text().trimmed().isEmpty())
        return;
    // A clerk of another department does not stay.
    if (ClerkDepartment(Db(), Edit_Clerk->text().trimmed()) != Edit_Dept->text()) {
        Edit_Clerk->clear();
        Edit_ClerkName->clear();
    }
}

// The rate is filled in only where it is blank or 0. A rate of 6.5 stays, also when another
// currency is typed.
void TFrmBillBase::Edit_MoneyTypeExit()
{
    setCode(MoneyTypePair, ResolveHeaderCode(Db(), MoneyCodeRule(), Edit_MoneyType->text()));
    const QString rate = Edit_Rate->text().trimmed();
    if (!Edit_MoneyType->text().isEmpty() && (rate.isEmpty() || rate == QLatin1String("0")))
        Edit_Rate->setText(CurrencyRate(Db(), Edit_MoneyType->text()));
}

void TFrmBillBase::Edit_StorageExit()
{
    setCode(StoragePair, ResolveHeaderCode(Db(), StoreRoomCodeRule(), Edit_Storage->text(), !IsViewMode()));
    RoomTyped(Edit_Storage->text(), LastStorageCode);
}

// lastRoom is the caller's memory for one room field and is updated here. Typing 01 first only
// stores it; typing 02 next on a new bill reopens the lines and stores 02. An emptied field
// returns early and keeps the memory, so clearing 01 and typing it again costs no lines.
void TFrmBillBase::RoomTyped(const QString &room, QString &lastRoom)
{
    if (IsViewMode() || room.isEmpty())
        return;
    // Every line carries the room it was typed under: another room on a new
    // bill starts its lines afresh.
    if (!lastRoom.isEmpty() && room != lastRoom && CheckBox_Sign->isEnabled())
        ReopenUnsavedLines();
    lastRoom = room;
}

void TFrmBillBase::Edit_InoutCodeExit()
{
    setCode(InoutPair, ResolveHeaderCode(Db(), PaymentWayCodeRule(), Edit_InoutCode->text()));
}

QString TFrmBillBase::OftenUsed(const QString &codeColumn, const QString &billColumn) const
{
    return OftenUsedOf(codeColumn, billColumn, StoredKinds());
}

QVariantList TFrmBillBase::OftenParams() const
{
    return OftenParamsOf(StoredKinds());
}

// Builds a condition that keeps only codes already used on this unit's bills of the given kinds.
// Names are inserted as text because placeholders can bind values only, so they must come from the
// code and not from input.
QString TFrmBillBase::OftenUsedOf(const QString &codeColumn, const QString &billColumn, const QStringList &kinds) const
{
    return QStringLiteral(" And %1 IN (SELECT %2 FROM %3 WHERE UnitSign = ? AND %4)")
        .arg(codeColumn, StoredHeadColumn(billColumn), BillLinesTable(LineKind()), KindsCondition(kinds));
}

// The order follows the placeholders of OftenUsedOf: the unit first, then the kinds. Both
// functions must be given the same kinds, or values and placeholders no longer match.
QVariantList TFrmBillBase::OftenParamsOf(const QStringList &kinds) const
{
    return QVariantList { CurrentUnitSign } + KindsParams(kinds);
}

QString TFrmBillBase::PartnerOftenCondition() const
{
    return OftenUsed(QStringLiteral("CorpCode"), QStringLiteral("Unit"));
}

// Each statement part travels with its own values: baseParams belong to baseStatement, oftenParams
// to oftenCondition.
void TFrmBillBase::RunCodeLookup(TKvLookUp &lookup, TCodeNamePair *pair, const QString &baseStatement,
    const QString &oftenCondition, const QString &recordDialog, const QVariantList &baseParams,
    const QVariantList &oftenParams)
{
    // A field the bill keeps as stored takes no code from a lookup either.
    if (IsViewMode() || pair->code()->isReadOnly())
        return;
    PlayActionSound(2);
    QString result;
    lookup.Execute(pair->code()->text(), baseStatement, oftenCondition, recordDialog, result, baseParams, oftenParams);
    pair->code()->setText(result);
    // setText() moves no focus, so the exit step is called by hand; it brings a picked code the
    // same follow-ups as a typed one, such as the clerk's department or the currency's rate.
    pair->exit();
    pair->showName();
}

// Uses the same PartnerRule() as Edit_UnitExit, so the list and the check of a typed code agree.
// The 1 = 1 lets the rule's condition be appended as a further And.
void TFrmBillBase::lookupPartner()
{
    const HeaderCodeRule rule = PartnerRule();
    RunCodeLookup(*KvLookUp2, UnitPair,
        QStringLiteral("SELECT DetailFlag, CorpCode, CorpName FROM CorpFile WHERE 1 = 1") + rule.condition,
        PartnerOftenCondition(), QStringLiteral("TFrmCorpInfo"), rule.params, OftenParams());
}

void TFrmBillBase::lookupDept()
{
    RunCodeLookup(*KvLookUp1, DeptPair, QStringLiteral("SELECT DeptCode, DeptName FROM DeptFile WHERE StopFlag = 0"),
        OftenUsed(QStringLiteral("DeptCode"), QStringLiteral("Dept")), QStringLiteral("TFrmDeptInfo"), {},
        OftenParams());
}

void TFrmBillBase::lookupClerk()
{
    QString statement = QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE StopFlag = 0 "
                                       "AND EnterpriseID = ? AND PersonnelCode <> 'guanliyuan'");
    QVariantList params { CurrentUnitSign };
    // A department already entered narrows the list to its own clerks, in line with Edit_DeptExit,
    // which drops a clerk of another department. Its value is appended after the unit, as its
    // placeholder comes second.
    if (!Edit_Dept->text().trimmed().isEmpty()) {
        statement += QStringLiteral(" AND DeptCode = ?");
        params << Edit_Dept->text().trimmed();
    }
    RunCodeLookup(*KvLookUp4, ClerkPair, statement, OftenUsed(QStringLiteral("PersonnelCode"), QStringLiteral("Clerk")),
        QStringLiteral("TFrmPersonnelInfo"), params, OftenParams());
}

void TFrmBillBase::lookupMoney()
{
    RunCodeLookup(*KvLookUp3, MoneyTypePair,
        QStringLiteral("SELECT MoneyCode, MoneyName FROM MoneyFile WHERE StopFlag = 0 "
                       "AND MoneyCode <> 'benweibi'"),
        OftenUsed(QStringLiteral("MoneyCode"), QStringLiteral("MoneyType")), QStringLiteral("TFrmMoneyInfo"), {},
        OftenParams());
}

// Only the rule's params are used here, not its condition, so they must hold exactly one value for
// the LIKE. After the escape character, % and _ match literally. A NULL room in
// EnterpriseStoreRoom would make NOT IN reject every room.
void TFrmBillBase::lookupStorage()
{
    const HeaderCodeRule rule = StoreRoomCodeRule();
    RunCodeLookup(*KvLookUp7, StoragePair,
        QStringLiteral("SELECT DetailFlag, StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE StopFlag = 0 "
                       "AND StoreRoomCode NOT LIKE ? ESCAPE '!' "
                       "AND StoreRoomCode NOT IN (SELECT StoreRoomCode FROM EnterpriseStoreRoom)"),
        OftenUsed(QStringLiteral("StoreRoomCode"), QStringLiteral("StorageCode")), QStringLiteral("TFrmSRoomInfo"),
        rule.params, OftenParams());
}

void TFrmBillBase::lookupAccount()
{
    // AccountLookup() is dereferenced at once, so a form that offers this field must supply a
    // lookup.
    RunCodeLookup(*AccountLookup(), InoutPair,
        QStringLiteral("SELECT InOutCode, InOutName FROM InOutFile WHERE InOutType = 'InOutMode' "
                       "AND StopFlag = 0"),
        OftenUsed(QStringLiteral("InOutCode"), QStringLiteral("InOutCode")), QStringLiteral("TFrmInOutInfo"), {},
        OftenParams());
}

// The docket is free text without a code and name pair, so RunCodeLookup does not fit. The
// often-used condition therefore compares BriefContent, the text itself, with the dockets stored
// on bills.
void TFrmBillBase::lookupSummary()
{
    if (IsViewMode())
        return;
    PlayActionSound(2);
    QString result;
    KvLookUp5->Execute(Edit_Docket->text(),
        QStringLiteral("SELECT BriefCode, BriefContent FROM BriefFile WHERE StopFlag = 0"),
        OftenUsed(QStringLiteral("BriefContent"), QStringLiteral("Docket")), QStringLiteral("TFrmBriefInfo"), result,
        {}, OftenParams());
    Edit_Docket->setText(result);
}
