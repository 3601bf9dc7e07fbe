/*
 * Seeds a test database with bills, openings and limits, builds the partner ledger of a
 * workstation from them, and checks the lines, totals, settlement numbers, cross-off marks and
 * over-limit flags that result. Two kinds of test share the fixture: some write source bills and
 * let Proc_ComeGo or PrepareComeGo build ComeGoList, others insert ledger lines directly to
 * isolate one rule. State lives in the database, keyed by workstation name, side ('1' receivable,
 * '2' payable) and shop. The settlement path is select, check with ManualAdjustmentRefusal, write
 * the number, clear the selection; the cross-off itself comes with the next PrepareComeGo.
 */
#include "bills/FootWriteActions.h"
#include "platform/money/Currency.h"
#include "queries/ComeGo.h"
#include "tests/fixtures/TestDatabase.h"

#include <QSqlRecord>

using platform::Currency;

namespace {

const QString Pc = QStringLiteral("PC1");

// Amounts are written as decimal text and parsed straight into Currency, so an expected value such
// as 39.99 never passes through a double.
Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

class ComeGoTest : public testing_support::DatabaseTest
{
protected:
    // The base class comes first because the statements below already need db(). PeriodSet is
    // emptied so that March 2024 is the one period: bill() dates its rows 2024-03-05, inside it,
    // and the opening line is expected on the day before its first date.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM PeriodSet"));
        db().exec(QStringLiteral("INSERT INTO PeriodSet (PeriodYear, PeriodNumber, FirstDate, EndDate) VALUES "
                                 "(2024, 3, '2024-03-01', '2024-03-31')"));
        // Two partners are enough to show whether a rule keeps their lines apart.
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES "
                                 "('C01', '仁和大药房', 1), ('C02', '康泰医药', 1)"));
    }

    // A ledger line of the workstation as the ledger would hold it.
    void line(const char *unit, const char *side, int listNo, const char *debit, const char *credit,
        const char *footNo = "A", int shop = 0)
    {
        // The kind is fixed at XSD, so tests tell these lines apart by listNo. SelectedSign and
        // CrossSign are not given and start at the column defaults. An empty footNo stands for a
        // line without a settlement number.
        db().exec(QStringLiteral("INSERT INTO ComeGoList (ComputerName, UnitSign, UnitCode, WlSign, ListType, ListNo, "
                                 "DebitMoney, CreditMoney, FootNo) VALUES (?, ?, ?, ?, 'XSD', ?, ?, ?, ?)"),
            { Pc, shop, QString::fromLatin1(unit), QString::fromLatin1(side), listNo, money(debit).toVariant(),
                money(credit).toVariant(), QString::fromLatin1(footNo) });
    }

    // A bill line; MoneySum and Poundage are header values every line repeats.
    void bill(const char *table, const char *kind, int number, const char *unit, const char *amount,
        const char *agio = "0", const char *paid = "0", const char *poundage = "0", const char *sign = "1")
    {
        // Getpayment and IncomeCost rows are written without AgioSum, MoneySum and Poundage; for
        // those two tables the agio, paid and poundage arguments are ignored.
        const bool goods = QLatin1String(table) != QLatin1String("Getpayment")
            && QLatin1String(table) != QLatin1String("IncomeCost");
        // The column list and the value list must stay in the same order, as the values are bound
        // by position. Date, Lsbz and UnitSign are the same for every bill, so a test varies just
        // partner, sign and amounts.
        QString columns = QStringLiteral("ListType, ListNo, HappenDate, Unit, Sign, Lsbz, UnitSign, PaymentAndTax");
        QVariantList values { QString::fromLatin1(kind), number, QStringLiteral("2024-03-05"),
            QString::fromLatin1(unit), QString::fromLatin1(sign), 1, 0, money(amount).toVariant() };
        if (goods) {
            columns += QStringLiteral(", AgioSum, MoneySum, Poundage");
            values << money(agio).toVariant() << money(paid).toVariant() << money(poundage).toVariant();
        }
        // One placeholder per value: 8 for the payment and cost tables, 11 for the goods tables.
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        // The table name goes in as text because SQL cannot bind an identifier; the values are
        // bound.
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), columns, marks.join(QLatin1Char(','))),
            values);
    }

    // Returns the numbers of PC1's crossed-off lines on one side, in ascending order, so a test
    // can compare them with a plain list. The kind is not returned: where bills of different kinds
    // share a number, as XSD 1 and SKD 1 do, the size of the list is what tells.
    QList<int> crossed(const char *side = "1")
    {
        QList<int> numbers;
        for (const auto &row : db().select(QStringLiteral("SELECT ListNo FROM ComeGoList WHERE ComputerName = ? "
                                                          "AND WlSign = ? AND CrossSign = 1 ORDER BY ListNo"),
                 { Pc, QString::fromLatin1(side) }))
            numbers << row.value(0).toInt();
        return numbers;
    }

    // Marks by number alone, on any side, shop or workstation, and goes round ToggleSelection.
    // This lets a test select lines that the user's click would not reach.
    void select(int listNo)
    {
        db().exec(QStringLiteral("UPDATE ComeGoList SET SelectedSign = 1 WHERE ListNo = ?"), { listNo });
    }
};

