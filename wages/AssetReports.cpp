/*
 * Builds the fixed asset reports as tables of text: a card list, a summary by a chosen grouping,
 * and a balance of changes per asset. Two static column tables link a field name to its caption,
 * SQL expression and kind, and they serve both the choice of columns offered and the queries run
 * from that choice. Amounts are added as Currency and turned into text at the end, so totals do
 * not build on rounded text.
 */
#include "wages/AssetReports.h"

#include "platform/app/AppError.h"
#include "platform/money/Currency.h"

#include <QMap>

using platform::Currency;

namespace wages {

namespace {

// Decides how a value is written by cell. In the summary it also separates the columns that are
// added up, Money, from those that label a group.
enum class Kind { Text, Money, Number, State, Method };

// The expression relies on the table aliases of the query it is used in, c, f, m and d from
// CardsFrom and the others from the report's own joins. A column with a new alias needs a join to
// go with it.
struct AssetColumn
{
    const char *caption;
    const char *field;
    const char *expression;
    Kind kind;
};

const QList<AssetColumn> &listColumns()
{
    static const QList<AssetColumn> columns { { "卡片编号", "FixedCardCode", "c.FixedCardCode", Kind::Text },
        { "固资编码", "FixedCode", "c.FixedCode", Kind::Text }, { "固资名称", "FixedName", "f.FixedName", Kind::Text },
        { "规格型号", "Style", "c.Style", Kind::Text }, { "建造单位", "MadeIn", "c.MadeIn", Kind::Text },
        { "使用状态", "State", "c.State", Kind::State },
        { "增加方式", "FixedMethodName", "m.FixedMethodName", Kind::Text },
        { "增加日期", "FDate", "c.FDate", Kind::Text }, { "使用部门", "DeptName", "d.DeptName", Kind::Text },
        { "折旧费用科目", "SubjectName", "s.SubjectName", Kind::Text }, { "备注", "ReMark", "c.ReMark", Kind::Text },
        { "建卡人", "PersonnelName", "p.PersonnelName", Kind::Text },
        { "币种", "MoneyName", "y.MoneyName", Kind::Text }, { "汇率", "ExchRate", "c.ExchRate", Kind::Number },
        { "原币", "Amount", "c.Amount", Kind::Money }, { "本位币", "StanMoney", "c.StanMoney", Kind::Money },
        { "累积折旧", "Deprection", "c.Deprection", Kind::Money }, { "净值", "AlterDep", "c.AlterDep", Kind::Money },
        { "折旧方法", "DepMethod", "c.DepMethod", Kind::Method }, { "使用年限", "UseAge", "c.UseAge", Kind::Number },
        { "总工作量", "TotalWork", "c.TotalWork", Kind::Number },
        { "预计净残值", "NetWorth", "c.NetWorth", Kind::Money },
        { "预计清理费", "ClearCost", "c.ClearCost", Kind::Money },
        { "预计残值率", "NetWorthRate", "c.NetWorthRate", Kind::Number } };
    return columns;
}

// The order matters: the ten label columns come first and the five Money columns after them,
// because AssetSummaryKeys and AssetSummaryValues cut the list at position 10. A column added here
// means moving those bounds.
const QList<AssetColumn> &summaryColumns()
{
    static const QList<AssetColumn> columns { { "卡片编号", "FixedCardCode", "c.FixedCardCode", Kind::Text },
        { "固资编码", "FixedCode", "c.FixedCode", Kind::Text }, { "固资名称", "FixedName", "f.FixedName", Kind::Text },
        { "科目编码", "FixedAccount", "f.FixedAccount", Kind::Text },
        { "科目名称", "SubjectName", "s.SubjectName", Kind::Text }, { "建造单位", "MadeIn", "c.MadeIn", Kind::Text },
        { "增加方式", "FixedMethodName", "m.FixedMethodName", Kind::Text },
        { "增加日期", "FDate", "c.FDate", Kind::Text }, { "部门编码", "DeptCode", "c.DeptCode", Kind::Text },
        { "部门名称", "DeptName", "d.DeptName", Kind::Text }, { "原值", "StanMoney", "c.StanMoney", Kind::Money },
        { "累计折旧", "Deprection", "c.Deprection", Kind::Money }, { "净值", "AlterDep", "c.AlterDep", Kind::Money },
        { "预计净残值", "NetWorth", "c.NetWorth", Kind::Money },
        { "预计清理费", "ClearCost", "c.ClearCost", Kind::Money } };
    return columns;
}

// Takes positions from up to but not including to, and stops at the end of the list if to lies
// beyond it.
ColumnList asList(const QList<AssetColumn> &columns, int from, int to)
{
    ColumnList list;
    for (int i = from; i < to && i < columns.size(); ++i) {
        list.captions.append(QString::fromUtf8(columns.at(i).caption));
        list.fields.append(QLatin1String(columns.at(i).field));
    }
    return list;
}

// Ignores case and throws for an unknown field. Callers put the expression found here into the
// SQL, not the field they were asked for. The result refers into the list passed in, so that list
// must outlive it; both callers pass a static one.
const AssetColumn &find(const QList<AssetColumn> &columns, const QString &field)
{
    for (const AssetColumn &column : columns)
        if (field.compare(QLatin1String(column.field), Qt::CaseInsensitive) == 0)
            return column;
    throw platform::DatabaseError(QStringLiteral("报表项目不正确：") + field);
}

QString codedText(const QString &code, Kind kind)
{
    static const QStringList states { QStringLiteral("使用中"), QStringLiteral("未使用"), QStringLiteral("不需用"),
        QStringLiteral("租出") };
    static const QStringList methods { QStringLiteral("不计提折旧"), QStringLiteral("平均年限法"),
        QStringLiteral("工作量法"), QStringLiteral("双倍余额递减法"), QStringLiteral("年数总和法") };
    const QStringList &names = kind == Kind::State ? states : methods;
    bool ok = false;
    // Codes count from 1 and the names from 0, so state 2 reads position 1, 未使用. Text that is no
    // number, or a number outside the list, is shown as stored.
    const int index = code.trimmed().toInt(&ok) - 1;
    return ok && index >= 0 && index < names.size() ? names.at(index) : code.trimmed();
}

QString cell(const QVariant &value, Kind kind, int moneyDecimals)
{
    // A missing value gives an empty cell, which keeps it distinct from an amount of 0.
    if (value.isNull())
        return {};
    switch (kind) {
    case Kind::Money:
        return Currency::fromVariant(value).toString(moneyDecimals);
    case Kind::Number:
        return QString::number(value.toDouble());
    case Kind::State:
    case Kind::Method:
        return codedText(value.toString(), kind);
    case Kind::Text:
        break;
    }
    return value.toString().trimmed();
}

// Common joins of the list and the summary. They are inner joins, so a card without a matching
// asset, method or department row is left out of both reports. The blanks at both ends separate
// this text from the SQL joined before and after it.
const QString CardsFrom = QStringLiteral(" FROM FixedCard c INNER JOIN FixedList f ON c.FixedCode = f.FixedCode "
                                         "INNER JOIN FixedMethod m ON c.FixedMethodID = m.FixedMethodID "
                                         "INNER JOIN DeptFile d ON c.DeptCode = d.DeptCode ");

// Fills the label columns so that the totals stand under their own columns: with a keyCount of 2
// the row is the caption, one empty cell, then the totals. The caption takes the first cell, so
// keyCount has to be at least 1.
void appendTotals(ReportTable &table, int keyCount, const QList<Currency> &totals, int moneyDecimals)
{
    QStringList row { TotalCaption };
    while (row.size() < keyCount)
        row.append(QString());
    for (const Currency &total : totals)
        row.append(total.toString(moneyDecimals));
    table.rows.append(row);
}

} // namespace

const ColumnList &AssetListColumns()
{
    static const ColumnList list = asList(listColumns(), 0, 24);
    return list;
}

const ColumnList &AssetSummaryKeys()
{
    static const ColumnList list = asList(summaryColumns(), 0, 10);
    return list;
}

const ColumnList &AssetSummaryValues()
{
    static const ColumnList list = asList(summaryColumns(), 10, 15);
    return list;
}

ReportTable AssetList(platform::db::Connection &db, const ColumnList &columns, int moneyDecimals)
{
    QList<const AssetColumn *> shown;
    QString sql = QStringLiteral("SELECT ");
    for (int i = 0; i < columns.fields.size(); ++i) {
        // Pointers are enough because listColumns is a static list that does not change. Position
        // i in shown, in the SELECT and in the row read below is the same column.
        shown.append(&find(listColumns(), columns.fields.at(i)));
        sql += (i ? QStringLiteral(", ") : QString()) + QLatin1String(shown.last()->expression);
    }
    ReportTable table { columns.captions, columns.fields, {} };
    // With no columns the SELECT would have nothing between it and FROM, so the empty table is
    // returned before the query runs.
    if (shown.isEmpty())
        return table;
    // The subject joined here is the card's own SubjectCode, while AssetSummary joins the asset's
    // FixedAccount under the same alias s. The field SubjectName therefore means a different
    // subject in each report.
    QSqlQuery query = db.exec(sql + CardsFrom
        + QStringLiteral("INNER JOIN MoneyFile y ON c.MoneyCode = y.MoneyCode "
                         "INNER JOIN SubjectFile s ON c.SubjectCode = s.SubjectCode "
                         "INNER JOIN PersonnelFile p ON c.UserID = p.PersonnelCode "
                         "WHERE c.AlterType = 1 ORDER BY c.FixedCardCode"));
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < shown.size(); ++i)
            row.append(cell(query.value(i), shown.at(i)->kind, moneyDecimals));
        table.rows.append(row);
    }
    return table;
}

