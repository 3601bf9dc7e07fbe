/*
 * Checks the reversal of a saved bill by a red copy, a second bill with negated figures that
 * points back to the first, and with it the editing of bill heads and the search criteria for
 * bills. ReversalRefusal only asks whether a bill may be reversed; ReverseBill does it and returns
 * either a refusal or the new number. Most reversal tests insert a bill, post it with
 * RepostBillStock, reverse it and compare the stock. The fixture's sale 7 and its two counters,
 * DocSet for bill numbers and TBLpm for line ids, are the common starting point.
 */
#include "tests/queries/BillFindFixture.h"

#include "bills/FootWriteActions.h"
#include "core/StockPosting.h"
#include "queries/BlurQueConditions.h"
#include "queries/RedReversal.h"

#include <QSqlRecord>

using namespace bill_find_tests;

namespace {

// The formal sale that SetUp inserts and posts: kind, number, unit and the table holding its
// lines. The other shop's bills differ from it in the unit, which is 1 for them.
const BillRef Sale { QStringLiteral("XSD"), 7, 0, QStringLiteral("SellFade") };

} // namespace

class RedReversalTest : public BillFindTest
{
protected:
    void SetUp() override
    {
        // The order matters: the purchase is posted, then the stock is noted, then the sale is
        // posted. The noted figures are thus those without the sale, which a reversal must bring
        // back.
        BillFindTest::SetUp();
        // Each line gives ware, quantity, amount and cost. 10 units for 60 make a unit cost of 6,
        // which the sale's costs follow: 2 units cost 12.
        insertBill({ "StockFade", "JHD", 1, 0, "1", "",
            { { "A01", 10, 60, 60 }, { "A02", 10, 60, 60 }, { "A03", 10, 60, 60 } } });
        RepostBillStock(db(), QStringLiteral("StockFade"), QStringLiteral("JHD"), 1, 0);
        for (const char *ware : { "A01", "A02", "A03" })
            before.push_back({ stock(ware), stockCost(ware) });
        insertBill(
            { "SellFade", "XSD", 7, 0, "1", "", { { "A01", 2, 30, 12 }, { "A02", 1, 15, 6 }, { "A03", 3, 45, 18 } } });
        // Posted lines carry their line ids.
        db().exec(QStringLiteral(
            "UPDATE SellFade SET SendFlag = 1, CreateFlag = 1, State = 1, Id = 10 + ANo WHERE ListNo = 7"));
        RepostBillStock(db(), QStringLiteral("SellFade"), QStringLiteral("XSD"), 7, 0);
        // Another shop's sales took numbers 8 to 10 from the kind's counter.
        for (int number : { 8, 9, 10 })
            insertBill({ "SellFade", "XSD", number, 1, "1", "", { { "A01", 1, 15, 6 } } });
        // insertBill leaves the counters alone, so they are set by hand. The next bill number is
        // then 11 and the next line id 101.
        db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 10 WHERE ListType = 'XSD'"));
        db().exec(QStringLiteral("UPDATE TBLpm SET MaxId = 100"));
    }

    // Everything a reversal may change, as text, to compare before and after.
    QString snapshot()
    {
        QStringList parts;
        for (const char *sql : { "SELECT ListType, ListNo, UnitSign, WareCode, Numb, Cost, RedNo, SendFlag, Docket "
                                 "FROM SellFade ORDER BY ANo",
                 "SELECT WareCode, StorageCode, Numb, Cost FROM TblNearCost ORDER BY WareCode, StorageCode",
                 "SELECT Id, MaxNo FROM DocSet ORDER BY Id", "SELECT MaxId FROM TBLpm" }) {
            for (const QSqlRecord &row : db().select(QString::fromLatin1(sql))) {
                QStringList values;
                for (int i = 0; i < row.count(); ++i)
                    values << row.value(i).toString();
                parts << values.join(QLatin1Char('|'));
            }
        }
        return parts.join(QLatin1Char('\n'));
    }

    // Quantity and cost per ware, in the order A01, A02, A03, taken after the purchase and before
    // the sale.
    std::vector<std::pair<double, double>> before;
};

