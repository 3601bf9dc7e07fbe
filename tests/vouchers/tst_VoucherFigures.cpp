/*
 * Checks the amounts, sides and numbers of vouchers for bills whose figures are chosen to hit one
 * edge each: missing payment ways, over- and underpayment, discounts, round-offs, zero differences
 * and negative copies. Bills are stored by addRow already posted and ticked, so convert can follow
 * at once. The later tests turn to the run as a whole, which either writes all its vouchers or
 * none, then to picking and ticking, to the saved subject slots, and to two connections converting
 * at the same time.
 */
#include "tests/vouchers/VoucherFixture.h"

#include "vouchers/VoucherPicking.h"

#include <set>

using namespace voucher_tests;

namespace {

class VoucherFigures : public VoucherTest
{
protected:
    // A one-line sale of 100 at a cost of 60, paid in full. It gives two vouchers of two rows
    // each: 100 from 5101 to 1001, and 60 from 1243 to 5401. Values in extra replace the defaults
    // of the same name, and a null QVariant stores a null.
    void addSale(int listNo, Columns extra = {})
    {
        Columns line { { "WareCode", "A01" }, { "PaymentForGoods", 100 }, { "Tax", 0 }, { "PaymentAndTax", 100 },
            { "Cost", 60 }, { "AgioSum", 0 }, { "InOutCode", "01" }, { "MoneySum", 100 } };
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            line.insert(it.key(), it.value());
        addRow("XSD", listNo, line);
    }
    // An expense bill of 100 + 50 = 150. paid is the sum for the whole bill and is therefore
    // written on both rows; a null way leaves the bill without a payment way.
    void addExpense(int listNo, const QVariant &way, int paid)
    {
        addRow("YBFYD", listNo,
            { { "Subject", "C1" }, { "PaymentAndTax", 100 }, { "InOutCode", way }, { "MoneySum", paid } });
        addRow("YBFYD", listNo,
            { { "Subject", "C2" }, { "PaymentAndTax", 50 }, { "InOutCode", way }, { "MoneySum", paid } });
    }
    // Per subject, debits less credits of every voucher row.
    std::map<QString, QString> balances()
    {
        // Keyed by subject over the entire Voucher table, so it is meaningful only when the test's
        // bills are meant to be seen together. A subject whose rows cancel out stays in the map
        // with a zero.
        std::map<QString, QString> result;
        for (const auto &row :
            db().select(QStringLiteral("SELECT SubjectCode, SUM(COALESCE(DebitMoney, 0)) - "
                                       "SUM(COALESCE(CreditMoney, 0)) FROM Voucher GROUP BY SubjectCode")))
            result[row.value(0).toString()] = Currency::fromVariant(row.value(1)).toString();
        return result;
    }
};

} // namespace

TEST_P(VoucherFigures, NumbersRunOnFromTheLargestAcrossBillsAndRuns)
{
    addSale(1);
    addSale(2);
    VoucherRunOutcome outcome = convert("XSD");
    ASSERT_TRUE(outcome.ok);
    // Each sale takes two numbers, one for the sale and one for its cost.
    EXPECT_EQ(outcome.voucherNos, QList<int>({ 1, 2, 3, 4 }));
    addRow("SKD", 1, { { "InOutMode", "01" }, { "PaymentAndTax", 10 } });
    outcome = convert("SKD");
    // The receipt is another kind, yet it goes on from the sales' 4: numbering is shared by the
    // kinds.
    EXPECT_EQ(outcome.voucherNos, QList<int>({ 5 }));
    // Converted bills are neither offered nor converted again.
    outcome = convert("XSD");
    // A run that finds nothing to convert succeeds with an empty result; it is not an error.
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.convertedBills.isEmpty());
    // Two sales of 4 rows and a receipt of 2 make 10, so the repeated run added nothing.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 10);
}

