/*
 * Runs a five-page wizard that gathers the data of a new account set and creates it. The
 * constructor builds the pages, fills in defaults and opens the first page; the tabs and the
 * previous and next buttons then move between pages through showPage. Finish reads the fields into
 * one NewAccountInput and lets newAccountProblem judge it, then either shows the problem or
 * creates the set, adds its name to the main window and tries to connect to it. One page index
 * ties together the tabs, the stacked pages and the navigation limits, so these must change
 * together.
 */
#include "acctkeeper/UntNewAccount.h"

#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/FormKeys.h"
#include "acctkeeper/ServiceData.h"
#include "acctkeeper/ServiceLook.h"
#include "acctkeeper/UntMain.h"
#include "acctkeeper/UntMessage.h"
#include "acctkeeper/UntProgress.h"
#include "acctkeeper/UntSetDir.h"
#include "core/AccountSetConnection.h"
#include "core/GlobalSettings.h"
#include "core/ReadOnlyLook.h"
#include "core/UntDate.h"
#include "platform/app/Application.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace acctkeeper {

namespace {

// Typed characters that never reach the name, currency, administrator and
// password fields.
const QString DroppedInFields = QStringLiteral(" \"\\@!#$%&()*+-./:;<=>?^|");

// One caption per page, in page order; the letter after & is the tab's accelerator. The bytes are
// decoded with fromUtf8, so the source must stay UTF-8.
const char *const TabCaptions[] = { "帐套名称(&A)", "本位币(&M)", "管理员设置(&S)", "启用日期(&D)", "业务性质(&E)" };

// Makes a field limited in length and in its characters. EditPath and EditSign are made without
// it: a path needs the colon, dot and slashes that DroppedInFields contains, and the sign "$" is
// in that set too.
QLineEdit *filteredEdit(int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    dropCharacters(edit, DroppedInFields);
    return edit;
}

// Joins the guide lines into one wrapped label above the fields; the stretch keeps both at the
// top. The field widgets are created without a parent, and adding their layout to the page's
// layout makes them children of the page, which then owns them. An empty guide gives an empty
// label.
QWidget *guidedPage(const QStringList &guide, QLayout *fields)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *layout = new QVBoxLayout(page);
    auto *text = new QLabel(guide.join(QLatin1Char('\n')));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addLayout(fields);
    layout->addStretch();
    return page;
}

} // namespace