TEST_P(RedReversalTest, SaleIsCancelledByARedCopyUnderTheKindsNextNumber)
{
    // The summary pads the bill number to ten digits and writes the kind by its name.
    EXPECT_EQ(ReversalSummary(QStringLiteral("2024-03-05"), QStringLiteral("XSD"), QStringLiteral("7")),
        QStringLiteral("红字反冲2024-03-05的0000000007号销售单"));
    EXPECT_FALSE(ReversalRefusal(db(), Sale).has_value());
    const ReversalOutcome outcome = ReverseBill(db(), Sale, QStringLiteral("红字反冲 it's 100%"));
    ASSERT_TRUE(outcome.refusal.isEmpty()) << outcome.refusal.toStdString();
    EXPECT_EQ(outcome.redNumber, 11);
    // The counter stood at 10, so the copy takes 11 although this shop's own last bill was 7. The
    // number belongs to the kind, not to the shop.
    EXPECT_EQ(count(QStringLiteral("SELECT MaxNo FROM DocSet WHERE ListType = 'XSD'")), 11);

    const auto red = db().select(QStringLiteral("SELECT WareCode, Numb, PaymentAndTax, Cost, Id, RedNo, Docket, "
                                                "CreateFlag, State, SendFlag, Lsbz, UnitSign FROM SellFade "
                                                "WHERE ListType = 'XSD' AND ListNo = 11 ORDER BY Id"));
    ASSERT_EQ(red.size(), 3u);
    const struct
    {
        const char *ware;
        double numb, amount, cost;
        int id;
    } lines[] = { { "A01", -2, -30, -12, 101 }, { "A02", -1, -15, -6, 102 }, { "A03", -3, -45, -18, 103 } };
    // Quantity, amount and cost are negated line by line, and the new ids run on from 100. RedNo
    // points back to bill 7, and the summary arrives unchanged with its quote and percent sign.
    for (size_t i = 0; i < red.size(); ++i) {
        const QSqlRecord &row = red[i];
        EXPECT_EQ(row.value(0).toString(), QString::fromLatin1(lines[i].ware));
        EXPECT_DOUBLE_EQ(row.value(1).toDouble(), lines[i].numb);
        EXPECT_DOUBLE_EQ(row.value(2).toDouble(), lines[i].amount);
        EXPECT_DOUBLE_EQ(row.value(3).toDouble(), lines[i].cost);
        EXPECT_EQ(row.value(4).toInt(), lines[i].id);
        EXPECT_EQ(row.value(5).toInt(), 7);
        EXPECT_EQ(row.value(6).toString(), QStringLiteral("红字反冲 it's 100%"));
        EXPECT_EQ(row.value(7).toInt(), 0) << "the voucher wizard must still see the red copy";
        EXPECT_EQ(row.value(8).toInt(), 0);
        EXPECT_EQ(row.value(9).toInt(), 0);
        EXPECT_EQ(row.value(10).toInt(), 1) << "a red copy is a saved bill, not lines typed into a window";
        EXPECT_EQ(row.value(11).toInt(), 0);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT MaxId FROM TBLpm")), 103);
    // The link goes both ways: all three original lines now name bill 11, and their SendFlag has
    // gone from 1 to 2.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListNo = 7 AND RedNo = 11 AND SendFlag = 2")), 3);
    // The other shop's bills of the same kind must not be linked. COALESCE lets a NULL RedNo count
    // as 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE UnitSign = 1 AND COALESCE(RedNo, 0) <> 0")), 0);
    const char *wares[] = { "A01", "A02", "A03" };
    for (int i = 0; i < 3; ++i) {
        // For A01 the quantity runs 10 - 2 + 2 = 10 and the cost 60 - 12 + 12 = 60.
        EXPECT_DOUBLE_EQ(stock(wares[i]), before[i].first) << wares[i];
        EXPECT_DOUBLE_EQ(stockCost(wares[i]), before[i].second) << wares[i];
    }
    // Neither side of a reversed pair can be reversed again, be it the original or the red copy
    // itself. A refusal must leave lines, stock and counters as they were.
    for (const BillRef &again : { Sale, BillRef { QStringLiteral("XSD"), 11, 0, QStringLiteral("SellFade") } }) {
        const QString unchanged = snapshot();
        EXPECT_EQ(ReverseBill(db(), again, QStringLiteral("x")).refusal,
            QStringLiteral("本单据已经被冲销，不能被再次冲销！"));
        EXPECT_EQ(snapshot(), unchanged);
    }
}

TEST_P(RedReversalTest, BillsOfOtherCostMethodsAndOfNoStockEffect)
{
    // A first-in-first-out sale of 10 drew 6 at 2 and 4 at 3 from two
    // parcels, as its posting kept them, and a lot line drew from the parcel
    // the clerk picked; the reversal puts the goods back at that cost into
    // those parcels, beside its moving-average line.
    db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod) "
                             "VALUES ('P01', '人参', 1, '3')"));
    // F01 comes in two parcels, 6 for 12 and 8 for 24, so at 2 and 3 a unit; P01 comes as 5 for
    // 10.
    insertBill(
        { "StockFade", "JHD", 2, 0, "1", "", { { "F01", 6, 12, 0 }, { "F01", 8, 24, 0 }, { "P01", 5, 10, 0 } } });
    // Parcels are named by line id from here on, so the ids must be set before the sale refers to
    // them.
    db().exec(QStringLiteral("UPDATE StockFade SET Id = 40 + ANo WHERE ListNo = 2"));
    RepostBillStock(db(), QStringLiteral("StockFade"), QStringLiteral("JHD"), 2, 0);
    const auto parcels
        = db().select(QStringLiteral("SELECT Id FROM StockFade WHERE ListNo = 2 AND WareCode = 'F01' ORDER BY Id"));
    ASSERT_EQ(parcels.size(), 2u);
    insertBill(
        { "SellFade", "XSD", 12, 0, "1", "", { { "A01", 1, 15, 6 }, { "F01", 10, 50, 24 }, { "P01", 2, 20, 4 } } });
    // The ParcelDraw rows below refer to this line by its id 50. The sale's cost of 24 is 6 x 2 +
    // 4 x 3.
    db().exec(QStringLiteral("UPDATE SellFade SET Id = 50 WHERE ListNo = 12 AND WareCode = 'F01'"));
    // The lot line names the parcel it was picked from.
    db().exec(QStringLiteral("UPDATE SellFade SET Id = 51, PTblName = 'StockFade', BatchNo = (SELECT Id FROM StockFade "
                             "WHERE ListNo = 2 AND WareCode = 'P01') WHERE ListNo = 12 AND WareCode = 'P01'"));
    RepostBillStock(db(), QStringLiteral("SellFade"), QStringLiteral("XSD"), 12, 0);
    // Sets up the F01 draws by hand: OutNumber says how much has left a parcel, and ParcelDraw
    // says which sale line took it. The reversal needs both to put 6 and 4 back where they came
    // from.
    for (const auto &[parcel, drawn] :
        { std::pair { parcels[0].value(0), 6.0 }, std::pair { parcels[1].value(0), 4.0 } }) {
        db().exec(QStringLiteral("UPDATE StockFade SET OutNumber = ? WHERE Id = ?"), { drawn, parcel });
        db().exec(QStringLiteral(
                      "INSERT INTO ParcelDraw (LineId, ParcelTable, ParcelId, Numb) VALUES (50, 'StockFade', ?, ?)"),
            { parcel, drawn });
    }
    // 14 received less 10 sold. This is an ASSERT because the later figures mean nothing if the
    // starting position is wrong.
    ASSERT_DOUBLE_EQ(stock("F01"), 4);
    ASSERT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE WareCode = 'P01'")).toDouble(), 2);
    // The purchase cannot be taken back while its parcels are drawn.
    const BillRef purchase { QStringLiteral("JHD"), 2, 0, QStringLiteral("StockFade") };
    const QString unchanged = snapshot();
    EXPECT_EQ(ReverseBill(db(), purchase, QStringLiteral("x")).refusal,
        QStringLiteral("本单据的货品已有出库，不能红字反冲！"));
    EXPECT_EQ(snapshot(), unchanged);
    const BillRef fifoSale { QStringLiteral("XSD"), 12, 0, QStringLiteral("SellFade") };
    EXPECT_FALSE(ReversalRefusal(db(), fifoSale).has_value());
    // One bill mixes three ways of costing, and all its lines must be reversed together under one
    // number.
    const ReversalOutcome reversed = ReverseBill(db(), fifoSale, QStringLiteral("x"));
    ASSERT_TRUE(reversed.refusal.isEmpty()) << reversed.refusal.toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListNo = ? AND RedNo = 12"), { reversed.redNumber }),
        3);
    // F01 is back at 6 + 8 = 14 units and 12 + 24 = 36 in cost, P01 at 5 units and 10.
    EXPECT_DOUBLE_EQ(stock("F01"), 14);
    EXPECT_DOUBLE_EQ(stockCost("F01"), 36);
    EXPECT_DOUBLE_EQ(stock("P01"), 5);
    EXPECT_DOUBLE_EQ(stockCost("P01"), 10);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StockFade WHERE ListNo = 2 AND COALESCE(OutNumber, 0) = 0")), 3)
        << "every parcel holds all it brought again";
    // Given back, the purchase can be reversed in turn.
    EXPECT_FALSE(ReversalRefusal(db(), purchase).has_value());
    // Order decides here: the same purchase was refused while its goods were out, and passes once
    // the sale is reversed. Its parcels then leave the stock at zero in both quantity and cost.
    EXPECT_TRUE(ReverseBill(db(), purchase, QStringLiteral("y")).refusal.isEmpty());
    EXPECT_DOUBLE_EQ(stock("F01"), 0);
    EXPECT_DOUBLE_EQ(stockCost("F01"), 0);

    // A consignment settlement moves no stock: every line is reversed.
    const double held = stock("F01");
    insertBill({ "Trust", "WTJSD", 1, 0, "1", "", { { "A01", 1, 15, 6 }, { "F01", 2, 30, 12 } } });
    const ReversalOutcome settled
        = ReverseBill(db(), { QStringLiteral("WTJSD"), 1, 0, QStringLiteral("Trust") }, QStringLiteral("s"));
    EXPECT_TRUE(settled.refusal.isEmpty());
    // The quantity condition picks out the red lines, which are negative, from the original's
    // lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Trust WHERE ListNo = ? AND RedNo = 1 AND Numb < 0"),
                  { settled.redNumber }),
        2);
    EXPECT_DOUBLE_EQ(stock("F01"), held) << "a settlement moves no stock";

    // A receipt is copied in one go and posts nothing.
    insertBill({ "Getpayment", "SKD", 1, 0, "1", "", { { "01", 0, 50, 0 }, { "02", 0, 20, 0 } } });
    const ReversalOutcome receipt
        = ReverseBill(db(), { QStringLiteral("SKD"), 1, 0, QStringLiteral("Getpayment") }, QStringLiteral("r"));
    // Inserting receipt 1 did not raise its kind's counter, so the copy also gets number 1.
    // Original and copy then share the number, and the summary 'r' picks out the red lines: -50 -
    // 20 = -70.
    EXPECT_EQ(receipt.redNumber, 1);
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT SUM(PaymentAndTax) FROM Getpayment WHERE ListNo = 1 AND RedNo = 1 "
                                   "AND ANo > 0 AND Docket = 'r'"))
            .toDouble(),
        -70);
}

