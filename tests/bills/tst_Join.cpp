/*
 * Drives the split (SPCFD) and assembly (SPZZD) windows through typed cells, clicks and keys, then
 * reads the result back from the stored rows, the document counter and the stock ledger. A bill
 * has two halves: the upper grid is stored under the kind plus A, the lower one under the kind
 * plus B. A split takes stock out through its upper half and brings it in through the lower; an
 * assembly runs the other way. Tests that depend on stock call receiveGoods() before opening a
 * window, and a refusal is recognised by the window staying open and by the last shown message.
 */
#include "tests/bills/JoinWindowFixture.h"

#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "core/WindowRegistry.h"

#include <QAction>
#include <QLabel>

using namespace billwindows;

namespace {

// Key given to docSetMaxNo for splits. The value behind it stays 0 while saves are refused and
// rises to 1 with the first stored split. The assembly test asks for 15 instead.
constexpr int SplitCounter = 14;

class JoinTest : public JoinWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the two options below have the last word.
        JoinWindowTest::SetUp();
        SysOption[6] = false; // no negative stock under the moving average
        SysOption[9] = false;
    }

    // Sets a line's quantity past the column checks, as a stale grid would
    // hold it, so that the save's own check meets it.
    static void forceQuantity(int grid, int row, double quantity)
    {
        // An edit pending on another row is posted before moving, while one already open on the
        // wanted row is reused. Opening a second edit or moving with one pending is thereby
        // avoided.
        DataSet &lines = half(grid);
        // A refused line stays in edit with quantity 0.
        if (lines.isEditing() && lines.recNo() != row)
            lines.post();
        lines.moveTo(row);
        if (!lines.isEditing())
            lines.edit();
        // Writing to the data set goes around the typed cell, so a line can hold 21 although its
        // room has only 20.
        lines.setValue(QStringLiteral("Numb"), quantity);
        lines.post();
    }
};

} // namespace

TEST_P(JoinTest, SplitDraftMovesNothingUntilPostedThenMovesCostFromTheConsumedToTheProducedGoods)
{
    // The figures below start from 20 of A01 in room 01 at a cost of 10 each.
    receiveGoods();
    // With true the split is stored as a draft; with false, as in the paging test, it is posted at
    // once. Either way it takes a number.
    enterSplit(true);
    EXPECT_EQ(docSetMaxNo(SplitCounter), 1);
    EXPECT_EQ(joinRows("SPCFDA", 1), 1);
    EXPECT_EQ(joinRows("SPCFDB", 1), 2);
    for (const char *kind : { "SPCFDA", "SPCFDB" }) {
        // D in Sign marks a draft on both halves. Posting has to clear it on both, which is
        // checked again further down.
        EXPECT_EQ(joinColumn(kind, 1, "Sign"), QStringLiteral("D")) << kind;
        EXPECT_EQ(joinColumn(kind, 1, "Docket"), QStringLiteral("张三拆分阿莫西林胶囊")) << kind;
        EXPECT_EQ(joinColumn(kind, 1, "Clerk"), QStringLiteral("zhang")) << kind;
        EXPECT_EQ(joinColumn(kind, 1, "Unit"), QString()) << kind;
    }
    EXPECT_EQ(ledgerQuantity("A01"), 20) << "a draft moves no stock";
    EXPECT_EQ(ledgerQuantity("A02", "02"), 0);

    {
        // The bill browser posts the draft.
        auto window = openJoin("SPCFDA", BillModeModify, 1, 1);
        EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("SPCFD0000000001"));
        EXPECT_EQ(half(0).recordCount(), 1);
        EXPECT_EQ(half(1).recordCount(), 2);
        EXPECT_TRUE(window->CheckBox_Sign->isChecked());
        window->Pane80->click();
        // A closed window means that the save went through. The messages are joined into the
        // failure text so that a refusal explains itself.
        EXPECT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(SplitCounter), 1) << "posting keeps the number";
    EXPECT_EQ(joinColumn("SPCFDA", 1, "Sign"), QString());
    EXPECT_EQ(joinColumn("SPCFDB", 1, "Sign"), QString());
    EXPECT_EQ(ledgerQuantity("A01"), 16);
    EXPECT_EQ(ledgerCost("A01"), platform::Currency::fromInt(160)) << "room 01 loses 4 at its cost";
    // The lower lines bring in 6 of A02 for 33 and 2 of A01 for 20, together 53, while the upper
    // line took out 4 at 10, which is 40. The two halves need not have equal amounts.
    EXPECT_EQ(ledgerQuantity("A02", "02"), 6);
    EXPECT_EQ(ledgerCost("A02", "02"), platform::Currency::fromInt(33)) << "each lower line enters at its amount";
    EXPECT_EQ(ledgerQuantity("A01", "02"), 2);
    EXPECT_EQ(ledgerCost("A01", "02"), platform::Currency::fromInt(20));

    auto shown = openJoin("SPCFD", BillModeView, 1);
    EXPECT_EQ(shown->Edit_SumNum->text(), QStringLiteral("8")) << "the footer shows the lower half";
    EXPECT_EQ(shown->Edit_SumMoney->text(), QStringLiteral("53.00"));
    EXPECT_EQ(shown->Panel11->text(), QStringLiteral("－－－拆分为以下货品－－－"));
    // A posted bill opened for viewing must not be saved again.
    EXPECT_FALSE(shown->Pane80->isEnabled());
}