TEST_P(VoucherFigures, ExpenseBillWithAndWithoutPaymentWay)
{
    struct Case
    {
        QVariant way;
        int paid;
        std::vector<Entry> expected;
    };
    const QString n100 = M("100"), n50 = M("50");
    // With no way, or with way 03 whose subject is empty in the fixture, the payment falls back to
    // 1002. The difference between paid and 150 goes to 2181: paying 120 credits the missing 30,
    // paying 170 debits the 20 too much.
    const Case cases[] = {
        { QVariant(), 150, { { 0, 'D', "5501", n100 }, { 0, 'D', "5502", n50 }, { 0, 'C', "1002", M("150") } } },
        { "03", 150,
            { { 0, 'D', "5501", n100 }, { 0, 'D', "5502", n50 },
                { 0, 'C', "1002", M("150") } } }, // way without subject
        { "01", 150, { { 0, 'D', "5501", n100 }, { 0, 'D', "5502", n50 }, { 0, 'C', "1001", M("150") } } },
        { "01", 120,
            { { 0, 'D', "5501", n100 }, { 0, 'D', "5502", n50 }, { 0, 'C', "1001", M("120") },
                { 0, 'C', "2181", M("30") } } },
        { "01", 170,
            { { 0, 'D', "5501", n100 }, { 0, 'D', "5502", n50 }, { 0, 'D', "2181", M("20") },
                { 0, 'C', "1001", M("170") } } },
    };
    int listNo = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paid);
        addExpense(++listNo, c.way, c.paid);
        ASSERT_TRUE(convert("YBFYD").ok);
        EXPECT_EQ(entries("YBFYD", listNo), c.expected);
    }
}

TEST_P(VoucherFigures, IncomeReceivedBeyondItsTotalCreditsTheRestAsIncome)
{
    addRow("QTSRD", 1, { { "Subject", "I1" }, { "PaymentAndTax", 100 }, { "InOutCode", "01" }, { "MoneySum", 200 } });
    addRow("QTSRD", 1, { { "Subject", "I2" }, { "PaymentAndTax", 50 }, { "InOutCode", "01" }, { "MoneySum", 200 } });
    ASSERT_TRUE(convert("QTSRD").ok);
    // 200 received against 100 + 50 leaves 50, credited to 2181 after the items.
    EXPECT_EQ(entries("QTSRD", 1),
        (std::vector<Entry> { { 0, 'D', "1001", M("200") }, { 0, 'C', "5102", M("100") }, { 0, 'C', "5503", M("50") },
            { 0, 'C', "2181", M("50") } }));
    // The row for the surplus is typed like an income item, the row for the money received by the
    // InCome spelling below. QString compares case, so the two are distinct values.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT InOutType FROM Voucher WHERE SubjectCode = '2181'")).toString(),
        QStringLiteral("Income"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT InOutType FROM Voucher WHERE SubjectCode = '1001'")).toString(),
        QStringLiteral("InCome"));
}

TEST_P(VoucherFigures, ReceiptBooksEachLineOnItsOwnWayInItsCurrency)
{
    // Way 01 appears twice to show that lines are not merged by way: it gives two debits of 10.5
    // on 1001.
    for (const char *way : { "01", "02", "01" })
        addRow("SKD", 1, { { "InOutMode", way }, { "PaymentAndTax", 10.5 }, { "MoneyType", "USD" }, { "Rate", 6.5 } });
    ASSERT_TRUE(convert("SKD").ok);
    // The single credit is the sum of the lines, 3 × 10.5 = 31.5. Amounts stay in the bill's
    // currency and are not multiplied by the rate.
    EXPECT_EQ(entries("SKD", 1),
        (std::vector<Entry> { { 0, 'D', "1001", M("10.5") }, { 0, 'D', "1002", M("10.5") },
            { 0, 'D', "1001", M("10.5") }, { 0, 'C', "1131", M("31.5") } }));
    // Four is the full row count, so the credit carries currency and rate like the debits.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE MoneyCode = 'USD' AND ExchRate = 6.5")), 4);
}

TEST_P(VoucherFigures, CostAdjustmentLeavesTheNumberOfAnUnchangedLineFree)
{
    // Against a Price of 12 and 5 pieces the three lines differ by 10, 0 and −10.
    for (double costPrice : { 10.0, 12.0, 14.0 })
        addRow("SPTJD", 1,
            { { "WareCode", "A01" }, { "Price", 12 }, { "CostPrice", costPrice }, { "Numb", 5 },
                { "PaymentAndTax", 60 }, { "OutStorageCode", "R1" } });
    addRow("SPTJD", 2,
        { { "WareCode", "A01" }, { "Price", 12 }, { "CostPrice", 11 }, { "Numb", 1 }, { "PaymentAndTax", 12 } });
    const VoucherRunOutcome outcome = convert("SPTJD");
    ASSERT_TRUE(outcome.ok);
    // The middle line writes no rows but still uses up number 2, so the third line gets 3 and the
    // next bill 4.
    EXPECT_EQ(outcome.voucherNos, QList<int>({ 1, 3, 4 }));
    // A lowered cost debits slot 2 against slot 1.
    EXPECT_EQ(entries("SPTJD", 1),
        (std::vector<Entry> { { 0, 'D', "1243", M("10") }, { 2, 'D', "1244", M("10") }, { 0, 'C', "1244", M("10") },
            { 2, 'C', "1243", M("10") } }));
}

