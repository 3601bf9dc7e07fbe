#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QPushButton;

namespace platform {

// The program's own help window: the index of pages on the left, the page
// on the right, with its links followed inside the window. It needs nothing
// but the page files.
class HelpViewer : public QWidget
{
public:
    explicit HelpViewer(QWidget *owner = nullptr);

    // Shows the page (a local file, optionally with an anchor) and the index
    // page beside it.
    void showPage(const QUrl &page, const QUrl &index);

    QUrl currentPage() const;
    // The title of the page shown, as its <title> gives it.
    QString pageTitle() const;
    QString pageText() const;

    QTextBrowser *Index = nullptr;
    QTextBrowser *Page = nullptr;
    QPushButton *BtnContents = nullptr;
    QPushButton *BtnBack = nullptr;
    QPushButton *BtnForward = nullptr;
    QPushButton *BtnClose = nullptr;

private:
    QUrl m_index;
};

} // namespace platform
