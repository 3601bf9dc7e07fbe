/*
 * Puts the activation question on screen and turns the answer into a dialog result. The
 * constructor builds the text and both buttons and connects them; after that, PanOkClick accepts
 * and PanCancelClick rejects. The caller has to act on that result, as neither handler does more
 * than close the window.
 */
#include "admin/UntSysActive.h"

#include "core/KvPanel.h"
#include "core/UntHelp.h"

#include <QLabel>
#include <QVBoxLayout>

TFrmSysActive *FrmSysActive = nullptr;

TFrmSysActive::TFrmSysActive(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmSysActive"), QStringLiteral("系统启用"), QStringLiteral(" 系 统 启 用 "), true, parent)
{
    SetWindowHelpContext(this, 701);
    auto *text = new QLabel(QStringLiteral("只有系统启用后，您的业务处理才能正常进行，系统启用\n"
                                           "主要对业务处理产生影响。一但系统启用后，所有的期初值及\n"
                                           "系统采用的成本计算方法、还有系统的一些设置将不能修改，\n"
                                           "请在启用系统前仔细检查，是否确定启用系统？"),
        this);
    text->setObjectName(QStringLiteral("Label1"));
    body()->addWidget(text);
    PanOk = addButton(QStringLiteral("启用系统(&O)"), QStringLiteral("PanOk"));
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    connect(PanOk, &TKvPanel::clicked, this, &TFrmSysActive::PanOkClick);
    connect(PanCancel, &TKvPanel::clicked, this, &TFrmSysActive::PanCancelClick);
}

// Sets the focus at every showing, not once in the constructor, so a window that is shown again
// starts on the OK button too.
void TFrmSysActive::showEvent(QShowEvent *event)
{
    TAdminWindow::showEvent(event);
    PanOk->setFocus();
}

void TFrmSysActive::PanOkClick()
{
    accept();
}

void TFrmSysActive::PanCancelClick()
{
    reject();
}
