/*
 * Runs the dialog that makes a staff member an operator. The user field has two faces: it shows
 * the staff code while it has the focus and the name once it is left, so its text alone does not
 * tell who was chosen; m_chosenCode does. That code is accepted only if m_candidates has a name
 * for it. OK checks the user's right, hands the code and both passwords to the free function
 * AddOperator, and on success adds the new operator to the range window if there is one.
 */
#include "admin/UntAddUser.h"

#include "admin/Operators.h"
#include "admin/StaffLookup.h"
#include "admin/UntSetRange.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/Rights.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TFrmAddUser *FrmAddUser = nullptr;

namespace {
constexpr int RightsMenuNo = 1111;
}

TFrmAddUser::TFrmAddUser(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmAddUser"), QStringLiteral("增加用户"), QStringLiteral("  增加用户  "), false, parent)
{
    SetWindowHelpContext(this, 70801);
    // Read before the signals are connected, because nameOf depends on this list.
    m_candidates = ReadOperatorCandidates(DM->accountSet(), CurrentUnitSign);
    auto *form = new QFormLayout;
    EdtUser = new QLineEdit(this);
    EdtUser->setObjectName(QStringLiteral("EdtUser"));
    InstallEditKeyFilter(EdtUser, 4);
    EdtUser->installEventFilter(this);
    connect(EdtUser, &QLineEdit::editingFinished, this, &TFrmAddUser::EdtUserExit);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("…"));
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(EdtUser);
    userRow->addWidget(SpeedButton1);
    form->addRow(QStringLiteral("用户姓名"), userRow);
    // Takes the pointer by reference, so the new field lands in the member that is passed in.
    const auto password = [this, form](QLineEdit *&edit, const QString &label, const QString &name) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(12);
        InstallEditKeyFilter(edit, 4);
        form->addRow(label, edit);
    };
    password(EdtPass, QStringLiteral("用户密码"), QStringLiteral("EdtPass"));
    password(EdtCheck, QStringLiteral("密码校验"), QStringLiteral("EdtCheck"));
    body()->addLayout(form);
    PanOk = addButton(QStringLiteral("确定(&O)"), QStringLiteral("PanOk"));
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    connect(PanOk, &TKvPanel::clicked, this, &TFrmAddUser::PanOkClick);
    connect(PanCancel, &TKvPanel::clicked, this, &TFrmAddUser::PanCancelClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmAddUser::SpeedButton1Click);
}

QString TFrmAddUser::nameOf(const QString &code) const
{
    return OperatorNameOf(m_candidates, code);
}

bool TFrmAddUser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtUser) {
        // Shows the code again for editing; leaving the field turns it back into the name.
        if (event->type() == QEvent::FocusIn)
            EdtUser->setText(m_chosenCode);
        else if (event->type() == QEvent::FocusOut)
            EdtUserExit();
        else if (event->type() == QEvent::MouseButtonDblClick)
            SpeedButton1Click();
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            SpeedButton1Click();
            return true;
        }
    }
    return TAdminWindow::eventFilter(watched, event);
}

void TFrmAddUser::EdtUserExit()
{
    const QString code = EdtUser->text().trimmed();
    // Leaving the field twice (focus and editing both end) keeps the choice.
    if (!m_chosenCode.isEmpty() && code == nameOf(m_chosenCode))
        return;
    const QString name = nameOf(code);
    // An unknown code clears both the choice and the field, so a stale choice cannot remain behind
    // a mistyped code.
    m_chosenCode = name.isEmpty() ? QString() : code;
    EdtUser->setText(name);
}

void TFrmAddUser::SpeedButton1Click()
{
    TKvLookUp lookup;
    SetUpStaffLookup(lookup);
    lookup.FormName = QStringLiteral("Personnel");
    lookup.BtnAdd = QStringLiteral("新增");
    QString picked;
    lookup.Execute(m_chosenCode,
        QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE UserFlag <> 1 "
                       "AND StopFlag <> 1 AND EnterpriseID = ?"),
        QString(), QStringLiteral("TFrmPersonnelInfo"), picked, { CurrentUnitSign });
    // A staff member added from the list is a candidate too.
    m_candidates = ReadOperatorCandidates(DM->accountSet(), CurrentUnitSign);
    // A pick without a name among the candidates leaves the earlier choice as it was.
    if (!nameOf(picked).isEmpty()) {
        m_chosenCode = picked;
        // Follows the rule of the focus handling: code while the field has the focus, name
        // otherwise.
        EdtUser->setText(EdtUser->hasFocus() ? picked : nameOf(picked));
    }
}

void TFrmAddUser::PanOkClick()
{
    // The dialog closes only on success; after a refusal it stays open with its entries.
    if (AddOperator())
        accept();
}

void TFrmAddUser::PanCancelClick()
{
    reject();
}

bool TFrmAddUser::AddOperator()
{
    // With the focus still in the field, a typed code has not reached m_chosenCode yet. A repeated
    // OK after a refusal finds the name there and keeps the choice.
    if (EdtUser->hasFocus())
        EdtUserExit();
    if (!RequireRight(RightsMenuNo))
        return false;
    // The leading :: selects the free function; without it the name would mean this method.
    const auto refusal = ::AddOperator(
        DM->accountSet(), { m_chosenCode, EdtPass->text(), EdtCheck->text() }, CurrentUnitSign, CurrentUserCode);
    if (refusal) {
        ShowRefusal(*refusal);
        return false;
    }
    // m_candidates has not been read again since the choice, so the name of the new operator is
    // still found in it.
    if (FrmSetRange)
        FrmSetRange->AddOperatorNode(m_chosenCode, nameOf(m_chosenCode));
    return true;
}
