/*
 * Drives the shop window with clicks, typed text and tree selections, then checks its mode, its
 * tree and the rows in the database. Replies to message boxes are queued with answer(), and a
 * handler for a modal dialog is set with whenModal(), both before the action that opens them;
 * shown() gives the messages afterwards. The seed holds one live branch that owns room 01 and one
 * deleted branch.
 */
#include "MasterWindowFixture.h"

#include "masterdata/UntSelectSRoom.h"
#include "masterdata/UntShop.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

using namespace masterdata;

namespace {

class ShopWindowTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        // Shop 1 becomes the only branch node in the tree. Shop 2 gets no node, yet its name stays
        // taken and its id is not reused.
        db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, FullName, DeleteFlag) VALUES "
                                 "(1, 0, '一分店', 0), (2, 0, '二分店', 1)"));
        for (const char *code : {"01", "02", "03"})
            addRow(QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
                   QString::fromLatin1(code), QStringLiteral("仓库") + QString::fromLatin1(code), 1);
        db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '01')"));
    }

    // The iterator visits a parent before its children, so the head store comes first and its
    // branches follow in tree order.
    static QStringList nodes(const TFrmShop &window)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(window.TreeView); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }
    static QStringList items(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
};

TEST_P(ShopWindowTest, ANewBranchGetsItsRoomsAndItsCounter)
{
    TFrmShop window;
    ASSERT_TRUE(window.canOpen());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(nodes(window), QStringList({"总店", "一分店"}));
    EXPECT_FALSE(window.PanelDel->isEnabled());   // the head store
    EXPECT_TRUE(window.PanelHeadCover->isVisible());

    QTest::mouseClick(window.PanelNew, Qt::LeftButton);
    EXPECT_EQ(window.mode(), TFrmShop::Mode::New);
    type(window.EditFullName, QStringLiteral("三分店"));
    // The handler must be in place before PanelEditSRoom is clicked, because the chooser is modal
    // and holds up the test until it is closed.
    whenModal<TFrmSelectSRoom>([](TFrmSelectSRoom *chooser) {
        // Branch 1 holds 01; the counters are never offered.
        EXPECT_EQ(items(chooser->ListAvailable), QStringList({"仓库02", "仓库03"}));
        EXPECT_FALSE(chooser->PanelRemove->isEnabled());
        chooser->ListAvailable->setCurrentRow(1);
        QTest::mouseClick(chooser->PanelAdd, Qt::LeftButton);
        EXPECT_EQ(items(chooser->ListChosen), QStringList({"仓库03"}));
        // Row 1 was the last of two. After the move only 仓库02 is left, so the selection falls back
        // to row 0.
        EXPECT_EQ(chooser->ListAvailable->currentRow(), 0); // the same position stays selected
        QTest::mouseClick(chooser->PanelOK, Qt::LeftButton);
    });
    QTest::mouseClick(window.PanelEditSRoom, Qt::LeftButton);
    EXPECT_EQ(items(window.ListSRoom), QStringList({"仓库03"}));
    QTest::mouseClick(window.PanelSave, Qt::LeftButton);

    EXPECT_EQ(window.mode(), TFrmShop::Mode::Viewing);
    // Saving selects the new branch. Its id is 3 because the deleted shop 2 still occupies its
    // row.
    EXPECT_EQ(window.currentShopId(), 3);
    EXPECT_EQ(nodes(window), QStringList({"总店", "一分店", "三分店"}));
    EXPECT_EQ(text(QStringLiteral("SELECT SRoomList FROM EnterpriseShop WHERE EnterpriseID = 3")),
              QStringLiteral("03@仓库03#"));
    EXPECT_EQ(codes(QStringLiteral("EnterpriseStoreRoom WHERE EnterpriseID = 3"), QStringLiteral("StoreRoomCode")),
              QStringList({"03", "3_Shop"}));
    EXPECT_EQ(text(QStringLiteral("SELECT StoreRoomName FROM StoreRoomFile WHERE StoreRoomCode = '3_Shop'")),
              QStringLiteral("零售柜台_三分店"));
}

