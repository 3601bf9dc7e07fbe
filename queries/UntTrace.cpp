/*
 * Draws the points of ChartDataSet in one of five chart styles, which can be zoomed, turned,
 * animated and printed. The first show runs FormShow, which may open the data set itself, and then
 * ApplyChartKind, which loads the points into the chosen chart. Each style has its own chart with
 * its own view settings, so ShowViewState copies those of the current chart to the shared controls
 * after a switch. The data set stays open until done, because each switch reads the points again.
 */
#include "queries/UntTrace.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportPrompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position is the link between the lists: it must match chartNames, the page order in m_charts
// and the texts FormShow puts in ListBox1, since ApplyChartKind takes the chart by list row.
const TraceStyle Styles[] = {TraceStyle::VerticalBars, TraceStyle::HorizontalBars, TraceStyle::Pie,
                             TraceStyle::Arrows, TraceStyle::Bubbles};

QScrollBar *HorizontalBar(QWidget *parent, const QString &name, int low, int high, int position)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    // The range comes before the value, since a scroll bar clamps its value to the range. With the
    // default upper end of 99, a value of 300 would be cut to 99.
    bar->setRange(low, high);
    bar->setValue(position);
    bar->setMinimumWidth(150);
    return bar;
}

} // namespace

TFrmTrace::TFrmTrace(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTrace"));
    setWindowTitle(QStringLiteral("图形分析"));

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("图形类型："), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMaximumHeight(110);
    side->addWidget(ListBox1);
    CheckBox1 = new QCheckBox(QStringLiteral("3&D:"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    side->addWidget(CheckBox1);
    ScrollBar2 = HorizontalBar(this, QStringLiteral("ScrollBar2"), 1, 100, 95);
    side->addWidget(ScrollBar2);
    side->addWidget(new QLabel(QStringLiteral("旋转："), this));
    ScrollBar3 = HorizontalBar(this, QStringLiteral("ScrollBar3"), 240, 390, 360);
    side->addWidget(ScrollBar3);
    CheckBox2 = new QCheckBox(QStringLiteral("动态(&A)"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    side->addWidget(CheckBox2);
    ScrollBar1 = HorizontalBar(this, QStringLiteral("ScrollBar1"), 1, 1000, 300);
    ScrollBar1->setSingleStep(25);
    ScrollBar1->setPageStep(100);
    auto *speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(QStringLiteral("快"), this));
    speedRow->addWidget(ScrollBar1, 1);
    speedRow->addWidget(new QLabel(QStringLiteral("慢"), this));
    side->addLayout(speedRow);
    side->addStretch();

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    const char *chartNames[] = {"DBChart1", "DBChart2", "DBChart3", "DBChart5", "DBChart6"};
    for (int i = 0; i < 5; ++i) {
        auto *chart = new TTraceChart(Styles[i], Notebook1);
        chart->setObjectName(QString::fromLatin1(chartNames[i]));
        Notebook1->addWidget(chart);
        m_charts << chart;
        // A zoom dragged with the mouse is undone by "重置(&R)" as well.
        connect(chart->chart(), &QChart::plotAreaChanged, this, [this, chart] {
            // The plot area also changes when the window is resized, so the zoom itself is tested.
            // Charts on hidden pages are ignored, because the reset button acts on the current
            // one.
            if (chart == CurrentChart() && chart->chart()->isZoomed())
                EnableReset(true);
        });
    }

    auto *controls = new QHBoxLayout;
    m_scrollPanel = new QWidget(this);
    m_scrollPanel->setObjectName(QStringLiteral("PanelScroll"));
    auto *scrollRow = new QHBoxLayout(m_scrollPanel);
    scrollRow->setContentsMargins(0, 0, 0, 0);
    // The order right, down, up, left matches the two tables in SpeedButtonClick, which are read
    // with the same index. Index 1, down, gives a vertical scroll of -10.
    const Qt::ArrowType arrows[] = {Qt::RightArrow, Qt::DownArrow, Qt::UpArrow, Qt::LeftArrow};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(m_scrollPanel);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        button->setArrowType(arrows[i]);
        button->setFixedSize(30, 26);
        connect(button, &QToolButton::clicked, this, [this, i] { SpeedButtonClick(i); });
        scrollRow->addWidget(button);
        SpeedButtons << button;
    }
    controls->addWidget(m_scrollPanel);
    controls->addStretch();
    auto addPanel = [this, controls](const QString &caption, const QString &name, std::function<void()> click) {
        auto *panel = new TKvPanel(caption, this);
        panel->setObjectName(name);
        panel->setColorFamily(WindowFamily::Dialog);
        connect(panel, &QPushButton::clicked, this, [click = std::move(click)] { platform::Application::runGuarded(click); });
        controls->addWidget(panel);
        return panel;
    };
    PanelRet = addPanel(QStringLiteral("重置(&R)"), QStringLiteral("PanelRet"), [this] { PanelRetClick(); });
    PanelZOut = addPanel(QStringLiteral("缩小(&O)"), QStringLiteral("PanelZOut"), [this] { PanelZoomClick(0.8); });
    PanelZIn = addPanel(QStringLiteral("放大(&I)"), QStringLiteral("PanelZIn"), [this] { PanelZoomClick(1.2); });

    auto *chartColumn = new QVBoxLayout;
    chartColumn->addWidget(Notebook1, 1);
    chartColumn->addLayout(controls);

    auto *body = new QHBoxLayout;
    body->addLayout(side);
    body->addLayout(chartColumn, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *bottomPanels = controls;
    controls = bottom;
    PanelPrint = addPanel(QStringLiteral("打印(&P)"), QStringLiteral("PanelPrint"), [this] { PanelPrintClick(); });
    PanelClose = addPanel(QStringLiteral("退 出(&Q)"), QStringLiteral("PanelClose"), [this] { reject(); });
    controls = bottomPanels;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    // The speed bar starts at the timer's interval.
    ScrollBar1->setValue(Timer1->interval());
    connect(Timer1, &QTimer::timeout, this, &TFrmTrace::Timer1Timer);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFrmTrace::ListBox1Click);
    // setChecked does not emit clicked, so ShowViewState can tick the box without calling back.
    // The scroll bars use valueChanged, which also fires for setValue, and need m_showingState for
    // that.
    connect(CheckBox1, &QCheckBox::clicked, this, &TFrmTrace::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TFrmTrace::CheckBox2Click);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int depth) {
        if (!m_showingState && CurrentChart())
            CurrentChart()->setDepth(depth);
    });
    connect(ScrollBar3, &QScrollBar::valueChanged, this, [this](int position) {
        TTraceChart *chart = CurrentChart();
        if (m_showingState || !chart || !ScrollBar3->isEnabled())
            return;
        // Turning the chart leaves the orthogonal view that ApplyChartKind sets. The one bar
        // serves as elevation for the pie and as rotation for the other styles.
        chart->setOrthogonal(false);
        if (chart->style() == TraceStyle::Pie)
            chart->setElevation(position);
        else
            chart->setRotation(position);
    });
    // The value is the interval in milliseconds, so a larger one is slower, as the labels at the
    // two ends of the bar say.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int interval) { Timer1->setInterval(interval); });
    InstallFormKeyDown(this);
    resize(860, 560);
}

