/*
 * Converts sample bills into vouchers and compares what was written with hand-worked rows.
 * addSampleBill chooses the columns by the kind's table and stores them through addRow, convert
 * runs the kind, and entries reads the rows back with voucher numbers counted from the bill's
 * first one. That relative numbering lets many bills share one database, provided each gets its
 * own list number. The tests go from rules that hold for each kind, through exact rows and the
 * columns beside them, to the reversal of a converted bill.
 */
#include "tests/vouchers/VoucherFixture.h"

#include "queries/RedReversal.h"
#include "vouchers/VoucherKinds.h"
#include "vouchers/VoucherPicking.h"

#include <map>

using namespace voucher_tests;

namespace {

// Two-line bill of any kind with what its rule reads: paid through cash,
// tax-invoice format, a fee, items of the kind's item list, two store rooms,
// a cost change of 10 per line, goods that cost less than their amounts.
class SampleBills : public VoucherTest
{
protected:
    // Stores one bill under listNo, with the branch chosen by table and the joined kinds caught by
    // isJoined(). Figures that belong to the whole bill, such as MoneySum and Poundage, are
    // repeated on each of its rows and must be the same there; they are not shares to be added up.
    void addSampleBill(const VoucherKind &kind, int listNo)
    {
        // The item codes decide the expected subjects. C1 and C2 lead to 5501 and 5502, I1 and I2
        // to 5102 and 5503, as the fixture's InOutFile rows say. Kinds without such a list get 01
        // and 02, which are payment ways leading to 1001 and 1002.
        const QString items = kind.rule->itemType;
        const QString first = items == QLatin1String("Cost") ? QStringLiteral("C1")
            : items == QLatin1String("Income")               ? QStringLiteral("I1")
                                                             : QStringLiteral("01");
        const QString second = items == QLatin1String("Cost") ? QStringLiteral("C2")
            : items == QLatin1String("Income")                ? QStringLiteral("I2")
                                                              : QStringLiteral("02");
        // The items add up to 150 while 120 is paid, so 30 stays open and the rule has to write
        // its balance row as well.
        if (kind.table == QLatin1String("IncomeCost")) {
            for (auto [item, amount] : { std::pair { first, 100 }, std::pair { second, 50 } })
                addRow(kind.code, listNo,
                    { { "Subject", item }, { "PaymentAndTax", amount }, { "InOutCode", "01" }, { "MoneySum", 120 } });
        } else if (kind.table == QLatin1String("Getpayment")) {
            // Here the payment way stands on the line itself in InOutMode, so one bill can be paid
            // in two ways.
            addRow(kind.code, listNo, { { "InOutMode", "01" }, { "PaymentAndTax", 100 } });
            addRow(kind.code, listNo, { { "InOutMode", "02" }, { "PaymentAndTax", 50 } });
        } else if (kind.isJoined()) {
            // A joined bill is one A row for the whole ware and B rows for its parts, and addRow
            // drops the suffix to find the kind. The whole is 150 at a cost of 130, the parts 100
            // + 40 = 140 at a cost of 90 + 35 = 125. Assembling therefore leaves 150 − 125 = 25
            // and splitting 140 − 130 = 10.
            addRow(kind.code + "A", listNo,
                { { "WareCode", "A01" }, { "PaymentAndTax", 150 }, { "Cost", 130 }, { "Numb", 1 },
                    { "ComeStorageCode", "R1" }, { "OutStorageCode", "R1" } });
            for (auto [amount, cost] : { std::pair { 100, 90 }, std::pair { 40, 35 } })
                addRow(kind.code + "B", listNo,
                    { { "WareCode", "B01" }, { "PaymentAndTax", amount }, { "Cost", cost }, { "Numb", 1 },
                        { "ComeStorageCode", "R1" }, { "OutStorageCode", "R1" } });
        } else if (kind.table == QLatin1String("BorrowLoan")) {
            // Price 12 against CostPrice 10 for 5 pieces gives the cost change of (12 − 10) × 5 =
            // 10 per line. The two rooms differ so that a swapped room would be noticed.
            for (auto [amount, cost] : { std::pair { 100, 90 }, std::pair { 50, 45 } })
                addRow(kind.code, listNo,
                    { { "WareCode", "A01" }, { "PaymentAndTax", amount }, { "Cost", cost }, { "Price", 12 },
                        { "CostPrice", 10 }, { "Numb", 5 }, { "ComeStorageCode", "R1" }, { "OutStorageCode", "R2" } });
        } else {
            // The lines come to 117 and 58.5, together 175.5 with 25.5 of tax. With 150 paid, 25.5
            // stays open before any fee. Numb is net / 10, so that ExTaxPrice times Numb gives the
            // net amount again: 10 × 10 = 100 and 10 × 5 = 50.
            for (auto [net, tax, cost] : { std::tuple { 100.0, 17.0, 60 }, std::tuple { 50.0, 8.5, 30 } })
                addRow(kind.code, listNo,
                    { { "WareCode", "A01" }, { "StorageCode", "R1" }, { "ExTaxPrice", 10 }, { "Numb", net / 10 },
                        { "PaymentForGoods", net }, { "Tax", tax }, { "PaymentAndTax", net + tax }, { "Cost", cost },
                        { "AgioSum", 0 }, { "Sign", "3" }, { "InOutCode", "01" }, { "MoneySum", 150 },
                        { "Poundage", 5 } });
        }
    }
};

} // namespace