ReportTable AssetSummary(
    platform::db::Connection &db, const QString &direction, const ColumnList &columns, int keyCount, int moneyDecimals)
{
    // Turns the direction into one of four fixed expressions. The same expression is selected and
    // sorted by, and an unknown direction is refused before a query is built.
    static const QMap<QString, QString> groups { { QStringLiteral("1"), QStringLiteral("c.FixedCardCode") },
        { QStringLiteral("2"), QStringLiteral("c.FixedCode") },
        { QStringLiteral("3"), QStringLiteral("f.FixedAccount") },
        { QStringLiteral("4"), QStringLiteral("c.DeptCode") } };
    if (!groups.contains(direction))
        throw platform::DatabaseError(QStringLiteral("汇总方向不正确：") + direction);
    QString sql = QStringLiteral("SELECT ") + groups.value(direction);
    for (int i = 0; i < columns.fields.size(); ++i) {
        const AssetColumn &column = find(summaryColumns(), columns.fields.at(i));
        // Labels must come before amounts. With a keyCount of 2, a Money field at position 0 is
        // refused (true == true), and so is a text field at position 2 (false == false).
        if ((i < keyCount) == (column.kind == Kind::Money))
            throw platform::DatabaseError(QStringLiteral("报表项目不正确：") + columns.fields.at(i));
        sql += QStringLiteral(", ") + QLatin1String(column.expression);
    }
    ReportTable table { columns.captions, columns.fields, {} };
    // keyCount must not exceed the number of fields, or this size would be negative.
    const int values = static_cast<int>(columns.fields.size()) - keyCount;
    QList<Currency> totals(values);
    QMap<QString, int> rowOfGroup;
    QList<QList<Currency>> sums;
    // The subject is a LEFT JOIN, so an asset whose account has no subject row still counts in the
    // sums, with an empty subject name.
    QSqlQuery query = db.exec(sql + CardsFrom
        + QStringLiteral("LEFT JOIN SubjectFile s ON f.FixedAccount = s.SubjectCode "
                         "WHERE c.AlterType = 1 ORDER BY ")
        + groups.value(direction) + QStringLiteral(", c.FixedCardCode"));
    while (query.next()) {
        const QString group = query.value(0).toString();
        // Rows and sums grow together, so one index serves both. The labels are those of the
        // group's first card; later cards add amounts but don't change them.
        int at = rowOfGroup.value(group, -1);
        if (at < 0) {
            QStringList keys;
            for (int i = 0; i < keyCount; ++i)
                keys.append(query.value(1 + i).toString().trimmed());
            table.rows.append(keys);
            sums.append(QList<Currency>(values));
            at = static_cast<int>(table.rows.size()) - 1;
            rowOfGroup.insert(group, at);
        }
        for (int i = 0; i < values; ++i) {
            // Column 0 holds the group, columns 1 to keyCount the labels, and the amounts follow.
            // With a keyCount of 2, the first amount is column 3.
            const Currency value = Currency::fromVariant(query.value(1 + keyCount + i));
            sums[at][i] += value;
            totals[i] += value;
        }
    }
    // The sums are added to the rows after reading has finished, when no further card can change
    // them.
    for (int r = 0; r < table.rows.size(); ++r)
        for (const Currency &sum : sums.at(r))
            table.rows[r].append(sum.toString(moneyDecimals));
    appendTotals(table, keyCount, totals, moneyDecimals);
    return table;
}

