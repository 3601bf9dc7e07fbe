/*
 * Keeps the operator's choice of tables in TableInfo and writes each chosen table to its own text
 * file. ExportTables takes the ticked rows and checks file name, folder, table shape, matching
 * rows and overwriting in turn; a table that fails a check is skipped and the next one follows.
 * ExportTable then streams the rows through an ExchangeWriter and commits it at the end.
 * RowScopeOf supplies the same row filter to the check and to the export. The order of the period
 * is not tested on this path, so a caller asks PeriodRefusal beforehand.
 */
#include "admin/DataExchange.h"

#include "admin/DataExchangeInternal.h"
#include "admin/ExchangeFile.h"
#include "admin/TableCatalog.h"
#include "core/Rights.h"
#include "platform/money/Currency.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace exchange {

namespace {

using platform::db::Connection;

// "12.500" becomes "12.5" and "3.00" becomes "3". Text without a point is returned as it is,
// otherwise "100" would shrink to "1".
QString trimmedZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Null and empty text both come out as an empty string, so the file does not tell them apart.
QString exportText(const QVariant &value, const ColumnShape &column)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.kind) {
    case ColumnKind::Integer:
        return QString::number(value.toLongLong());
    case ColumnKind::Logical: {
        // A value other than 0 or 1 is no flag value: it keeps its number.
        const qlonglong flag = value.toLongLong();
        if (flag == 0 || flag == 1)
            return flag ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(flag);
    }
    case ColumnKind::Decimal:
        return trimmedZeros(platform::Currency::fromVariant(value).toString());
    case ColumnKind::Float:
        // Writes the fewest digits that read back as the same double, without an exponent: 1e-7
        // becomes 0.0000001.
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case ColumnKind::Text:
        break;
    }
    return value.toString();
}

} // namespace

// The table's shape, or the message that refuses it.
std::optional<TableShape> UsableShape(Connection &db, const ExchangeTable &table, const Prompts &prompts)
{
    // An empty result means that the operator has already been told why, so callers just move on.
    // A period table needs HappenDate because RowScopeOf filters on that column.
    auto shape = readTableShape(db, table.englishName.trimmed());
    if (!shape) {
        prompts.inform(table.chineseName + QStringLiteral("在本帐套中不存在！"));
        return std::nullopt;
    }
    if (table.isPeriodTable() && !shape->hasColumn(QStringLiteral("HappenDate"))) {
        prompts.inform(table.chineseName + QStringLiteral("没有发生日期，不能按期间转出转入！"));
        return std::nullopt;
    }
    return shape;
}

namespace {

QString orderOf(const TableShape &shape)
{
    // The primary key gives a repeatable row order; a table without one is sorted by all its
    // columns instead.
    QStringList order = shape.primaryKey;
    if (order.isEmpty())
        for (const ColumnShape &column : shape.columns)
            order << column.catalogName;
    return order.join(QStringLiteral(", "));
}

} // namespace

