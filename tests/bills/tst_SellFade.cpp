/*
 * Drives the sales window as a user would, through sales, returns, sales of lent goods and direct
 * shipments, and checks both the messages shown and the rows, stock and counters left in the
 * database. A test seeds source bills or receives goods first, opens a window of the wanted kind,
 * fills the head and lines, and presses Pane80 to save. A window that has closed means the save
 * went through; one still visible means it was refused. Answers to prompts and messages are queued
 * before the step that raises them. SysOption[6] is shared global state that decides whether stock
 * may go negative, so tests that depend on it set it themselves.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/PriceLevelMenu.h"
#include "core/KvPanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace billwindows;

namespace {

// Ids of the DocSet rows that number sales and returns. The 6 here has nothing to do with the
// index in SysOption[6].
constexpr int SaleCounter = 6;
constexpr int ReturnCounter = 8;

class SellFadeTest : public BillWindowTest
{
protected:
    // A posted purchase into room 01: 20 A01 at 10 (moving average) and 10
    // L01 at 8 (costed by parcel).
    void receiveGoods()
    {
        // Goods are received through the real purchase window and not by inserts, so that stock,
        // cost, batch and parcel records all agree before a sale draws on them.
        auto window = openWindow(QStringLiteral("JHD"));
        fillHead(*window);
        typeLine(*window, "A01", 20, "10");
        typeLine(*window, "L01", 10, "8");
        window->Pane80->click();
        // A fatal assertion requires a function returning void, and it leaves only this helper.
        // The messages are printed because they say why a save was refused.
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // The defaults open a blank new bill. To post a stored draft, pass BillModeModify, its number
    // and a postDraft of 1.
    std::unique_ptr<TFrmSellFade> openSale(const char *kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        return openBill<TFrmSellFade>(QString::fromLatin1(kind), mode, number, postDraft);
    }

    // A stored sales-side row, formal unless sign says otherwise.
    void saleRow(const char *table, const char *kind, int number, int sourceNo, const char *ware, double quantity,
        const char *costPrice = "0", const char *sign = "1")
    {
        // Writes the bill row alone and leaves stock untouched, so a ware seeded this way still
        // has no stock. The price is fixed at 15 and the amount follows as quantity * 15;
        // customer, clerk and room 01 are fixed too. Only the table name goes through arg(), as it
        // cannot be bound.
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, SourceNo, WareCode, Numb, UnitSign, Lsbz, Sign, "
                                 "Unit, Clerk, StorageCode, CostPrice, ExTaxPrice, PaymentAndTax, ListDocPre) "
                                 "VALUES (?, ?, ?, ?, ?, 0, 1, ?, 'C01', 'zhang', '01', ?, 15, ?, ?)")
                      .arg(QString::fromLatin1(table)),
            { QString::fromLatin1(kind), number, sourceNo, QString::fromLatin1(ware), quantity,
                QString::fromLatin1(sign), QString::fromLatin1(costPrice), quantity * 15, QString::fromLatin1(kind) });
    }

    // The source bill chosen as the user types it; the amount paid is
    // settled later.
    std::unique_ptr<TFrmSellFade> againstSource(const char *kind, int sourceNo)
    {
        // Setting the text does not move the focus, so the exit handler that loads the source is
        // called by hand. The amount is zeroed after that, since it follows the total of the
        // loaded lines and an amount without an account would be refused.
        auto window = openSale(kind);
        window->Edit_SourceNo->setText(QString::number(sourceNo));
        window->Edit_SourceNoExit();
        window->Edit_MoneySum->setText(QStringLiteral("0"));
        return window;
    }

    // Going on to the price cell completes the entry in Numb. Tests expect the limit message
    // directly after this call, before any save.
    static void setQuantity(TFrmBillBase &window, int row, double quantity)
    {
        typeCell(window, row, "Numb", quantity);
        goToCell(window, row, "ExTaxPrice");
    }

    // Quantity taken so far from the L01 parcel, which is the purchase line itself. The query
    // names no bill number, so it relies on there being a single L01 purchase.
    double parcelOut()
    {
        return db()
            .scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE ListType = 'JHD' AND WareCode = 'L01'"))
            .toDouble();
    }

    QString saleColumn(const char *kind, int number, const char *column)
    {
        return columnIn("SellFade", kind, number, column);
    }
};

} // namespace

// Follows one sale through both stages, first stored as a draft and then posted. The total is 4 *
// 15 + 3 * 12 = 96. The cost of each line comes from the purchase, 10 for A01 and 8 for the L01
// parcel, and not from the selling price.
TEST_P(SellFadeTest, DraftSaleMovesNothingAndPostingItTakesStockAtCost)
{
    receiveGoods();
    {
        auto window = openSale("XSD");
        EXPECT_EQ(window->windowTitle(), QStringLiteral("销售单"));
        EXPECT_EQ(window->Label14->text(), QStringLiteral("发货仓库："));
        fillHead(*window, QStringLiteral("C01"));
        EXPECT_EQ(window->Edit_UnitName->text(), QStringLiteral("仁和大药房"));
        typeLine(*window, "A01", 4, "15");
        EXPECT_EQ(
            window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(10));
        PromptSeam::queueAnswer(0); // the only parcel of L01
        typeLine(*window, "L01", 3, "12");
        EXPECT_EQ(
            window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(8));
        // An account is needed because the amount received will not be zero.
        typeCode(window->InoutPair, QStringLiteral("01"));
        window->DBGrid1Exit();
        EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("96.00"));
        EXPECT_EQ(window->Edit_MoneySum->text(), QStringLiteral("96.00")) << "the amount received follows the total";
        // The checked box makes Pane80 store a draft; the bill is written with Sign D1 and takes
        // its number now.
        window->CheckBox_Sign->setChecked(true);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(SaleCounter), 1);
    ASSERT_EQ(rowsIn("SellFade", "XSD", 1), 2);
    EXPECT_EQ(saleColumn("XSD", 1, "Sign"), QStringLiteral("D1"));
    EXPECT_EQ(saleColumn("XSD", 1, "PLSign"), QStringLiteral("XSDD"));
    // A01 is called 阿莫西林胶囊 in the return test below, so the ware named here is L01, the second
    // line typed.
    EXPECT_EQ(saleColumn("XSD", 1, "Docket"), QStringLiteral("张三销售货品注射用头孢曲松钠等"));
    EXPECT_EQ(ledgerQuantity("A01"), 20) << "a draft moves no stock";
    EXPECT_EQ(ledgerQuantity("L01"), 10);
    EXPECT_EQ(parcelOut(), 0);
    EXPECT_EQ(batchQuantity("A01"), 20);

    {
        // Reopens draft 1 in order to post it. The account set earlier has to come back with it,
        // or the amount of 96 would be left without one.
        auto window = openSale("XSD", BillModeModify, 1, 1);
        EXPECT_EQ(window->Lines().recordCount(), 2);
        EXPECT_EQ(window->Edit_InoutName->text(), QStringLiteral("现金"));
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(SaleCounter), 1) << "posting keeps the draft's number";
    EXPECT_EQ(saleColumn("XSD", 1, "Sign"), QStringLiteral("1"));
    EXPECT_EQ(saleColumn("XSD", 1, "Unit"), QStringLiteral("C01"));
    EXPECT_EQ(saleColumn("XSD", 1, "InOutCode"), QStringLiteral("01"));
    EXPECT_EQ(saleColumn("XSD", 1, "MoneySum").toDouble(), 96);
    EXPECT_EQ(saleColumn("XSD", 1, "StorageCode"), QStringLiteral("01")) << "each line keeps its room";
    EXPECT_EQ(ledgerQuantity("A01"), 16);
    // A01 came in as 20 * 10 = 200 and loses 4 * 10, leaving 160. L01 goes from 80 to 7 * 8 = 56
    // in the same way.
    EXPECT_EQ(ledgerCost("A01"), platform::Currency::fromInt(160)) << "the goods leave at their cost";
    EXPECT_EQ(ledgerQuantity("L01"), 7);
    EXPECT_EQ(ledgerCost("L01"), platform::Currency::fromInt(56));
    EXPECT_EQ(parcelOut(), 3);
    EXPECT_EQ(batchQuantity("A01"), 16);
}

// The sale of 10 less the earlier return of 4 leaves 6. That limit is tested while typing, at the
// save, and across two lines of the same ware.
TEST_P(SellFadeTest, AReturnTakesAtMostWhatTheSaleLeftAtTheSalesCost)
{
    saleRow("SellFade", "XSD", 1, 0, "A01", 10, "9.5");
    saleRow("SellFade", "XSTHD", 1, 1, "A01", 4, "9.5");
    // The seeded bills already use number 1 of each kind, so the counters are moved on to make the
    // next bill number 2.
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 1 WHERE Id IN (6, 8)"));
    {
        auto window = againstSource("XSTHD", 1);
        EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("C01")) << "the head comes from the sale";
        EXPECT_EQ(window->Edit_Storage->text(), QStringLiteral("01"));
        ASSERT_EQ(window->Lines().recordCount(), 1);
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(),
            platform::Currency::fromString("9.5"));
        answer(1);
        // 7 is above the 6 left, so the entry is refused and the quantity falls back to 0.
        setQuantity(*window, 0, 7);
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可退数量：6"));
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 0);

        // Writes 7 straight into the line set, past the check made while typing, to show that the
        // save checks the balance again.
        window->Lines().moveTo(0);
        window->Lines().edit();
        window->Lines().setValue(QStringLiteral("Numb"), 7.0);
        window->Lines().post();
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可退数量：6"));
        EXPECT_EQ(docSetMaxNo(ReturnCounter), 1) << "a refused save takes no number";

        // Two lines of the ware draw on one balance.
        setQuantity(*window, 0, 4);
        answer(1);
        // The first line holds 4 of the 6, so the second may take only 2 although 4 alone would
        // fit.
        typeLine(*window, "A01", 4, "15");
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可退数量：2"));

        // Removes the second line, which is the current one after typing, so that row 0 can take
        // the whole 6.
        window->Lines().remove();
        setQuantity(*window, 0, 6);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(ReturnCounter), 2);
    EXPECT_EQ(rowsIn("SellFade", "XSTHD", 2), 1);
    EXPECT_EQ(saleColumn("XSTHD", 2, "CostPrice").toDouble(), 9.5);
    EXPECT_EQ(saleColumn("XSTHD", 2, "SourceNo"), QStringLiteral("1"));
    EXPECT_EQ(saleColumn("XSTHD", 2, "Docket"), QStringLiteral("张三销售的货品阿莫西林胶囊等退货"));
    // The seeded sale moved no stock, so the 6 returned are all there is.
    EXPECT_EQ(ledgerQuantity("A01"), 6) << "the goods come back into the room";
}

// The draft must not count against its own limit. If it did, the sale of 10 would have only 4 left
// and the draft's 6 would be refused. Its row was inserted without stock, so the 6 in the ledger
// come from the posting.
TEST_P(SellFadeTest, AStoredDraftReturnOfTheWholeBalancePosts)
{
    saleRow("SellFade", "XSD", 1, 0, "A01", 10, "9.5");
    saleRow("SellFade", "XSTHD", 1, 1, "A01", 6, "9.5", "D1");
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 1 WHERE Id IN (6, 8)"));
    auto window = openSale("XSTHD", BillModeModify, 1, 1);
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saleColumn("XSTHD", 1, "Sign"), QStringLiteral("1"));
    EXPECT_EQ(ledgerQuantity("A01"), 6);
}

// Of the 20 lent, 5 were given back and 8 already sold, which leaves 7. The new line takes room 02
// from the lending's OutStorageCode, not the 01 of the earlier sale row.
TEST_P(SellFadeTest, LentGoodsSoldTakeWhatTheLendingLeftAndStayInItsRoom)
{
    db().exec(QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, SourceNo, WareCode, Numb, UnitSign, Lsbz, "
                             "Unit, Clerk, OutStorageCode, Price) VALUES "
                             "('JCD', 5, 0, 'A01', 20, 0, 1, 'C01', 'zhang', '02', 10), "
                             "('JCHRD', 1, 5, 'A01', 5, 0, 1, 'C01', 'zhang', '', 10)"));
    saleRow("SellFade", "JCZXSD", 1, 5, "A01", 8);
    // This kind has a counter of its own; number 1 is taken by the seeded row, so the new bill
    // becomes 2.
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 1 WHERE Id = 27"));
    {
        auto window = againstSource("JCZXSD", 5);
        EXPECT_FALSE(window->Edit_Storage->isVisible()) << "no room of its own";
        EXPECT_EQ(window->Label2->text(), QStringLiteral("借入单位："));
        ASSERT_EQ(window->Lines().recordCount(), 1);
        answer(1);
        setQuantity(*window, 0, 8);
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可转销售数量：7"));
        setQuantity(*window, 0, 7);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(saleColumn("JCZXSD", 2, "StorageCode"), QStringLiteral("02"));
    EXPECT_EQ(saleColumn("JCZXSD", 2, "Numb").toDouble(), 7);
    // The test never received goods, so even a single row here would mean that the conversion had
    // posted stock.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TblNearCost")).toInt(), 0) << "no stock moves";
}

// A direct shipment passes through a stock apart from the numbered rooms: the purchase brings in 8
// and the sale may take up to 8, which leaves 0.
TEST_P(SellFadeTest, ADirectShipmentSellsWhatItsPurchaseBroughtIntoTheShipmentStock)
{
    SysOption[6] = false;
    {
        auto purchase = openWindow(QStringLiteral("ZYJHD"));
        // The head is typed by hand without a room, as this kind of purchase needs none.
        typeCode(purchase->UnitPair, QStringLiteral("S01"));
        typeCode(purchase->ClerkPair, QStringLiteral("zhang"));
        typeLine(*purchase, "A01", 8, "10");
        purchase->Pane80->click();
        ASSERT_FALSE(purchase->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(ledgerQuantity("A01", ""), 8);
    {
        auto window = againstSource("ZYXSD", 1);
        EXPECT_FALSE(window->Edit_Storage->isVisible());
        // The source is a purchase, whose partner S01 is a supplier, so the customer has to be
        // entered here.
        typeCode(window->UnitPair, QStringLiteral("C01"));
        ASSERT_EQ(window->Lines().recordCount(), 1);
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(10));
        answer(1);
        setQuantity(*window, 0, 9);
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可直运销售数量：8"));
        setQuantity(*window, 0, 8);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(saleColumn("ZYXSD", 1, "SourceNo"), QStringLiteral("1"));
    EXPECT_EQ(ledgerQuantity("A01", ""), 0);
}

// 30 is above the 20 received, so the line is refused and its quantity set to 0; the message ends
// with the quantity in stock.
TEST_P(SellFadeTest, AMovingAverageSaleAboveStockIsRefusedWhenNegativeStockIsOff)
{
    receiveGoods();
    SysOption[6] = false;
    auto window = openSale("XSD");
    fillHead(*window, QStringLiteral("C01"));
    answer(1);
    typeLine(*window, "A01", 30, "15");
    EXPECT_EQ(shownMessages().last(), QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：20"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 0);

    // Changed while the window is open: the setting is read at each check and not kept from when
    // the window opened.
    SysOption[6] = true;
    // No message is expected, so the count is compared; looking at the last message would only
    // find the earlier refusal again.
    const int shown = int(shownMessages().size());
    setQuantity(*window, 0, 30);
    EXPECT_EQ(int(shownMessages().size()), shown) << "allowed negative stock is not compared";
}

// Levels are offered with their current prices, and choosing one writes the price and recalculates
// the amount: 2 * 12.5 = 25 in place of 2 * 15.
TEST_P(SellFadeTest, ThePriceMenuOffersTheWaresLevelsAndSetsThePrice)
{
    db().exec(QStringLiteral("UPDATE WareFile SET Price1 = 12.5, RetailPrice = 0 WHERE WareCode = 'A01'"));
    // No goods were received in this test, so even a sale of 2 goes below zero.
    SysOption[6] = true; // negative stock allowed
    auto window = openSale("XSD");
    fillHead(*window, QStringLiteral("C01"));
    typeLine(*window, "A01", 2, "15");
    // Sends the grid's signal directly in place of a right click, which fills the menu for the
    // current line.
    emit window->DBGrid1->customContextMenuRequested(QPoint(4, 4));
    TPriceLevelMenu &levels = *window->PriceLevels;
    EXPECT_TRUE(levels.N5->isVisible());
    EXPECT_EQ(levels.N5->text(), QStringLiteral("一级销售价:12.50"));
    EXPECT_EQ(levels.N2->text(), QStringLiteral("买入价:10.00"));
    EXPECT_FALSE(levels.N3->isVisible()) << "a zero price is not offered";
    levels.N5->trigger();
    // Triggering an action from code does not close an open menu, so it is closed explicitly.
    window->PopupMenu1->close();
    EXPECT_EQ(
        window->Lines().fieldByName(QStringLiteral("ExTaxPrice")).asCurrency(), platform::Currency::fromString("12.5"));
    EXPECT_EQ(
        window->Lines().fieldByName(QStringLiteral("PaymentAndTax")).asCurrency(), platform::Currency::fromInt(25));
}

// An invalid QVariant stands for a cancelled choice and 0 for the first row offered. Picking the
// batch also replaces the typed quantity of 4 with the 6 the batch holds.
TEST_P(SellFadeTest, ABatchPickedOrCancelledForASaleLine)
{
    SysOption[6] = true;
    db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, "
                             "UsefulLife) VALUES ('A01', '01', 'B2401', '2024-01-10', 6, 24)"));
    auto window = openSale("XSD");
    fillHead(*window, QStringLiteral("C01"));
    typeLine(*window, "A01", 4, "15");
    goToCell(*window, 0, "BatchNumb");
    PromptSeam::queueAnswer(QVariant()); // Esc
    window->DBGrid1EditButtonClick();
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("BatchNumb")).asString(), QString());
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 4) << "Esc changes nothing";

    PromptSeam::queueAnswer(0);
    window->DBGrid1EditButtonClick();
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("BatchNumb")).asString(), QStringLiteral("B2401"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 6);
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("ValidDate")).asDateText(), QStringLiteral("2024-01-10"));
}

// A quotation and a sales order share number 3 but hold different wares. Loading A02 and not A01
// proves that the chosen kind, and not just the number, selects the source.
TEST_P(SellFadeTest, ASaleMadeFromAQuotationCarriesItsKind)
{
    SysOption[6] = true;
    db().exec(QStringLiteral("INSERT INTO Indent (ListType, ListNo, WareCode, Numb, ExTaxPrice, UnitSign, Lsbz, Unit, "
                             "Clerk) VALUES ('BJD', 3, 'A02', 12, 7, 0, 1, 'C01', 'zhang'), "
                             "('XSDD', 3, 'A01', 5, 15, 0, 1, 'C01', 'zhang')"));
    {
        auto window = openSale("XSD");
        // The seeded quotation names no room, so it has to be typed.
        typeCode(window->StoragePair, QStringLiteral("01"));
        // The double click switches the source kind from sales order to quotation. It must come
        // before the source number is left, as that is when the source is loaded.
        window->PnlSTypeDblClick();
        EXPECT_EQ(window->PnlSType->text(), QStringLiteral("报价单"));
        EXPECT_EQ(window->LblSNo->text(), QStringLiteral("报价单号："));
        window->Edit_SourceNo->setText(QStringLiteral("3"));
        window->Edit_SourceNoExit();
        EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("C01"));
        ASSERT_EQ(window->Lines().recordCount(), 1);
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("WareCode")).asString(), QStringLiteral("A02"));
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(),
            platform::Currency::fromString("5.5"))
            << "a moving-average ware without stock leaves at its purchase price";
        window->Edit_MoneySum->setText(QStringLiteral("0"));
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(saleColumn("XSD", 1, "PLSign"), QStringLiteral("BJD"));
    EXPECT_EQ(saleColumn("XSD", 1, "SourceNo"), QStringLiteral("3"));
    // Viewing the stored sale must show the quotation again, which only works if the kind was
    // saved with the bill.
    auto window = openSale("XSD", BillModeView, 1);
    EXPECT_EQ(window->PnlSType->text(), QStringLiteral("报价单"));
}

// The room is asked for before the account, and both before the bill's missing lines matter: no
// ware is ever typed here. Both refused saves leave the counter at 0 and the entries in place.
TEST_P(SellFadeTest, TheSalesHeadIsCheckedBeforeTheSave)
{
    auto window = openSale("XSD");
    typeCode(window->UnitPair, QStringLiteral("S01"));
    EXPECT_TRUE(window->Edit_Unit->text().isEmpty()) << "a supplier is no customer";
    typeCode(window->UnitPair, QStringLiteral("C01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    answer(1);
    window->Pane80->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("仓库不能为空！"));
    typeCode(window->StoragePair, QStringLiteral("01"));
    window->Edit_MoneySum->setText(QStringLiteral("5"));
    answer(1);
    window->Pane80->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("请输入帐户！"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("C01")) << "what was typed stays";
    EXPECT_EQ(docSetMaxNo(SaleCounter), 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(SellFadeTest);
