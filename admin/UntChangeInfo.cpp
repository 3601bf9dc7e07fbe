/*
 * Runs a two-page dialog that switches the operator on page 0 and changes the business date on
 * page 1. The constructor loads the operators once, and code-to-name lookups use that list.
 * EdtUser shows a code while it is being edited and a name afterwards, so m_chosenCode holds the
 * real choice. PanOkClick passes the visible page to ApplyChange and closes the dialog only when
 * that returns true; a refusal leaves it open with the focus on a field to correct.
 */
#include "admin/UntChangeInfo.h"

#include "admin/SessionChange.h"
#include "admin/StaffLookup.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/PeriodSetup.h"
#include "core/Rights.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

TFrmChangeInfo *FrmChangeInfo = nullptr;

namespace {
constexpr int ChangeOperatorMenuNo = 1104;
constexpr int ChangeDateMenuNo = 1106;
} // namespace

TFrmChangeInfo::TFrmChangeInfo(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmChangeInfo"), QStringLiteral("更换操作员"), QStringLiteral(" 更换操作员 "), true, parent)
{
    // Read once per dialog, so an operator added later has no name here and cannot be chosen until
    // a new dialog is built. A row whose StopFlag is NULL is also left out, because NULL <> 1 is
    // not true in SQL.
    for (const auto &row : DM->accountSet().select(QStringLiteral(
             "SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE UserFlag = 1 AND StopFlag <> 1")))
        m_operators.append({ row.value(0).toString(), row.value(1).toString() });

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    auto *operatorPage = new QWidget(Notebook1);
    auto *operatorForm = new QFormLayout(operatorPage);
    EdtUser = new QLineEdit(operatorPage);
    EdtUser->setObjectName(QStringLiteral("EdtUser"));
    InstallEditKeyFilter(EdtUser, 4);
    EdtUser->installEventFilter(this);
    // editingFinished also fires on Enter, when the focus stays in the field, so the name is
    // resolved there too and not only on FocusOut.
    connect(EdtUser, &QLineEdit::editingFinished, this, &TFrmChangeInfo::EdtUserExit);
    SpeedButton1 = new QToolButton(operatorPage);
    SpeedButton1->setText(QStringLiteral("…"));
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(EdtUser);
    userRow->addWidget(SpeedButton1);
    operatorForm->addRow(QStringLiteral("操作员名称"), userRow);
    EdtPass = new QLineEdit(operatorPage);
    EdtPass->setObjectName(QStringLiteral("EdtPass"));
    EdtPass->setEchoMode(QLineEdit::Password);
    EdtPass->setMaxLength(12);
    InstallEditKeyFilter(EdtPass, 4);
    operatorForm->addRow(QStringLiteral("操作员口令"), EdtPass);
    Notebook1->addWidget(operatorPage);

    auto *datePage = new QWidget(Notebook1);
    auto *dateForm = new QFormLayout(datePage);
    EdtDate = new QLineEdit(datePage);
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    // With this mask a cleared field still returns its two dashes from text(), so testing for an
    // empty string does not detect a missing date.
    EdtDate->setInputMask(QStringLiteral("9999-99-99"));
    EdtDate->installEventFilter(this);
    SpeedButton2 = new QToolButton(datePage);
    SpeedButton2->setText(QStringLiteral("…"));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(EdtDate);
    dateRow->addWidget(SpeedButton2);
    dateForm->addRow(QStringLiteral("更换日期"), dateRow);
    Notebook1->addWidget(datePage);
    body()->addWidget(Notebook1);

    PanOk = addButton(QStringLiteral("确定(&O)"), QStringLiteral("PanOk"));
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    connect(PanOk, &TKvPanel::clicked, this, &TFrmChangeInfo::PanOkClick);
    connect(PanCancel, &TKvPanel::clicked, this, &TFrmChangeInfo::PanCancelClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmChangeInfo::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmChangeInfo::SpeedButton2Click);
    EdtDate->setText(LoginDate);
}

// Only 1 selects the date page; any other value, such as 0 or 7, falls back to the operator page.
// The page order set in the constructor must stay as it is, because ApplyChange chooses its action
// by the same index.
void TFrmChangeInfo::SetPage(int page)
{
    Notebook1->setCurrentIndex(page == 1 ? 1 : 0);
    setWindowTitle(page == 1 ? QStringLiteral("更换日期") : QStringLiteral("更换操作员"));
}

QString TFrmChangeInfo::nameOf(const QString &code) const
{
    return OperatorNameOf(m_operators, code);
}

// The filter runs before the edit handles the event, so on FocusIn the code is already in place
// when the edit applies its own focus behaviour. Focus and double-click events still go on to the
// base class; only F5 is consumed.
bool TFrmChangeInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtUser) {
        if (event->type() == QEvent::FocusIn)
            EdtUserEnter();
        else if (event->type() == QEvent::FocusOut)
            EdtUserExit();
        else if (event->type() == QEvent::MouseButtonDblClick)
            SpeedButton1Click();
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            SpeedButton1Click();
            return true;
        }
    }
    if (watched == EdtDate && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        SpeedButton2Click();
        return true;
    }
    return TAdminWindow::eventFilter(watched, event);
}