TEST_P(VoucherFigures, TransferAtCostGetsOneVoucherOnly)
{
    // Price equals CostPrice, so there is no difference to book in a second voucher.
    addRow("YJDBD", 1,
        { { "WareCode", "A01" }, { "Price", 10 }, { "CostPrice", 10 }, { "Numb", 5 }, { "PaymentAndTax", 50 } });
    addRow("YJDBD", 2,
        { { "WareCode", "A01" }, { "Price", 10 }, { "CostPrice", 10 }, { "Numb", 1 }, { "PaymentAndTax", 10 } });
    // Unlike the cost adjustment, a transfer without a difference does not use up a number: the
    // second bill follows directly with 2.
    EXPECT_EQ(convert("YJDBD").voucherNos, QList<int>({ 1, 2 }));
}

TEST_P(VoucherFigures, DiscountedSaleWithoutPaymentWayBalances)
{
    // Nothing is paid, so no cash row appears. The customer owes 100 − 10 = 90 on 1131 and the
    // discount of 10 goes to 5501, which together match the 100 of goods.
    addSale(1, { { "Sign", "2" }, { "AgioSum", 10 }, { "InOutCode", QVariant() }, { "MoneySum", 0 } });
    ASSERT_TRUE(convert("XSD").ok);
    EXPECT_EQ(entries("XSD", 1),
        (std::vector<Entry> { { 0, 'D', "1131", M("90") }, { 0, 'D', "5501", M("10") }, { 0, 'C', "5101", M("100") },
            { 1, 'D', "5401", M("60") }, { 1, 'C', "1243", M("60") } }));
}

