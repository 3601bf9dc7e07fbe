/*
 * Computes a formula by recursive descent, one method per level of precedence, from expression
 * down to number. The methods share m_position and m_char: m_char holds the character just read,
 * and signedFactor begins by reading the next one, which moves past the operator or opening
 * bracket that called for an operand. Faults leave through exceptions, and Evaluate resets the
 * state at its start.
 */
#include "core/KvExpression.h"

#include <cmath>

namespace {

// Digits with at most one point, read without the C library so the
// locale's decimal mark plays no part.
long double decimalValue(const QString &text)
{
    long double value = 0;
    long double scale = 1;
    bool afterPoint = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            afterPoint = true;
            continue;
        }
        // "12.5" builds 125 with scale 10, and the one division at the end gives 12.5.
        value = value * 10 + c.digitValue();
        if (afterPoint)
            scale *= 10;
    }
    return value / scale;
}

} // namespace

// The reading state lives in members, so the callback must not call Evaluate on the same object.
long double TKvExpression::Evaluate(const ValueCallback &callback)
{
    m_callback = callback;
    m_position = 0;
    m_char = QChar();
    const long double value = expression();
    // Text left over, as the bracket in "2)", belongs to no operand or operator.
    if (!m_char.isNull())
        fail("Unexpected end of expression at position %1");
    return value;
}

void TKvExpression::readChar()
{
    if (m_position < Expression.size()) {
        m_char = Expression.at(m_position);
        ++m_position;
    } else {
        m_char = QChar();
    }
}

void TKvExpression::skipBlanks()
{
    while (m_char == QLatin1Char(' ') || m_char == QLatin1Char('\t'))
        readChar();
}

// "1+" ends after two characters, so its missing operand is reported at position 3.
void TKvExpression::fail(const char *format) const
{
    throw TKvExpressionError(QString::fromLatin1(format).arg(m_position + 1));
}

long double TKvExpression::expression()
{
    long double value = term();
    while (m_char == QLatin1Char('+') || m_char == QLatin1Char('-')) {
        const bool add = m_char == QLatin1Char('+');
        const long double right = term();
        value = add ? value + right : value - right;
    }
    return value;
}

long double TKvExpression::term()
{
    long double value = power();
    while (m_char == QLatin1Char('*') || m_char == QLatin1Char('/')) {
        const bool multiply = m_char == QLatin1Char('*');
        const long double right = power();
        if (multiply) {
            value *= right;
            continue;
        }
        if (right == 0)
            throw TFloatZeroDivideError();
        value /= right;
    }
    return value;
}

// Signs bind tighter and powers chain to the left: "2^3^2" is 8^2, or 64, and "-2^2" is a power of
// -2 and throws. A zero base throws for any exponent, since the result goes through the logarithm.
long double TKvExpression::power()
{
    long double value = signedFactor();
    for (;;) {
        if (m_char == QLatin1Char('^')) {
            const long double exponent = signedFactor();
            if (value == 0)
                throw TFloatZeroDivideError();
            if (value < 0)
                throw TFloatInvalidOpError();
            value = std::exp(exponent * std::log(value));
        } else if (m_char == QLatin1Char(':')) {
            readChar();
            QString digits;
            while (m_char.isDigit() && m_char.unicode() < 128) {
                digits += m_char;
                readChar();
            }
            const long double item = decimalValue(digits);
            value = m_callback ? m_callback(value, item) : 0;
        } else {
            return value;
        }
    }
}

long double TKvExpression::signedFactor()
{
    readChar();
    skipBlanks();
    if (m_char == QLatin1Char('+'))
        return signedFactor();
    if (m_char == QLatin1Char('-'))
        return -signedFactor();
    return primary();
}

long double TKvExpression::primary()
{
    if (m_char == QLatin1Char('(')) {
        const long double value = expression();
        if (m_char != QLatin1Char(')'))
            fail("Mismatched parentheses at position %1");
        readChar();
        skipBlanks();
        return value;
    }
    if (m_char.isDigit() && m_char.unicode() < 128)
        return number();
    fail("Syntax error in expression at position %1");
}

long double TKvExpression::number()
{
    QString text;
    auto readDigits = [&] {
        while (m_char.isDigit() && m_char.unicode() < 128) {
            text += m_char;
            readChar();
        }
    };
    readDigits();
    if (m_char == QLatin1Char('.')) {
        text += m_char;
        readChar();
        readDigits();
    }
    skipBlanks();
    const long double value = decimalValue(text);
    // A number before ":" goes to the callback only once, with its item: "3:2" calls it with (3,
    // 2), a plain "3" with (3, 3).
    if (m_callback && m_char != QLatin1Char(':'))
        return m_callback(value, value);
    return value;
}
