#pragma once

#include "platform/report/PreparedDocument.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace platform::report {

// Shows a prepared document page by page, and prints it or saves it as PDF.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Fit { None, Width, Page };

    explicit PreviewWindow(PreparedDocument document, QWidget *parent = nullptr);

    const PreparedDocument &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    int currentPage() const { return m_page; } // 0-based
    // 1.0 shows the page at its real size on the screen.
    double zoom() const { return m_zoom; }

    void showPage(int page);
    void setZoom(double zoom);
    void setFit(Fit fit);

    void printDocument();
    // Asks where, then writes; false when cancelled or not written.
    bool saveAsPdf();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void render();
    void zoomChosen(int index);
    double screenDotsPerMm() const;

    PreparedDocument m_document;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;

    QPushButton *m_first = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_canvas = nullptr;
};

// Shows the document in a modal preview. A test answers the prompt seam
// instead with the PDF file to write (an empty answer writes none).
void showPreview(PreparedDocument document, QWidget *parent = nullptr);

} // namespace platform::report
