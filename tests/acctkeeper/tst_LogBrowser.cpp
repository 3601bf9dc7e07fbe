/*
 * Seeds the same four LogFile rows before each test and checks how the log is filtered, read and
 * deleted. buildLogFilter turns the entered conditions into a filter or a problem text, and
 * readLog and deleteLogRows both take that filter as an optional. An absent filter means the whole
 * log, so a refused input must be noticed before its result is passed on.
 */
#include "acctkeeper/LogBrowser.h"
#include "tests/fixtures/TestDatabase.h"

#include <QStringList>

using namespace acctkeeper;
using namespace testing_support;

namespace {

class LogBrowserTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The rows are near misses of each other: 张三 is contained in 张三丰, POS-1 and pos-2 differ
        // in letter case, one date carries a time, and one row each holds an underscore and a
        // percent sign. They stand in account and date order, the order the expected lists use.
        const struct
        {
            const char *account, *date, *user, *computer, *content;
        } rows[] = {
            {"north", "2024-03-01", "张三", "POS-1", "<系统管理>启用系统"},
            {"north", "2024-03-05", "李四", "pos-2", "<查询>库存"},
            {"south", "2024-03-05", "张三丰", "OFFICE", "<系统管理>权限设置"},
            {"south", "2024-03-09 08:00:00", "admin_1", "OFFICE", "50%折扣"},
        };
        for (const auto &row : rows)
            master().exec(QStringLiteral("INSERT INTO LogFile (AccountName, LogDate, StartTime, AUser, ComputerName, "
                                         "Content) VALUES (?, ?, '08:00:00', ?, ?, ?)"),
                          {QString::fromUtf8(row.account), QString::fromUtf8(row.date), QString::fromUtf8(row.user),
                           QString::fromUtf8(row.computer), QString::fromUtf8(row.content)});
    }

    // "account/user" of every row the filter keeps, in the page's order.
    QStringList kept(const std::optional<LogFilter> &filter)
    {
        // Each seeded operator is unique, so this short text is enough to tell the four rows
        // apart.
        QStringList result;
        for (const auto &row : readLog(master(), filter))
            result << row.value(QStringLiteral("AccountName")).toString() + QLatin1Char('/')
                    + row.value(QStringLiteral("AUser")).toString();
        return result;
    }
};

} // namespace

TEST_P(LogBrowserTest, FilterKeepsTheRowsOfEveryGivenCondition)
{
    const struct
    {
        const char *label;
        // The braces fill the input by position: account, start date, end date, operator, content,
        // computer. In the date case the stored "2024-03-09 08:00:00" sorts after the end date
        // "2024-03-09" as plain text, yet the row must be kept. In the percent case an unescaped
        // sign would match all four rows instead of one.
        LogFilterInput input;
        QStringList expected;
    } cases[] = {
        {"operator text anywhere, every account set", {allAccountsEntry(), {}, {}, QStringLiteral("三"), {}, {}},
         {QStringLiteral("north/张三"), QStringLiteral("south/张三丰")}},
        {"one account set", {QStringLiteral("south"), {}, {}, {}, {}, {}},
         {QStringLiteral("south/张三丰"), QStringLiteral("south/admin_1")}},
        {"date range, a date-and-time row counts by its day",
         {allAccountsEntry(), QStringLiteral("2024-03-05"), QStringLiteral("2024-03-09"), {}, {}, {}},
         {QStringLiteral("north/李四"), QStringLiteral("south/张三丰"), QStringLiteral("south/admin_1")}},
        {"computer ignores letter case", {allAccountsEntry(), {}, {}, {}, {}, QStringLiteral("POS")},
         {QStringLiteral("north/张三"), QStringLiteral("north/李四")}},
        {"wildcards are literal text", {allAccountsEntry(), {}, {}, {}, QStringLiteral("%"), {}},
         {QStringLiteral("south/admin_1")}},
        {"underscore is literal text", {allAccountsEntry(), {}, {}, QStringLiteral("n_"), {}, {}},
         {QStringLiteral("south/admin_1")}},
        {"blanks around a text are ignored", {allAccountsEntry(), {}, {}, {}, QStringLiteral(" 系统管理 "), {}},
         {QStringLiteral("north/张三"), QStringLiteral("south/张三丰")}},
        {"conditions are joined", {QStringLiteral("north"), QStringLiteral("2024-03-02"), {}, QStringLiteral("李"), {}, {}},
         {QStringLiteral("north/李四")}},
        {"a quote is only data", {allAccountsEntry(), {}, {}, QStringLiteral("' OR '1'='1"), {}, {}}, {}},
    };
    for (const auto &c : cases) {
        const LogFilterResult result = buildLogFilter(c.input);
        // An absent filter would make kept() read the whole log and blur the cause, so the test
        // stops here at the first refused case.
        ASSERT_TRUE(result.filter) << c.label;
        EXPECT_EQ(kept(result.filter), c.expected) << c.label;
    }
}

TEST_P(LogBrowserTest, FilterIsRefusedWithItsMessage)
{
    // The reversed range is reported although an operator text is given. The entry for every
    // account is no condition by itself, and a text of blanks counts as empty, so both of those
    // inputs are refused.
    const struct
    {
        LogFilterInput input;
        QString message;
    } cases[] = {
        {{allAccountsEntry(), QStringLiteral("2024-03-10"), QStringLiteral("2024-03-01"), QStringLiteral("x"), {}, {}},
         QStringLiteral("起始日期不能大于终止日期！")},
        {{allAccountsEntry(), {}, {}, {}, {}, {}}, QStringLiteral("请输入条件！")},
        {{allAccountsEntry(), {}, {}, QStringLiteral("   "), {}, {}}, QStringLiteral("请输入条件！")},
    };
    for (const auto &c : cases) {
        const LogFilterResult result = buildLogFilter(c.input);
        EXPECT_FALSE(result.filter);
        EXPECT_EQ(result.problem, c.message);
    }
}

TEST_P(LogBrowserTest, DeletionsTakeTheRowTheFilterOrEverything)
{
    // The steps build on each other: four rows, three after the single deletion, one after the
    // south rows go, none at the end. The size is asserted because front() needs a row.
    const auto rows = readLog(master(), std::nullopt);
    ASSERT_EQ(rows.size(), 4u);
    deleteLogRow(master(), rows.front().value(QStringLiteral("Id")).toLongLong());
    EXPECT_EQ(kept(std::nullopt).size(), 3);

    const auto south = buildLogFilter({QStringLiteral("south"), {}, {}, {}, {}, {}}).filter;
    // The return value is the number of rows removed, here 张三丰 and admin_1.
    EXPECT_EQ(deleteLogRows(master(), south), 2);
    EXPECT_EQ(kept(std::nullopt), QStringList{QStringLiteral("north/李四")});

    deleteLogRows(master(), std::nullopt);
    EXPECT_TRUE(kept(std::nullopt).isEmpty());
}

INSTANTIATE_ON_BOTH_BACKENDS(LogBrowserTest);
