/*
 * Checks the income and expense charts from the queries up to the window that draws them. The
 * first tests open the trace queries on a data set and compare its rows as text; later ones build
 * the chart window over database rows or a few rows in memory and work its list, bars, buttons and
 * timer directly. A window gets its kind, data set and field names before it is shown, because
 * showing it opens and reads the data. The fixtures set login and period globals, the search
 * dialog's runner and DM, and undo what would reach a later test.
 */
#include "tests/queries/AnalysisFixture.h"

#include "core/KvPanel.h"
#include "platform/dataset/DataSet.h"
#include "queries/MonthSell.h"
#include "queries/SearchItem.h"
#include "queries/TraceChart.h"
#include "queries/TraceQueries.h"
#include "queries/UntMonthSell.h"
#include "queries/UntSearchItem.h"
#include "queries/UntTrace.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtCharts/QChart>

using namespace analysis_tests;

namespace {

// One posted row of IncomeCost. The date decides the period and the kind decides whether it counts
// as income, expense or opening.
struct Entry
{
    const char *kind;
    const char *date;
    const char *subject;
    double amount;
};

// Binds a data set to the test database and fills IncomeCost with a handful of rows whose sums can
// be worked out by hand.
class TraceTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        rows.setConnection(&db());
        db().exec(QStringLiteral("INSERT INTO PeriodSet (PeriodYear, PeriodNumber, FirstDate, EndDate) VALUES "
                                 "(2005, 1, '2005-01-01', '2005-01-31'), (2005, 2, '2005-02-01', '2005-02-28'), "
                                 "(2005, 5, '2005-05-01', '2005-05-31')"));
        db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName) VALUES "
                                 "('Income', '01', '房租'), ('Income', '02', '利息'), ('Cost', '01', '水电')"));
        // Income has an opening of 50, then 100 in March, 30 + 900 = 930 in April and 7 in May.
        // Expenses have an opening of 5 and 40 in March. The openings are dated the last day of
        // 2004.
        const Entry entries[] = {
            {"SRZQCD", "2004-12-31", "01", 50},  {"QTSRD", "2005-03-05", "01", 100}, {"YSZKZJD", "2005-04-02", "02", 30},
            {"QTSRD", "2005-04-20", "01", 900},  {"QTSRD", "2005-05-02", "01", 7},   {"XJFYD", "2005-03-09", "01", 40},
            {"FYZQCD", "2004-12-31", "01", 5},
        };
        int number = 0;
        for (const Entry &e : entries)
            db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, HappenDate, Subject, PaymentAndTax, "
                                     "Sign, Lsbz) VALUES (?, ?, ?, ?, ?, '1', 1)"),
                      {QString::fromLatin1(e.kind), ++number, QString::fromLatin1(e.date),
                       QString::fromLatin1(e.subject), e.amount});
        // An unsaved row of an open bill window counts nowhere.
        db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, HappenDate, Subject, PaymentAndTax, Lsbz) "
                                 "VALUES ('QTSRD', 99, '2005-03-06', '01', 1000, 0)"));
    }
    void TearDown() override
    {
        // The data set reads through the fixture's connection, so it is closed before the base
        // class takes the database down.
        rows.close();
        AnalysisTest::TearDown();
    }
    // Joins label and amount per row. The label is the display text, so a getText handler set on
    // PeriodNumber takes effect; in the queries by code the same field carries the code, as in
    // 01=950.
    QStringList texts()
    {
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next())
            out << rows.fieldByName(QStringLiteral("PeriodNumber")).displayText() + QLatin1Char('=')
                    + QString::number(rows.value(QStringLiteral("Payment")).toDouble());
        return out;
    }

    platform::DataSet rows{QStringLiteral("QryTrace")};
};

} // namespace

TEST_P(TraceTest, PeriodsStartWithTheOpeningAndStopAtTheLoginPeriod)
{
    // Installed before the query opens, so that period numbers come out as 期初 or a month name.
    rows.addDataField(QStringLiteral("PeriodNumber")).getText = [](const QVariant &period) {
        return QryTracePeriodNumberGetText(period, true);
    };
    // Periods 1 and 2 end before the system started; period 5 lies after the
    // login period.
    OpenTracePeriods(rows, TraceOtherIncome, 2005, 4, QStringLiteral("2005-03-01"));
    EXPECT_EQ(texts(), (QStringList{"期初=50", "三月=100", "四月=930"}));
    // With the start moved to 1 January, periods 1 and 2 are listed too. A period without bills
    // gives a row of 0 instead of being skipped.
    OpenTracePeriods(rows, TraceExpenses, 2005, 4, QStringLiteral("2005-01-01"));
    EXPECT_EQ(texts(), (QStringList{"期初=5", "一月=0", "二月=0", "三月=40", "四月=0"}));
}

