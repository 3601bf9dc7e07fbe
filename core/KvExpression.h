#pragma once

#include "platform/app/AppError.h"

#include <QObject>
#include <QString>

#include <functional>

// A formula that the text of an expression cannot be read as. The message
// names the position (characters read so far plus one).
class TKvExpressionError : public platform::AppError
{
public:
    explicit TKvExpressionError(const QString &message) : AppError(QStringLiteral("Exception"), message) {}
};

// Floating-point faults of the evaluator, named like the platform's own so
// the exception handler reports them as such.
class TFloatZeroDivideError : public platform::AppError
{
public:
    TFloatZeroDivideError() : AppError(QStringLiteral("EZeroDivide"), QStringLiteral("Floating point division by zero")) {}
};

class TFloatInvalidOpError : public platform::AppError
{
public:
    TFloatInvalidOpError() : AppError(QStringLiteral("EInvalidOp"), QStringLiteral("Invalid floating point operation")) {}
};

// Evaluates the arithmetic formula in Expression: + - * / with the usual
// precedence, "^" powers (chaining to the left, binding looser than a sign),
// parentheses, and item references "value:n" that a callback resolves.
class TKvExpression : public QObject
{
public:
    // Given (value, item) returns the value to use. Without one, numbers
    // stand for themselves and item references are 0.
    using ValueCallback = std::function<long double(long double value, long double item)>;

    explicit TKvExpression(QObject *owner = nullptr) : QObject(owner) {}

    QString Expression;

    // Throws TKvExpressionError for a text that is no expression, and the
    // floating-point errors for a zero divisor or a power of a base <= 0.
    long double Evaluate(const ValueCallback &callback = {});

private:
    void readChar();
    void skipBlanks();
    long double expression();
    long double term();
    long double power();
    long double signedFactor();
    long double primary();
    long double number();
    [[noreturn]] void fail(const char *format) const;

    int m_position = 0;
    QChar m_char;
    ValueCallback m_callback;
};
