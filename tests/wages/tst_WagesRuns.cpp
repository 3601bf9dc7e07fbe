/*
 * Exercises the life of a wage run against the database: creating, loading, editing, copying and
 * deleting it, changing its rows in a batch and listing runs through a filter, with the item
 * catalogue checked as well. A run is spread over WagesList, WagesField, WagesFormula and Wages,
 * tied together by WagesListID, so most checks count or read rows by that id. Expected refusals
 * arrive in two ways: CreateRun and RenameWageItem return a message to show, while ApplyBatchEdit
 * throws AppError.
 */
#include "WagesFixture.h"

#include "wages/ListFilter.h"
#include "wages/WagesItems.h"

using namespace wages;

class WagesRunsTest : public WagesTest
{
protected:
    // A table name cannot be bound as a parameter, so it is put into the text; callers pass
    // literals.
    int count(const char *table, int run)
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WagesListID = ?").arg(QLatin1String(table)), { run })
            .toInt();
    }
};

TEST_P(WagesRunsTest, CreatingARunRefusesATakenNameAndKeepsItemsAndFormulasInOrder)
{
    const int run = makeRun(QStringLiteral("十二月"), { QStringLiteral("奖金"), QStringLiteral("基本工资") },
        { { QStringLiteral("奖金=基本工资×2"), QStringLiteral("Prize=BasicWages*2") },
            { QStringLiteral("基本工资=1"), QStringLiteral("BasicWages=1") } });
    int other = 0;
    // The spaces around the name do not make it a new one. The refusal comes back as text, and the
    // count below shows that no second run was stored.
    EXPECT_EQ(CreateRun(db(), { QStringLiteral(" 十二月 "), {}, {}, { QStringLiteral("奖金") }, {} }, other),
        QStringLiteral("您输入的工资表名称重复，请您重新输入！"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM WagesList")).toInt(), 1);

    const RunDraft loaded = LoadRun(db(), run);
    // The order is the one given at creation, with 奖金 first, not the order of the catalogue.
    EXPECT_EQ(loaded.itemDescs, (QStringList { QStringLiteral("奖金"), QStringLiteral("基本工资") }));
    ASSERT_EQ(loaded.formulas.size(), 2);
    EXPECT_EQ(loaded.formulas.at(0).column, QStringLiteral("Prize=BasicWages*2"));
    EXPECT_EQ(loaded.formulas.at(1).display, QStringLiteral("基本工资=1"));
    const ColumnList columns = RunColumnList(db(), run);
    // Four fixed columns take the indexes 0 to 3, so the two items stand at 4 and 5, and Prize,
    // the first item, is at 4.
    EXPECT_EQ(columns.lastIndex(), 5);
    EXPECT_EQ(columns.fields.at(4), QStringLiteral("Prize"));

    // An edit may give any name, drop an item and renumber the rest.
    UpdateRun(
        db(), run, { QStringLiteral("十二月"), QStringLiteral("2026-12-02"), {}, { QStringLiteral("基本工资") }, {} });
    // The draft replaces what was stored: one item is left, and its empty formula list removes
    // both formulas.
    EXPECT_EQ(RunItems(db(), run).size(), 1);
    EXPECT_EQ(count("WagesFormula", run), 0);
}

TEST_P(WagesRunsTest, ACopyKeepsItsSourceAndDeletingRemovesEveryRow)
{
    const int run = makeRun(QStringLiteral("十二月"), { QStringLiteral("基本工资") },
        { { QStringLiteral("基本工资=1"), QStringLiteral("BasicWages=1") } });
    // HundredYuan and Signature are filled although neither is an item of this run, to show how a
    // copy treats such columns.
    addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("BasicWages, HundredYuan, Signature"),
        { 1500, 15, QStringLiteral("张") });
    // A copy keeps the name of its source, so the check for taken names in CreateRun does not
    // apply here.
    const int copy = CopyRun(db(), run);
    EXPECT_NE(copy, run);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT WagesListName FROM WagesList WHERE WagesListID = ?"), { copy }).toString(),
        QStringLiteral("十二月"));
    EXPECT_EQ(count("Wages", copy), 1);
    EXPECT_EQ(count("WagesField", copy), 1);
    EXPECT_EQ(count("WagesFormula", copy), 1);
    const auto rows = db().select(
        QStringLiteral("SELECT BasicWages, HundredYuan, Signature FROM Wages WHERE WagesListID = ?"), { copy });
    EXPECT_EQ(platform::Currency::fromVariant(rows.front().value(0)), cur("1500"));
    // The count of notes is not carried over, although the source holds 15, while the signature
    // is.
    EXPECT_TRUE(rows.front().value(1).isNull());
    EXPECT_EQ(rows.front().value(2).toString(), QStringLiteral("张"));

    DeleteRun(db(), run);
    for (const char *table : { "Wages", "WagesField", "WagesFormula", "WagesList" })
        EXPECT_EQ(count(table, run), 0) << table;
    // Deleting goes by the id of the run, so a copy with the same name keeps its row.
    EXPECT_EQ(count("Wages", copy), 1);
}

