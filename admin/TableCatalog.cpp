/*
 * Builds a description of a table from the database catalog, in one form for PostgreSQL and
 * SQLite. readTableShape checks that the table exists, fetches its columns with a query suited to
 * the backend, and turns each row into a ColumnShape through the small parsers for type, width and
 * default. Because PostgreSQL reports names in lower case, the mixed-case spelling is recovered
 * from the schema files built into the program, which are parsed once and then kept.
 */
#include "admin/TableCatalog.h"

#include "admin/LogicalColumns.h"

#include "platform/dataset/TableWriter.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace exchange {

namespace {

using platform::db::Connection;

// Matches parts of the type name, so "bigint" is Integer, "numeric(12,2)" is Decimal and "double
// precision" is Float. Whatever matches nothing, dates included, is handled as Text.
ColumnKind kindOf(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("INT")))
        return ColumnKind::Integer;
    if (type.contains(QLatin1String("NUMERIC")) || type.contains(QLatin1String("DECIMAL")))
        return ColumnKind::Decimal;
    if (type.contains(QLatin1String("DOUBLE")) || type.contains(QLatin1String("REAL"))
        || type.contains(QLatin1String("FLOAT")))
        return ColumnKind::Float;
    return ColumnKind::Text;
}

// Reads the length out of a declared type: "VARCHAR(20)" gives 20, "TEXT" gives 0, which stands
// for unlimited.
int widthOf(const QString &declaredType)
{
    static const QRegularExpression size(
        QStringLiteral("CHAR\\s*\\(\\s*(\\d+)\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    const auto match = size.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A constant default as the catalog writes it: 0, '0', ''::character varying.
// Expressions (sequences, functions) are no constant.
std::optional<QVariant> constantDefault(QString text, ColumnKind kind)
{
    text = text.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // The cast has to go before the quotes are looked at: "'0'::character varying" becomes "'0'"
    // here and then 0 below.
    const qsizetype cast = text.indexOf(QLatin1String("::"));
    if (cast > 0)
        text = text.left(cast);
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.mid(1, text.size() - 2);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    // Inside the quotes a doubled quote stands for one, so 'it''s' yields it's.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''))) {
        text = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    } else {
        // Unquoted text has to be a number. CURRENT_TIMESTAMP or the remains of a nextval call
        // fail here and give no default.
        bool number = false;
        text.toDouble(&number);
        if (!number)
            return std::nullopt;
    }
    if (kind == ColumnKind::Text)
        return QVariant(text);
    return QVariant(text);
}

// Lower-case table name -> lower-case column name -> spelling, from the
// schema files compiled into the program.
const QHash<QString, QHash<QString, QString>> &schemaSpellings()
{
    // Built on the first call and shared from then on; the resources cannot change while the
    // program runs.
    static const QHash<QString, QHash<QString, QString>> spellings = [] {
        QHash<QString, QHash<QString, QString>> result;
        // Takes the word right after CREATE TABLE as the table name, so the schema files must not
        // put IF NOT EXISTS there.
        static const QRegularExpression create(
            QStringLiteral("^\\s*CREATE TABLE\\s+([A-Za-z_][A-Za-z0-9_]*)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression column(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s"));
        static const QStringList notColumns = { QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
            QStringLiteral("CONSTRAINT"), QStringLiteral("FOREIGN"), QStringLiteral("CHECK") };
        const QDir root(QStringLiteral(":/sample"));
        for (const QString &folder : root.entryList(QDir::Dirs)) {
            const QDir dir(root.filePath(folder));
            for (const QString &fileName : dir.entryList({ QStringLiteral("tables*.sql") }, QDir::Files)) {
                QFile file(dir.filePath(fileName));
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                // The table being read, or empty between tables. The scan goes line by line, so a
                // column has to start its own line: after "CREATE TABLE PersonnelFile (" the line
                // "PersonnelCode VARCHAR(10)," stores "PersonnelCode" under personnelfile and
                // personnelcode. Nothing is taken from the CREATE line itself.
                QString table;
                for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                    const auto created = create.match(line);
                    if (created.hasMatch()) {
                        table = created.captured(1).toLower();
                        continue;
                    }
                    if (line.trimmed().startsWith(QLatin1Char(')'))) {
                        table.clear();
                        continue;
                    }
                    const auto named = column.match(line);
                    // Constraint lines look like columns to the pattern and are left out by their
                    // first word. If several files declare a column, the spelling read last stays.
                    if (!table.isEmpty() && named.hasMatch() && !notColumns.contains(named.captured(1).toUpper()))
                        result[table].insert(named.captured(1).toLower(), named.captured(1));
                }
            }
        }
        return result;
    }();
    return spellings;
}

} // namespace

