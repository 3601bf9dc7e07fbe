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
#include "core/MiniCalcDlg.h"
#include "core/UntMain.h"
#include "masterdata/OpeningAmountDialog.h"

#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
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

// Clicks the window's tab whose caption starts so.
void clickTab(QWidget *window, const QString &caption)
{
    for (QTabBar *tabs : window->findChildren<QTabBar *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).startsWith(caption))
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
}

// Clicks the first row of the shown bill-format page.
void clickFirstLayoutRow(QWidget *window)
{
    for (QTableWidget *grid : window->findChildren<QTableWidget *>()) {
        if (grid->isVisibleTo(window) && grid->rowCount() > 0) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
            return;
        }
    }
}

// The wizard's item page, with its first wage item current.
void showFirstWageItem(QWidget *wizard)
{
    if (auto *name = wizard->findChild<QLineEdit *>(QStringLiteral("EdtName"))) {
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Wages0"));
    }
    for (QPushButton *button : wizard->findChildren<QPushButton *>())
        if (button->isVisibleTo(wizard) && button->text().startsWith(QStringLiteral("下一步")))
            QTest::mouseClick(button, Qt::LeftButton);
    for (QListWidget *list : wizard->findChildren<QListWidget *>()) {
        if (list->isVisibleTo(wizard) && list->count() > 0) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            return;
        }
    }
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

// The checks themselves see a cut text of each kind of widget, and pass a
// whole one: each widget is shown as wide as its text asks, then at half
// that width.
TEST(LayoutRoadSetUp, EveryKindOfCutTextIsReportedAndNoWholeOne)
{
    const QString text = QStringLiteral("ALL：不分类特殊货品");
    const std::function<QWidget *(QWidget *)> makers[] = {
        [&](QWidget *parent) { return new QLabel(text, parent); },
        [&](QWidget *parent) { return new QPushButton(text, parent); },
        [&](QWidget *parent) { return new QCheckBox(text, parent); },
        [&](QWidget *parent) {
            auto *field = new QLineEdit(text, parent);
            field->setReadOnly(true);
            return field;
        },
        [&](QWidget *parent) {
            auto *list = new QComboBox(parent);
            list->addItem(text);
            return list;
        },
        [&](QWidget *parent) {
            auto *group = new QGroupBox(text, parent);
            group->setMinimumHeight(40);
            return group;
        },
    };
    for (int kind = 0; kind < int(std::size(makers)); ++kind) {
        for (const bool halved : { false, true }) {
            QWidget window;
            window.setWindowTitle(QStringLiteral("试"));
            auto *layout = new QVBoxLayout(&window);
            QWidget *shown = makers[kind](&window);
            const int whole = std::max(shown->sizeHint().width(), shown->minimumSizeHint().width())
                + QFontMetrics(shown->font()).horizontalAdvance(text);
            shown->setFixedWidth(halved ? QFontMetrics(shown->font()).horizontalAdvance(text) / 2 : whole);
            layout->addWidget(shown);
            window.show();
            const QStringList clipped = road::ClippedTexts(&window);
            EXPECT_EQ(clipped.size(), halved ? 1 : 0)
                << "kind " << kind << " " << shown->metaObject()->className() << ":\n"
                << clipped.join(QLatin1Char('\n')).toStdString();
        }
    }
    // A column narrower than its title, and a cell narrower than its text;
    // fixed, as the application widens a column the user may size.
    QWidget window;
    window.setWindowTitle(QStringLiteral("试"));
    auto *grid = new QTableWidget(1, 2, &window);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->setHorizontalHeaderLabels({ text, QStringLiteral("数量") });
    grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("复方氨酚烷胺胶囊")));
    for (int column = 0; column < 2; ++column)
        grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    window.show();
    grid->setColumnWidth(0, 30);
    grid->setColumnWidth(1, 40);
    const QStringList clipped = road::ClippedTexts(&window);
    ASSERT_EQ(clipped.size(), 2) << clipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clipped.at(0).contains(text));
    EXPECT_TRUE(clipped.at(1).contains(QStringLiteral("复方氨酚烷胺胶囊")));
}

// A window whose layout needs more than the small screen less a title bar
// is reported, and one that fits is not.
TEST(LayoutRoadSetUp, AWindowTallerThanTheSmallScreenIsReported)
{
    for (const int height : { road::SmallScreen.height() - road::TitleBarHeight - 40, road::SmallScreen.height() }) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("药品质量档案"));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *body = new QWidget(&window);
        body->setMinimumHeight(height);
        layout->addWidget(body);
        layout->addWidget(new QPushButton(QStringLiteral("确定(&O)"), &window));
        window.show();
        const QStringList clipped = road::ClippedTexts(&window);
        const bool tooTall = height + 30 > road::SmallScreen.height() - road::TitleBarHeight;
        EXPECT_EQ(clipped.filter(QStringLiteral("needs at least")).size(), tooTall ? 1 : 0)
            << height << ":\n"
            << clipped.join(QLatin1Char('\n')).toStdString();
    }
}

