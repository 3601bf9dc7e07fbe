/*
 * Tests the hub window that lists opening balances by category and starts the entry dialogs.
 * Choosing a tree node switches the category, and the grid, captions, buttons and status texts
 * follow it. The tests drive the hub's handlers, keys and header signals, then check the shown
 * data set and the tables. Dialogs that the hub opens are handled by functions queued in steps,
 * and questions by queued answers, both set up before the action that needs them.
 */
#include "tst_OpeningWindowFixture.h"

#include "masterdata/UntInitial.h"
#include "masterdata/UntInitWareInfo.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

class InitialTest : public OpeningWindowTest
{
protected:
    void SetUp() override
    {
        OpeningWindowTest::SetUp();
        // Rooms named so that the list's order by room name is plain.
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES ('W3', '甘草片', 1)"));
        // Room names A, B and C put W1, W2 and W3 in that order, which gives the row numbers used
        // below their meaning.
        db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES "
                                 "('A', 'A仓', 1), ('B', 'B仓', 1), ('C', 'C仓', 1)"));
        db().exec(QStringLiteral(
            "INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Num, Price, Qian) VALUES "
            "('StorageWare', 'W1', 'A', '', 40, 3.25, 130), ('StorageWare', 'W2', 'B', '', 2, 1, 2), "
            "('StorageWare', 'W3', 'C', '', 5, 2, 10), ('OughtInOut', 'C1', '', '', NULL, NULL, 5), "
            "('OughtInOut', 'C2', '', '', NULL, NULL, 6)"));
        // Parcels exist for W2 and W3 but not W1, enough to see that deleting one entry removes
        // its own parcels and spares the others.
        db().exec(QStringLiteral("INSERT INTO InitWareBatch (Type, StoreRoomCode, WareCode, CorpCode, ID, InitNumber) "
                                 "VALUES ('StorageWare', 'B', 'W2', '', 1, 2), ('StorageWare', 'C', 'W3', '', 2, 5)"));
    }
    static void choose(TFrmInitial &hub, int index)
    {
        // Categories are the children of the first top-level node, counted from 0.
        hub.TreeView->setCurrentItem(hub.TreeView->topLevelItem(0)->child(index));
    }
    static QString currentCode(TFrmInitial &hub)
    {
        // Reads the row the data set stands on, so it shows where the cursor really is and not
        // just what the grid highlights.
        return hub.ShownDataSet()->fieldByName(QStringLiteral("Code")).asString();
    }
};

TEST_P(InitialTest, OpensOnTheOpeningStockAndLogsItsUse)
{
    {
        TFrmInitial hub;
        showActive(&hub);
        EXPECT_EQ(hub.windowTitle(), QStringLiteral("期初建帐—【库存货品】"));
        EXPECT_EQ(FormKind, QStringLiteral("StorageWare"));
        EXPECT_EQ(hub.StatusText(0), QStringLiteral("当前基础表： 库存货品"));
        EXPECT_EQ(hub.StatusText(1), QStringLiteral("当前记录： 无"));
        EXPECT_EQ(hub.StatusText(2), QStringLiteral("操作员： 管理员"));
        EXPECT_EQ(hub.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("存货仓库"));
        EXPECT_EQ(hub.PanEdit->text(), QStringLiteral("修改(&M)"));
        EXPECT_TRUE(hub.PanDel->isEnabled());
        hub.done(QDialog::Accepted);
    }
    // Read after the hub has closed and been destroyed, because closing it is what fills in
    // EndTime.
    const auto rows = master().select(QStringLiteral("SELECT Content, EndTime FROM LogFile"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("<初始化>期初建帐"));
    EXPECT_FALSE(rows[0].value(1).toString().isEmpty());
}

TEST_P(InitialTest, AnEmptyCategoryOffersOnlyAdding)
{
    TFrmInitial hub;
    showActive(&hub);
    choose(hub, 6);
    EXPECT_EQ(hub.StatusText(0), QStringLiteral("当前期初： 现金银行"));
    EXPECT_EQ(hub.StatusText(1), QStringLiteral("当前记录： 无"));
    EXPECT_FALSE(hub.PanEdit->isEnabled());
    EXPECT_FALSE(hub.PanDel->isEnabled());
    EXPECT_EQ(hub.MenuNew->text(), QStringLiteral("新增现金银行(&N)"));
    // Queued ahead of the double click, which on an empty list starts a new entry. The name is
    // checked before the cast so that a wrong dialog shows up as a failure.
    steps << [](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("FrmInitSubjectInfo"));
        EXPECT_EQ(static_cast<TFrmInitEntryDialog &>(dialog).DialogMode, QStringLiteral("New"));
        dialog.done(QDialog::Accepted);
    };
    hub.DBGrid1DblClick();
    hub.done(QDialog::Accepted);
}

