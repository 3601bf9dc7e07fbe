#include "platform/dataset/TableWriter.h"

#include "platform/app/AppError.h"
#include "platform/money/Currency.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace platform::tablewriter {

namespace {

QString checkedIdentifier(const QString &name)
{
    if (!isPlainIdentifier(name))
        throw DatabaseError(QStringLiteral("'%1' is not a plain table or column name").arg(name));
    return name;
}

// PostgreSQL gets numbers as their exact decimal text, so no driver
// formatting of a double can shorten them.
QVariant bindable(const QVariant &value, bool postgres)
{
    if (!value.isValid() || value.isNull())
        return value;
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>().toString();
    if (postgres && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value;
}

QString whereClause(const QList<ColumnValue> &where, bool postgres, QVariantList &params)
{
    if (where.isEmpty())
        throw DatabaseError(QStringLiteral("no columns to find the row by"));
    QStringList terms;
    for (const ColumnValue &term : where) {
        const QString column = checkedIdentifier(term.column);
        if (!term.value.isValid() || term.value.isNull()) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            terms << column + QStringLiteral(" = ?");
            params << bindable(term.value, postgres);
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

void requireOneRow(int affected, const QString &table)
{
    if (affected == 1)
        return;
    if (affected == 0)
        throw DatabaseError(QStringLiteral("Row cannot be located for updating. Some values may have been "
                                           "changed since it was last read. (%1)")
                                .arg(table));
    throw DatabaseError(QStringLiteral("More than one row of %1 matches the row to be changed").arg(table));
}

QStringList namesOf(db::Connection &connection, const QString &sql, const QString &table)
{
    QStringList names;
    for (const auto &row : connection.select(sql, { table }))
        names << row.value(0).toString();
    return names;
}

// PostgreSQL refuses a text longer than its column and SQLite stores it
// whole; the program checks the declared length itself, so both agree.
void readTextLengths(db::Connection &connection, TableInfo &info)
{
    if (connection.isPostgres()) {
        for (const auto &row : connection.select(
                 QStringLiteral("SELECT column_name, character_maximum_length FROM information_schema.columns WHERE "
                                "table_schema = current_schema() AND table_name = LOWER(?) AND "
                                "character_maximum_length IS NOT NULL"),
                 { info.name }))
            info.textLengths.insert(row.value(0).toString().toLower(), row.value(1).toInt());
        return;
    }
    static const QRegularExpression declared(
        QStringLiteral("CHAR\\s*\\(\\s*(\\d+)\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    for (const auto &row :
        connection.select(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), { info.name })) {
        const auto match = declared.match(row.value(1).toString());
        if (match.hasMatch())
            info.textLengths.insert(row.value(0).toString().toLower(), match.captured(1).toInt());
    }
}

} // namespace

QString TableInfo::column(const QString &name) const
{
    if (!byLowerName.isEmpty()) {
        if (const auto spelled = bySpelling.constFind(name); spelled != bySpelling.constEnd())
            return *spelled;
        const QString column = byLowerName.value(name.toLower());
        bySpelling.insert(name, column);
        return column;
    }
    for (const QString &candidate : columns) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QString();
}

bool isPlainIdentifier(const QString &name)
{
    // Every column of every row written is checked, so no pattern engine.
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    if (name.isEmpty() || !letter(name.front().unicode()))
        return false;
    return std::all_of(name.begin(), name.end(),
        [&](QChar c) { return letter(c.unicode()) || (c.unicode() >= u'0' && c.unicode() <= u'9'); });
}

QString firstFromTable(const QString &sql)
{
    int depth = 0;
    bool inQuote = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == QLatin1Char('(')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            continue;
        }
        if (depth != 0 || sql.mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) != 0)
            continue;
        const bool startsWord = i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_'));
        const bool endsWord = i + 4 < sql.size() && sql.at(i + 4).isSpace();
        if (!startsWord || !endsWord)
            continue;
        static const QRegularExpression name(QStringLiteral("^\\s+([A-Za-z_][A-Za-z0-9_]*)"));
        const auto match = name.match(sql.mid(i + 4));
        return match.hasMatch() ? match.captured(1) : QString();
    }
    return QString();
}

TableInfo readTableInfo(db::Connection &connection, const QString &table)
{
    TableInfo info;
    info.name = checkedIdentifier(table);
    if (connection.isPostgres()) {
        info.columns = namesOf(connection,
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                           "current_schema() AND table_name = LOWER(?) ORDER BY ordinal_position"),
            table);
        info.primaryKey = namesOf(connection,
            QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = "
                           "i.indrelid AND a.attnum = ANY(i.indkey) WHERE i.indisprimary AND "
                           "i.indrelid = to_regclass(LOWER(?)) "
                           "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
            table);
        info.identity = namesOf(connection,
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                           "current_schema() AND table_name = LOWER(?) AND (is_identity = 'YES' "
                           "OR column_default LIKE 'nextval(%') ORDER BY ordinal_position"),
            table);
    } else {
        info.columns = namesOf(connection, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), table);
        info.primaryKey = namesOf(
            connection, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), table);
        // Only AUTOINCREMENT keys are filled by the database on purpose; a
        // plain INTEGER PRIMARY KEY may be numbered by the program itself.
        const QString definition = connection
                                       .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                                              "LOWER(name) = LOWER(?)"),
                                           { table })
                                       .toString();
        if (info.primaryKey.size() == 1 && definition.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
            info.identity = info.primaryKey;
    }
    if (info.columns.isEmpty())
        throw DatabaseError(QStringLiteral("Table %1 not found or has no columns").arg(table));
    readTextLengths(connection, info);
    for (const QString &column : info.columns)
        info.byLowerName.insert(column.toLower(), column);
    return info;
}

