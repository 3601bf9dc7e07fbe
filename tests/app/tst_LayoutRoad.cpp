#include "tests/app/ChildWindows.h"
#include "tests/app/ClippedTexts.h"
#include "tests/app/RoadFixture.h"

#include "acctkeeper/ServiceData.h"
#include "acctkeeper/ServiceLook.h"
#include "acctkeeper/ServiceSettings.h"
#include "acctkeeper/UntMain.h"
#include "acctkeeper/UntNewAccount.h"
#include "acctkeeper/UntProgress.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"

#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRawFont>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

// The families that draw a text in a font: the font itself or those its
// missing characters fall back to.
QStringList familiesDrawing(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

class LayoutRoad : public road::RoadTestBase
{
};

// Runs act on the modal window the next step opens, once it shows.
void onNextModal(std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            act(window);
        }
    });
    poll->start();
}

void clickTreeEntry(QTreeWidget *tree, const QString &caption)
{
    const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(items.first()).center());
}

} // namespace

// Widths are only real when Chinese is drawn by a Chinese font, at the size
// of the screen the road is meant for.
TEST(LayoutRoadSetUp, ChineseIsDrawnByTheInstalledFontOnASmallScreen)
{
    const QString text = QStringLiteral("不分类特殊货品");
    const QStringList families = familiesDrawing(text, QFont());
    ASSERT_FALSE(families.isEmpty());
    for (const QString &family : families)
        EXPECT_TRUE(family.contains(QStringLiteral("CJK"))) << family.toStdString();
    const QFontMetrics metrics { QFont() };
    EXPECT_GE(metrics.horizontalAdvance(text), 7 * metrics.height() * 3 / 4);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), road::SmallScreen);
}

// The checks themselves see a cut text, and pass a whole one.
TEST(LayoutRoadSetUp, ALabelNarrowerThanItsTextIsReported)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("试"));
    auto *layout = new QVBoxLayout(&window);
    auto *whole = new QLabel(QStringLiteral("库存状况"), &window);
    auto *cut = new QLabel(QStringLiteral("ALL：不分类特殊货品"), &window);
    cut->setFixedWidth(QFontMetrics(cut->font()).horizontalAdvance(cut->text()) / 2);
    layout->addWidget(whole);
    layout->addWidget(cut);
    window.show();
    const QStringList clipped = road::ClippedTexts(&window);
    ASSERT_EQ(clipped.size(), 1) << clipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clipped.first().contains(cut->text()));
}

// Every window the menu opens, and the children they open, drawn with the Chinese font the set-up
// installs, fits a 1280×800 screen with its buttons, and shows its labels,
// buttons, column titles, shown fields and lists whole. Layout does not
// depend on the database, so the road runs on the embedded one only.
TEST_P(LayoutRoad, EveryWindowFitsASmallScreenAndShowsItsTextsWhole)
{
    if (GetParam() != platform::db::Backend::Sqlite)
        GTEST_SKIP() << "layout is alike on every backend";
    QStringList clipped;
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    const auto check = [&](QWidget *window) { clipped << road::ClippedTexts(window); };
    driver.beforeClosing = check;
    road::AddWageStaff(program->accountSet());
    // Besides the program's children: the record dialogs of the master
    // files, with their category lists, the date picker, and what most
    // windows share.
    QList<road::ChildRoute> routes {
        { QStringLiteral("TFrmWare"), QStringLiteral("新增") },
        { QStringLiteral("TFrmDept"), QStringLiteral("新增") },
        { QStringLiteral("TFrmRetailFind"), QStringLiteral("SpeedButton6") },
        // A pick list, the room choice and a print preview.
        { QStringLiteral("TFrmStockFade"), QStringLiteral("SpeedButton1") },
        { QStringLiteral("TFrmStoragestatus"), QStringLiteral("选择仓库") },
        { QStringLiteral("TFrmStoragestatus"), QStringLiteral("打印预览") },
        // The records of the opening balances and the desk tools.
        { QStringLiteral("TFrmInitial"), QStringLiteral("新增") },
        { QStringLiteral("TFrmCess"), QStringLiteral("新增") },
        { QStringLiteral("TFrmTaboo"), QStringLiteral("新增") },
        { QStringLiteral("TFrmCardCase"), QStringLiteral("新增") },
        // The finders and criteria of the queries.
        { QStringLiteral("TFrmBillFind"), QStringLiteral("查询单据") },
        { QStringLiteral("TFrmBillFind"), QStringLiteral("模糊查询") },
        { QStringLiteral("TFrmStockFind"), QStringLiteral("模糊查询") },
        { QStringLiteral("TFrmStockFind"), QStringLiteral("每月比较") },
        { QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("筛选") },
    };
    road::ChildWindowWalk children(routes + road::ProgramChildRoutes());
    children.attach(driver, check);
    logInAsAdministrator(driver);
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        clipped << road::ClippedTexts(main);
        walkTheMenu(driver, main);
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(children.neverPressed().isEmpty()) << children.neverPressed().join(QLatin1Char('\n')).toStdString();
    clipped.removeDuplicates();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " cut off:\n" << clipped.join(QLatin1Char('\n')).toStdString();
}