// Covers how bill lines fold into ledger lines. XSD 1 has two lines: 100 + 50 less the agio of 10
// gives a debit of 140, while the 40 paid, repeated on both lines, is credited once. The return
// XSTHD 1 has the sides swapped: 20 credit and 5 debit.
TEST_P(ComeGoTest, TheLedgerHasOneLinePerBillAndSideWithItsOpening)
{
    db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, Qian, MoneyOut) VALUES ('OughtInOut', 'C01', 50, 30)"));
    bill("SellFade", "XSD", 1, "C01", "100", "10", "40");
    bill("SellFade", "XSD", 1, "C01", "50", "0", "40"); // the same bill's second line
    bill("SellFade", "XSTHD", 1, "C01", "20", "0", "5");
    bill("SellFade", "XSD", 2, "C01", "999", "0", "0", "0", "D1"); // a draft
    bill("SellFade", "XSD", 3, "", "70");                         // no partner
    // The poundage lowers what a WTJSD brings in: 60 - 2 = 58.
    bill("Trust", "WTJSD", 1, "C01", "60", "0", "0", "2");
    bill("Getpayment", "SKD", 1, "C01", "30");
    bill("IncomeCost", "YSZKZJD", 1, "C01", "7");
    // Two identical rows are two lines of one purchase. The amounts add up but the header values
    // count once: 100 + 100 + 3 = 203 credit and 20 debit.
    bill("StockFade", "JHD", 1, "C01", "100", "0", "20", "3");
    bill("StockFade", "JHD", 1, "C01", "100", "0", "20", "3");
    bill("Getpayment", "FKD", 1, "C01", "25");
    // The settlement number is kept apart from the ledger, keyed by shop, side, kind, number and
    // partner. The build has to copy it onto the matching line.
    db().exec(QStringLiteral("INSERT INTO ComeGoFootNo (UnitSign, WlSign, ListType, ListNo, UnitCode, FootNo) "
                             "VALUES (0, '1', 'XSD', 1, 'C01', 'K9')"));
    db().exec(QStringLiteral("INSERT INTO ComeGoLimit (UnitCode, RecUpLim, PayUpLim) VALUES ('C01', 100, 0)"));

    // Runs after the seeding, since the ledger is built from what the tables hold at this moment.
    Proc_ComeGo(db(), Pc);

    const struct
    {
        const char *side;
        const char *kind;
        int number;
        const char *debit;
        const char *credit;
    } expected[] = {
        { "1", "", 0, "50", "0" },       { "1", "WTJSD", 1, "58", "0" }, { "1", "XSD", 1, "140", "40" },
        { "1", "XSTHD", 1, "5", "20" },  { "1", "SKD", 1, "0", "30" },   { "1", "YSZKZJD", 1, "7", "0" },
        { "2", "", 0, "0", "30" },       { "2", "FKD", 1, "25", "0" },   { "2", "JHD", 1, "20", "203" },
    };
    const auto rows = db().select(QStringLiteral("SELECT WlSign, ListType, ListNo, DebitMoney, CreditMoney, FootNo, "
                                                 "HappenDate FROM ComeGoList WHERE ComputerName = ? "
                                                 "ORDER BY WlSign, ListType, ListNo"),
        { Pc });
    // Nine lines are expected. A draft or a bill without a partner that slipped in would raise the
    // count, even though its kind is not looked up below.
    ASSERT_EQ(rows.size(), std::size(expected));
    // The map points into rows, which must stay alive and unchanged while it is used. Side plus
    // kind is a sufficient key because no kind has more than one bill on a side here; the opening
    // line has an empty kind, so its key is just the side.
    QMap<QString, const QSqlRecord *> byKind;
    for (const auto &row : rows)
        byKind.insert(row.value(0).toString() + row.value(1).toString(), &row);
    for (const auto &e : expected) {
        const QSqlRecord *row = byKind.value(QLatin1String(e.side) + QLatin1String(e.kind));
        // Stops the test before the null pointer would be dereferenced below.
        ASSERT_NE(row, nullptr) << e.kind;
        EXPECT_EQ(Currency::fromVariant(row->value(3)), money(e.debit)) << e.side << e.kind;
        EXPECT_EQ(Currency::fromVariant(row->value(4)), money(e.credit)) << e.side << e.kind;
    }
    EXPECT_EQ(byKind.value(QStringLiteral("1XSD"))->value(5).toString(), QStringLiteral("K9"));
    // The opening line is dated one day before the period's first date of 2024-03-01; 2024 is a
    // leap year, hence the 29th.
    EXPECT_EQ(byKind.value(QStringLiteral("1"))->value(6).toString(), QStringLiteral("2024-02-29"));

    // The assay nets debit and credit per partner: receivables count debit minus credit, payables
    // credit minus debit. So XSD 1 enters as 140 - 40 = 100, XSTHD 1 as 5 - 20 = -15, and JHD 1 as
    // 203 - 20 = 183.
    const auto assay = db().select(QStringLiteral("SELECT SUM(AccountRec), SUM(AccountPay), MAX(RecUpLim) "
                                                  "FROM ComeGoAssay WHERE ComputerName = ? AND UnitCode = 'C01'"),
        { Pc });
    EXPECT_EQ(Currency::fromVariant(assay[0].value(0)), money("170")); // 50 + 58 + 100 - 15 - 30 + 7
    EXPECT_EQ(Currency::fromVariant(assay[0].value(1)), money("188")); // 30 + 183 - 25
    EXPECT_EQ(Currency::fromVariant(assay[0].value(2)), money("100"));
}

