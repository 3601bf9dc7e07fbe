/*
 * Exercises the bill entry windows through their widgets, mostly with the purchase bill JHD, from
 * opening and head checks to saving, viewing, copying a source, printing and refusing an unknown
 * kind. A typical test opens a window, fills head and lines with the fixture's helpers, clicks a
 * button and then compares the stored rows, the document counter and the ledger. Messages and
 * lookups are scripted, so answers and lookup steps must be queued before the action that opens
 * them.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/RegisterBills.h"
#include "bills/UntBorrowLoan.h"
#include "bills/UntIndent.h"
#include "bills/UntJoin.h"
#include "bills/UntPlan.h"
#include "bills/UntTrust.h"
#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "core/MainMenuItems.h"
#include "core/PrintRequest.h"
#include "core/WindowRegistry.h"

#include <QLabel>

#include <functional>

using namespace billwindows;

namespace {

// Counter read through docSetMaxNo for purchases. It stays 0 while bills are closed unsaved or
// refused and reads 1 after the first one is stored.
constexpr int PurchaseCounter = 5;

// Adds to the bill fixture a ready-made purchase, a queue of scripted lookups and a check for
// unknown kinds that works with any bill window class.
class BillFamilyTest : public BillWindowTest
{
protected:
    void TearDown() override
    {
        // Done here and not in the print test because that callback refers to the test's locals
        // and must also go when an assertion ends the test early.
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmPrint"));
        BillWindowTest::TearDown();
    }

    // Stores purchase number 1 with 10 of A01 at 10 and 4 of A02 at 5.5. Tests that view or copy
    // it rely on that number, on the two lines and on the stock of 10. The inner assertion returns
    // from this helper only, so the calling test goes on after a failure.
    void postPurchase()
    {
        auto window = openWindow(QStringLiteral("JHD"));
        fillHead(*window);
        typeLine(*window, "A01", 10, "10");
        typeLine(*window, "A02", 4, "5.5");
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // The lookups the test expects, one step per dialog, in order.
    void expectLookUp(std::function<int(TFormLookUpDialog &)> step)
    {
        // Steps add up over several calls, and setting the runner again changes nothing for those
        // already waiting.
        m_steps.append(std::move(step));
        SetKvModalRunner([this](QDialog &dialog) {
            // An unscripted dialog fails the test and is rejected, so the run does not stop to
            // wait for a user.
            if (m_steps.isEmpty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            dialog.show();
            // The step is removed from the queue before it runs, and the reference cast throws if
            // the dialog is not a lookup.
            return m_steps.takeFirst()(dynamic_cast<TFormLookUpDialog &>(dialog));
        });
    }

    // Reads one displayed column without moving the cursor. Unlike a click on PanAll it does not
    // change which list is shown, so a step that needs the full list has to switch to it first.
    static QStringList listed(TFormLookUpDialog &dialog, int column)
    {
        QStringList values;
        for (int row = 0; row < dialog.QryLookUp->recordCount(); ++row)
            values << dialog.CellText(row, column);
        return values;
    }

    // Makes the zero-based row current before confirming, because confirming takes the current
    // row, and returns the dialog's result to the code that opened it.
    static int pickRow(TFormLookUpDialog &dialog, int row)
    {
        dialog.QryLookUp->moveTo(row);
        dialog.PanConfirmClick();
        return dialog.result();
    }

    // A kind the window does not hold is refused when it is shown, and the
    // window it could not build leaves the screen.
    template <typename Window> void expectUnknownKindCloses(const char *name)
    {
        SCOPED_TRACE(name);
        // Taken before the window opens, so that the later comparison shows that the refused
        // window added no log row.
        const int logRows = master().scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile")).toInt();
        // Queued before opening, since the message about the kind appears while openBill shows the
        // window.
        answer(1);
        auto window = openBill<Window>(QStringLiteral("NOSUCHKIND"));
        // Lets pending events run, so a close that was only queued takes effect before visibility
        // is checked.
        QApplication::processEvents();
        ASSERT_FALSE(shownMessages().isEmpty());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("单据类型不正确！"));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(master().scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile")).toInt(), logRows)
            << "no window was opened for the log";
        // Drops the recorded messages so that the next window class cannot pass on this one's
        // text; scripted mode is then switched on again for the calls that follow.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
    }

private:
    QList<std::function<int(TFormLookUpDialog &)>> m_steps;
};

} // namespace

// Closing with typed data must ask first and then leave no trace but the log: no bill row, no
// number used up, and an empty grid when the window is opened again.
TEST_P(BillFamilyTest, NewWindowShowsTheFirstNumberAndClosingUnsavedStoresNothing)
{
    {
        auto window = openWindow(QStringLiteral("JHD"));
        EXPECT_EQ(window->Label1->text(), QStringLiteral("进货单"));
        EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("JHD0000000001"));
        EXPECT_EQ(window->Edit_Date->text(), QStringLiteral("2024-05-06"));
        EXPECT_EQ(window->Edit_Lister->text(), QStringLiteral("张三"));
        EXPECT_TRUE(window->CheckBox_Sign->isEnabled());
        fillHead(*window);
        typeLine(*window, "A01", 3, "10");
        // Answers the question about unsaved data that Panel9 raises; BillSaveResult then reads 2
        // for a bill left without saving.
        answer(1);
        window->Panel9->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("数据未存盘，是否退出！"));
        EXPECT_EQ(BillSaveResult, 2);
    }
    EXPECT_EQ(billRows("JHD"), 0);
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 0);
    // Counted after the inner scope has destroyed the window, so the log row must have its end
    // time by now.
    EXPECT_EQ(master()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile WHERE Content = ? AND EndTime IS NOT NULL"),
                      { QStringLiteral("<进货业务>进货单输入") })
                  .toInt(),
        1);
    // Lines typed into an abandoned bill must not reappear in the next one.
    auto again = openWindow(QStringLiteral("JHD"));
    EXPECT_EQ(again->Lines().recordCount(), 0);
}

// Opens stored purchase 1 for viewing and tries the ways of changing it: buttons, the shortcut and
// the command for a line. The line count stays 2 and the counter stays 1.
TEST_P(BillFamilyTest, ViewModeLeavesTheBillUntouchedAndClosesWithoutAsking)
{
    postPurchase();
    auto window = openWindow(QStringLiteral("JHD"), BillModeView, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("查询进货单"));
    EXPECT_EQ(window->Lines().recordCount(), 2);
    for (TKvPanel *button : { window->Pane80, window->Panel8, window->Panel7, window->Panel10 })
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(window->Edit_Unit->isReadOnly());
    EXPECT_FALSE(window->CheckBox_Sign->isEnabled());
    // Shortcut and slot are called directly because a disabled button alone does not prove that
    // the other ways to the same action are closed.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    window->F41Click();
    EXPECT_EQ(window->Lines().recordCount(), 2);
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 1);
    window->Panel9->click(); // an unexpected question would fail the test
    EXPECT_FALSE(window->isVisible());
}

// Each case starts from a valid bill and spoils one thing, so the message can be traced to that
// one check. A refused save must keep the window open with its lines and use no number.
TEST_P(BillFamilyTest, HeadChecksRefuseTheSaveWithTheirMessage)
{
    // The account set comes with the payment way 01 现金.
    struct Case
    {
        const char *name;
        const char *kind;
        std::function<void(TFrmStockFade &)> change;
        const char *message;
        // Off for the return bill, which is tested without a purchase number and therefore gets no
        // line; the expected line count follows this flag.
        bool withLine = true;
    };
    // The missing room is produced by clearing the edit directly, not with typeCode, because
    // entering another room through the pair empties the grid and the typed line has to stay.
    const Case cases[] = {
        { "no partner", "JHD", [](TFrmStockFade &w) { typeCode(w.UnitPair, QString()); }, "单位不能为空！" },
        { "no room", "JHD", [](TFrmStockFade &w) { w.Edit_Storage->clear(); }, "收货仓库不能为空！" },
        { "clerk required", "JHD",
            [](TFrmStockFade &w) {
                SysOption[9] = true;
                typeCode(w.ClerkPair, QString());
            },
            "业务员不能为空！" },
        { "return without purchase", "JHTHD", [](TFrmStockFade &) {}, "进货单号不能为空！", false },
        { "amount without account", "JHD", [](TFrmStockFade &w) { w.Edit_MoneySum->setText(QStringLiteral("38")); },
            "请输入帐户！" },
        { "account without amount", "JHD",
            [](TFrmStockFade &w) {
                typeCode(w.InoutPair, QStringLiteral("01"));
                w.Edit_MoneySum->setText(QStringLiteral("0"));
            },
            "请输入金额！" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One case turns this option on to make the clerk mandatory. Resetting it at the start of
        // each round keeps the other cases independent of their order.
        SysOption[9] = false;
        auto window = openWindow(QString::fromLatin1(c.kind));
        fillHead(*window);
        if (c.withLine)
            typeLine(*window, "A01", 3, "10");
        c.change(*window);
        // This answer serves the refusal message; the one queued after the checks serves the
        // question about unsaved data on closing.
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(lineCount(*window), c.withLine ? 1 : 0) << "the typed lines stay";
        answer(1);
        window->Panel9->click();
    }
    EXPECT_EQ(billRows("JHD") + billRows("JHTHD"), 0);
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 0);
}

// Codes are checked on leaving the field. A code that is unknown or not allowed there clears both
// code and name, while a valid one fills the name and any fields that depend on it.
TEST_P(BillFamilyTest, HeadCodesAreCheckedWhenLeftAndFillTheirDependants)
{
    // Ties room 02 to a shop, which makes it invalid as the room of this purchase although its
    // code exists.
    db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '02')"));
    db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7.1)"));
    auto window = openWindow(QStringLiteral("JHD"));
    struct Case
    {
        TCodeNamePair *pair;
        const char *typed;
        const char *kept;
        const char *name;
    };
    // All cases run in order on one window, so a refused code also has to remove the valid value
    // before it: C01 must clear S01 and its name.
    const Case cases[] = {
        { window->UnitPair, "S01", "S01", "华东医药供应站" },
        { window->UnitPair, "C01", "", "" }, // a customer only
        { window->UnitPair, "S9", "", "" },
        { window->StoragePair, "1_Shop", "", "" }, // a shop's counter
        { window->StoragePair, "02", "", "" }, // bound to a shop
        { window->StoragePair, "01", "01", "中心库" },
        { window->ClerkPair, "guanliyuan", "", "" },
        { window->MoneyTypePair, "benweibi", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typeCode(c.pair, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.pair->code()->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(c.pair->name()->text(), QString::fromUtf8(c.name));
        EXPECT_TRUE(c.pair->showsName());
    }
    // The dependency works in both directions. Choosing li fills department D02, and then choosing
    // D01 removes li, who does not belong to it.
    typeCode(window->ClerkPair, QStringLiteral("li"));
    EXPECT_EQ(window->Edit_Dept->text(), QStringLiteral("D02"));
    EXPECT_EQ(window->Edit_DeptName->text(), QStringLiteral("销售部"));
    typeCode(window->DeptPair, QStringLiteral("D01"));
    EXPECT_TRUE(window->Edit_Clerk->text().isEmpty()) << "a clerk of another department goes";
    typeCode(window->MoneyTypePair, QStringLiteral("USD"));
    EXPECT_EQ(window->Edit_Rate->text(), QStringLiteral("7.1"));
}

// Changing to a different room empties the grid, while entering the current room again keeps its
// lines. Room 03 is added to the table first, so the change is not refused as an unknown code.
TEST_P(BillFamilyTest, AnotherStoreRoomEmptiesTheLinesOfANewBill)
{
    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 3, "10");
    ASSERT_EQ(lineCount(*window), 1);
    typeCode(window->StoragePair, QStringLiteral("01"));
    EXPECT_EQ(lineCount(*window), 1) << "the same room keeps them";
    db().exec(QStringLiteral(
        "INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES ('03', '三号库', 1)"));
    typeCode(window->StoragePair, QStringLiteral("03"));
    EXPECT_EQ(lineCount(*window), 0);
}

// Walks through focus changes: entering the grid without a room is refused and sends the focus to
// the room field, and with a room it adds a first line that already carries the room.
TEST_P(BillFamilyTest, EnteringTheGridNeedsAStoreRoomAndStartsTheFirstLine)
{
    auto window = openWindow(QStringLiteral("JHD"));
    typeCode(window->UnitPair, QStringLiteral("S01"));
    // Has to be queued before the focus change, because setFocus itself raises the message.
    answer(1);
    window->DBGrid1->setFocus();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("仓库不能为空！"));
    EXPECT_TRUE(window->Edit_Storage->hasFocus());
    EXPECT_EQ(lineCount(*window), 0);
    typeCode(window->StoragePair, QStringLiteral("01"));
    window->DBGrid1->setFocus();
    EXPECT_EQ(lineCount(*window), 1) << "an empty grid gets its first line";
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("StorageCode")).asString(), QStringLiteral("01"));
    // Leaving the grid on a line without a ware offers the ware lookup.
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("货品编码表"));
        dialog.PanExit->click();
        return dialog.result();
    });
    // Moving the focus away opens the scripted ware lookup. Leaving that without a choice removes
    // the empty line, so the count falls from 1 to 0.
    window->Edit_AddSay->setFocus();
    EXPECT_EQ(lineCount(*window), 0) << "a line never typed in goes again";
    answer(1);
    window->Panel9->click();
}

// Save-and-new has to store bill 1 and leave the same window ready for number 2, with partner,
// room and lines emptied and the partner field showing its code again.
TEST_P(BillFamilyTest, SaveAndNewStoresTheBillAndStartsTheNextOne)
{
    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 3, "10");
    window->Panel8->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(billRows("JHD", 1), 1);
    EXPECT_EQ(billColumn("JHD", 1, "StorageCode"), QStringLiteral("01")) << "the line carries its room";
    EXPECT_EQ(billColumn("JHD", 1, "Sign"), QStringLiteral("1"));
    EXPECT_EQ(ledgerQuantity("A01"), 3);
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("JHD0000000002"));
    EXPECT_TRUE(window->Edit_Unit->text().isEmpty());
    EXPECT_TRUE(window->Edit_Storage->text().isEmpty());
    EXPECT_EQ(window->Lines().recordCount(), 0);
    EXPECT_TRUE(window->CheckBox_Sign->isEnabled());
    EXPECT_FALSE(window->UnitPair->showsName()) << "the partner code waits for the next bill";

    // With no line 保存 stores nothing and still closes.
    fillHead(*window);
    // A head without lines is not worth a number: the window closes, but the counter remains at 1
    // although the screen already showed number 2.
    window->Pane80->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 1);
}

// A direct shipment hides the room field and is stored with an empty room. The source kind picked
// on screen has to reach PLSign.
TEST_P(BillFamilyTest, DirectShipmentHasNoStoreRoomAndAnInquiryIsItsSourceKind)
{
    auto window = openWindow(QStringLiteral("ZYJHD"));
    EXPECT_FALSE(window->Edit_Storage->isVisibleTo(window.get()));
    EXPECT_EQ(window->PnlSType->text(), QStringLiteral("订货单"));
    window->Edit_SourceNo->setText(QStringLiteral("7"));
    // The double click switches the source kind and has to clear the typed number 7, which
    // referred to a document of the previous kind.
    window->PnlSTypeDblClick();
    EXPECT_EQ(window->PnlSType->text(), QStringLiteral("询价单"));
    EXPECT_EQ(window->LblSNo->text(), QStringLiteral("询价单号："));
    EXPECT_TRUE(window->Edit_SourceNo->text().isEmpty());
    // Only the partner is entered, since this bill has no room to fill in.
    typeCode(window->UnitPair, QStringLiteral("S01"));
    typeLine(*window, "A01", 2, "10");
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(billColumn("ZYJHD", 1, "StorageCode"), QString());
    EXPECT_EQ(billColumn("ZYJHD", 1, "PLSign"), QStringLiteral("XJD"));
}

// Creates one formal purchase and one draft, then checks that a return offers just the formal one,
// copies its lines and partner, and limits the ware lookup to its wares.
TEST_P(BillFamilyTest, SourceLookupListsFormalPurchasesAndCopiesThePickedOne)
{
    postPurchase();
    {
        auto draft = openWindow(QStringLiteral("JHD"));
        fillHead(*draft);
        typeLine(*draft, "A02", 1, "5.5");
        // Ticking the box stores the bill as a draft, which must then be missing from the source
        // list.
        draft->CheckBox_Sign->setChecked(true);
        draft->Pane80->click();
    }
    auto window = openWindow(QStringLiteral("JHTHD"));
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("进货单列表"));
        // No return was made from a purchase yet: the whole list is offered.
        EXPECT_FALSE(dialog.OftenMode());
        EXPECT_EQ(dialog.QryLookUp->recordCount(), 1);
        EXPECT_EQ(listed(dialog, 0), QStringList { QStringLiteral("1") }) << "the draft is no source";
        EXPECT_EQ(dialog.CellText(0, 1), QStringLiteral("华东医药供应站"));
        EXPECT_EQ(dialog.CellText(0, 2), QStringLiteral("张三"));
        return pickRow(dialog, 0);
    });
    window->SpeedButton2Click();
    // The list shows the number as 1 while the field holds it padded to ten digits.
    EXPECT_EQ(window->Edit_SourceNo->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(window->Lines().recordCount(), 2);
    EXPECT_EQ(window->Edit_UnitName->text(), QStringLiteral("华东医药供应站"));

    // The ware lookup of the grid offers the purchase's wares only.
    db().exec(
        QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES ('09', 'x', 1)"));
    // Queued before the edit button opens the lookup. The stock column has to show 10 for A01, the
    // quantity postPurchase brought into the room.
    expectLookUp([](TFormLookUpDialog &dialog) {
        dialog.PanAllClick();
        EXPECT_EQ(listed(dialog, 0), (QStringList { QStringLiteral("A01"), QStringLiteral("A02") }));
        EXPECT_EQ(dialog.CellText(0, 3), QStringLiteral("10")) << "the stock of the header's room";
        dialog.PanExit->click();
        return dialog.result();
    });
    // Starts a fresh line, so the check for an empty ware after leaving the lookup concerns this
    // line and not one copied from the purchase.
    window->F41Click();
    goToCell(*window, window->Lines().recNo(), "WareCode");
    window->DBGrid1EditButtonClick();
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("WareCode")).asString(), QString());
}

// A registration's ware and quantity become lines of a new purchase, and each line takes the room
// preset in the head. With one line of 7, the total must be 7 as well.
TEST_P(BillFamilyTest, RegistrationLinesFillANewPurchase)
{
    db().exec(QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, UnitSign, WareCode, Numb, Lsbz) "
                             "VALUES ('QHDJD', 3, 0, 'A02', 7, 1)"));
    // Built by hand because the source number and room must be in place before show(), which loads
    // the lines according to the open mode.
    auto window = std::make_unique<TFrmStockFade>();
    window->BillListType = QStringLiteral("JHD");
    window->BillOpenMode = BillModeFromRegistration;
    window->BillSourceNo = 3;
    window->Edit_Storage->setText(QStringLiteral("01"));
    window->Edit_StorageName->setText(QStringLiteral("中心库"));
    window->show();
    EXPECT_FALSE(window->Edit_SourceNo->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Panel8->isEnabled());
    EXPECT_FALSE(window->Panel7->isEnabled());
    ASSERT_EQ(window->Lines().recordCount(), 1);
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("WareCode")).asString(), QStringLiteral("A02"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 7);
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("StorageCode")).asString(), QStringLiteral("01"));
    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("7"));
    answer(1);
    window->Panel9->click();
}

// The callback copies what the window placed in the print globals. The grid is compared as a
// pointer, so the window must still be alive at that point.
TEST_P(BillFamilyTest, PrintHandsTheKindAndTheGridToThePrintDialog)
{
    QString kind;
    QAbstractItemView *grid = nullptr;
    WindowRegistry::registerWindow(QStringLiteral("TFrmPrint"), [&] {
        kind = PrintListType;
        grid = PrintGrid;
    });
    postPurchase();
    auto window = openWindow(QStringLiteral("JHD"), BillModeView, 1);
    ASSERT_TRUE(window->Panel13->isEnabled());
    window->Panel13->click();
    EXPECT_EQ(kind, QStringLiteral("JHD"));
    EXPECT_EQ(grid, window->DBGrid1);
    EXPECT_EQ(PrintFormat, QStringLiteral("1"));
}

// The menu finds a window by the class name in its item's entry, so registering the bills must
// cover the class named by each of these items.
TEST_P(BillFamilyTest, RegisteringTheBillsEnablesThePurchaseMenu)
{
    RegisterBills();
    // The lookup gives a pointer that may be null, hence the fatal check before its class name is
    // read.
    for (int item : { 4, 5, 6 }) {
        const MenuItemEntry *rule = FindMenuItem(item);
        ASSERT_TRUE(rule);
        EXPECT_TRUE(WindowRegistry::isRegistered(rule->windowClass)) << item;
    }
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmStockFade"));
}

// GoogleTest expands the parameters when it registers the tests, so the test defined below this
// line also runs on both backends.
INSTANTIATE_ON_BOTH_BACKENDS(BillFamilyTest);

// Repeats the same check for nine window classes. The helper clears the message record at its end,
// and a fatal failure inside it returns from that call alone, so the remaining classes are still
// tried.
TEST_P(BillFamilyTest, AnUnknownKindClosesEveryBillWindow)
{
    expectUnknownKindCloses<TFrmStockFade>("TFrmStockFade");
    expectUnknownKindCloses<TFrmSellFade>("TFrmSellFade");
    expectUnknownKindCloses<TFrmTrust>("TFrmTrust");
    expectUnknownKindCloses<TFrmBorrowLoan>("TFrmBorrowLoan");
    expectUnknownKindCloses<TFrmJoin>("TFrmJoin");
    expectUnknownKindCloses<TFrmIndent>("TFrmIndent");
    expectUnknownKindCloses<TFrmPlan>("TFrmPlan");
    expectUnknownKindCloses<TFrmGetpayment>("TFrmGetpayment");
    expectUnknownKindCloses<TFrmIncomeCost>("TFrmIncomeCost");
}
