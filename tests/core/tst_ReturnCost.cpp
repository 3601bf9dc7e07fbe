/*
 * Tests RecalcReturnCosts, which fills in the cost of outgoing stock lines that do not have one
 * yet. Each test seeds parcels, sales or lending lines through the fixture's helpers, runs the
 * repair, then reads back the line's cost and the quantity drawn from the parcels. The ware's
 * costing method decides the draw, while returns and sales of lent goods take their unit cost from
 * the bill they refer to. The last two tests cover two repairs running at once and the PostgreSQL
 * plan of the query that finds the lines.
 */
#include "core/ReturnCost.h"
#include "tests/core/tst_BillTestData.h"
#include "tests/fixtures/TestDatabase.h"


using namespace testing_support;
using namespace billtest;

namespace {

// Seeds rows directly into the tables, so a test fixes exactly which Ids, prices and bill numbers
// the repair sees.
class ReturnCostTest : public DatabaseTest
{
protected:
    // The expected figures depend on these values: 15 spread over 7 units is expected as a price
    // of 2.14.
    const LineRounding rounding{2, 2};

    void SetUp() override
    {
        // The base set-up comes first because the inserts below need db(). Ware "M1" gets method
        // "1" and so on, so a ware's code tells which method a test exercises.
        DatabaseTest::SetUp();
        for (const char *method : {"0", "1", "2", "3"})
            insertWare(db(), {QStringLiteral("M%1").arg(QLatin1String(method)), QString::fromLatin1(method)});
    }

    // A posted purchase: a parcel of qty at price in room "01".
    void parcel(int id, const QString &ware, double qty, const char *price, const char *room = "01")
    {
        // The payment is price times quantity, so 6 at "2" is stored as 12. OutNumber starts at 0,
        // meaning nothing is drawn yet. The Id doubles as the bill number and must be unique
        // within a test.
        insertRow(db(), QStringLiteral("StockFade"),
                  {{QStringLiteral("Id"), id}, {QStringLiteral("ListType"), QStringLiteral("JHD")},
                   {QStringLiteral("ListNo"), id}, {QStringLiteral("WareCode"), ware},
                   {QStringLiteral("StorageCode"), QString::fromLatin1(room)}, {QStringLiteral("Numb"), qty},
                   {QStringLiteral("PaymentForGoods"), (money(price).multipliedBy(qty)).toVariant()},
                   {QStringLiteral("PaymentAndTax"), (money(price).multipliedBy(qty)).toVariant()},
                   {QStringLiteral("OutNumber"), 0.0}});
    }

    // Cost is always written as 0, which leaves the line for the repair to price. A test that
    // needs an already costed line sets Cost afterwards with an UPDATE. sourceNo is the number of
    // the bill a return or a lent goods sale refers to, and null when there is none.
    void sale(int id, const QString &ware, double qty, const char *kind = "XSD", int listNo = 1,
              const QVariant &sourceNo = QVariant(), const char *costPrice = "0")
    {
        insertRow(db(), QStringLiteral("SellFade"),
                  {{QStringLiteral("Id"), id}, {QStringLiteral("ListType"), QString::fromLatin1(kind)},
                   {QStringLiteral("ListNo"), listNo}, {QStringLiteral("WareCode"), ware},
                   {QStringLiteral("StorageCode"), QStringLiteral("01")}, {QStringLiteral("Numb"), qty},
                   {QStringLiteral("SourceNo"), sourceNo}, {QStringLiteral("CostPrice"), QString::fromLatin1(costPrice)},
                   {QStringLiteral("Cost"), QStringLiteral("0")}});
    }

    Currency costOf(const QString &table, int id, const char *column = "Cost")
    {
        // Table and column names cannot be bound as parameters, so they are spliced into the text;
        // pass only fixed names here. The Id is bound.
        return moneyAt(db(), QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(QLatin1String(column), table), {id});
    }

    double drawn(int parcelId)
    {
        // OutNumber is the quantity already taken out of the parcel.
        return db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = ?"), {parcelId}).toDouble();
    }
};

} // namespace

