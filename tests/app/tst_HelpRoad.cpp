#include "tests/app/ChildWindows.h"
#include "tests/app/RoadFixture.h"

#include "core/UntHelp.h"
#include "core/UntMain.h"

#include "platform/help/HelpViewer.h"
#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

using road::PlainCaption;

// Messages that only one window shows, with the pages that may explain them.
struct OwnMessage
{
    const char *text;
    QList<int> pages;
};
const OwnMessage OwnMessages[] = {
    { "密码更改成功！", { 70303 } },
    { "系统已经启用过，请按返回按钮！", { 701 } },
    { "确定后，系统正式开始启用！", { 701 } },
};

// Windows that have no help: the notice window, the about box of the help
// menu and the analyses' criteria dialog.
const QStringList WindowsWithoutHelp { QStringLiteral("TFrmPrintProgress"), QStringLiteral("TFrmAbout"),
    QStringLiteral("TFrmSearchItem") };

// Windows whose title shows the day or the edition: the clerk knows them by
// these names.
const QHash<QString, QString> NamesOfWindows {
    { QStringLiteral("TFrmRemind"), QStringLiteral("事务提醒") },
    { QStringLiteral("TFrmMain"), QStringLiteral("主窗口") },
};

// The help numbers of the windows this road does not reach (they need parcels
// in stock first), with the window each names.
struct Topic
{
    int number;
    const char *window;
};
const Topic UnreachedTopics[] = {
    { 51601, "批次明细" },
    { 516, "库存货品明细帐" },
};


struct Answer
{
    QString window; // class and title, as the report names it
    QString title; // the window's title as the clerk reads it
    QString how; // F1 or the button's caption
    QUrl page;
    QString pageTitle;
};

class HelpRoad : public road::RoadTestBase
{
protected:
    // Presses F1 in the window and then each of its help buttons, and writes
    // down the page the help window shows each time, closing it again.
    void askForHelp(QWidget *window)
    {
        const QString name
            = QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') + window->windowTitle();
        // Every window also opens inside the screen's free area: whole when
        // it can be that small, its top left corner at least.
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        const bool fits = frame.width() <= area.width() && frame.height() <= area.height();
        if (fits ? !area.contains(frame) : !area.contains(frame.topLeft()))
            misplaced << name;
        // The help window itself, left open at the end, is no window to ask.
        if (window == HelpWindow()
            || WindowsWithoutHelp.contains(QString::fromLatin1(window->metaObject()->className())))
            return;
        const auto answered = [&](const QString &how) {
            platform::HelpViewer *viewer = HelpWindow();
            if (!viewer || !viewer->isVisible()) {
                silent << name + QStringLiteral(" (") + how + QLatin1Char(')');
                return;
            }
            const QString known = NamesOfWindows.value(QString::fromLatin1(window->metaObject()->className()));
            answers.append(
                { name, known.isEmpty() ? window->windowTitle() : known, how, viewer->currentPage(), viewer->pageTitle() });
            // RUVA_HELP_DUMP names a file that gets what each window shows:
            // the material its page is written from.
            if (dump.isOpen() && how == QLatin1String("F1"))
                dump.write(road::WindowTexts(window, viewer->currentPage().toString()).toUtf8() + '\n'), dump.flush();
            viewer->close();
        };
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_F1);
        answered(QStringLiteral("F1"));
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->window() == window && button->isVisibleTo(window) && button->isEnabled()
                && PlainCaption(button->text()).startsWith(QStringLiteral("帮助"))) {
                QTest::mouseClick(button, Qt::LeftButton);
                answered(button->text());
            }
        }
    }

    // Runs the program as the administrator, asks every window of the menu
    // and their children for help and leaves.
    void walk()
    {
        dump.setFileName(qEnvironmentVariable("RUVA_HELP_DUMP"));
        if (!dump.fileName().isEmpty())
            (void)dump.open(QIODevice::WriteOnly | QIODevice::Truncate);
        RoadDriver driver(300000);
        driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
        driver.beforeClosing = [this](QWidget *window) { askForHelp(window); };
        // An operator besides the administrator, to be given rights.
        road::AddOperator(
            program->accountSet(), QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("Zhang1"), { 0, 4 });
        road::AddWageStaff(program->accountSet());
        logInAsAdministrator(driver);
        // The windows with children are acted on from the event queue,
        // outside the driver's look at the screen, so that it sees each
        // child come and asks it in turn.
        children.attach(driver, [this](QWidget *window) { askForHelp(window); });
        driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
            auto *main = static_cast<TFrmMain *>(window);
            askForHelp(main);
            walkTheMenu(driver, main);
            // Help left open when the program ends goes with it.
            QTest::keyClick(main, Qt::Key_F1);
            helpOpenAtTheEnd = HelpWindow() && HelpWindow()->isVisible();
            PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
            main->close();
        });
        EXPECT_EQ(runProgram(), 0);
        EXPECT_TRUE(helpOpenAtTheEnd);
        EXPECT_TRUE(!HelpWindow() || !HelpWindow()->isVisible());
        EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
        closed = driver.closedWindows;
        silent << children.neverPressed();
    }

    QString helpFolder() const { return program->folder() + QStringLiteral("Help/"); }

    QStringList pages() const
    {
        return QDir(helpFolder()).entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name);
    }

    QString pageText(const QString &file) const
    {
        QTextBrowser browser;
        browser.setSource(QUrl::fromLocalFile(helpFolder() + file));
        return browser.documentTitle() + QLatin1Char('\n') + browser.toPlainText();
    }

    road::ChildWindowWalk children { road::ProgramChildRoutes() };
    QFile dump;
    QList<Answer> answers;
    QStringList silent;
    QStringList misplaced;
    bool helpOpenAtTheEnd = false;
    QStringList closed;
};

