/*
 * Paints prepared report pages through QPainter, for a preview image, a printer or a PDF. Each
 * output path works out its own dots per millimetre and hands it to PagePainter::paint, which
 * scales the items and passes texts and pictures on to their own methods. One PagePainter serves a
 * whole print run, so its caches of decoded pictures and font families carry over from page to
 * page. The page layout is set before painting begins and again before each new page, because a
 * device takes it up when a page starts.
 */
#include "platform/report/Renderer.h"

#include "platform/report/PrintFonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace platform::report {

namespace {

constexpr double PaddingX = 0.5; // mm inside a text box
constexpr double PaddingY = 0.2;
constexpr double SmallestShrunkFont = 4;
// Chinese glyphs are always there, whatever family a template names.
const QString FallbackFamily = QStringLiteral("Noto Sans CJK SC");

// Converts the size to pixels at the page's scale, then back to points at the device's own
// resolution, so text grows with the page. On a 96 dpi device, 9 pt at 96 / 25.4 dots per mm is 12
// pixels and 9 pt again; twice the scale gives 24 pixels and 18 pt.
QFont deviceFont(const FontSpec &rule, const QStringList &families, double sizePt, double dotsPerMm,
                 const QPaintDevice *device)
{
    QFont font;
    font.setFamilies(families);
    const double pixels = sizePt / 72.0 * 25.4 * dotsPerMm;
    font.setPointSizeF(pixels * 72.0 / device->logicalDpiY());
    font.setBold(rule.bold);
    font.setItalic(rule.italic);
    font.setUnderline(rule.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaping would swap digits next to letters for glyphs that no character
    // maps to, and a PDF would lose them from its text; forms need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

Qt::Alignment alignment(const ReportObject &object)
{
    Qt::Alignment flags;
    switch (object.hAlign) {
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (object.vAlign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Middle:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    return flags;
}

// A width below one device unit is raised to one, so thin lines stay visible: 0.2 mm at 3.78 dots
// per mm is 0.76 and becomes 1. The square cap runs half a width past each end, which closes the
// corner where two borders meet.
QPen pen(double widthMm, double dotsPerMm, bool dashed = false)
{
    QPen p(Qt::black);
    p.setWidthF(std::max(widthMm * dotsPerMm, 1.0));
    p.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    p.setCapStyle(Qt::SquareCap);
    return p;
}

// A negative width or height is kept, since a line may run leftwards or upwards and its end is
// read from bottomRight.
QRectF scaled(const QRectF &mm, double dotsPerMm, QPointF origin)
{
    return QRectF(origin.x() + mm.x() * dotsPerMm, origin.y() + mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                  mm.height() * dotsPerMm);
}

QPageLayout layoutOf(const PreparedPage &page)
{
    // ExactMatch keeps a size that is merely close to a standard paper as it is. Portrait keeps Qt
    // from swapping width and height, even for a page wider than it is high.
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void PagePainter::paint(QPainter &painter, const PreparedPage &page, double dotsPerMm, QPointF origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedItem &item : page.items) {
        const ReportObject &object = *item.object;
        const QRectF rect = scaled(item.rect, dotsPerMm, origin);
        switch (object.kind) {
        case ObjectKind::Text:
            paintText(painter, item, rect, dotsPerMm);
            break;
        case ObjectKind::Line:
            painter.setPen(pen(object.lineWidth, dotsPerMm, object.dashed));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case ObjectKind::Frame:
            painter.setPen(pen(object.lineWidth, dotsPerMm, object.dashed));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case ObjectKind::Image:
            paintImage(painter, item, rect);
            break;
        }
    }
    painter.restore();
}

void PagePainter::paintText(QPainter &painter, const PreparedItem &item, const QRectF &rect, double dotsPerMm)
{
    const ReportObject &object = *item.object;
    // Borders come before the clip is set, because half of each stroke lies outside the box, and
    // before the check for empty text, so an empty cell keeps its borders.
    if (object.borders.any()) {
        painter.setPen(pen(object.borders.width, dotsPerMm));
        if (object.borders.left)
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
        if (object.borders.top)
            painter.drawLine(rect.topLeft(), rect.topRight());
        if (object.borders.right)
            painter.drawLine(rect.topRight(), rect.bottomRight());
        if (object.borders.bottom)
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (item.text.isEmpty())
        return;
    const QRectF inner = rect.adjusted(PaddingX * dotsPerMm, PaddingY * dotsPerMm, -PaddingX * dotsPerMm,
                                       -PaddingY * dotsPerMm);
    const int flags = int(alignment(object)) | (object.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    double size = object.font.size;
    const QStringList fontFamilies = families(object.font.family, object.font.bold);
    QFont font = deviceFont(object.font, fontFamilies, size, dotsPerMm, painter.device());
    if (object.shrinkToFit) {
        // Goes down in half points, 9, 8.5, 8 and so on to 4, until the text fits with half a
        // device unit of tolerance. The measuring box is practically endless in height, so wrapped
        // text shows its full height. A size of 4 or less at the start is left alone.
        for (;;) {
            const QRectF needed = QFontMetricsF(font, painter.device())
                                      .boundingRect(QRectF(inner.topLeft(), QSizeF(inner.width(), 1e9)), flags,
                                                    item.text);
            if ((needed.width() <= inner.width() + 0.5 && needed.height() <= inner.height() + 0.5)
                || size <= SmallestShrunkFont)
                break;
            size = std::max(SmallestShrunkFont, size - 0.5);
            font = deviceFont(object.font, fontFamilies, size, dotsPerMm, painter.device());
        }
    }
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(inner, flags, item.text);
    painter.restore();
}

QStringList PagePainter::families(const QString &family, bool bold)
{
    // m_forPrint is fixed for the painter's life and so is no part of the key.
    const QString key = family + (bold ? QStringLiteral("|bold") : QString());
    auto found = m_families.constFind(key);
    if (found != m_families.constEnd())
        return found.value();
    QStringList list;
    for (const QString &name : {family, FallbackFamily}) {
        if (m_forPrint)
            list << printFamilies(name, bold);
        else
            list << name;
    }
    list.removeDuplicates();
    m_families.insert(key, list);
    return list;
}

void PagePainter::paintImage(QPainter &painter, const PreparedItem &item, const QRectF &rect)
{
    // Pictures are cached by object address, so the objects must outlive this painter. Data that
    // cannot be decoded is cached as a null image and not tried again.
    auto found = m_images.find(item.object);
    if (found == m_images.end())
        found = m_images.insert(item.object, QImage::fromData(item.object->imageData));
    const QImage &image = found.value();
    if (image.isNull() || rect.isEmpty())
        return;
    // The largest size of the same proportions, centred: a 200 x 100 picture in a 50 x 50 box
    // becomes 50 x 25 with 12.5 free above and below.
    QSizeF size = image.size();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, image);
}

QImage renderPage(const PreparedDocument &document, int page, double dotsPerMm)
{
    // Pages count from 0 here, unlike in printDocument; a number outside the document gives a null
    // image.
    if (page < 0 || page >= document.pageCount())
        return {};
    const PreparedPage &p = document.pages.at(page);
    QImage image(QSize(qRound(p.width * dotsPerMm), qRound(p.height * dotsPerMm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter().paint(painter, p, dotsPerMm);
    return image;
}

bool printDocument(const PreparedDocument &document, QPagedPaintDevice &device, int first, int last)
{
    const int count = document.pageCount();
    if (count == 0)
        return false;
    // With 5 pages, 3 and 0 print pages 3 to 5, while 4 and 2 print page 4 alone, since last is
    // not let below first.
    first = std::clamp(first, 1, count);
    last = last <= 0 ? count : std::clamp(last, first, count);
    device.setPageLayout(layoutOf(document.pages.at(first - 1)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PagePainter pages(true);
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int number = first; number <= last; ++number) {
        const PreparedPage &page = document.pages.at(number - 1);
        if (number > first) {
            device.setPageLayout(layoutOf(page));
            if (!device.newPage())
                return false;
        }
        pages.paint(painter, page, dotsPerMm);
    }
    return painter.end();
}

bool printDocument(const PreparedDocument &document, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(document.title);
    int first = 1;
    int last = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage();
        last = printer.toPage();
    }
    return printDocument(document, static_cast<QPagedPaintDevice &>(printer), first, last);
}

bool writePdf(const PreparedDocument &document, const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(document.title);
    // Set before painting, as printDocument derives its scale from it: 600 / 25.4 is about 23.6
    // dots per mm.
    writer.setResolution(600);
    return printDocument(document, writer);
}

} // namespace platform::report