// A collected counter sale kept its round-off aside; its red copy takes it
// back with the money. A collected counter return was never posted (its
// lines carry no id), and neither is its red copy.
TEST_P(RedReversalTest, ACounterBillsRedCopyTakesBackItsRoundOffAndPostsWhatItPosted)
{
    insertBill({ "SellFade", "XSD", 20, 0, "1", "", { { "A01", 1, 12.3, 6 } } });
    // 12.3 less the round-off of 0.3 gives the 12 collected. The line gets an id here because the
    // sale is posted next; the return below gets none and is not posted.
    db().exec(QStringLiteral("UPDATE SellFade SET Id = 60, ZeroMoney = 0.3, MoneySum = 12, PLSign = 'L' "
                             "WHERE ListType = 'XSD' AND ListNo = 20"));
    RepostBillStock(db(), QStringLiteral("SellFade"), QStringLiteral("XSD"), 20, 0);
    insertBill({ "SellFade", "XSTHD", 21, 0, "1", "", { { "A01", 1, 12.3, 0 } } });
    db().exec(QStringLiteral("UPDATE SellFade SET ZeroMoney = 0.3, MoneySum = 12, PLSign = 'L' "
                             "WHERE ListType = 'XSTHD' AND ListNo = 21"));
    // Taken after the sale was posted, so reversing the sale must raise it by 1, and reversing the
    // return must leave it there.
    const double held = stock("A01");
    const auto sale = ReverseBill(db(), BillRef { QStringLiteral("XSD"), 20, 0, QStringLiteral("SellFade") }, QStringLiteral("x"));
    ASSERT_TRUE(sale.refusal.isEmpty()) << sale.refusal.toStdString();
    // The round-off is negated like the amount, so the sale and its copy cancel out in the money
    // collected too.
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT ZeroMoney FROM SellFade WHERE ListType = 'XSD' AND ListNo = ?"),
                { sale.redNumber })
            .toDouble(),
        -0.3);
    EXPECT_DOUBLE_EQ(stock("A01"), held + 1) << "the sale's goods come back";
    const auto giveBack = ReverseBill(
        db(), BillRef { QStringLiteral("XSTHD"), 21, 0, QStringLiteral("SellFade") }, QStringLiteral("x"));
    ASSERT_TRUE(giveBack.refusal.isEmpty()) << giveBack.refusal.toStdString();
    const auto red = db().select(QStringLiteral("SELECT Id, ZeroMoney, Numb FROM SellFade "
                                                "WHERE ListType = 'XSTHD' AND ListNo = ?"),
        { giveBack.redNumber });
    ASSERT_EQ(red.size(), 1u);
    // Reads 0 whether the column is 0 or NULL. Were an id given here, the copy would look posted
    // although the return never was.
    EXPECT_EQ(red.front().value(0).toInt(), 0) << "unposted, as the return it reverses";
    EXPECT_DOUBLE_EQ(red.front().value(1).toDouble(), -0.3);
    EXPECT_DOUBLE_EQ(red.front().value(2).toDouble(), -1);
    EXPECT_DOUBLE_EQ(stock("A01"), held + 1) << "the return moved no stock, nor does its red copy";
}

