/*
 * Builds a window with an index browser beside a page browser and wires the buttons and links to
 * them. showPage sets both sources; from then on a click in the index, a link in the page or the
 * history buttons change the page browser alone, and its sourceChanged signal keeps the window
 * title in step.
 */
#include "platform/help/HelpViewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace platform {

HelpViewer::HelpViewer(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing just hides the window, so the page and its history are there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(860, 620);

    // Made without a parent: the splitter takes both browsers, and the layout puts the splitter
    // under this window, which then deletes them.
    Index = new QTextBrowser;
    Page = new QTextBrowser;
    for (QTextBrowser *browser : { Index, Page }) {
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
    }
    // A link in the index opens its page on the right, not in the index.
    Index->setOpenLinks(false);
    // Links are relative to the index page, not to the page shown: "b.html" in /help/index.html
    // opens /help/b.html.
    connect(Index, &QTextBrowser::anchorClicked, this,
        [this](const QUrl &url) { Page->setSource(Index->source().resolved(url)); });
    connect(Page, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(pageTitle()); });

    BtnContents = new QPushButton(QStringLiteral("目录(&C)"));
    BtnBack = new QPushButton(QStringLiteral("后退(&B)"));
    BtnForward = new QPushButton(QStringLiteral("前进(&F)"));
    BtnClose = new QPushButton(QStringLiteral("关闭(&Q)"));
    // There is no history yet; the signals connected below switch the buttons from here on.
    BtnBack->setEnabled(false);
    BtnForward->setEnabled(false);
    connect(Page, &QTextBrowser::backwardAvailable, BtnBack, &QPushButton::setEnabled);
    connect(Page, &QTextBrowser::forwardAvailable, BtnForward, &QPushButton::setEnabled);
    connect(BtnBack, &QPushButton::clicked, Page, &QTextBrowser::backward);
    connect(BtnForward, &QPushButton::clicked, Page, &QTextBrowser::forward);
    // Opens the index page in the right pane; before the first showPage there is no index and the
    // click does nothing.
    connect(BtnContents, &QPushButton::clicked, this, [this] {
        if (m_index.isValid())
            Page->setSource(m_index);
    });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : { BtnContents, BtnBack, BtnForward })
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BtnClose);

    auto *splitter = new QSplitter;
    splitter->addWidget(Index);
    splitter->addWidget(Page);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
}

void HelpViewer::showPage(const QUrl &page, const QUrl &index)
{
    // An unchanged index is not loaded again, so it keeps its scroll position.
    if (index != m_index) {
        m_index = index;
        Index->setSource(index);
    }
    Page->setSource(page);
    // The same page asked again (F1 twice) still scrolls to its anchor.
    if (page.hasFragment())
        Page->scrollToAnchor(page.fragment());
    setWindowTitle(pageTitle());
}

QUrl HelpViewer::currentPage() const
{
    return Page->source();
}

QString HelpViewer::pageTitle() const
{
    return Page->documentTitle();
}

QString HelpViewer::pageText() const
{
    return Page->toPlainText();
}

} // namespace platform
