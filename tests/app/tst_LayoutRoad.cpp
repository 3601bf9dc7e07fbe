#include "tests/app/ChildWindows.h"
#include "tests/app/ClippedTexts.h"
#include "tests/app/RoadFixture.h"

#include "core/UntMain.h"

#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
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
    road::ChildWindowWalk children(road::ProgramChildRoutes());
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

INSTANTIATE_ON_BOTH_BACKENDS(LayoutRoad);
