/*
 * Tests the pickers for stock parcels and for batches, and the expiry date shown with a batch. The
 * rows are inserted directly, then a queued answer chooses one by its position in the list, with
 * -1 for a cancelled picker. The parcel picker returns a price and leaves the rest in the
 * PickedLot globals; the batch picker changes its argument and puts date and quantity in
 * ReportTitle and ReportItem. The queries go through the global DM, which must therefore be open
 * for the length of each test.
 */
#include "core/AccountSetConnection.h"
#include "core/GlobalSettings.h"
#include "core/PrintRequest.h"
#include "core/StockChoice.h"
#include "core/UntDm.h"
#include "tests/core/tst_BillTestData.h"
#include "tests/fixtures/TestDataModule.h"

using namespace billtest;

namespace {

// The pickers read through the data module's connection.
class LotChoiceTest : public BillEngineTestBase
{
protected:
    void SetUp() override
    {
        BillEngineTestBase::SetUp();
        // DM is a plain global pointer, so ownership is released to it here and TearDown has to
        // delete it. The base SetUp comes first because it prepares the database that is opened.
        DM = testing_support::OpenTestDataModule(testDb()).release();
    }

    void TearDown() override
    {
        // Closed before the base class takes the database down, and set to null so that no later
        // code finds a deleted module.
        delete DM;
        DM = nullptr;
        BillEngineTestBase::TearDown();
    }

    // What can still be taken from a parcel is qty less drawn. The amount is for the full quantity
    // and is stored both with and without tax, so the two prices are the same.
    void parcel(int id, const char *ware, const char *room, double qty, double drawn, const char *amount)
    {
        insertRow(db(), QStringLiteral("StockFade"),
                  {{QStringLiteral("Id"), id}, {QStringLiteral("ListType"), QStringLiteral("JHD")},
                   {QStringLiteral("WareCode"), QString::fromLatin1(ware)},
                   {QStringLiteral("StorageCode"), QString::fromLatin1(room)}, {QStringLiteral("Numb"), qty},
                   {QStringLiteral("OutNumber"), drawn}, {QStringLiteral("PaymentForGoods"), QString::fromLatin1(amount)},
                   {QStringLiteral("PaymentAndTax"), QString::fromLatin1(amount)}});
    }

    // Adds a batch of the ware "W". Date and quantity are variants so that a test can store an
    // empty date; life is in months and may have a fraction.
    void batch(const char *room, const char *batchNo, const QVariant &date, const QVariant &qty, double life = 12)
    {
        insertRow(db(), QStringLiteral("StorageBatchTbl"),
                  {{QStringLiteral("WareCode"), QStringLiteral("W")}, {QStringLiteral("StorageCode"), QString::fromLatin1(room)},
                   {QStringLiteral("BatchNo"), QString::fromLatin1(batchNo)}, {QStringLiteral("ProductDate"), date},
                   {QStringLiteral("Numb"), qty}, {QStringLiteral("UsefulLife"), life}});
    }
};

} // namespace

TEST_P(LotChoiceTest, ConfirmedParcelIsHandedBackRounded)
{
    // 10 less 2.5 drawn leaves 7.5 to pick. The price is the amount over the full quantity, 33.333
    // / 10 = 3.3333, rounded to 3.33; dividing by what is left would give 4.44.
    parcel(9, "W", "01", 10, 2.5, "33.333");
    parcel(4, "W", "01", 6, 0, "12");
    // Lies in another room and must not be listed. For room "01" the rows are then 4 and 9, which
    // makes position 1 parcel 9.
    parcel(5, "W", "02", 6, 0, "12");
    platform::PromptSeam::queueAnswer(1); // the second row: oldest first
    EXPECT_EQ(SelectStockLot(QStringLiteral("W"), QStringLiteral("Aspirin"), QStringLiteral("01"), QStringLiteral("Main")),
              money("3.33"));
    EXPECT_EQ(PickedLotId, 9);
    EXPECT_DOUBLE_EQ(PickedLotQty, 7.5);
    EXPECT_EQ(PickedLotTable, QLatin1String("StockFade"));
    EXPECT_EQ(PickedLotPrice, money("3.33"));
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList{QStringLiteral("货品：WAspirin")});
}

// A picker closed without a choice forgets the earlier parcel, so the line
// cannot name a parcel chosen for another line.
TEST_P(LotChoiceTest, CancelledOrEmptyParcelChoiceNamesNoParcel)
{
    parcel(4, "W", "01", 6, 0, "12");
    platform::PromptSeam::queueAnswer(0);
    SelectStockLot(QStringLiteral("W"), {}, QStringLiteral("01"), {});
    // Makes sure a parcel really was picked, as otherwise the zeros after the cancelled picker
    // would prove nothing.
    ASSERT_EQ(PickedLotId, 4);
    platform::PromptSeam::queueAnswer(-1);
    EXPECT_EQ(SelectStockLot(QStringLiteral("W"), {}, QStringLiteral("01"), {}), money("0"));
    EXPECT_EQ(PickedLotId, 0);
    EXPECT_EQ(PickedLotTable, QString());
    platform::PromptSeam::queueAnswer(0);
    // "X" has no parcels, so the queued 0 has no row to point at; the result is the same as for a
    // cancelled picker.
    EXPECT_EQ(SelectStockLot(QStringLiteral("X"), {}, QStringLiteral("01"), {}), money("0"));
    EXPECT_DOUBLE_EQ(PickedLotQty, 0);
}

