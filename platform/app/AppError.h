#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Base of the errors this system raises on purpose. className() is the name
// the error log records and the exception handler chooses its text by.
class AppError : public std::runtime_error
{
public:
    AppError(const QString &className, const QString &message);

    QString className() const { return m_className; }
    QString message() const { return m_message; }

private:
    QString m_className;
    QString m_message;
};

// A value that cannot be converted (a date, a whole number, a decimal).
class ConvertError : public AppError
{
public:
    explicit ConvertError(const QString &message) : AppError(QStringLiteral("EConvertError"), message) {}
};

// A dataset misuse, such as a required field left empty.
class DatabaseError : public AppError
{
public:
    explicit DatabaseError(const QString &message) : AppError(QStringLiteral("EDatabaseError"), message) {}
};

class DivByZeroError : public AppError
{
public:
    DivByZeroError() : AppError(QStringLiteral("EDivByZero"), QStringLiteral("Division by zero")) {}
};

// Ends the running event handler and every routine it called, without any
// message: a check that refuses shows its own message first, then raises it.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};

[[noreturn]] void abortSilently();

} // namespace platform
