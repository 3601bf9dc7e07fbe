/*
 * Runs the list and total queries for collections, income and expense, and stock distribution on a
 * test database, and checks how typed dialog input becomes query criteria. The fixture writes
 * bills with sale(), receipt() and income(); a test then picks a node and criteria, gets a
 * BoundQuery, and listed() turns its rows into sorted text to compare. Lists and totals are often
 * asked with the same node and criteria, so a condition that reaches just one of them shows up.
 * The plain TEST cases need no database: they call BuildPartnerCriteria and look at its refusal,
 * flags and bound values. The last test joins both halves.
 */
#include "platform/money/Currency.h"
#include "queries/StockFind.h"
#include "queries/StockQue.h"
#include "tests/fixtures/TestDatabase.h"

#include <algorithm>
#include <functional>

using platform::Currency;

namespace {

// Amounts start as decimal text, not as double literals, so no binary rounding enters an expected
// value.
Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// The corp codes nest by prefix: '0101' lies under the category '01', while '02' has no category
// above it. Tests rely on this to tell a category's bills from the rest.
class StockFindTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the insert below already goes through db().
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES "
                                 "('01', '华东', 0), ('0101', '仁和大药房', 1), ('02', '康泰医药', 1)"));
    }

    // A sales line: every line of a bill repeats the bill's MoneySum.
    void sale(const char *kind, int number, const char *unit, const char *paid, const char *sign = "1",
        const char *inOut = "01", int lines = 1)
    {
        // The rows differ in nothing, so five lines with paid "100" hold 100 five times in
        // MoneySum. A total that added up lines would give 500 where the bill was paid 100.
        for (int i = 0; i < lines; ++i)
            db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, Sign, Lsbz, UnitSign, "
                                     "InOutCode, MoneySum, PaymentAndTax, WareCode) "
                                     "VALUES (?, ?, '2024-03-05', ?, ?, 1, 0, ?, ?, 1, 'W')"),
                { QString::fromLatin1(kind), number, QString::fromLatin1(unit), QString::fromLatin1(sign),
                    QString::fromLatin1(inOut), money(paid).toVariant() });
    }

    // Writes one row per bill, and the amount goes into PaymentAndTax. There is no MoneySum here
    // as there is in sale(), so the collection queries have to bring the two tables together.
    void receipt(const char *kind, int number, const char *unit, const char *amount)
    {
        db().exec(QStringLiteral("INSERT INTO Getpayment (ListType, ListNo, HappenDate, Unit, Sign, Lsbz, UnitSign, "
                                 "InOutMode, PaymentAndTax) VALUES (?, ?, '2024-03-06', ?, '1', 1, 0, '01', ?)"),
            { QString::fromLatin1(kind), number, QString::fromLatin1(unit), money(amount).toVariant() });
    }

    void income(const char *kind, int number, const char *subject, const char *amount)
    {
        db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, HappenDate, Subject, Sign, Lsbz, UnitSign, "
                                 "PaymentAndTax) VALUES (?, ?, '2024-03-07', ?, '1', 1, 0, ?)"),
            { QString::fromLatin1(kind), number, QString::fromLatin1(subject), money(amount).toVariant() });
    }

    // Gives each row as "KIND number", for example "XSD 5". Duplicates are kept on purpose: a bill
    // listed once per line would make the comparison fail.
    QStringList listed(const BoundQuery &query)
    {
        QStringList rows;
        // Kinds are trimmed so that blanks padding a fixed-width column do not matter.
        for (const auto &row : db().select(query.sql, query.values))
            rows << row.value(QStringLiteral("ListType")).toString().trimmed() + QLatin1Char(' ')
                    + row.value(QStringLiteral("ListNo")).toString();
        // Sorting as text frees the expectations from the row order of the query, so expected
        // lists must be written in text order: "SRZQCD 3" stands before "YFZKJSD 2" even under
        // ORDER BY ListNo.
        rows.sort();
        return rows;
    }

    // The first flag marks the root. The second is set for the node under which receipts without a
    // unit are found, as the retail node in the first test shows.
    static StockFindNode root() { return { QStringLiteral("ALL"), true, false }; }
};