// No discount or round-off is left owed by or to the partner: purchases and
// their returns book the goods net of the discount, sales, their returns and
// settled consignments keep it on the discount subject, on the side the
// money went.
TEST_P(VoucherFigures, DiscountsAndRoundOffsNeverStayOwed)
{
    struct Case
    {
        const char *name;
        const char *kind;
        Columns line;
        std::vector<Entry> expected;
    };
    // The base for the cases below; a case without payment overrides InOutCode with a null.
    const Columns paidCash { { "InOutCode", "01" }, { "Sign", "2" } };
    // Works on a copy of paidCash, so what one case adds does not reach the next. A column named
    // in extra wins over the base.
    const auto with = [&](Columns extra) {
        Columns line = paidCash;
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            line.insert(it.key(), it.value());
        return line;
    };
    // ZeroMoney above zero is a rounding down, below zero a rounding up. A sale of 10 less 1 and
    // less 0.1 brings 8.9, and 5501 gets discount and round-off in one row, 1 + 0.1 = 1.1.
    // Rounding 12.3 up to 12.5 puts the 0.2 on the credit side of 5501 instead. Purchases book 100
    // − 10 = 90 as goods, and their fee row on 5501 is written even when the fee is 0.
    const Case cases[] = {
        { "purchase 100 less 10 paid 90", "JHD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "MoneySum", 90 },
                { "Poundage", 0 } }),
            { { 0, 'D', "1201", M("90") }, { 0, 'D', "5501", M("0") }, { 0, 'C', "1001", M("90") },
                { 1, 'D', "1243", M("90") }, { 1, 'C', "1201", M("90") } } },
        { "purchase 100 less 10 unpaid", "JHD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "MoneySum", 0 },
                { "Poundage", 0 }, { "InOutCode", QVariant() } }),
            { { 0, 'D', "1201", M("90") }, { 0, 'D', "5501", M("0") }, { 0, 'C', "2121", M("90") },
                { 1, 'D', "1243", M("90") }, { 1, 'C', "1201", M("90") } } },
        { "purchase return 100 less 10 refunded 90 at its cost", "JHTHD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "MoneySum", 90 },
                { "Cost", 90 } }),
            { { 0, 'D', "1001", M("90") }, { 0, 'C', "1243", M("90") } } },
        // The goods leave stock at their cost; the refund beyond it is the
        // return's difference.
        { "purchase return refunded 90 for goods costing 80", "JHTHD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "MoneySum", 90 },
                { "Cost", 80 } }),
            { { 0, 'D', "1001", M("90") }, { 0, 'C', "1243", M("80") }, { 0, 'C', "5401", M("10") } } },
        { "purchase return refunded 90 for goods costing 95", "JHTHD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "MoneySum", 90 },
                { "Cost", 95 } }),
            { { 0, 'D', "1001", M("90") }, { 0, 'D', "5401", M("5") }, { 0, 'C', "1243", M("95") } } },
        { "counter sale 12.30 rounded down to 12", "XSD",
            with({ { "PaymentForGoods", 12.3 }, { "PaymentAndTax", 12.3 }, { "AgioSum", 0 }, { "MoneySum", 12 },
                { "ZeroMoney", 0.3 }, { "Cost", 6 } }),
            { { 0, 'D', "1001", M("12") }, { 0, 'D', "5501", M("0.3") }, { 0, 'C', "5101", M("12.3") },
                { 1, 'D', "5401", M("6") }, { 1, 'C', "1243", M("6") } } },
        { "counter sale 12.30 rounded up to 12.50", "XSD",
            with({ { "PaymentForGoods", 12.3 }, { "PaymentAndTax", 12.3 }, { "AgioSum", 0 }, { "MoneySum", 12.5 },
                { "ZeroMoney", -0.2 }, { "Cost", 6 } }),
            { { 0, 'D', "1001", M("12.5") }, { 0, 'C', "5501", M("0.2") }, { 0, 'C', "5101", M("12.3") },
                { 1, 'D', "5401", M("6") }, { 1, 'C', "1243", M("6") } } },
        { "counter sale 10 less 1 rounded down by 0.10", "XSD",
            with({ { "PaymentForGoods", 10 }, { "PaymentAndTax", 10 }, { "AgioSum", 1 }, { "MoneySum", 8.9 },
                { "ZeroMoney", 0.1 }, { "Cost", 5 } }),
            { { 0, 'D', "1001", M("8.9") }, { 0, 'D', "5501", M("1.1") }, { 0, 'C', "5101", M("10") },
                { 1, 'D', "5401", M("5") }, { 1, 'C', "1243", M("5") } } },
        { "sales return 20 less 2 refunded 18", "XSTHD",
            with({ { "PaymentForGoods", 20 }, { "PaymentAndTax", 20 }, { "AgioSum", 2 }, { "MoneySum", 18 },
                { "Cost", 12 } }),
            { { 0, 'D', "5101", M("20") }, { 0, 'C', "1001", M("18") }, { 0, 'C', "5501", M("2") },
                { 1, 'D', "1243", M("12") }, { 1, 'C', "5401", M("12") } } },
        // A round-off kept from a refund is taken back like a discount; one
        // paid beyond the refund is given like one.
        { "counter return 12.30 refunded 12", "XSTHD",
            with({ { "PaymentForGoods", 12.3 }, { "PaymentAndTax", 12.3 }, { "AgioSum", 0 }, { "MoneySum", 12 },
                { "ZeroMoney", 0.3 }, { "Cost", 6 } }),
            { { 0, 'D', "5101", M("12.3") }, { 0, 'C', "1001", M("12") }, { 0, 'C', "5501", M("0.3") },
                { 1, 'D', "1243", M("6") }, { 1, 'C', "5401", M("6") } } },
        { "counter return 12.70 refunded 13", "XSTHD",
            with({ { "PaymentForGoods", 12.7 }, { "PaymentAndTax", 12.7 }, { "AgioSum", 0 }, { "MoneySum", 13 },
                { "ZeroMoney", -0.3 }, { "Cost", 6 } }),
            { { 0, 'D', "5101", M("12.7") }, { 0, 'D', "5501", M("0.3") }, { 0, 'C', "1001", M("13") },
                { 1, 'D', "1243", M("6") }, { 1, 'C', "5401", M("6") } } },
        { "consignment settled 100 less 10, 50 received", "WTJSD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "MoneySum", 50 },
                { "Poundage", 0 }, { "Cost", 60 } }),
            { { 0, 'D', "1001", M("50") }, { 0, 'D', "5501", M("10") }, { 0, 'D', "1131", M("40") },
                { 0, 'C', "5101", M("100") }, { 1, 'D', "5401", M("60") }, { 1, 'C', "1251", M("60") } } },
        { "consigned-in goods settled 100 less 10, 50 received", "STJSD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "MoneySum", 50 },
                { "Cost", 60 } }),
            { { 0, 'D', "1001", M("50") }, { 0, 'D', "5501", M("10") }, { 0, 'D', "1131", M("40") },
                { 0, 'C', "5101", M("100") }, { 1, 'D', "5401", M("60") }, { 1, 'C', "1252", M("60") } } },
        // Goods consigned in are held at what the room takes them at: net of
        // their discount in, at their cost out.
        { "goods consigned in 100 less 10", "STDXD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 } }),
            { { 0, 'D', "1252", M("90") }, { 0, 'C', "2191", M("90") } } },
        { "goods consigned in returned at their cost", "STDXTHD",
            with({ { "PaymentForGoods", 100 }, { "PaymentAndTax", 100 }, { "AgioSum", 10 }, { "Cost", 85 } }),
            { { 0, 'D', "2191", M("85") }, { 0, 'C', "1252", M("85") } } },
    };
    int listNo = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Columns line = c.line;
        // Added here once for all cases, on a copy, because the cases are const.
        line.insert(QStringLiteral("WareCode"), QStringLiteral("A01"));
        addRow(c.kind, ++listNo, line);
        const VoucherRunOutcome outcome = convert(c.kind);
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
        EXPECT_EQ(entries(c.kind, listNo), c.expected);
    }
}