TTraceChart *TFrmTrace::Chart(TraceStyle style) const
{
    for (TTraceChart *chart : m_charts)
        if (chart->style() == style)
            return chart;
    return nullptr;
}

// Several callers use the result without a null test. That holds because the constructor adds five
// charts and no other pages.
TTraceChart *TFrmTrace::CurrentChart() const
{
    return qobject_cast<TTraceChart *>(Notebook1->currentWidget());
}

void TFrmTrace::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmTrace::FormShow()
{
    // A show event can come again after the window has been hidden, and the setup must not run
    // twice.
    if (m_shown)
        return;
    m_shown = true;
    ApplyWindowColors(this, WindowFamily::Dialog);
    EnableReset(false);
    Timer1->start();
    // The test relies on the kinds from TraceOtherIncome to TraceExpensesByCode being consecutive,
    // with the period kinds up to TraceExpenses first. For these the data is opened here and the
    // field names are overwritten; for other kinds both must be set before the window is shown.
    if (ChartKind >= TraceOtherIncome && ChartKind <= TraceExpensesByCode && ChartDataSet) {
        platform::Application::runGuarded([this] {
            if (ChartKind <= TraceExpenses)
                OpenTracePeriods(*ChartDataSet, ChartKind, PeriodYear, PeriodNumber, SystemStartDate);
            else
                OpenTraceCodes(*ChartDataSet, ChartKind, ChartFilters);
        });
        LabelField = QStringLiteral("PeriodNumber");
        PositionField = QStringLiteral("PeriodNumber");
        ValueField = QStringLiteral("Payment");
    }
    // Filling the list and setting its row would emit currentRowChanged, and m_shown is already
    // true, so ListBox1Click would load the chart early. The blocker prevents this, and
    // ApplyChartKind is called once at the end.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    ListBox1->addItems({QStringLiteral("垂直柱状"), QStringLiteral("水平柱状"), QStringLiteral("圆饼"),
                        QStringLiteral("箭"), QStringLiteral("泡沫")});
    const bool byCode = ChartKind == TraceIncomeByCode || ChartKind == TraceExpensesByCode;
    // Figures by code start as a pie, row 2 of the list, and the list is locked so that the user
    // cannot change the style.
    ListBox1->setCurrentRow(byCode ? 2 : 0);
    ListBox1->setEnabled(!byCode);
    ApplyChartKind();
}

void TFrmTrace::ListBox1Click(int row)
{
    if (row >= 0 && m_shown)
        ApplyChartKind();
}

