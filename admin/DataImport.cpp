/*
 * Brings tables back from exchange files in two passes. ImportTables first puts each ticked table
 * through checkedPlan, which reads the whole file without writing and maps its columns to the
 * table's, then asks before existing rows are covered. The plans that remain are written by
 * insertPlan, which reads each file again, all inside one transaction committed at the end. Both
 * passes convert fields with importValue. A table refused in the first pass is left out while the
 * others go on; an error in the second ends the whole import.
 */
#include "admin/DataExchange.h"

#include "admin/DataExchangeInternal.h"
#include "admin/ExchangeFile.h"
#include "core/Rights.h"
#include "core/SetCounters.h"
#include "platform/db/DbError.h"
#include "platform/money/Currency.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <variant>

namespace exchange {

namespace {

using platform::db::Connection;

// What one table of the run brings in, once its file has passed every check.
struct ImportPlan
{
    ExchangeTable table;
    TableShape shape;
    QDate start;
    QDate end;
    // For each file column, the table column it fills, or -1 when ignored.
    QList<int> target;
    int keyColumn = -1; // PersonnelCode, in the file's order, for the administrator's row
};

// Carries a fault without its line, because importValue does not know where the field stands; both
// callers catch it and throw an ExchangeError with the line added.
class ValueFault
{
public:
    explicit ValueFault(QString text)
        : m_text(std::move(text))
    {
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// "-12.3456": at most fifteen digits before the point and four after it,
// what NUMERIC(19,4) holds.
bool isPlainDecimal(const QString &text)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int whole = 0;
    // isDigit also accepts digits of other scripts, such as full-width ones; the bound of 128
    // keeps the text to ASCII.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++whole;
        ++i;
    }
    if (whole == 0 || whole > 15)
        return false;
    if (i == text.size())
        return true;
    if (text.at(i) != QLatin1Char('.'))
        return false;
    ++i;
    int fraction = 0;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++fraction;
        ++i;
    }
    // A point needs a digit on each side: "12." ends with fraction 0 and ".5" already failed with
    // whole 0. Comparing i with the size refuses anything after the digits, as in "1.5x".
    return i == text.size() && fraction >= 1 && fraction <= 4;
}

// The bound value of a field's text; throws ValueFault.
QVariant importValue(const QString &text, const ColumnShape &column)
{
    // The order decides what an empty field becomes: NULL in a nullable column, even one with text
    // or a default; otherwise the default; otherwise an empty string for text. Other kinds have no
    // value to fall back on.
    if (text.isEmpty()) {
        if (!column.notNull)
            return QVariant();
        if (column.defaultValue)
            return *column.defaultValue;
        if (column.kind == ColumnKind::Text)
            return QString();
        throw ValueFault(column.name + QStringLiteral("不能为空"));
    }
    switch (column.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Logical: {
        // Files of either form: True/False and 1/0.
        if (text == QLatin1String("True"))
            return 1;
        if (text == QLatin1String("False"))
            return 0;
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok)
            throw ValueFault(column.name + QStringLiteral("的值不是整数"));
        return value;
    }
    case ColumnKind::Decimal:
        if (!isPlainDecimal(text))
            throw ValueFault(column.name + QStringLiteral("的值不是金额"));
        return text; // plain decimal text binds exactly on both backends

    case ColumnKind::Float: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            throw ValueFault(column.name + QStringLiteral("的值不是数字"));
        return value;
    }
    case ColumnKind::Text:
        break;
    }
    // UTF-16 units never undercount characters, so most texts skip the count.
    if (column.width > 0 && text.size() > column.width && text.toUcs4().size() > column.width)
        throw ValueFault(column.name + QStringLiteral("的值超过最大长度") + QString::number(column.width));
    return text;
}

QString faultText(const ExchangeTable &table, int line, const QString &fault)
{
    return table.chineseName + QStringLiteral("的恢复文件第") + QString::number(line) + QStringLiteral("行有误：")
        + fault + QStringLiteral("，该表没有转入！");
}