void TFrmChangeInfo::EdtUserEnter()
{
    EdtUser->setText(m_chosenCode);
}

// Turns a typed code into the choice and shows its name. If code 0012 belongs to Li, the first
// call stores 0012 and shows Li; a second call finds Li equal to nameOf(0012) and returns. Without
// that test Li would be looked up as a code and the choice lost. An unknown code clears both the
// choice and the field.
void TFrmChangeInfo::EdtUserExit()
{
    const QString code = EdtUser->text().trimmed();
    // Leaving the field twice (focus and editing both end) keeps the choice.
    if (!m_chosenCode.isEmpty() && code == nameOf(m_chosenCode))
        return;
    const QString name = nameOf(code);
    m_chosenCode = name.isEmpty() ? QString() : code;
    EdtUser->setText(name);
}

void TFrmChangeInfo::SpeedButton1Click()
{
    TKvLookUp lookup;
    SetUpStaffLookup(lookup);
    QString picked;
    // The bound values follow the order of the question marks: the operator at work is excluded
    // first, then the list is limited to the current unit.
    lookup.Execute(m_chosenCode,
        QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE UserFlag = 1 "
                       "AND StopFlag <> 1 AND PersonnelCode <> ? AND EnterpriseID = ?"),
        QString(), QString(), picked, { CurrentUserCode, CurrentUnitSign });
    // A result without a name in m_operators leaves the earlier choice untouched.
    if (!nameOf(picked).isEmpty()) {
        m_chosenCode = picked;
        // A tool button does not take the focus on a click by default, so the field may still be
        // in editing state. It then has to show the code, as after EdtUserEnter; otherwise it
        // shows the name.
        EdtUser->setText(EdtUser->hasFocus() ? picked : nameOf(picked));
    }
}

void TFrmChangeInfo::SpeedButton2Click()
{
    QString picked;
    SelectDate(EdtDate->text(), picked);
    if (!picked.isEmpty())
        EdtDate->setText(picked);
}

void TFrmChangeInfo::PanOkClick()
{
    if (ApplyChange(Notebook1->currentIndex()))
        accept();
}

void TFrmChangeInfo::PanCancelClick()
{
    reject();
}

void TFrmChangeInfo::keyPressEvent(QKeyEvent *event)
{
    // With a help number of 0 the key goes on to the base window instead.
    if (event->key() == Qt::Key_F1 && HelpContextNumber > 0) {
        HelpContext(HelpContextNumber);
        return;
    }
    TAdminWindow::keyPressEvent(event);
}

bool TFrmChangeInfo::ApplyChange(int page)
{
    if (!RequireRight(page == 0 ? ChangeOperatorMenuNo : ChangeDateMenuNo))
        return false;
    if (page == 0) {
        // OK can be triggered while the field still has the focus, and m_chosenCode then lags
        // behind the typed text. Resolving it first makes the switch use what the user sees.
        if (EdtUser->hasFocus())
            EdtUserExit();
        const auto refusal = SwitchOperator(DM->accountSet(), m_chosenCode, EdtPass->text());
        if (refusal) {
            ShowRefusal(*refusal);
            (RefusesOperatorName(*refusal) ? EdtUser : EdtPass)->setFocus();
            return false;
        }
        return true;
    }
    auto refusal = ChangeBusinessDate(DM->accountSet(), EdtDate->text());
    // A missing period gets one more attempt, and only after ResolveMissingPeriod succeeds. If the
    // second call refuses too, its refusal is reported by the general branch below, so there is no
    // loop.
    if (refusal && RefusesForMissingPeriod(*refusal)) {
        // The same rule as the login's: refused, or the periods set first.
        if (!ResolveMissingPeriod(
                DM->accountSet(), { CurrentUserCode, CurrentUserName, AccountSetName }, EdtDate->text().trimmed())) {
            EdtDate->setFocus();
            return false;
        }
        refusal = ChangeBusinessDate(DM->accountSet(), EdtDate->text());
    }
    if (refusal) {
        ShowRefusal(*refusal);
        EdtDate->setFocus();
        return false;
    }
    return true;
}