bool TabPanel::event(QEvent *event)
{
    // click() emits clicked at once, while QPushButton answers an accelerator with an animated
    // click whose signal comes a moment later. An ambiguous shortcut, one shared by several
    // widgets, still goes to the base class.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}

TFrmNewAccount::TFrmNewAccount(QWidget *parent)
    : QDialog(parent)
{
    // The order matters: setDefaults writes to widgets that buildUi creates, and showPage needs
    // both the tabs and the pages.
    buildUi();
    setDefaults();
    showPage(0);
}

void TFrmNewAccount::buildUi()
{
    setWindowTitle(QStringLiteral("新建帐套"));
    resize(460, 330);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
        Tabs[i] = new TabPanel(QString::fromUtf8(TabCaptions[i]), this);
        Tabs[i]->setFlat(true);
        Tabs[i]->setFocusPolicy(Qt::NoFocus);
        tabs->addWidget(Tabs[i]);
        // The page number is captured by value, so each tab keeps its own after the loop has
        // ended.
        connect(Tabs[i], &QPushButton::clicked, this, [this, i] { showPage(i); });
    }
    layout->addLayout(tabs);

    Notebook1 = new QStackedWidget(this);
    // The order of insertion gives the page indexes: name 0, currency 1, administrator 2, date 3,
    // business kind 4. It must match TabCaptions.
    Notebook1->addWidget(buildNamePage());
    Notebook1->addWidget(buildCurrencyPage());
    Notebook1->addWidget(buildAdminPage());
    Notebook1->addWidget(buildDatePage());
    Notebook1->addWidget(buildKindPage());
    layout->addWidget(Notebook1, 1);

    auto *buttons = new QHBoxLayout;
    PanPrior = makeButton(QStringLiteral("上一步(&P)"), this);
    PanNext = makeButton(QStringLiteral("下一步(&N)"), this);
    PanFinish = makeButton(QStringLiteral("完成(&F)"), this);
    PanQuit = makeButton(QStringLiteral("退出(&Q)"), this);
    PanHelp = makeButton(QStringLiteral("帮助(&H)"), this);
    buttons->addStretch();
    for (TKvPanel *button : { PanPrior, PanNext, PanFinish, PanQuit, PanHelp })
        buttons->addWidget(button);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(PanPrior, &QPushButton::clicked, this, &TFrmNewAccount::PanPriorClick);
    connect(PanNext, &QPushButton::clicked, this, &TFrmNewAccount::PanNextClick);
    connect(PanFinish, &QPushButton::clicked, this, &TFrmNewAccount::PanFinishClick);
    connect(PanQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(PanHelp, &QPushButton::clicked, PanHelp, [this] { PanHelp->setFocus(); });
    // The picker buttons and ListSign are created by the page builders, so these connections have
    // to come after the pages are built.
    connect(BtnPath, &QToolButton::clicked, this, &TFrmNewAccount::BtnPathClick);
    connect(BtnDate, &QToolButton::clicked, this, &TFrmNewAccount::BtnDateClick);
    connect(BtnSign, &QToolButton::clicked, this, &TFrmNewAccount::BtnSignClick);
    // A click and an activation by key lead to the same slot. If both signals arrive for one pick,
    // the second run only sets the same values again.
    connect(ListSign, &QListWidget::itemClicked, this, &TFrmNewAccount::ListSignClick);
    connect(ListSign, &QListWidget::itemActivated, this, &TFrmNewAccount::ListSignClick);
    EditSign->installEventFilter(this);
    installFormKeys(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    applyServiceLook(this);
}

QWidget *TFrmNewAccount::buildNamePage()
{
    auto *fields = new QGridLayout;
    EditServer = new QLineEdit;
    // Display only: input() does not read this field.
    EditServer->setReadOnly(true);
    EditName = filteredEdit(20);
    EditPath = new QLineEdit;
    BtnPath = makePickerButton();
    fields->addWidget(new QLabel(QStringLiteral("服务器地址：")), 0, 0);
    fields->addWidget(EditServer, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("新建帐套名称：")), 1, 0);
    fields->addWidget(EditName, 1, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("帐套路径：")), 2, 0);
    fields->addWidget(EditPath, 2, 1);
    fields->addWidget(BtnPath, 2, 2);
    return guidedPage({ QStringLiteral("    输入帐套名称，做为可选择帐套，帐套名称中不能包含"),
                          QStringLiteral("空格，并且帐套名称不允许重复。帐套路径可选择输入。数"),
                          QStringLiteral("据大小与日志大小之和不能大于硬盘所剩空间！") },
        fields);
}

QWidget *TFrmNewAccount::buildCurrencyPage()
{
    auto *fields = new QGridLayout;
    EditMoneyName = filteredEdit(20);
    EditSign = new QLineEdit;
    EditSign->setMaxLength(1);
    BtnSign = makePickerButton(QStringLiteral("▼"));
    ListSign = new QListWidget;
    ListSign->addItems({ QStringLiteral("￥"), QStringLiteral("$") });
    ListSign->setMaximumHeight(44);
    // Hidden until BtnSign, a mouse press on EditSign or the Up and Down keys in that field open
    // it.
    ListSign->hide();
    fields->addWidget(new QLabel(QStringLiteral("本位币名称：")), 0, 0);
    fields->addWidget(EditMoneyName, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("本位币符号：")), 1, 0);
    fields->addWidget(EditSign, 1, 1);
    fields->addWidget(BtnSign, 1, 2);
    fields->addWidget(ListSign, 2, 1);
    return guidedPage({ QStringLiteral("输入本帐套使用的本位币") }, fields);
}

QWidget *TFrmNewAccount::buildAdminPage()
{
    auto *fields = new QGridLayout;
    EditAdmin = filteredEdit(20);
    // Both password fields use the same length and the same character filter, so the same typing
    // gives the same text in each and the comparison stays meaningful.
    EditPassword = filteredEdit(12);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPasswordAgain = filteredEdit(12);
    EditPasswordAgain->setEchoMode(QLineEdit::Password);
    fields->addWidget(new QLabel(QStringLiteral("管理理员名称：")), 0, 0);
    fields->addWidget(EditAdmin, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("管理理员口令：")), 1, 0);
    fields->addWidget(EditPassword, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("口令验证：")), 2, 0);
    fields->addWidget(EditPasswordAgain, 2, 1);
    return guidedPage({ QStringLiteral("    输入管理员名称，作为系统首次使用时的用户,"),
                          QStringLiteral("并且输入口令与口令校验，登陆时系统将进行验证。"),
                          QStringLiteral("使用本系统最好设置管理员口令。") },
        fields);
}

