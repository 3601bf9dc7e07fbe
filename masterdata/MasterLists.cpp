/*
 * Supplies what the master data lists need for display: columns, queries, the category tree and
 * texts for coded values. Rows with DetailFlag 1 are the records shown in a list, and those with 0
 * are the categories of the tree. ListSql extends the statement of ListBaseSql with the category
 * chosen, and CategoryTree depends on the code order that CategorySql asks for. Field names in
 * ListColumns must match the column names or aliases selected in ListBaseSql.
 */
#include "masterdata/MasterLists.h"

#include "masterdata/CodedFiles.h"
#include "platform/db/Connection.h"

#include <array>

#include <QHash>

namespace masterdata {

// Each entry holds field, heading and width, in display order. A value outside the enum gives an
// empty list.
QList<ListColumn> ListColumns(CodedFile file)
{
    switch (file) {
    case CodedFile::Ware:
        return {{"StopFlag", "停用", 30},         {"WareCode", "货品编码", 155},   {"WareName", "货品名称", 150},
                {"Standard", "货品规格", 80},     {"Type", "剂型", 60},            {"Unit", "单位", 30},
                {"Trademark", "商标", 50},        {"Home", "生产厂家", 155},       {"UsefulLife", "有效期(月)", 70},
                {"PriceMethod", "计价方法", 55},  {"BuyPrice", "买入价", 80},      {"TradePrice", "批发价", 80},
                {"RetailPrice", "零售价", 70},    {"Cess", "税率", 70}};
    case CodedFile::StoreRoom:
        return {{"StopFlag", "停用", 30},          {"StoreRoomCode", "仓库编码", 120}, {"StoreRoomName", "仓库名称", 100},
                {"EnterpriseID", "所属分店", 100}, {"Keeper", "保管员", 70},          {"ReMark", "备注", 200}};
    case CodedFile::Corp:
        return {{"StopFlag", "停用", 30},       {"CorpCode", "单位编码", 130}, {"CorpName", "单位名称", 150},
                {"DealerFlag", "供应商", 40},   {"CustomerFlag", "客户", 30},  {"Address", "地址", 200},
                {"Tel", "电话", 95},            {"Fax", "传真", 95},           {"Linkman", "联系人", 105},
                {"Bank", "开户行", 130},        {"Accounts", "帐号", 130},     {"TaxNo", "税务登记号", 130},
                {"ReMark", "备注", 200}};
    case CodedFile::Subject:
        return {{"StopFlag", "停用", 30},          {"SubjectCode", "科目编码", 155}, {"SubjectName", "科目名称", 130},
                {"Kind", "科目性质", 60},          {"Propertiy", "科目属性", 60},    {"DirectionFlag", "余额方向", 60},
                {"SubjectGradeName", "科目分级名称", 250}};
    }
    return {};
}

// Each statement ends inside its WHERE clause, so ListSql can append further conditions with AND.
QString ListBaseSql(CodedFile file, bool atBranch)
{
    switch (file) {
    case CodedFile::Ware:
        return QStringLiteral("SELECT StopFlag,WareCode,WareName,Standard,Type,Unit,Trademark,Home,UsefulLife,"
                              "PriceMethod,BuyPrice,TradePrice,RetailPrice,Cess,ImagePath FROM WareFile "
                              "WHERE DetailFlag=1");
    case CodedFile::StoreRoom: {
        // The subqueries reuse the names EnterpriseID and Keeper as aliases, so these columns
        // carry the shop's full name and the keeper's name rather than their codes.
        QString sql = QStringLiteral(
            "SELECT StopFlag,StoreRoomCode,StoreRoomName,(SELECT FullName FROM EnterpriseShop AS s INNER JOIN "
            "EnterpriseStoreRoom AS r ON s.EnterpriseID=r.EnterpriseID WHERE "
            "r.StoreRoomCode=StoreRoomFile.StoreRoomCode) AS EnterpriseID,(SELECT PersonnelName FROM PersonnelFile "
            "WHERE PersonnelCode=StoreRoomFile.Keeper) AS Keeper,ReMark FROM StoreRoomFile WHERE StoreRoomCode NOT "
            "LIKE '%Shop%' AND DetailFlag=1");
        // Adds a placeholder that the caller must bind before any later one; ListSql does so with
        // unitSign.
        if (atBranch)
            sql += QStringLiteral(" AND StoreRoomCode IN(SELECT StoreRoomCode FROM EnterpriseStoreRoom WHERE "
                                  "EnterpriseID=?)");
        return sql;
    }
    case CodedFile::Corp:
        return QStringLiteral("SELECT StopFlag,CorpCode,CorpName,DealerFlag,CustomerFlag,Address,Tel,Fax,Linkman,Bank,"
                              "Accounts,TaxNo,ReMark FROM CorpFile WHERE DetailFlag=1");
    case CodedFile::Subject:
        return QStringLiteral("SELECT StopFlag,SubjectCode,SubjectName,Kind,Propertiy,DirectionFlag,SubjectGradeName "
                              "FROM SubjectFile WHERE DetailFlag=1");
    }
    return {};
}

// Parameters are added in the order of their question marks. For store rooms at unit 3 with
// category "01" they are 3, 2, "01", and the condition compares the first two characters of the
// code with "01". The order text is appended as it stands, so it must bring its own leading space
// and ORDER BY.
QString ListSql(CodedFile file, int unitSign, const QString &category, const QString &order, QVariantList &params)
{
    params.clear();
    QString sql = ListBaseSql(file, unitSign != 0);
    if (file == CodedFile::StoreRoom && unitSign != 0)
        params << unitSign;
    if (category != CodeLevels::AllCategory) {
        sql += QStringLiteral(" AND SUBSTR(%1, 1, ?) = ?").arg(codedFileInfo(file).codeColumn);
        params << int(category.length()) << category;
    }
    return sql + order;
}

QString CategorySql(CodedFile file)
{
    const CodedFileInfo &info = codedFileInfo(file);
    QString sql = QStringLiteral("SELECT %1,%2 FROM %3 WHERE DetailFlag=0").arg(info.codeColumn, info.nameColumn,
                                                                               info.table);
    // QString::arg replaces only a % followed by a digit (or L and a digit), so '%Shop%' passes
    // through unchanged.
    if (file == CodedFile::StoreRoom)
        sql += QStringLiteral(" AND %1 NOT LIKE '%Shop%'").arg(info.codeColumn);
    return sql + QStringLiteral(" ORDER BY %1").arg(info.codeColumn);
}

// Builds the tree in one pass over the sorted codes, where a category comes before those that
// extend its code. With levels of two digits each, "01" becomes node 0 with parent -1, "0101" node
// 1 with parent 0, and "02" node 2 with parent -1. A parent therefore precedes its children in the
// result.
QList<CategoryNode> CategoryTree(platform::db::Connection &db, CodedFile file, const CodeLevels &levels)
{
    QList<CategoryNode> nodes;
    if (levels.count() <= 0)
        return nodes;
    constexpr int None = -2;
    constexpr int Root = -1;
    // The last node met at each level; only the root at first.
    std::array<int, CodeLevels::MaxLevels + 1> lastAt;
    lastAt.fill(None);
    lastAt[0] = Root;
    for (const auto &row : db.select(CategorySql(file))) {
        const QString code = row.value(0).toString().trimmed();
        const int k = levels.levelOf(code);
        // Skips a code that fits no level, and one for which no node is open on the level above,
        // such as "0101" before any first-level row.
        if (k < 1 || lastAt[k - 1] == None)
            continue;
        nodes.append({code, row.value(1).toString().trimmed(), lastAt[k - 1]});
        lastAt[k] = int(nodes.size()) - 1;
        // A new node closes the deeper levels of the branch before it. After "01", "0101", "02", a
        // third-level code finds no open second level and is not hung under "0101".
        for (int deeper = k + 1; deeper <= CodeLevels::MaxLevels; ++deeper)
            lastAt[deeper] = None;
    }
    return nodes;
}

// Seven pixels per character with a minimum of 70, which is exactly ten characters; a full length
// of 12 gives 84.
int CodeColumnWidth(const CodeLevels &levels)
{
    const int length = levels.fullLength();
    return length <= 10 ? 70 : 7 * length;
}

// Field names are compared in lower case, so new keys must be written that way. A field without a
// table returns its value unchanged, while an unknown code in a listed field gives an empty text.
// "PriceMethod" with "1 " gives 先进先出, as the value is trimmed first.
QString CodedDisplayText(const QString &field, const QString &value)
{
    static const QHash<QString, QHash<QString, QString>> texts = {
        {"pricemethod", {{"0", "移动加权"}, {"1", "先进先出"}, {"2", "后进先出"}, {"3", "个别计价"}}},
        {"kind", {{"A", "现金"}, {"B", "银行"}, {"C", "应收"}, {"D", "应付"}, {"E", "存货"}, {"F", "其它"}}},
        {"propertiy", {{"A", "资产"}, {"B", "负债"}, {"C", "权益"}, {"D", "成本"}, {"E", "损益"}}},
        {"directionflag", {{"-1", "贷"}, {"0", "不定"}, {"1", "借"}}},
        {"dealerflag", {{"1", "是"}, {"0", "否"}}},
        {"customerflag", {{"1", "是"}, {"0", "否"}}},
    };
    const auto map = texts.constFind(field.toLower());
    if (map == texts.constEnd())
        return value;
    return map->value(value.trimmed());
}

} // namespace masterdata
