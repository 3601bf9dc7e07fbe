#include "platform/db/DbError.h"

#include <QStringList>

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
        // SQLSTATE: 23505 unique violation; class 08 connection exceptions
        // and 57P01-57P03, the server shutting down, ending the session or
        // not yet accepting, and 57014, a statement ended by the statement
        // timeout (a server that does not answer in time is as good as
        // gone); 40P01 deadlock, 40001 serialization failure.
        static const QStringList lost{QStringLiteral("57P01"), QStringLiteral("57P02"), QStringLiteral("57P03"),
                                      QStringLiteral("57014")};
        if (code == QLatin1String("23505"))
            kind = Kind::DuplicateKey;
        else if (code == QLatin1String("40P01") || code == QLatin1String("40001"))
            kind = Kind::Conflict;
        else if (code.startsWith(QLatin1String("08")) || lost.contains(code)
                 || error.type() == QSqlError::ConnectionError)
            kind = Kind::ConnectionLost;
    } else {
        // SQLite extended result codes: 1555 primary key, 2067 unique; the
        // primary codes (low byte) 5 busy and 6 locked, 11 corrupt and 26
        // not a database.
        bool numeric = false;
        const int primary = code.toInt(&numeric) & 0xff;
        if (code == QLatin1String("1555") || code == QLatin1String("2067"))
            kind = Kind::DuplicateKey;
        else if (numeric && (primary == 11 || primary == 26))
            kind = Kind::Damaged;
        else if (numeric && (primary == 5 || primary == 6))
            kind = Kind::Conflict;
        else if (error.type() == QSqlError::ConnectionError)
            kind = Kind::ConnectionLost;
    }
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return DbError(kind, text, code);
}

} // namespace platform::db
