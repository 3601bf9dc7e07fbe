/*
 * Tests how a parcel or batch is chosen for goods leaving stock, and the expiry date worked out
 * for a batch. The picker windows are run for real through driveWith, which replaces the function
 * that shows them, and the choice is read back from globals or an output argument. The return
 * window tests use scripted prompts instead, where a queued answer stands for the user's choice
 * and has to be queued before the step that asks. TearDown puts the shared picker hooks back.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/UntGetBatchNumb.h"
#include "bills/UntSinglePrice.h"
#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "core/StockChoice.h"

#include <QHeaderView>
#include <QLabel>

using namespace billwindows;

namespace {

class StockPickerTest : public BillWindowTest
{
protected:
    // The installed picker functions may hold references to a test's local variables, so they are
    // cleared before the next test can call them. Scripted prompts are switched back on because
    // driveWith turns them off.
    void TearDown() override
    {
        SetParcelPickerWindow({});
        SetBatchPickerWindow({});
        PromptSeam::setScripted(true);
        BillWindowTest::TearDown();
    }

    // Two posted purchases of the parcel-costed ware L01 into room 01:
    // 10 at 8 (bill 1) and 5 at 9 (bill 2).
    void receiveParcels()
    {
        // The order matters, because the tests rely on 10 at 8 being bill 1 and 5 at 9 being bill
        // 2. Both quantity and price differ, so a result shows which parcel was taken.
        for (const auto &[quantity, price] : { std::pair { 10.0, "8" }, std::pair { 5.0, "9" } }) {
            auto window = openWindow(QStringLiteral("JHD"));
            fillHead(*window);
            typeLine(*window, "L01", quantity, price);
            window->Pane80->click();
            ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
        }
    }

    // The row is found by the purchase number alone, which is enough because receiveParcels gives
    // each purchase a single line.
    int parcelId(int purchase)
    {
        return db()
            .scalar(QStringLiteral("SELECT Id FROM StockFade WHERE ListType = 'JHD' AND ListNo = ?"), { purchase })
            .toInt();
    }

    // The picker windows driven as the user would, shown without exec().
    template <typename Window> void driveWith(std::function<bool(Window &)> user)
    {
        // With scripting off the real window is used and no queued answer is taken.
        PromptSeam::setScripted(false);
        // The function builds a window on the given list, lets the user function act on it and
        // returns whether a choice was accepted. It copies the user function, as it is called
        // after driveWith has returned.
        const auto run = [user](StockPickList &list) {
            Window window;
            window.SetList(list);
            window.show();
            return user(window);
        };
        if constexpr (std::is_same_v<Window, TFrmSinglePrice>)
            SetParcelPickerWindow(run);
        else
            SetBatchPickerWindow(run);
    }

    void addBatch(const char *room, const char *batch, double quantity, const char *productDate, double life)
    {
        db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, "
                                 "UsefulLife) VALUES ('A01', ?, ?, ?, ?, ?)"),
            { QString::fromLatin1(room), QString::fromLatin1(batch), QString::fromLatin1(productDate), quantity,
                life });
    }
};

} // namespace

TEST(BatchLossDate, ShelfLifeInMonthsAndTheFractionAsDays)
{
    struct Case
    {
        const char *productDate;
        double life;
        const char *lossDate;
    } cases[] = {
        { "2004-03-15", 24, "2006-03-15" },
        { "2024-01-10", 12.5, "2025-01-25" },
        { "2024-01-31", 1, "2024-02-29" },
        { "2023-05-01", 0.3, "2023-05-10" },
        { "", 12, "" },
        { "no date", 3, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(BatchLossDate(QString::fromLatin1(c.productDate), c.life), QString::fromLatin1(c.lossDate))
            << c.productDate << " + " << c.life;
}

TEST_P(StockPickerTest, ParcelPickerSortsByTitleClickAndGivesTheChosenParcel)
{
    receiveParcels();
    driveWith<TFrmSinglePrice>([](TFrmSinglePrice &window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("批次明细"));
        EXPECT_EQ(window.Label1->text(), QStringLiteral("货品：L01注射用头孢曲松钠"));
        EXPECT_EQ(window.Label2->text(), QStringLiteral("仓库：01中心库"));
        const auto quantityAt = [&](int row) { return window.DBGrid->model()->index(row, 0).data().toString(); };
        EXPECT_EQ(quantityAt(0), QStringLiteral("10")) << "oldest parcel first";
        // The first click on a title sorts upwards and the second turns the order round. Clicking
        // another title starts upwards again and takes the mark off the old one.
        window.DBGridTitleClick(0);
        EXPECT_EQ(window.ColumnTitle(0), QStringLiteral("数量▲"));
        EXPECT_EQ(quantityAt(0), QStringLiteral("5"));
        window.DBGridTitleClick(0);
        EXPECT_EQ(window.ColumnTitle(0), QStringLiteral("数量▼"));
        EXPECT_EQ(quantityAt(0), QStringLiteral("10"));
        window.DBGridTitleClick(1);
        EXPECT_EQ(window.ColumnTitle(0), QStringLiteral("数量"));
        EXPECT_EQ(window.ColumnTitle(1), QStringLiteral("单价▲"));
        // In price order the parcels are 8 and 9, so row 1 is the 5 pieces at 9.
        window.DBGrid->setCurrentIndex(window.DBGrid->model()->index(1, 0));
        window.PanOk->click();
        return window.result() == QDialog::Accepted;
    });
    const platform::Currency price = SelectStockLot(
        QStringLiteral("L01"), QStringLiteral("注射用头孢曲松钠"), QStringLiteral("01"), QStringLiteral("中心库"));
    EXPECT_EQ(price, platform::Currency::fromInt(9));
    // The call returns just the price. The parcel's row id, quantity and table are handed over in
    // these globals.
    EXPECT_EQ(PickedLotId, parcelId(2));
    EXPECT_EQ(PickedLotQty, 5);
    EXPECT_EQ(PickedLotTable, QStringLiteral("StockFade"));

    // The close box leaves the picker without a choice: nothing stays picked.
    driveWith<TFrmSinglePrice>([](TFrmSinglePrice &window) {
        window.close();
        return window.result() == QDialog::Accepted;
    });
    // The globals still hold the earlier pick when this call starts, so the zeros show that
    // cancelling clears them.
    EXPECT_EQ(SelectStockLot(QStringLiteral("L01"), QString(), QStringLiteral("01"), QString()), platform::Currency());
    EXPECT_EQ(PickedLotId, 0);
    EXPECT_EQ(PickedLotQty, 0);
    EXPECT_TRUE(PickedLotTable.isEmpty());
}

TEST_P(StockPickerTest, BatchPickerGivesTheHighlightedBatchOnOkOrEnterAndNoneOnEscOrClose)
{
    addBatch("01", "B2401", 30, "2024-01-10", 12.5);
    addBatch("01", "B2402", 12, "2024-02-01", 24);
    addBatch("02", "B2403", 7, "", 0);
    int listed = 0;
    driveWith<TFrmGetBatchNumb>([&](TFrmGetBatchNumb &window) {
        listed = window.DBGrid->model()->rowCount();
        EXPECT_FALSE(window.PanHelp->isVisible());
        // The expiry date is worked out from production date and shelf life: 2024-01-10 plus 12.5
        // months.
        EXPECT_EQ(window.DBGrid->model()->index(0, 3).data().toString(), QStringLiteral("2025-01-25"));
        window.DBGrid->setCurrentIndex(window.DBGrid->model()->index(1, 0));
        window.PanOk->click();
        return window.result() == QDialog::Accepted;
    });
    QString batch;
    EXPECT_TRUE(SelectBatchNo(
        QStringLiteral("A01"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("01"), QStringLiteral("中心库"), batch));
    // Room 01 holds two of the three batches, so the one in room 02 must not be listed.
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(batch, QStringLiteral("B2402"));
    // ReportTitle and ReportItem carry the chosen batch's production date and quantity here.
    EXPECT_EQ(ReportTitle, QStringLiteral("2024-02-01"));
    EXPECT_EQ(ReportItem, QStringLiteral("12"));

    driveWith<TFrmGetBatchNumb>([&](TFrmGetBatchNumb &window) {
        listed = window.DBGrid->model()->rowCount();
        window.DBGrid->setCurrentIndex(window.DBGrid->model()->index(0, 0));
        // A row is highlighted when Esc is pressed, so the test shows that a highlight alone is
        // not a choice.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(window.result(), QDialog::Rejected) << "Esc takes no batch";
        return window.result() == QDialog::Accepted;
    });
    EXPECT_FALSE(SelectBatchNo(QStringLiteral("A01"), QString(), QString(), QString(), batch));
    EXPECT_EQ(listed, 3) << "without a room every room's batches";
    EXPECT_EQ(batch, QStringLiteral("B2402")) << "a cancelled picker leaves the batch as it was";

    // Enter in the grid takes the highlighted batch, as OK does.
    driveWith<TFrmGetBatchNumb>([](TFrmGetBatchNumb &window) {
        window.DBGrid->setFocus();
        window.DBGrid->setCurrentIndex(window.DBGrid->model()->index(0, 0));
        // The key is sent to the grid, which has the focus while a user moves through the batches.
        QTest::keyClick(window.DBGrid, Qt::Key_Return);
        return window.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(SelectBatchNo(QStringLiteral("A01"), QString(), QStringLiteral("01"), QString(), batch));
    EXPECT_EQ(batch, QStringLiteral("B2401"));

    driveWith<TFrmGetBatchNumb>([](TFrmGetBatchNumb &window) {
        window.close();
        return window.result() == QDialog::Accepted;
    });
    EXPECT_FALSE(SelectBatchNo(QStringLiteral("A01"), QString(), QStringLiteral("01"), QString(), batch));
    EXPECT_EQ(batch, QStringLiteral("B2401"));
}

TEST_P(StockPickerTest, ReturnOfAParcelCostedWareDrawsOnThePickedParcelOnly)
{
    receiveParcels();
    auto window = openWindow(QStringLiteral("JHTHD"));
    window->Edit_SourceNo->setText(QStringLiteral("1"));
    PromptSeam::queueAnswer(1); // the copied line picks the second parcel (5 at 9)
    // Copying the purchase's line asks for a parcel at once, so the answer is already queued.
    // Answers count from 0, and 1 means the second parcel, whichever purchase is named as the
    // source.
    window->Edit_SourceNoExit();
    window->Edit_MoneySum->setText(QStringLiteral("0"));
    ASSERT_EQ(PromptSeam::shown().size(), 1);
    EXPECT_EQ(PromptSeam::shown().first().kind, QStringLiteral("parcel"));
    DataSet &lines = window->Lines();
    lines.first();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(9));
    // For a ware costed by parcel, BatchNo holds the Id of the purchase row, PTblName the table it
    // is in, and OutNumber what the parcel still has.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("BatchNo")).asInteger(), parcelId(2));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("OutNumber")).asFloat(), 5);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("PTblName")).asString(), QStringLiteral("StockFade"));

    // The purchase allows 10, the parcel holds 5.
    PromptSeam::queueAnswer(1);
    typeCell(*window, 0, "Numb", 6.0);
    goToCell(*window, 0, "ExTaxPrice");
    EXPECT_EQ(shownMessages().last(), QStringLiteral("个别计价法不允许超过该批次剩余数量，该批次余量为：5"));

    // Leaving the ware column again and closing the picker keeps the parcel.
    goToCell(*window, 0, "WareCode");
    // An empty QVariant stands for a picker closed without a choice.
    PromptSeam::queueAnswer(QVariant());
    goToCell(*window, 0, "Numb");
    EXPECT_EQ(lines.fieldByName(QStringLiteral("BatchNo")).asInteger(), parcelId(2));
    typeCell(*window, 0, "Numb", 5.0);
    goToCell(*window, 0, "ExTaxPrice");
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    // In the stored purchase row OutNumber is the quantity already drawn, unlike in the return's
    // line, where it is what was left. All 5 came from parcel 2 and none from parcel 1.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = ?"), { parcelId(2) }).toDouble(), 5);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = ?"), { parcelId(1) }).toDouble(), 0);
    EXPECT_EQ(ledgerQuantity("L01"), 10);
    // The 10 pieces left cost 8 each, so 80. An average over both purchases would have given about
    // 83.33.
    EXPECT_EQ(ledgerCost("L01"), platform::Currency::fromInt(80));
}

TEST_P(StockPickerTest, ALineWithoutAParcelIsRefused)
{
    receiveParcels();
    auto window = openWindow(QStringLiteral("JHTHD"));
    window->Edit_SourceNo->setText(QStringLiteral("2"));
    PromptSeam::queueAnswer(QVariant()); // no parcel chosen
    window->Edit_SourceNoExit();
    window->Edit_MoneySum->setText(QStringLiteral("0"));
    window->Lines().first();
    EXPECT_TRUE(window->Lines().fieldByName(QStringLiteral("BatchNo")).isNull());
    // The save offers the parcel once more; none is chosen again.
    PromptSeam::queueAnswer(QVariant());
    // The save brings up two prompts in turn: the empty answer closes the picker, and this one
    // acknowledges the refusal.
    answer(1);
    window->Pane80->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownMessages().last(), QStringLiteral("第1行：没有选择出库的进货批次！"));
    EXPECT_EQ(billRows("JHTHD"), 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(StockPickerTest);