// Every window of the menu, and the children its buttons open, answers F1
// and its help button with a page of its own, whose title names the window.
TEST_P(HelpRoad, EveryWindowAnswersFOneAndHelpWithItsOwnPage)
{
    walk();
    EXPECT_TRUE(silent.isEmpty()) << "no help window:\n" << silent.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(QLatin1Char('\n')).toStdString();
    for (const char *child :
        { "TFrmAddUser", "TFrmRange", "TFrmSysActive", "TFrmChangePass", "TFrmCalc", "TFrmSetVoucherType",
            "TFrmWagesIn", "TFrmWagesFilter", "TFrmWagesEdit", "TFrmReport", "TFrmWagesCustom", "TFrmWagesQuota",
            "TFrmFixedReport" })
        EXPECT_TRUE(closed.contains(QLatin1String(child))) << child;
    QStringList wrong;
    for (const Answer &answer : answers) {
        const QString file = answer.page.toLocalFile();
        const bool ownPage = QFile::exists(file) && !file.endsWith(QStringLiteral("/index.html"))
            && QFileInfo(file).path() + QLatin1Char('/') == QDir(helpFolder()).absolutePath() + QLatin1Char('/');
        if (!ownPage)
            wrong << QStringLiteral("%1 (%2): no page of its own, %3").arg(answer.window, answer.how, answer.page.toString());
        else if (!PlainCaption(answer.pageTitle).contains(PlainCaption(answer.title)))
            wrong << QStringLiteral("%1 (%2): page \"%3\"").arg(answer.window, answer.how, answer.pageTitle);
    }
    // Two windows that were once given one number have a page each.
    const auto pageOf = [&](const QString &window) {
        for (const Answer &answer : answers)
            if (answer.window == window)
                return answer.page.toLocalFile();
        return QString();
    };
    const QString operatorPage = pageOf(QStringLiteral("TFrmChangeInfo 更换操作员"));
    const QString equipmentPage = pageOf(QStringLiteral("TFrmGspStoreManage 养护设备使用记录"));
    EXPECT_FALSE(operatorPage.isEmpty());
    EXPECT_FALSE(equipmentPage.isEmpty());
    EXPECT_NE(operatorPage, equipmentPage);
    EXPECT_GT(answers.size(), 150);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The pages hold what every account set shows alike: no date, nothing of
// this set's own records, no message that belongs to another window, and
// the index leads to every page.
TEST_P(HelpRoad, ThePagesHoldNoDateNoRecordOfTheSetAndOnlyTheirOwnMessages)
{
    const QStringList files = pages();
    ASSERT_GT(files.size(), 100);
    const QString index = pageText(QStringLiteral("index.html"));
    QFile indexFile(helpFolder() + QStringLiteral("index.html"));
    ASSERT_TRUE(indexFile.open(QIODevice::ReadOnly));
    const QString indexSource = QString::fromUtf8(indexFile.readAll());

    QStringList values { program->accountSetName() };
    for (const char *sql : { "SELECT PersonnelCode FROM PersonnelFile", "SELECT FirstDate FROM SysData" }) {
        for (const QVariantList &row : program->accountSet().rowValues(QString::fromLatin1(sql), {}))
            if (row.value(0).toString().trimmed().size() >= 2)
                values << row.value(0).toString().trimmed();
    }
    const QRegularExpression date(QStringLiteral("\\d{4}\\s*[-/年.]\\s*\\d{1,2}|星期[一二三四五六日天]"));
    QStringList wrong;
    for (const QString &file : files) {
        const QString text = pageText(file);
        if (const auto match = date.match(text); match.hasMatch())
            wrong << file + QStringLiteral(": date ") + match.captured();
        for (const QString &value : values)
            if (text.contains(value))
                wrong << file + QStringLiteral(": value of the set ") + value;
        const int number = file.section(QLatin1Char('.'), 0, 0).toInt();
        for (const OwnMessage &own : OwnMessages)
            if (text.contains(QString::fromUtf8(own.text)) && !own.pages.contains(number))
                wrong << file + QStringLiteral(": message of another window ") + QString::fromUtf8(own.text);
        // A message is quoted whole: never from a comma or a joining word on.
        static const QRegularExpression cut(QStringLiteral("“[，,、。；的或被]"));
        const QString messages = text.section(QStringLiteral("提示信息及处理方法"), 1);
        if (const auto match = cut.match(messages); match.hasMatch())
            wrong << file + QStringLiteral(": cut message ") + messages.mid(match.capturedStart(), 12);
        if (file != QLatin1String("index.html") && !indexSource.contains(QStringLiteral("href=\"%1\"").arg(file)))
            wrong << file + QStringLiteral(": not in the index");
    }
    for (const Topic &topic : UnreachedTopics) {
        const QString file = QStringLiteral("%1.html").arg(topic.number);
        if (!files.contains(file))
            wrong << file + QStringLiteral(": missing");
        else if (!pageText(file).section(QLatin1Char('\n'), 0, 0).contains(QString::fromUtf8(topic.window)))
            wrong << file + QStringLiteral(": does not name ") + QString::fromUtf8(topic.window);
    }
    EXPECT_FALSE(index.isEmpty());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ON_BOTH_BACKENDS(HelpRoad);

} // namespace
