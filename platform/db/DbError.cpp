#include "platform/db/DbError.h"

namespace platform::db {

DbError::DbError(Kind kind, const QString &message, const QString &nativeCode)
    : AppError(QStringLiteral("EOleException"), message)
    , m_kind(kind)
    , m_nativeCode(nativeCode)
{
}

DbError DbError::fromSqlError(const QSqlError &error, bool postgres)
{
    const QString code = error.nativeErrorCode();
    Kind kind = Kind::Other;
    if (postgres) {
        // SQLSTATE: 23505 unique violation, class 08 connection exceptions.
        if (code == QLatin1String("23505"))
            kind = Kind::DuplicateKey;
        else if (code.startsWith(QLatin1String("08")) || error.type() == QSqlError::ConnectionError)
            kind = Kind::ConnectionLost;
    } else {
        // SQLite extended result codes: 1555 primary key, 2067 unique.
        if (code == QLatin1String("1555") || code == QLatin1String("2067"))
            kind = Kind::DuplicateKey;
        else if (error.type() == QSqlError::ConnectionError)
            kind = Kind::ConnectionLost;
    }
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return DbError(kind, text, code);
}

} // namespace platform::db
