/*
 * Drives the store-room record window as a user would: rooms are seeded, the window is shown on
 * page 0 or 1, lines are entered through its dataset or its grid, and the saved rows, edits and
 * prompts are checked. Page 0 takes readings and page 1 takes equipment use. A record has one
 * head, held in the window's edits, and several lines, held in Lines(); saving writes one table
 * row per line with the head repeated. Room and operator codes are typed but shown as names, so
 * the checks look at both the code and the name.
 */
#include "gsp/UntGspStoreManage.h"
#include "tests/gsp/GspFixture.h"

#include "core/CodeField.h"
#include "platform/dataset/DataSet.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GspStoreManageWindow : public GspTest
{
protected:
    void SetUp() override
    {
        GspTest::SetUp();
        // The last two codes differ in the case of one letter, so a match that ignores case would
        // treat both as counters and fail the room lists below.
        const char *rooms[][2]
            = { { "01", "中心库" }, { "02", "阴凉库" }, { "0Shop1", "东街门店柜台" }, { "0shop2", "冷藏库" } };
        for (const auto &room : rooms)
            db().exec(
                QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES (?, ?, 1)"),
                { QString::fromLatin1(room[0]), QString::fromUtf8(room[1]) });
        // Giving room 02 to unit 1 takes it out of the head store's list and makes it the one room
        // the branch starts with.
        db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '02')"));
    }
    std::unique_ptr<TFrmGspStoreManage> open(int page)
    {
        auto window = std::make_unique<TFrmGspStoreManage>();
        // Page, title and type are set before show(), so whatever the window does on being shown
        // already finds them. The type is also the prefix of the record number, as in
        // MTR0000000001.
        window->NotebookPage = page;
        window->GspTitle = page == 0 ? QStringLiteral("库外温湿度记录表") : QStringLiteral("养护设备使用记录");
        window->GspType = page == 0 ? QStringLiteral("WWR") : QStringLiteral("MTR");
        window->show();
        return window;
    }
    // Adds one finished line for page 1. The post() at the end matters: without it the line would
    // stay open, and the next AppendLine() would start from an unfinished one.
    static void enterUse(TFrmGspStoreManage &window, const char *start)
    {
        window.AppendLine();
        platform::DataSet &lines = window.Lines();
        lines.fieldByName(QStringLiteral("StartDate")).setValue(QString::fromLatin1(start));
        lines.fieldByName(QStringLiteral("EndDate")).setValue(QStringLiteral("2024-03-02"));
        lines.fieldByName(QStringLiteral("WorkCond")).setValue(QStringLiteral("运转正常"));
        lines.fieldByName(QStringLiteral("Checker")).setValue(QStringLiteral("P01"));
        lines.post();
    }
};

TEST_P(GspStoreManageWindow, TheHeadStoreOffersItsOwnRoomsWithoutCounters)
{
    const GspCodeNames rooms = GspShopStoreRooms(db(), 0);
    QStringList codes;
    for (const auto &room : rooms)
        codes << room.first;
    // "0shop2" is no counter: the match is case-sensitive on both backends.
    EXPECT_EQ(codes, (QStringList { QStringLiteral("01"), QStringLiteral("0shop2") }));
    EXPECT_EQ(GspShopStoreRooms(db(), 1).size(), 1);
}

TEST_P(GspStoreManageWindow, ABranchKeepsItsCounterRoomsInItsList)
{
    // A counter is left out of the head store's list, but once it is assigned to a unit it belongs
    // to that unit's list beside 02.
    db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '0Shop1')"));
    QStringList codes;
    for (const auto &room : GspShopStoreRooms(db(), 1))
        codes << room.first;
    EXPECT_EQ(codes, (QStringList { QStringLiteral("02"), QStringLiteral("0Shop1") }));

    // The unit is switched before the window is built, so its room field works for the branch from
    // the start.
    CurrentUnitSign = 1;
    auto window = open(1);
    QApplication::setActiveWindow(window.get());
    window->EdtStore->setFocus();
    QTest::keyClicks(window->EdtStore, QStringLiteral("0Shop1"));
    // Tab moves the focus on, and leaving the field turns the typed code into the room's name. The
    // code stays available through chosenCode().
    QTest::keyClick(window->EdtStore, Qt::Key_Tab);
    EXPECT_EQ(window->EdtStore->text(), QStringLiteral("东街门店柜台"));
    EXPECT_EQ(window->StoreField->chosenCode(), QStringLiteral("0Shop1"));
    window->close();
}

