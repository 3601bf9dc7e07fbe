/*
 * Checks the builders of lookup statements by running the result on a real database and comparing
 * the codes that come back, not the SQL text. A test starts from the parts of a list, that is a
 * base statement and an often condition with their values, has them combined with a search or a
 * free condition, and passes statement and values to the database. Because values are bound by
 * position, a builder that mixes up their order returns the wrong rows.
 */
#include "core/KvLookUpStatement.h"

#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

namespace {

// The parts shared by the tests bind 0 to StopFlag in the base and 1 to DetailFlag in the often
// condition. If the two were swapped, the often list would ask for stopped categories and find
// nothing.
class KvLookUpStatementTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        struct Ware
        {
            const char *code;
            const char *name;
            int detail;
            int stopped;
        };
        // 0102 and 0103 differ in the characters after 50: with wildcards in force, 50%_ would
        // find 50xa as well. 0104 is stopped, so it shows whether the base condition is applied.
        const Ware wares[] = {
            { "01", "中成药", 0, 0 },
            { "0101", "阿莫西林", 1, 0 },
            { "0102", "50%_A", 1, 0 },
            { "0103", "50xa", 1, 0 },
            { "0104", "50%_B", 1, 1 },
        };
        for (const Ware &w : wares)
            db().exec(
                QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, StopFlag) VALUES (?, ?, ?, ?)"),
                { QString::fromLatin1(w.code), QString::fromUtf8(w.name), w.detail, w.stopped });
    }

    // Takes the first column of the result in the order delivered, so the sorting is compared too.
    QStringList codes(const LookUpStatement &statement)
    {
        QStringList listed;
        for (const auto &row : db().select(statement.sql, statement.params))
            listed << row.value(0).toString();
        return listed;
    }

    // Values on both the base and the often condition, so their order counts.
    const LookUpStatementParts parts { QStringLiteral(
                                           "SELECT WareCode, WareName, DetailFlag FROM WareFile WHERE StopFlag = ?"),
        { 0 }, QStringLiteral("AND DetailFlag = ?"), { 1 }, QStringLiteral("WareCode") };
};

} // namespace

TEST_P(KvLookUpStatementTest, EveryModeBindsItsValuesInTheOrderOfItsPlaceholders)
{
    struct Case
    {
        bool often;
        bool withItem;
        const char *field;
        const char *value;
        QStringList expected;
    };
    // The search ignores case and treats wildcards as text: A finds 50%_A and 50xa, while 50%_
    // finds 0102 alone. The last case searches a number column by text, where 0 finds the category
    // 01.
    const Case cases[] = {
        { false, false, "", "", { "01", "0101", "0102", "0103" } },
        { true, false, "", "", { "0101", "0102", "0103" } },
        { false, true, "WareCode", "01", { "01", "0101", "0102", "0103" } },
        { true, true, "WareCode", "01", { "0101", "0102", "0103" } },
        { false, true, "WareName", "A", { "0102", "0103" } },
        { true, true, "WareName", "50%_", { "0102" } },
        { false, true, "WareName", "\\", {} },
        { false, true, "DetailFlag", "0", { "01" } },
    };
    for (const Case &c : cases) {
        const LookUpSearch found = LookUpSearchStatement(
            parts, c.often, c.withItem, QString::fromLatin1(c.field), QString::fromUtf8(c.value), db().dialect());
        EXPECT_TRUE(found.problem.isEmpty()) << c.field << " " << c.value;
        EXPECT_EQ(codes(found.statement), c.expected) << c.often << " " << c.field << " " << c.value;
    }
}

TEST_P(KvLookUpStatementTest, SearchItemWithoutAValueIsRefused)
{
    const LookUpSearch found
        = LookUpSearchStatement(parts, true, true, QStringLiteral("WareName"), QString(), db().dialect());
    // The refusal comes back as text for the user, together with an empty statement, so the caller
    // must look at problem before running anything.
    EXPECT_EQ(found.problem, QStringLiteral("请先定义查找内容！"));
    EXPECT_TRUE(found.statement.sql.isEmpty());
}

TEST_P(KvLookUpStatementTest, ConditionAppliesToTheListWithOrWithoutAWhereOfItsOwn)
{
    const QVariantList values { QStringLiteral("阿莫西林") };
    EXPECT_EQ(codes(LookUpConditionStatement(parts, QStringLiteral("WareName = ?"), values)), QStringList { "0101" });
    LookUpStatementParts bare = parts;
    bare.base = QStringLiteral("SELECT WareCode, WareName FROM WareFile");
    // The base has lost its placeholder, so its value must go as well or the counts would not
    // agree.
    bare.baseParams.clear();
    // A free condition keeps its wildcards, so 50% means "starts with 50". The stopped 0104 is
    // found because the base no longer filters on StopFlag.
    EXPECT_EQ(codes(LookUpConditionStatement(bare, QStringLiteral("WareName LIKE ?"), { QStringLiteral("50%") })),
        (QStringList { "0102", "0103", "0104" }));
}

// The columns a user sees may be computed or joined: a search names them as
// the list does, and a column two joined tables share is no longer ambiguous.
TEST_P(KvLookUpStatementTest, SearchNamesTheListsOwnColumnsComputedOrJoined)
{
    db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, Numb) "
                             "VALUES ('0101', '01', 'B1', 5), ('0102', '01', 'B2', 7)"));
    // WareCode exists in both joined tables and RoomName is computed, giving 库01 for storage 01.
    // The often condition uses the alias B, which is known inside this statement but not outside
    // it.
    const LookUpStatementParts joined { QStringLiteral("SELECT B.WareCode, W.WareName, B.BatchNo, "
                                                       "(SELECT '库' || B.StorageCode) AS RoomName "
                                                       "FROM StorageBatchTbl B LEFT JOIN WareFile W "
                                                       "ON W.WareCode = B.WareCode WHERE B.Numb > ?"),
        { 0 }, QStringLiteral("AND B.WareCode <> ?"), { QStringLiteral("0102") }, QStringLiteral("BatchNo") };
    struct Case
    {
        bool often;
        const char *field;
        const char *value;
        QStringList expected;
    };
    // In often mode 010 finds just 0101, because the often condition excludes 0102. The batch
    // search b2 finds B2 regardless of case.
    const Case cases[] = {
        { false, "WareCode", "010", { "0101", "0102" } },
        { true, "WareCode", "010", { "0101" } },
        { false, "WareName", "板", {} },
        { false, "WareName", "阿莫", { "0101" } },
        { false, "RoomName", "库0", { "0101", "0102" } },
        { false, "BatchNo", "b2", { "0102" } },
    };
    for (const Case &c : cases) {
        const LookUpSearch found = LookUpSearchStatement(
            joined, c.often, true, QString::fromLatin1(c.field), QString::fromUtf8(c.value), db().dialect());
        EXPECT_EQ(codes(found.statement), c.expected) << c.often << " " << c.field;
    }
    // 0102 is listed although the often condition excludes it, so a free condition works on the
    // base alone.
    EXPECT_EQ(codes(LookUpConditionStatement(joined, QStringLiteral("RoomName = ?"), { QStringLiteral("库01") })),
        (QStringList { "0101", "0102" }));
    // The count also covers the base alone: two batches have Numb above 0, and the often condition
    // would leave one.
    const LookUpStatement count = LookUpCountStatement(joined);
    EXPECT_EQ(db().scalar(count.sql, count.params).toInt(), 2);
}

INSTANTIATE_ON_BOTH_BACKENDS(KvLookUpStatementTest);