TEST_P(ComeGoTest, AutoCrossOffMatchesBalancedGroupsPerPartnerOnTheModesSide)
{
    const struct
    {
        const char *lastCredit;
        QList<int> crossed;
    } cases[] = { { "40", { 1, 2, 3, 4 } }, { "39.99", {} } };
    for (const auto &c : cases) {
        // Both cases share one database, so the lines of the previous case have to go first.
        db().exec(QStringLiteral("DELETE FROM ComeGoList"));
        line("C01", "1", 1, "100", "0");
        line("C01", "1", 2, "0", "60");
        line("C01", "1", 3, "0", c.lastCredit);
        line("C01", "1", 4, "0", "0"); // takes no part in the sums, goes with its group
        line("C02", "1", 5, "10", "0");   // another partner under "A": open
        line("C01", "2", 6, "0", "100");  // the payable side is not reconciled here
        line("C01", "1", 7, "5", "0", ""); // unnumbered lines group per partner
        line("C01", "1", 8, "0", "5", "");
        line("C01", "1", 9, "3", "0", "B", 1); // another shop
        line("C01", "1", 10, "0", "3", "B", 1);
        AutoCrossOff(db(), Pc, 0, ReceivableSide);
        QList<int> expected = c.crossed;
        expected << 7 << 8;
        EXPECT_EQ(crossed(), expected) << c.lastCredit;
        EXPECT_TRUE(crossed("2").isEmpty());
    }
}

// Checks the three refusals and the accepted selection. A debit of 100.0004 still settles against
// 100, while 100.001 is refused. An empty optional means that the selection may be settled.
TEST_P(ComeGoTest, ManualAdjustmentComparesExactMoney)
{
    const struct
    {
        const char *debit;
        bool secondPartner;
        std::optional<QString> refusal;
    } cases[] = {
        { "100.0004", false, std::nullopt },
        { "100.001", false, QStringLiteral("结果不符合勾对条件！请重新选择！") },
        { "100", true, QStringLiteral("您选择的单据的单位编码不同！请重新选择！") },
    };
    // Asked before any line exists, so nothing is selected and the user is told to pick a bill.
    EXPECT_EQ(ManualAdjustmentRefusal(db(), Pc, 0, ReceivableSide), std::optional<QString>(QStringLiteral("请您选中单据！")));
    for (const auto &c : cases) {
        db().exec(QStringLiteral("DELETE FROM ComeGoList"));
        line("C01", "1", 1, c.debit, "0", "");
        line("C01", "1", 2, "0", "100", "");
        // The third line carries no money. The selection therefore balances with or without it,
        // and in the last case the differing partner alone causes the refusal.
        line(c.secondPartner ? "C02" : "C01", "1", 3, "0", "0", "");
        line("C01", "2", 4, "0", "50", ""); // the other side's selection does not count
        for (int n : { 1, 2, 3, 4 })
            select(n);
        EXPECT_EQ(ManualAdjustmentRefusal(db(), Pc, 0, ReceivableSide), c.refusal) << c.debit;
    }
}

