/*
 * Draws one list of labelled points as bars, pie, arrows or bubbles with Qt Charts, then lays its
 * own graphics items over the result. setPoints builds the series and axes from scratch and ends
 * in updateOverlays, which maps the stored points to pixels and rebuilds shadows, marks, arrows
 * and bubbles. Changes of the plot area, a value axis range, the widget size or a 3D setting lead
 * back to updateOverlays, so no overlay is ever moved, only replaced. The overlay geometry relies
 * on the same bar width and pie size as the series, so these must change together.
 */
#include "queries/TraceChart.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtMath>

namespace {

// Above the plot area and its grid, below the series; marks and arrows above.
constexpr double ShadowZ = 3.5;
constexpr double MarkZ = 20;
// The share of a category's slot that a bar fills, used by the series and by the overlay geometry
// alike: with 0.3, bar 2 spans 1.85 to 2.15 on the category axis.
constexpr double BarWidth = 0.3;

const QColor ArrowColor(221, 221, 221);

// Each point its own colour, the series' own first.
QColor PointColor(TraceStyle style, int index)
{
    static const QList<QColor> palette{QColor(220, 40, 40),  QColor(40, 160, 60),  QColor(240, 200, 30),
                                       QColor(40, 90, 200),  QColor(230, 120, 20), QColor(140, 60, 170),
                                       QColor(20, 160, 170), QColor(200, 60, 140), QColor(120, 140, 30),
                                       QColor(90, 90, 90),   QColor(160, 100, 60), QColor(60, 170, 230)};
    // The twelve colours start over when they run out: horizontal bar 11 gives (1 + 11) % 12 = 0,
    // the first colour again.
    const int first = style == TraceStyle::HorizontalBars ? 1 : style == TraceStyle::Pie ? 2 : 0;
    return palette.at((first + index) % palette.size());
}

bool isBars(TraceStyle style)
{
    return style == TraceStyle::VerticalBars || style == TraceStyle::HorizontalBars;
}

// Labels of a category axis must differ; repeated ones get a trailing blank.
QStringList DistinctLabels(const QList<TracePoint> &points)
{
    QStringList labels;
    for (const TracePoint &point : points) {
        QString label = point.label;
        while (labels.contains(label))
            label += QLatin1Char(' ');
        labels << label;
    }
    return labels;
}

// Zero is part of the range whatever the values, since bars and arrows are drawn from or to it,
// and 12 % of the span is added only on a side that has values. Values 50 and 100 give 0 to 112;
// -20 and 80 give -32 to 92. With no points, or only zeros, the range is 0 to 1.12.
QPair<double, double> ValueRange(const QList<TracePoint> &points)
{
    double low = 0;
    double high = 0;
    for (const TracePoint &point : points) {
        low = qMin(low, point.value);
        high = qMax(high, point.value);
    }
    if (low == high)
        high = low + 1;
    const double margin = (high - low) * 0.12;
    return {low < 0 ? low - margin : 0, high > 0 ? high + margin : 0};
}

QString AxisFormat(double span)
{
    return span >= 10 ? QStringLiteral("%.0f") : QStringLiteral("%.2f");
}

QValueAxis *ValueAxisFor(const QList<TracePoint> &points)
{
    auto *axis = new QValueAxis;
    const auto range = ValueRange(points);
    axis->setRange(range.first, range.second);
    // This may widen the range to round tick values, so the label format is chosen from the axis
    // afterwards, not from the computed range.
    axis->applyNiceNumbers();
    axis->setLabelFormat(AxisFormat(axis->max() - axis->min()));
    return axis;
}

} // namespace

// Rounds before testing for zero, so 0.4 gets no text either, while 1234.5 becomes 1,235. The
// fixed English locale keeps the comma whatever the user's settings.
QString TraceMarkText(double value)
{
    const qint64 rounded = qRound64(value);
    if (rounded == 0)
        return {};
    return QLocale(QLocale::English).toString(rounded);
}

