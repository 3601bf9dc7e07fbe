/*
 * Shows prepared pages in a dialog with a button bar and a scrolled page image. Buttons, keys and
 * the zoom box end in showPage, setZoom or setFit, which change the page, zoom or fit and then
 * call render to draw the page anew. Printing and saving hand the whole document to the renderer,
 * whatever page is shown. showPreview is the modal way in, and it can be answered by the prompt
 * seam without a window.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/report/DialogBar.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportPrompts.h"
#include "platform/prompt/PromptSeam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace platform::report {

namespace {

// The zoom counts only when fit is None; render works it out for the other two.
struct ZoomChoice
{
    const char *caption;
    PreviewWindow::Fit fit;
    double zoom;
};

const ZoomChoice ZoomChoices[] = {
    {"页宽", PreviewWindow::Fit::Width, 0}, {"整页", PreviewWindow::Fit::Page, 0},
    {"50%", PreviewWindow::Fit::None, 0.5}, {"75%", PreviewWindow::Fit::None, 0.75},
    {"100%", PreviewWindow::Fit::None, 1.0}, {"150%", PreviewWindow::Fit::None, 1.5},
    {"200%", PreviewWindow::Fit::None, 2.0},
};

// These bounds also limit the image size: at 96 dpi the largest zoom draws a page 210 mm wide with
// about 6350 pixels.
constexpr double SmallestZoom = 0.1;
constexpr double LargestZoom = 8.0;

} // namespace

PreviewWindow::PreviewWindow(PreparedDocument document, QWidget *parent)
    : QDialog(parent), m_document(std::move(document))
{
    // The widgets must exist first, because showPage sets the state of the buttons and draws on
    // the canvas.
    buildUi();
    showPage(0);
}

void PreviewWindow::buildUi()
{
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("打印预览") : m_document.title);
    resize(900, 700);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto button = [&](const QString &caption, const char *name) { return addBarButton(this, bar, caption, name); };
    m_first = button(QStringLiteral("首页"), "First");
    m_prior = button(QStringLiteral("上一页"), "Prior");
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(m_pageLabel);
    m_next = button(QStringLiteral("下一页"), "Next");
    m_last = button(QStringLiteral("末页"), "Last");
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("Zoom"));
    // The entries keep the order of ZoomChoices, since zoomChosen uses the box's index to look up
    // the table.
    for (const ZoomChoice &choice : ZoomChoices)
        m_zoomBox->addItem(QString::fromUtf8(choice.caption));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    m_print = button(QStringLiteral("打印(&P)"), "Print");
    m_pdf = button(QStringLiteral("存为PDF(&S)"), "SavePdf");
    m_close = button(QStringLiteral("关闭(&C)"), "Close");
    layout->addLayout(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The label needs no parent here, as setWidget hands it to the scroll area.
    m_canvas = new QLabel;
    m_canvas->setObjectName(QStringLiteral("Page"));
    m_scroll->setWidget(m_canvas);
    // The viewport is watched, not the window, because its size is the room a fitted page has.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_prior, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // The activated signal comes from the user's choice alone, and also when the same entry is
    // picked again, which restores a fit after zooming by key.
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    connect(m_print, &QPushButton::clicked, this, &PreviewWindow::printDocument);
    connect(m_pdf, &QPushButton::clicked, this, [this] { saveAsPdf(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

double PreviewWindow::screenDotsPerMm() const
{
    // An inch is 25.4 mm, so 96 dpi gives about 3.78 dots per mm.
    return logicalDpiX() / 25.4;
}

// Callers may pass a page out of range, such as m_page - 1 on the first page, because it is
// clamped here. The empty document is handled apart, since std::clamp needs an upper bound not
// below the lower one.
void PreviewWindow::showPage(int page)
{
    if (pageCount() == 0) {
        m_page = 0;
    } else {
        m_page = std::clamp(page, 0, pageCount() - 1);
    }
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
    m_print->setEnabled(pageCount() > 0);
    m_pdf->setEnabled(pageCount() > 0);
    m_pageLabel->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(pageCount() == 0 ? 0 : m_page + 1).arg(pageCount()));
    render();
}

void PreviewWindow::setZoom(double zoom)
{
    // Leaving the fit mode first keeps render from replacing the chosen zoom with a fitted one.
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, SmallestZoom, LargestZoom);
    render();
}

void PreviewWindow::setFit(Fit fit)
{
    m_fit = fit;
    render();
}

void PreviewWindow::zoomChosen(int index)
{
    const ZoomChoice &choice = ZoomChoices[index];
    if (choice.fit == Fit::None)
        setZoom(choice.zoom);
    else
        setFit(choice.fit);
}

void PreviewWindow::render()
{
    if (pageCount() == 0) {
        m_canvas->clear();
        return;
    }
    const PreparedPage &page = m_document.pages.at(m_page);
    // The 16 pixels keep a fitted page a little smaller than the viewport. With 900 pixels of
    // width at 96 dpi, a 210 mm page gets 884 / 793.7, a zoom of about 1.11.
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    if (m_fit == Fit::Width)
        m_zoom = room.width() / (page.width * screenDotsPerMm());
    else if (m_fit == Fit::Page)
        m_zoom = std::min(room.width() / (page.width * screenDotsPerMm()),
                          room.height() / (page.height * screenDotsPerMm()));
    // A fit also stores its result in m_zoom, so the plus and minus keys go on from the size on
    // screen. The clamp catches a viewport so small that the room is zero or negative.
    m_zoom = std::clamp(m_zoom, SmallestZoom, LargestZoom);
    m_canvas->setPixmap(QPixmap::fromImage(renderPage(m_document, m_page, m_zoom * screenDotsPerMm())));
    // The scroll area does not resize its widget by itself, so the label has to take the size of
    // the new image.
    m_canvas->adjustSize();
}

void PreviewWindow::printDocument()
{
    if (pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    if (!askPrinter(this, printer, pageCount()))
        return;
    // The full name is needed because the member of the same name hides the free function.
    if (!platform::report::printDocument(m_document, printer))
        tell(this, windowTitle(), QStringLiteral("打印失败，请检查打印机！"));
}

bool PreviewWindow::saveAsPdf()
{
    if (pageCount() == 0)
        return false;
    QString path = askSaveFileName(this, QStringLiteral("存为PDF"), m_document.title + QStringLiteral(".pdf"),
                                   QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return false;
    // The ending is added when missing: "a" becomes "a.pdf", while "a.PDF" stays.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!writePdf(m_document, path)) {
        tell(this, windowTitle(), QStringLiteral("无法写入文件：%1").arg(path));
        return false;
    }
    return true;
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return;
    // Equal counts as plus because many keyboards have both on one key.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(m_zoom * 1.25);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        return;
    default:
        // Other keys keep their dialog meaning, such as Escape to close.
        QDialog::keyPressEvent(event);
    }
}

// A fitted page follows the size of the room it is shown in.
bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fit != Fit::None)
        render();
    return QDialog::eventFilter(watched, event);
}

void showPreview(PreparedDocument document, QWidget *parent)
{
    // The title is read before the document is moved into the window. An answer from the seam ends
    // the call here, so no window is built.
    if (const auto answer = PromptSeam::take(QStringLiteral("preview"), document.title)) {
        if (!answer->toString().isEmpty())
            writePdf(document, answer->toString());
        return;
    }
    PreviewWindow window(std::move(document), parent);
    window.exec();
}

} // namespace platform::report
