/*
 * Asks for the login date, operator and password, and closes as accepted only when the login has
 * been checked and applied. The constructor builds the fields and then fills them from the account
 * set, so DM must be ready beforehand. The operator field switches between code and name as focus
 * comes and goes, while m_userCode holds the code the login uses. Confirming leads through done()
 * to passLogin, which runs CheckLogin and then ApplyLogin; if either refuses, the window stays
 * open with its entries.
 */
#include "core/UntLogin.h"

#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KeysDate.h"
#include "core/KvPanel.h"
#include "core/PeriodSetup.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/UntChooseAccount.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/prompt/PromptSeam.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int PasswordLength = 12;

// Empty until SetLoginRunner fills it; while it is empty, RunLogin shows the window with exec().
LoginRunner &loginRunner()
{
    static LoginRunner runner;
    return runner;
}

// The operator lookup: codes and names of the shop's operators. Answers
// through the prompt seam (the picked code) in tests.
QString pickOperator(QWidget *parent, const QList<OperatorEntry> &operators, const QString &initial)
{
    const QString title = QStringLiteral("人员编码表");
    // A null answer counts as cancelling and keeps the initial code, just as closing the dialog
    // does.
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("lookup"), title))
        return answer->isNull() ? initial : answer->toString();
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    // Rows follow the order of operators, and the picked row is later used as an index into that
    // list, so the table must not be sorted.
    auto *table = new QTableWidget(static_cast<int>(operators.size()), 2, &dialog);
    table->setHorizontalHeaderLabels({ QStringLiteral("人员编码"), QStringLiteral("人员名称") });
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < operators.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(ShownStaffCode(operators.at(row).code)));
        table->setItem(row, 1, new QTableWidgetItem(operators.at(row).name));
        if (operators.at(row).code == initial)
            table->selectRow(row);
    }
    auto *okButton = new TKvPanel(QStringLiteral("确定(&O)"), &dialog);
    auto *cancelButton = new TKvPanel(QStringLiteral("退出(&Q)"), &dialog);
    QObject::connect(okButton, &QAbstractButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QAbstractButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addLayout(buttons);
    dialog.resize(320, 300);
    ApplyWindowColors(&dialog, WindowFamily::Dialog);
    // The current row is -1 when no row was chosen or the list is empty; accepting then changes
    // nothing.
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0)
        return initial;
    // Taken from the list and not from the cell, since the cell holds the shown form from
    // ShownStaffCode, which can differ from the code.
    return operators.at(table->currentRow()).code;
}

QLabel *fieldLabel(const QString &caption, QWidget *buddy, QWidget *parent, int top)
{
    auto *label = new QLabel(caption, parent);
    // The buddy makes the caption's letter work: Alt+U on the operator label moves the focus to
    // EdtUser.
    label->setBuddy(buddy);
    label->setGeometry(40, top, 90, 22);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The button at the right end of a field that opens its picker.
QToolButton *pickButton(const QString &name, QWidget *parent, int top)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("…"));
    // Clicking the button does not itself take the focus from the field, so SBtnUserClick still
    // finds the operator field in the state the user left it in, code or name.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(318, top, 22, 22);
    return button;
}

} // namespace

void SetLoginRunner(LoginRunner runner)
{
    loginRunner() = std::move(runner);
}

// The result is a QDialog code from either path, so callers need not know whether a runner stood
// in for exec().
int RunLogin(TFrmLogin &window)
{
    if (loginRunner())
        return loginRunner()(window);
    return window.exec();
}

TFrmLogin::TFrmLogin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    buildUi();
    // Comes after buildUi because it writes into the fields created there.
    FormCreate();
}