// Follows a settlement number from selection to cross-off. Writing N1 marks nothing as crossed;
// the mark appears when a ledger is prepared again.
TEST_P(ComeGoTest, ANewSettlementNumberCrossesOffAtTheNextOpening)
{
    bill("SellFade", "XSD", 1, "C01", "100");
    bill("Getpayment", "SKD", 1, "C01", "60");
    bill("Getpayment", "SKD", 2, "C01", "30");
    bill("Getpayment", "SKD", 3, "C01", "40");
    PrepareComeGo(db(), Pc, 0, ReceivableSide);
    EXPECT_TRUE(crossed().isEmpty()); // 100 against 130

    // AND binds tighter than OR, so this selects the sale and receipts 1 and 3, which balance at
    // 100 = 60 + 40. Receipt 2 with its 30 stays out.
    db().exec(QStringLiteral("UPDATE ComeGoList SET SelectedSign = 1 WHERE ListType = 'XSD' "
                             "OR ListType = 'SKD' AND ListNo IN (1, 3)"));
    ASSERT_FALSE(ManualAdjustmentRefusal(db(), Pc, 0, ReceivableSide));
    // The number has to be written while the ticks are still there, since they say which lines get
    // it; clearing comes after.
    WriteTickedSettlement(db(), Pc, 0, QStringLiteral("N1"));
    ClearSelection(db(), Pc, 0, ReceivableSide);
    EXPECT_TRUE(crossed().isEmpty());

    // Another workstation's ledger carries the number too.
    PrepareComeGo(db(), QStringLiteral("PC2"), 0, ReceivableSide);
    // Three lines are the sale and receipts 1 and 3. The number was given on PC1, so finding it
    // here shows that it is stored outside PC1's own ledger.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ComeGoList WHERE ComputerName = 'PC2' "
                                         "AND CrossSign = 1 AND FootNo = 'N1'"))
                  .toInt(),
        3);
    // PC1's ledger still showed no cross-off until it was prepared again.
    PrepareComeGo(db(), Pc, 0, ReceivableSide);
    EXPECT_EQ(crossed().size(), 3);
}

// With a limit of 400, C01's balance of 500 is over and C02's 50 is not. The zero payable limit
// raises no flag.
TEST_P(ComeGoTest, AReceivableLimitBelowTheBalanceStaysFlaggedOnEveryWorkstation)
{
    bill("SellFade", "XSD", 1, "C01", "500");
    bill("SellFade", "XSD", 2, "C02", "50");
    // Both ledgers exist before the limits are written, so PC2 has to learn of them on reopening.
    PrepareComeGo(db(), Pc, 0, PayableSide);
    PrepareComeGo(db(), QStringLiteral("PC2"), 0, PayableSide);
    WritePartnerLimits(db(), Pc, QStringLiteral("C01"), money("400"), Currency());
    WritePartnerLimits(db(), Pc, QStringLiteral("C02"), money("400"), Currency());
    CopyOverLimitFlags(db(), Pc);
    // Joins partner, RecFull and PayFull into one word, so C0110 reads as C01 over its receivable
    // limit and not over its payable one.
    const auto flags = [this](const QString &computer) {
        QStringList out;
        for (const auto &row : db().select(QStringLiteral("SELECT UnitCode, RecFull, PayFull FROM ComeGoAssay "
                                                          "WHERE ComputerName = ? ORDER BY UnitCode"),
                 { computer }))
            out << row.value(0).toString() + row.value(1).toString() + row.value(2).toString();
        return out;
    };
    EXPECT_EQ(flags(Pc), (QStringList { "C0110", "C0200" }));
    PrepareComeGo(db(), QStringLiteral("PC2"), 0, PayableSide); // reopened on another workstation
    EXPECT_EQ(flags(QStringLiteral("PC2")), (QStringList { "C0110", "C0200" }));
}