// Without amount conditions code 01 is 100 + 900 - 50 = 950. A condition on one side drops the
// other side: bills alone give 1000, openings alone give -50. With both sides given the difference
// is back.
TEST_P(TraceTest, CodesTakeBillsLessOpeningsOrTheOneAmountSideGiven)
{
    TraceFilters filters;
    // Leaves out the 7 booked in May.
    filters.rows.add(QStringLiteral("HappenDate <= ?"), {QStringLiteral("2005-04-30")});
    const struct {
        const char *bill;
        const char *opening;
        QStringList expected;
    } cases[] = {
        {"", "", {"01=950", "02=30"}},
        {"PaymentAndTax > ?", "", {"01=1000", "02=30"}},
        {"", "PaymentAndTax > ?", {"01=-50", "02=0"}},
        {"PaymentAndTax > ?", "PaymentAndTax > ?", {"01=950", "02=30"}},
    };
    for (const auto &c : cases) {
        // The filters object is shared by the cases, so both amount conditions are emptied before
        // new ones are added.
        filters.billAmount = {};
        filters.openingAmount = {};
        // The limit of 20 lies below every amount that passes the date filter (30, 50, 100 and
        // 900). The results therefore differ by which side has a condition, not by rows falling
        // below the limit.
        filters.billAmount.add(QString::fromLatin1(c.bill), {20});
        filters.openingAmount.add(QString::fromLatin1(c.opening), {20});
        OpenTraceCodes(rows, TraceIncomeByCode, filters);
        EXPECT_EQ(texts(), c.expected) << c.bill << " / " << c.opening;
    }
    OpenTraceCodes(rows, TraceExpensesByCode, {});
    // The expense bill of 40 less its opening of 5.
    EXPECT_EQ(texts(), (QStringList{"01=35"}));
}

TEST_P(TraceTest, CodeKindsOpenOnThePieWithTheListAndScrollingOff)
{
    TFrmTrace window;
    // Kind and data set are assigned before show(), which opens the query. ValueField is not set
    // here; the window fills it in.
    window.ChartKind = TraceIncomeByCode;
    window.ChartDataSet = &rows;
    window.show();
    EXPECT_EQ(window.ValueField, QStringLiteral("Payment"));
    EXPECT_EQ(window.CurrentChart()->style(), TraceStyle::Pie);
    EXPECT_FALSE(window.ListBox1->isEnabled());
    for (QToolButton *button : window.SpeedButtons)
        EXPECT_FALSE(button->isEnabled());
    ASSERT_EQ(window.CurrentChart()->points().size(), 2);
    // No date filter applies here, so the May bill counts: 100 + 900 + 7 - 50 = 957.
    EXPECT_EQ(window.CurrentChart()->points().at(0).value, 957);
    window.reject();
    // Closing the window also closes the data set it was given, although the fixture owns it.
    EXPECT_FALSE(rows.isActive());
}

INSTANTIATE_ON_BOTH_BACKENDS(TraceTest);

// Feeds three months that cross a year end, without a database, and checks their positions on the
// axis and the text of their value marks.
TEST(TracePoints, PositionsFallBackToTheRowOrderAndMarksGroupThousands)
{
    platform::DataSet rows;
    rows.defineFields({QStringLiteral("XLabel"), QStringLiteral("PeriodNumber"), QStringLiteral("Numb")},
                      {QMetaType::QString, QMetaType::Int, QMetaType::Double});
    const struct {
        const char *label;
        int period;
        double numb;
    } data[] = {{"2005-11", 11, 1234.6}, {"2005-12", 12, 0}, {"2006-1", 1, -3}};
    for (const auto &d : data) {
        rows.append();
        rows.setValue(QStringLiteral("XLabel"), QString::fromLatin1(d.label));
        rows.setValue(QStringLiteral("PeriodNumber"), d.period);
        rows.setValue(QStringLiteral("Numb"), d.numb);
        rows.post();
    }
    // The period numbers run 11, 12, 1 and so step back at the new year. Row numbers 1, 2, 3 are
    // used as positions instead, which keeps January 2006 after December 2005.
    const QList<TracePoint> points = TracePointsOf(rows, QStringLiteral("XLabel"), QStringLiteral("PeriodNumber"),
                                                   QStringLiteral("Numb"));
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.at(2).label, QStringLiteral("2006-1"));
    EXPECT_EQ(points.at(2).position, 3); // 2006-1 would fall on 2005-1
    // Marks are rounded to whole numbers and grouped, so 1234.6 becomes 1,235. A value of 0 gets
    // no mark, and a negative one keeps its sign.
    EXPECT_EQ(TraceMarkText(points.at(0).value), QStringLiteral("1,235"));
    EXPECT_EQ(TraceMarkText(points.at(1).value), QString());
    EXPECT_EQ(TraceMarkText(points.at(2).value), QStringLiteral("-3"));
}