TEST_P(StockFindTest, CollectionsListEachPaidBillOnceAndCountBillsOfTwoKindsUnderOneNumber)
{
    // XSD 5 has five lines and shares its number with ZYXSD 5, so bills must be told apart by kind
    // and number together. Joining by number alone would lose the 50 of ZYXSD.
    sale("XSD", 5, "0101", "100", "1", "01", 5);
    sale("ZYXSD", 5, "0101", "50");
    sale("XSTHD", 1, "0101", "30", "1", "01", 2);
    // A sale with an empty InOutCode is no collection: its 70 appears neither in the list nor in
    // the totals.
    sale("XSD", 6, "0101", "70", "1", "");
    receipt("SKD", 1, "02", "20");
    receipt("SKD", 2, "", "9");

    const StockFindCriteria none;
    EXPECT_EQ(listed(CollectionList(root(), none, {})), (QStringList { "SKD 1", "XSD 5", "XSTHD 1", "ZYXSD 5" }));
    const CollectionTotals totals = CollectionTotalsOf(db(), root(), none);
    // 100 for XSD 5, 50 for ZYXSD 5 and 20 for SKD 1 make 170. The 9 of SKD 2 has no unit and
    // stays out of the root; the return XSTHD counts its 30 once, as a decrease.
    EXPECT_EQ(totals.increase, money("170"));
    EXPECT_EQ(totals.decrease, money("30"));
    EXPECT_EQ(totals.net(), money("140"));

    const StockFindNode retail { {}, false, true };
    EXPECT_EQ(listed(CollectionList(retail, none, {})), QStringList { "SKD 2" });
    // The category takes in units whose code lies under it, so the three bills of '0101' stay and
    // SKD 1 of '02' drops out.
    const StockFindNode category { QStringLiteral("01"), false, false };
    EXPECT_EQ(listed(CollectionList(category, none, {})), (QStringList { "XSD 5", "XSTHD 1", "ZYXSD 5" }));
}

TEST_P(StockFindTest, CollectionCriteriaAndStateFilterApplyToListAndTotals)
{
    sale("XSD", 1, "0101", "100");
    sale("XSD", 2, "0101", "300");
    // The Sign "D1" makes this bill a draft to the state filter, while "1" is a formal one.
    sale("XSD", 3, "0101", "500", "D1");
    receipt("YSD", 1, "0101", "250");

    StockFindCriteria criteria;
    // The condition names MoneySum, yet it must also hold for receipts, whose amount is stored in
    // PaymentAndTax. YSD 1 with 250 passes and XSD 1 with 100 does not.
    criteria.where.add(QStringLiteral("MoneySum BETWEEN ? AND ?"), { 200, 400 });
    // The second pass repeats the same calls with the same criteria object, and would fail if
    // building a list or a total had changed it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(listed(CollectionList(root(), criteria, {})), (QStringList { "XSD 2", "YSD 1" }));
        // XSD 2 with 300 and YSD 1 with 250 give 550.
        EXPECT_EQ(CollectionTotalsOf(db(), root(), criteria).net(), money("550"));
    }
    StockFindCriteria drafts;
    drafts.state = BillStateFilter::Draft;
    EXPECT_EQ(listed(CollectionList(root(), drafts, {})), QStringList { "XSD 3" });
    drafts.state = BillStateFilter::Formal;
    // 100, 300 and 250 make 650; the draft of 500 is left out.
    EXPECT_EQ(CollectionTotalsOf(db(), root(), drafts).net(), money("650"));
}

