#pragma once

class QWidget;

namespace platform {

// Keeps a top-level window inside the available area of its screen (the
// screen without task bars): a window larger than the area is made as small
// as its layout allows, then it is moved so that as much of it as possible,
// its title first, is on screen. Child widgets, menus and tool tips are left
// alone. The application calls it for every window it shows.
void FitWindowIntoScreen(QWidget *window);

// Moves a top-level window to the centre of the window that owns it (its
// parent's window), or of its screen when it has no visible owner.
void CentreOverOwner(QWidget *window);

} // namespace platform