TEST_P(SampleBills, EveryKindBalancesAndStampsItsRows)
{
    int listNo = 0;
    // One database collects the bills of all kinds. List numbers are not reused between kinds,
    // which is why the queries below may select by ListNo alone.
    for (const VoucherKind &kind : VoucherKinds()) {
        SCOPED_TRACE(kind.code.toStdString());
        addSampleBill(kind, ++listNo);
        // Has to be read before the conversion, because the vouchers written there move the next
        // number on.
        const int firstVoucher = NextVoucherNo(db());
        const VoucherRunOutcome outcome = convert(kind.code);
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
        EXPECT_EQ(outcome.convertedBills, QList<int> { listNo });
        ASSERT_FALSE(outcome.voucherNos.isEmpty());
        EXPECT_EQ(outcome.voucherNos.front(), firstVoucher);
        // The balance is checked per voucher number, since a bill may write several vouchers and
        // two wrong ones could cancel out in a bill total. A row fills one side and leaves the
        // other null, hence the COALESCE.
        for (const auto &row : db().select(QStringLiteral("SELECT VoucherNo, SUM(COALESCE(DebitMoney, 0)), "
                                                          "SUM(COALESCE(CreditMoney, 0)) FROM Voucher "
                                                          "WHERE ListNo = ? GROUP BY VoucherNo"),
                 { listNo }))
            EXPECT_EQ(Currency::fromVariant(row.value(1)), Currency::fromVariant(row.value(2)))
                << "voucher " << row.value(0).toInt();
        // Year, month and lister come from Period, the date from addRow's HappenDate. This count
        // is compared with the count of all rows of the bill, so a single row lacking one stamp
        // makes the two differ.
        const QString stamps = QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE ListNo = ? AND ListType = ? AND "
                                              "ATableName = ? AND AYear = 2024 AND AMonth = 3 AND "
                                              "ADate = '2024-02-15' AND Lister = 'zhang' AND SubjectCode <> ''");
        EXPECT_EQ(number(stamps, { listNo, kind.code, kind.tag }),
            number(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE ListNo = ?"), { listNo }));
        // Looks at the source rows: a bill of two lines, or of A and B rows, has to be flagged on
        // each of them.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ListNo = ? AND CreateFlag <> 1").arg(kind.table),
                      { listNo }),
            0);
    }
    // Each pass adds one ListType, so this number has to be raised or lowered together with the
    // list of kinds.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT ListType) FROM Voucher")), 42);
}

