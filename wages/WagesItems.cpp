/*
 * Holds the fixed table of wage columns and their types, and reads the item catalogue and a run's
 * chosen items against it. A catalogue entry whose column is not in the table is dropped, so
 * callers can join the remaining column names into SQL text. The chosen items also become a list
 * of captions and columns, passed on through the shared Report arrays: HandOverColumns fills them
 * and HandedOverColumns reads back whatever was put there last.
 */
#include "wages/WagesItems.h"

#include "core/PrintRequest.h"

namespace wages {

const QList<ItemColumn> &ItemColumns()
{
    static const QList<ItemColumn> columns { { "LengthOfService", ColumnType::Count },
        { "BasicWages", ColumnType::Money }, { "Prize", ColumnType::Money }, { "OvertimeHrNum", ColumnType::Count },
        { "OvertimePay", ColumnType::Money }, { "PriceSubsidy", ColumnType::Money },
        { "StationSubsidy", ColumnType::Money }, { "TrafficPay", ColumnType::Money },
        { "HaircutPay", ColumnType::Money }, { "BkAndNpaperPay", ColumnType::Money },
        { "WelfareCosts", ColumnType::Money }, { "UltimoBalance", ColumnType::Money },
        { "SickleaveDay", ColumnType::Count }, { "SickleaveDeduct", ColumnType::Money },
        { "AffairleaveDay", ColumnType::Count }, { "AffairleaveDeduct", ColumnType::Money },
        { "Imprest", ColumnType::Money }, { "AccountPayable", ColumnType::Money },
        { "RealizationPay", ColumnType::Money }, { "Cess", ColumnType::Rate }, { "SpeedNum", ColumnType::Money },
        { "TaxBegining", ColumnType::Money }, { "Taxable", ColumnType::Money }, { "EndPay", ColumnType::Money },
        { "AgentBank", ColumnType::Text }, { "PayAccountNum", ColumnType::Text }, { "Signature", ColumnType::Text } };
    return columns;
}

// Letter case is ignored, so "basicwages" is Money. An empty result also serves as the test that a
// name is no item column.
std::optional<ColumnType> ItemColumnType(const QString &column)
{
    for (const ItemColumn &item : ItemColumns())
        if (column.compare(QLatin1String(item.name), Qt::CaseInsensitive) == 0)
            return item.type;
    return std::nullopt;
}

// An unknown column counts as not numeric.
bool IsNumericColumn(const QString &column)
{
    const auto type = ItemColumnType(column);
    return type && *type != ColumnType::Text;
}

// A yuan is 100 fen, so 10000 stands for the 100 yuan note and 50 for five jiao.
const QList<Denomination> &Denominations()
{
    static const QList<Denomination> list { { 10000, "壹佰元", "HundredYuan" }, { 5000, "伍拾元", "FiveTenYuan" },
        { 2000, "贰拾元", "TwoTenYuan" }, { 1000, "壹拾元", "TenYuan" }, { 500, "伍元", "FiveYuan" },
        { 200, "贰元", "TwoYuan" }, { 100, "壹元", "OneYuan" }, { 50, "伍角", "FiveJiao" }, { 20, "贰角", "TwoJiao" },
        { 10, "壹角", "OneJiao" }, { 5, "伍分", "FiveCent" }, { 2, "贰分", "TwoCent" }, { 1, "壹分", "OneCent" } };
    return list;
}

// Matches exact values: 200 finds the two yuan note, 300 finds nothing.
std::optional<Denomination> DenominationOfFen(int fen)
{
    for (const Denomination &d : Denominations())
        if (d.fen == fen)
            return d;
    return std::nullopt;
}

namespace {

// Reads by position, so a query feeding it must select ViewFieldID, ViewFieldDesc, FieldName and
// Formula in that order.
WageItem itemOf(const platform::db::Row &row)
{
    return WageItem { row.value(0).toInt(), row.value(1).toString().trimmed(), row.value(2).toString().trimmed(),
        row.value(3).toInt() == 1 };
}

} // namespace

QList<WageItem> CatalogueItems(platform::db::Connection &db)
{
    QList<WageItem> items;
    for (const auto &row : db.select(QStringLiteral(
             "SELECT ViewFieldID, ViewFieldDesc, FieldName, Formula FROM ViewField ORDER BY ViewFieldID")))
        if (ItemColumnType(row.value(2).toString().trimmed()))
            items.append(itemOf(row));
    return items;
}

// Empty both when no item has this description and when the item found names no column of the
// table. If several share the description, the first row returned decides.
std::optional<WageItem> ItemByDesc(platform::db::Connection &db, const QString &desc)
{
    const auto rows = db.select(
        QStringLiteral("SELECT ViewFieldID, ViewFieldDesc, FieldName, Formula FROM ViewField WHERE ViewFieldDesc = ?"),
        { desc });
    if (rows.empty() || !ItemColumnType(rows.front().value(2).toString().trimmed()))
        return std::nullopt;
    return itemOf(rows.front());
}

QList<WageItem> RunItems(platform::db::Connection &db, int runId, bool numericOnly)
{
    QList<WageItem> items;
    const auto rows
        = db.select(QStringLiteral("SELECT v.ViewFieldID, v.ViewFieldDesc, v.FieldName, v.Formula "
                                   "FROM WagesField f INNER JOIN ViewField v ON f.ViewFieldID = v.ViewFieldID "
                                   "WHERE f.WagesListID = ? ORDER BY f.WagesFieldNum"),
            { runId });
    for (const auto &row : rows) {
        const WageItem item = itemOf(row);
        // The column is checked in either mode. What numericOnly tests is the catalogue's Formula
        // flag, not the column type.
        if (!ItemColumnType(item.field) || (numericOnly && !item.numeric))
            continue;
        items.append(item);
    }
    return items;
}

// Captions and fields must grow together, as they are matched by index. The run's first item lands
// at index 4.
ColumnList RunColumnList(platform::db::Connection &db, int runId)
{
    ColumnList list;
    list.captions = { QStringLiteral("部门编码"), QStringLiteral("部门名称"), QStringLiteral("人员编码"),
        QStringLiteral("人员名称") };
    list.fields = { QStringLiteral("DeptCode"), QStringLiteral("DeptName"), QStringLiteral("PersonnelCode"),
        QStringLiteral("PersonnelName") };
    for (const WageItem &item : RunItems(db, runId)) {
        list.captions.append(item.desc);
        list.fields.append(item.field);
    }
    return list;
}

void HandOverColumns(const ColumnList &list)
{
    // The arrays have 51 slots, 0 to 50; entries beyond that are cut off.
    const int count = std::min<int>(static_cast<int>(list.fields.size()), 51);
    // Slots after the end are emptied, or a shorter list would leave the tail of the previous one
    // behind.
    for (int i = 0; i < 51; ++i) {
        ReportCaptions[i] = i < count ? list.captions.value(i) : QString();
        ReportFields[i] = i < count ? list.fields.value(i) : QString();
    }
    // Holds the last index, not the number of entries: ten entries give "9" and an empty list
    // gives "-1".
    ReportColumnCount = QString::number(count - 1);
}

ColumnList HandedOverColumns(int from, int to)
{
    ColumnList list;
    // Bounds are clipped to the arrays, so 4 to 60 reads 4 to 50; a range whose start lies past
    // its end gives an empty list.
    for (int i = std::max(from, 0); i <= std::min(to, 50); ++i) {
        list.captions.append(ReportCaptions[i]);
        list.fields.append(ReportFields[i]);
    }
    return list;
}

std::optional<QString> RenameWageItem(platform::db::Connection &db, const QString &oldDesc, const QString &newDesc)
{
    // Without this test an unchanged name would find the item's own row below and be refused as
    // taken.
    if (newDesc == oldDesc)
        return std::nullopt;
    if (db.exists(QStringLiteral("SELECT 1 FROM ViewField WHERE ViewFieldDesc = ?"), { newDesc }))
        return QStringLiteral("该工资项目名称已存在，请重新输入！");
    db.exec(QStringLiteral("UPDATE ViewField SET ViewFieldDesc = ? WHERE ViewFieldDesc = ?"), { newDesc, oldDesc });
    return std::nullopt;
}

} // namespace wages
