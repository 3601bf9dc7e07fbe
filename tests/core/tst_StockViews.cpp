/*
 * Puts rows straight into StockFade and BorrowLoan and checks what the database makes of them in
 * WareComeList and NearStockPrice: which lines count as parcels, at what unit price and with how
 * much left, and the latest purchase price of a ware. No posting runs here, so the columns that
 * decide the outcome, such as Id, RedNo and OutNumber, are set by hand.
 */
#include "tests/core/tst_BillTestData.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;
using namespace billtest;

namespace {

class StockViewsTest : public DatabaseTest
{
protected:
    // Inserts one purchase line, where id also serves as ListNo. An id of 0 makes it a draft and a
    // redNo marks it as reversed. ExTaxPrice is always 1, unlike any expected price, so a result
    // taken from that column would fail.
    void purchase(int id, const QString &ware, double numb, const char *amount, const char *agio = "0",
                  const QVariant &redNo = QVariant())
    {
        insertRow(db(), QStringLiteral("StockFade"),
                  {{QStringLiteral("Id"), id}, {QStringLiteral("ListType"), QStringLiteral("JHD")},
                   {QStringLiteral("ListNo"), id}, {QStringLiteral("WareCode"), ware},
                   {QStringLiteral("StorageCode"), QStringLiteral("01")}, {QStringLiteral("Numb"), numb},
                   {QStringLiteral("ExTaxPrice"), QStringLiteral("1")},
                   {QStringLiteral("PaymentForGoods"), QString::fromLatin1(amount)},
                   {QStringLiteral("PaymentAndTax"), QString::fromLatin1(amount)},
                   {QStringLiteral("AgioSum"), QString::fromLatin1(agio)}, {QStringLiteral("OutNumber"), 0},
                   {QStringLiteral("RedNo"), redNo}, {QStringLiteral("Lsbz"), 1}});
    }
};

} // namespace

// A parcel's price is what it brought into the ledger per unit; drafts (no
// line id) and reversed bills are no parcels.
TEST_P(StockViewsTest, ParcelsArePostedUnreversedIncomingLinesAtTheirLedgerUnitCost)
{
    // Of the three purchases just this one is a parcel: (13 - 1) / 6 gives a price of 2. The next
    // has line id 0 and the last carries a RedNo.
    purchase(3, QStringLiteral("W1"), 6, "13", "1");
    purchase(0, QStringLiteral("W1"), 5, "50");
    purchase(4, QStringLiteral("W1"), 2, "8", "0", 9);
    // A transfer counts as a parcel in the room it comes into, 02. What is left is 4 - 1.5 = 2.5
    // pieces, and the price is the line's own.
    insertRow(db(), QStringLiteral("BorrowLoan"),
              {{QStringLiteral("Id"), 7}, {QStringLiteral("ListType"), QStringLiteral("TJDBD")},
               {QStringLiteral("WareCode"), QStringLiteral("W1")}, {QStringLiteral("ComeStorageCode"), QStringLiteral("02")},
               {QStringLiteral("OutStorageCode"), QStringLiteral("01")}, {QStringLiteral("Numb"), 4.0},
               {QStringLiteral("Price"), QStringLiteral("2.5")}, {QStringLiteral("OutNumber"), 1.5}});

    const auto rows = db().select(QStringLiteral("SELECT Id, TblName, StorageCode, ExTaxPrice, LNumb FROM WareComeList "
                                                 "WHERE WareCode = ? ORDER BY Id"),
                                  {QStringLiteral("W1")});
    // Stops the test here if the count is off, as the checks below index into the rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(0).toInt(), 3);
    EXPECT_EQ(rows[0].value(1).toString(), QLatin1String("StockFade"));
    EXPECT_EQ(Currency::fromVariant(rows[0].value(3)), money("2"));
    EXPECT_DOUBLE_EQ(rows[0].value(4).toDouble(), 6.0);
    EXPECT_EQ(rows[1].value(1).toString(), QLatin1String("BorrowLoan"));
    EXPECT_EQ(rows[1].value(2).toString(), QLatin1String("02"));
    EXPECT_EQ(Currency::fromVariant(rows[1].value(3)), money("2.5"));
    EXPECT_DOUBLE_EQ(rows[1].value(4).toDouble(), 2.5);
}

TEST_P(StockViewsTest, NearStockPriceIsTheLatestPostedPurchase)
{
    purchase(3, QStringLiteral("W1"), 4, "20");
    purchase(8, QStringLiteral("W1"), 2, "10.4");
    purchase(9, QStringLiteral("W1"), 1, "99", "0", 12);
    purchase(5, QStringLiteral("W2"), 3, "10");
    const auto rows = db().select(QStringLiteral("SELECT WareCode, NearStockPrice FROM NearStockPrice ORDER BY WareCode"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Currency::fromVariant(rows[0].value(1)), money("5.2"));
    EXPECT_EQ(Currency::fromVariant(rows[1].value(1)), money("3.3333"));
}

// Runs the tests on both backends, each of which has to give the same results.
INSTANTIATE_ON_BOTH_BACKENDS(StockViewsTest);