TEST_P(SampleBills, EachRuleWritesItsRowsInOrder)
{
    // The order of expected matters, because entries sorts by Id. Rows are listed as they were
    // written, not grouped by voucher: SPTJD writes the debits of vouchers 0 and 1 first and then
    // their credits.
    struct Case
    {
        const char *kind;
        std::vector<Entry> expected;
    };
    // M formats through Currency just as entries does, so amounts can be compared as text.
    const QString n10 = M("10"), n100 = M("100"), n50 = M("50"), n150 = M("150"), n60 = M("60"), n30 = M("30");
    // In XSD the total of 175.5 splits into 150 on 1001 and 25.5 on 1131, against tax of 25.5 on
    // 217102 and goods of 100 and 50 on 5101. Its second voucher moves the costs of 60 and 30 from
    // 1243 to 5401. In YJDBD the second voucher holds the price difference of both lines, 10 + 10
    // = 20.
    const Case cases[] = {
        { "XSD",
            { { 0, 'D', "1001", n150 }, { 0, 'D', "1131", M("25.5") }, { 0, 'C', "217102", M("25.5") },
                { 0, 'C', "5101", n100 }, { 0, 'C', "5101", n50 }, { 1, 'D', "5401", n60 }, { 1, 'D', "5401", n30 },
                { 1, 'C', "1243", n60 }, { 1, 'C', "1243", n30 } } },
        { "XSTHD",
            { { 0, 'D', "217102", M("25.5") }, { 0, 'D', "5101", n100 }, { 0, 'D', "5101", n50 },
                { 0, 'C', "1001", n150 }, { 0, 'C', "1131", M("25.5") }, { 1, 'D', "1243", n60 },
                { 1, 'D', "1243", n30 }, { 1, 'C', "5401", n60 }, { 1, 'C', "5401", n30 } } },
        // Consigned goods move at their cost.
        { "WTDXD",
            { { 0, 'D', "1251", n60 }, { 0, 'D', "1251", n30 }, { 0, 'C', "1243", n60 }, { 0, 'C', "1243", n30 } } },
        { "STDXD", { { 0, 'D', "1252", n100 }, { 0, 'D', "1252", n50 }, { 0, 'C', "2191", n150 } } },
        { "WTDXTHD", { { 0, 'D', "1243", n60 }, { 0, 'D', "1243", n30 }, { 0, 'C', "1251", M("90") } } },
        // Goods consigned in go back at the cost they leave the room with.
        { "STDXTHD", { { 0, 'D', "2191", M("90") }, { 0, 'C', "1252", n60 }, { 0, 'C', "1252", n30 } } },
        // Net 175.5 − 5 = 170.5, 150 paid: 20.5 still to come.
        { "WTJSD",
            { { 0, 'D', "1001", n150 }, { 0, 'D', "5501", M("5") }, { 0, 'D', "1131", M("20.5") },
                { 0, 'C', "217102", M("25.5") }, { 0, 'C', "5101", n100 }, { 0, 'C', "5101", n50 },
                { 1, 'D', "5401", n60 }, { 1, 'D', "5401", n30 }, { 1, 'C', "1251", n60 }, { 1, 'C', "1251", n30 } } },
        { "STJSD",
            { { 0, 'D', "1001", n150 }, { 0, 'D', "1131", M("25.5") }, { 0, 'C', "217102", M("25.5") },
                { 0, 'C', "5101", n100 }, { 0, 'C', "5101", n50 }, { 1, 'D', "5401", M("90") }, { 1, 'C', "1252", n60 },
                { 1, 'C', "1252", n30 } } },
        { "YBFYD",
            { { 0, 'D', "5501", n100 }, { 0, 'D', "5502", n50 }, { 0, 'C', "1001", M("120") },
                { 0, 'C', "2181", n30 } } },
        { "QTSRD",
            { { 0, 'D', "1001", M("120") }, { 0, 'D', "1133", n30 }, { 0, 'C', "5102", n100 },
                { 0, 'C', "5503", n50 } } },
        { "DTFYFSD", { { 0, 'D', "1301", n150 }, { 0, 'C', "1001", n100 }, { 0, 'C', "1002", n50 } } },
        { "YFZKZJD", { { 0, 'D', "5501", n100 }, { 0, 'D', "5502", n50 }, { 0, 'C', "2121", n150 } } },
        // Total with the fee 180.5, 150 paid.
        { "JHD",
            { { 0, 'D', "1201", n100 }, { 0, 'D', "1201", n50 }, { 0, 'D', "217101", M("25.5") },
                { 0, 'D', "5501", M("5") }, { 0, 'C', "1001", n150 }, { 0, 'C', "2121", M("30.5") },
                { 1, 'D', "1243", n100 }, { 1, 'D', "1243", n50 }, { 1, 'C', "1201", n100 },
                { 1, 'C', "1201", n50 } } },
        // The goods leave stock at their cost of 90; the 60 refunded beyond it
        // is the return's difference.
        { "JHTHD",
            { { 0, 'D', "1001", n150 }, { 0, 'D', "2121", M("25.5") }, { 0, 'C', "1243", n60 }, { 0, 'C', "1243", n30 },
                { 0, 'C', "217101", M("25.5") }, { 0, 'C', "5401", n60 } } },
        { "SZD", { { 0, 'D', "1243", n100 }, { 0, 'D', "1243", n50 }, { 0, 'C', "3111", n150 } } },
        // Goods lost, given away or used leave stock at their cost.
        { "BSD", { { 0, 'D', "1911", M("135") }, { 0, 'C', "1243", M("90") }, { 0, 'C', "1243", M("45") } } },
        { "JZD", { { 0, 'D', "5601", M("135") }, { 0, 'C', "1243", M("90") }, { 0, 'C', "1243", M("45") } } },
        { "ZYD", { { 0, 'D', "5502", M("135") }, { 0, 'C', "1243", M("90") }, { 0, 'C', "1243", M("45") } } },
        { "TJDBD",
            { { 0, 'D', "1243", n100 }, { 0, 'D', "1243", n50 }, { 0, 'C', "1243", n100 }, { 0, 'C', "1243", n50 } } },
        { "YJDBD",
            { { 0, 'D', "1243", n100 }, { 0, 'D', "1243", n50 }, { 0, 'C', "1243", n100 }, { 0, 'C', "1243", n50 },
                { 1, 'D', "1244", M("20") }, { 1, 'C', "1244", M("20") } } },
        { "SPTJD",
            { { 0, 'D', "1243", n10 }, { 1, 'D', "1243", n10 }, { 0, 'C', "1244", n10 }, { 1, 'C', "1244", n10 } } },
        // Assembled 150 from parts that cost 125: 25 credited to slot 2.
        { "SPZZD",
            { { 0, 'D', "1243", n150 }, { 0, 'C', "1243", M("90") }, { 0, 'C', "1243", M("35") },
                { 0, 'C', "1244", M("25") } } },
        // A ware that cost 130 split into parts of 140: 10 credited to slot 2.
        { "SPCFD",
            { { 0, 'D', "1243", n100 }, { 0, 'D', "1243", M("40") }, { 0, 'C', "1243", M("130") },
                { 0, 'C', "1244", n10 } } },
        { "SKD", { { 0, 'D', "1001", n100 }, { 0, 'D', "1002", n50 }, { 0, 'C', "1131", n150 } } },
        { "FKD", { { 0, 'D', "2121", n150 }, { 0, 'C', "1001", n100 }, { 0, 'C', "1002", n50 } } },
    };
    int listNo = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const VoucherKind &kind = *FindVoucherKind(QString::fromLatin1(c.kind));
        addSampleBill(kind, ++listNo);
        ASSERT_TRUE(convert(kind.code).ok);
        EXPECT_EQ(entries(kind.code, listNo), c.expected);
    }
}

