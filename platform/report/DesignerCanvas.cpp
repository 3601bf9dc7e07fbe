/*
 * Shows a report template's bands and objects as an editable scene and writes the user's changes
 * back into the template. rebuild() makes one rectangle per band with its objects as child items,
 * tagged with the indexes by which selection and edits find the template's data. A drag runs from
 * itemChange() to objectMoved(), an arrow key from keyPressEvent() to nudge(), and both end in
 * objectChanged. While the canvas itself changes the scene, m_building keeps those changes from
 * being taken for the user's. The template is only pointed to, so it must stay alive while it is
 * set.
 */
#include "platform/report/DesignerCanvas.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace platform::report {

namespace {

constexpr double CaptionHeight = 5; // mm above each band
// Keys of the data on each item: the index of its band, and the index of the object within it, -1
// for the band itself. Captions carry neither.
constexpr int BandRole = 1;
constexpr int ObjectRole = 2;

// Rounds to the nearest multiple of Step; a Step of 0.5, for example, would turn 12.3 into 12.5.
double snap(double mm)
{
    return std::round(mm / DesignerCanvas::Step) * DesignerCanvas::Step;
}

// An object of a band, drawn roughly as it will print.
class ObjectItem : public QGraphicsItem
{
public:
    // The object is held by reference, so the item is valid only while the template's lists stay
    // as they are. After bands or objects are added or removed, rebuild() must make new items.
    ObjectItem(DesignerCanvas *canvas, const ReportObject &object, int band, int index)
        : m_canvas(canvas), m_object(object), m_band(band), m_index(index)
    {
        // Without ItemSendsGeometryChanges, itemChange() would not hear of a new position, and a
        // drag would neither snap nor reach the template.
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
        setData(BandRole, band);
        setData(ObjectRole, index);
    }

