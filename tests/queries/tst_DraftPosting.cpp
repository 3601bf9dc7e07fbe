/*
 * Checks that ticked purchase drafts are posted through the real purchase window, and that a draft
 * survives when the window is left unsaved, the save is refused or another workstation was faster.
 * The fixture registers a factory under TFrmStockFade; the draft list opens it for the ticked
 * drafts, and the factory plays the user by taking the next entry from endings. What happened
 * inside is recorded in members that the test reads afterwards. Answers to prompts are queued
 * before the step that asks, and the posting call itself needs one for its confirmation.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"
#include "queries/BillFind.h"
#include "queries/UntBillFind.h"

using namespace billwindows;

namespace {

// How the stand-in entry window ends: saved with its save button, or closed.
// Emptied: every line deleted (F3), then saved, then closed when the save is refused.
enum class Ending { Save, Close, Emptied };

} // namespace

// Saves drafts, opens the draft list and ticks rows in it, leaving to each test how the opened
// windows end.
class DraftPostingTest : public BillWindowTest
{
protected:
    void SetUp() override
    {
        BillWindowTest::SetUp();
        // The browser opens the real purchase window; the test only decides
        // how the user leaves it.
        WindowRegistry::registerWindow(QStringLiteral("TFrmStockFade"), [this] {
            ++opened;
            // The bill to open and the draft flag come from the global MenuHandOver, which the
            // list has filled by now.
            auto window = openBill<TFrmStockFade>(MenuHandOver.BillListType, MenuHandOver.BillOpenMode,
                MenuHandOver.BillListNo, MenuHandOver.BillPostDraft);
            postFlags << MenuHandOver.BillPostDraft;
            // One entry is used up per window, in the order of opening. Once the list is empty,
            // the window is closed unsaved.
            const Ending ending = endings.isEmpty() ? Ending::Close : endings.takeFirst();
            if (ending == Ending::Emptied) {
                // Each deletion asks for confirmation, so an answer is queued on every round until
                // no line is left.
                while (lineCount(*window) > 0) {
                    answer(1); // 真的删除吗？
                    window->F31Click();
                }
                // This answer is for the refusal message, not for a question.
                answer(1);
                window->Pane80->click();
                // Recorded before the close below, to show that the refused save left the window
                // open.
                stayedOpen << window->isVisible();
                refusal = shownMessages().last();
            }
            // Emptied ends up in the else branch too: after its refused save the window still has
            // to be closed, and the unsaved change makes it ask.
            if (ending == Ending::Save)
                window->Pane80->click();
            else {
                answer(1); // 数据未存盘，是否退出！
                window->close();
            }
        });
    }

    void TearDown() override
    {
        // The factory captured this, so it is removed before the fixture goes away.
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmStockFade"));
        BillWindowTest::TearDown();
    }

    // Goes through the purchase window like a user. The ticked CheckBox_Sign makes the saved bill
    // a draft, marked D1 in Sign. A closed window is the proof that the save went through.
    void saveDraft(const char *ware, double quantity)
    {
        auto draft = openWindow(QStringLiteral("JHD"));
        fillHead(*draft);
        typeLine(*draft, ware, quantity, "5");
        draft->CheckBox_Sign->setChecked(true);
        draft->Pane80->click();
        ASSERT_FALSE(draft->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    std::unique_ptr<TFrmBillFind> openDraftPosting()
    {
        // The mode is a global and is set before the window is constructed.
        FormMode = BillFindDrafts;
        auto window = std::make_unique<TFrmBillFind>();
        window->show();
        return window;
    }

    // Activating a row flips its tick, so a second call for the same number takes it back.
    void tick(TFrmBillFind &window, int number)
    {
        ASSERT_TRUE(window.List()->locate(QStringLiteral("ListNo"), number));
        window.DBGrid2Activate(0);
    }

    // Written by the factory: how many windows were opened, whether each emptied one stayed open,
    // the last message shown, and the draft flag of each.
    int opened = 0;
    QList<bool> stayedOpen;
    QString refusal;
    QList<int> postFlags;
    QList<Ending> endings;
};

// Two drafts are posted in one go, the first saved and the second closed. Draft 1 changes its mark
// to 1 and brings 4 of A01 into stock; draft 2 keeps D1 and its stock stays at 0.
TEST_P(DraftPostingTest, TickedDraftsArePostedOnceAndAWindowClosedUnsavedKeepsItsDraft)
{
    saveDraft("A01", 4);
    saveDraft("A02", 3);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 0) << "a draft moves no stock";
    auto window = openDraftPosting();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("草稿过帐"));
    ASSERT_EQ(window->List()->recordCount(), 2);
    tick(*window, 1);
    tick(*window, 1);
    EXPECT_EQ(window->List()->fieldByName(QStringLiteral("ChooseFlag")).asInteger(), 0) << "ticking twice unticks";
    tick(*window, 1);
    tick(*window, 2);

    endings = { Ending::Save, Ending::Close };
    // One answer confirms the posting of both drafts. The closed window's own question is answered
    // in the factory.
    answer(1);
    window->PanelCopyClick();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(postFlags, (QList<int> { 1, 1 }));
    EXPECT_EQ(billColumn("JHD", 1, "Sign"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 4);
    EXPECT_EQ(billColumn("JHD", 2, "Sign"), QStringLiteral("D1"));
    EXPECT_DOUBLE_EQ(ledgerQuantity("A02"), 0);
    // The list now holds the one draft left, unticked.
    ASSERT_EQ(window->List()->recordCount(), 1);
    EXPECT_EQ(window->List()->fieldByName(QStringLiteral("ChooseFlag")).asInteger(), 0);

    // Nothing ticked: said so, and nothing opens.
    answer(1);
    window->PanelCopyClick();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("请您选择单据！"));
    EXPECT_EQ(opened, 2);
    window->reject();
}

// Deleting the lines happens in the window alone until a save succeeds. The save is refused, so
// the stored draft still has its row and its D1 mark.
TEST_P(DraftPostingTest, AnEmptiedDraftIsNotPostedAndKeepsItsMarkAndLines)
{
    saveDraft("A01", 4);
    auto window = openDraftPosting();
    tick(*window, 1);
    endings = { Ending::Emptied };
    answer(1); // 您真的决定将选中的草稿过帐？
    window->PanelCopyClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(stayedOpen, QList<bool> { true }) << "the save is refused";
    EXPECT_EQ(refusal, QStringLiteral("单据没有明细，不能过帐！"));
    EXPECT_EQ(BillSaveResult, 2) << "the window closed unsaved";
    EXPECT_EQ(billColumn("JHD", 1, "Sign"), QStringLiteral("D1"));
    EXPECT_EQ(billRows("JHD"), 1);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 0);
    ASSERT_EQ(window->List()->recordCount(), 1) << "the draft is still listed";
    window->reject();
}

// Both places that look at the mark are tested: the list before it opens a window, and the window
// when it saves.
TEST_P(DraftPostingTest, ADraftPostedMeanwhileElsewhereIsNotPostedAgain)
{
    saveDraft("A01", 4);
    auto window = openDraftPosting();
    tick(*window, 1);
    // Another workstation posts the draft after this list was made.
    auto other = testDb().openAnotherConnection();
    other->exec(QStringLiteral("UPDATE StockFade SET Sign = '1' WHERE ListType = 'JHD' AND ListNo = 1"));
    // Had a window opened after all, it would have saved, and opened would be 1.
    endings = { Ending::Save };
    answer(1);
    window->PanelCopyClick();
    EXPECT_EQ(opened, 0);
    window->reject();

    // The save itself refuses too, should the window already be open.
    other->exec(QStringLiteral("UPDATE StockFade SET Sign = 'D1' WHERE ListType = 'JHD' AND ListNo = 1"));
    // The mark was put back to D1 so that the window opens on a draft. It changes underneath while
    // the window is open, which leaves the check at saving as the last one.
    auto posting = openWindow(QStringLiteral("JHD"), BillModeModify, 1, 1);
    other->exec(QStringLiteral("UPDATE StockFade SET Sign = '1' WHERE ListType = 'JHD' AND ListNo = 1"));
    answer(1);
    posting->Pane80->click();
    EXPECT_TRUE(shownMessages().contains(QStringLiteral("本单据已经过帐，不能再次过帐！")));
    // The other connection changed just the mark and moved no stock, so a second posting would
    // show up here as 4.
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 0);
}

// Every test above runs once per database backend.
INSTANTIATE_ON_BOTH_BACKENDS(DraftPostingTest);
