#pragma once

#include <QObject>
#include <QString>

#include <exception>

// What the handler tells the user about an error.
struct ErrorReport
{
    enum class Kind { Message, Nothing, StandardDialog };
    Kind kind = Kind::StandardDialog;
    QString text; // the Chinese text of a Message
    bool closeWindow = false; // the window the error came from cannot go on
};

// The name the log records for an error: the class name the system gives
// its own errors, the C++ type name of any other.
QString ErrorClassName(const std::exception &error);
QString ErrorMessage(const std::exception &error);
// The report by class name and message; database errors by their kind.
ErrorReport ChooseErrorReport(const std::exception &error);
// What the user reads when an embedded database file is damaged: the
// account set by name, or the master database when none is given.
QString DamagedDatabaseText(const QString &databaseName = {});
// "帐套【name】的数据文件不存在，请用备份恢复！"; for the master database the
// network message of the start-up.
QString MissingDatabaseText(const QString &databaseName = {});

// The one place unexpected errors end: every error that leaves an event
// handler is appended to "Error.log" beside the program and then reported in
// Chinese when it is a known kind, or with the standard error dialog. The
// silent abort never gets here.
class TExceptionHandler : public QObject
{
    Q_OBJECT
public:
    explicit TExceptionHandler(const QString &programFolder, QObject *parent = nullptr);

    QString logFileName() const { return m_logFileName; }

    void HandleException(const std::exception &error);
    // Makes this handler the application's handler of unhandled errors.
    void install();

private:
    void writeRecord(const QString &className, const QString &message);

    QString m_logFileName;
};