QWidget *TFrmNewAccount::buildDatePage()
{
    auto *fields = new QGridLayout;
    // Read only: the date comes from the picker, so no key filter is needed.
    EditDate = new QLineEdit;
    EditDate->setReadOnly(true);
    KeepReadOnlyLook(EditDate);
    BtnDate = makePickerButton();
    fields->addWidget(new QLabel(QStringLiteral("帐套启用日期：")), 0, 0);
    fields->addWidget(EditDate, 0, 1);
    fields->addWidget(BtnDate, 0, 2);
    return guidedPage({ QStringLiteral("    输入帐套启用日期,做为一个新帐套的初始日期.") }, fields);
}

QWidget *TFrmNewAccount::buildKindPage()
{
    auto *fields = new QVBoxLayout;
    RadioGroupKind = new QGroupBox(QStringLiteral("  业务性质  "));
    KindButtons = new QButtonGroup(RadioGroupKind);
    auto *radios = new QVBoxLayout(RadioGroupKind);
    const QString kinds[]
        = { QStringLiteral("  批发零售业务"), QStringLiteral("  批发业务"), QStringLiteral("  零售业务") };
    for (int kind = 0; kind < 3; ++kind) {
        auto *radio = new QRadioButton(kinds[kind]);
        // The button id is the number input() returns as businessKind: 0 for the first radio
        // button, 1 for the second, 2 for the third. Reordering the captions would change what a
        // stored number stands for.
        KindButtons->addButton(radio, kind);
        radios->addWidget(radio);
    }
    fields->addWidget(RadioGroupKind);
    return guidedPage({}, fields);
}

void TFrmNewAccount::setDefaults()
{
    const TDM *dm = DM();
    // DM() may give null here; the server address and the path then start empty, while the other
    // defaults do not depend on it.
    EditServer->setText(dm ? dm->service().serverIp : QString());
    EditName->setText(QStringLiteral("新建帐套"));
    EditPath->setText(dm ? dm->service().dataDir() : QString());
    EditMoneyName->setText(QStringLiteral("人民币"));
    EditSign->setText(QStringLiteral("￥"));
    EditAdmin->setText(QStringLiteral("管理员"));
    EditPassword->clear();
    EditPasswordAgain->clear();
    EditDate->setText(GetTodayText());
    KindButtons->button(0)->setChecked(true);
}

int TFrmNewAccount::currentPage() const
{
    return Notebook1->currentIndex();
}

// Switches the stacked page, recolours the tabs so that only the chosen one has the page's
// background, and moves the focus into the page. Expects an index from 0 to 4.
void TFrmNewAccount::showPage(int page)
{
    Notebook1->setCurrentIndex(page);
    for (int i = 0; i < 5; ++i) {
        const bool chosen = i == page;
        Tabs[i]->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                                              " padding: 4px 8px; }")
                                   .arg(chosen ? look::PageBack.name() : look::ButtonFace.name(),
                                       chosen ? QStringLiteral("black") : QStringLiteral("white")));
    }
    // The first editable field gets the focus. On page 0 the read-only EditServer is passed over
    // and EditName is chosen; the date page has only a read-only field and the business kind page
    // none, so there the focus is not moved.
    for (QLineEdit *edit : Notebook1->currentWidget()->findChildren<QLineEdit *>()) {
        if (!edit->isReadOnly()) {
            edit->setFocus();
            break;
        }
    }
}

void TFrmNewAccount::PanNextClick()
{
    // Page 4 is the last: from 3 the button goes to 4, and on 4 it does nothing.
    if (currentPage() < 4)
        showPage(currentPage() + 1);
}

void TFrmNewAccount::PanPriorClick()
{
    if (currentPage() > 0)
        showPage(currentPage() - 1);
}