TEST_P(LotChoiceTest, BatchChoiceTakesTheChosenRowAndNothingWhenCancelled)
{
    batch("01", "B1", QStringLiteral("2024-01-10"), 5.5);
    // An empty date and no stock: choosing this batch later gives today's date in ReportTitle and
    // "0" in ReportItem.
    batch("02", "B2", QString::fromLatin1(""), 0.0);
    platform::PromptSeam::queueAnswer(0);
    QString batchNo = QStringLiteral("old");
    EXPECT_TRUE(SelectBatchNo(
        QStringLiteral("W"), QStringLiteral("Aspirin"), QStringLiteral("01"), QStringLiteral("Main"), batchNo));
    EXPECT_EQ(batchNo, QLatin1String("B1"));
    EXPECT_EQ(ReportTitle, QLatin1String("2024-01-10"));
    EXPECT_EQ(ReportItem, QLatin1String("5.5"));
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("货品编码：W 货品名称：Aspirin"));

    // A cancelled picker chooses nothing and leaves the batch alone.
    platform::PromptSeam::queueAnswer(-1);
    batchNo = QStringLiteral("kept");
    EXPECT_FALSE(SelectBatchNo(QStringLiteral("W"), {}, {}, {}, batchNo));
    EXPECT_EQ(batchNo, QLatin1String("kept"));
    // Without a room the batches of every room are listed.
    platform::PromptSeam::queueAnswer(1);
    // Position 1 is the batch in room "02", which could not be reached if an empty room code were
    // matched literally.
    EXPECT_TRUE(SelectBatchNo(QStringLiteral("W"), {}, {}, {}, batchNo));
    EXPECT_EQ(batchNo, QLatin1String("B2"));
    EXPECT_EQ(ReportTitle, GetTodayText());
    EXPECT_EQ(ReportItem, QLatin1String("0"));

    platform::PromptSeam::queueAnswer(0);
    EXPECT_FALSE(SelectBatchNo(QStringLiteral("NONE"), {}, QStringLiteral("01"), {}, batchNo)) << "an empty list";
    // An empty list returns false and keeps the batch number from the previous choice, as
    // cancelling does.
    EXPECT_EQ(batchNo, QLatin1String("B2"));
}

TEST_P(LotChoiceTest, BatchListShowsTheExpiryDate)
{
    batch("01", "B1", QStringLiteral("2024-01-10"), 5.0, 12.5);
    platform::DataSet *shown = nullptr;
    QString expiry;
    // Takes the place of the picker window. The expiry text is copied while the list is open; the
    // pointer kept in shown is only compared with null afterwards.
    SetBatchPickerWindow([&](StockPickList &list) {
        shown = list.rows;
        expiry = list.rows->fieldByName(QStringLiteral("LossDate")).asString();
        return true;
    });
    // With scripted answers on, the picker would take a queued answer instead of calling the
    // window function.
    platform::PromptSeam::setScripted(false);
    QString batchNo;
    SelectBatchNo(QStringLiteral("W"), {}, QStringLiteral("01"), {}, batchNo);
    // The function holds references to locals of this test, so it must be removed before they go
    // out of scope.
    SetBatchPickerWindow({});
    ASSERT_NE(shown, nullptr);
    // 12 whole months lead from 2024-01-10 to 2025-01-10, and the remaining half month counts as
    // 15 days.
    EXPECT_EQ(expiry, QLatin1String("2025-01-25"));
}

// Pure date arithmetic, so a plain test without a database that runs once.
TEST(LotChoice, ExpiryDateAddsMonthsAndThirtyDayFractions)
{
    // Whole months are added first and keep to the month's end: 2024-01-31 plus 1 is 2024-02-29. A
    // fraction is then taken of 30 days, so 0.3 adds 9 days and gives 2024-03-10. An empty or
    // unreadable date gives an empty result.
    struct Row
    {
        const char *produced;
        double life;
        const char *expiry;
    } rows[] = {
        {"2024-01-10", 12.5, "2025-01-25"}, {"2024-01-31", 1, "2024-02-29"}, {"2024-03-01", 0.3, "2024-03-10"},
        {"2024-03-01", 24, "2026-03-01"},   {"", 12, ""},                    {"not a date", 12, ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(BatchLossDate(QString::fromLatin1(row.produced), row.life), QString::fromLatin1(row.expiry))
            << row.produced << " " << row.life;
}

INSTANTIATE_ON_BOTH_BACKENDS(LotChoiceTest);