TEST_P(WagesRunsTest, BatchEditComparesNumbersAsNumbersAndTextAsText)
{
    const int run = makeRun(QStringLiteral("十二月"),
        { QStringLiteral("基本工资"), QStringLiteral("奖金"), QStringLiteral("工龄"), QStringLiteral("代发银行") });
    // The bank texts differ in their last character so that a percent sign treated as a wildcard
    // would match both.
    const int exact = addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("BasicWages, AgentBank"),
        { 100, QStringLiteral("工行50%") });
    const int above = addRow(run, QStringLiteral("p2"), QStringLiteral("01"), QStringLiteral("BasicWages, AgentBank"),
        { 1000, QStringLiteral("工行500") });
    const int below = addRow(run, QStringLiteral("p3"), QStringLiteral("02"), QStringLiteral("BasicWages"), { 99.5 });
    struct Case
    {
        const char *name;
        BatchEdit edit;
        // Ids of the rows the edit must change; the others have to stay null.
        QList<int> changed;
    };
    // Each edit lists the target column, the new value, the condition column, the comparison and
    // the value compared with. As text, 1000 would come before 200 and 99.5 after it, so the "小于
    // 200" case would pick the wrong rows if numbers were not compared as numbers.
    const QList<Case> cases {
        { "greater or equal includes the value",
            { QStringLiteral("Prize"), QStringLiteral("1"), QStringLiteral("BasicWages"), QStringLiteral("大于等于"),
                QStringLiteral("100") },
            { exact, above } },
        { "greater excludes it",
            { QStringLiteral("Prize"), QStringLiteral("2"), QStringLiteral("BasicWages"), QStringLiteral("大于"),
                QStringLiteral("100") },
            { above } },
        { "numbers are not compared as text",
            { QStringLiteral("Prize"), QStringLiteral("3"), QStringLiteral("BasicWages"), QStringLiteral("小于"),
                QStringLiteral("200") },
            { exact, below } },
        { "contains takes percent literally",
            { QStringLiteral("Prize"), QStringLiteral("4"), QStringLiteral("AgentBank"), QStringLiteral("包含"),
                QStringLiteral("50%") },
            { exact } },
        { "department as text",
            { QStringLiteral("Prize"), QStringLiteral("5"), QStringLiteral("DeptCode"), QStringLiteral("相等"),
                QStringLiteral("02") },
            { below } },
        { "every row", { QStringLiteral("LengthOfService"), QStringLiteral("7.6"), {}, QStringLiteral("所有"), {} },
            { exact, above, below } },
    };
    for (const Case &c : cases) {
        // Both target columns are emptied before each case, so a value found afterwards was
        // written by that case.
        db().exec(QStringLiteral("UPDATE Wages SET Prize = NULL, LengthOfService = NULL"));
        EXPECT_EQ(ApplyBatchEdit(db(), run, c.edit, 2), c.changed.size()) << c.name;
        for (const int row : { exact, above, below }) {
            const QString column = c.edit.target;
            const QVariant value
                = db().scalar(QStringLiteral("SELECT %1 FROM Wages WHERE WagesID = ?").arg(column), { row });
            EXPECT_EQ(!value.isNull(), c.changed.contains(row)) << c.name << " row " << row;
        }
    }
    // This reads what the last case wrote, so "every row" must stay at the end of the list. The
    // 7.6 given there becomes 8 in this whole-number column.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT LengthOfService FROM Wages WHERE WagesID = ?"), { exact }).toInt(), 8);
    // AgentBank is an item of this run, so it is refused as a target because it holds text, not
    // because it is absent.
    EXPECT_THROW(ApplyBatchEdit(db(), run,
                     { QStringLiteral("AgentBank"), QStringLiteral("1"), {}, QStringLiteral("所有"), {} }, 2),
        platform::AppError);
    // The condition column becomes part of the statement and cannot be bound, so a text that is
    // not a known column name must be refused.
    EXPECT_THROW(ApplyBatchEdit(db(), run,
                     { QStringLiteral("Prize"), QStringLiteral("1"), QStringLiteral("1=1 OR BasicWages"),
                         QStringLiteral("相等"), QStringLiteral("1") },
                     2),
        platform::AppError);
}