void TFrmLogin::buildUi()
{
    setWindowTitle(QStringLiteral("系统登录"));
    setFixedSize(400, 260);

    auto *title = new QLabel(QStringLiteral("欢迎使用") + AppTitle, this);
    title->setObjectName(QStringLiteral("LabTitle"));
    title->setGeometry(0, 14, 400, 30);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);

    EdtCompany = new QLineEdit(this);
    EdtCompany->setObjectName(QStringLiteral("EdtCompany"));
    EdtCompany->setReadOnly(true);
    EdtCompany->setFocusPolicy(Qt::NoFocus);
    EdtCompany->setGeometry(140, 60, 200, 22);
    fieldLabel(QStringLiteral("公司名称(&C)"), EdtCompany, this, 60);

    EdtDate = new QLineEdit(this);
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    EdtDate->setGeometry(140, 92, 176, 22);
    fieldLabel(QStringLiteral("登录日期(&D)"), EdtDate, this, 92);
    SBtnDate = pickButton(QStringLiteral("SBtnDate"), this, 92);

    EdtUser = new QLineEdit(this);
    EdtUser->setObjectName(QStringLiteral("EdtUser"));
    EdtUser->setGeometry(140, 124, 176, 22);
    fieldLabel(QStringLiteral("操 作 员(&U)"), EdtUser, this, 124);
    SBtnUser = pickButton(QStringLiteral("SBtnUser"), this, 124);

    EdtPass = new QLineEdit(this);
    EdtPass->setObjectName(QStringLiteral("EdtPass"));
    EdtPass->setEchoMode(QLineEdit::Password);
    EdtPass->setMaxLength(PasswordLength);
    EdtPass->setGeometry(140, 156, 200, 22);
    fieldLabel(QStringLiteral("口    令(&P)"), EdtPass, this, 156);

    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanOk->setGeometry(110, 204, 80, 28);
    PanCancel = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanCancel->setObjectName(QStringLiteral("PanCancel"));
    PanCancel->setGeometry(210, 204, 80, 28);

    setTabOrder(EdtDate, EdtUser);
    setTabOrder(EdtUser, EdtPass);
    setTabOrder(EdtPass, PanOk);
    setTabOrder(PanOk, PanCancel);

    InstallDateEdit(EdtDate);
    InstallEditKeyFilter(EdtUser, 4);
    InstallEditKeyFilter(EdtPass, 4);
    InstallEditKeyFilter(EdtPass, 0);
    // Qt asks the event filter installed last first, so a filter put on these fields after this
    // point would see their keys before this window does.
    EdtUser->installEventFilter(this);
    EdtDate->installEventFilter(this);
    connect(PanOk, &QAbstractButton::clicked, this, &TFrmLogin::PanOkClick);
    connect(PanCancel, &QAbstractButton::clicked, this, &TFrmLogin::PanCancelClick);
    connect(SBtnDate, &QAbstractButton::clicked, this, &TFrmLogin::SBtnDateClick);
    connect(SBtnUser, &QAbstractButton::clicked, this, &TFrmLogin::SBtnUserClick);
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

void TFrmLogin::FormCreate()
{
    EdtDate->setText(GetTodayText());
    platform::db::Connection &db = DM->accountSet();
    // ShopFullName and CurrentUnitSign are read after this call, so whatever it loads from the
    // account set is already in place.
    ReadHeadStoreAndStartDate(db);
    EdtCompany->setText(ShopFullName);
    OperatorList.clear();
    // Entries have the form "code=name", such as "07=Name". They are split at the first equals
    // sign, so a code must not contain one.
    for (const OperatorEntry &entry : ReadOperators(db, CurrentUnitSign))
        OperatorList << entry.code + QLatin1Char('=') + entry.name;
}

void TFrmLogin::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    // Copied after ApplyWindowColors so that the fields start from the window's new colours and
    // differ only in Mid.
    QPalette fields = palette();
    fields.setColor(QPalette::Mid, ColorPalette[30]);
    for (QLineEdit *edit : { EdtCompany, EdtDate, EdtUser, EdtPass })
        edit->setPalette(fields);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // When this moves the focus, the event filter runs EdtUserEnter and the field starts out
    // showing a code.
    EdtUser->setFocus();
}

// The equals sign belongs to the prefix, so code "1" does not find "12=Name". An empty result also
// serves the callers as the sign of an unknown code, which means an operator without a name cannot
// be chosen.
QString TFrmLogin::operatorName(const QString &code) const
{
    const QString prefix = code + QLatin1Char('=');
    for (const QString &entry : OperatorList)
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    return {};
}

// Shows the code for editing, in the form ShownStaffCode gives it, and sets the flag that tells
// EdtUserExit to read the text as a code.
void TFrmLogin::EdtUserEnter()
{
    EdtUser->setText(ShownStaffCode(m_userCode));
    m_userShowsCode = true;
}

// Takes the typed code over into m_userCode and shows the name. With "07=Name" in the list, "07"
// is kept and the field reads "Name"; an unknown "99" empties both.
void TFrmLogin::EdtUserExit()
{
    // Makes a second call harmless, as when PanOkClick follows a FocusOut. Without the flag, the
    // name now in the field would be looked up as a code and m_userCode would be lost.
    if (!m_userShowsCode)
        return;
    m_userShowsCode = false;
    QString code = EdtUser->text().trimmed();
    // The asterisks left as they were still stand for the administrator.
    if (code == AdministratorCodeShown && m_userCode == AdministratorCode)
        code = AdministratorCode;
    const QString name = operatorName(code);
    m_userCode = name.isEmpty() ? QString() : code;
    EdtUser->setText(name);
}