void TFrmTrace::ApplyChartKind()
{
    // No selection gives row -1, which the bound turns into 0, the vertical bars.
    const int row = qBound(0, ListBox1->currentRow(), 4);
    TTraceChart *chart = m_charts.at(row);
    Notebook1->setCurrentWidget(chart);
    QList<TracePoint> points;
    if (ChartDataSet)
        points = TracePointsOf(*ChartDataSet, LabelField, PositionField, ValueField);
    chart->setPoints(points, ChartTitle);
    EnableScrolling(chart->style() != TraceStyle::Pie);
    EnableReset(false);
    chart->setOrthogonal(true);
    ShowViewState();
}

void TFrmTrace::ShowViewState()
{
    TTraceChart *chart = CurrentChart();
    // setValue fires valueChanged at once, and without the flag the handlers would write the bar
    // values back to the chart. A rotation of 200, say, would be clamped to 240 by the bar and
    // then forced on the chart, and the orthogonal view would be lost.
    m_showingState = true;
    CheckBox1->setChecked(chart->view3D());
    ScrollBar2->setValue(chart->depth());
    ScrollBar2->setEnabled(chart->view3D());
    ScrollBar3->setValue(chart->style() == TraceStyle::Pie ? chart->elevation() : chart->rotation());
    ScrollBar3->setEnabled(chart->view3D());
    m_showingState = false;
}

void TFrmTrace::EnableScrolling(bool enabled)
{
    m_scrollPanel->setEnabled(enabled);
    for (QToolButton *button : SpeedButtons)
        button->setEnabled(enabled);
}

void TFrmTrace::EnableReset(bool enabled)
{
    PanelRet->setEnabled(enabled);
    PanelRet->refreshColors();
}

void TFrmTrace::CheckBox1Click()
{
    CurrentChart()->setView3D(CheckBox1->isChecked());
    ScrollBar2->setEnabled(CheckBox1->isChecked());
    ScrollBar3->setEnabled(CheckBox1->isChecked());
}

void TFrmTrace::CheckBox2Click()
{
    if (CheckBox2->isChecked())
        Timer1->start();
    else
        Timer1->stop();
    ScrollBar1->setEnabled(Timer1->isActive());
}

void TFrmTrace::Timer1Timer()
{
    // The depth climbs to 99 and starts again at 2; the depth bar stays.
    TTraceChart *chart = CurrentChart();
    // At 99 the tick sets 1 and then adds 1, so 2 follows. Testing for 99 or more also covers 100,
    // which the depth bar can set.
    if (chart->depth() >= 99)
        chart->setDepth(1);
    chart->setDepth(chart->depth() + 1);
}

// The factors in use, 1.2 and 0.8, multiply to 0.96, not 1, so a step in and a step out are not
// treated as cancelling out, and the reset button is enabled after either.
void TFrmTrace::PanelZoomClick(double factor)
{
    PanelClose->setFocus();
    CurrentChart()->zoomBy(factor);
    EnableReset(true);
}

void TFrmTrace::PanelRetClick()
{
    // Focus moves away first, since the reset button is about to be disabled.
    PanelClose->setFocus();
    CurrentChart()->undoZoom();
    EnableReset(false);
}

void TFrmTrace::SpeedButtonClick(int index)
{
    if (CurrentChart()->style() == TraceStyle::Pie)
        return;
    const Qt::Orientation orientations[] = {Qt::Horizontal, Qt::Vertical, Qt::Vertical, Qt::Horizontal};
    const int percents[] = {10, -10, 10, -10};
    CurrentChart()->scrollBy(orientations[index], percents[index]);
    EnableReset(true);
}

void TFrmTrace::PanelPrintClick()
{
    if (ShowMsgBox(windowTitle(), QStringLiteral("Q"), QStringLiteral("是否将要打印当前图形分析?"), QStringLiteral("确定"),
                   QStringLiteral("取消"))
        != 1)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (!platform::report::takeDefaultPrinter(printer)) {
        ShowMsgBox(windowTitle(), QStringLiteral("I"), QStringLiteral("没有安装打印机，无法打印当前图形！"), QStringLiteral("确定"));
        return;
    }
    if (!PrintChart(printer))
        ShowMsgBox(windowTitle(), QStringLiteral("I"), QStringLiteral("打印失败，请检查打印机！"), QStringLiteral("确定"));
}

// Prints the current chart on a landscape page. The orientation is set before begin and restored
// after end, since Qt wants the page layout settled before painting starts; restoring it matters
// because the printer belongs to the caller. The result says whether painting could start, not
// whether the page came out.
bool TFrmTrace::PrintChart(QPrinter &printer)
{
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    const bool begun = painter.begin(&printer);
    if (begun) {
        CurrentChart()->renderChart(painter, QRectF(painter.viewport()));
        painter.end();
    }
    printer.setPageOrientation(before);
    return begun;
}

// The timer stops so that no tick animates a closed window. ChartDataSet is closed here even when
// it was opened outside this window.
void TFrmTrace::done(int result)
{
    Timer1->stop();
    if (ChartDataSet)
        ChartDataSet->close();
    QDialog::done(result);
}
