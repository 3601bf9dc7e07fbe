#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace road {

// The screen a clerk's window must fit: 1280×800 with a window manager's
// title bar taken off its height.
inline constexpr QSize SmallScreen { 1280, 800 };
inline constexpr int TitleBarHeight = 32;

// What of a window is cut off, one line each: the window when it cannot be
// made small enough for SmallScreen, a button outside the screen, and every
// label, button, column title, read-only field, drop-down list, group title,
// tab and grid cell (of the first rows) whose text is wider than the room its
// widget gives it.
QStringList ClippedTexts(QWidget *window);

} // namespace road