// The pointer leads into the columns list, so it is valid only while this shape lives and the list
// is not changed.
const ColumnShape *TableShape::column(const QString &name) const
{
    for (const ColumnShape &shape : columns)
        if (shape.name.compare(name, Qt::CaseInsensitive) == 0)
            return &shape;
    return nullptr;
}

QString schemaSpelling(const QString &table, const QString &column)
{
    // An unknown table yields an empty inner hash, so both kinds of miss end in the name as given.
    return schemaSpellings().value(table.toLower()).value(column.toLower(), column);
}

std::optional<TableShape> readTableShape(Connection &db, const QString &table)
{
    if (!platform::tablewriter::isPlainIdentifier(table))
        return std::nullopt;
    // PostgreSQL folds unquoted names to lower case, hence LOWER on the argument. The type
    // conditions leave out views on both backends.
    const bool exists = db.isPostgres()
        ? db.exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                   "AND table_name = LOWER(?) AND table_type = 'BASE TABLE'"),
            { table })
        : db.exists(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND LOWER(name) = LOWER(?)"), { table });
    if (!exists)
        return std::nullopt;

    const platform::tablewriter::TableInfo info = platform::tablewriter::readTableInfo(db, table);
    TableShape shape;
    shape.name = info.name;
    shape.primaryKey = info.primaryKey;
    // Both queries deliver name, type, width, null flag and default at the same positions, which
    // the loop relies on. SQLite has no width column, so NULL fills its place, and it adds pk as a
    // sixth value.
    const platform::db::Rows rows = db.isPostgres()
        ? db.select(QStringLiteral("SELECT column_name, data_type, character_maximum_length, is_nullable, "
                                   "column_default FROM information_schema.columns WHERE table_schema = "
                                   "current_schema() AND table_name = LOWER(?) ORDER BY ordinal_position"),
            { table })
        : db.select(QStringLiteral("SELECT name, type, NULL, \"notnull\", dflt_value, pk FROM pragma_table_info(?) "
                                   "ORDER BY cid"),
            { table });
    for (const platform::db::Row &row : rows) {
        ColumnShape column;
        column.catalogName = row.value(0).toString();
        column.name = db.isPostgres() ? schemaSpelling(table, column.catalogName) : column.catalogName;
        const QString type = row.value(1).toString();
        column.kind = kindOf(type);
        // Needs the schema spelling set above. Just whole-number columns can become Logical; a
        // text column of such a name stays Text.
        if (column.kind == ColumnKind::Integer && IsLogicalColumn(column.name))
            column.kind = ColumnKind::Logical;
        // PostgreSQL gives no length for types without one, and toInt turns that NULL into 0,
        // unlimited.
        column.width = db.isPostgres() ? row.value(2).toInt() : widthOf(type);
        // The two flags run in opposite directions: is_nullable says "NO" where SQLite's notnull
        // says 1.
        column.notNull = db.isPostgres() ? row.value(3).toString() == QLatin1String("NO") : row.value(3).toInt() != 0;
        column.identity = info.identity.contains(column.catalogName, Qt::CaseInsensitive);
        if (!db.isPostgres() && row.value(5).toInt() > 0)
            column.notNull = true; // a primary key never takes NULL here
        // Depends on identity being set above; an identity column carries no default, whatever the
        // catalog reports.
        if (!column.identity)
            column.defaultValue = constantDefault(row.value(4).toString(), column.kind);
        shape.columns.append(column);
    }
    return shape;
}

} // namespace exchange