NewAccountInput TFrmNewAccount::input() const
{
    NewAccountInput in;
    in.name = EditName->text();
    in.folder = EditPath->text();
    in.currencyName = EditMoneyName->text();
    in.currencySign = EditSign->text();
    in.adminName = EditAdmin->text();
    in.password = EditPassword->text();
    in.passwordAgain = EditPasswordAgain->text();
    in.startDate = EditDate->text();
    // checkedId() is -1 when no button is checked; that case counts as kind 0, the same as the
    // default choice.
    in.businessKind = KindButtons->checkedId() < 0 ? 0 : KindButtons->checkedId();
    return in;
}

void TFrmNewAccount::PanFinishClick()
{
    // A failing creation reaches the exception handler; the wizard stays open.
    platform::Application::runGuarded([this] {
        if (CheckNewAccount())
            accept();
    });
}

// Does more than check: when newAccountProblem returns no text, it also creates the set, and true
// means that the creation has finished. An exception from the creation passes through to the guard
// in PanFinishClick.
bool TFrmNewAccount::CheckNewAccount()
{
    const QString problem = newAccountProblem(input(), DM()->master());
    if (!problem.isEmpty()) {
        // ShowMsgBox takes the second button's caption before the first one's, so "确定" is the
        // first button here.
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), problem, QString(), QStringLiteral("确定"));
        return false;
    }
    CreateAccountSet();
    return true;
}

void TFrmNewAccount::CreateAccountSet()
{
    // Read once, so that the creation, the main window's list and the connection all use the same
    // name.
    const NewAccountInput in = input();
    TDM &dm = *DM();
    {
        // The inner block ends the wait window's life before the list and the connection are dealt
        // with, and closes it also when createAccountSet throws.
        WaitWindow wait(QStringLiteral("正在建立，请等待..."));
        createAccountSet(dm.server(), dm.master(), in);
    }
    // Reached only if createAccountSet did not throw, so a failed creation adds no name to the
    // list.
    if (FrmMain())
        FrmMain()->addAccountName(in.name);
    // The set is made; a connection that fails now is reported, and the
    // creation still counts as done.
    platform::Application::runGuarded([&] { ConnectAccountSet(dm.DBSource, dm.server(), dm.master(), in.name); });
}

void TFrmNewAccount::BtnPathClick()
{
    const TDM *dm = DM();
    // A cancelled picker returns no value, and the path in the field stays as it is.
    if (const auto folder = pickFolder(dm ? dm->service().backupDir() : QString()))
        EditPath->setText(*folder);
}

void TFrmNewAccount::BtnDateClick()
{
    QString picked;
    SelectDate(EditDate->text(), picked);
    EditDate->setText(picked);
}

void TFrmNewAccount::BtnSignClick()
{
    // Works as a toggle: a second press closes the list again without changing the sign.
    ListSign->setVisible(!ListSign->isVisible());
    if (ListSign->isVisible())
        ListSign->setFocus();
}

void TFrmNewAccount::ListSignClick(QListWidgetItem *item)
{
    // FormKeyDown passes the list's current item, which can be null.
    if (!item)
        return;
    EditSign->setText(item->text());
    // The sign also sets the currency name and replaces what was typed there: "$" gives "美元", the
    // other entry "人民币".
    EditMoneyName->setText(item->text() == QLatin1String("$") ? QStringLiteral("美元") : QStringLiteral("人民币"));
    ListSign->hide();
    EditSign->setFocus();
}

bool TFrmNewAccount::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the sign field acts like BtnSign. Returning true keeps the press from the line
    // edit, so it does not place the caret.
    if (watched == EditSign && event->type() == QEvent::MouseButtonPress) {
        BtnSignClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmNewAccount::FormKeyDown(QKeyEvent *event)
{
    const bool alt = event->modifiers() == Qt::AltModifier;
    // Up or Down in the sign field opens the list and moves the focus there. Row 0 is selected
    // when nothing is current, so that Enter has an entry to take.
    if (focusWidget() == EditSign && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        ListSign->show();
        ListSign->setFocus();
        if (!ListSign->currentItem())
            ListSign->setCurrentRow(0);
        return true;
    }
    // Both the main and the keypad Enter pick the current entry while the list has the focus. With
    // Alt alone held the key is not handled here.
    if (focusWidget() == ListSign && !alt && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        ListSignClick(ListSign->currentItem());
        return true;
    }
    return false;
}

} // namespace acctkeeper
