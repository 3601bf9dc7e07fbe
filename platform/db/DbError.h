#pragma once

#include "platform/app/AppError.h"

#include <QSqlError>

namespace platform::db {

// A failure reported by the database server or driver. Its kind is decided
// from the driver's own error code, never from the wording of the message.
class DbError : public AppError
{
public:
    // Conflict: a deadlock or serialization failure, which the same work
    // run again may well pass; Damaged: an embedded file that is no sound
    // database; Missing: an embedded file that is not there.
    enum class Kind { Other, DuplicateKey, ConnectionLost, NotConnected, Conflict, Damaged, Missing };

    DbError(Kind kind, const QString &message, const QString &nativeCode = {});
    static DbError fromSqlError(const QSqlError &error, bool postgres);

    Kind kind() const { return m_kind; }
    QString nativeCode() const { return m_nativeCode; }
    // The database the failure came from, where the connection knows it.
    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name) { m_databaseName = name; }

private:
    Kind m_kind;
    QString m_nativeCode;
    QString m_databaseName;
};

} // namespace platform::db