ReportTable AssetChangeBalance(platform::db::Connection &db, int moneyDecimals)
{
    ReportTable table;
    table.captions = { QStringLiteral("固资编码"), QStringLiteral("固资名称"), QStringLiteral("期初原值"),
        QStringLiteral("原值增加"), QStringLiteral("原值减少"), QStringLiteral("期末原值"),
        QStringLiteral("期初累计折旧"), QStringLiteral("累计折旧增加"), QStringLiteral("累计折旧减少"),
        QStringLiteral("期末累计折旧"), QStringLiteral("期初净值"), QStringLiteral("期末净值") };
    table.fields = { QStringLiteral("FixedCode"), QStringLiteral("FixedName"), QStringLiteral("InitAmount"),
        QStringLiteral("AmountAdd"), QStringLiteral("AmountCut"), QStringLiteral("EndAmount"),
        QStringLiteral("InitDeprection"), QStringLiteral("DeprectionAdd"), QStringLiteral("DeprectionCut"),
        QStringLiteral("EndDeprection"), QStringLiteral("InitAlterDep"), QStringLiteral("EndAlterDep") };
    // Ten amounts, in the order of the captions after code and name. The list of parts below must
    // keep that order.
    QList<Currency> totals(10);
    QList<Currency> sums(10);
    QString code;
    QString name;
    // Writes the asset collected so far and sets its sums back to zero for the next one. The first
    // call comes before an asset has been read, when code is still empty and there is nothing to
    // write.
    const auto flush = [&] {
        if (code.isEmpty())
            return;
        QStringList row { code, name };
        for (const Currency &sum : sums)
            row.append(sum.toString(moneyDecimals));
        table.rows.append(row);
        sums = QList<Currency>(10);
    };
    // Sorting by FixedCode is essential: an asset's row is closed as soon as the code changes, so
    // scattered cards would split it into several rows.
    QSqlQuery query = db.exec(QStringLiteral(
        "SELECT c.FixedCode, f.FixedName, c.Init, c.AlterType, c.StanMoney, c.Deprection, c.AlterDep FROM FixedCard c "
        "INNER JOIN FixedList f ON c.FixedCode = f.FixedCode ORDER BY c.FixedCode, c.FixedCardID"));
    while (query.next()) {
        const QString cardCode = query.value(0).toString().trimmed();
        if (cardCode != code) {
            flush();
            code = cardCode;
            name = query.value(1).toString().trimmed();
        }
        const bool opening = query.value(2).toInt() == 1;
        const int alter = query.value(3).toInt();
        const bool inService = alter == 1;
        const bool reduced = alter == 2 || alter == 3;
        const Currency cost = Currency::fromVariant(query.value(4));
        const Currency depreciation = Currency::fromVariant(query.value(5));
        const Currency net = Currency::fromVariant(query.value(6));
        // A card adds to several columns at once. An opening card of 1000 with AlterType 1 counts
        // in the opening and closing cost; a later card of 500 with AlterType 2 counts as added
        // and as reduced. That gives 1000 + 500 - 500 = 1000, the closing cost. Net value has just
        // an opening and a closing column.
        const QList<std::pair<bool, Currency>> parts { { opening, cost }, { !opening, cost }, { reduced, cost },
            { inService, cost }, { opening, depreciation }, { !opening, depreciation }, { reduced, depreciation },
            { inService, depreciation }, { opening, net }, { inService, net } };
        for (int i = 0; i < parts.size(); ++i)
            if (parts.at(i).first) {
                sums[i] += parts.at(i).second;
                totals[i] += parts.at(i).second;
            }
    }
    // No change of code follows the last asset, so its row has to be written here, before the
    // totals.
    flush();
    appendTotals(table, 2, totals, moneyDecimals);
    return table;
}

} // namespace wages