TEST_P(SampleBills, StoreRoomsAndPaymentWaysFollowTheRows)
{
    addSampleBill(*FindVoucherKind("YJDBD"), 1);
    addSampleBill(*FindVoucherKind("XSD"), 2);
    ASSERT_TRUE(convert("YJDBD").ok);
    ASSERT_TRUE(convert("XSD").ok);
    const auto stores = db().select(QStringLiteral("SELECT COALESCE(StoreRoomCode, '') FROM Voucher WHERE ListType = "
                                                   "'YJDBD' ORDER BY Id"));
    QStringList rooms;
    for (const auto &row : stores)
        rooms << row.value(0).toString();
    // Debits carry the receiving room R1 and credits the issuing room R2. The first four rows are
    // the two lines of the transfer, the last two the voucher for the price difference.
    EXPECT_EQ(rooms, QStringList({ "R1", "R1", "R2", "R2", "R1", "R2" }));
    // Nine is the full row count of the sample sale, five in the first voucher and four in the
    // second, so the cost voucher carries the payment way too.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE ListType = 'XSD' AND InOutType = 'InOutMode' "
                                    "AND InOutCode = '01'")),
        9);
    // Six rows belong to a ware line: two each on 5101, 5401 and 1243. The totals on 1001, 1131
    // and 217102 do not match.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE ListType = 'XSD' AND WareCode = 'A01' "
                                    "AND ANumber > 0 AND APrice = 10")),
        6);
}