// headerValue gives an empty string for a key the header lacks, so a missing date and an
// unreadable one both end as nullopt.
std::optional<QDate> headerDate(const ExchangeLayout &layout, const QString &key)
{
    const QDate date = QDate::fromString(layout.headerValue(key).trimmed(), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Checks the whole file without writing; nullopt after its message.
std::optional<ImportPlan> checkedPlan(Connection &db, const ExchangeTable &table, const Prompts &prompts)
{
    if (!IsUsableFileName(table.fileName) || !QFileInfo(table.fileName).isFile()) {
        prompts.inform(table.chineseName + QStringLiteral("的恢复文件不存在！"));
        return std::nullopt;
    }
    // A file that cannot be opened or decoded gives nullopt and an empty file gives an empty list;
    // both must be ruled out before first() is called.
    const auto items = readHeaderItems(table.fileName);
    if (!items || items->isEmpty() || items->first() != Signature) {
        prompts.inform(table.chineseName + QStringLiteral("的恢复文件不是备份文件，请重新选择！"));
        return std::nullopt;
    }
    ExchangeLayout header;
    header.headerItems = *items;
    if (header.headerValue(QStringLiteral("表英文名称:")) != table.englishName) {
        prompts.inform(table.chineseName + QStringLiteral("的恢复文件与") + table.chineseName
            + QStringLiteral("的结构不同，请重新选择！"));
        return std::nullopt;
    }
    auto shape = UsableShape(db, table, prompts);
    if (!shape)
        return std::nullopt;

    // The dates stay null for a table without a period, and target stays empty until checkColumns
    // fills it.
    ImportPlan plan { table, *shape, {}, {}, {}, -1 };
    if (table.isPeriodTable()) {
        const auto start = headerDate(header, QStringLiteral("起始日期:"));
        const auto end = headerDate(header, QStringLiteral("结束日期:"));
        if (!start || !end) {
            prompts.inform(faultText(table, 1, QStringLiteral("起始日期或结束日期不是日期")));
            return std::nullopt;
        }
        plan.start = *start;
        plan.end = *end;
    }

    // Runs as the layout callback of readExchangeFile, after the column line and before the first
    // row, so the row callback below can already index target by file column.
    const auto checkColumns = [&plan, &table](const ExchangeLayout &layout) {
        for (const QString &name : layout.columns) {
            int index = -1;
            // A table column that is already taken is passed over, so a name repeated in the file
            // is ignored the second time: file columns A, B, a against table columns A, B give
            // target 0, 1, -1.
            for (int i = 0; i < plan.shape.columns.size(); ++i)
                if (plan.shape.columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0 && !plan.target.contains(i))
                    index = i;
            if (index >= 0 && plan.shape.columns.at(index).identity && table.isPeriodTable())
                index = -1; // period rows take new identity values
            plan.target.append(index);
            if (index >= 0 && IsPersonnel(plan.shape)
                && plan.shape.columns.at(index).name.compare(QLatin1String("PersonnelCode"), Qt::CaseInsensitive) == 0)
                plan.keyColumn = int(plan.target.size()) - 1;
        }
        for (int i = 0; i < plan.shape.columns.size(); ++i) {
            const ColumnShape &column = plan.shape.columns.at(i);
            if (!plan.target.contains(i) && column.notNull && !column.defaultValue && !column.identity)
                throw ExchangeError(3, QStringLiteral("缺少字段") + column.name);
        }
    };
    try {
        readExchangeFile(table.fileName, checkColumns, [&plan](int line, const QStringList &values) {
            // values and target have equal length, since readExchangeFile holds both the names and
            // each row to the field count. The converted value is dropped here; this pass only
            // looks for faults.
            for (int i = 0; i < values.size(); ++i) {
                if (plan.target.at(i) < 0)
                    continue;
                try {
                    importValue(values.at(i), plan.shape.columns.at(plan.target.at(i)));
                } catch (const ValueFault &fault) {
                    throw ExchangeError(line, fault.text());
                }
            }
        });
    } catch (const ExchangeError &error) {
        prompts.inform(faultText(table, error.line(), error.fault()));
        return std::nullopt;
    }
    return plan;
}

// Replaces the rows in the plan's scope by the file's rows, through one
// prepared statement; line follows the row being written.
void insertPlan(Connection &db, const ImportPlan &plan, int *line)
{
    // The scope is built from the same arguments as the existence check in ImportTables, so the
    // user's consent covers the rows deleted here. Deleting first keeps the file's rows from
    // colliding with the ones they replace.
    const RowScope scope = RowScopeOf(plan.shape, plan.table.isPeriodTable(), plan.start, plan.end, true);
    db.exec(QStringLiteral("DELETE FROM ") + plan.shape.name + scope.where, scope.params);

    QStringList columns;
    QStringList markers;
    // Maps each bind position to its file column. With target 0, -1, 2 there are two markers and
    // fileIndexes holds 0, 2, so position 1 takes the third value of the row.
    QList<int> fileIndexes;
    for (int i = 0; i < plan.target.size(); ++i) {
        if (plan.target.at(i) < 0)
            continue;
        columns << plan.shape.columns.at(plan.target.at(i)).catalogName;
        markers << QStringLiteral("?");
        fileIndexes << i;
    }
    QSqlQuery insert(db.database());
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + plan.shape.name + QStringLiteral(" (")
            + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + markers.join(QStringLiteral(", "))
            + QLatin1Char(')')))
        throw platform::db::DbError::fromSqlError(insert.lastError(), db.isPostgres());

    readExchangeFile(plan.table.fileName, {}, [&](int rowLine, const QStringList &values) {
        *line = rowLine;
        // The deletion spared this row, so the file's copy must be skipped to avoid inserting it a
        // second time.
        if (plan.keyColumn >= 0 && values.at(plan.keyColumn) == AdministratorCode)
            return; // the set keeps its own administrator
        for (int b = 0; b < fileIndexes.size(); ++b) {
            const int i = fileIndexes.at(b);
            try {
                insert.bindValue(b, importValue(values.at(i), plan.shape.columns.at(plan.target.at(i))));
            } catch (const ValueFault &fault) {
                throw ExchangeError(rowLine, fault.text());
            }
        }
        if (!insert.exec())
            throw platform::db::DbError::fromSqlError(insert.lastError(), db.isPostgres());
    });
    *line = 0;

    // PostgreSQL does not move a sequence when a row brings its own identity value. With 41 as the
    // highest value, setval gets 42 and false, so the next number is 42 itself; an empty table
    // starts at 1. Period tables take no identity values from the file and need none of this.
    if (!db.isPostgres() || plan.table.isPeriodTable())
        return;
    // Kept identity values: later inserts must number past them.
    for (const ColumnShape &column : plan.shape.columns)
        if (column.identity)
            db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT MAX(")
                    + column.catalogName + QStringLiteral(") FROM ") + plan.shape.name
                    + QStringLiteral("), 0) + 1, false)"),
                { plan.shape.name.toLower(), column.catalogName.toLower() });
}

} // namespace