TEST_P(WagesRunsTest, TheFilterNarrowsTheDirectoryWithBoundValues)
{
    // The first two names differ in one character: with the underscore as a wildcard, "_a" would
    // find both instead of one. The third carries a quote, which has to pass through as part of a
    // bound value.
    makeRun(QStringLiteral("十二月_a"), { QStringLiteral("基本工资") });
    makeRun(QStringLiteral("十二月xa"), { QStringLiteral("基本工资") });
    makeRun(QStringLiteral("O'Brien"), { QStringLiteral("基本工资") });
    // A run whose creator has no staff row is not listed.
    int orphan = 0;
    CreateRun(
        db(), { QStringLiteral("十二月孤"), {}, QStringLiteral("nobody"), { QStringLiteral("奖金") }, {} }, orphan);
    struct Case
    {
        const char *comparison;
        QString value;
        int rows;
    };
    // Three runs contain 十二月 and four exist in all, but the one without a staff row is left out,
    // which gives 2 and 3.
    for (const Case &c : { Case { "包含", QStringLiteral("_a"), 1 }, Case { "包含", QStringLiteral("十二月"), 2 },
             Case { "相等", QStringLiteral("O'Brien"), 1 }, Case { "不等", QStringLiteral("O'Brien"), 2 },
             Case { "所有", QStringLiteral("x"), 3 } }) {
        const SqlCondition filter
            = FilterCondition(QStringLiteral("w.WagesListName"), QString::fromUtf8(c.comparison), c.value);
        // The condition text holds placeholders, so its values must go to the same select.
        const auto rows
            = db().select(DirectorySql(filter, QStringLiteral(" ORDER BY w.AccountData DESC")), filter.values);
        EXPECT_EQ(rows.size(), static_cast<size_t>(c.rows)) << c.comparison << " " << c.value.toStdString();
    }
}

TEST_P(WagesRunsTest, RenamingAnItemRefusesANameAnotherItemBears)
{
    // A returned text means the rename was refused; an empty optional means it was done.
    EXPECT_EQ(RenameWageItem(db(), QStringLiteral("奖金"), QStringLiteral("基本工资")),
        QStringLiteral("该工资项目名称已存在，请重新输入！"));
    EXPECT_FALSE(RenameWageItem(db(), QStringLiteral("奖金"), QStringLiteral("年终奖")).has_value());
    EXPECT_TRUE(ItemByDesc(db(), QStringLiteral("年终奖")).has_value());
    EXPECT_FALSE(ItemByDesc(db(), QStringLiteral("奖金")).has_value());
}

TEST_P(WagesRunsTest, TheCatalogueNamesEveryItemColumnOnceWithItsNumericFlag)
{
    const QList<WageItem> items = CatalogueItems(db());
    // Equal sizes, together with a match for each column below, leave no room for an item that
    // repeats a column or names an unknown one.
    ASSERT_EQ(items.size(), ItemColumns().size());
    for (const ItemColumn &column : ItemColumns()) {
        const auto found = std::find_if(
            items.begin(), items.end(), [&](const WageItem &item) { return item.field == QLatin1String(column.name); });
        // This has to stop the test, since the next line dereferences the iterator.
        ASSERT_NE(found, items.end()) << column.name;
        EXPECT_EQ(found->numeric, column.type != ColumnType::Text) << column.name;
    }
    EXPECT_EQ(ItemByDesc(db(), QStringLiteral("税后所得额"))->field, QStringLiteral("EndPay"));
}

INSTANTIATE_ON_BOTH_BACKENDS(WagesRunsTest);
