/*
 * Carries a register window from its construction to its one-time clean-up. The constructor builds
 * the labels and buttons, and the first show event fills in the titles and runs FormShow. Clicks
 * go to the virtual handlers of the derived window, which report back through setState, showRecord
 * and showNewNumber; the number and shop kept there also serve printing. Closing goes through
 * done, which asks FormCloseQuery and then runs closeDown.
 */
#include "gsp/GspFrame.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/OperationLog.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "platform/app/Application.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TGspFrame::TGspFrame(QWidget *parent)
    : QDialog(parent)
{
    buildFrame();
    InstallFormKeyDown(this);
}

// Covers a window destroyed without having been closed. By now the derived part is gone, so the
// virtual call inside closeDown reaches only the empty FormClose of this class; a derived window
// with something to drop must call closeDown in its own destructor.
TGspFrame::~TGspFrame()
{
    closeDown();
}

void TGspFrame::buildFrame()
{
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    auto *titleLine = new QHBoxLayout;
    LblTitle = new QLabel(this);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    QFont titleFont = LblTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    LblTitle->setFont(titleFont);
    LblShop = new QLabel(this);
    LblShop->setObjectName(QStringLiteral("LblShop"));
    LblShop->hide();
    titleLine->addWidget(LblTitle);
    titleLine->addSpacing(2);
    titleLine->addWidget(LblShop);
    titleLine->addStretch(1);
    layout->addLayout(titleLine);
    auto *numberLine = new QHBoxLayout;
    LblNumber = new QLabel(this);
    LblNumber->setObjectName(QStringLiteral("LblNumber"));
    LblDate = new QLabel(this);
    LblDate->setObjectName(QStringLiteral("LblDate"));
    numberLine->addWidget(LblDate);
    numberLine->addStretch(1);
    numberLine->addWidget(LblNumber);
    layout->addLayout(numberLine);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);

    auto *buttons = new QHBoxLayout;
    // Panels enter the row in the order of the calls below, so moving a call moves its button.
    auto add = [this, buttons](const QString &caption, const char *name) {
        auto *panel = new TKvPanel(caption, this);
        panel->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(panel);
        return panel;
    };
    PnlFind = add(QStringLiteral("查 询(&F)"), "PnlFind");
    PnlAdd = add(QStringLiteral("新 增(&A)"), "PnlAdd");
    PnlEdit = add(QStringLiteral("修 改(&E)"), "PnlEdit");
    PnlDel = add(QStringLiteral("删 除(&D)"), "PnlDel");
    PnlOk = add(QStringLiteral("确 定(&O)"), "PnlOk");
    PnlClose = add(QStringLiteral("退 出(&Q)"), "PnlClose");
    PnlHelp = add(QStringLiteral("帮助(&H)"), "PnlHelp");
    PnlPrint = add(QStringLiteral("打印预览(&P)"), "PnlPrint");
    layout->addLayout(buttons);

    connect(PnlFind, &TKvPanel::clicked, this, [this] { PnlFindClick(); });
    connect(PnlAdd, &TKvPanel::clicked, this, [this] { PnlAddClick(); });
    connect(PnlEdit, &TKvPanel::clicked, this, [this] { PnlEditClick(); });
    connect(PnlDel, &TKvPanel::clicked, this, [this] { PnlDelClick(); });
    connect(PnlOk, &TKvPanel::clicked, this, [this] { PnlOkClick(); });
    connect(PnlClose, &TKvPanel::clicked, this, &TGspFrame::PnlCloseClick);
    connect(PnlHelp, &TKvPanel::clicked, this, [this] { PnlHelpClick(); });
    connect(PnlPrint, &TKvPanel::clicked, this, [this] { PnlPrintClick(); });
}

void TGspFrame::setHelpCaption(const QString &caption)
{
    PnlHelp->setText(caption);
}

// Everything after the m_shown test happens on the first show only. GspTitle is read here, so a
// title set later does not reach the labels.
void TGspFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ApplyWindowColors(this, WindowFamily::Large);
    setWindowTitle(GspTitle);
    LblTitle->setText(GspTitle);
    LblDate->setText(QStringLiteral("日期：") + QDate::currentDate().toString(Qt::ISODate));
    PnlPrint->setEnabled(GspPrintAvailable());
    // When FormShow fails the window stays open, but no new record can be started: setState does
    // not touch PnlAdd, so it is not enabled again there.
    if (!attempt([this] { FormShow(); }))
        PnlAdd->setEnabled(false);
}

