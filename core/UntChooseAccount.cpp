/*
 * Offers the account sets at start-up and leads from the chosen one to the login; it also holds
 * the list handling shared with the change window. FillAccountSetList reads the names and sets the
 * button's state, FocusLastAccountSet preselects a row, and keys and double clicks are turned into
 * button clicks, so each way of confirming runs the same click handler. An empty name stands for
 * "nothing selected" throughout.
 */
#include "core/UntChooseAccount.h"

#include "core/AccountSetSession.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntLogin.h"
#include "core/UntMsgBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

TFrmChooseAccount *FrmChooseAccount = nullptr;

void FillAccountSetList(QListWidget *list, TKvPanel *okButton)
{
    // Cleared first because the start-up window fills the same list when it is created and again
    // on each show.
    list->clear();
    list->addItems(ReadAccountSetNames(*DM->DBAccinfo));
    okButton->setEnabled(list->count() > 0);
    QPalette text = okButton->palette();
    text.setColor(QPalette::ButtonText, ColorPalette[list->count() > 0 ? 31 : 32]);
    okButton->setPalette(text);
}

QString SelectedAccountSet(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    // A list can have a current item that is not selected, so both are tested.
    return item && item->isSelected() ? item->text() : QString();
}

QString ChosenAccountSet(const QListWidget *list)
{
    const QString name = SelectedAccountSet(list);
    if (name.isEmpty())
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("请选择帐套！"), QStringLiteral("确定"));
    return name;
}

namespace {

// Sits on the list itself: the window's shared keys have already moved the
// focus on by the time the list gets its Enter.
class EnterConfirms : public QObject
{
public:
    // The list is the parent, so the filter lives exactly as long as the list it watches.
    EnterConfirms(QListWidget *list, TKvPanel *okButton)
        : QObject(list)
        , m_okButton(okButton)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, which is masked out; with Ctrl, Shift or
        // Alt held the key is left to the list.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_okButton->click();
        // Swallows the key, so the list does not handle the same Enter as well.
        return true;
    }

private:
    TKvPanel *m_okButton;
};

} // namespace

void ConfirmAccountSetOnEnter(QListWidget *list, TKvPanel *okButton)
{
    new EnterConfirms(list, okButton);
}

void FocusLastAccountSet(QListWidget *list)
{
    list->setFocus();
    // Three sets give row 2. An empty list gets the focus only.
    if (list->count() > 0)
        list->setCurrentRow(list->count() - 1);
}

// Alt must be the only modifier. A disabled okButton ignores the click, yet the key still counts
// as used.
bool AccountSetListKeyDown(const QKeyEvent *event, TKvPanel *okButton, TKvPanel *quitButton)
{
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_O) {
        okButton->click();
        return true;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Q) {
        quitButton->click();
        return true;
    }
    return false;
}

TFrmChooseAccount::TFrmChooseAccount(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChooseAccount"));
    FrmChooseAccount = this;
    buildUi();
    FormCreate();
}

TFrmChooseAccount::~TFrmChooseAccount()
{
    if (FrmChooseAccount == this)
        FrmChooseAccount = nullptr;
}

void TFrmChooseAccount::buildUi()
{
    setWindowTitle(QStringLiteral("选择帐套"));
    setFixedSize(320, 300);
    auto *caption = new QLabel(QStringLiteral("请选择要进入的帐套："), this);
    caption->setGeometry(24, 14, 272, 22);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(24, 40, 272, 190);
    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanOk->setGeometry(60, 248, 90, 28);
    PanExit = new TKvPanel(QStringLiteral("退出系统(&Q)"), this);
    PanExit->setObjectName(QStringLiteral("PanExit"));
    PanExit->setGeometry(170, 248, 90, 28);
    connect(PanOk, &QAbstractButton::clicked, this, &TFrmChooseAccount::PanOkClick);
    connect(PanExit, &QAbstractButton::clicked, this, &TFrmChooseAccount::PanExitClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, PanOk, &QAbstractButton::click);
    ConfirmAccountSetOnEnter(ListBox1, PanOk);
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

void TFrmChooseAccount::FormCreate()
{
    FillAccountSetList(ListBox1, PanOk);
}

void TFrmChooseAccount::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    FillAccountSetList(ListBox1, PanOk);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The list was refilled above, which dropped its selection, so the last set is made current
    // again once the window is shown.
    QDialog::showEvent(event);
    FocusLastAccountSet(ListBox1);
}

bool TFrmChooseAccount::FormKeyDown(QKeyEvent *event)
{
    return AccountSetListKeyDown(event, PanOk, PanExit);
}

QString TFrmChooseAccount::SelectedName() const
{
    return SelectedAccountSet(ListBox1);
}

void TFrmChooseAccount::PanOkClick()
{
    const QString name = ChosenAccountSet(ListBox1);
    if (name.isEmpty())
        return;
    ConnectAccountSet(name);
    TFrmLogin login;
    // 0 marks the login at start-up, 1 the one from the change window. Unlike changeTo there, this
    // method does not look at the login's result and sets neither AccountSetName nor the settings.
    login.ChangeMode = 0;
    RunLogin(login);
}

void TFrmChooseAccount::PanExitClick()
{
    // Set before closing, so that code reading LoginOk once the window is gone finds no login.
    LoginOk = 0;
    close();
}