TTraceChart::TTraceChart(TraceStyle style, QWidget *parent)
    : QChartView(parent)
    , m_style(style)
{
    setRenderHint(QPainter::Antialiasing);
    QChart *view = chart();
    view->setAnimationDuration(4 * 60);
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, QColor(255, 255, 255));
    background.setColorAt(1, QColor(198, 214, 240));
    view->setBackgroundBrush(background);
    view->setBackgroundRoundness(0);
    if (style != TraceStyle::Pie) {
        view->setPlotAreaBackgroundBrush(Qt::white);
        view->setPlotAreaBackgroundVisible(true);
        setRubberBand(QChartView::RectangleRubberBand);
    }
    QFont title = view->titleFont();
    title.setPointSize(13);
    title.setBold(true);
    view->setTitleFont(title);
    view->setTitleBrush(QColor(0, 0, 200));
    connect(view, &QChart::plotAreaChanged, this, &TTraceChart::updateOverlays);
}

void TTraceChart::setPoints(const QList<TracePoint> &points, const QString &title)
{
    m_points = points;
    m_moved = false;
    QChart *view = chart();
    // zoomBy leaves animations on; they are turned off so that the new series appear at once, in
    // step with the overlays, which are not animated.
    view->setAnimationOptions(QChart::NoAnimation);
    clearOverlays();
    view->removeAllSeries();
    // removeAxis hands the axis back to the caller, so it must be deleted here or each refill
    // would leave the old ones behind.
    for (QAbstractAxis *axis : view->axes())
        view->removeAxis(axis), delete axis;
    view->setTitle(title);
    const QStringList labels = DistinctLabels(points);

    switch (m_style) {
    case TraceStyle::VerticalBars:
    case TraceStyle::HorizontalBars: {
        const bool vertical = m_style == TraceStyle::VerticalBars;
        // One set per bar, each holding only its own bar, gives each bar its
        // own colour and legend entry.
        QAbstractBarSeries *series = vertical ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                              : new QHorizontalStackedBarSeries;
        series->setBarWidth(BarWidth);
        for (int i = 0; i < points.size(); ++i) {
            auto *set = new QBarSet(points.at(i).label);
            // The zeros keep every set as long as the category list, and stacking gives them no
            // room: 5, 7, 9 become (5,0,0), (0,7,0), (0,0,9). Each bar so stays centred on its
            // category, where updateOverlays expects it.
            for (int j = 0; j < points.size(); ++j)
                set->append(i == j ? points.at(i).value : 0.0);
            set->setColor(PointColor(m_style, i));
            set->setBorderColor(PointColor(m_style, i).darker(140));
            series->append(set);
        }
        view->addSeries(series);
        auto *categories = new QBarCategoryAxis;
        categories->append(labels);
        QValueAxis *values = ValueAxisFor(points);
        view->addAxis(categories, vertical ? Qt::AlignBottom : Qt::AlignLeft);
        view->addAxis(values, vertical ? Qt::AlignLeft : Qt::AlignBottom);
        series->attachAxis(categories);
        series->attachAxis(values);
        view->legend()->setVisible(!points.isEmpty());
        view->legend()->setAlignment(Qt::AlignRight);
        break;
    }
    case TraceStyle::Pie: {
        auto *series = new QPieSeries;
        series->setPieSize(0.62);
        // Slices are sized by absolute value, as a pie cannot show a negative part: 30 and -10
        // give 75.0% and 25.0%. A total of zero gives shares of 0 instead of a division by zero.
        double total = 0;
        for (const TracePoint &point : points)
            total += qAbs(point.value);
        for (int i = 0; i < points.size(); ++i) {
            const double share = total == 0 ? 0 : 100.0 * qAbs(points.at(i).value) / total;
            auto *slice = series->append(points.at(i).label + QStringLiteral("  ")
                                             + QString::number(share, 'f', 1) + QLatin1Char('%'),
                                         qAbs(points.at(i).value));
            slice->setColor(PointColor(m_style, i));
            slice->setBorderColor(Qt::black);
            slice->setLabelVisible(true);
        }
        view->addSeries(series);
        view->legend()->setVisible(false);
        break;
    }
    case TraceStyle::Arrows:
    case TraceStyle::Bubbles: {
        auto *series = new QScatterSeries;
        for (int i = 0; i < points.size(); ++i)
            series->append(points.at(i).position, points.at(i).value);
        // Arrows and bubbles are drawn over the chart (Qt's per-point marker
        // sizes misplace the markers); the points only span the axes.
        series->setColor(Qt::transparent);
        series->setBorderColor(Qt::transparent);
        series->setMarkerSize(1);
        view->addSeries(series);
        auto *positions = new QCategoryAxis;
        positions->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // One unit is left free on both sides so that the outer arrows and bubbles do not sit on
        // the edge: positions 1 to 3 give 0 to 4. The first point replaces these starting bounds,
        // which serve only an empty list.
        double low = 0;
        double high = 1;
        for (int i = 0; i < points.size(); ++i) {
            // A category is accepted only if its value lies above the previous one's, so the
            // positions have to rise, as TracePointsOf gives them.
            positions->append(labels.at(i), points.at(i).position);
            low = i == 0 ? points.at(i).position : qMin(low, points.at(i).position);
            high = i == 0 ? points.at(i).position : qMax(high, points.at(i).position);
        }
        positions->setRange(low - 1, high + 1);
        positions->setStartValue(low - 1);
        QValueAxis *values = ValueAxisFor(points);
        view->addAxis(positions, Qt::AlignBottom);
        view->addAxis(values, Qt::AlignLeft);
        series->attachAxis(positions);
        series->attachAxis(values);
        view->legend()->setVisible(false);
        break;
    }
    }
    connectAxes();
    updateOverlays();
}