TEST_P(RedReversalTest, AssemblyBillGetsRedLinesInBothHalvesUnderOneNumber)
{
    // An assembly is stored as two kinds under one number: SPZZDA holds the finished A03 and
    // SPZZDB the parts A01 and A02. It is posted once, under the common kind SPZZD.
    insertBill({ "BorrowLoan", "SPZZDA", 3, 0, "1", "", { { "A03", 1, 12, 12 } } });
    insertBill({ "BorrowLoan", "SPZZDB", 3, 0, "1", "", { { "A01", 1, 6, 6 }, { "A02", 1, 6, 6 } } });
    db().exec(QStringLiteral("UPDATE BorrowLoan SET Id = 30 + ANo WHERE ListNo = 3"));
    RepostBillStock(db(), QStringLiteral("BorrowLoan"), QStringLiteral("SPZZD"), 3, 0);
    const double assembled = stock("A03");
    // The bill is named by its parts half only, yet the finished half must be reversed with it.
    const ReversalOutcome outcome
        = ReverseBill(db(), { QStringLiteral("SPZZDB"), 3, 0, QStringLiteral("BorrowLoan") }, QStringLiteral("a"));
    ASSERT_TRUE(outcome.refusal.isEmpty());
    // Both halves share this one number. It is 1 rather than 4 because inserting bill 3 by hand
    // did not raise the counter.
    EXPECT_EQ(outcome.redNumber, 1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListNo = 1 AND ListType = 'SPZZDA' AND RedNo = 3")),
        1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListNo = 1 AND ListType = 'SPZZDB' AND RedNo = 3")),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListNo = 3 AND RedNo = 1")), 3);
    EXPECT_DOUBLE_EQ(stock("A03"), assembled - 1);
    // A01 stood at 10 - 2 = 8 after the fixture's sale and at 7 after the assembly. The reversal
    // brings it back to 8, which is the 10 noted at the start less 2.
    EXPECT_DOUBLE_EQ(stock("A01"), before[0].first - 2) << "the parts are back in stock";
}