// Returns true only after the commit, and false when no plan is left to write or the writing
// failed.
bool ImportTables(Connection &db, const Prompts &prompts)
{
    QList<ImportPlan> plans;
    for (const ExchangeTable &table : TickedTables(db)) {
        auto plan = checkedPlan(db, table, prompts);
        if (!plan)
            continue;
        const RowScope scope = RowScopeOf(plan->shape, table.isPeriodTable(), plan->start, plan->end, true);
        if (db.exists(QStringLiteral("SELECT 1 FROM ") + plan->shape.name + scope.where, scope.params)
            && !prompts.confirm(table.chineseName + QStringLiteral("中已存在相应数据，是否进行覆盖？！")))
            continue;
        plans.append(*plan);
    }
    if (plans.isEmpty())
        return false;

    // Points into plans, which must not grow from here on, because appending could move its
    // elements.
    const ImportPlan *current = nullptr;
    int currentLine = 0;
    try {
        // Declared inside the try, so an exception destroys it uncommitted before the handler
        // shows its message.
        platform::db::Transaction transaction(db);
        bool staffReplaced = false;
        for (const ImportPlan &plan : plans) {
            current = &plan;
            currentLine = 0;
            insertPlan(db, plan, &currentLine);
            staffReplaced = staffReplaced || IsPersonnel(plan.shape);
        }
        current = nullptr;
        // Waits until all tables are in, so it also reaches UserRange rows that another file of
        // the same run may have brought.
        if (staffReplaced) {
            db.exec(QStringLiteral("UPDATE PersonnelFile SET UserFlag = 0 WHERE PersonnelCode <> ?"),
                { AdministratorCode });
            db.exec(QStringLiteral("DELETE FROM UserRange WHERE UserCode <> ?"), { AdministratorCode });
        }
        // The next bill and the next line never meet an imported one.
        AdvanceCountersPastStoredRows(db);
        transaction.commit();
    } catch (const platform::AppError &error) {
        // current is set only while insertPlan runs, so an error in the closing steps or the
        // commit is reported without naming a file line.
        QString text = error.message();
        if (current)
            text = current->table.chineseName + QStringLiteral("的恢复文件第") + QString::number(currentLine)
                + QStringLiteral("行不能转入：") + error.message();
        prompts.inform(text + QStringLiteral("，数据转入没有完成！"));
        return false;
    }
    prompts.inform(QStringLiteral("数据转入成功！"));
    return true;
}

} // namespace exchange
