#include "core/FormHelpers.h"

#include <QApplication>
#include <QWidget>

namespace {
CalculatorOpener &calculatorOpener()
{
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
