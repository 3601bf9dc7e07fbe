#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace platform::report {

// A button of a report window's button row, named so that tests and
// shortcuts find it; Enter in the window never presses it by default.
QPushButton *addBarButton(QWidget *owner, QBoxLayout *bar, const QString &caption, const char *name);

} // namespace platform::report
