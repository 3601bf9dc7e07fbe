/*
 * Builds a formula key by key, judging a key by a few counters instead of parsing the text.
 * press() turns a caption into a call of digit(), point(), sign() or a parenthesis method, and
 * append() extends the display and column forms together. m_item marks a finished operand, the
 * zero, digit and point counts describe the number being typed, and m_depth counts open
 * parentheses. An accepted key must leave these counters right for the next one.
 */
#include "wages/FormulaKeypad.h"

namespace wages {

void FormulaKeypad::startAfresh()
{
    // clear() drops the flag again, so the first key after load() empties the saved formula and
    // later keys extend the new one.
    if (m_loaded)
        clear();
}

void FormulaKeypad::append(const QString &display, const QString &column)
{
    m_display += display;
    m_column += column;
}

void FormulaKeypad::resetNumber(int value)
{
    // 0 makes room for a new operand. 1, set after ")", counts as a finished one: m_item then
    // refuses digits, points and items, while sign() accepts an operator.
    m_item = m_zeros = m_digits = m_points = value;
}

bool FormulaKeypad::digit(int value)
{
    startAfresh();
    if (m_item > 0 || value < 0 || value > 9)
        return false;
    if (value == 0) {
        append(QStringLiteral("0"), QStringLiteral("0"));
        ++m_zeros;
    } else {
        // Leading zeros of a number without a point are dropped: 0, 0, 5 is 5.
        if (m_zeros > 0 && m_digits == 0 && m_points == 0) {
            // Both forms hold the same zeros, so the same count is cut from each. In 0.05 the
            // point prevents this.
            m_display.chop(m_zeros);
            m_column.chop(m_zeros);
            m_zeros = 0;
        }
        append(QString::number(value), QString::number(value));
        ++m_digits;
    }
    m_operatorPending = m_parenthesisRun = 0;
    return true;
}

bool FormulaKeypad::point()
{
    startAfresh();
    if (m_item > 0 || m_points > 0)
        return false;
    const QString text = m_zeros == 0 && m_digits == 0 ? QStringLiteral("0.") : QStringLiteral(".");
    append(text, text);
    ++m_points;
    m_operatorPending = m_parenthesisRun = 0;
    return true;
}

bool FormulaKeypad::sign(QChar key)
{
    startAfresh();
    QString display;
    QString column;
    if (key == QLatin1Char('+') || key == QLatin1Char('-')) {
        display = column = key;
    } else if (key == QChar(0x00D7) || key == QLatin1Char('*')) {
        display = QChar(0x00D7);
        column = QStringLiteral("*");
    } else if (key == QChar(0x00F7) || key == QLatin1Char('/')) {
        display = QChar(0x00F7);
        column = QStringLiteral("/");
    } else {
        return false;
    }
    // An operator needs an operand on its left, so the "×" in "1+×" is refused, and so is a
    // leading minus.
    if (m_item == 0 && m_zeros == 0 && m_digits == 0)
        return false;
    append(display, column);
    ++m_operatorPending;
    resetNumber(0);
    m_parenthesisRun = 0;
    return true;
}

bool FormulaKeypad::openParenthesis()
{
    startAfresh();
    // Inside a formula "(" must follow an operator or another "("; after "2" or ")" it is refused.
    if (!isEmpty() && m_operatorPending == 0 && m_parenthesisRun == 0)
        return false;
    append(QStringLiteral("("), QStringLiteral("("));
    ++m_depth;
    ++m_parenthesisRun;
    resetNumber(0);
    m_operatorPending = 0;
    return true;
}

bool FormulaKeypad::closeParenthesis()
{
    startAfresh();
    if (m_depth == 0 || m_operatorPending > 0)
        return false;
    // An empty pair becomes "(0)", so that it has a value.
    if (m_display.endsWith(QLatin1Char('(')))
        append(QStringLiteral("0"), QStringLiteral("0"));
    append(QStringLiteral(")"), QStringLiteral(")"));
    --m_depth;
    // Only an operator or another ")" may follow.
    resetNumber(1);
    m_parenthesisRun = 0;
    return true;
}

bool FormulaKeypad::item(const QString &displayName, const QString &columnName)
{
    startAfresh();
    if (m_item > 0 || !numberEmpty() || displayName.isEmpty() || columnName.isEmpty())
        return false;
    append(displayName, columnName);
    ++m_item;
    m_operatorPending = m_parenthesisRun = 0;
    return true;
}

bool FormulaKeypad::press(const QString &key)
{
    if (key.size() != 1)
        return false;
    const QChar c = key.at(0);
    // isDigit() is also true for digits of other scripts, hence the ASCII limit.
    if (c.isDigit() && c.unicode() < 128)
        return digit(c.digitValue());
    if (c == QLatin1Char('.'))
        return point();
    if (c == QLatin1Char('('))
        return openParenthesis();
    if (c == QLatin1Char(')'))
        return closeParenthesis();
    return sign(c);
}

void FormulaKeypad::clear()
{
    m_display.clear();
    m_column.clear();
    m_item = m_operatorPending = m_parenthesisRun = m_depth = m_zeros = m_digits = m_points = 0;
    m_loaded = false;
}

void FormulaKeypad::load(const QString &display, const QString &column)
{
    // Must come first, since clear() also resets m_loaded.
    clear();
    m_display = display;
    m_column = column;
    m_loaded = true;
}

} // namespace wages