// Stands for a workstation logged in to April 2005 with a report range of March and April. The
// windows read these globals, so they are set before a window is built.
class TraceWindowTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        DM = testing_support::OpenTestDataModule(testDb()).release();
        AccountSetName = testDb().accountSetName();
        PeriodYear = 2005;
        PeriodNumber = 4;
        LoginDate = QStringLiteral("2005-04-30");
        ReportDateFrom = QStringLiteral("2005-03-01");
        ReportDateTo = QStringLiteral("2005-04-30");
        // Replaces the search dialog's own run: it presses OK with the criteria as they stand and
        // returns the result, so no modal loop blocks the test.
        TFrmSearchItem::Runner = [](TFrmSearchItem &dialog) {
            dialog.PanelOk->click();
            return dialog.result();
        };
    }
    void TearDown() override
    {
        // The runner is static and would otherwise serve later tests. DM goes before the base
        // TearDown because it was opened on the test database.
        TFrmSearchItem::Runner = {};
        delete DM;
        DM = nullptr;
        AnalysisTest::TearDown();
    }
};

TEST_P(TraceWindowTest, MonthlyComparisonChartsOneWarePeriodByPeriod)
{
    TFrmMonthSell window;
    ASSERT_TRUE(window.OpenWithCriteria());
    // The comparison charts the current row of the grid, so the ware is located first.
    ASSERT_TRUE(window.GridDataSet()->locate(QStringLiteral("WareCode"), QStringLiteral("A01")));
    // The flag picks the measure: false compares quantities, true amounts, as the two titles show.
    const auto chart = window.PrepareComparison(false);
    ASSERT_TRUE(chart);
    chart->resize(900, 560);
    chart->show();
    EXPECT_EQ(chart->ChartTitle, QStringLiteral("阿莫西林胶囊 每月数量比较"));
    TTraceChart *bars = chart->CurrentChart();
    ASSERT_EQ(bars->style(), TraceStyle::VerticalBars);
    ASSERT_EQ(bars->points().size(), 2);
    EXPECT_EQ(bars->points().at(0).label, QStringLiteral("2005-3"));
    EXPECT_EQ(bars->points().at(1).label, QStringLiteral("2005-4"));
    EXPECT_DOUBLE_EQ(bars->points().at(0).value + bars->points().at(1).value, 14);
    // The marks stand in period order, 10 for March and 4 for April, which also gives the sum of
    // 14 above.
    EXPECT_EQ(bars->valueMarks(), (QStringList{"10", "4"}));
    EXPECT_EQ(bars->chart()->title(), chart->ChartTitle);

    // The screen a user sees; kept when RUVA_SCREENSHOT_DIR names a folder.
    const QByteArray folder = qgetenv("RUVA_SCREENSHOT_DIR");
    QCoreApplication::processEvents();
    // Goes through the five chart kinds and saves a picture of each, letting the events run after
    // the switch so that the new chart is laid out before it is grabbed.
    if (!folder.isEmpty())
        for (int kind = 0; kind < 5; ++kind) {
            chart->ListBox1->setCurrentRow(kind);
            QCoreApplication::processEvents();
            EXPECT_TRUE(chart->grab().save(
                QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("trace-%1.png").arg(kind))));
        }
    chart->ListBox1->setCurrentRow(0);

    const auto amounts = window.PrepareComparison(true);
    // FormShow() is called directly to fill the chart without putting a second window on the
    // screen.
    amounts->FormShow();
    EXPECT_EQ(amounts->ChartTitle, QStringLiteral("阿莫西林胶囊 每月金额比较"));
    EXPECT_NEAR(amounts->CurrentChart()->points().at(0).value, 110, 1e-6);
    chart->reject();
    EXPECT_FALSE(DM->QrySellCompMonth.isActive());
}