TEST_P(JoinTest, OutgoingQuantityUpToTheStockPassesAndOneMoreIsRefusedAtTheSave)
{
    receiveGoods();
    const QString refusal = QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：20");
    auto window = openJoin("SPCFD");
    typeHalfLine(*window, 0, "A01", "01", 20);
    EXPECT_TRUE(shownMessages().isEmpty()) << "equal to the stock passes";
    typeHalfLine(*window, 1, "A02", "02", 5);
    // Typing 21 would be refused at the column already, so it is forced in to reach the check made
    // by the save.
    forceQuantity(0, 0, 21);
    answer(1);
    window->Pane80->click();
    EXPECT_TRUE(window->isVisible());
    // The test stops here if nothing was shown, because last() on an empty list is not allowed.
    ASSERT_FALSE(shownMessages().isEmpty());
    EXPECT_EQ(shownMessages().last(), refusal);
    // The stock check has to come before numbering and storing: a refused save uses up no number
    // and leaves no row of either half.
    EXPECT_EQ(docSetMaxNo(SplitCounter), 0);
    EXPECT_EQ(joinRows("SPCFDA") + joinRows("SPCFDB"), 0);

    // Lines of one ware and room draw on the same stock together.
    forceQuantity(0, 0, 12);
    answer(1);
    // The first line now holds 12, which leaves 20 - 12 = 8 for the second. So 9 is refused
    // although the room's 20 would cover it alone, and the message names the 8.
    typeHalfLine(*window, 0, "A01", "01", 9);
    EXPECT_EQ(shownMessages().last(), QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：8"));
    EXPECT_EQ(half(0).fieldByName(QStringLiteral("Numb")).asFloat(), 0);
}

TEST_P(JoinTest, AssemblyWhosePartsExceedTheStockIsRefusedBeforeAnythingIsStored)
{
    receiveGoods();
    auto window = openJoin("SPZZD");
    EXPECT_EQ(window->GridModel(1)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("组件编码"));
    // An index of -1 means the column is absent: goods that come in need no room to leave from.
    EXPECT_EQ(window->GridModel(0)->columnOf(QStringLiteral("OutStorageCode")), -1) << "the upper half comes in";
    typeHalfLine(*window, 0, "A02", "02", 1);
    typeHalfLine(*window, 1, "A01", "01", 3);
    // In an assembly the lower half is the one drawn from stock, so the excess goes there: 25
    // against the 20 in room 01.
    forceQuantity(1, 0, 25);
    answer(1);
    window->Pane80->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownMessages().last(), QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：20"));
    EXPECT_EQ(docSetMaxNo(15), 0);
    EXPECT_EQ(joinRows("SPZZDA") + joinRows("SPZZDB"), 0);

    // The same window can be saved once the quantity is corrected. Room 01 then drops to 20 - 3 =
    // 17 and room 02 gains the one assembled A02.
    forceQuantity(1, 0, 3);
    window->Pane80->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ledgerQuantity("A01"), 17);
    EXPECT_EQ(ledgerQuantity("A02", "02"), 1);
    // The summary names the ware of the upper half, here A02. In the split test the clerk's name
    // stands in front of the kind.
    EXPECT_EQ(joinColumn("SPZZDA", 1, "Docket"), QStringLiteral("组装维生素C片"))
        << "without a clerk the summary begins with the kind";
}

