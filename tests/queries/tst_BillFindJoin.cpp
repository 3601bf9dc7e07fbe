/*
 * Runs the bill browser together with the real bill windows and follows the effect down to the
 * stock ledger. A test enters drafts or bills, opens the browser, moves to a row with select and
 * then posts the ticked rows with PanelCopyClick or views one with PanelShowClick. Those calls
 * block until the modal bill windows have closed, so the window actions and the prompt answers
 * have to be queued before the call.
 */
#include "tests/bills/JoinWindowFixture.h"

#include "bills/RegisterBills.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/StockChoice.h"
#include "core/WindowRegistry.h"
#include "queries/BillFind.h"
#include "queries/UntBillFind.h"
#include "tests/fixtures/ModalPlayer.h"

#include <QLineEdit>

using namespace billwindows;

// The bill browser with the bill windows the program registers: every bill
// it opens runs in its own modal window, as at the counter.
class BillFindJoinTest : public JoinWindowTest
{
protected:
    void SetUp() override
    {
        JoinWindowTest::SetUp();
        RegisterBills();
    }

    // The registry and the two picker hooks are shared by the whole process. They are emptied
    // before the base class takes down what the windows worked on.
    void TearDown() override
    {
        EXPECT_EQ(testing_support::takeUnusedModalActions(), 0) << "a bill window the test waited for never opened";
        for (const QString &name : WindowRegistry::registeredClasses())
            WindowRegistry::unregisterWindow(name);
        SetParcelPickerWindow({});
        SetBatchPickerWindow({});
        JoinWindowTest::TearDown();
    }

    std::unique_ptr<TFrmBillFind> openBrowser(int mode)
    {
        // The constructor takes no arguments; the mode reaches the window through this global, so
        // it must be set first.
        FormMode = mode;
        auto window = std::make_unique<TFrmBillFind>();
        window->show();
        return window;
    }

    // Leaves the list's cursor on the bill, and the next browser action works on that row. If the
    // bill is missing, the test is marked failed but runs on with the cursor at the end.
    static void select(TFrmBillFind &browser, const char *kind, int number)
    {
        platform::DataSet &rows = *browser.List();
        for (rows.first(); !rows.eof(); rows.next()) {
            if (rows.fieldByName(QStringLiteral("ListType")).asString().trimmed() == QLatin1String(kind)
                && rows.fieldByName(QStringLiteral("ListNo")).asInteger() == number)
                return;
        }
        ADD_FAILURE() << kind << ' ' << number << " is not listed";
    }

    // Counts table rows, not bills, whose Sign contains a D, such as D1. The arg call replaces
    // only %1; the percent signs around D are not followed by a digit and stay as wildcards.
    int draftRows(const char *table)
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sign LIKE '%D%'").arg(QString::fromLatin1(table)))
            .toInt();
    }
};