TEST_P(TraceWindowTest, AnEmptyGridChartsNoPointsUnderTheMeasureAlone)
{
    // Replaces the fixture's runner for this test and searches for a ware that does not exist;
    // TearDown clears it.
    TFrmSearchItem::Runner = [](TFrmSearchItem &dialog) {
        dialog.EditWare->setText(QStringLiteral("无此货品"));
        dialog.PanelOk->click();
        return dialog.result();
    };
    TFrmMonthStock window;
    ASSERT_TRUE(window.OpenWithCriteria());
    const auto chart = window.PrepareComparison(true);
    chart->FormShow();
    // The title is the ware's name, a space and the measure. With no current ware the name is
    // empty and the space stays in front.
    EXPECT_EQ(chart->ChartTitle, QStringLiteral(" 每月金额比较"));
    EXPECT_TRUE(chart->CurrentChart()->points().isEmpty());
}

TEST_P(TraceWindowTest, PeriodKindsReadTheDataModulesTraceRowsFromTheOpening)
{
    // Global, and cleared at the end of the test because the fixture's TearDown does not touch it.
    SystemStartDate = QStringLiteral("2005-01-01");
    db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, HappenDate, Subject, PaymentAndTax, Lsbz) "
                             "VALUES ('QTSRD', 1, '2005-04-09', '01', 35, 1)"));
    TFrmTrace window;
    window.ChartKind = TraceOtherIncome;
    window.ChartDataSet = &DM->QryTrace;
    window.FormShow();
    const QList<TracePoint> &points = window.CurrentChart()->points();
    // Three points are enough although the start date is 1 January: this fixture does not add
    // periods 1 and 2 as TraceTest does. The opening comes first and April, the login period,
    // last.
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.at(0).label, QStringLiteral("期初"));
    EXPECT_EQ(points.at(2).label, QStringLiteral("四月"));
    EXPECT_EQ(points.at(2).value, 35);
    EXPECT_TRUE(window.ChartTitle.isEmpty());
    window.reject();
    EXPECT_FALSE(DM->QryTrace.isActive());
    SystemStartDate.clear();
}

INSTANTIATE_ON_BOTH_BACKENDS(TraceWindowTest);

namespace {

// A chart window over a few prepared rows, shown offscreen.
struct PreparedChart
{
    // Fills four rows, numbered 1 to 4, and sets up the window completely before show(). The
    // period number serves as both label and position.
    PreparedChart(int kind = TracePrepared)
    {
        rows.defineFields({QStringLiteral("PeriodNumber"), QStringLiteral("Payment")},
                          {QMetaType::Int, QMetaType::Double});
        const double values[] = {120, 80, 45, 200};
        for (int i = 0; i < 4; ++i) {
            rows.append();
            rows.setValue(QStringLiteral("PeriodNumber"), i + 1);
            rows.setValue(QStringLiteral("Payment"), values[i]);
            rows.post();
        }
        window.ChartKind = kind;
        window.ChartDataSet = &rows;
        window.ChartTitle = QStringLiteral("收入");
        window.LabelField = window.PositionField = QStringLiteral("PeriodNumber");
        window.ValueField = QStringLiteral("Payment");
        window.resize(900, 560);
        window.show();
    }
    // Declared before the window so that it is destroyed after it; the window holds a pointer to
    // these rows.
    platform::DataSet rows;
    TFrmTrace window;
};

// True when no scroll button is disabled. A false result means that at least one is.
bool ScrollEnabled(const TFrmTrace &window)
{
    for (QToolButton *button : window.SpeedButtons)
        if (!button->isEnabled())
            return false;
    return true;
}

} // namespace

TEST(TraceWindow, ThePieDisablesScrollingAndCodeKindsOpenOnIt)
{
    PreparedChart prepared;
    TFrmTrace &window = prepared.window;
    EXPECT_EQ(window.ListBox1->currentItem()->text(), QStringLiteral("垂直柱状"));
    EXPECT_EQ(window.ListBox1->count(), 5);
    EXPECT_TRUE(ScrollEnabled(window));
    window.ListBox1->setCurrentRow(2);
    EXPECT_EQ(window.CurrentChart()->style(), TraceStyle::Pie);
    EXPECT_FALSE(ScrollEnabled(window));
    // The turning bar changes its value with the kind: 315 for the pie, and 360 again once the
    // bars are back.
    EXPECT_EQ(window.ScrollBar3->value(), 315); // a pie turns by its elevation
    window.ListBox1->setCurrentRow(0);
    EXPECT_TRUE(ScrollEnabled(window));
    EXPECT_EQ(window.ScrollBar3->value(), 360);
    // The remaining kinds must draw the same four points; switching the style does not lose data.
    for (int row : {1, 3, 4}) {
        window.ListBox1->setCurrentRow(row);
        EXPECT_EQ(window.CurrentChart()->points().size(), 4) << row;
    }
}

