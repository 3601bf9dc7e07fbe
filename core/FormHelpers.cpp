/*
 * Helpers for windows: finding one by object name, opening the calculator through a function
 * installed at run time, and dragging a window by pointer offset.
 */
#include "core/FormHelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {
CalculatorOpener &calculatorOpener()
{
    // A static inside the function is built on first use, so an opener can be installed even
    // during static initialisation.
    static CalculatorOpener opener;
    return opener;
}
} // namespace

bool IsFormOpen(const QString &name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
        [&name](const QWidget *window) { return window->objectName().compare(name, Qt::CaseInsensitive) == 0; });
}

void SetCalculatorOpener(CalculatorOpener opener)
{
    calculatorOpener() = std::move(opener);
}

double ShowCalculator(double value)
{
    if (!calculatorOpener())
        return value;
    return calculatorOpener()(value).value_or(value);
}

void WindowDrag::press(const QWidget &window, const QMouseEvent &event)
{
    // With the pointer at (110, 60) and the frame at (100, 50) the offset is (10, 10); a later
    // move to (210, 160) puts the window at (200, 150).
    if (event.button() == Qt::LeftButton)
        m_offset = event.globalPosition().toPoint() - window.frameGeometry().topLeft();
}

void WindowDrag::move(QWidget &window, const QMouseEvent &event) const
{
    if (event.buttons() & Qt::LeftButton)
        window.move(event.globalPosition().toPoint() - m_offset);
}