// Without an open account database only LogContent is set; m_logId stays -1, and closeDown then
// has no row to stamp.
void TGspFrame::beginLog(const QString &title)
{
    LogContent = QStringLiteral("<GSP管理>") + title;
    if (DM && DM->DBAccinfo)
        m_logId = BeginOperationLog();
}

bool TGspFrame::attempt(const std::function<void()> &work)
{
    return platform::Application::runGuarded(work);
}

// A new record belongs to the working shop, hence no shop label.
void TGspFrame::showNewNumber(const QString &number)
{
    m_number = number;
    m_shop = CurrentUnitSign;
    LblNumber->setText(QStringLiteral("编号：") + number);
    LblShop->hide();
}

// An empty date leaves the date label as it was. Of a longer one only the first ten characters are
// shown, so "2024-05-01 08:30:00" becomes "2024-05-01".
void TGspFrame::showRecord(const QString &number, int shop, const QString &date)
{
    m_number = number;
    m_shop = shop;
    LblNumber->setText(QStringLiteral("编号：") + number);
    if (!date.isEmpty())
        LblDate->setText(QStringLiteral("日期：") + date.left(10));
    if (shop == CurrentUnitSign) {
        LblShop->hide();
        return;
    }
    QString name;
    QueryFieldValue(DM->accountSet(), QStringLiteral("FullName"), QStringLiteral("EnterpriseShop"),
        QStringLiteral("EnterpriseID = ?"), name, { shop });
    LblShop->setText(QStringLiteral("（店名：") + name + QStringLiteral("）"));
    LblShop->show();
}

// The edit button doubles as the save button while Editing. New locks Edit and Del since there is
// no stored record to act on, and Editing locks Ok so that the changes are saved through Edit.
// stateChanged runs last, so an override sees the new state and may still adjust the buttons.
void TGspFrame::setState(GspState state)
{
    m_state = state;
    PnlEdit->setText(state == GspState::Editing ? QStringLiteral("保 存(&E)") : QStringLiteral("修 改(&E)"));
    PnlEdit->setEnabled(state != GspState::New);
    PnlDel->setEnabled(state != GspState::New);
    PnlOk->setEnabled(state != GspState::Editing);
    if (state == GspState::New)
        LblDate->setText(QStringLiteral("日期：") + QDate::currentDate().toString(Qt::ISODate));
    stateChanged();
}

void TGspFrame::printRecord(GspPrintOrder order)
{
    // Taking the focus away from the current field lets its leave handling run before the record
    // is printed.
    PnlPrint->setFocus();
    if (!GspPrintAvailable())
        return;
    // order is this method's own copy, so the caller's kind table does not pick up the number.
    order.shownNumber = m_number;
    attempt([&order] { OpenGspPrint(order); });
}

void TGspFrame::showHelpContext(int context)
{
    HelpContext(context);
}

void TGspFrame::PnlCloseClick()
{
    PnlClose->setFocus();
    close();
}

// QDialog leads accept, reject and the close button here, so the question is asked on each of
// these ways out. mayClose starts as true: if FormCloseQuery throws, the window still closes
// instead of trapping the user.
void TGspFrame::done(int result)
{
    bool mayClose = true;
    attempt([this, &mayClose] { mayClose = FormCloseQuery(); });
    if (!mayClose)
        return;
    closeDown();
    QDialog::done(result);
}

void TGspFrame::closeDown()
{
    if (m_closed)
        return;
    // Set before FormClose runs, so a nested or later call, such as the one from the destructor,
    // returns at once.
    m_closed = true;
    attempt([this] { FormClose(); });
    if (m_logId >= 0) {
        const int id = m_logId;
        m_logId = -1;
        // Guarded separately from FormClose, so a failed clean-up does not keep the log row from
        // being stamped.
        attempt([id] { EndOperationLog(id); });
    }
}
