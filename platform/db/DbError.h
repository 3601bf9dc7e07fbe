#pragma once

#include "platform/app/AppError.h"

#include <QSqlError>

namespace platform::db {

// A failure reported by the database server or driver. Its kind is decided
// from the driver's own error code, never from the wording of the message.
class DbError : public AppError
{
public:
    enum class Kind { Other, DuplicateKey, ConnectionLost, NotConnected };

    DbError(Kind kind, const QString &message, const QString &nativeCode = {});
    static DbError fromSqlError(const QSqlError &error, bool postgres);

    Kind kind() const { return m_kind; }
    QString nativeCode() const { return m_nativeCode; }

private:
    Kind m_kind;
    QString m_nativeCode;
};

} // namespace platform::db
