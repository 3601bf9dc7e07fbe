/*
 * Puts a guard around Qt's event dispatch: notify() hands each event to Qt through runGuarded(),
 * which turns an exception into a return value and passes real errors to the one handler shared by
 * the process. Once the event has been handled, notify() also adjusts title rows and windows that
 * have just been polished or shown.
 */
#include "platform/app/Application.h"

#include "platform/app/AppError.h"
#include "platform/app/ColumnWidths.h"
#include "platform/app/FileDialogText.h"
#include "platform/app/QtTranslation.h"
#include "platform/app/WindowPlacement.h"

#include <QHeaderView>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {
// A function-local static is built on first use, so the handler can be set before any Application
// object exists.
Application::ErrorHandler &errorHandler()
{
    static Application::ErrorHandler handler;
    return handler;
}
} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    InstallQtChineseTranslation();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Stays false when the handler throws, because the assignment inside the lambda is then never
    // reached.
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    if (event->type() == QEvent::Polish) {
        if (auto *header = qobject_cast<QHeaderView *>(receiver))
            KeepColumnTitlesWhole(header);
    }
    // After the window's own show handler, which may have placed it.
    if (event->type() == QEvent::Show && receiver->isWidgetType() && static_cast<QWidget *>(receiver)->isWindow()) {
        QWidget *window = static_cast<QWidget *>(receiver);
        LocalizeFileDialog(window);
        FitWindowIntoScreen(window);
        // Once more after what the showing posted, which may size it anew.
        QTimer::singleShot(0, window, [window] { FitWindowIntoScreen(window); });
    }
    return handled;
}

void Application::setErrorHandler(ErrorHandler handler)
{
    errorHandler() = std::move(handler);
}

bool Application::runGuarded(const std::function<void()> &fn)
{
    try {
        fn();
        // SilentAbort derives from std::exception, so its catch clause has to stand before the
        // general one.
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const std::exception &error) {
        reportError(error);
        return false;
    }
}

void Application::reportError(const std::exception &error)
{
    if (dynamic_cast<const SilentAbort *>(&error))
        return;
    if (errorHandler())
        errorHandler()(error);
}

} // namespace platform