TEST_P(BillFindJoinTest, ARunOverAnAssemblyDraftAndAPurchaseDraftPostsEachOnce)
{
    receiveGoods();
    enterAssembly(true);
    {
        auto purchase = openWindow(QStringLiteral("JHD"));
        fillHead(*purchase);
        typeLine(*purchase, "A02", 4, "5");
        purchase->CheckBox_Sign->setChecked(true);
        purchase->Pane80->click();
        // The window closes itself after a successful save, so a window still visible means the
        // save was refused; the shown messages then tell why.
        ASSERT_FALSE(purchase->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    // One assembly draft makes two rows, one for each half, while the browser below lists it as a
    // single bill.
    ASSERT_EQ(draftRows("BorrowLoan"), 2);
    ASSERT_EQ(draftRows("StockFade"), 1);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 20) << "drafts move no stock";

    auto browser = openBrowser(BillFindDrafts);
    ASSERT_EQ(browser->List()->recordCount(), 2);
    // An assembly is listed under its SPZZDB half, whereas a split is listed under SPCFDA.
    // DBGrid2Activate ticks the row for the run.
    for (const auto &[kind, number] : { std::pair { "SPZZDB", 1 }, std::pair { "JHD", 2 } }) {
        select(*browser, kind, number);
        browser->DBGrid2Activate(0);
    }
    QStringList opened;
    for (int i = 0; i < 2; ++i) {
        // One action is queued per expected window. It is typed on the base class and the results
        // are sorted later, so the test does not depend on which draft is opened first.
        testing_support::whenModal<TFrmBillBase>([&opened](TFrmBillBase *bill) {
            opened << QStringLiteral("%1 %2 %3 %4")
                          .arg(QString::fromLatin1(bill->metaObject()->className()), bill->BillListType)
                          .arg(bill->BillListNo)
                          .arg(bill->BillPostDraft);
            // Saving also closes the window, and only then can the run go on to the next draft.
            bill->Pane80->click();
        });
    }
    answer(1); // 您真的决定将选中的草稿过帐？
    browser->PanelCopyClick();
    opened.sort();
    // The assembly window gets the kind SPZZD without the letter of the half, and both windows are
    // told that they post a draft.
    EXPECT_EQ(opened, (QStringList { "TFrmJoin SPZZD 1 1", "TFrmStockFade JHD 2 1" }));

    EXPECT_EQ(draftRows("BorrowLoan"), 0);
    EXPECT_EQ(draftRows("StockFade"), 0);
    EXPECT_EQ(joinRows("SPZZDA", 1), 1);
    EXPECT_EQ(joinRows("SPZZDB", 1), 1);
    EXPECT_EQ(billRows("JHD", 2), 1);
    EXPECT_EQ(docSetMaxNo(15), 1) << "posting keeps the assembly's number";
    // The assembly uses 3 of the 20 pieces of A01 and puts 1 piece of A02 into storage 02. The
    // purchase adds the 4 pieces of A02 in the default storage.
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 17);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A02", "02"), 1);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A02"), 4);
    EXPECT_EQ(browser->List()->recordCount(), 0);

    // Nothing is left to post, so a second run opens nothing.
    answer(1);
    browser->PanelCopyClick();
    EXPECT_EQ(opened.size(), 2);
    browser->reject();
}

TEST_P(BillFindJoinTest, ASplitDraftWhoseWindowIsClosedUnsavedStaysADraft)
{
    receiveGoods();
    enterSplit(true);
    auto browser = openBrowser(BillFindDrafts);
    select(*browser, "SPCFDA", 1);
    browser->DBGrid2Activate(0);
    bool asked = false;
    testing_support::whenModal<TFrmJoin>([this, &asked](TFrmJoin *join) {
        // Queued inside the action, so that the answer queued below goes to the browser's own
        // question, which comes before the window opens.
        answer(1); // 数据未存盘，是否退出！
        join->close();
        asked = shownMessages().contains(QStringLiteral("数据未存盘，是否退出！"));
    });
    answer(1);
    browser->PanelCopyClick();
    EXPECT_TRUE(asked);
    // One row of the upper half and two of the lower half, all still marked as drafts.
    EXPECT_EQ(draftRows("BorrowLoan"), 3);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 20);
    EXPECT_EQ(browser->List()->recordCount(), 1) << "the draft is offered again";
    browser->reject();
}

TEST_P(BillFindJoinTest, ASplitListedUnderItsUpperHalfOpensTheJoinWindowWithBothHalves)
{
    receiveGoods();
    enterSplit(false);
    auto browser = openBrowser(BillFindAll);
    select(*browser, "SPCFDA", 1);
    // The starting values are ones the checks below reject, so a window that never opens cannot
    // pass for a correct one.
    struct Shown
    {
        QString number;
        int mode = -1;
        int upper = -1, lower = -1;
        QString sum;
        bool saveEnabled = true;
    } shown;
    testing_support::whenModal<TFrmJoin>([&shown](TFrmJoin *join) {
        // Everything is copied while the window is open, because it is closed by the time
        // PanelShowClick returns.
        shown = { join->Edit_ListNo->text(), join->BillOpenMode, half(0).recordCount(), half(1).recordCount(),
            join->Edit_SumNum->text(), join->Pane80->isEnabled() };
        join->Panel9->click();
    });
    browser->PanelShowClick();
    // The shown number is the kind without the letter of the half, followed by the bill number
    // padded to ten digits.
    EXPECT_EQ(shown.number, QStringLiteral("SPCFD0000000001"));
    EXPECT_EQ(shown.mode, BillModeView);
    EXPECT_EQ(shown.upper, 1);
    EXPECT_EQ(shown.lower, 2);
    EXPECT_EQ(shown.sum, QStringLiteral("8"));
    EXPECT_FALSE(shown.saveEnabled);
    // The split had already taken 4 of the 20 pieces when it was entered.
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 16) << "viewing changes nothing";
    browser->reject();
}

INSTANTIATE_ON_BOTH_BACKENDS(BillFindJoinTest);