TEST(TraceWindow, DepthTicksTurningZoomAndReset)
{
    PreparedChart prepared;
    TFrmTrace &window = prepared.window;
    TTraceChart *chart = window.CurrentChart();
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_EQ(window.Timer1->interval(), 300);
    QList<int> depths;
    // Calls the timer's handler directly, which gives six exact steps without waiting. The depth
    // goes up by one from 95 and wraps from 99 to 2.
    for (int i = 0; i < 6; ++i) {
        window.Timer1Timer();
        depths << chart->depth();
    }
    EXPECT_EQ(depths, (QList<int>{96, 97, 98, 99, 2, 3}));
    EXPECT_EQ(window.ScrollBar2->value(), 95); // the depth bar does not follow

    // Turning leaves the straight view; without 3D the bars are off and the
    // rotation stays.
    const QPointF straight = chart->depthOffset();
    window.ScrollBar3->setValue(250);
    EXPECT_FALSE(chart->orthogonal());
    EXPECT_EQ(chart->rotation(), 250);
    EXPECT_NE(chart->depthOffset(), straight);
    window.CheckBox1->click();
    EXPECT_FALSE(window.ScrollBar2->isEnabled());
    EXPECT_FALSE(window.ScrollBar3->isEnabled());
    EXPECT_TRUE(chart->depthOffset().isNull());
    // Setting a value from code works on a disabled bar too, so this shows that the chart itself
    // ignores the turn while 3D is off.
    window.ScrollBar3->setValue(300);
    EXPECT_EQ(chart->rotation(), 250);

    window.CheckBox2->click();
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_FALSE(window.ScrollBar1->isEnabled());
    // The speed bar behaves differently: with the timer stopped and the bar disabled, a new value
    // still sets the interval for the next start.
    window.ScrollBar1->setValue(700);
    EXPECT_EQ(window.Timer1->interval(), 700);

    // Kept as a copy of the untouched range; the zoom and scroll checks compare with it, and both
    // resets must return to it exactly.
    const auto full = chart->axisRange(Qt::Vertical);
    EXPECT_FALSE(window.PanelRet->isEnabled());
    window.PanelZIn->click();
    EXPECT_TRUE(window.PanelRet->isEnabled());
    const auto zoomed = chart->axisRange(Qt::Vertical);
    EXPECT_LT(zoomed.second - zoomed.first, full.second - full.first);
    window.PanelRetClick();
    EXPECT_FALSE(window.PanelRet->isEnabled());
    EXPECT_EQ(chart->axisRange(Qt::Vertical), full);

    // The second scroll button lowers the value axis by a tenth of its range.
    window.SpeedButtons.at(1)->click();
    const auto scrolled = chart->axisRange(Qt::Vertical);
    // On a range of 200, for example, the lower end must drop by 20, within a tolerance of 2.
    // Scrolling enables the reset button just as zooming does.
    EXPECT_NEAR(scrolled.first - full.first, -(full.second - full.first) / 10, (full.second - full.first) / 100);
    EXPECT_TRUE(window.PanelRet->isEnabled());
    window.PanelRetClick();
    EXPECT_EQ(chart->axisRange(Qt::Vertical), full);
}

// Declines the print question once and then accepts it, printing to a PDF whose page size is read
// back from the file.
TEST(TraceWindow, PrintsLandscapeAfterTheQuestion)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    PreparedChart prepared;
    // This test has no fixture, so it sets up the prompt seam itself and resets it at the end.
    platform::PromptSeam::reset();
    platform::PromptSeam::setScripted(true);
    platform::PromptSeam::queueAnswer(2); // 取消
    prepared.window.PanelPrint->click();
    EXPECT_FALSE(QFile::exists(pdf));
    // Answers are used in the order queued: the first accepts the question, the second gives the
    // file to print to.
    platform::PromptSeam::queueAnswer(1);
    platform::PromptSeam::queueAnswer(pdf);
    prepared.window.PanelPrint->click();
    EXPECT_TRUE(platform::PromptSeam::shownTexts().contains(QStringLiteral("是否将要打印当前图形分析?")));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int box = bytes.indexOf("/MediaBox");
    ASSERT_GE(box, 0);
    // Turns text such as "/MediaBox [0 0 842 595]" into words. Word 0 is the key, 1 and 2 are the
    // lower left corner, and 3 and 4 the width and height, which is why at least five words are
    // required.
    const QList<QByteArray> numbers =
        bytes.mid(box, bytes.indexOf(']', box) - box).replace('[', ' ').simplified().split(' ');
    ASSERT_GE(numbers.size(), 5);
    EXPECT_GT(numbers.at(3).toDouble(), numbers.at(4).toDouble()); // wider than high
    platform::PromptSeam::reset();
}
