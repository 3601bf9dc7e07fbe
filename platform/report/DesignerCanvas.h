#pragma once

#include "platform/report/Template.h"

#include <QGraphicsView>

namespace platform::report {

// Where something of a template is: a band, and an object of it (-1 for
// the band itself); band -1 is the report as a whole.
struct DesignerSelection
{
    int band = -1;
    int object = -1;
    bool operator==(const DesignerSelection &) const = default;
};

QString bandCaption(const Band &band);

// The page as the designer draws it: the bands one under the other, each
// under a caption strip, with their objects, which the mouse drags and the
// arrow keys nudge (with Shift they resize) by half a millimetre.
class DesignerCanvas : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr double PixelsPerMm = 4;
    static constexpr double Step = 0.5; // mm

    explicit DesignerCanvas(QWidget *parent = nullptr);
    ~DesignerCanvas() override;

    void setTemplate(Template *definition);
    // Draws the template afresh, keeping the selection.
    void rebuild();
    void select(DesignerSelection selection);
    DesignerSelection selection() const { return m_selection; }
    // Where an object's top left corner is drawn, in view coordinates.
    QPoint objectViewPosition(DesignerSelection at) const;

    // Called by the items when the mouse moved one.
    void objectMoved(int band, int object, QPointF topLeftMm);

signals:
    void selectionChanged(platform::report::DesignerSelection selection);
    void objectChanged(platform::report::DesignerSelection selection);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void sceneSelectionChanged();
    void nudge(double dx, double dy, bool resize);

    Template *m_template = nullptr;
    DesignerSelection m_selection;
    std::vector<double> m_bandTops; // px, scene
    bool m_building = false;
};

} // namespace platform::report