// Has to run after every refill, since the connections end with the deleted axes. QCategoryAxis is
// a QValueAxis too, so arrows and bubbles follow both axes; for bars only the value axis matches.
void TTraceChart::connectAxes()
{
    for (QAbstractAxis *axis : chart()->axes())
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &TTraceChart::updateOverlays);
}

void TTraceChart::setView3D(bool on)
{
    m_view3D = on;
    updateOverlays();
}

void TTraceChart::setDepth(int depth)
{
    m_depth = qBound(1, depth, 100);
    updateOverlays();
}

void TTraceChart::setRotation(int rotation)
{
    m_rotation = rotation;
    updateOverlays();
}

void TTraceChart::setElevation(int elevation)
{
    m_elevation = elevation;
    updateOverlays();
}

void TTraceChart::setOrthogonal(bool orthogonal)
{
    m_orthogonal = orthogonal;
    updateOverlays();
}

// A null point means no shadow to addShadow and no lift to addMark. The length is a share of the
// shorter plot side: depth 95 on a 400 by 300 plot gives 0.95 * 300 * 0.06 = 17.1 pixels.
QPointF TTraceChart::depthOffset() const
{
    if (!m_view3D)
        return {};
    const QRectF plot = chart()->plotArea();
    const double length = m_depth / 100.0 * qMin(plot.width(), plot.height()) * (m_style == TraceStyle::Pie ? 0.09 : 0.06);
    // Seen straight on, the depth runs up and to the right (a pie's down);
    // turning the view swings it about that direction.
    double degrees = m_style == TraceStyle::Pie ? -90.0 : 45.0;
    // At rotation 360 this gives 45 degrees and at elevation 315 it gives -90, the same as the
    // orthogonal view, so the shadow does not jump when the mode is switched at these settings.
    if (!m_orthogonal)
        degrees = m_style == TraceStyle::Pie ? -(m_elevation - 225.0) : m_rotation - 315.0;
    const double radians = qDegreesToRadians(degrees);
    return {length * qCos(radians), -length * qSin(radians)};
}

void TTraceChart::zoomBy(double factor)
{
    chart()->setAnimationOptions(QChart::SeriesAnimations | QChart::GridAxisAnimations);
    chart()->zoom(factor);
    m_moved = true;
}

void TTraceChart::undoZoom()
{
    chart()->zoomReset();
    // A scroll is no zoom to Qt Charts: the axes go back to their full ranges.
    setPoints(m_points, chart()->title());
}

// QChart::scroll wants pixels, so the percentage is taken from the plot size: 25 on a plot 400
// pixels wide moves by 100.
void TTraceChart::scrollBy(Qt::Orientation orientation, int percent)
{
    const QRectF plot = chart()->plotArea();
    if (orientation == Qt::Horizontal)
        chart()->scroll(plot.width() * percent / 100.0, 0);
    else
        chart()->scroll(0, plot.height() * percent / 100.0);
    m_moved = true;
}