TEST_P(JoinTest, UpperHalfAloneIsStoredAndLowerLinesAloneAreRefused)
{
    receiveGoods();
    {
        auto window = openJoin("SPCFD");
        // Only the lower grid is filled. That does not count as having entered goods, so the save
        // is refused.
        typeHalfLine(*window, 1, "A02", "02", 5);
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("请先输入货品！"));
        EXPECT_EQ(docSetMaxNo(SplitCounter), 0);
        EXPECT_EQ(joinRows("SPCFDB"), 0);
        // The lower line is taken out so that the second attempt tests the upper half alone.
        half(1).remove();
        typeHalfLine(*window, 0, "A01", "01", 2);
        window->Pane80->click();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(joinRows("SPCFDA", 1), 1);
    EXPECT_EQ(joinRows("SPCFDB", 1), 0);
    // Stock still leaves the room, 20 - 2 = 18, although nothing comes in for it.
    EXPECT_EQ(ledgerQuantity("A01"), 18);
    auto shown = openJoin("SPCFD", BillModeView, 1);
    EXPECT_EQ(shown->Edit_SumNum->text(), QStringLiteral("0"));
    // An empty lower half gives a plain 0, not 0.00, unlike the 53.00 of the filled split.
    EXPECT_EQ(shown->Edit_SumMoney->text(), QStringLiteral("0"));
}

TEST_P(JoinTest, BillReachedByPagingShowsBothHalvesReadOnly)
{
    receiveGoods();
    enterSplit(false);
    // Another kind's unsaved lines never show in a split.
    db().exec(QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, WareCode, Numb, UnitSign, Lsbz) "
                             "VALUES ('SPZZDA', 0, 'A02', 1, 0, 0), ('BSD', 0, 'A02', 1, 0, 0)"));
    auto window = openJoin("SPCFD");
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("SPCFD0000000002"));
    // The inserted rows carry number 0, so loading unsaved lines has to filter by kind as well;
    // otherwise the assembly's row would turn up here.
    EXPECT_EQ(half(0).recordCount() + half(1).recordCount(), 0);
    // Panel7 goes back to the stored bill and Panel10 below returns to the new one. Paging also
    // switches the open mode, which decides whether saving and adding are possible.
    window->Panel7->click();
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("SPCFD0000000001"));
    EXPECT_EQ(half(0).recordCount(), 1);
    EXPECT_EQ(half(1).recordCount(), 2);
    EXPECT_EQ(window->BillOpenMode, BillModeView);
    EXPECT_FALSE(window->Pane80->isEnabled());
    EXPECT_FALSE(window->Panel8->isEnabled());
    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("8"));
    window->MenuItem1->trigger();
    EXPECT_EQ(half(1).recordCount(), 2) << "no line is added while viewing";
    window->Panel10->click();
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("SPCFD0000000002"));
    EXPECT_TRUE(window->Pane80->isEnabled());

    // 新增 stores the bill and starts the next one with both grids empty.
    typeHalfLine(*window, 0, "A01", "01", 1);
    typeHalfLine(*window, 1, "A02", "02", 3);
    window->Panel8->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(joinRows("SPCFDA", 2), 1);
    EXPECT_EQ(joinRows("SPCFDB", 2), 1);
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("SPCFD0000000003"));
    EXPECT_EQ(half(0).recordCount() + half(1).recordCount(), 0);
    EXPECT_TRUE(window->Edit_Dept->hasFocus()) << "a split names no partner";
    // The first split took 4 and this one takes 1, so 20 becomes 15.
    EXPECT_EQ(ledgerQuantity("A01"), 15);
}