TEST_P(StockFindTest, IncomeAndExpenseListsSplitIncreaseAndDecreaseKinds)
{
    income("QTSRD", 1, "S1", "100");
    income("YFZKJSD", 2, "S1", "40");
    income("SRZQCD", 3, "S1", "30");
    income("YFZKZJD", 4, "S2", "25");
    income("FYZQCD", 5, "S2", "5");
    // Subject S9 belongs to none of the cases below. The row shows that a subject node keeps other
    // subjects out, and it meets the bound at the end of the test.
    income("QTSRD", 6, "S9", "7");

    struct Case
    {
        const char *name;
        IncomeSide side;
        const char *subject;
        // Each flag drops the kinds of the other direction, so setting both leaves no rows and two
        // zero totals.
        bool increaseOnly;
        bool decreaseOnly;
        QStringList rows;
        const char *increase;
        const char *decrease;
    };
    // For S1 the increases are 100 and 40, making 140, and SRZQCD takes off 30. For S2 the expense
    // side has 25 up and 5 down.
    const Case cases[] = {
        { "income item", IncomeSide::Income, "S1", false, false, { "QTSRD 1", "SRZQCD 3", "YFZKJSD 2" }, "140", "30" },
        { "increase only", IncomeSide::Income, "S1", true, false, { "QTSRD 1", "YFZKJSD 2" }, "140", "0" },
        { "decrease only", IncomeSide::Income, "S1", false, true, { "SRZQCD 3" }, "0", "30" },
        { "both flags", IncomeSide::Income, "S1", true, true, {}, "0", "0" },
        { "expense item", IncomeSide::Expense, "S2", false, false, { "FYZQCD 5", "YFZKZJD 4" }, "25", "5" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StockFindCriteria criteria;
        criteria.increaseOnly = c.increaseOnly;
        criteria.decreaseOnly = c.decreaseOnly;
        const StockFindNode node { QString::fromLatin1(c.subject), false, false };
        const BoundQuery list = IncomeList(c.side, node, criteria, QStringLiteral(" ORDER BY ListNo"));
        EXPECT_EQ(listed(list), c.rows);
        const IncomeTotals totals = IncomeTotalsOf(db(), c.side, node, criteria);
        EXPECT_EQ(totals.increase, money(c.increase));
        EXPECT_EQ(totals.decrease, money(c.decrease));
    }

    StockFindCriteria bounded;
    // A bound on increases must leave decreases alone. From the root, 40 and 7 fall below 50 and
    // go, 100 stays, and SRZQCD 3 stays with its 30 because it is a decrease.
    bounded.increase.add(QStringLiteral("PaymentAndTax >= ?"), { 50 });
    EXPECT_EQ(listed(IncomeList(IncomeSide::Income, root(), bounded, {})), (QStringList { "QTSRD 1", "SRZQCD 3" }));
}

TEST_P(StockFindTest, StockDistributionSumsSubRoomsUnderTheirCategoryByPosition)
{
    // Emptied first, so the count of rooms below depends on the four rows inserted here.
    db().exec(QStringLiteral("DELETE FROM StoreRoomFile"));
    db().exec(
        QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag, StopFlag) VALUES "
                       "('1', '总库', 0, 0), ('101', '一号库', 1, 0), ('1_', '怪库', 1, 0), ('9', '停用', 1, 1)"));
    db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES "
                             "('A', '西药', 0), ('A01', '阿莫西林', 1), ('B01', '维C', 1)"));
    // An empty StorageCode is stock that lies in no room; it is expected in the Direct column.
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES "
                             "('A01', '101', 3), ('A01', '1_', 2), ('A01', '', 4), ('B01', '101', 1)"));

    const QList<StockRoom> rooms = StockRooms(db());
    // Room '9' has its StopFlag set and is left out, which leaves '1', '101' and '1_'.
    ASSERT_EQ(rooms.size(), 3);
    EXPECT_EQ(std::count_if(rooms.begin(), rooms.end(), [](const StockRoom &room) { return room.category; }), 1);
    const StockFindNode category { QStringLiteral("A"), false, false };
    // The text and the values come from two calls that differ in the order clause. That works
    // because the clause has no placeholder, so the values fit both.
    const auto rows = db().select(StockDistributionList(rooms, category, {}, QStringLiteral(" ORDER BY 1")).sql,
        StockDistributionList(rooms, category, {}, {}).values);
    ASSERT_EQ(rows.size(), 1);
    const auto &row = rows.front();
    EXPECT_EQ(row.value(QStringLiteral("WareCode")).toString(), QStringLiteral("A01"));
    // 3 in '101', 2 in '1_' and 4 without a room. B01 is outside category A.
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("NumSum")).toDouble(), 9);
    // The collation decides the order of the rooms; each column is found by its position.
    const auto roomStock = [&](const char *code) {
        // Columns are named Room1, Room2 and so on, one ahead of the list index. The -1 for an
        // unknown code equals none of the expected stocks, so a missing room fails the check.
        for (int i = 0; i < rooms.size(); ++i)
            if (rooms[i].code == QLatin1String(code))
                return row.value(QStringLiteral("Room%1").arg(i + 1)).toDouble();
        return -1.0;
    };
    // The category adds up its sub-rooms: 3 and 2.
    EXPECT_DOUBLE_EQ(roomStock("1"), 5);
    EXPECT_DOUBLE_EQ(roomStock("101"), 3);
    // An underscore is a LIKE wildcard. Were '1_' used as an open pattern it would also match
    // '101' and give 5 instead of 2.
    EXPECT_DOUBLE_EQ(roomStock("1_"), 2);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Direct")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(StockDistributionTotal(db(), category, {}).toDouble(), 9);

    StockFindCriteria having;
    having.having.add(QStringLiteral("SUM(Numb) >= ?"), { 5 });
    const BoundQuery all = StockDistributionList(rooms, { QStringLiteral("ALL"), true, false }, having, {});
    // A01 sums to 9 and passes; B01 has 1 and is dropped by the group condition.
    EXPECT_EQ(db().select(all.sql, all.values).size(), 1);
    // With a group condition the total is null rather than a number, so callers must tell null
    // from zero.
    EXPECT_TRUE(StockDistributionTotal(db(), category, having).isNull());
}

} // namespace

