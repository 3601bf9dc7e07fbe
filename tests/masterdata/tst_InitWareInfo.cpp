/*
 * Runs the opening stock dialog from typing to saving. Parcels typed in the grid sit in
 * InitWareBatchFz; a save turns them into rows of InitWareBatch and one total row in
 * Initializtion, and closing clears the dialog's scratch rows. The tests pick a category and mode
 * through open(), enter ware, room and partner codes, fill parcels and then compare prompts and
 * tables. The ware is entered before the parcels because it gives them their shelf life.
 */
#include "tst_OpeningWindowFixture.h"

#include "masterdata/UntInitWareInfo.h"

#include <QGroupBox>

namespace {

// The dialog opened by itself, as the hub opens it, on FormKind's category.
class InitWareInfoTest : public OpeningWindowTest
{
protected:
    // FormKind must be set before the constructor runs, and the mode and key before the dialog is
    // shown. The default key is blank, as a new entry needs. The caller owns the dialog, which
    // stays open until the test closes or destroys it.
    std::unique_ptr<TFrmInitWareInfo> open(const QString &type, const QString &mode = QStringLiteral("New"),
                                           const masterdata::OpeningKey &key = {})
    {
        FormKind = type;
        auto dialog = std::make_unique<TFrmInitWareInfo>();
        dialog->DialogMode = mode;
        dialog->EntryCode = key.code;
        dialog->EntryStoreRoomCode = key.storeRoomCode;
        dialog->EntryCorpCode = key.corpCode;
        showActive(dialog.get());
        return dialog;
    }
    // Fills the current blank parcel: batch, price, quantity (the amount
    // follows the quantity).
    static void fillParcel(TFrmInitWareInfo &dialog, int row, const char *batch, const char *price, const char *number)
    {
        // Price goes in before quantity, out of column order, because the amount is worked out
        // when the quantity is typed. The other way round it would be computed from a price of 0.
        EXPECT_TRUE(setCell(dialog.DBGrid1, row, 0, QString::fromLatin1(batch)));
        EXPECT_TRUE(setCell(dialog.DBGrid1, row, 4, QString::fromLatin1(price)));
        EXPECT_TRUE(setCell(dialog.DBGrid1, row, 3, QString::fromLatin1(number)));
    }
    int entries() { return count(QStringLiteral("Initializtion")); }
};

TEST_P(InitWareInfoTest, ASaveNeedsAFilledParcelThenWareRoomAndPartnerInThatOrder)
{
    auto dialog = open(QStringLiteral("BorrowWare"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增借入货品"));
    EXPECT_EQ(dialog->GroupBox1->title(), QStringLiteral(" 期初借入货品 "));
    // Listed in the order in which the save must raise them. Each step below repairs one fault
    // while the later ones remain, so seeing the next message proves the order.
    const QStringList messages{QStringLiteral("您应该添加货品批次！"), QStringLiteral("借入货品不能为空，请填写！"),
                               QStringLiteral("所在仓库不能为空，请填写！"), QStringLiteral("借入单位不能为空，请填写！")};
    // The parcels take the ware's shelf life, so the ware comes first.
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W1"), dialog->DBGrid1);
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), messages[0]);
    fillParcel(*dialog, 0, "B1", "2", "3");
    // The ware is blanked again after it has served the parcel, so that the ware check is the next
    // to fail.
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QString(), dialog->EdtStoreRoom);
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), messages[1]);
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W1"), dialog->EdtStoreRoom);
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), messages[2]);
    enterCode(dialog.get(), QStringLiteral("EdtStoreRoom"), QStringLiteral("01"), dialog->EdtCorp);
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), messages[3]);
    EXPECT_EQ(entries(), 0);
    enterCode(dialog.get(), QStringLiteral("EdtCorp"), QStringLiteral("C1"), dialog->DBGrid1);
    click(dialog->PanOk);
    // Still four prompts, so the last save went through without one.
    EXPECT_EQ(shownTexts().size(), 4);
    // Num is the total of the parcels, here the single one of 3.
    EXPECT_EQ(count(QStringLiteral("Initializtion WHERE Type = 'BorrowWare' AND CorpCode = 'C1' AND Num = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz")), 0) << "closing drops the scratch rows";
}