TEST_P(ReturnCostTest, OutgoingLinesArePricedFromTheirParcelsInTheWaresOrder)
{
    // With 6 at 2 and 8 at 3 in stock, ten units cost 6*2 + 4*3 = 24 oldest first, but 8*3 + 2*2 =
    // 28 newest first. Twenty units find only 14, which cost 36, and the unit cost is still spread
    // over the whole line: 36 / 20 = 1.80.
    struct Row
    {
        const char *ware;
        double qty;
        const char *cost;
        const char *unitCost;
        double firstDrawn;
        double secondDrawn;
    } rows[] = {
        {"M1", 10, "24", "2.40", 6, 4},  // oldest parcel first
        {"M2", 10, "28", "2.80", 2, 8},  // newest parcel first
        {"M1", 20, "36", "1.80", 6, 8},  // more than the parcels hold: the rest stays unpriced
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.ware);
        // The rows reuse the same Ids, and parcels left from the previous row would be drawn as
        // well.
        db().exec(QStringLiteral("DELETE FROM StockFade"));
        db().exec(QStringLiteral("DELETE FROM SellFade"));
        const QString ware = QString::fromLatin1(row.ware);
        parcel(1, ware, 6, "2");
        parcel(2, ware, 8, "3");
        sale(5, ware, row.qty);
        // Its price of 1 would show in the cost at once if the repair drew from it, above all in
        // the newest-first row.
        parcel(9, ware, 50, "1"); // came in after the sale
        RecalcReturnCosts(db(), rounding);
        EXPECT_EQ(costOf(QStringLiteral("SellFade"), 5), money(row.cost));
        EXPECT_EQ(costOf(QStringLiteral("SellFade"), 5, "CostPrice"), money(row.unitCost));
        EXPECT_DOUBLE_EQ(drawn(1), row.firstDrawn);
        EXPECT_DOUBLE_EQ(drawn(2), row.secondDrawn);
        EXPECT_DOUBLE_EQ(drawn(9), 0);
    }
}

TEST_P(ReturnCostTest, PricedLinesAreNotDrawnAgain)
{
    parcel(1, QStringLiteral("M1"), 6, "2");
    sale(5, QStringLiteral("M1"), 4);
    RecalcReturnCosts(db(), rounding);
    // The second run must find nothing to do. Drawing again would take the 2 units left and move
    // OutNumber from 4 to 6.
    RecalcReturnCosts(db(), rounding);
    EXPECT_DOUBLE_EQ(drawn(1), 4);
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 5), money("8"));
}

TEST_P(ReturnCostTest, MovingAverageAndParcelWaresAreLeftAlone)
{
    for (const char *ware : {"M0", "M3"}) {
        // The digit in the ware code picks the Ids: M0 gets parcel 1 and sale 5, M3 gets parcel 2
        // and sale 6.
        parcel(ware[1] == '0' ? 1 : 2, QString::fromLatin1(ware), 6, "2");
        sale(ware[1] == '0' ? 5 : 6, QString::fromLatin1(ware), 3);
    }
    RecalcReturnCosts(db(), rounding);
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 5), money("0"));
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 6), money("0"));
    EXPECT_DOUBLE_EQ(drawn(1), 0);
}

TEST_P(ReturnCostTest, SalesReturnTakesTheUnitCostOfItsSale)
{
    // Another shop numbers its bills on its own: its sale 12 is not the one
    // returned, though its line came first.
    sale(4, QStringLiteral("M1"), 4, "XSD", 12, QVariant(), "4");
    // UnitSign 2 marks the line as the other shop's. Giving both sales a cost keeps them from
    // being priced themselves. Taking the wrong sale would make the return 3*4 = 12 instead of
    // 3*2.5 = 7.5.
    db().exec(QStringLiteral("UPDATE SellFade SET UnitSign = 2, Cost = 16 WHERE Id = 4"));
    sale(5, QStringLiteral("M1"), 4, "XSD", 12, QVariant(), "2.5");
    db().exec(QStringLiteral("UPDATE SellFade SET Cost = 10 WHERE Id = 5"));
    sale(6, QStringLiteral("M1"), 3, "XSTHD", 1, 12);
    sale(7, QStringLiteral("M2"), 3, "XSTHD", 2, 12); // the sale has no line of that ware
    RecalcReturnCosts(db(), rounding);
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 6, "CostPrice"), money("2.5"));
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 6), money("7.5"));
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 7), money("0"));
}

TEST_P(ReturnCostTest, LentGoodsSaleTakesTheCostOfItsLendingBillWhateverTheMethod)
{
    // Ware M0 is otherwise left alone, so the cost here can only come from the lending bill: 2*3.2
    // = 6.4.
    insertRow(db(), QStringLiteral("BorrowLoan"),
              {{QStringLiteral("Id"), 3}, {QStringLiteral("ListType"), QStringLiteral("JCD")},
               {QStringLiteral("ListNo"), 4}, {QStringLiteral("WareCode"), QStringLiteral("M0")},
               {QStringLiteral("OutStorageCode"), QStringLiteral("01")}, {QStringLiteral("Numb"), 5.0},
               {QStringLiteral("CostPrice"), QStringLiteral("3.2")}, {QStringLiteral("Cost"), QStringLiteral("16")}});
    // Same bill number and ware but another UnitSign, and a lower Id, so a lookup by number alone
    // could pick this line and give 2*9 = 18.
    insertRow(db(), QStringLiteral("BorrowLoan"),
              {{QStringLiteral("Id"), 2}, {QStringLiteral("ListType"), QStringLiteral("JCD")},
               {QStringLiteral("ListNo"), 4}, {QStringLiteral("UnitSign"), 2}, {QStringLiteral("WareCode"), QStringLiteral("M0")},
               {QStringLiteral("OutStorageCode"), QStringLiteral("01")}, {QStringLiteral("Numb"), 5.0},
               {QStringLiteral("CostPrice"), QStringLiteral("9")}, {QStringLiteral("Cost"), QStringLiteral("45")}});
    sale(8, QStringLiteral("M0"), 2, "JCZXSD", 1, 4);
    RecalcReturnCosts(db(), rounding);
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 8), money("6.4"));
    EXPECT_EQ(costOf(QStringLiteral("SellFade"), 8, "CostPrice"), money("3.2"));
}