TEST_P(InitialTest, DeletingLeavesTheCursorAboveInWareListsAndOnTheFirstRowElsewhere)
{
    TFrmInitial hub;
    showActive(&hub);
    struct Row
    {
        int category;
        int row;
        const char *deleted;
        const char *current;
    } rows[] = {
        {0, 2, "W3", "W2"}, // the row above
        {0, 0, "W1", "W2"}, // the new first row
        {3, 1, "C2", "C1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.deleted);
        choose(hub, row.category);
        hub.DBGrid1->setCurrentIndex(hub.DBGrid1->model()->index(row.row, 0));
        ASSERT_EQ(currentCode(hub), QString::fromLatin1(row.deleted));
        // Declined first: the entry must still be there before the same call is repeated with a
        // yes.
        answer({2});
        hub.PanDelClick();
        EXPECT_EQ(count(QStringLiteral("Initializtion WHERE Code = '%1'").arg(QString::fromLatin1(row.deleted))), 1);
        answer({1});
        hub.PanDelClick();
        EXPECT_EQ(shownTexts().last(), QStringLiteral("真的要删除【%1】？").arg(QString::fromLatin1(row.deleted)));
        EXPECT_EQ(count(QStringLiteral("Initializtion WHERE Code = '%1'").arg(QString::fromLatin1(row.deleted))), 0);
        EXPECT_EQ(currentCode(hub), QString::fromLatin1(row.current));
    }
    // The parcels of W3 went with its entry, while those of W2, which was never deleted, are kept.
    EXPECT_EQ(count(QStringLiteral("InitWareBatch WHERE WareCode = 'W3'")), 0);
    EXPECT_EQ(count(QStringLiteral("InitWareBatch WHERE WareCode = 'W2'")), 1);
    hub.done(QDialog::Accepted);
}

TEST_P(InitialTest, ClickingATitleTwiceSortsDescendingAndMovesTheMark)
{
    TFrmInitial hub;
    showActive(&hub);
    QHeaderView *header = hub.DBGrid1->horizontalHeader();
    // Asks the model each time, since the sort mark is part of the header text and changes with
    // every click.
    const auto title = [&](int column) { return hub.DBGrid1->model()->headerData(column, Qt::Horizontal).toString(); };
    emit header->sectionClicked(1);
    EXPECT_EQ(title(1), QStringLiteral("货品编码▲"));
    EXPECT_EQ(cell(hub.DBGrid1, 0, 1), QStringLiteral("W1"));
    emit header->sectionClicked(1);
    EXPECT_EQ(title(1), QStringLiteral("货品编码▼"));
    EXPECT_EQ(cell(hub.DBGrid1, 0, 1), QStringLiteral("W3"));
    emit header->sectionClicked(5);
    EXPECT_EQ(title(1), QStringLiteral("货品编码"));
    EXPECT_EQ(title(5), QStringLiteral("期初总价▲"));
    // Sorted by value, the totals run 2, 10, 130, so W2 comes first. Sorted as text, 10 would lead
    // and W3 would be on top.
    EXPECT_EQ(cell(hub.DBGrid1, 0, 1), QStringLiteral("W2"));
    hub.done(QDialog::Accepted);
}

TEST_P(InitialTest, ABranchStoreOnlyViewsAndAltSOpensTheView)
{
    // Set before the hub is built; with this value it is read-only, adding and deleting are off
    // and the edit command turns into a view command.
    CurrentUnitSign = 3;
    TFrmInitial hub;
    showActive(&hub);
    EXPECT_TRUE(hub.ReadOnly());
    EXPECT_FALSE(hub.PanAdd->isEnabled());
    EXPECT_FALSE(hub.PanDel->isEnabled());
    EXPECT_EQ(hub.MenuEdit->text(), QStringLiteral("查看库存货品(&E)"));
    // The view uses the ordinary dialog in Edit mode, for the current row W1, but with its
    // save-and-new button disabled.
    steps << [](QDialog &window) {
        auto &dialog = static_cast<TFrmInitWareInfo &>(window);
        EXPECT_EQ(dialog.DialogMode, QStringLiteral("Edit"));
        EXPECT_EQ(dialog.EntryCode, QStringLiteral("W1"));
        EXPECT_FALSE(dialog.PanNew->isEnabled());
        click(dialog.PanExit);
    };
    hub.DBGrid1->setFocus();
    QTest::keyClick(hub.DBGrid1, Qt::Key_S, Qt::AltModifier);
    hub.PanDelClick(); // refused without a question
    // All five seeded entries are left, although the handler was called directly, past the
    // disabled button.
    EXPECT_EQ(count(QStringLiteral("Initializtion")), 5);
    hub.done(QDialog::Accepted);
}

INSTANTIATE_ON_BOTH_BACKENDS(InitialTest);

} // namespace
