/*
 * Turns an exception that reached the application's error handler into one log record and one
 * message box. describeError reads the exception into an ErrorFacts, and the later steps work from
 * those facts alone: errorRecord lays out the log entry and knownErrorText looks for a fixed
 * Chinese text. handle() runs these in order, and install() registers a copy of the handler with
 * platform::Application.
 */
#include "acctkeeper/UntException.h"

#include "acctkeeper/ServiceErrors.h"
#include "acctkeeper/UntMessage.h"
#include "platform/app/Application.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace acctkeeper {

namespace {

// The ABI call returns a malloc'ed buffer that must go back through std::free. When it fails, the
// raw name is used, so the result still identifies the type: "St13runtime_error" normally gives
// "std::runtime_error".
QString demangled(const std::type_info &type)
{
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    return result;
}

} // namespace

ErrorFacts describeError(const std::exception &error)
{
    ErrorFacts facts;
    // Application errors carry their own class name, and knownErrorText compares exactly that
    // name. The demangled C++ name is the fallback for other exceptions.
    if (const auto *appError = dynamic_cast<const platform::AppError *>(&error)) {
        facts.className = appError->className();
        facts.message = appError->message();
    } else {
        // The reference is polymorphic, so typeid yields the type actually thrown, not
        // std::exception.
        facts.className = demangled(typeid(error));
        facts.message = QString::fromLocal8Bit(error.what());
    }
    if (const auto *dbError = dynamic_cast<const platform::db::DbError *>(&error))
        facts.duplicateKey = dbError->kind() == platform::db::DbError::Kind::DuplicateKey;
    facts.accountSetInUse = dynamic_cast<const AccountSetInUse *>(&error) != nullptr;
    return facts;
}

// The first match wins, so a duplicate key is reported before a set in use. The flags in the facts
// count only under the class name "EOleException".
QString knownErrorText(const ErrorFacts &facts)
{
    const QString &text = facts.message;
    if (facts.className == QLatin1String("EConvertError")) {
        if (text.contains(QLatin1String("is not a valid date")))
            return QStringLiteral("输入的日期或时间不合法！");
        if (text.contains(QLatin1String("is not a valid integer value")))
            return QStringLiteral("你输入的不是一个合法的整数！");
        if (text.contains(QLatin1String("is not a valid floating point value")))
            return QStringLiteral("你输入的不是一个合法的实数！");
        return {};
    }
    if (facts.className == QLatin1String("EOleException")) {
        // The driver's own code decides a duplicate key; the words stay for
        // servers that only say so in the text.
        if (facts.duplicateKey || text.contains(QStringLiteral("重复")) || text.contains(QLatin1String("primary key")))
            return QStringLiteral("记录重复！");
        if (facts.accountSetInUse || text.contains(QLatin1String("Cannot drop the database")))
            return QStringLiteral("不能删除此帐套，此帐套正在使用！");
    }
    return {};
}

QString errorRecord(const ErrorFacts &facts, const QString &activeWindow, const QString &dateTime)
{
    const QString crlf = QStringLiteral("\r\n");
    QString message = facts.message;
    // CR LF is first reduced to LF so that no pair gets a second CR: "a\r\nb\nc" ends up with CR
    // LF in both places.
    message.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), crlf);
    return QString(43, QLatin1Char('=')) + crlf + dateTime + crlf + QStringLiteral("ActiveWindow=")
        + activeWindow.left(128) + crlf + QStringLiteral("ErrorClass=") + facts.className + crlf
        + QStringLiteral("Msg=") + message + crlf;
}

TExceptionHandler::TExceptionHandler(QString logFile)
    : m_logFile(std::move(logFile))
{
}

void TExceptionHandler::handle(const std::exception &error) const
{
    const ErrorFacts facts = describeError(error);
    const QWidget *active = QApplication::activeWindow();
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"));
    // The record is written before anything is shown; a log that cannot be
    // written must not stop the report.
    QFile file(m_logFile);
    // Opened without the Text flag, so the CR LF pairs from errorRecord reach the file unchanged.
    if (file.open(QIODevice::Append))
        file.write(errorRecord(facts, active ? active->windowTitle() : QString(), now).toUtf8());
    const QString text = knownErrorText(facts);
    if (text.isEmpty())
        ShowErrorBox(facts.message);
    else
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("Q"), text, QString(), QStringLiteral("确定"));
}

void TExceptionHandler::install() const
{
    // The lambda captures a copy, so the installed handler keeps working after this object is
    // gone.
    const TExceptionHandler handler = *this;
    platform::Application::setErrorHandler([handler](const std::exception &error) { handler.handle(error); });
}

} // namespace acctkeeper