TEST_P(InitWareInfoTest, ARefusedParcelStopsTheSaveWithItsOwnMessageOnly)
{
    auto dialog = open(QStringLiteral("StorageWare"));
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W1"), dialog->EdtStoreRoom);
    enterCode(dialog.get(), QStringLiteral("EdtStoreRoom"), QStringLiteral("01"), dialog->DBGrid1);
    EXPECT_TRUE(setCell(dialog->DBGrid1, 0, 3, QStringLiteral("10"))); // no price: the amount stays 0
    answer({1});
    click(dialog->PanOk);
    // Exactly one text: after the parcel's own refusal the save must stop without adding a message
    // of its own.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("价格不能为零，请填写！")});
    // A refused post sets this flag to 1; by the time the click returns it is back at 0, so it
    // cannot spoil the next attempt.
    EXPECT_EQ(dialog->InitBatchCheckFailed, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(entries(), 0);
    dialog->PanExitClick();
}

TEST_P(InitWareInfoTest, NewSavesThenStartsAFreshEntryWithOneBlankParcel)
{
    auto dialog = open(QStringLiteral("StorageWare"));
    int saved = 0;
    // The callback tells the opener that an entry was stored, and it should fire once for this
    // save.
    dialog->EntrySaved = [&] { ++saved; };
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W1"), dialog->EdtStoreRoom);
    enterCode(dialog.get(), QStringLiteral("EdtStoreRoom"), QStringLiteral("02"), dialog->DBGrid1);
    fillParcel(*dialog, 0, "B1", "2.5", "12");
    EXPECT_EQ(cell(dialog->DBGrid1, 0, 5), QStringLiteral("30.00"));
    click(dialog->PanNew);
    EXPECT_EQ(saved, 1);
    // The key of the saved entry is kept although the edits are blank and the mode is still New,
    // so the opener can find the row just written.
    EXPECT_EQ(dialog->EntryCode, QStringLiteral("W1"));
    EXPECT_EQ(dialog->EntryStoreRoomCode, QStringLiteral("02"));
    EXPECT_EQ(dialog->DialogMode, QStringLiteral("New"));
    EXPECT_EQ(dialog->EdtWare->text(), QString());
    // The fresh entry starts with a blank parcel of its own, and the stored one has moved to
    // InitWareBatch.
    ASSERT_EQ(dialog->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(cell(dialog->DBGrid1, 0, 3), QStringLiteral("0.00"));
    EXPECT_EQ(count(QStringLiteral("InitWareBatch WHERE WareCode = 'W1' AND StoreRoomCode = '02'")), 1);

    // The same ware and room again is refused.
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W1"), dialog->EdtStoreRoom);
    enterCode(dialog.get(), QStringLiteral("EdtStoreRoom"), QStringLiteral("02"), dialog->DBGrid1);
    // A different batch does not help: ware and room alone make the entry a duplicate within this
    // category.
    fillParcel(*dialog, 0, "B2", "1", "1");
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("已经存在相同的期初库存货品，请重新录入！"));
    EXPECT_EQ(entries(), 1);
    dialog->PanExitClick();
}

TEST_P(InitWareInfoTest, ChoosingAWareSetsTheShelfLifeOfTypedParcels)
{
    auto dialog = open(QStringLiteral("StorageWare"));
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W2"), dialog->EdtStoreRoom);
    // The blank parcel exists before a ware is chosen, so the choice has to update it in place: W2
    // gives 0 and W1 then 24.
    EXPECT_EQ(cell(dialog->DBGrid1, 0, 2), QStringLiteral("0"));
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W1"), dialog->EdtStoreRoom);
    EXPECT_EQ(cell(dialog->DBGrid1, 0, 2), QStringLiteral("24"));
    // An unknown code is not kept; the edit ends up empty.
    enterCode(dialog.get(), QStringLiteral("EdtWare"), QStringLiteral("W9"), dialog->EdtStoreRoom); // stopped
    EXPECT_EQ(dialog->EdtWare->text(), QString());
    dialog->PanExitClick();
}

TEST_P(InitWareInfoTest, DeletingAParcelAsksAndKeepsTheOthers)
{
    // A scratch row under another computer name, there to show that neither opening nor closing
    // this dialog touches it.
    addScratchParcels(db(), QStringLiteral("leftover"), {{90, "X", 1, "1", "1"}});
    db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Num, Price, Qian) "
                             "VALUES ('StorageWare', 'W1', '01', '', 3, 1, 3)"));
    // Parcels of 1 and 2 add up to the 3 in the entry above.
    db().exec(QStringLiteral("INSERT INTO InitWareBatch (Type, StoreRoomCode, WareCode, CorpCode, ID, BatchNumber, "
                             "UsefulLife, InitNumber, InitPrice, InitMoney) VALUES "
                             "('StorageWare', '01', 'W1', '', 5, 'B1', 24, 1, 1, 1), "
                             "('StorageWare', '01', 'W1', '', 6, 'B2', 24, 2, 1, 2)"));
    auto dialog = open(QStringLiteral("StorageWare"), QStringLiteral("Edit"),
                       {QStringLiteral("W1"), QStringLiteral("01"), {}});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改库存货品"));
    EXPECT_EQ(dialog->EdtStoreRoom->text(), QStringLiteral("一号库"));
    ASSERT_EQ(dialog->DBGrid1->model()->rowCount(), 2);
    // The second row is made current, so B2 is the one to go and B1 must remain.
    dialog->DBGrid1->setCurrentIndex(dialog->DBGrid1->model()->index(1, 0));
    // Reply 2 declines and leaves both rows; reply 1, given further down, deletes.
    answer({2});
    QTest::keyClick(dialog->DBGrid1, Qt::Key_F3);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("真的删除吗？"));
    EXPECT_EQ(dialog->DBGrid1->model()->rowCount(), 2);
    answer({1});
    QTest::keyClick(dialog->DBGrid1, Qt::Key_F3);
    ASSERT_EQ(dialog->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(cell(dialog->DBGrid1, 0, 0), QStringLiteral("B1"));
    click(dialog->PanOk);
    // The total is worked out again on saving: 3 less the deleted 2 leaves 1.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Num FROM Initializtion")).toDouble(), 1);
    EXPECT_EQ(count(QStringLiteral("InitWareBatch")), 1);
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE ComputerName = 'leftover'")), 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(InitWareInfoTest);

} // namespace