// The category side of a bar chart has no value axis and gives 0, 0, as a pie does.
QPair<double, double> TTraceChart::axisRange(Qt::Orientation orientation) const
{
    for (QAbstractAxis *axis : chart()->axes(orientation))
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            return {values->min(), values->max()};
    return {0, 0};
}

QStringList TTraceChart::valueMarks() const
{
    return m_marks;
}

void TTraceChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    updateOverlays();
}

// The items are children of the chart, and deleting one also takes it off the scene. The list must
// be emptied with them, or the next call would delete the same items again.
void TTraceChart::clearOverlays()
{
    qDeleteAll(m_overlays);
    m_overlays.clear();
    m_marks.clear();
}

void TTraceChart::addShadow(const QPainterPath &shape, const QColor &color)
{
    const QPointF offset = depthOffset();
    if (offset.isNull())
        return;
    // The shape swept along the depth: its side faces show behind it.
    QPainterPath swept = shape;
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
        swept = swept.united(shape.translated(offset * i / steps));
    auto *item = new QGraphicsPathItem(swept, chart());
    item->setBrush(color);
    item->setPen(QPen(color.darker(130), 1));
    item->setZValue(ShadowZ);
    m_overlays << item;
}

void TTraceChart::addMark(const QPointF &anchor, const QString &text, bool above)
{
    if (text.isEmpty())
        return;
    m_marks << text;
    auto *label = new QGraphicsSimpleTextItem(text);
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    const QRectF bounds = label->boundingRect().adjusted(-3, -1, 3, 1);
    const QPointF lift = depthOffset();
    // Above, the box is centred and ends 6 pixels over the anchor, raised further by an upward
    // shadow: anchor 100, height 16 and lift -12 give a top of 66. Beside the anchor, a shadow to
    // the right pushes the box out in the same way.
    QPointF topLeft = above ? QPointF(anchor.x() - bounds.width() / 2, anchor.y() - bounds.height() - 6 + qMin(0.0, lift.y()))
                            : QPointF(anchor.x() + 6 + qMax(0.0, lift.x()), anchor.y() - bounds.height() / 2);
    auto *box = new QGraphicsRectItem(QRectF(topLeft, bounds.size()), chart());
    box->setBrush(QColor(255, 255, 225));
    box->setPen(QPen(QColor(128, 128, 128)));
    box->setZValue(MarkZ);
    // The box holds chart coordinates in its rectangle and stays at position 0, 0, so its child is
    // placed in chart coordinates as well. The label is deleted with the box, so only the box is
    // listed.
    label->setParentItem(box);
    label->setPos(topLeft + QPointF(3, 1));
    m_overlays << box;
}

// Builds a seven-point outline from the unit vector along the line and the one across it: a shaft
// 6 pixels wide and a head 18 wide, with its tip at the second point.
void TTraceChart::addArrow(const QPointF &from, const QPointF &to)
{
    const QLineF line(from, to);
    // A value at or near zero leaves no length to draw; returning here also keeps the divisions
    // below from a zero length.
    if (line.length() < 1)
        return;
    const QPointF along = (to - from) / line.length();
    const QPointF across(-along.y(), along.x());
    // Short arrows get a shorter head so that some shaft remains: length 10 gives 6, and from
    // about 24 on it stays 14.
    const double head = qMin(14.0, line.length() * 0.6);
    const QPointF neck = to - along * head;
    QPainterPath path;
    path.moveTo(from + across * 3);
    path.lineTo(neck + across * 3);
    path.lineTo(neck + across * 9);
    path.lineTo(to);
    path.lineTo(neck - across * 9);
    path.lineTo(neck - across * 3);
    path.lineTo(from - across * 3);
    path.closeSubpath();
    addShadow(path, QColor(150, 150, 150));
    auto *item = new QGraphicsPathItem(path, chart());
    item->setBrush(ArrowColor);
    item->setPen(QPen(QColor(120, 120, 120), 1));
    item->setZValue(MarkZ - 1);
    m_overlays << item;
}