// The shop of the user and the shop of the line are separate arguments, here 0 and 1. A differing
// pair is refused; a matching one toggles the line.
TEST_P(ComeGoTest, AnotherShopsLineIsNeitherSelectedNorNumbered)
{
    line("C01", "1", 1, "10", "0", "", 1);
    line("C01", "1", 2, "10", "0", "", 0);
    EXPECT_EQ(ToggleSelection(db(), Pc, 0, 1, ReceivableSide, QStringLiteral("C01"), QStringLiteral("XSD"), 1),
        std::optional<QString>(QStringLiteral("您无权对分店进行勾对！")));
    // Selected by a direct update because the toggle refuses this line. The refusal for taking a
    // selection back has its own wording.
    db().exec(QStringLiteral("UPDATE ComeGoList SET SelectedSign = 1 WHERE ListNo = 1"));
    EXPECT_EQ(ToggleSelection(db(), Pc, 0, 1, ReceivableSide, QStringLiteral("C01"), QStringLiteral("XSD"), 1),
        std::optional<QString>(QStringLiteral("您无权撤销分店的勾对标志！")));
    EXPECT_EQ(SettlementEditRefusal(0, 1), std::optional<QString>(QStringLiteral("您无权对分店进行勾对！")));
    EXPECT_FALSE(ToggleSelection(db(), Pc, 0, 0, ReceivableSide, QStringLiteral("C01"), QStringLiteral("XSD"), 2));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SelectedSign FROM ComeGoList WHERE ListNo = 2")).toInt(), 1);
    // A crossed-off line keeps its selection: the call gives no refusal, yet SelectedSign stays 1
    // where a toggle would have made it 0.
    db().exec(QStringLiteral("UPDATE ComeGoList SET CrossSign = 1 WHERE ListNo = 2"));
    EXPECT_FALSE(ToggleSelection(db(), Pc, 0, 0, ReceivableSide, QStringLiteral("C01"), QStringLiteral("XSD"), 2));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SelectedSign FROM ComeGoList WHERE ListNo = 2")).toInt(), 1);
}

// Every partner's opening line carries kind '' and number 0; a click or a
// settlement number on one of them stays on that partner's line of that side.
TEST_P(ComeGoTest, OneOpeningLineIsSelectedAndNumberedAlone)
{
    // Inserts the opening line directly, with a debit of 10 and no settlement number, so that its
    // partner and side are all that set it apart from the others.
    const auto opening = [this](const char *unit, const char *side) {
        db().exec(QStringLiteral("INSERT INTO ComeGoList (ComputerName, UnitSign, UnitCode, WlSign, ListType, ListNo, "
                                 "DebitMoney) VALUES (?, 0, ?, ?, '', 0, 10)"),
            { Pc, QString::fromLatin1(unit), QString::fromLatin1(side) });
    };
    // C01 on the other side and C02 on the same side are the two neighbours that a match on kind
    // and number alone would hit as well.
    opening("C01", "1");
    opening("C02", "1");
    opening("C01", "2");
    // Lists one column for the three lines as partner, side, colon, value: C021:1 is C02 on side 1
    // with the value 1.
    const auto marks = [this](const char *column) {
        QStringList out;
        for (const auto &row : db().select(QStringLiteral("SELECT UnitCode, WlSign, %1 FROM ComeGoList "
                                                          "WHERE ComputerName = ? ORDER BY UnitCode, WlSign")
                                               .arg(QLatin1String(column)),
                 { Pc }))
            out << row.value(0).toString() + row.value(1).toString() + u':' + row.value(2).toString();
        return out;
    };
    // The kind is handed over as QString() and must still find the row stored with an empty kind.
    EXPECT_FALSE(ToggleSelection(db(), Pc, 0, 0, ReceivableSide, QStringLiteral("C02"), QString(), 0));
    EXPECT_EQ(marks("SelectedSign"), (QStringList { "C011:0", "C012:0", "C021:1" }));
    // The one selected line has a debit of 10 and nothing against it, so it cannot balance.
    EXPECT_EQ(ManualAdjustmentRefusal(db(), Pc, 0, ReceivableSide),
        std::optional<QString>(QStringLiteral("结果不符合勾对条件！请重新选择！")));

    WriteLineSettlement(db(), Pc, 0, true, QStringLiteral("C01"), QString(), 0, QStringLiteral("Q1"));
    EXPECT_EQ(marks("FootNo"), (QStringList { "C011:Q1", "C012:", "C021:" }));
    // The stored number is one row too, and it belongs to C01 on side 1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ComeGoFootNo")).toInt(), 1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT UnitCode || WlSign FROM ComeGoFootNo")).toString(), QStringLiteral("C011"));
}

// Each test of the suite runs on both database backends, so the SQL written here has to be valid
// on both.
INSTANTIATE_ON_BOTH_BACKENDS(ComeGoTest);

} // namespace
