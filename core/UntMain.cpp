/*
 * Runs the main form from construction to the question on closing. The constructor builds the
 * status bar, the menu, the picture area and a stopped timer; the first show then loads the
 * account settings, applies menu groups and colours, reads the day's reminders and starts the
 * timer. Each tick hands the span from LastTick to now to the search for due reminders and shows
 * what it finds. ReminderTimes and TodayText are loaded together, and an index into that list
 * identifies a reminder throughout.
 */
#include "core/UntMain.h"

#include "core/AccountSettings.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/Reminders.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

TFrmMain *FrmMain = nullptr;

namespace {

constexpr int ReminderInterval = 60000;
// Widths of panels 0 to 2; panel 3 has none and takes the rest of the bar through its stretch of
// 1.
const int StatusWidths[] = {220, 140, 140};

} // namespace

TFrmMain *CreateMainWindow()
{
    return new TFrmMain;
}

TFrmMain::TFrmMain(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMain"));
    // Closing only hides the form, so FrmMain stays valid until the form is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FrmMain = this;
    SchemePictureTarget = this;
    SetWindowHelpContext(this, MainHelpContext);
    buildUi();
    // Fixed at the top left corner: the window cannot be moved or resized.
    setFixedSize(800, 600);
    move(0, 0);
    BusinessHistoryFlag = -1;
    FirstShowPending = true;
}

// Each global is cleared only while it still points here, so the end of one form cannot unhook
// another that has taken its place.
TFrmMain::~TFrmMain()
{
    if (SchemePictureTarget == this)
        SchemePictureTarget = nullptr;
    if (FrmMain == this)
        FrmMain = nullptr;
}

void TFrmMain::buildUi()
{
    setWindowTitle(QStringLiteral("Veltaro医药管理软件--总店版"));
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    for (int panel = 0; panel < 4; ++panel) {
        auto *label = new QLabel(status);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (panel < 3)
            label->setFixedWidth(StatusWidths[panel]);
        if (panel == 1 || panel == 2)
            label->setAlignment(Qt::AlignCenter);
        status->addWidget(label, panel == 3 ? 1 : 0);
        m_statusPanels << label;
    }
    setStatusBar(status);

    buildMenu();
    buildPictureArea();
    ApplyRightsToMenu();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(ReminderInterval);
    connect(Timer, &QTimer::timeout, this, &TFrmMain::TimerTimer);

    InstallFormKeyDown(this);
}

QString TFrmMain::statusText(int panel) const
{
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels.at(panel)->text() : QString();
}

// Needs the four labels from buildUi. The texts are copies of the login globals, so call this
// again after those change.
void TFrmMain::WriteStatusBar()
{
    m_statusPanels[0]->setText(QStringLiteral("帐套名称：【") + AccountSetName + QStringLiteral("】"));
    m_statusPanels[1]->setText(QStringLiteral("登录日期：") + LoginDate);
    m_statusPanels[2]->setText(QStringLiteral("当前会计期间：") + QString::number(PeriodNumber));
    m_statusPanels[3]->setText(QStringLiteral("操作员：【") + CurrentUserName + QStringLiteral("】"));
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later shows skip the loading, because FormShow clears the flag; if it throws before that,
    // the next show tries again.
    if (FirstShowPending)
        FormShow();
}

void TFrmMain::FormShow()
{
    WriteStatusBar();
    LoadAccountSettings(SettingsLoadMode::FirstShow);
    ApplyMenuGroups();
    ApplyUserRange(CurrentUserCode);
    ApplyColorScheme(1, ColorSchemeIndex);
    SetDecimalFormats(NumberLen, MoneyLen);
    PaintPalette();
    Notebook1->setCurrentIndex(0);
    ButtonRaised = false;
    // The member hides the global of the same name, so the leading :: is needed to copy from it.
    ProgramDir = ::ProgramDir;
    LoadTodayReminders();
    // The first reminder in the list pops up at once, whatever its time, if option 10 is on.
    if (FirstShowPending && SysOption[10] && !ReminderTimes.isEmpty())
        ShowReminder(0);
    if (FirstShowPending) {
        // Stored reminders of the day pop up without a save in the agenda.
        LastTick = Clock().addSecs(-60);
        Timer->start();
    }
    FirstShowPending = false;
    platform::db::Connection &db = DM->accountSet();
    MaxListId = ReadMaxListId(db);
    RemoveEmptyBatches(db);
}

void TFrmMain::PaintPalette()
{
    ApplyWindowColors(this, WindowFamily::Large);
    for (QWidget *widget : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Notebook1)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, ColorPalette[1]);
        widget->setPalette(palette);
        // Without this a child widget does not paint its own background, and the palette colour
        // would not show.
        widget->setAutoFillBackground(true);
    }
    update();
}

void TFrmMain::LoadTodayReminders()
{
    TodayText = Clock().date().toString(Qt::ISODate);
    ReminderTimes = ReadTodayReminderTimes(DM->accountSet(), TodayText, CurrentUserCode);
}

void TFrmMain::ShowReminder(int index)
{
    if (index < 0 || index >= ReminderTimes.size())
        return;
    const QString at = TodayText + QLatin1Char(' ') + ReminderTimes.at(index);
    const auto row = FindReminder(DM->accountSet(), at, CurrentUserCode, ReminderOccurrence(ReminderTimes, index));
    if (!row || !FrmRemindInfo)
        return;
    FrmRemindInfo->PopUp(ReminderTitle(*row), ReminderTimes.at(index), index);
}

void TFrmMain::TimerTimer()
{
    try {
        const QDateTime now = Clock();
        if (now.date().toString(Qt::ISODate) != TodayText) {
            LoadTodayReminders();
            // A new day starts from 23:58:59 of the day before, so a reminder at 00:00:00 lies
            // inside the first span.
            LastTick = QDateTime(now.date(), QTime(0, 0)).addSecs(-61);
        }
        const QDateTime previous = LastTick;
        // Moved on before anything is shown, so a tick that arrives meanwhile starts from here and
        // does not repeat this span.
        LastTick = now;
        for (int index : DueReminderIndexes(ReminderTimes, now.date(), previous, now))
            ShowReminder(index);
    } catch (const std::exception &) {
        // A broken tick would fail every minute: stop for the rest of the run.
        Timer->stop();
        // The timer has to be stopped by now: the message window runs its own event loop, in which
        // it would tick again.
        PlayActionSound(5);
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("定时器失败！"), QStringLiteral("确定"));
    }
}

// Only answer 1 lets the form close. The second button and Esc give 2, which leaves the form open
// and its timer running.
void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("你真的要退出系统吗?"),
                   QStringLiteral("确定"), QStringLiteral("取消"))
        != 1) {
        event->ignore();
        return;
    }
    Timer->stop();
    event->accept();
}
