/*
 * Lets the user choose which groups of data to clear and starts the rebuild. The three check boxes
 * are read together into one RebuildChoice, which is first tested, then confirmed by the user,
 * then checked against the user's rights, and only then carried out. The window closes with OK
 * only after a finished rebuild; at each earlier stop it stays open with the choice intact.
 */
#include "admin/UntSysRebuild.h"

#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

TFrmSysRebuild *FrmSysRebuild = nullptr;

namespace {
constexpr int RebuildMenuNo = 1102;
}

TFrmSysRebuild::TFrmSysRebuild(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmSysRebuild"), QStringLiteral("系统重建"), QStringLiteral(" 系 统 重 建 "), true, parent)
{
    body()->addWidget(new QLabel(QStringLiteral("系统重建将清除所有业务单据及基本信息中的数据，用户\n"
                                                "可以根据下列选项进行清除，请在系统重建之前进行备份。"),
        this));
    CheckBox1 = new QCheckBox(QStringLiteral("清除系统全部数据(包括基本信息，期初数据，业务数据，工资"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    body()->addWidget(CheckBox1);
    // Continues the check box's text on a second line, because a QCheckBox does not wrap its text.
    // It is a plain label, so clicking it does not change the box.
    auto *continued = new QLabel(QStringLiteral("      固定资产数据。重建后的缺省用户为‘管理员’)"), this);
    body()->addWidget(continued);
    CheckBox2 = new QCheckBox(QStringLiteral("清除进销存业务数据"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    body()->addWidget(CheckBox2);
    CheckBox3 = new QCheckBox(QStringLiteral("清除工资、固定资产数据"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    body()->addWidget(CheckBox3);
    PanOk = addButton(QStringLiteral("确定(&O)"), QStringLiteral("PanOk"));
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    PanHelp = addButton(QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    // The clicked signal comes from the user's action only; a setChecked call in code would not
    // bring the other two boxes into line.
    connect(CheckBox1, &QCheckBox::clicked, this, &TFrmSysRebuild::CheckBox1Click);
    connect(PanOk, &TKvPanel::clicked, this, &TFrmSysRebuild::PanOkClick);
    connect(PanCancel, &TKvPanel::clicked, this, &TFrmSysRebuild::PanCancelClick);
    connect(PanHelp, &TKvPanel::clicked, this, [] { HelpContext(702); });
}

RebuildChoice TFrmSysRebuild::Choice() const
{
    // The values are matched by position, so their order has to follow the fields of
    // RebuildChoice.
    return { CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked() };
}

// Clearing everything includes the other two groups, so they are ticked and locked. Unticking the
// first box unlocks them but leaves them ticked: the choice then reads false, true, true.
void TFrmSysRebuild::CheckBox1Click()
{
    const bool all = CheckBox1->isChecked();
    if (all) {
        CheckBox2->setChecked(true);
        CheckBox3->setChecked(true);
    }
    CheckBox2->setEnabled(!all);
    CheckBox3->setEnabled(!all);
}

void TFrmSysRebuild::PanOkClick()
{
    const RebuildChoice choice = Choice();
    // An unacceptable choice is turned down before the user is asked to confirm anything.
    if (const auto refusal = RebuildChoiceRefusal(choice)) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), *refusal, QStringLiteral("确定"));
        return;
    }
    // Only 1, the first button, goes on; any other result counts as a refusal and nothing is
    // cleared.
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"),
            QStringLiteral("所选数据清除后不能恢复，确定要进行系统重建吗？"), QStringLiteral("确定"),
            QStringLiteral("取消"))
        != 1)
        return;
    if (!RequireRight(RebuildMenuNo))
        return;
    const RebuildResult result = RebuildAccountSet(*DM->DbSource(), choice, CurrentUserCode);
    // On failure the window stays open, so the user can change the choice or try again.
    if (result.outcome != RebuildOutcome::Done) {
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), result.message, QStringLiteral("确定"));
        return;
    }
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), result.message, QStringLiteral("确定"));
    accept();
}

void TFrmSysRebuild::PanCancelClick()
{
    reject();
}
