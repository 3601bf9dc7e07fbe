/*
 * Runs SQL directly on the sqlite3 handle behind a QSqlDatabase and keeps the prepared statements
 * in a hash under their text. A run fetches the handle, finds or prepares the statement, binds the
 * values, steps through the rows and resets the statement for its next use. The hash and the
 * handle belong together: clear finalizes the statements and forgets the handle, so the next run
 * asks the driver for it again.
 */
#include "platform/db/SqliteStatements.h"

#include "platform/db/Connection.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace platform::db {

namespace {

// Texts kept prepared at most; a connection that names more starts afresh.
constexpr int Capacity = 256;

// Both an invalid variant and a null one of some type are bound as NULL.
bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// The type stored in this row decides, not the column's declared type, so one column can give
// different types from row to row. Blobs and texts are copied, because SQLite's pointers hold only
// until the next step.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_BLOB:
        return QByteArray(
            static_cast<const char *>(sqlite3_column_blob(statement, column)), sqlite3_column_bytes(statement, column));
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        // The length comes in bytes: 6 bytes make 3 QChars.
        return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(statement, column)),
            sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(QChar)));
    }
}

} // namespace

// Keeps a reference, so db must outlive this object; the handle is fetched at the first run.
SqliteStatements::SqliteStatements(QSqlDatabase &db)
    : m_db(db)
{
}

SqliteStatements::~SqliteStatements()
{
    clear();
}

// Nulls pass whatever their type. run does not ask this itself: a type outside the list would end
// in its integer branch, so callers have to check first.
bool SqliteStatements::binds(const QVariantList &params)
{
    for (const QVariant &value : params) {
        if (isNullValue(value))
            continue;
        switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::QByteArray:
            continue;
        default:
            return false;
        }
    }
    return true;
}

void SqliteStatements::clear()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    m_handle = nullptr;
}

// The type name is compared before the cast, so another driver's handle is not taken for SQLite's.
// The variant holds the pointer itself, hence the extra dereference. Null makes run report a
// closed connection.
sqlite3 *SqliteStatements::handle()
{
    if (m_handle)
        return m_handle;
    const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    return m_handle;
}

// Reads the error the connection holds now, so it must be called before a reset or another call
// replaces it. The code passed in serves when there is no extended one.
QSqlError SqliteStatements::errorOf(int code, const QString &what)
{
    // The extended code, as the driver reports it (1555 a primary key, …).
    const int extended = sqlite3_extended_errcode(m_handle);
    const auto *text = static_cast<const QChar *>(sqlite3_errmsg16(m_handle));
    return QSqlError(what, QString(text), QSqlError::StatementError, QString::number(extended != 0 ? extended : code));
}

SqliteStatements::Outcome SqliteStatements::run(const QString &sql, const QVariantList &params)
{
    Outcome outcome;
    if (!handle()) {
        outcome.error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("connection is closed"),
            QSqlError::ConnectionError);
        return outcome;
    }
    sqlite3_stmt *statement = m_statements.value(sql);
    if (!statement) {
        // A full cache is emptied whole: with 256 texts kept, the next new one finalizes them all.
        if (m_statements.size() >= Capacity)
            clear();
        // clear has forgotten the handle, which the prepare needs.
        handle();
        const int code = sqlite3_prepare16_v2(
            m_handle, sql.constData(), int((sql.size() + 1) * sizeof(QChar)), &statement, nullptr);
        if (code != SQLITE_OK) {
            // The statement is null after a failed prepare, and finalizing null does nothing.
            sqlite3_finalize(statement);
            outcome.error = errorOf(code, QStringLiteral("Unable to execute statement"));
            return outcome;
        }
        m_statements.insert(sql, statement);
        outcome.prepared = true;
    }
    // SQLite would take an unbound parameter as NULL without complaint, so a wrong count is
    // refused before anything is bound.
    if (sqlite3_bind_parameter_count(statement) != params.size()) {
        outcome.error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return outcome;
    }
    // Texts stay alive until the statement has run, so the library can read
    // them where they are.
    QStringList texts;
    texts.reserve(params.size());
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        // SQLite numbers parameters from 1: params[0] goes to parameter 1.
        const int at = i + 1;
        int code = SQLITE_OK;
        if (isNullValue(value)) {
            code = sqlite3_bind_null(statement, at);
        } else {
            switch (value.typeId()) {
            case QMetaType::QString: {
                texts << withoutUnstorableChars(value.toString());
                const QString &text = texts.constLast();
                code = sqlite3_bind_text16(
                    statement, at, text.constData(), int(text.size() * sizeof(QChar)), SQLITE_STATIC);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool:
                code = sqlite3_bind_int(statement, at, value.toInt());
                break;
            case QMetaType::Double:
                code = sqlite3_bind_double(statement, at, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                // Points at the bytes inside params, which lives through the run, so no copy is
                // needed.
                const auto *bytes = static_cast<const QByteArray *>(value.constData());
                code = sqlite3_bind_blob(statement, at, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
                break;
            }
            default:
                // UInt and LongLong come here: 4000000000 does not fit the int binding.
                code = sqlite3_bind_int64(statement, at, value.toLongLong());
                break;
            }
        }
        if (code != SQLITE_OK) {
            outcome.error = errorOf(code, QStringLiteral("Unable to bind parameters"));
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return outcome;
        }
    }
    const int columns = sqlite3_column_count(statement);
    int code = SQLITE_ROW;
    // A failure midway leaves the rows read so far in the outcome, so the error has to be looked
    // at before the rows.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << columnValue(statement, c);
        outcome.rows.push_back(std::move(row));
    }
    if (code != SQLITE_DONE)
        outcome.error = errorOf(code, QStringLiteral("Unable to fetch row"));
    // Reset at once: an open statement would keep SQLite from committing.
    sqlite3_reset(statement);
    // A reset keeps the bindings, and these point into texts and params, which the cached
    // statement outlives.
    sqlite3_clear_bindings(statement);
    return outcome;
}

} // namespace platform::db
