/*
 * Checks the SQL behind the master data browser and the category tree beside it. The list tests
 * build a statement with ListSql, run it with the parameters it filled in, and compare the codes
 * that come back. The tree test feeds CategoryTree a deliberately awkward set of codes and
 * compares each node with its parent. Code levels must be stored before wares are listed or the
 * tree is built, since they say how a code splits into categories.
 */
#include "MasterdataFixture.h"

#include "masterdata/MasterLists.h"

using namespace masterdata;

namespace {

class MasterListsTest : public MasterdataTest
{
protected:
    // ListSql returns the text and fills params, and both must go to the same select call. The
    // code is read from the second result column, so a change in ListSql's column order shows up
    // here.
    QStringList listed(CodedFile file, int unitSign, const QString &category, const QString &order)
    {
        QVariantList params;
        const QString sql = ListSql(file, unitSign, category, order, params);
        QStringList found;
        for (const auto &row : db().select(sql, params))
            found << row.value(1).toString();
        return found;
    }
};

TEST_P(MasterListsTest, TheBrowserListsTheRecordsOfTheChosenCategoryInTheChosenOrder)
{
    // Level widths 2, 2 and 3 give code lengths 2, 4 and 7, so 0101001 splits into 01, 01 and 001.
    setLevels(CodedFile::Ware, {2, 2, 3});
    // A last argument of 0 stores a category row. These rows must not turn up in the lists below,
    // which hold records only.
    addWare(QStringLiteral("01"), QStringLiteral("西药"), 0);
    addWare(QStringLiteral("0101"), QStringLiteral("抗生素"), 0);
    addWare(QStringLiteral("0101001"), QStringLiteral("阿莫西林胶囊"));
    addWare(QStringLiteral("0101002"), QStringLiteral("头孢"));
    addWare(QStringLiteral("0201001"), QStringLiteral("板蓝根"));

    // A category selects by leading code: 01 finds both 0101 wares, and 02 finds 0201001 although
    // no row for 02 exists. The last case holds quotes and must match nothing, which shows the
    // category is compared as a plain value.
    struct Row
    {
        const char *category;
        const char *order;
        QStringList codes;
    } rows[] = {
        {"ALL", " ORDER BY WareCode", {"0101001", "0101002", "0201001"}},
        {"01", " ORDER BY WareCode DESC", {"0101002", "0101001"}},
        {"0101", " ORDER BY WareCode", {"0101001", "0101002"}},
        {"02", " ORDER BY WareCode", {"0201001"}},
        {"03", " ORDER BY WareCode", {}},
        {"01' OR '1'='1", " ORDER BY WareCode", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(listed(CodedFile::Ware, 0, QString::fromUtf8(row.category), QString::fromLatin1(row.order)),
                  row.codes);
    }
}

TEST_P(MasterListsTest, ABranchListsOnlyTheStoreRoomsOfItsShopAndNeverACounter)
{
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, FullName, DeleteFlag) VALUES "
                             "(1, 0, '一分店', 0)"));
    for (const char *code : {"01", "02", "03", "1_Shop"})
        addRow(QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
               QString::fromLatin1(code), QStringLiteral("仓库") + QString::fromLatin1(code), 1);
    // The counter 1_Shop is assigned to the shop on purpose. Its absence from the branch list then
    // comes from the counter rule and not from a missing assignment.
    db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES "
                             "(1, '02'), (1, '03'), (1, '1_Shop')"));
    const QString order = QStringLiteral(" ORDER BY StoreRoomCode");
    // Unit 0 sees every store room whether or not a shop owns it, yet still not the counter.
    EXPECT_EQ(listed(CodedFile::StoreRoom, 0, CodeLevels::AllCategory, order), QStringList({"01", "02", "03"}));
    EXPECT_EQ(listed(CodedFile::StoreRoom, 1, CodeLevels::AllCategory, order), QStringList({"02", "03"}));
    EXPECT_EQ(listed(CodedFile::StoreRoom, 1, QStringLiteral("03"), order), QStringList({"03"}));
    // Unit 2 has no assigned store rooms, so its list is empty and does not fall back to the full
    // one.
    EXPECT_TRUE(listed(CodedFile::StoreRoom, 2, CodeLevels::AllCategory, order).isEmpty());
}

TEST_P(MasterListsTest, CategoriesHangUnderTheLastCategoryOneLevelUp)
{
    setLevels(CodedFile::Ware, {2, 2, 3});
    const char *categories[] = {"0001", "01", "0101", "011", "0102", "02", "0201"};
    for (const char *code : categories)
        addWare(QString::fromLatin1(code), QStringLiteral("类") + QString::fromLatin1(code), 0);
    addWare(QStringLiteral("0101001"), QStringLiteral("阿莫西林胶囊")); // a record, no category

    QStringList shown;
    const QList<CategoryNode> nodes = CategoryTree(db(), CodedFile::Ware, CodeLevels::read(db(), CodedFile::Ware));
    // A parent is an index into the same list, negative for a node directly under the root. Here
    // 0102 at index 2 has parent 0, which is 01.
    for (const CategoryNode &node : nodes)
        shown << node.code + QLatin1Char('<') + (node.parent < 0 ? QStringLiteral("ALL") : nodes[node.parent].code);
    // 0001 comes before any first-level category, 011 is no level's length.
    EXPECT_EQ(shown, QStringList({"01<ALL", "0101<01", "0102<01", "02<ALL", "0201<02"}));
    EXPECT_EQ(nodes.front().name, QStringLiteral("类01"));

    // Without any levels no code length counts as a category, so the tree is empty.
    EXPECT_TRUE(CategoryTree(db(), CodedFile::Ware, CodeLevels()).isEmpty());
}

INSTANTIATE_ON_BOTH_BACKENDS(MasterListsTest);

} // namespace