void TFrmLogin::SBtnUserClick()
{
    QList<OperatorEntry> operators;
    for (const QString &entry : OperatorList) {
        const int equals = entry.indexOf(QLatin1Char('='));
        operators.append({ entry.left(equals), entry.mid(equals + 1) });
    }
    // While the field shows a code, the text typed so far is preselected, even though m_userCode
    // does not have it yet.
    QString initial = m_userShowsCode ? EdtUser->text().trimmed() : m_userCode;
    // The asterisks are not a code in the list, so the stored code is used to find the row.
    if (initial == AdministratorCodeShown)
        initial = m_userCode;
    const QString picked = pickOperator(this, operators, initial);
    // Cancelling returns the initial code, which goes through the same test: a half-typed code
    // that is not in the list clears the operator.
    m_userCode = operatorName(picked).isEmpty() ? QString() : picked;
    // Asked again after the picker, because losing the focus to it and getting it back can have
    // switched the field between code and name.
    if (m_userShowsCode)
        EdtUser->setText(ShownStaffCode(m_userCode));
    else
        EdtUser->setText(operatorName(m_userCode));
}

void TFrmLogin::SBtnDateClick()
{
    QString picked;
    SelectDate(EdtDate->text(), picked);
    EdtDate->setText(picked);
}

// Focus changes are acted on and still passed on, since the line edit needs them itself. A double
// click or F5 ends here with true, so the field does not also handle it.
bool TFrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtUser) {
        if (event->type() == QEvent::FocusIn)
            EdtUserEnter();
        else if (event->type() == QEvent::FocusOut)
            EdtUserExit();
        else if (event->type() == QEvent::MouseButtonDblClick) {
            SBtnUserClick();
            return true;
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            SBtnUserClick();
            return true;
        }
    } else if (watched == EdtDate) {
        if (event->type() == QEvent::FocusOut)
            CheckDateText(EdtDate);
        else if (event->type() == QEvent::MouseButtonDblClick) {
            SBtnDateClick();
            return true;
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            SBtnDateClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmLogin::FormKeyDown(QKeyEvent *event)
{
    // Alt must be the only modifier; Ctrl+Alt+O, for example, is left to others.
    if (event->modifiers() != Qt::AltModifier)
        return false;
    if (event->key() == Qt::Key_O) {
        PanOk->click();
        return true;
    }
    if (event->key() == Qt::Key_Q) {
        PanCancel->click();
        return true;
    }
    return false;
}

void TFrmLogin::PanOkClick()
{
    // Takes the focus from the field being edited, whose FocusOut then checks the date or turns
    // the operator code into a name.
    PanOk->setFocus();
    // Leaving the fields takes effect even where the platform sends no focus
    // change, as in a test or when the button is pressed by its letter.
    EdtUserExit();
    done(QDialog::Accepted);
}

void TFrmLogin::PanCancelClick()
{
    PanCancel->setFocus();
    done(QDialog::Rejected);
}

bool TFrmLogin::CheckLogin()
{
    const LoginInput input { EdtDate->text(), m_userCode, EdtPass->text() };
    const LoginCheckResult result = CheckLoginValues(DM->accountSet(), input, SystemStartDate, CurrentUnitSign);
    // Looked at before passed: with the period missing, the answer of ResolveMissingPeriod alone
    // decides, and result.message is not shown.
    if (result.periodMissing) {
        // The chooser's selection is copied to AccountSetName only after a successful login, so
        // until then the name has to come from the chooser itself.
        const QString accountSet
            = ChangeMode != 1 && FrmChooseAccount ? FrmChooseAccount->SelectedName() : AccountSetName;
        return ResolveMissingPeriod(DM->accountSet(), { m_userCode, operatorName(m_userCode), accountSet }, input.date);
    }
    if (!result.passed) {
        PlayActionSound(5);
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), result.message, QStringLiteral("确定"));
        return false;
    }
    return true;
}

// Nothing is taken over before both steps have agreed: if ApplyLogin refuses, AccountSetName keeps
// its value and the chooser stays open for another try.
bool TFrmLogin::passLogin()
{
    if (!CheckLogin())
        return false;
    if (!ApplyLogin(DM->accountSet(), { EdtDate->text(), m_userCode, EdtPass->text() }, operatorName(m_userCode)))
        return false;
    if (ChangeMode != 1 && FrmChooseAccount) {
        // The selection is read before the chooser is closed.
        AccountSetName = FrmChooseAccount->SelectedName();
        FrmChooseAccount->close();
    }
    return true;
}

// QDialog::accept() also ends in done(), so this check cannot be passed by on that way. Returning
// without the base call keeps the dialog running, while a rejection skips the check and closes at
// once.
void TFrmLogin::done(int result)
{
    if (result == QDialog::Accepted && !passLogin())
        return;
    QDialog::done(result);
}