TEST_P(ReturnCostTest, SamePriceTransferGetsTheSameAmountOnBothSides)
{
    parcel(1, QStringLiteral("M1"), 6, "2");
    parcel(2, QStringLiteral("M1"), 8, "3");
    // Seven units take all of parcel 1 and one unit of parcel 2: 6*2 + 1*3 = 15. The same 15 must
    // appear as Cost and as PaymentAndTax, with Price derived from it.
    insertRow(db(), QStringLiteral("BorrowLoan"),
              {{QStringLiteral("Id"), 5}, {QStringLiteral("ListType"), QStringLiteral("TJDBD")},
               {QStringLiteral("WareCode"), QStringLiteral("M1")}, {QStringLiteral("OutStorageCode"), QStringLiteral("01")},
               {QStringLiteral("ComeStorageCode"), QStringLiteral("02")}, {QStringLiteral("Numb"), 7.0},
               {QStringLiteral("Cost"), QStringLiteral("0")}});
    RecalcReturnCosts(db(), rounding);
    EXPECT_EQ(costOf(QStringLiteral("BorrowLoan"), 5), money("15"));
    EXPECT_EQ(costOf(QStringLiteral("BorrowLoan"), 5, "PaymentAndTax"), money("15"));
    EXPECT_EQ(costOf(QStringLiteral("BorrowLoan"), 5, "Price"), money("2.14"));
}

// Two workstations repairing at once must not draw the same parcels twice.
TEST_P(ReturnCostTest, ConcurrentRepairsDrawEachParcelOnce)
{
    // The parcel holds more than the 20*3 = 60 units sold, so a double draw would show as a larger
    // OutNumber instead of being hidden by an empty parcel.
    parcel(1, QStringLiteral("M1"), 100, "2");
    for (int i = 0; i < 20; ++i)
        sale(10 + i, QStringLiteral("M1"), 3);
    // Each repair runs on its own connection, and an empty string in errors means that one
    // finished without failing.
    const std::vector<std::string> errors = testDb().runOnConnections(
        2, [&](int, Connection &connection) { RecalcReturnCosts(connection, rounding); });
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_DOUBLE_EQ(drawn(1), 60);
}

// After ANALYZE, with parallel plans made cheap, the repair still reads its
// few uncosted lines through the partial indexes, in one process: a sale
// table of many costed lines is never walked, by a worker or otherwise.
TEST_P(ReturnCostTest, RepairReadKeepsItsIndexPlanAfterAnalyze)
{
    // EXPLAIN output, generate_series and the parallel settings used below belong to PostgreSQL.
    if (!db().isPostgres())
        GTEST_SKIP() << "the plan is the server's";
    parcel(1, QStringLiteral("M1"), 10, "2.00");
    for (int id = 10; id < 15; ++id)
        sale(id, QStringLiteral("M1"), 1);
    // Adds 40,000 lines that already have a cost beside the 5 that do not. ANALYZE must follow, so
    // that the planner's statistics know about them.
    db().exec(QStringLiteral("INSERT INTO SellFade (Id, ListType, ListNo, WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "SELECT g, 'XSD', g, 'M0', '01', 1, 2, 2 FROM generate_series(1000, 40999) AS g"));
    db().exec(QStringLiteral("ANALYZE"));
    // SET LOCAL lasts only until the transaction ends, so the settings, PlanCostRepair and the
    // EXPLAIN must all share this one.
    platform::db::Transaction transaction(db());
    for (const char *lure : {"parallel_setup_cost = 0", "parallel_tuple_cost = 0", "min_parallel_table_scan_size = 0",
             "min_parallel_index_scan_size = 0"})
        db().exec(QStringLiteral("SET LOCAL %1").arg(QLatin1String(lure)));
    // Called after the lures and before EXPLAIN, so the plan is read with its effect in place.
    PlanCostRepair(db());
    QStringList plan;
    // EXPLAIN returns the plan as one text line per row and does not run the query.
    for (const QVariantList &row : db().rowValues(QStringLiteral("EXPLAIN ") + CostRepairReadSql(), {}))
        plan << row.value(0).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("Gather"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Parallel"))) << qPrintable(text);
    // PostgreSQL folds unquoted names to lower case, hence the case-insensitive match.
    EXPECT_FALSE(text.contains(QStringLiteral("Seq Scan on sellfade"), Qt::CaseInsensitive)) << qPrintable(text);
}

// A TEST_P body runs only once its suite is instantiated.
INSTANTIATE_ON_BOTH_BACKENDS(ReturnCostTest);
