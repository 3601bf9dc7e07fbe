/*
 * Runs a four-function calculator on a display text, which setDisplay passes to writeBack at each
 * change. Keys edit that text, while operate and compute read it as a number, hold it in m_first
 * or m_second and write the result out again. A pending operation waits for its second operand
 * until the next operator or equals. start comes first, since it loads the display and makes
 * equals ask for closing.
 */
#include "core/MiniCalcEngine.h"

#include "core/TextHelpers.h"

#include <cmath>

namespace {

bool isNonNumber(const QString &text)
{
    return text == QLatin1String("INF") || text == QLatin1String("NAN");
}

} // namespace

void TMiniCalcEngine::setDisplay(const QString &text)
{
    // Stored before the call, so a writeBack that reads display() finds the new text.
    m_display = text;
    if (writeBack)
        writeBack(m_display);
}

double TMiniCalcEngine::displayValue() const
{
    bool ok = false;
    const double value = m_display.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

void TMiniCalcEngine::start(const QString &fieldText)
{
    const QString text = fieldText.trimmed();
    bool ok = false;
    // Empty text, INF and NAN leave ok false, so they end as 0 just like text that does not parse.
    double value = isNonNumber(text) || text.isEmpty() ? 0 : text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        value = 0;
    setDisplay(GeneralNumberText(value));
    m_hasPoint = m_display.contains(QLatin1Char('.'));
    m_fresh = true;
    m_closeOnEquals = true;
}

void TMiniCalcEngine::resetNonNumber()
{
    if (isNonNumber(m_display))
        setDisplay(QStringLiteral("0"));
}

// While m_newEntry is unset a key goes on with the number shown, so 3 after a loaded 12 gives 123.
// An operator sets it: after 12 + the display still reads 12, and the next digit starts from 0.
void TMiniCalcEngine::startEntry()
{
    resetNonNumber();
    if (!m_newEntry || m_hasPoint)
        return;
    if (m_fresh)
        m_fresh = false;
    else
        setDisplay(QStringLiteral("0"));
    m_newEntry = false;
}

void TMiniCalcEngine::digit(int value)
{
    startEntry();
    // A lone 0 is dropped, so 7 gives 7 and not 07, while "0." keeps its zero.
    const QString current = m_display == QLatin1String("0") ? QString() : m_display;
    setDisplay(current + QString::number(value));
}

void TMiniCalcEngine::point()
{
    if (m_display.contains(QLatin1Char('.')))
        return;
    startEntry();
    setDisplay(m_display + QLatin1Char('.'));
    m_hasPoint = true;
}

void TMiniCalcEngine::changeSign()
{
    if (m_display == QLatin1String("-") || m_display == QLatin1String("."))
        return;
    startEntry();
    const double value = displayValue();
    if (value > 0) {
        setDisplay(QLatin1Char('-') + m_display);
    } else if (value < 0) {
        setDisplay(m_display.mid(1));
    } else {
        // Zero takes no sign; "0." falls back to 0 too, so the point flag goes with it.
        setDisplay(QStringLiteral("0"));
        m_hasPoint = false;
    }
}

void TMiniCalcEngine::backSpace()
{
    if (isNonNumber(m_display)) {
        setDisplay(QStringLiteral("0"));
        return;
    }
    // Taking the 5 off -5 would leave a bare minus, so the display falls to 0 instead.
    if (m_display.size() == 1 || (m_display.size() == 2 && m_display.startsWith(QLatin1Char('-')))) {
        setDisplay(QStringLiteral("0"));
        m_hasPoint = false;
        return;
    }
    if (m_display.endsWith(QLatin1Char('.')))
        m_hasPoint = false;
    setDisplay(m_display.chopped(1));
}

void TMiniCalcEngine::clear()
{
    setDisplay(QStringLiteral("0"));
    m_newEntry = true;
    m_pending = Operation::None;
    // If this were kept, equals after a clear would repeat the old operation.
    m_last = Operation::None;
    m_first = 0;
    m_second = 0;
    m_hasPoint = false;
}

// With an operation pending the display is the second operand. Without one it is the first, and
// the last operation runs again with the old m_second: 5 + 3 = gives 8, a further equals 11.
void TMiniCalcEngine::compute()
{
    resetNonNumber();
    if (m_pending != Operation::None) {
        m_second = displayValue();
        m_last = m_pending;
    } else {
        m_first = displayValue();
    }
    const Operation operation = m_pending != Operation::None ? m_pending : m_last;
    m_pending = Operation::None;
    bool divisionByZero = false;
    switch (operation) {
    case Operation::Add:
        m_first += m_second;
        break;
    case Operation::Sub:
        m_first -= m_second;
        break;
    case Operation::Multi:
        m_first *= m_second;
        break;
    case Operation::Div:
        if (m_second == 0) {
            divisionByZero = true;
            m_first = 0;
        } else {
            m_first /= m_second;
        }
        break;
    case Operation::None:
        break;
    }
    setDisplay(divisionByZero ? QStringLiteral("0") : GeneralNumberText(m_first));
    m_newEntry = true;
    m_hasPoint = false;
}

void TMiniCalcEngine::operate(Operation operation)
{
    resetNonNumber();
    // A second operator settles the first: 5 + 3 * computes 8, which becomes the first operand of
    // the multiplication.
    if (m_pending != Operation::None)
        compute();
    else
        m_first = displayValue();
    m_fresh = false;
    m_newEntry = true;
    m_hasPoint = false;
    m_pending = operation;
}

bool TMiniCalcEngine::equals()
{
    compute();
    return m_closeOnEquals;
}