void TTraceChart::updateOverlays()
{
    clearOverlays();
    QChart *view = chart();
    // The plot area may change while setPoints has removed the old series and not yet added the
    // new one; mapping needs a series, so nothing is drawn then.
    if (view->series().isEmpty() || m_points.isEmpty())
        return;
    QAbstractSeries *series = view->series().first();
    const QRectF plot = view->plotArea();
    auto visible = [&plot](const QPointF &point) { return plot.adjusted(-1, -1, 1, 1).contains(point); };
    switch (m_style) {
    case TraceStyle::VerticalBars:
    case TraceStyle::HorizontalBars: {
        const bool vertical = m_style == TraceStyle::VerticalBars;
        for (int i = 0; i < m_points.size(); ++i) {
            const double value = m_points.at(i).value;
            // Category i is centred on i, so two opposite corners, one on the zero line and one at
            // the value, give the bar's rectangle. Either side may come out negative, hence
            // normalized(); the cut to the plot keeps a zoomed bar's shadow from starting outside
            // it.
            const QPointF base = vertical ? view->mapToPosition(QPointF(i - BarWidth / 2, 0), series)
                                          : view->mapToPosition(QPointF(0, i - BarWidth / 2), series);
            const QPointF tip = vertical ? view->mapToPosition(QPointF(i + BarWidth / 2, value), series)
                                         : view->mapToPosition(QPointF(value, i + BarWidth / 2), series);
            const QRectF bar = QRectF(base, tip).normalized().intersected(plot);
            if (bar.isEmpty() && value != 0)
                continue;
            QPainterPath shape;
            shape.addRect(bar);
            addShadow(shape, PointColor(m_style, i).darker(170));
            const QPointF end = vertical ? view->mapToPosition(QPointF(i, value), series)
                                         : view->mapToPosition(QPointF(value, i), series);
            // A bar whose end is zoomed out of view keeps its shadow but gets no mark, so
            // valueMarks leaves it out too.
            if (visible(end))
                addMark(end, TraceMarkText(value), vertical);
        }
        break;
    }
    case TraceStyle::Pie: {
        // Must stay equal to the setPieSize factor in setPoints, or the shadow disc would not line
        // up with the pie.
        const double size = qMin(plot.width(), plot.height()) * 0.62;
        QPainterPath disc;
        disc.addEllipse(plot.center(), size / 2, size / 2);
        addShadow(disc, QColor(110, 110, 110));
        break;
    }
    case TraceStyle::Arrows:
        // Arrows run from the value to the zero line, so a positive one points down and a negative
        // one up. One visible end is enough to draw the whole arrow.
        for (const TracePoint &point : m_points) {
            const QPointF from = view->mapToPosition(QPointF(point.position, point.value), series);
            const QPointF to = view->mapToPosition(QPointF(point.position, 0), series);
            if (visible(from) || visible(to))
                addArrow(from, to);
        }
        break;
    case TraceStyle::Bubbles: {
        // Taken over all points, including those out of view, so that zooming does not resize the
        // bubbles.
        double largest = 0;
        for (const TracePoint &point : m_points)
            largest = qMax(largest, qAbs(point.value));
        for (const TracePoint &point : m_points) {
            const QPointF centre = view->mapToPosition(QPointF(point.position, point.value), series);
            if (!visible(centre))
                continue;
            // The diameter, not the area, follows the value: with a largest of 200, a value of 200
            // gives 60 pixels and 50 gives 24.
            const double size = largest == 0 ? 12 : 12 + 48 * qAbs(point.value) / largest;
            QPainterPath circle;
            circle.addEllipse(centre, size / 2, size / 2);
            addShadow(circle, QColor(70, 70, 70));
            QRadialGradient shade(centre - QPointF(size / 6, size / 6), size / 1.5);
            shade.setColorAt(0, QColor(235, 235, 235));
            shade.setColorAt(1, QColor(128, 128, 128));
            auto *bubble = new QGraphicsEllipseItem(QRectF(centre - QPointF(size / 2, size / 2), QSizeF(size, size)),
                                                    chart());
            bubble->setBrush(shade);
            bubble->setPen(QPen(QColor(64, 64, 64), 1));
            bubble->setZValue(MarkZ - 1);
            m_overlays << bubble;
        }
        break;
    }
    }
}

// Scales what the viewport shows now, zoom and overlays included; where the proportions of the
// target differ, part of it is left unpainted.
void TTraceChart::renderChart(QPainter &painter, const QRectF &target)
{
    render(&painter, target, viewport()->rect(), Qt::KeepAspectRatio);
}