// GoogleTest expands parameterised tests at start-up, so the TEST_P further down is run on both
// backends too.
INSTANTIATE_ON_BOTH_BACKENDS(StockFindTest);

namespace {

struct RefusalCase
{
    const char *name;
    int mode;
    // Fills an input whose mode is already set; boxes it does not touch keep their defaults.
    std::function<void(PartnerCriteriaInput &)> fill;
    const char *message; // empty: accepted
};

} // namespace

TEST(StockQue, RefusesIncompleteOrReversedRanges)
{
    const RefusalCase cases[] = {
        { "to-date alone", 0, [](auto &in) { in.dateTo = QStringLiteral("2024-03-31"); }, "请您选择起始日期！" },
        { "from-date alone", 0, [](auto &in) { in.dateFrom = QStringLiteral("2024-03-01"); }, "" },
        { "numbers 20 to 10", 0,
            [](auto &in) {
                // Both numbers are valid alone; it is their order that is refused.
                in.numberFrom = QStringLiteral("20");
                in.numberTo = QStringLiteral("10");
            },
            "您输入的起始单据编号不正确！请重新输入！" },
        { "a number no bill can have", 0,
            [](auto &in) {
                // The range is in order, but 9999999999 lies above 2147483647, the largest 32-bit
                // int, so the message is about the size of the number.
                in.numberFrom = QStringLiteral("1");
                in.numberTo = QStringLiteral("9999999999");
            },
            "【单据编号】的数值超出范围，请重新输入！" },
        { "numbers 10 to 10", 0,
            [](auto &in) {
                // Equal ends are accepted: the range then names a single bill.
                in.numberFrom = QStringLiteral("10");
                in.numberTo = QStringLiteral("10");
            },
            "" },
        { "upper amount alone, mode 0", 0, [](auto &in) { in.decreaseTo = QStringLiteral("5"); },
            "请您输入起始金额！" },
        { "receivable reversed, mode 5", 5,
            [](auto &in) {
                // The same box is called the receivable in mode 5 and the increase amount in mode
                // 1, as the lone minus sign below shows. The message has to follow the mode.
                in.increaseFrom = QStringLiteral("9");
                in.increaseTo = QStringLiteral("1");
            },
            "您输入的起始应收款不正确！请重新输入！" },
        { "ware total upper alone", 6, [](auto &in) { in.totalTo = QStringLiteral("3"); }, "请您输入货品起始合计数！" },
        { "a lone minus sign", 1, [](auto &in) { in.increaseFrom = QStringLiteral("-"); },
            "您输入的起始增加金额不正确！请重新输入！" },
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        PartnerCriteriaInput in;
        in.mode = c.mode;
        c.fill(in);
        const PartnerCriteriaAnswer answer = BuildPartnerCriteria(in);
        // A null QString equals an empty one in Qt, so an accepted input matches the empty
        // message.
        EXPECT_EQ(answer.refusal ? answer.refusal->message : QString(), QString::fromUtf8(c.message));
    }
}

