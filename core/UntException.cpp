/*
 * Records an exception that reached the application's error handler and tells the user about it.
 * Once install() has registered the handler, errors arrive at HandleException, which drops a
 * silent abort, writes the log record and then lets ChooseErrorReport pick what to show. A
 * database error is chosen by its kind, others by the class name and message part in Rules, and
 * what matches neither gets the standard dialog. The log keeps the error's own wording even where
 * the user reads a Chinese text.
 */
#include "core/UntException.h"

#include "core/GlobalSettings.h"
#include "core/UntMsgBox.h"

#include "platform/app/AppError.h"
#include "platform/app/Application.h"
#include "platform/db/DbError.h"
#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

constexpr int MaxTitleLength = 128;

// className must equal the error's class name exactly, while messagePart need only occur somewhere
// in the message. A row with an empty part therefore has to stand below the narrower rows of its
// class, or it would hide them.
struct MessageRule
{
    const char *className;
    const char *messagePart; // empty: any message
    const char *shown; // nullptr: nothing is shown
};

// First match wins.
const MessageRule Rules[] = {
    { "EDatabaseError", "must have a value", "字段值不能为空！" },
    { "EConvertError", "is not a valid date", "输入的日期或时间不合法！" },
    { "EConvertError", "is not a valid integer value", "你输入的不是一个合法的整数！" },
    { "EConvertError", "is not a valid floating point value", "你输入的不是一个合法的实数！" },
    { "EDivByZero", "Division by zero", "除数不能为零！" },
    { "EAccessViolation", "IDDA3532.DLL", nullptr },
    { "EAccessViolation", "", "系统检查到一个错误,请你记录当前窗口名称及做过何种操作。并与代理商联系！" },
};

// __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
// "St13runtime_error" becomes "std::runtime_error"; a name it cannot read is returned unchanged.
QString demangled(const char *name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? QString::fromLatin1(text.get()) : QString::fromLatin1(name);
}

QString activeWindowTitle()
{
    const QWidget *window = QApplication::activeWindow();
    return window ? window->windowTitle().left(MaxTitleLength) : QString();
}

} // namespace

// typeid on the reference yields the type actually thrown, not std::exception, because the class
// is polymorphic.
QString ErrorClassName(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const platform::AppError *>(&error))
        return own->className();
    return demangled(typeid(error).name());
}

QString ErrorMessage(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const platform::AppError *>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

QString DamagedDatabaseText(const QString &databaseName)
{
    // Case does not matter: "MASTER" and an empty name both give the system text, "A01" gives the
    // text with 【A01】.
    if (databaseName.isEmpty() || databaseName.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("系统数据库文件已损坏，请用备份恢复！");
    return QStringLiteral("帐套【%1】的数据文件已损坏，请用备份恢复！").arg(databaseName);
}

QString MissingDatabaseText(const QString &databaseName)
{
    // The master database missing is the program's own start-up refusal.
    if (databaseName.isEmpty() || databaseName.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("数据库未连接成功!,请检查网络是否畅通！");
    return QStringLiteral("帐套【%1】的数据文件不存在，请用备份恢复！").arg(databaseName);
}

// An empty result means StandardDialog, the default of ErrorReport. For example, an EConvertError
// saying "'abc' is not a valid integer value" fails the first rule by class and the second by
// text, and takes its message from the third.
ErrorReport ChooseErrorReport(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const platform::db::DbError *>(&error)) {
        // Decided by the driver's code, not by the wording of the message.
        switch (db->kind()) {
        case platform::db::DbError::Kind::DuplicateKey:
            return { ErrorReport::Kind::Message, QStringLiteral("记录重复！") };
        case platform::db::DbError::Kind::ConnectionLost:
            return { ErrorReport::Kind::Message, QStringLiteral("网络中断，请检查连接是否正常！") };
        case platform::db::DbError::Kind::Conflict:
            return { ErrorReport::Kind::Message, QStringLiteral("数据正被其他工作站修改，请稍后再试！") };
        case platform::db::DbError::Kind::Damaged:
            // The true sets closeWindow, so HandleException closes the active modal window after
            // the message.
            return { ErrorReport::Kind::Message, DamagedDatabaseText(db->databaseName()), true };
        case platform::db::DbError::Kind::Missing:
            return { ErrorReport::Kind::Message, MissingDatabaseText(db->databaseName()) };
        case platform::db::DbError::Kind::NotConnected:
            // A window that finds no database connected says so in the
            // system's words; the log keeps which dataset it was.
            return { ErrorReport::Kind::Message, QStringLiteral("数据库未连接成功!,请检查网络是否畅通！") };
        case platform::db::DbError::Kind::Other:
            // Leaves before the rules are tried, so such an error shows its own message in the
            // standard dialog.
            return {};
        }
    }
    const QString className = ErrorClassName(error);
    const QString message = ErrorMessage(error);
    for (const MessageRule &rule : Rules) {
        if (className != QLatin1String(rule.className))
            continue;
        if (!message.contains(QString::fromLatin1(rule.messagePart), Qt::CaseSensitive))
            continue;
        // Hides the error from the user only; HandleException has logged it by then.
        if (!rule.shown)
            return { ErrorReport::Kind::Nothing, {} };
        return { ErrorReport::Kind::Message, QString::fromUtf8(rule.shown) };
    }
    return {};
}

TExceptionHandler::TExceptionHandler(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_logFileName(QDir(programFolder).filePath(QStringLiteral("Error.log")))
{
}

void TExceptionHandler::install()
{
    // The stored lambda keeps a bare this pointer, so the handler must outlive its registration.
    platform::Application::setErrorHandler([this](const std::exception &error) { HandleException(error); });
}

void TExceptionHandler::writeRecord(const QString &className, const QString &message)
{
    // Appends, and creates the file when it is missing; a log that cannot be
    // written must not turn one error into two.
    QFile file(m_logFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    QString message_ = message;
    // Folds "\r\n" to "\n" first; expanding at once would turn an existing "\r\n" into "\r\r\n".
    message_.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString record = QString(43, QLatin1Char('=')) + QStringLiteral("\r\n") + DateText(now.date())
        + QStringLiteral("  ") + TimeText(now.time()) + QStringLiteral("\r\n") + QStringLiteral("ActiveWindow=")
        + activeWindowTitle() + QStringLiteral("\r\n") + QStringLiteral("ErrorClass=") + className
        + QStringLiteral("\r\n") + QStringLiteral("Msg=") + message_ + QStringLiteral("\r\n");
    file.write(record.toUtf8());
}

void TExceptionHandler::HandleException(const std::exception &error)
{
    if (dynamic_cast<const platform::SilentAbort *>(&error))
        return;
    const QString className = ErrorClassName(error);
    const QString message = ErrorMessage(error);
    // Logged before any box opens, so the record names the window that was active when the error
    // arrived and exists while the user is still reading.
    writeRecord(className, message);

    const ErrorReport report = ChooseErrorReport(error);
    switch (report.kind) {
    case ErrorReport::Kind::Nothing:
        return;
    case ErrorReport::Kind::Message:
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("Q"), report.text, QStringLiteral("确定"));
        if (report.closeWindow) {
            // Without a modal window nothing is closed, so an ordinary main window stays open.
            if (QWidget *window = QApplication::activeModalWidget())
                window->close();
        }
        return;
    case ErrorReport::Kind::StandardDialog:
        if (platform::PromptSeam::take(QStringLiteral("error"), message))
            return;
        QMessageBox::critical(QApplication::activeWindow(), AppTitle, message);
        return;
    }
}