// An absolute path keeps the target independent of the working directory. The ending may be in
// either case, but a blank after ".txt" fails the test.
bool IsUsableFileName(const QString &fileName)
{
    return !fileName.trimmed().isEmpty() && QDir::isAbsolutePath(fileName)
        && fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

bool IsPersonnel(const TableShape &shape)
{
    return shape.name.compare(QLatin1String("PersonnelFile"), Qt::CaseInsensitive) == 0;
}

// Each condition is added together with its parameters, so the placeholders and the values stay in
// the same order. With no condition the clause is empty and the whole table is in scope.
RowScope RowScopeOf(const TableShape &shape, bool period, const QDate &start, const QDate &end, bool keepAdministrator)
{
    QStringList conditions;
    RowScope scope;
    if (period) {
        // HappenDate may carry a time of day; the end date takes its whole day.
        conditions << QStringLiteral("HappenDate >= ? AND HappenDate <= ?");
        scope.params << start.toString(QStringLiteral("yyyy-MM-dd"))
                     << end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    }
    // Applies to PersonnelFile alone; for other tables the flag has no effect. Both export calls
    // pass false and so include the administrator's row.
    if (keepAdministrator && IsPersonnel(shape)) {
        conditions << QStringLiteral("PersonnelCode <> ?");
        scope.params << AdministratorCode;
    }
    if (!conditions.isEmpty())
        scope.where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return scope;
}

// Group rows have codes of two characters, so the length test leaves the tables.
QList<ExchangeTable> TickedTables(Connection &db)
{
    QList<ExchangeTable> tables;
    for (const auto &row :
        db.select(QStringLiteral("SELECT ItemCode, EnglishName, ChineseName, SaveFileName FROM TableInfo "
                                 "WHERE SaveFlag = 1 AND LENGTH(ItemCode) <> 2 ORDER BY ItemCode")))
        tables.append({ row.value(0).toString().trimmed(), row.value(1).toString().trimmed(),
            row.value(2).toString().trimmed(), row.value(3).toString().trimmed() });
    return tables;
}

// Group rows are counted as well, which agrees with the tables as long as ToggleTableChoice keeps
// the two in step.
bool HasPeriodTables(Connection &db)
{
    return db.exists(
        QStringLiteral("SELECT ItemCode FROM TableInfo WHERE SaveFlag = 1 AND SUBSTR(ItemCode, 1, 2) <> ?"),
        { QStringLiteral("01") });
}

void ClearTableChoice(Connection &db)
{
    db.exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 0"));
}

void ToggleTableChoice(Connection &db, const QString &itemCode)
{
    const QVariant current
        = db.scalar(QStringLiteral("SELECT SaveFlag FROM TableInfo WHERE ItemCode = ?"), { itemCode });
    if (!current.isValid())
        return;
    // Anything other than 1 counts as unticked and becomes 1.
    const int state = current.toInt() == 1 ? 0 : 1;
    platform::db::Transaction transaction(db);
    // Matches by the leading part of the code: "02" changes the group and its tables "0201" and
    // "0202", while "0201" leaves "0202" alone.
    db.exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = ? WHERE SUBSTR(ItemCode, 1, ?) = ?"),
        { state, int(itemCode.size()), itemCode });
    // The group follows its tables and is worked out after the update above. If "0201" was the
    // last ticked table of its group, unticking it finds none left and sets "02" to 0. The
    // transaction keeps both updates together.
    if (itemCode.size() > 2) {
        const QString group = itemCode.left(2);
        const bool anyOn = db.exists(QStringLiteral("SELECT 1 FROM TableInfo WHERE LENGTH(ItemCode) <> 2 AND "
                                                    "SUBSTR(ItemCode, 1, 2) = ? AND SaveFlag = 1"),
            { group });
        db.exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = ? WHERE ItemCode = ?"), { anyOn ? 1 : 0, group });
    }
    transaction.commit();
}

void SetTableFile(Connection &db, const QString &itemCode, const QString &fileName)
{
    db.exec(QStringLiteral("UPDATE TableInfo SET SaveFileName = ? WHERE ItemCode = ?"), { fileName, itemCode });
}

// For year 2024, month 3 and day 5 the name ends in "202435.txt".
QString DefaultExchangeFileName(const QString &backupDir, const QString &chineseName, const QDate &today)
{
    return QDir(backupDir).filePath(chineseName.trimmed() + QString::number(today.year())
        + QString::number(today.month()) + QString::number(today.day()) + QStringLiteral(".txt"));
}

// Null and blank names are treated alike, and a file name already chosen is kept.
void FillDefaultFileNames(Connection &db, const QString &backupDir, const QDate &today)
{
    const auto rows
        = db.select(QStringLiteral("SELECT ItemCode, ChineseName FROM TableInfo WHERE LENGTH(ItemCode) <> 2 "
                                   "AND (SaveFileName IS NULL OR TRIM(SaveFileName) = '')"));
    for (const auto &row : rows)
        SetTableFile(db, row.value(0).toString(), DefaultExchangeFileName(backupDir, row.value(1).toString(), today));
}