// A reversal is all or nothing. When posting fails, the copied lines, the link on the original and
// both counters must go back as well, which the snapshot covers.
TEST_P(RedReversalTest, FailureAfterTheCopyLeavesTheAccountSetAsItWas)
{
    // The ledger refuses every change, so the posting after the copy fails.
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION refuse_ledger() RETURNS trigger AS $$ BEGIN "
                                 "RAISE EXCEPTION 'ledger refused'; END $$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER refuse_ledger BEFORE INSERT OR UPDATE ON TblNearCost "
                                 "FOR EACH ROW EXECUTE FUNCTION refuse_ledger()"));
    } else {
        for (const char *event : { "INSERT", "UPDATE" })
            db().exec(QStringLiteral("CREATE TRIGGER refuse_ledger_%1 BEFORE %1 ON TblNearCost BEGIN "
                                     "SELECT RAISE(ABORT, 'ledger refused'); END")
                          .arg(QString::fromLatin1(event)));
    }
    // Taken after the triggers exist and before the attempt, so that only the reversal itself can
    // cause a difference.
    const QString unchanged = snapshot();
    EXPECT_ANY_THROW(ReverseBill(db(), Sale, QStringLiteral("x")));
    EXPECT_EQ(snapshot(), unchanged);
}

TEST_P(RedReversalTest, TwoWorkstationsReversingAtOnceGetTwoNumbers)
{
    insertBill({ "SellFade", "XSD", 6, 0, "1", "", { { "A01", 1, 15, 6 } } });
    // Each worker has a connection of its own and reverses a different bill, so the two compete
    // only for the shared counters and the ledger.
    const auto errors = testDb().runOnConnections(2, [](int worker, Connection &connection) {
        const BillRef bill { QStringLiteral("XSD"), worker == 0 ? 6 : 7, 0, QStringLiteral("SellFade") };
        ReverseBill(connection, bill, QStringLiteral("w"));
    });
    EXPECT_EQ(errors, (std::vector<std::string> { "", "" }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT RedNo) FROM SellFade WHERE ListNo IN (6, 7)")), 2);
    // Which bill gets 11 and which gets 12 depends on timing, so only the set of numbers is
    // checked.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(DISTINCT ListNo) FROM SellFade WHERE ListNo IN (11, 12) AND RedNo IN (6, 7)")),
        2);
    // The copy of bill 6 has one line and that of bill 7 has three, so four different ids show
    // that no id was given out twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Id) FROM SellFade WHERE ListNo IN (11, 12)")), 4);
}

