#include "tests/bills/tst_BillWindowFixture.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/Rights.h"
#include "core/WindowRegistry.h"
#include "queries/BillFind.h"
#include "queries/UntBillFind.h"

#include <QTest>
#include <QTreeWidget>

using namespace billwindows;

namespace {

const QString RightsMessage = QStringLiteral("您没有使用此功能的权限！");

// An operator who holds 草稿过帐, 红字冲销 and 单据查询 but not 销售单 meets
// sales bills in the bill browser.
class BillRightsTest : public BillWindowTest
{
protected:
    void SetUp() override
    {
        BillWindowTest::SetUp();
        // The browser opens the real bill windows; the stand-in shows which
        // one was asked for and leaves it as the user would, saving it.
        for (const char *name : { "TFrmSellFade", "TFrmStockFade", "TFrmBlurQue" })
            WindowRegistry::registerWindow(QString::fromLatin1(name), [this, name] {
                // The lambda keeps the pointer, not the loop variable; it stays valid because it
                // points to a string literal. It also holds this, so the registration must not
                // outlive the fixture.
                opened << QString::fromLatin1(name);
                if (QLatin1String(name) == QLatin1String("TFrmSellFade")) {
                    // MenuHandOver carries the browser's request, so the sale window opens on the
                    // bill, mode and posting flag it was handed. If a draft were wrongly let
                    // through, it would really be posted and the stock check would notice.
                    auto window = openBill<TFrmSellFade>(MenuHandOver.BillListType, MenuHandOver.BillOpenMode,
                        MenuHandOver.BillListNo, MenuHandOver.BillPostDraft);
                    window->Pane80->click();
                }
            });
        // The reversal's summary dialog answers at once.
        m_keptSummary = TFrmBillFind::AskReversalSummary;
        // The hook is static and shared with other tests, hence the kept copy. An optional holding
        // text counts as an answer given, so a reversal that got past the rights check would not
        // wait for input.
        TFrmBillFind::AskReversalSummary = [](const QString &, const QString &, const QString &) {
            return std::optional<QString>(QStringLiteral("红字反冲"));
        };
        // 20 received less 3 sold leaves 17 in stock. The second sale is a draft of 2 and must not
        // count; if it were posted, 15 would remain. The tests address the sales as numbers 1
        // (posted) and 2 (draft).
        receiveGoods("A01", 20, "10");
        saleOf(3, false);
        saleOf(2, true);
        // Copies the menu rows of ReGroup to the operator, after which the next statement
        // withdraws number 104. The order matters: an UPDATE before the INSERT would find no row
        // to change.
        db().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo, ListFlag) "
                                 "SELECT 'li', ItemCode, ItemName, UseFlag, MenuNo, 0 FROM ReGroup "
                                 "WHERE Flag2 = 0 OR Flag2 = 1"));
        db().exec(QStringLiteral("UPDATE UserRange SET UseFlag = 0 WHERE UserCode = 'li' AND MenuNo = 104"));
        CurrentUserCode = QStringLiteral("li");
        CurrentUserName = QStringLiteral("李四");
        ApplyMenuGroups();
        ApplyUserRange(CurrentUserCode);
        // Guards the premise of both tests. If one of the three other commands were also denied, a
        // refusal would not show that the missing sales right caused it.
        ASSERT_TRUE(MenuCommandAllowed(801) && MenuCommandAllowed(802) && MenuCommandAllowed(803));
        ASSERT_FALSE(MenuCommandAllowed(104));
    }

    void TearDown() override
    {
        // Removes the lambdas that point at this fixture before it is destroyed.
        for (const char *name : { "TFrmSellFade", "TFrmStockFade", "TFrmBlurQue" })
            WindowRegistry::unregisterWindow(QString::fromLatin1(name));
        TFrmBillFind::AskReversalSummary = m_keptSummary;
        // Later tests in the same process read these globals, so the administrator and his rights
        // are put back before the base class cleans up.
        CurrentUserCode = AdministratorCode;
        ApplyUserRange(CurrentUserCode);
        BillWindowTest::TearDown();
    }

    void saleOf(double quantity, bool draft)
    {
        auto window = openBill<TFrmSellFade>(QStringLiteral("XSD"));
        fillHead(*window, QStringLiteral("C01"));
        typeLine(*window, "A01", quantity, "12");
        // The check box decides between draft and posted. Saved as a draft, the sale gets a Sign
        // that the first test reads as "D1".
        window->CheckBox_Sign->setChecked(draft);
        window->Pane80->click();
        // A window still visible means that saving was refused, and the messages say why. ASSERT
        // leaves just this helper, so SetUp goes on but the test is already marked as failed.
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    std::unique_ptr<TFrmBillFind> openBrowser(int mode)
    {
        // FormMode is a global and is set before construction, so that it is in place for whatever
        // the window does while it is built and shown.
        FormMode = mode;
        auto window = std::make_unique<TFrmBillFind>();
        window->show();
        return window;
    }

    // Chooses the kind in the tree and the bill's cell in the grid with the
    // mouse, as the user does.
    static void chooseBill(TFrmBillFind &window, const QString &kindName, int number, int column = 1)
    {
        // The kinds are children of the single root used here. A name that is not found ends the
        // helper at the assertion below instead of clicking on a null node.
        QTreeWidgetItem *root = window.TreeView->topLevelItem(0);
        QTreeWidgetItem *node = nullptr;
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == kindName)
                node = root->child(i);
        }
        ASSERT_NE(node, nullptr) << kindName.toStdString();
        QTest::mouseClick(
            window.TreeView->viewport(), Qt::LeftButton, {}, window.TreeView->visualItemRect(node).center());
        // Locating moves the current record, and its recNo serves directly as the grid row to
        // click. The tree click must come first, because it decides which kind the list holds.
        ASSERT_TRUE(window.List()->locate(QStringLiteral("ListNo"), number)) << number;
        QTableView *grid = window.Grid();
        const QModelIndex cell = grid->model()->index(window.List()->recNo(), column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        // Confirms that the click left the wanted bill current, since the panel buttons act on
        // that record.
        ASSERT_EQ(window.List()->fieldByName(QStringLiteral("ListNo")).asInteger(), number);
    }

    static void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

    QString saleColumn(int number, const char *column) { return columnIn("SellFade", "XSD", number, column); }
    // Counts entries equal to the whole text. The count runs on through a test, so each further
    // refusal must raise it by one.
    int messagesShown(const QString &text) { return int(shownMessages().count(text)); }

    QStringList opened;
    decltype(TFrmBillFind::AskReversalSummary) m_keptSummary;
};

} // namespace

