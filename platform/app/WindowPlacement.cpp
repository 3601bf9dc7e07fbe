/*
 * Computes window positions from frame geometry, which includes the title bar and borders, and
 * compares them with the part of the screen that is available. FitWindowIntoScreen first shrinks
 * and then moves; CentreOverOwner only moves.
 */
#include "platform/app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

bool isPlacedWindow(const QWidget *window)
{
    if (!window->isWindow() || window->windowType() == Qt::Desktop)
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

QScreen *screenOf(const QWidget *window)
{
    // The centre of the window decides its screen; when that point lies on no screen, the window's
    // own screen or the primary one is used.
    if (QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center()))
        return screen;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The first coordinate that keeps a span of length inside [low, low + room),
// keeping the start visible when it does not fit.
int placed(int start, int length, int low, int room)
{
    // With low 0 and room 1920, a span of 400 starting at 1800 moves to 1520; a span of 2000 would
    // give -80 and is set to 0.
    if (start + length > low + room)
        start = low + room - length;
    return start < low ? low : start;
}

} // namespace

void FitWindowIntoScreen(QWidget *window)
{
    if (!window || !isPlacedWindow(window) || window->isMaximized() || window->isFullScreen())
        return;
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QSize margins = frame.size() - inner.size();
    const QSize room = area.size() - margins;
    if (inner.width() > room.width() || inner.height() > room.height()) {
        // The minimum size is applied last, so it wins over the room when the two conflict.
        const QSize wanted = inner.size().boundedTo(room).expandedTo(window->minimumSize());
        if (wanted != inner.size())
            window->resize(wanted);
    }
    // Read again because the resize above may have changed the frame.
    const QRect fitted = window->frameGeometry();
    const QPoint topLeft(placed(fitted.x(), fitted.width(), area.x(), area.width()),
        placed(fitted.y(), fitted.height(), area.y(), area.height()));
    if (topLeft != fitted.topLeft())
        window->move(topLeft);
}

void CentreOverOwner(QWidget *window)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QPoint centre;
    if (owner && owner->isVisible()) {
        centre = owner->frameGeometry().center();
    } else if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        centre = screen->availableGeometry().center();
    } else {
        return;
    }
    // Subtracting half the window's size turns the centre into a top left corner: centre (500,
    // 400) and a 200 by 100 window give (401, 351).
    window->move(centre - window->rect().center());
}

} // namespace platform