    QRectF boundingRect() const override
    {
        const double k = DesignerCanvas::PixelsPerMm;
        // A line may run up or to the left, with a negative height or width. Normalizing turns a
        // line of 30 by -10 mm into a box that reaches from -10 to 0 vertically.
        if (m_object.kind == ObjectKind::Line) {
            const QRectF r = QRectF(QPointF(0, 0), m_object.rect.size() * k).normalized();
            return r.adjusted(-2, -2, 2, 2);
        }
        return QRectF(QPointF(0, 0), m_object.rect.size() * k).adjusted(-1, -1, 1, 1);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const double k = DesignerCanvas::PixelsPerMm;
        const QRectF box(QPointF(0, 0), m_object.rect.size() * k);
        QPen pen(Qt::black);
        // A line thinner than one pixel at this scale is drawn one pixel wide, so that it stays
        // visible.
        pen.setWidthF(std::max(1.0, m_object.lineWidth * k));
        switch (m_object.kind) {
        case ObjectKind::Text: {
            painter->setPen(QPen(Qt::lightGray, 0, Qt::DotLine));
            painter->drawRect(box);
            QFont font;
            font.setFamilies({m_object.font.family, QStringLiteral("Noto Sans CJK SC")});
            // Points become millimetres and then pixels: 12 points are 12 / 72 * 25.4 = 4.23 mm,
            // times the pixels per mm. Small sizes are held at 6 pixels.
            font.setPixelSize(std::max(6, qRound(m_object.font.size / 72.0 * 25.4 * k)));
            font.setBold(m_object.font.bold);
            font.setItalic(m_object.font.italic);
            painter->setFont(font);
            painter->setPen(Qt::black);
            int flags = m_object.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            flags |= m_object.hAlign == HAlign::Left ? Qt::AlignLeft
                   : m_object.hAlign == HAlign::Center ? Qt::AlignHCenter
                                                       : Qt::AlignRight;
            flags |= m_object.vAlign == VAlign::Top ? Qt::AlignTop
                   : m_object.vAlign == VAlign::Middle ? Qt::AlignVCenter
                                                       : Qt::AlignBottom;
            // The clip holds for the text only. The borders run along the edge of the box, and the
            // clip would cut off the outer half of their pen.
            painter->save();
            painter->setClipRect(box);
            painter->drawText(box.adjusted(2, 0, -2, 0), flags, m_object.content);
            painter->restore();
            const Borders &b = m_object.borders;
            painter->setPen(QPen(Qt::black, std::max(1.0, b.width * k)));
            if (b.left)
                painter->drawLine(box.topLeft(), box.bottomLeft());
            if (b.top)
                painter->drawLine(box.topLeft(), box.topRight());
            if (b.right)
                painter->drawLine(box.topRight(), box.bottomRight());
            if (b.bottom)
                painter->drawLine(box.bottomLeft(), box.bottomRight());
            break;
        }
        case ObjectKind::Line:
            pen.setStyle(m_object.dashed ? Qt::DashLine : Qt::SolidLine);
            painter->setPen(pen);
            painter->drawLine(QPointF(0, 0), QPointF(m_object.rect.width() * k, m_object.rect.height() * k));
            break;
        case ObjectKind::Frame:
            pen.setStyle(m_object.dashed ? Qt::DashLine : Qt::SolidLine);
            painter->setPen(pen);
            painter->drawRect(box);
            break;
        case ObjectKind::Image: {
            const QImage image = QImage::fromData(m_object.imageData);
            // Data that does not decode, empty data included, is shown as a dashed box with a
            // diagonal.
            if (image.isNull()) {
                painter->setPen(QPen(Qt::gray, 0, Qt::DashLine));
                painter->drawRect(box);
                painter->drawLine(box.topLeft(), box.bottomRight());
            } else {
                QSizeF size = image.size();
                // The image keeps its proportions and is centred: 200 by 100 in a box of 100 by
                // 100 is drawn 100 by 50, with 25 free above and below.
                size.scale(box.size(), Qt::KeepAspectRatio);
                painter->drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
            }
            break;
        }
        }
        if (isSelected()) {
            painter->setPen(QPen(QColor(0, 120, 215), 0, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        const double k = DesignerCanvas::PixelsPerMm;
        // The point returned here replaces the one asked for, so the item moves in grid steps,
        // counted from the corner of its band. In rebuild() an object off the grid is therefore
        // shown snapped, while the template keeps its own value because objectMoved() then ignores
        // the report.
        if (change == ItemPositionChange && scene()) {
            const QPointF p = value.toPointF();
            return QPointF(snap(p.x() / k) * k, snap(p.y() / k) * k);
        }
        if (change == ItemPositionHasChanged && scene())
            m_canvas->objectMoved(m_band, m_index, value.toPointF() / k);
        return QGraphicsItem::itemChange(change, value);
    }

private:
    DesignerCanvas *m_canvas;
    const ReportObject &m_object;
    int m_band;
    int m_index;
};

} // namespace

QString bandCaption(const Band &band)
{
    QString caption;
    switch (band.kind) {
    case BandKind::Title:
        caption = QStringLiteral("标题区");
        break;
    case BandKind::PageHeader:
        caption = QStringLiteral("页眉");
        break;
    case BandKind::GroupHeader:
        caption = QStringLiteral("分组头 %1").arg(band.group);
        break;
    case BandKind::MasterData:
        caption = QStringLiteral("主数据 %1").arg(band.dataSource);
        break;
    case BandKind::DetailData:
        caption = QStringLiteral("明细数据 %1").arg(band.dataSource);
        break;
    case BandKind::GroupFooter:
        caption = QStringLiteral("分组尾 %1").arg(band.group);
        break;
    case BandKind::PageFooter:
        caption = QStringLiteral("页脚");
        break;
    case BandKind::Summary:
        caption = QStringLiteral("汇总区");
        break;
    }
    // An empty name leaves a space at the end of the caption, which is cut off here.
    return caption.trimmed();
}

DesignerCanvas::DesignerCanvas(QWidget *parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setBackgroundBrush(QColor(0xE8, 0xE8, 0xE8));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    connect(scene(), &QGraphicsScene::selectionChanged, this, &DesignerCanvas::sceneSelectionChanged);
}

// The scene's items go after the window's template: their removal must not
// report a selection any more.
DesignerCanvas::~DesignerCanvas()
{
    scene()->blockSignals(true);
}

void DesignerCanvas::setTemplate(Template *definition)
{
    m_template = definition;
    // The indexes of the old selection mean nothing in another template. No selectionChanged is
    // emitted for this.
    m_selection = {};
    rebuild();
}

void DesignerCanvas::rebuild()
{
    // Set until the scene is complete: clear(), setPos() and setSelected() below all trigger the
    // handlers that otherwise record a user's action.
    m_building = true;
    // This deletes all items, so no pointer to an item may be kept across a rebuild.
    scene()->clear();
    m_bandTops.clear();
    if (!m_template) {
        m_building = false;
        return;
    }
    const double k = PixelsPerMm;
    const double width = m_template->page.printableWidth() * k;
    // Runs down the scene in pixels, past a caption and then a body for each band. With bands 20
    // and 30 mm high, the bodies start at 5 and 30 mm.
    double y = 0;
    for (int b = 0; b < int(m_template->bands.size()); ++b) {
        const Band &band = m_template->bands[b];
        auto *caption = scene()->addSimpleText(bandCaption(band));
        caption->setPos(2, y);
        caption->setBrush(Qt::darkGray);
        y += CaptionHeight * k;
        m_bandTops.push_back(y);
        // The rectangle is drawn from 0, 0 and placed by setPos(), so that its children's
        // positions count from the band's corner, as the objects' rectangles do.
        auto *body = scene()->addRect(0, 0, width, band.height * k, QPen(Qt::gray), QBrush(Qt::white));
        body->setPos(0, y);
        body->setFlag(QGraphicsItem::ItemIsSelectable);
        body->setData(BandRole, b);
        body->setData(ObjectRole, -1);
        body->setSelected(m_selection.band == b && m_selection.object < 0);
        for (int o = 0; o < int(band.objects.size()); ++o) {
            const ReportObject &object = band.objects[o];
            auto *item = new ObjectItem(this, object, b, o);
            item->setParentItem(body);
            item->setPos(object.rect.topLeft() * k);
            // The items are new, so the selection is restored by index; a key press can thus
            // follow another on the same object.
            item->setSelected(m_selection.band == b && m_selection.object == o);
        }
        y += band.height * k;
    }
    scene()->setSceneRect(QRectF(0, 0, width + 20, y + 20));
    m_building = false;
}

void DesignerCanvas::select(DesignerSelection selection)
{
    m_selection = selection;
    m_building = true;
    for (QGraphicsItem *item : scene()->items()) {
        // Captions must be skipped: their missing data would read as 0 and match the first object
        // of the first band.
        if (!item->data(BandRole).isValid())
            continue;
        item->setSelected(item->data(BandRole).toInt() == selection.band
                          && item->data(ObjectRole).toInt() == selection.object);
    }
    m_building = false;
}

QPoint DesignerCanvas::objectViewPosition(DesignerSelection at) const
{
    for (QGraphicsItem *item : scene()->items()) {
        if (item->data(BandRole).toInt() == at.band && item->data(ObjectRole).toInt() == at.object
            && item->data(BandRole).isValid())
            return mapFromScene(item->scenePos());
    }
    // Nothing matched; the result is the point 0, 0.
    return {};
}

void DesignerCanvas::sceneSelectionChanged()
{
    if (m_building)
        return;
    // selectedItems() has no defined order, so when several items are selected, any one of them
    // may become the selection reported.
    const QList<QGraphicsItem *> chosen = scene()->selectedItems();
    DesignerSelection selection;
    if (!chosen.isEmpty()) {
        selection.band = chosen.first()->data(BandRole).toInt();
        selection.object = chosen.first()->data(ObjectRole).toInt();
    }
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged(selection);
}

void DesignerCanvas::objectMoved(int band, int object, QPointF topLeftMm)
{
    if (m_building || !m_template)
        return;
    ReportObject &o = m_template->bands[band].objects[object];
    // Only a real change is written and reported, so a drag within one grid step emits nothing.
    // The scene is not rebuilt here, because that would delete the item whose itemChange() is
    // still running.
    if (o.rect.topLeft() == topLeftMm)
        return;
    o.rect.moveTopLeft(topLeftMm);
    emit objectChanged({band, object});
}

void DesignerCanvas::nudge(double dx, double dy, bool resize)
{
    if (!m_template || m_selection.band < 0 || m_selection.object < 0)
        return;
    ReportObject &o = m_template->bands[m_selection.band].objects[m_selection.object];
    if (resize) {
        // A line may pass through zero and so change direction. Other kinds keep a width of at
        // least Step and a height of at least 0.
        o.rect.setWidth(o.kind == ObjectKind::Line ? o.rect.width() + dx : std::max(Step, o.rect.width() + dx));
        o.rect.setHeight(o.kind == ObjectKind::Line ? o.rect.height() + dy : std::max(0.0, o.rect.height() + dy));
    } else {
        o.rect.translate(dx, dy);
        // The result is snapped, not just the step, so an object off the grid lands on it with its
        // first move.
        o.rect.moveTopLeft(QPointF(snap(o.rect.left()), snap(o.rect.top())));
    }
    // The template was changed directly, so the items are made anew before listeners are told.
    rebuild();
    emit objectChanged(m_selection);
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    // Arrow keys end here even when no object is selected, so they do not scroll the view; all
    // other keys go to the base class.
    switch (event->key()) {
    case Qt::Key_Left:
        nudge(-Step, 0, resize);
        return;
    case Qt::Key_Right:
        nudge(Step, 0, resize);
        return;
    case Qt::Key_Up:
        nudge(0, -Step, resize);
        return;
    case Qt::Key_Down:
        nudge(0, Step, resize);
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

} // namespace platform::report