// Every window the menu opens, and the children they open, drawn with the
// Chinese font the set-up installs, fits a 1280×800 screen with its buttons, and shows its labels,
// buttons, column titles, shown fields and lists whole. Layout does not
// depend on the database, so the road runs on the embedded one only.
TEST_P(LayoutRoad, EveryWindowFitsASmallScreenAndShowsItsTextsWhole)
{
    if (GetParam() != platform::db::Backend::Sqlite)
        GTEST_SKIP() << "layout is alike on every backend";
    QStringList clipped;
    bool seenCalculator = false;
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    const auto check = [&](QWidget *window) { clipped << road::ClippedTexts(window); };
    driver.beforeClosing = check;
    // An operator to give rights to, besides the administrator.
    road::AddOperator(
        program->accountSet(), QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("Zhang1"), { 0, 4 });
    road::AddWageStaff(program->accountSet());
    // Besides the program's children: the record dialogs of the master
    // files, with their category lists, the date picker, and what most
    // windows share.
    const auto row = [](const QString &text) { return [text](QWidget *window) { road::ClickTreeRow(window, text); }; };
    QList<road::ChildRoute> routes {
        { QStringLiteral("TFrmWare"), QStringLiteral("新增") },
        { QStringLiteral("TFrmWare"), QStringLiteral("新建子类") },
        { QStringLiteral("TFrmDept"), QStringLiteral("新增") },
        { QStringLiteral("TFrmRetailFind"), QStringLiteral("SpeedButton6") },
        // A pick list, the room choice and a print preview.
        { QStringLiteral("TFrmStockFade"), QStringLiteral("SpeedButton1") },
        { QStringLiteral("TFrmStoragestatus"), QStringLiteral("选择仓库") },
        { QStringLiteral("TFrmStoragestatus"), QStringLiteral("打印预览") },
        // The records of the opening balances, one dialog of each kind,
        // and the desk tools.
        { QStringLiteral("TFrmInitial"), QStringLiteral("新增") },
        { QStringLiteral("TFrmInitial"), QStringLiteral("新增"), row(QStringLiteral("借入货品")) },
        { QStringLiteral("TFrmInitial"), QStringLiteral("新增"), row(QStringLiteral("应收应付")) },
        { QStringLiteral("TFrmInitial"), QStringLiteral("新增"), row(QStringLiteral("固定资产")) },
        { QStringLiteral("TFrmInitial"), QStringLiteral("新增"), row(QStringLiteral("待摊费用")) },
        { QStringLiteral("TFrmCess"), QStringLiteral("新增") },
        { QStringLiteral("TFrmTaboo"), QStringLiteral("新增") },
        { QStringLiteral("TFrmCardCase"), QStringLiteral("新增") },
        // The finders and criteria of the queries.
        { QStringLiteral("TFrmBillFind"), QStringLiteral("查询单据") },
        { QStringLiteral("TFrmBillFind"), QStringLiteral("模糊查询") },
        { QStringLiteral("TFrmStockFind"), QStringLiteral("模糊查询") },
        { QStringLiteral("TFrmStockFind"), QStringLiteral("每月比较") },
        { QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("筛选") },
        // A bill column's new name, and a wage item's settings on the
        // wizard's item page (then back to the name page its own route
        // starts from).
        { QStringLiteral("TFrmSetForm"), QStringLiteral("修改名称"),
            [&](QWidget *window) {
                clickTab(window, QStringLiteral("进销单格式"));
                check(window);
                clickFirstLayoutRow(window);
            } },
        { QStringLiteral("TFrmNewWages"), QStringLiteral("修改"), &showFirstWageItem },
        { QStringLiteral("TFrmNewWages"), QStringLiteral("上一步") },
        // The print dialog of the quality registers.
        { QStringLiteral("TFrmGSPUpkeepFile"), QStringLiteral("打印预览") },
    };
    road::ChildWindowWalk children(routes + road::ProgramChildRoutes());
    children.attach(driver, check);
    // The calculator over an opening amount, by a double click on it.
    driver.onWindow(QStringLiteral("TFrmInitOughtInOutInfo"), [&](QWidget *window) {
        check(window);
        auto *dialog = static_cast<TFrmInitAmountDialog *>(window);
        QTest::mouseDClick(dialog->EdtMoney, Qt::LeftButton);
        // The calculator is a pop-up over the modal dialog, which the driver
        // does not take for a window of its own.
        for (TFrmMiniCalc *calculator : window->findChildren<TFrmMiniCalc *>()) {
            if (calculator->isVisible()) {
                check(calculator);
                seenCalculator = true;
                calculator->close();
            }
        }
        window->close();
    });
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
    EXPECT_TRUE(seenCalculator);
    for (const char *window : { "TFrmInitWareInfo", "TFrmInitFixedInfo", "TFrmInitSubjectInfo", "TFrmModifyName",
             "TFrmWagesFieldEd", "TFrmGSPPrint" })
        EXPECT_TRUE(driver.closedWindows.contains(QString::fromLatin1(window))) << window << " was not reached";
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