TEST_P(BillRightsTest, DraftOfAKindWithoutItsRightIsNotPosted)
{
    auto window = openBrowser(BillFindDrafts);
    // Column 0 is clicked so that the space key then marks the bill, setting ChooseFlag to 1.
    // Without a marked draft the refusal would say nothing about posting.
    chooseBill(*window, QStringLiteral("销售单"), 2, 0);
    QTest::keyClick(window->Grid(), Qt::Key_Space);
    ASSERT_EQ(window->List()->fieldByName(QStringLiteral("ChooseFlag")).asInteger(), 1);
    // No question about posting it: the right is checked first.
    click(window->PanelCopy);
    EXPECT_EQ(messagesShown(RightsMessage), 1);
    EXPECT_EQ(messagesShown(QStringLiteral("您真的决定将选中的草稿过帐？")), 0);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(',')).toStdString();
    // Both the Sign and the stock are read back, because a message alone would not prove that
    // posting was stopped.
    EXPECT_EQ(saleColumn(2, "Sign"), QStringLiteral("D1"));
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 17) << "only the posted sale moved stock";
    window->reject();
}

TEST_P(BillRightsTest, SalesBillsAreNeitherShownNorChangedNorReversed)
{
    {
        auto window = openBrowser(BillFindAll);
        chooseBill(*window, QStringLiteral("销售单"), 1);
        click(window->PanelShow);
        EXPECT_EQ(messagesShown(RightsMessage), 1) << "view";
        click(window->PanelEdit);
        EXPECT_EQ(messagesShown(RightsMessage), 2) << "head change of the posted sale";
        // Moves from the posted sale to the draft, because the same button covers both: changing
        // the head of one and modifying the other.
        chooseBill(*window, QStringLiteral("销售单"), 2);
        click(window->PanelEdit);
        EXPECT_EQ(messagesShown(RightsMessage), 3) << "modify the draft";
        EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(',')).toStdString();

        // A purchase, whose right the operator holds, still opens.
        chooseBill(*window, QStringLiteral("进货单"), 1);
        click(window->PanelShow);
        // Exactly one entry shows that the purchase got through and that none of the three refused
        // sales requests had reached a window.
        EXPECT_EQ(opened, QStringList { QStringLiteral("TFrmStockFade") });
        EXPECT_EQ(messagesShown(RightsMessage), 3);
        window->reject();
    }
    {
        // The reversal is tried in a second browser listing formal bills. The message count
        // carries over from the first, so the refusal here is the fourth.
        auto window = openBrowser(BillFindFormal);
        chooseBill(*window, QStringLiteral("销售单"), 1);
        click(window->PanelRed);
        EXPECT_EQ(messagesShown(RightsMessage), 4) << "reversal";
        window->reject();
    }
    // The two rows are the posted sale and the draft from SetUp; a reversal would have added a
    // third. RedNo still reading 0 shows that the sale was not linked to a red bill either.
    EXPECT_EQ(rowsIn("SellFade", "XSD"), 2) << "no red bill";
    EXPECT_EQ(saleColumn(1, "RedNo").toInt(), 0);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A01"), 17);
}

INSTANTIATE_ON_BOTH_BACKENDS(BillRightsTest);
