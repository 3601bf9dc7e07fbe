#pragma once

#include "queries/TraceQueries.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QtCharts/QChartView>

class QGraphicsItem;
class QPainter;

enum class TraceStyle { VerticalBars, HorizontalBars, Pie, Arrows, Bubbles };

// One chart of the chart window: the series of its style drawn from the
// points, and what Qt Charts lacks drawn over it: value marks, arrows, and a
// depth shadow standing in for a 3D view, whose length follows the depth and
// whose direction follows the rotation (the elevation for a pie) unless the
// view is orthogonal.
class TTraceChart : public QChartView
{
    Q_OBJECT
public:
    explicit TTraceChart(TraceStyle style, QWidget *parent = nullptr);

    TraceStyle style() const { return m_style; }
    void setPoints(const QList<TracePoint> &points, const QString &title);
    const QList<TracePoint> &points() const { return m_points; }

    bool view3D() const { return m_view3D; }
    int depth() const { return m_depth; }
    int rotation() const { return m_rotation; }
    int elevation() const { return m_elevation; }
    bool orthogonal() const { return m_orthogonal; }
    void setView3D(bool on);
    void setDepth(int depth);
    void setRotation(int rotation);
    void setElevation(int elevation);
    void setOrthogonal(bool orthogonal);
    // The shadow's offset on screen now; none while 3D is off.
    QPointF depthOffset() const;

    // Zoom by a factor (above 1 magnifies) about the centre, animated.
    void zoomBy(double factor);
    void undoZoom();
    // Shifts the horizontal (or vertical) axes by percent of their range.
    void scrollBy(Qt::Orientation orientation, int percent);
    bool zoomedOrScrolled() const { return m_moved; }
    // The range of the value axis (for bars) or of the axis of that
    // orientation; none for a pie.
    QPair<double, double> axisRange(Qt::Orientation orientation) const;
    // The value marks shown over the bars.
    QStringList valueMarks() const;

    // Draws the chart into target, as for a printed page.
    void renderChart(QPainter &painter, const QRectF &target);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearOverlays();
    void updateOverlays();
    void addShadow(const QPainterPath &shape, const QColor &color);
    void addMark(const QPointF &anchor, const QString &text, bool above);
    void addArrow(const QPointF &from, const QPointF &to);
    void connectAxes();

    TraceStyle m_style;
    QList<TracePoint> m_points;
    QList<QGraphicsItem *> m_overlays;
    QStringList m_marks;
    bool m_view3D = true;
    int m_depth = 95;
    int m_rotation = 360;
    int m_elevation = 315;
    bool m_orthogonal = true;
    bool m_moved = false;
};

// A value as the bar marks show it: grouped thousands, no decimals, and
// nothing for zero.
QString TraceMarkText(double value);
