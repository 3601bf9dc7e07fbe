/*
 * Drives the purchase, purchase return and borrowing-to-purchase windows as a user would, then
 * checks the stored rows, the number counters and the stock ledger. Most tests begin with
 * enterPurchase, which stores bill 1. returnAgainstPurchase then copies that bill into a return
 * window, setQuantity changes its lines and a click on Pane80 saves it. A window that has closed
 * means the save went through, while one still visible was refused. Answers to messages are queued
 * before the step that brings the message up.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "core/KvPanel.h"

#include <QLabel>

using namespace billwindows;

namespace {

// Ids of the DocSet rows whose MaxNo is the last number given out for each kind of bill. The tests
// read them to see whether a save used up a number.
constexpr int PurchaseCounter = 5;
constexpr int ReturnCounter = 7;

// The helpers assume that no purchase has been stored yet: enterPurchase is expected to make bill
// 1, and returnAgainstPurchase types source number 1.
class StockFadeTest : public BillWindowTest
{
protected:
    // A purchase of 10 A01 at 10 and 4 A02 at 5.5 into room 01, saved as a
    // draft (true) or posted, as bill 1.
    void enterPurchase(bool draft)
    {
        auto window = openWindow(QStringLiteral("JHD"));
        fillHead(*window);
        typeLine(*window, "A01", 10, "10");
        typeLine(*window, "A02", 4, "5.5");
        window->CheckBox_Sign->setChecked(draft);
        window->Pane80->click();
        // The messages shown so far are printed on failure, since a refused save leaves its reason
        // there. ASSERT ends this helper but not the calling test, which runs on.
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // The return window with purchase 1 chosen as its source.
    std::unique_ptr<TFrmStockFade> returnAgainstPurchase()
    {
        auto window = openWindow(QStringLiteral("JHTHD"));
        window->Edit_SourceNo->setText(QStringLiteral("1"));
        // Setting the text from code does not move the focus, so the exit handler is called
        // directly. It fetches the purchase and copies its head and lines into the return.
        window->Edit_SourceNoExit();
        // Paid in full is the default; this return is settled later.
        window->Edit_MoneySum->setText(QStringLiteral("0"));
        return window;
    }

    // Moving on to the next cell commits the figure, so the quantity check runs inside this
    // helper. A test that expects a refusal has to queue its answer before calling it.
    static void setQuantity(TFrmStockFade &window, int row, double quantity)
    {
        typeCell(window, row, "Numb", quantity);
        goToCell(window, row, "ExTaxPrice");
    }
};

} // namespace

TEST_P(StockFadeTest, DraftPurchaseThenPostedThenReturnRefusedAboveTheBalanceAndAcceptedWithin)
{
    enterPurchase(true);
    EXPECT_EQ(BillSaveResult, 1);
    // A draft takes its number as soon as it is saved, so posting it later must not draw another
    // one.
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 1);
    ASSERT_EQ(billRows("JHD", 1), 2);
    // The leading D marks a draft. Posting the same bill below leaves the plain sign 1.
    EXPECT_EQ(billColumn("JHD", 1, "Sign"), QStringLiteral("D1"));
    EXPECT_EQ(billColumn("JHD", 1, "Unit"), QStringLiteral("S01"));
    EXPECT_EQ(billColumn("JHD", 1, "StorageCode"), QStringLiteral("01"));
    EXPECT_EQ(billColumn("JHD", 1, "Clerk"), QStringLiteral("zhang"));
    EXPECT_EQ(billColumn("JHD", 1, "Dept"), QStringLiteral("D01")) << "the clerk's department";
    EXPECT_EQ(billColumn("JHD", 1, "HappenDate"), QStringLiteral("2024-05-06"));
    // Of the two wares this text names A02, the line typed last, while the return's text further
    // down names A01, the line edited last. Changing the typing order may change the expected
    // text.
    EXPECT_EQ(billColumn("JHD", 1, "Docket"), QStringLiteral("张三采购货品维生素C片等"));
    // Posted rows carry an Id above 0. Both draft rows exist already, so a maximum of 0 shows that
    // neither has been posted.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(Id) FROM StockFade")).toInt(), 0) << "a draft is not posted";
    EXPECT_EQ(ledgerQuantity("A01"), 0);
    EXPECT_EQ(batchQuantity("A01"), 0);

    {
        // The bill browser posts the draft: the same number, now in the ledger.
        auto window = openWindow(QStringLiteral("JHD"), BillModeModify, 1, 1);
        // The shown number is the bill kind followed by the number padded to ten digits.
        EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("JHD0000000001"));
        EXPECT_EQ(window->Lines().recordCount(), 2);
        EXPECT_TRUE(window->CheckBox_Sign->isChecked());
        // The box still reads checked although this save posts the bill. For a draft opened this
        // way it shows the stored state and is locked, so it does not decide between draft and
        // posting.
        EXPECT_FALSE(window->CheckBox_Sign->isEnabled());
        EXPECT_EQ(window->Edit_UnitName->text(), QStringLiteral("华东医药供应站"));
        window->Pane80->click();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 1) << "posting keeps the draft's number";
    EXPECT_EQ(billColumn("JHD", 1, "Sign"), QStringLiteral("1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM StockFade WHERE ListNo = 1 AND Id > 0")).toInt(), 2);
    EXPECT_EQ(ledgerQuantity("A01"), 10);
    // Ledger cost is quantity times purchase price: 10 at 10 make 100 for A01, and 4 at 5.5 make
    // 22 for A02.
    EXPECT_EQ(ledgerCost("A01"), platform::Currency::fromInt(100));
    EXPECT_EQ(ledgerQuantity("A02"), 4);
    EXPECT_EQ(ledgerCost("A02"), platform::Currency::fromInt(22));
    EXPECT_EQ(batchQuantity("A01"), 10);
    EXPECT_EQ(batchQuantity("A02"), 4);

    {
        auto window = returnAgainstPurchase();
        EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("S01")) << "the head comes from the purchase";
        EXPECT_EQ(window->Edit_Storage->text(), QStringLiteral("01"));
        ASSERT_EQ(window->Lines().recordCount(), 2) << "the purchase's lines are copied";
        EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("14"));
        // 12 is more than the 10 bought, so the line is refused on leaving the cell. The quantity
        // drops to 0 and is not cut down to the 10 that would be allowed.
        answer(1);
        setQuantity(*window, 0, 12);
        ASSERT_FALSE(shownMessages().isEmpty());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可退数量：10"));
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 0) << "the refused quantity";

        // The same refusal when the save checks the lines: nothing is numbered.
        window->Lines().moveTo(0);
        // Writing to the data set directly goes round the cell check, so the 11 stays in the line
        // until the save examines it.
        window->Lines().edit();
        window->Lines().setValue(QStringLiteral("Numb"), 11.0);
        window->Lines().post();
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可退数量：10"));
        // The lines are checked before a number is drawn. Otherwise a refused save would leave a
        // gap in the numbering.
        EXPECT_EQ(docSetMaxNo(ReturnCounter), 0);
        EXPECT_EQ(billRows("JHTHD"), 0);

        // A02 keeps its copied quantity of 4. The return therefore takes 6 of the 10 A01, leaving
        // 4 at a cost of 40, and all of A02.
        setQuantity(*window, 0, 6);
        window->Pane80->click();
        EXPECT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(ReturnCounter), 1);
    EXPECT_EQ(billRows("JHTHD", 1), 2);
    EXPECT_EQ(billColumn("JHTHD", 1, "SourceNo"), QStringLiteral("1"));
    EXPECT_EQ(billColumn("JHTHD", 1, "Docket"), QStringLiteral("张三进货的货品阿莫西林胶囊等退货"));
    EXPECT_EQ(ledgerQuantity("A01"), 4);
    EXPECT_EQ(ledgerCost("A01"), platform::Currency::fromInt(40));
    EXPECT_EQ(ledgerQuantity("A02"), 0);
    EXPECT_EQ(batchQuantity("A01"), 4);
    EXPECT_EQ(batchQuantity("A02"), 0);
}

TEST_P(StockFadeTest, PagingShowsTheEarlierBillReadOnlyAndStopsAtTheFirst)
{
    enterPurchase(false);
    auto window = openWindow(QStringLiteral("JHD"));
    // The next free number is shown before anything is saved: with bill 1 stored, the new window
    // shows 2.
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("JHD0000000002"));
    EXPECT_TRUE(window->CheckBox_Sign->isEnabled());
    // Panel7 pages back, Panel10 pages forward and Panel9 closes the window.
    window->Panel7->click();
    EXPECT_EQ(window->BillListNo, 1);
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("JHD0000000001"));
    EXPECT_EQ(window->Lines().recordCount(), 2);
    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("14"));
    // 10 at 10 plus 4 at 5.5 is 122.
    EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("122.00"));
    EXPECT_EQ(window->Edit_StorageName->text(), QStringLiteral("中心库"));
    EXPECT_FALSE(window->Pane80->isEnabled()) << "a bill reached by paging is only viewed";
    EXPECT_FALSE(window->CheckBox_Sign->isEnabled());
    EXPECT_TRUE(window->Edit_Unit->isReadOnly());

    answer(1);
    window->Panel7->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("已到最前一条记录"));
    EXPECT_EQ(window->BillListNo, 1);

    window->Panel10->click();
    EXPECT_EQ(window->BillListNo, 2) << "after the last stored bill comes the new one";
    EXPECT_EQ(window->Lines().recordCount(), 0);
    // Returning to the new bill has to undo what viewing bill 1 did: saving is possible again, and
    // neither its lines nor its unit may remain.
    EXPECT_TRUE(window->Pane80->isEnabled());
    EXPECT_TRUE(window->Edit_Unit->text().isEmpty());
    EXPECT_EQ(window->Edit_Date->text(), QStringLiteral("2024-05-06"));
    // Back on the new bill the window asks before it closes.
    answer(2);
    // The question comes even though the new bill has no lines. Answer 2 keeps the window open and
    // answer 1 lets it close.
    window->Panel9->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownMessages().last(), QStringLiteral("数据未存盘，是否退出！"));
    answer(1);
    window->Panel9->click();
    EXPECT_FALSE(window->isVisible());
    // 2 reports a window closed without saving, where a save gives 1.
    EXPECT_EQ(BillSaveResult, 2);
}

TEST_P(StockFadeTest, TwoLinesOfOneWareTogetherCannotExceedTheReturnableQuantity)
{
    enterPurchase(false);
    auto window = returnAgainstPurchase();
    // The first line claims 6 of the 10 A01 bought, which leaves 4 for any further line of that
    // ware. The 6 typed in the third line would make 12, so it is refused with 4 as the returnable
    // quantity.
    setQuantity(*window, 0, 6);
    setQuantity(*window, 1, 4);
    answer(1);
    typeLine(*window, "A01", 6, "10");
    EXPECT_EQ(shownMessages().last(), QStringLiteral("可退数量：4"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 0);
    // The refused line is still the current one. With 4 in it the two A01 lines add up to exactly
    // 10, which is allowed.
    window->Lines().setValue(QStringLiteral("Numb"), 4.0);
    goToCell(*window, 2, "ExTaxPrice");
    window->Pane80->click();
    EXPECT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ledgerQuantity("A01"), 0);
    EXPECT_EQ(ledgerQuantity("A02"), 0);
}

TEST_P(StockFadeTest, StoredDraftReturnIsPostedAgainstTheBalanceItAlreadyHolds)
{
    enterPurchase(false);
    {
        auto window = returnAgainstPurchase();
        setQuantity(*window, 0, 6);
        window->Lines().moveTo(1); // the A02 line goes after "真的删除吗？"
        answer(1);
        window->F31Click();
        window->CheckBox_Sign->setChecked(true);
        window->Pane80->click();
        EXPECT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(billRows("JHTHD", 1), 1);
    EXPECT_EQ(billColumn("JHTHD", 1, "Sign"), QStringLiteral("D1"));
    // A draft return moves no stock, so all 10 are still there.
    EXPECT_EQ(ledgerQuantity("A01"), 10);
    {
        // The stored draft already claims 6 of the 10. If its own rows were counted against it, 4
        // would be left and posting the same 6 would be refused.
        auto window = openWindow(QStringLiteral("JHTHD"), BillModeModify, 1, 1);
        window->Pane80->click();
        EXPECT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(ledgerQuantity("A01"), 4);
    EXPECT_EQ(billColumn("JHTHD", 1, "Sign"), QStringLiteral("1"));
}

TEST_P(StockFadeTest, ReturnBeyondTheRoomsStockIsRefusedByTheWaresCostMethod)
{
    enterPurchase(false);
    // Sales elsewhere left 2 of A01 in the room.
    db().exec(QStringLiteral("UPDATE TblNearCost SET Numb = 2 WHERE WareCode = 'A01'"));
    // Returning 3 is within the 10 purchased but above the 2 in the room, so the stock check
    // decides here and not the purchase's balance. With method 0 the outcome follows the negative
    // stock setting. Method 1 is refused even with that setting on.
    struct Case
    {
        const char *method;
        bool negativeAllowed;
        const char *message; // empty: the return of 3 passes
    } cases[] = {
        { "0", false, "系统设置不允许负库存，可到系统设置中修改，库存余量为：2" },
        { "0", true, "" },
        { "1", true, "非移动加权平均法不允许负库存，库存余量为：2" },
        { "2", false, "非移动加权平均法不允许负库存，库存余量为：2" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.negativeAllowed ? " negative allowed" : ""));
        db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = ? WHERE WareCode = 'A01'"),
            { QString::fromLatin1(c.method) });
        // SysOption is shared by the whole program, so each case sets it and does not inherit the
        // value of the case before.
        SysOption[6] = c.negativeAllowed;
        auto window = returnAgainstPurchase();
        const bool refused = *c.message != 0;
        if (refused)
            answer(1);
        setQuantity(*window, 0, 3);
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), refused ? 0 : 3);
        if (refused) {
            EXPECT_EQ(shownMessages().last(), QString::fromUtf8(c.message));
            // The refused line keeps the stock figure that the message quotes.
            EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("OutNumber")).asFloat(), 2) << "the room's stock";
        }
        // The return is dropped without saving, so no case reduces the balance or stock that the
        // next one starts from.
        answer(1);
        window->Panel9->click();
    }
}

TEST_P(StockFadeTest, BorrowedGoodsTurnedIntoAPurchaseWithinWhatIsLeftOfTheBorrowing)
{
    // Borrowing 4 brought 10 A01 into room 02 at 9.5, and 3 of them have gone back to the lender.
    db().exec(
        QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, SourceNo, UnitSign, Unit, Clerk, WareCode, Numb, "
                       "Price, ComeStorageCode, Sign, Lsbz) VALUES "
                       "('JRD', 4, 0, 0, 'S01', 'zhang', 'A01', 10, 9.5, '02', '1', 1), "
                       "('JRHCD', 1, 4, 0, 'S01', 'zhang', 'A01', 3, 9.5, '', '1', 1)"));
    // An earlier conversion has already turned 2 into a purchase, so 10 - 3 - 2 = 5 can still be
    // converted.
    db().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, SourceNo, UnitSign, WareCode, Numb, Sign, Lsbz) "
                             "VALUES ('JRZJHD', 1, 4, 0, 'A01', 2, '1', 1)"));
    // The conversion above was inserted without the window, so its counter is moved to 1 by hand.
    // The bill saved below then becomes number 2.
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 1 WHERE Id = 26"));
    auto window = openWindow(QStringLiteral("JRZJHD"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("借出单位："));
    EXPECT_EQ(window->LblSNo->text(), QStringLiteral("借入单号："));
    EXPECT_FALSE(window->Edit_Storage->isVisibleTo(window.get()));
    window->Edit_SourceNo->setText(QStringLiteral("4"));
    window->Edit_SourceNoExit();
    window->Edit_MoneySum->setText(QStringLiteral("0"));
    EXPECT_EQ(window->Edit_SourceNo->text(), QStringLiteral("0000000004"));
    EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("S01"));
    window->Lines().first();
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("ExTaxPrice")).asCurrency(),
        platform::Currency::fromString(QStringLiteral("9.5")))
        << "the borrowing's price";
    // The quantity copied from the borrowing is left as it came, so the save itself has to find
    // that it exceeds the 5 left.
    answer(1);
    window->Pane80->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("可转进货数量：5"));
    setQuantity(*window, 0, 5);
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(billColumn("JRZJHD", 2, "StorageCode"), QStringLiteral("02")) << "the room the borrowed goods came into";
    EXPECT_EQ(billColumn("JRZJHD", 2, "Docket"), QStringLiteral("张三借入的货品阿莫西林胶囊等转进货"));
    // The borrowing was inserted without booking any stock, so a ledger of 0 shows that the
    // conversion added none.
    EXPECT_EQ(ledgerQuantity("A01", "02"), 0) << "a conversion moves no goods";
}

INSTANTIATE_ON_BOTH_BACKENDS(StockFadeTest);
