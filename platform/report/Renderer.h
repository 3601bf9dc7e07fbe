#pragma once

#include "platform/report/PreparedDocument.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace platform::report {

// Paints prepared pages. Sizes come from millimetres times the device's
// dots per millimetre, so a page looks the same on screen, printer and PDF.
class PagePainter
{
public:
    // For a printer or PDF the fonts are those that keep a PDF's text
    // readable (see PrintFonts.h).
    explicit PagePainter(bool forPrint = false) : m_forPrint(forPrint) {}

    // Paints a page with its top left corner at origin (device units).
    void paint(QPainter &painter, const PreparedPage &page, double dotsPerMm, QPointF origin = {});

private:
    void paintText(QPainter &painter, const PreparedItem &item, const QRectF &rect, double dotsPerMm);
    void paintImage(QPainter &painter, const PreparedItem &item, const QRectF &rect);

    QStringList families(const QString &family, bool bold);

    bool m_forPrint;
    QHash<const ReportObject *, QImage> m_images;
    QHash<QString, QStringList> m_families; // by family and weight
};

// A page as a picture on white, for the preview.
QImage renderPage(const PreparedDocument &document, int page, double dotsPerMm);

// Prints pages first..last (1-based, 0 for the last page) on a printer or a
// PDF writer; false when the device cannot be opened.
bool printDocument(const PreparedDocument &document, QPagedPaintDevice &device, int first = 1, int last = 0);
// Prints on a printer, honouring the page range chosen in its dialog.
bool printDocument(const PreparedDocument &document, QPrinter &printer);
// Writes the document as a PDF file; false when the file cannot be written.
bool writePdf(const PreparedDocument &document, const QString &path);

} // namespace platform::report