TEST_P(VoucherFigures, RedCopyCancelsItsBillSubjectBySubject)
{
    // The two bills name each other in RedNo and convert in the same run. Paying 50 of 117 leaves
    // 67 open, so the balance row on 1131 takes part in the check as well.
    addSale(1, { { "Tax", 17 }, { "PaymentAndTax", 117 }, { "MoneySum", 50 }, { "Sign", "3" }, { "RedNo", 2 } });
    addSale(2,
        { { "PaymentForGoods", -100 }, { "Tax", -17 }, { "PaymentAndTax", -117 }, { "Cost", -60 }, { "MoneySum", -50 },
            { "Sign", "3" }, { "RedNo", 1 } });
    ASSERT_TRUE(convert("XSD").ok);
    // The balances alone could cancel even if the negative bill were booked through fewer or other
    // rows. Equal counts show that it wrote as many rows as its original.
    EXPECT_EQ(entries("XSD", 2).size(), entries("XSD", 1).size());
    // Zero is compared in Currency's own text form, the form balances() returns.
    for (const auto &[subject, balance] : balances())
        EXPECT_EQ(balance, Currency().toString()) << subject.toStdString();
}

TEST_P(VoucherFigures, AFailingBillMidRunLeavesNothingBehind)
{
    addSale(1);
    // No calendar has a month 13, so this bill breaks the run after the first sale has been
    // handled and before the third.
    addSale(2, { { "HappenDate", "2024-13-45" } });
    addSale(3);
    const VoucherRunOutcome outcome = convert("XSD");
    EXPECT_FALSE(outcome.ok);
    // The message names the kind and the list number padded to ten digits; the text after that is
    // left open.
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("生成凭证失败：销售单0000000002")))
        << outcome.message.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    // The flag on the first sale has to be undone along with its vouchers, or that bill would
    // count as converted without having any.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE CreateFlag = 1")), 0);
}