TEST_P(GspStoreManageWindow, TheOperatorCellShowsTheNameOfTheTypedCode)
{
    auto window = open(1);
    QApplication::setActiveWindow(window.get());
    QTableView *grid = window->DBGrid1;
    QStringList titles;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        titles << grid->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("起始日期"), QStringLiteral("终止日期"), QStringLiteral("运转情况"),
            QStringLiteral("操作人"), QStringLiteral("备注") }));
    window->AppendLine();
    // recNo() serves directly as the grid row of the line just appended, and column 3 is the
    // operator, the fourth title checked above.
    const QModelIndex cell = grid->model()->index(window->Lines().recNo(), 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    // If F2 opened no editor, the focus would still be on the grid and the keys below would go
    // there, so the test stops here.
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, QStringLiteral("P02"));
    QTest::keyClick(editor, Qt::Key_Tab);
    // The index is fetched again by row, since a model index should not be kept across changes to
    // the model.
    EXPECT_EQ(grid->model()->index(cell.row(), 3).data().toString(), QStringLiteral("李强"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Checker")).asString(), QStringLiteral("P02"));
    window->Lines().cancel();
    window->close();
}

TEST_P(GspStoreManageWindow, AnEquipmentRecordKeepsItsHeadAndAnEditIsSavedIntoIt)
{
    auto window = open(1);
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("MTR0000000001"));
    window->EdtStore->setText(QStringLiteral("01"));
    // setText() moves no focus, so the check that normally runs on leaving the field is called by
    // hand. Afterwards the edit shows the name, while the save below still writes code 01.
    window->StoreField->checkTyped();
    EXPECT_EQ(window->EdtStore->text(), QStringLiteral("中心库"));
    window->EdtEquipName->setText(QStringLiteral("除湿机"));
    window->EdtStandard->setText(QStringLiteral("CH-150"));
    enterUse(*window, "2024-03-01");
    enterUse(*window, "2024-03-02");
    window->ClickAdd();
    // Both lines carry the same number and head. The second one starts on 2024-03-02 but is
    // counted too, so HappenDate does not come from a line's start date.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sMaintainEquip WHERE GspNo = 'MTR0000000001' AND "
                                         "StoreNo = '01' AND EquipName = ? AND HappenDate = '2024-03-01'"),
                      { QStringLiteral("除湿机") })
                  .toInt(),
        2);
    window->LoadRecord(
        { QStringLiteral("MTR0000000001"), 0, QStringLiteral("2024-03-01"), QStringLiteral("guanliyuan") });
    EXPECT_EQ(window->StoreField->chosenCode(), QStringLiteral("01"));
    EXPECT_EQ(window->EdtStandard->text(), QStringLiteral("CH-150"));
    const QModelIndex operatorCell = window->DBGrid1->model()->index(0, 3);
    EXPECT_EQ(operatorCell.data().toString(), QStringLiteral("张敏")) << "the cell names the operator";
    // The display role gives the name and the edit role the stored code, so an opened editor
    // starts from P01 and not from the name.
    EXPECT_EQ(operatorCell.data(Qt::EditRole).toString(), QStringLiteral("P01"));

    // An edit left open is saved into the loaded record when closing says 确定.
    window->ClickEdit();
    enterUse(*window, "2024-03-03");
    // The answer has to be queued before close(), because the question is asked while the window
    // is closing.
    answer({ 1 });
    window->close();
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("数据是否存盘？"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sMaintainEquip")).toInt(), 3);
    // Two saved lines plus the new one make three rows, and a single distinct number shows that
    // the edit went into the loaded record instead of opening a second one.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT GspNo) FROM sMaintainEquip")).toInt(), 1);
}

TEST_P(GspStoreManageWindow, ANewReadingTakesTheLoginDate)
{
    auto window = open(0);
    window->AppendLine();
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(window->Lines().recNo(), 1));
    // Nothing has been typed into the line, so the date can only have been filled in by the
    // window.
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("WriteDate")).asString(), LoginDate);
    window->Lines().cancel();
    window->close();
}

INSTANTIATE_ON_BOTH_BACKENDS(GspStoreManageWindow);

} // namespace