TEST_P(RedReversalTest, HeadChangeWritesOnlyWhatWasChosen)
{
    insertBill({ "PlanList", "XSJHD", 2, 0, "1", "计划", { { "A01", 1, 0, 0 }, { "A02", 1, 0, 0 } } });
    db().exec(QStringLiteral("UPDATE SellFade SET Dept = 'D1', AddSay = '原说明' WHERE ListNo = 7"));
    // The four texts are clerk, department, summary and note. Without a clerk, both clerk and
    // department stay, so D9 is ignored and D1 remains; with a clerk, both are written. Summary
    // and note are written either way, so the second case clears the note that the first one set.
    // PlanList keeps the clerk and department in columns of other names.
    const struct
    {
        BillRef bill;
        BillHeadChange change;
        const char *check;
    } cases[] = {
        { Sale, { QString(), QStringLiteral("D9"), QStringLiteral("新摘要"), QStringLiteral("新说明") },
            "SELECT COUNT(*) FROM SellFade WHERE ListNo = 7 AND Clerk = 'li' AND Dept = 'D1' AND Docket = '新摘要' "
            "AND AddSay = '新说明'" },
        { Sale, { QStringLiteral("wang"), QStringLiteral("D2"), QStringLiteral("新摘要"), QString() },
            "SELECT COUNT(*) FROM SellFade WHERE ListNo = 7 AND Clerk = 'wang' AND Dept = 'D2' AND AddSay = ''" },
        { { QStringLiteral("XSJHD"), 2, 0, QStringLiteral("PlanList") },
            { QStringLiteral("wang"), QStringLiteral("D2"), QStringLiteral("p"), QStringLiteral("q") },
            "SELECT COUNT(*) FROM PlanList WHERE ListNo = 2 AND PlanClerk = 'wang' AND PlanDept = 'D2' AND Docket = "
            "'p'" },
    };
    for (const auto &c : cases) {
        ChangeBillHead(db(), c.bill, c.change);
        // Head fields are repeated on every line of a bill, so the count must equal its number of
        // lines: 2 for the plan, 3 for the sale.
        EXPECT_EQ(count(QString::fromUtf8(c.check)), c.bill.table == QLatin1String("PlanList") ? 2 : 3) << c.check;
    }
    // Guards against a change that reaches other bills in the same table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListNo <> 7 AND Clerk = 'wang'")), 0);
}

