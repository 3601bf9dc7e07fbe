#pragma once

#include <QString>

namespace platform::db {

enum class Backend { Sqlite, Postgres };

// The few places where SQLite and PostgreSQL need different SQL text.
class Dialect
{
public:
    explicit Dialect(Backend backend) : m_backend(backend) {}

    Backend backend() const { return m_backend; }
    bool isPostgres() const { return m_backend == Backend::Postgres; }

    // Column definition of an identity key, as written by the placeholder
    // "@IDENTITY@" in schema files.
    QString identityColumn() const;
    QString beginWrite() const;
    // Identifier taken from data; callers check it first (AccountSetName,
    // scratch-table names), this only delimits it.
    static QString quoteIdentifier(const QString &name);
    // Expression that casts a column or value to text.
    QString castToText(const QString &expression) const;
    // Replaces the schema placeholders of a statement for this backend.
    QString expandSchemaPlaceholders(QString statement) const;

private:
    Backend m_backend;
};

} // namespace platform::db