// Compares only the pair that belongs to the mode. Equal months or equal days pass; months lie
// within one year, so 12 to 1 is refused.
std::optional<QString> PeriodRefusal(const ExportPeriod &period)
{
    if (period.monthMode && period.endMonth < period.startMonth)
        return QStringLiteral("结束月份不能小于开始月份！");
    if (!period.monthMode && period.endDate < period.startDate)
        return QStringLiteral("结束日期不能小于开始日期！");
    return std::nullopt;
}

int ExportTable(Connection &db, const ExchangeTable &table, const ExportRun &run)
{
    const auto shape = readTableShape(db, table.englishName);
    // Returns before the writer is created, so an absent table produces no file here.
    if (!shape)
        return 0;
    const bool period = table.isPeriodTable();
    ExchangeHeader header { run.accountSet, table.chineseName, table.englishName, run.operatorName, run.period.year, {},
        {}, {}, {} };
    // A table that is written whole leaves the period fields of the header at their defaults;
    // months are added only in month mode.
    if (period) {
        header.startDate = run.period.startDate;
        header.endDate = run.period.endDate;
        if (run.period.monthMode) {
            header.startMonth = run.period.startMonth;
            header.endMonth = run.period.endMonth;
        }
    }
    QStringList names;
    QStringList selected;
    // Both lists follow the order of the shape: name goes to the file header, catalogName to the
    // SELECT. The same index therefore serves names, query values and column kinds below.
    for (const ColumnShape &column : shape->columns) {
        names << column.name;
        selected << column.catalogName;
    }
    ExchangeWriter writer(table.fileName, header, names);
    // The rows are filtered by dates in month mode too, so the caller must fill startDate and
    // endDate in either mode.
    const RowScope scope = RowScopeOf(*shape, period, run.period.startDate, run.period.endDate, false);
    QSqlQuery query = db.exec(QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + shape->name + scope.where + QStringLiteral(" ORDER BY ") + orderOf(*shape),
        scope.params);
    // The password value is written as empty text, but its column stays, so the values still line
    // up with the header. For other tables -1 matches no index.
    const int passwordColumn = IsPersonnel(*shape) ? int(names.indexOf(QStringLiteral("APassWord"))) : -1;
    QStringList values;
    while (query.next()) {
        values.clear();
        for (int i = 0; i < shape->columns.size(); ++i)
            values << (i == passwordColumn ? QString() : exportText(query.value(i), shape->columns.at(i)));
        writer.addRow(values);
    }
    // Reached only when all rows were added; an exception in the loop skips it.
    writer.commit();
    return writer.rowCount();
}

void ExportTables(Connection &db, const ExportRun &run, const Prompts &prompts)
{
    // inform and confirm are called without a test and must be set, whereas beep may be left
    // empty.
    for (const ExchangeTable &table : TickedTables(db)) {
        if (!IsUsableFileName(table.fileName)) {
            prompts.inform(table.chineseName + QStringLiteral("的备份文件名不合法！"));
            continue;
        }
        const QFileInfo file(table.fileName);
        if (!file.absoluteDir().exists()) {
            prompts.inform(table.chineseName + QStringLiteral("的备份路径不存在！"));
            continue;
        }
        const auto shape = UsableShape(db, table, prompts);
        if (!shape)
            continue;
        const RowScope scope
            = RowScopeOf(*shape, table.isPeriodTable(), run.period.startDate, run.period.endDate, false);
        // Asked before the overwrite question, so the operator is not asked to give up an existing
        // file when there is nothing to write.
        if (!db.exists(QStringLiteral("SELECT 1 FROM ") + shape->name + scope.where, scope.params)) {
            prompts.inform(table.chineseName + QStringLiteral("在此条件下没有备份数据！"));
            continue;
        }
        if (file.exists()
            && !prompts.confirm(table.chineseName + QStringLiteral("的同名备份文件已存在，是否要覆盖？"))) {
            if (prompts.beep)
                prompts.beep();
            continue;
        }
        ExportTable(db, table, run);
        prompts.inform(QStringLiteral("数据转出成功！"));
    }
}

} // namespace exchange