TEST_P(SampleBills, TheRedCopyOfAReversedBillIsOfferedAndConvertsToTheNegatedVouchers)
{
    int listNo = 0;
    for (const char *code : { "XSD", "JHD", "TJDBD", "YJDBD", "SPZZD", "SPCFD", "SKD", "YBFYD", "STDXD" }) {
        SCOPED_TRACE(code);
        const VoucherKind &kind = *FindVoucherKind(QString::fromLatin1(code));
        const int original = ++listNo;
        addSampleBill(kind, original);
        // addRow stores a bill without touching the document counter. Setting it to the original's
        // number makes the red copy come out one higher, which the check on red relies on.
        db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = ? WHERE ListType = ?"), { original, kind.code });
        ASSERT_TRUE(convert(kind.code).ok);
        // A joined bill is reversed under the code of its A row, while the counter, the pick list
        // and the conversion use the plain kind code.
        const QString listed = kind.isJoined() ? kind.code + QLatin1Char('A') : kind.code;
        const ReversalOutcome reversal
            = ReverseBill(db(), { listed, original, 0, kind.table }, QStringLiteral("红字反冲"));
        ASSERT_TRUE(reversal.refusal.isEmpty()) << reversal.refusal.toStdString();
        const int red = reversal.redNumber;
        ++listNo;
        ASSERT_EQ(red, listNo);

        // The original was converted before it was reversed, so the red copy has to be the single
        // bill on offer.
        const PickListQuery offered = PickListOf(kind);
        const auto rows = db().select(offered.sql, offered.values);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().value(QStringLiteral("ListNo")).toInt(), red);
        TickBills(db(), kind, TickMode::All);
        const VoucherRunOutcome outcome = convert(kind.code);
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
        EXPECT_EQ(outcome.convertedBills, QList<int> { red });

        std::vector<Entry> negated = entries(kind.code, original);
        // Without this check two empty lists would compare equal and the test would prove nothing.
        ASSERT_FALSE(negated.empty());
        // Only the amount changes sign. Side, subject and voucher offset stay, so a debit of 150
        // on 1001 must come back as a debit of −150 on 1001, not as a credit.
        for (Entry &entry : negated)
            entry.amount = (-Currency::fromString(entry.amount)).toString();
        EXPECT_EQ(entries(kind.code, red), negated);
    }
}

// TEST_P bodies run through this instantiation, once per backend; without it they would not run at
// all.
INSTANTIATE_ON_BOTH_BACKENDS(SampleBills);