TEST_P(ShopWindowTest, LeavingAnUnsavedBranchAsksAndARefusedNameKeepsTheMode)
{
    TFrmShop window;
    window.show();
    QTest::mouseClick(window.PanelNew, Qt::LeftButton);
    type(window.EditFullName, QStringLiteral("二分店")); // a deleted branch's name
    answer({1});
    QTest::mouseClick(window.PanelSave, Qt::LeftButton);
    EXPECT_EQ(shown().last(), QStringLiteral("全称与现存或曾经删除过的其它店全称重复，请更换！"));
    // A refused save leaves the window in New mode, so the entry is still open for correction.
    EXPECT_EQ(window.mode(), TFrmShop::Mode::New);

    // Leaving the node: "需要保存吗？" answered 取消 drops the unsaved branch.
    answer({2});
    // Moving the selection off the unsaved node is what raises the question, so the reply has to
    // be queued first.
    window.TreeView->setCurrentItem(window.TreeView->topLevelItem(0));
    EXPECT_EQ(shown().last(), QStringLiteral("需要保存吗？"));
    EXPECT_EQ(window.mode(), TFrmShop::Mode::Viewing);
    EXPECT_EQ(nodes(window), QStringList({"总店", "一分店"}));
    // The branch would have been given id 3, so the absence of that row shows that nothing was
    // written.
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM EnterpriseShop WHERE EnterpriseID = 3")));
}

TEST_P(ShopWindowTest, ABranchThatStaffNameStaysAndAnotherGoesAfterTheQuestion)
{
    TFrmShop window;
    window.show();
    // The head store is the single top-level item and the branches are its children; child 0 is
    // shop 1.
    window.TreeView->setCurrentItem(window.TreeView->topLevelItem(0)->child(0));
    EXPECT_EQ(window.currentShopId(), 1);
    EXPECT_TRUE(window.PanelDel->isEnabled());
    EXPECT_EQ(window.LabId->text(), QStringLiteral("编码：1"));

    // The row is added while the window is already open, so the refusal depends on staff being
    // looked up at the time of the click.
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) "
                             "VALUES ('001', '张三', 1)"));
    answer({1});
    QTest::mouseClick(window.PanelDel, Qt::LeftButton);
    EXPECT_EQ(shown().last(), QStringLiteral("员工信息表中已经使用了当前分店\r如果需要删除，请先修改员工信息！"));
    EXPECT_EQ(nodes(window), QStringList({"总店", "一分店"}));

    db().exec(QStringLiteral("DELETE FROM PersonnelFile WHERE PersonnelCode = '001'"));
    // Reply 2 declines the question and must leave DeleteFlag at 0; the same click with reply 1
    // then deletes the branch.
    answer({2});
    QTest::mouseClick(window.PanelDel, Qt::LeftButton);
    EXPECT_EQ(number(QStringLiteral("SELECT DeleteFlag FROM EnterpriseShop WHERE EnterpriseID = 1")), 0);
    answer({1});
    QTest::mouseClick(window.PanelDel, Qt::LeftButton);
    EXPECT_EQ(number(QStringLiteral("SELECT DeleteFlag FROM EnterpriseShop WHERE EnterpriseID = 1")), 1);
    EXPECT_EQ(nodes(window), QStringList({"总店"}));
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM EnterpriseStoreRoom WHERE EnterpriseID = 1")));
}

TEST_P(ShopWindowTest, WithoutShopsTheWindowDoesNotOpen)
{
    db().exec(QStringLiteral("DELETE FROM EnterpriseShop"));
    // The reply is queued before the window is constructed, so it is ready whether the message
    // comes from the constructor or from canOpen().
    answer({1});
    TFrmShop window;
    EXPECT_FALSE(window.canOpen());
    EXPECT_EQ(shown().last(), QStringLiteral("总店分店数据丢失，\r请与软件供应商联系！"));
}

INSTANTIATE_ON_BOTH_BACKENDS(ShopWindowTest);

} // namespace