QVariantList insertRow(db::Connection &connection, const QString &table, const QList<ColumnValue> &values,
    const QStringList &returnColumns)
{
    const bool postgres = connection.isPostgres();
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const ColumnValue &value : values) {
        columns << checkedIdentifier(value.column);
        marks << QStringLiteral("?");
        params << bindable(value.value, postgres);
    }
    QString sql = QStringLiteral("INSERT INTO %1").arg(checkedIdentifier(table));
    sql += columns.isEmpty()
        ? QStringLiteral(" DEFAULT VALUES")
        : QStringLiteral(" (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QStringList returning;
    for (const QString &column : returnColumns)
        returning << checkedIdentifier(column);
    if (!returning.isEmpty())
        sql += QStringLiteral(" RETURNING ") + returning.join(QStringLiteral(", "));
    QVariantList stored;
    // Read through the connection, so the statement is let go at once
    // (SQLite cannot commit while one is open) and kept for the next row.
    connection.read(sql, params, [&](QSqlQuery &query) {
        if (!returning.isEmpty() && query.next()) {
            for (int i = 0; i < returning.size(); ++i)
                stored << query.value(i);
        }
    });
    return stored;
}

std::vector<QVariantList> insertRows(db::Connection &connection, const QString &table, const QStringList &columns,
    const std::vector<QVariantList> &rows, const QStringList &returnColumns, const QString &identityColumn)
{
    const int identityAt = returnColumns.indexOf(identityColumn);
    if (identityAt < 0 || columns.isEmpty())
        throw DatabaseError(QStringLiteral("%1: rows written together need their identity column").arg(table));
    // Far inside both backends' limits on bound values. A fixed row count
    // keeps the statement texts few, so each is prepared once.
    const bool postgres = connection.isPostgres();
    constexpr int maxValues = 8000;
    constexpr int MaxRows = 100;
    const int perStatement = std::max(1, std::min<int>(MaxRows, maxValues / int(columns.size())));
    QStringList names;
    for (const QString &column : columns)
        names << checkedIdentifier(column);
    QStringList returning;
    for (const QString &column : returnColumns)
        returning << checkedIdentifier(column);
    const QString rowMarks
        = QStringLiteral("(%1)").arg(QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    std::vector<QVariantList> stored;
    stored.reserve(rows.size());
    for (size_t first = 0; first < rows.size(); first += size_t(perStatement)) {
        const size_t count = std::min(rows.size() - first, size_t(perStatement));
        QVariantList params;
        for (size_t r = first; r < first + count; ++r) {
            if (rows[r].size() != columns.size())
                throw DatabaseError(QStringLiteral("%1: a row has %2 values for %3 columns")
                                        .arg(table)
                                        .arg(rows[r].size())
                                        .arg(columns.size()));
            for (const QVariant &value : rows[r])
                params << bindable(value, postgres);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3 RETURNING %4")
                                .arg(checkedIdentifier(table), names.join(QStringLiteral(", ")),
                                    QStringList(int(count), rowMarks).join(QStringLiteral(", ")),
                                    returning.join(QStringLiteral(", ")));
        std::vector<QVariantList> chunk = connection.rowValues(sql, params);
        if (chunk.size() != count)
            throw DatabaseError(QStringLiteral("%1: %2 of %3 rows came back").arg(table).arg(chunk.size()).arg(count));
        std::sort(chunk.begin(), chunk.end(), [identityAt](const QVariantList &a, const QVariantList &b) {
            return a.at(identityAt).toLongLong() < b.at(identityAt).toLongLong();
        });
        stored.insert(stored.end(), chunk.begin(), chunk.end());
    }
    return stored;
}

void updateRow(
    db::Connection &connection, const QString &table, const QList<ColumnValue> &set, const QList<ColumnValue> &where)
{
    if (set.isEmpty())
        return;
    const bool postgres = connection.isPostgres();
    QStringList assignments;
    QVariantList params;
    for (const ColumnValue &value : set) {
        assignments << checkedIdentifier(value.column) + QStringLiteral(" = ?");
        params << bindable(value.value, postgres);
    }
    const QString condition = whereClause(where, postgres, params);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(checkedIdentifier(table), assignments.join(QStringLiteral(", ")), condition);
    requireOneRow(connection.execAffected(sql, params), table);
}

void deleteRow(db::Connection &connection, const QString &table, const QList<ColumnValue> &where)
{
    QVariantList params;
    const QString condition = whereClause(where, connection.isPostgres(), params);
    requireOneRow(connection.execAffected(
                      QStringLiteral("DELETE FROM %1 WHERE %2").arg(checkedIdentifier(table), condition), params),
        table);
}

} // namespace platform::tablewriter