TEST_P(RedReversalTest, BillCriteriaMatchTypedTextLiterally)
{
    // Bill 20 is a draft and 21 is formal. Their summaries differ so that a % read as a wildcard
    // would find both for "it's 100%", while the literal text finds only 20.
    insertBill({ "SellFade", "XSD", 20, 0, "D1", "it's 100%", { { "A01", 1, 1, 1 } } });
    insertBill({ "SellFade", "XSD", 21, 0, "1", "it's 1000", { { "A01", 1, 1, 1 } } });
    // An end number or end date alone is refused, while a start may stand alone. Numbers are
    // bounded by 2147483647, the largest 32-bit signed value, which is itself accepted; the
    // 22-digit text would not fit in 64 bits either. The last input selects formal bills with 1
    // and drafts with 2, and 0 leaves the state open.
    const struct
    {
        const char *name;
        BlurQueInputs inputs;
        const char *refusal;
        QList<int> numbers;
    } cases[] = {
        { "summary with quote and percent", { {}, {}, {}, {}, {}, "it's 100%", {}, {}, 0 }, "", { 20 } },
        { "numbers 12 to 5", { {}, {}, "12", "5", {}, {}, {}, {}, 0 }, "您输入的起始单据编号不正确！请重新输入！", {} },
        { "only the end number", { {}, {}, {}, "5", {}, {}, {}, {}, 0 }, "请您输入起始单据编号！", {} },
        { "a number no bill can have", { {}, {}, "9999999999", {}, {}, {}, {}, {}, 0 },
            "【单据编号】的数值超出范围，请重新输入！", {} },
        { "22 digits as the end", { {}, {}, "9", "1234567890123456789012", {}, {}, {}, {}, 0 },
            "【单据编号】的数值超出范围，请重新输入！", {} },
        { "the largest number", { {}, {}, "21", "2147483647", {}, {}, {}, {}, 0 }, "", { 21 } },
        { "only the end date", { {}, "2024-03-05", {}, {}, {}, {}, {}, {}, 0 }, "请您选择起始日期！", {} },
        { "one number", { {}, {}, "21", {}, {}, {}, {}, {}, 0 }, "", { 21 } },
        { "range, clerk by name, formal", { "2024-03-01", "2024-03-31", "9", "21", "李", {}, {}, "总", 1 }, "",
            { 10, 21 } },
        { "drafts", { "2024-03-05", {}, {}, {}, {}, {}, {}, {}, 2 }, "", { 20 } },
    };
    // Bill 10 joins unit 0 while 9 stays in unit 1. The formal range from 9 to 21 therefore finds
    // 10 and 21, but neither 9 nor the draft 20.
    db().exec(QStringLiteral("UPDATE SellFade SET UnitSign = 0 WHERE ListNo = 10"));
    for (const auto &c : cases) {
        const BlurQueOutcome outcome = BillCriteriaCondition(c.inputs);
        EXPECT_EQ(outcome.refusal, QString::fromUtf8(c.refusal)) << c.name;
        // A refusal comes without a condition worth running; the message is the whole result.
        if (!outcome.refusal.isEmpty())
            continue;
        QList<int> numbers;
        // The condition's text starts with AND, so it must follow an existing WHERE. Its values
        // are bound in the order of its placeholders. The lower bound of 9 keeps the fixture's
        // bills 7 and 8 out of the results.
        for (const QSqlRecord &row :
            db().select(QStringLiteral("SELECT DISTINCT ListNo FROM SellFade WHERE ListNo >= 9")
                    + outcome.condition.text + QStringLiteral(" ORDER BY ListNo"),
                outcome.condition.values))
            numbers << row.value(0).toInt();
        EXPECT_EQ(numbers, c.numbers) << c.name;
    }
    // The expiry warning accepts an end date on its own, which the bill criteria above refuse.
    // With clerk and shop added it binds all three values, while the stock limit warning binds
    // just one from the same inputs.
    BlurQueInputs expiry;
    expiry.dateTo = QStringLiteral("2025-01-01");
    EXPECT_EQ(ValidWarnCondition(expiry).text, QStringLiteral(" AND (ValidDate <= ?)"));
    expiry.clerk = QStringLiteral("A0");
    expiry.shop = QStringLiteral("B1");
    EXPECT_EQ(MaxMinWarnCondition(expiry).values.size(), 1);
    EXPECT_EQ(ValidWarnCondition(expiry).values.size(), 3);
}

INSTANTIATE_ON_BOTH_BACKENDS(RedReversalTest);
