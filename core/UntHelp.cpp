/*
 * Turns help requests into local page addresses and shows them in a single reused window. Requests
 * come through TUseHTMLHelp::ApplicationHelp, which HelpContext and the F1 filter also lead to;
 * HelpPageUrl finds the page, and an empty address brings a message instead of the window.
 * HelpFile has to be set before the first request, because page paths are built from it. Opening
 * files on the desktop is separate and goes through a replaceable function.
 */
#include "core/UntHelp.h"

#include "core/UntMsgBox.h"

#include "platform/help/HelpViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>

QString HelpFile;

namespace {

// Set on the top-level window, where the F1 filter looks for it; a window without the property
// reads as 0, meaning no topic.
const char *const HelpContextProperty = "helpContext";

// The replacement must be callable: an empty std::function would make OpenUrlOnDesktop throw
// std::bad_function_call.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// QPointer turns null when the window is destroyed, for instance along with its owner, and
// showInViewer then creates a new one.
QPointer<platform::HelpViewer> &viewer()
{
    static QPointer<platform::HelpViewer> window;
    return window;
}

QString indexPage()
{
    return HelpFile + QStringLiteral("index.html");
}

// The help window belongs to the window that asked, so that it stays usable
// beside a modal window and closes with it.
void showInViewer(const QUrl &page)
{
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // With the help window itself active, its present owner is kept; it cannot become its own
    // parent.
    if (owner && owner == viewer())
        owner = viewer()->parentWidget();
    if (!viewer())
        viewer() = new platform::HelpViewer(owner);
    else if (viewer()->parentWidget() != owner)
        viewer()->setParent(owner, Qt::Window);
    viewer()->showPage(page, QUrl::fromLocalFile(indexPage()));
    viewer()->show();
    viewer()->raise();
    viewer()->activateWindow();
}

QAbstractButton *helpButtonOf(QWidget *window)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // findChildren also returns buttons of dialogs parented to this window; comparing window()
        // leaves those out.
        if (button->window() != window || !button->isVisibleTo(window) || !button->isEnabled())
            continue;
        QString caption = button->text();
        // "帮 助(&H)" becomes "帮助(H)" and so passes the prefix test.
        caption.remove(QLatin1Char(' ')).remove(QLatin1Char('&'));
        if (caption.startsWith(QStringLiteral("帮助")))
            return button;
    }
    return nullptr;
}

class HelpKeyFilter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!window || window == viewer())
            return false;
        if (QAbstractButton *button = helpButtonOf(window)) {
            button->click();
            return true;
        }
        const int context = window->property(HelpContextProperty).toInt();
        if (context <= 0)
            return false;
        HelpContext(context);
        return true;
    }
};

} // namespace

QUrl HelpPageUrl(int command, const QString &data)
{
    // The index page stands for an installed help: without it, even an existing topic page is not
    // offered.
    if (HelpFile.isEmpty() || !QFileInfo::exists(indexPage()))
        return {};
    switch (command) {
    case HelpContextCommand:
    case HelpContextPopup: {
        // Data "120" opens 120.html if it exists, otherwise index.html#120; data that is no number
        // opens index.html without a fragment.
        bool ok = false;
        const int context = data.toInt(&ok);
        const QString page = HelpFile + QStringLiteral("%1.html").arg(context);
        if (ok && QFileInfo::exists(page))
            return QUrl::fromLocalFile(page);
        // A topic that was never written opens the first page at its entry.
        QUrl first = QUrl::fromLocalFile(indexPage());
        if (ok)
            first.setFragment(QString::number(context));
        return first;
    }
    case HelpKey: {
        QUrl url = QUrl::fromLocalFile(indexPage());
        url.setFragment(data);
        return url;
    }
    default:
        return QUrl::fromLocalFile(indexPage());
    }
}

bool TUseHTMLHelp::ApplicationHelp(int command, const QString &data)
{
    if (command == HelpQuit) {
        if (viewer())
            viewer()->close();
        return true;
    }
    const QUrl url = HelpPageUrl(command, data);
    if (url.isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("没有安装帮助文件，无法显示帮助！"),
            QStringLiteral("确定"));
        return true;
    }
    showInViewer(url);
    return true;
}

void HelpContext(int context)
{
    TUseHTMLHelp().ApplicationHelp(HelpContextCommand, QString::number(context));
}

platform::HelpViewer *HelpWindow()
{
    return viewer();
}

void SetWindowHelpContext(QWidget *window, int context)
{
    window->setProperty(HelpContextProperty, context);
}

void InstallHelpKey()
{
    // Repeated calls install nothing more. The application owns the filter, and once it is deleted
    // the pointer is null and a new one can be installed.
    static QPointer<HelpKeyFilter> filter;
    if (filter)
        return;
    filter = new HelpKeyFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

bool OpenUrlOnDesktop(const QUrl &url)
{
    return urlOpener()(url);
}

void SetDesktopUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}
