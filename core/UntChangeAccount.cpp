/*
 * Lets the operator move to another account set and log in there, or go back to the current one.
 * Both buttons end in done, which is where the outcome is decided: accepting connects the chosen
 * set and runs the login through changeTo, rejecting reconnects the set in AccountSetName. That
 * global keeps the old name until a login succeeds, which is what makes the way back possible.
 */
#include "core/UntChangeAccount.h"

#include "core/AccountSetSession.h"
#include "core/AccountSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/OperationLog.h"
#include "core/UntChooseAccount.h"
#include "core/UntColor.h"
#include "core/UntHelp.h"
#include "core/UntLogin.h"
#include "core/UntMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

TFrmChangeAccount *FrmChangeAccount = nullptr;

TFrmChangeAccount::TFrmChangeAccount(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmChangeAccount"));
    FrmChangeAccount = this;
    SetWindowHelpContext(this, 70301);
    buildUi();
    // The row opened here is closed by done, through the same LogId.
    LogId = BeginOperationLog();
    FillAccountSetList(ListBox1, PanOk);
}

TFrmChangeAccount::~TFrmChangeAccount()
{
    // A newer window may have taken over the pointer; only the window it still names clears it.
    if (FrmChangeAccount == this)
        FrmChangeAccount = nullptr;
}

void TFrmChangeAccount::buildUi()
{
    setWindowTitle(QStringLiteral("选择帐套"));
    setFixedSize(300, 280);
    Label1 = new QLabel(QStringLiteral("  选择下列帐套"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, 300, 30);
    Label1->setAutoFillBackground(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(16, 40, 268, 180);
    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanOk->setGeometry(50, 234, 90, 28);
    PanCancel = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanCancel->setObjectName(QStringLiteral("PanCancel"));
    PanCancel->setGeometry(160, 234, 90, 28);
    connect(PanOk, &QAbstractButton::clicked, this, &TFrmChangeAccount::PanOkClick);
    connect(PanCancel, &QAbstractButton::clicked, this, &TFrmChangeAccount::PanCancelClick);
    // A double click goes through the button, and click does nothing on a disabled one, so an
    // empty list cannot be confirmed.
    connect(ListBox1, &QListWidget::itemDoubleClicked, PanOk, &QAbstractButton::click);
    ConfirmAccountSetOnEnter(ListBox1, PanOk);
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

void TFrmChangeAccount::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    // Set after ApplyWindowColors and on every show, so the heading follows a scheme changed in
    // between.
    QPalette heading = Label1->palette();
    heading.setColor(QPalette::Window, ColorPalette[21]);
    heading.setColor(QPalette::WindowText, ColorPalette[31]);
    Label1->setPalette(heading);
    QDialog::showEvent(event);
    FocusLastAccountSet(ListBox1);
}

bool TFrmChangeAccount::FormKeyDown(QKeyEvent *event)
{
    return AccountSetListKeyDown(event, PanOk, PanCancel);
}

QString TFrmChangeAccount::SelectedName() const
{
    return SelectedAccountSet(ListBox1);
}

void TFrmChangeAccount::PanOkClick()
{
    done(QDialog::Accepted);
}

void TFrmChangeAccount::PanCancelClick()
{
    done(QDialog::Rejected);
}

bool TFrmChangeAccount::changeTo(const QString &name)
{
    // The connection is switched before the login window runs. AccountSetName and the settings
    // follow only after an accepted login; on a cancelled one they still belong to the previous
    // set.
    ConnectAccountSet(name);
    TFrmLogin login;
    login.ChangeMode = 1;
    if (RunLogin(login) != QDialog::Accepted)
        return false;
    AccountSetName = name;
    LoadAccountSettings(SettingsLoadMode::AccountChange);
    return true;
}

void TFrmChangeAccount::done(int result)
{
    if (result == QDialog::Accepted) {
        const QString name = ChosenAccountSet(ListBox1);
        // Nothing selected: ChosenAccountSet has already told the operator, and the window stays
        // open.
        if (name.isEmpty())
            return;
        // A cancelled login keeps the window open, connected to the new set.
        if (!changeTo(name))
            return;
    } else {
        ConnectAccountSet(AccountSetName);
    }
    // done can be called more than once, and the flag keeps the log row from being ended twice.
    if (!m_logEnded) {
        m_logEnded = true;
        EndOperationLog(LogId);
    }
    QDialog::done(result);
}
