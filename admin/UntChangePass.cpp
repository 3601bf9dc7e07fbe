/*
 * Lets an operator replace a password by entering the old one and the new one twice. Each show
 * refreshes the name and puts the focus on the old password; OK then checks the right and passes
 * OperatorCode with the three entries to the free function ChangePassword. OperatorCode is not
 * filled here, so the caller sets it before OK, and it must belong to the operator whose name is
 * displayed.
 */
#include "admin/UntChangePass.h"

#include "admin/Operators.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "core/UntHelp.h"

#include <QFormLayout>
#include <QLineEdit>

TFrmChangePass *FrmChangePass = nullptr;

namespace {
constexpr int MaxPasswordLength = 12;
constexpr int ChangePasswordMenuNo = 1105;
} // namespace

TFrmChangePass::TFrmChangePass(QWidget *parent)
    : TAdminWindow(QStringLiteral("FrmChangePass"), QStringLiteral("更换操作员口令"), QStringLiteral("更改操作员口令"),
        false, parent)
{
    SetWindowHelpContext(this, 70303);
    auto *form = new QFormLayout;
    // Takes the pointer by reference so that the member itself is assigned; with a copy Edit1 to
    // Edit4 would stay null.
    const auto field = [this, form](QLineEdit *&edit, const QString &label, const QString &name, bool secret) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        if (secret) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setMaxLength(MaxPasswordLength);
            InstallEditKeyFilter(edit, 4);
        }
        form->addRow(label, edit);
    };
    field(Edit1, QStringLiteral("操作员姓名"), QStringLiteral("Edit1"), false);
    Edit1->setReadOnly(true);
    field(Edit2, QStringLiteral("请输入旧口令"), QStringLiteral("Edit2"), true);
    field(Edit3, QStringLiteral("请输入新口令"), QStringLiteral("Edit3"), true);
    field(Edit4, QStringLiteral("确认新口令"), QStringLiteral("Edit4"), true);
    body()->addLayout(form);
    PanOk = addButton(QStringLiteral("确定(&O)"), QStringLiteral("PanOk"));
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    connect(PanOk, &TKvPanel::clicked, this, &TFrmChangePass::PanOkClick);
    connect(PanCancel, &TKvPanel::clicked, this, &TFrmChangePass::PanCancelClick);
}

void TFrmChangePass::showEvent(QShowEvent *event)
{
    TAdminWindow::showEvent(event);
    // Set on show rather than in the constructor, so a dialog that is reused displays the operator
    // of that moment.
    Edit1->setText(CurrentUserName);
    Edit2->setFocus();
}

void TFrmChangePass::PanOkClick()
{
    if (ChangePassword())
        accept();
}

void TFrmChangePass::PanCancelClick()
{
    reject();
}

bool TFrmChangePass::ChangePassword()
{
    if (!RequireRight(ChangePasswordMenuNo))
        return false;
    // The leading :: selects the free function. Without it the name would resolve to this member,
    // which takes no arguments, and the call would not compile.
    const auto refusal
        = ::ChangePassword(DM->accountSet(), { OperatorCode, Edit2->text(), Edit3->text(), Edit4->text() });
    if (refusal) {
        ShowRefusal(*refusal);
        return false;
    }
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("密码更改成功！"), QStringLiteral("确定"));
    return true;
}