TEST(StockQue, AmountBoundsSetTheOnlyFlagsAndAnEmptiedBoxSetsNone)
{
    PartnerCriteriaInput in;
    in.mode = 1;
    in.increaseFrom = QStringLiteral("100");
    in.increaseTo = QStringLiteral("500");
    PartnerCriteriaAnswer answer = BuildPartnerCriteria(in);
    // Amount bounds go into the increase criteria and not into where; otherwise they would cut the
    // decreases as well.
    EXPECT_TRUE(answer.increaseOnly);
    EXPECT_EQ(answer.increase.values.size(), 2);
    EXPECT_TRUE(answer.where.isEmpty());

    // With a lower end of 0 the bound is kept but the flag is not set, so decreases stay in the
    // list.
    in.increaseFrom = QStringLiteral("0");
    EXPECT_FALSE(BuildPartnerCriteria(in).increaseOnly);
    EXPECT_FALSE(BuildPartnerCriteria(in).increase.isEmpty()) << "a typed 0 is a bound";

    // Empty text is no bound at all, unlike a typed 0.
    in.increaseFrom.clear();
    in.increaseTo.clear();
    answer = BuildPartnerCriteria(in);
    EXPECT_TRUE(answer.increase.isEmpty());
    EXPECT_FALSE(answer.increaseOnly);

    PartnerCriteriaInput summary;
    summary.mode = 5;
    summary.increaseFrom = QStringLiteral("1000");
    summary.increaseTo = QStringLiteral("5000");
    summary.decreaseFrom = QStringLiteral("0");
    answer = BuildPartnerCriteria(summary);
    // Two ends for the receivable and the typed 0 for the payable make three values. In mode 5
    // they limit sums per partner, hence having.
    EXPECT_EQ(answer.having.values.size(), 3);
    EXPECT_TRUE(answer.having.text.contains(QStringLiteral("SUM(AccountRec)")));
    EXPECT_TRUE(answer.having.text.contains(QStringLiteral("SUM(AccountPay)")));
}

TEST_P(StockFindTest, DialogConditionsRunAgainstTheModesLists)
{
    sale("XSD", 1, "0101", "100", "1", "77");
    db().exec(QStringLiteral(
        "INSERT INTO InOutFile (InOutCode, InOutName, InOutType) VALUES ('77', '现金_账户', 'InOutMode')"));
    PartnerCriteriaInput in;
    // The sale carries code 77, and this text is matched against the name that InOutFile gives
    // that code.
    in.account = QStringLiteral("现金_");
    in.partner = QStringLiteral("仁和");
    in.decreaseFrom = QStringLiteral("100");
    in.docket = QStringLiteral("%");
    StockFindCriteria criteria;
    criteria.where = BuildPartnerCriteria(in).where;
    EXPECT_TRUE(listed(CollectionList(root(), criteria, {})).isEmpty()) << "a typed % is taken literally";
    // The other three boxes keep their text, so account, partner and lowest amount must together
    // still find the bill.
    in.docket.clear();
    criteria.where = BuildPartnerCriteria(in).where;
    EXPECT_EQ(listed(CollectionList(root(), criteria, {})), QStringList { "XSD 1" });

    PartnerCriteriaInput wares;
    wares.mode = 6;
    wares.wareCode = QStringLiteral("A");
    wares.totalFrom = QStringLiteral("0");
    const PartnerCriteriaAnswer answer = BuildPartnerCriteria(wares);
    // Reset so that the bill conditions above do not reach the stock statement, which reads other
    // tables.
    criteria = {};
    criteria.where = answer.where;
    criteria.having = answer.having;
    // An empty room list gives a statement without room columns. What is checked is that it runs
    // with the dialog's conditions, not which rows it returns.
    const BoundQuery stock = StockDistributionList({}, root(), criteria, {});
    EXPECT_NO_THROW(db().select(stock.sql, stock.values));
}
