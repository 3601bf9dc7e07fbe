#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// True when a window of the application has that object name, in any letter
// case, shown or not.
bool IsFormOpen(const QString &name);

class QMouseEvent;
class QWidget;

// Moves a borderless window with the left mouse button: the press takes
// hold where the pointer is, a move with the button down carries the window.
class WindowDrag
{
public:
    void press(const QWidget &window, const QMouseEvent &event);
    void move(QWidget &window, const QMouseEvent &event) const;

private:
    QPoint m_offset;
};

// Creates a window of the class without owner, shows it modally and frees it,
// also when an exception passes through.
template <typename Form> void ShowFormModal()
{
    auto form = std::make_unique<Form>();
    form->exec();
}

// The desk calculator belongs to the desk tools; they hand core the way to
// open it. It returns the value shown when the calculator closed with OK.
using CalculatorOpener = std::function<std::optional<double>(double value)>;
void SetCalculatorOpener(CalculatorOpener opener);

// Opens the calculator on value and returns its value after OK, otherwise
// the given value (also when no calculator is installed).
double ShowCalculator(double value);