TEST_P(JoinTest, RoomsOnTheLinesAreCheckedAndTheLowerGridRunsTheSameKeys)
{
    db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag, StopFlag) "
                             "VALUES ('09', '停用库', 1, 1)"));
    auto window = openJoin("SPCFD");
    window->MenuItem1->trigger();
    type(*window, 1, 0, "WareCode", QStringLiteral("A02"));
    for (const char *room : { "1_Shop", "09", "77" }) {
        type(*window, 1, 0, "ComeStorageCode", QString::fromLatin1(room));
        // Leaving an emptied room column opens the room lookup: none here.
        SetKvModalRunner([](QDialog &) { return int(QDialog::Rejected); });
        // Leaving the column runs the room check, so the modal runner must be in place before this
        // step. It reports Rejected without showing the dialog, and the refused code stays
        // emptied.
        goTo(*window, 1, 0, "BatchNumb");
        EXPECT_EQ(half(1).fieldByName(QStringLiteral("ComeStorageCode")).asString(), QString()) << room;
        goTo(*window, 1, 0, "ComeStorageCode");
    }
    // A usable room goes through the same steps, which shows that the loop failed because of the
    // codes and not the key path.
    type(*window, 1, 0, "ComeStorageCode", QStringLiteral("02"));
    goTo(*window, 1, 0, "BatchNumb");
    EXPECT_EQ(half(1).fieldByName(QStringLiteral("ComeStorageCode")).asString(), QStringLiteral("02"));

    // F3 on the lower grid deletes its line after the question.
    window->DBGrid2->setFocus();
    answer(1);
    QTest::keyClick(window->DBGrid2, Qt::Key_F3);
    EXPECT_EQ(shownMessages().last(), QStringLiteral("真的删除吗？"));
    EXPECT_EQ(half(1).recordCount(), 0);
    EXPECT_EQ(half(0).recordCount(), 0) << "the upper grid keeps its lines";
}

TEST_P(JoinTest, TypedBatchIsTakenFromTheLinesOwnRoom)
{
    db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb) VALUES "
                             "('A01', '01', 'B1', '2024-01-10', 7), ('A01', '01', 'B2', '2024-02-20', 9), "
                             "('A01', '02', 'B3', '2024-03-30', 4)"));
    auto window = openJoin("SPCFD");
    window->F41->trigger();
    type(*window, 0, 0, "WareCode", QStringLiteral("A01"));
    // The room is entered before the batch because the batch is looked up within it.
    type(*window, 0, 0, "OutStorageCode", QStringLiteral("01"));
    const struct
    {
        const char *batch;
        const char *kept;
        double quantity;
        const char *produced;
    } cases[] = {
        { "B2", "B2", 9, "2024-02-20" },
        { "B3", "", 0, nullptr }, // held by room 02, not by the line's room: today stays
    };
    for (const auto &c : cases) {
        DataSet &lines = half(0);
        // Quantity and date are reset for each case, else B3 would seem to have filled in the 9
        // and the date left by B2.
        lines.setValue(QStringLiteral("Numb"), 0.0);
        lines.setValue(QStringLiteral("ValidDate"), GetTodayText());
        type(*window, 0, 0, "BatchNumb", QString::fromLatin1(c.batch));
        // Moving on from the batch column triggers the lookup. B2 brings its stock of 9 and its
        // ProductDate, which lands in ValidDate.
        goTo(*window, 0, 0, "Numb");
        EXPECT_EQ(lines.fieldByName(QStringLiteral("BatchNumb")).asString(), QString::fromLatin1(c.kept)) << c.batch;
        EXPECT_EQ(lines.fieldByName(QStringLiteral("Numb")).asFloat(), c.quantity) << c.batch;
        EXPECT_EQ(lines.fieldByName(QStringLiteral("ValidDate")).asDateText(),
            c.produced ? QString::fromLatin1(c.produced) : GetTodayText())
            << c.batch;
    }

    // Home moves from the upper grid to the lower one.
    window->DBGrid1->setFocus();
    QTest::keyClick(window->DBGrid1, Qt::Key_Home);
    EXPECT_TRUE(window->DBGrid2->hasFocus());
}

TEST_P(JoinTest, PrintHandsBothGridsToTheBillPrintDialog)
{
    QString kind;
    QAbstractItemView *upper = nullptr;
    QAbstractItemView *lower = nullptr;
    WindowRegistry::registerWindow(QStringLiteral("TFrmPrint"), [&] {
        kind = PrintListType;
        upper = PrintGrid;
        lower = PrintGrid2;
    });
    auto window = openJoin("SPZZD");
    window->Panel13->click();
    // The callback refers to local variables, so it has to be removed before they go out of scope.
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmPrint"));
    EXPECT_EQ(kind, QStringLiteral("SPZZD"));
    EXPECT_EQ(upper, window->DBGrid1);
    EXPECT_EQ(lower, window->DBGrid2);
}

INSTANTIATE_ON_BOTH_BACKENDS(JoinTest);