TEST_P(VoucherFigures, AnUnbalancedVoucherRollsTheRunBack)
{
    addSale(1);
    // Goods of 100 and tax of 17 make 117, but the total says 120. The customer's side is taken
    // from the total and the credits from the parts, so the voucher is off by 3.
    addSale(2, { { "Tax", 17 }, { "PaymentAndTax", 120 }, { "Sign", "3" } });
    const VoucherRunOutcome outcome = convert("XSD");
    EXPECT_FALSE(outcome.ok);
    // The message names the second bill, yet the first sale, which balances, loses its vouchers
    // too: the run is one unit.
    EXPECT_EQ(outcome.message, QStringLiteral("凭证借贷不平衡：销售单0000000002"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

TEST_P(VoucherFigures, PickListOffersFormalUnconvertedStoredBillsOnce)
{
    // Bill 1 consists of two rows, one of them with a null Sign, and must still appear as one
    // entry. The others each miss one condition: a Sign of D1, already converted, Lsbz of 0, and
    // another kind in the same table.
    addSale(1, { { "Sign", QVariant() } });
    addSale(1);
    addSale(2, { { "Sign", "D1" } });
    addSale(3, { { "CreateFlag", 1 } });
    addSale(4, { { "Lsbz", 0 } });
    addRow("XSTHD", 5, { { "PaymentAndTax", 1 } });
    const PickListQuery pick = PickListOf(*FindVoucherKind("XSD"));
    const auto rows = db().select(pick.sql, pick.values);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(QStringLiteral("ListNo")).toInt(), 1);

    // addRow stores rows already ticked, so they are cleared first; otherwise the count after All
    // would prove nothing.
    TickBills(db(), *FindVoucherKind("XSD"), TickMode::None);
    TickBills(db(), *FindVoucherKind("XSD"), TickMode::All);
    // The two ticked rows are both rows of bill 1, including the one whose Sign is null. Bills
    // that are not offered are not ticked.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE State = 1 AND ListType = 'XSD'")), 2);
    // The return shares the SellFade table but keeps its tick, since ticking is confined to the
    // rows of the given kind.
    EXPECT_EQ(number(QStringLiteral("SELECT State FROM SellFade WHERE ListType = 'XSTHD'")), 1);
    // Toggling bill 1 changes its two rows together and leaves none ticked.
    TickBills(db(), *FindVoucherKind("XSD"), TickMode::Toggle, 1, true);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE State = 1 AND ListType = 'XSD'")), 0);
}

TEST_P(VoucherFigures, EmptySlotIsRefusedAndSavedSlotsAreKept)
{
    const VoucherKind &kind = *FindVoucherKind("QTSRD");
    // The result is the text of the refusal, or nullopt when the slots were stored. One empty code
    // is enough for a refusal.
    EXPECT_EQ(SaveSubjectSlots(db(), kind, { "1002", "", "2181" }), QStringLiteral("科目编码不能为空！"));
    EXPECT_EQ(SaveSubjectSlots(db(), kind, { "1002", "1131", "2181" }), std::nullopt);
    const QList<SubjectSlot> slotList = LoadSubjectSlots(db(), kind);
    // An ASSERT, because the indexing below needs the three slots to be there.
    ASSERT_EQ(slotList.size(), 3);
    EXPECT_EQ(slotList[1].subjectCode, QStringLiteral("1131"));
    // Saving passes codes alone; the slot's name is still there afterwards, and the codes come
    // back in the order they were given.
    EXPECT_EQ(slotList[0].itemName, QStringLiteral("收款科目"));
}

TEST_P(VoucherFigures, TwoWorkstationsAtOnceGetDistinctNumbersAndConvertEachBillOnce)
{
    for (int listNo = 1; listNo <= 6; ++listNo)
        addSale(listNo);
    // Both connections run the same kind over the same six bills, so they compete for each bill
    // and each number. A connection that finds nothing left still ends with ok. A refusal has to
    // be thrown to show up in errors.
    const auto errors = testDb().runOnConnections(2, [](int, platform::db::Connection &connection) {
        const VoucherRunOutcome outcome = ConvertTickedBills(connection, *FindVoucherKind("XSD"), Period);
        if (!outcome.ok)
            throw std::runtime_error(outcome.message.toStdString());
    });
    for (const std::string &error : errors)
        EXPECT_EQ(error, "");
    // Six sales at two vouchers each make 12 distinct numbers. With the largest also 12, the
    // numbers run from 1 without a gap or a repeat.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT VoucherNo) FROM Voucher")), 12);
    EXPECT_EQ(number(QStringLiteral("SELECT MAX(VoucherNo) FROM Voucher")), 12);
    // Six sales at 4 rows each. A bill converted by both connections would push this above 24.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 24);
}

INSTANTIATE_ON_BOTH_BACKENDS(VoucherFigures);
