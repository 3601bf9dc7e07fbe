#pragma once

#include <QString>

#include <exception>

namespace acctkeeper {

// What the handler knows of an error: the class name the log records and the
// text it chooses its message by.
struct ErrorFacts
{
    QString className;
    QString message;
    bool duplicateKey = false; // reported as such by the database driver
    bool accountSetInUse = false;
};

ErrorFacts describeError(const std::exception &error);
// The Chinese text for a known error; empty when the platform's own error box
// shows the message instead.
QString knownErrorText(const ErrorFacts &facts);
// One record of "Error.log": a line of 43 "=", date and time, the active
// window, the class and the message; lines end with CR LF.
QString errorRecord(const ErrorFacts &facts, const QString &activeWindow, const QString &dateTime);

// The service's handler of errors that no window handles: appends the record
// to the log file (creating it when missing) and shows one message.
class TExceptionHandler
{
public:
    explicit TExceptionHandler(QString logFile);
    void handle(const std::exception &error) const;
    // Installs it as the application's handler; the program goes on after it.
    void install() const;

private:
    QString m_logFile;
};

} // namespace acctkeeper
