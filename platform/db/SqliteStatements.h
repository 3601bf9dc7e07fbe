#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// Statements of one SQLite connection run through the library itself,
// prepared once per text. Qt's driver keeps books on every bound value (a
// name made for each, and a walk over all of them), which for the statements
// of hundreds of values that write a bill costs more than SQLite's own work.
// Values are bound and read back as the driver does it, so callers see the
// same values either way.
class SqliteStatements
{
public:
    explicit SqliteStatements(QSqlDatabase &db);
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements &) = delete;
    SqliteStatements &operator=(const SqliteStatements &) = delete;

    // Whether every value is of a type bound here as the driver binds it.
    static bool binds(const QVariantList &params);

    struct Outcome
    {
        std::vector<QVariantList> rows;
        bool prepared = false; // the text was prepared afresh
        QSqlError error; // valid when the statement failed
    };
    // Runs sql with params bound in order; its rows come back whole.
    Outcome run(const QString &sql, const QVariantList &params);

    // Lets every prepared statement go (before the connection closes, after
    // a change of the schema).
    void clear();

private:
    QSqlDatabase &m_db;
    sqlite3 *m_handle = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;

    sqlite3 *handle();
    QSqlError errorOf(int code, const QString &what);
};

} // namespace platform::db