// The account-set service's windows alike: its main window with the set list
// and the log, the new set's wizard page by page, the dialogs of its set
// commands and the log's filter.
TEST_P(LayoutRoad, TheServiceWindowsFitASmallScreenAndShowTheirTextsWhole)
{
    if (GetParam() != platform::db::Backend::Sqlite)
        GTEST_SKIP() << "layout is alike on every backend";
    acctkeeper::ServiceSettings service;
    service.programFolder = program->folder();
    acctkeeper::TDM dm(service, program->settings());
    dm.connectMaster();
    acctkeeper::setDM(&dm);
    acctkeeper::TFrmProgress progress;
    acctkeeper::setFrmProgress(&progress);
    acctkeeper::applyServiceColors();
    QStringList clipped;
    const auto check = [&](QWidget *window) { clipped << road::ClippedTexts(window); };
    {
        RoadDriver driver;
        driver.beforeClosing = check;
        acctkeeper::TFrmMain main;
        driver.leaveOpen(&main);
        main.show();
        ASSERT_TRUE(road::waitUntil([&] { return main.isVisible() && main.ListBoxAccount->count() == 1; }));
        check(&main);

        onNextModal([&](QWidget *window) {
            auto *wizard = dynamic_cast<acctkeeper::TFrmNewAccount *>(window);
            ASSERT_NE(wizard, nullptr);
            auto *pages = wizard->findChild<QStackedWidget *>();
            for (int page = 0; pages && page < pages->count(); ++page) {
                check(wizard);
                QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
            }
            wizard->close();
        });
        QTest::mouseClick(main.PanNew, Qt::LeftButton);
        // The set's dialogs, with the set picked and without.
        for (TKvPanel *command : { main.PanDelete, main.PanBackup, main.PanRestore }) {
            QTest::mouseClick(command, Qt::LeftButton);
            QTest::mouseClick(main.ListBoxAccount->viewport(), Qt::LeftButton, {},
                main.ListBoxAccount->visualItemRect(main.ListBoxAccount->item(0)).center());
            QTest::mouseClick(command, Qt::LeftButton);
        }
        clickTreeEntry(main.TreeViewConfig, QStringLiteral("客户连接情况"));
        check(&main);
        // The log's filter, from the options' menu.
        for (QMenu *menu : main.findChildren<QMenu *>())
            for (QAction *item : menu->actions())
                if (item->text() == QStringLiteral("自定义查找"))
                    item->trigger();
        EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_GE(driver.closedWindows.size(), 7) << driver.closedWindows.join(QLatin1Char(' ')).toStdString();
    }
    acctkeeper::setFrmProgress(nullptr);
    acctkeeper::setDM(nullptr);
    clipped.removeDuplicates();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " cut off:\n" << clipped.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ON_BOTH_BACKENDS(LayoutRoad);
