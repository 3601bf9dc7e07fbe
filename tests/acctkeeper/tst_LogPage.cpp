/*
 * Drives the log page of the main window through clicks, keys and menu actions, over two
 * registered accounts with two log rows each. The tests open the page with RunAccountAction(6) and
 * compare what the grid shows with what the table holds. A custom search leaves a filter in the
 * main window, which refreshing and clearing the shown rows use again. Handlers for modal dialogs
 * and answers to prompts are set up before the action that needs them, because the dialog runs
 * inside that call.
 */
#include "ServiceTestSupport.h"

#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/LogModel.h"
#include "acctkeeper/UntMain.h"
#include "acctkeeper/UntSetAccount.h"
#include "acctkeeper/UntSetLog.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace acctkeeper;
using acctkeeper_test::ServiceWindowTest;

namespace {

class LogPageTest : public ServiceWindowTest
{
protected:
    void SetUp() override
    {
        ServiceWindowTest::SetUp();
        // The registered names fill the account list of the filter dialog. Entry 0 stands for
        // every account, 1 is north and 2 is south, which are the indexes the tests select.
        registerAccount(master(), QStringLiteral("north"), {});
        registerAccount(master(), QStringLiteral("south"), {});
        // The character 三 occurs in one operator of each account, so a search for it crosses both
        // accounts and leaves one row in each.
        const char *rows[][3] = {{"north", "2024-03-01", "张三"},
                                 {"north", "2024-03-02", "李四"},
                                 {"south", "2024-03-01", "张三丰"},
                                 {"south", "2024-03-03", "王五"}};
        for (const auto &row : rows)
            master().exec(QStringLiteral("INSERT INTO LogFile (AccountName, LogDate, StartTime, AUser, ComputerName, "
                                         "Content) VALUES (?, ?, '09:00:00', ?, 'POS-1', '<查询>库存')"),
                          {QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2])});
    }

    // "account/operator" of the rows the grid shows.
    static QStringList grid(const TFrmMain &main)
    {
        QStringList rows;
        // Columns 0 and 4 are the account and the operator. The values come from the model as last
        // loaded, so a change made directly in the table appears here only after a refresh.
        const LogModel *model = main.logModel();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString() + QLatin1Char('/') + model->index(row, 4).data().toString();
        return rows;
    }

    // Counts in the table itself, so that a test can tell rows that were deleted from rows that a
    // filter merely hides.
    int logRows() { return master().scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile")).toInt(); }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
};

} // namespace

TEST_P(LogPageTest, ShowsTheWholeLogSortedAndMovesBetweenRows)
{
    TFrmMain main;
    main.show();
    main.RunAccountAction(6);
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 2);
    EXPECT_EQ(grid(main), (QStringList{QStringLiteral("north/张三"), QStringLiteral("north/李四"),
                                       QStringLiteral("south/张三丰"), QStringLiteral("south/王五")}));
    const LogModel *model = main.logModel();
    const char *titles[] = {"帐套名称", "日期", "开始时间", "结束时间", "操作员", "机器名称", "内容"};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(titles[column]));
    EXPECT_EQ(main.DBGridLog->columnWidth(0), 175);
    EXPECT_EQ(main.DBGridLog->columnWidth(6), 174);
    // The colours count rows from one: model row 0 is the first, hence odd, and model row 1 is
    // even.
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), look::OddRow);
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), look::EvenRow);

    EXPECT_EQ(main.DBGridLog->currentIndex().row(), 0);
    // The first row is current after loading, and stepping back from it stays there.
    click(main.PanPrior);
    EXPECT_EQ(main.DBGridLog->currentIndex().row(), 0);
    // With four rows the last index is 3. The repeated 3 is a step past the end, which must leave
    // the current row where it is.
    for (int row : {1, 2, 3, 3}) {
        click(main.PanNext);
        EXPECT_EQ(main.DBGridLog->currentIndex().row(), row);
    }
    click(main.PanPrior);
    EXPECT_EQ(main.DBGridLog->currentIndex().row(), 2);

    // The menu is checked between press and release because it opens on the press already.
    QTest::mousePress(main.PanOption, Qt::LeftButton);
    EXPECT_TRUE(main.PopupLog->isVisible());
    main.PopupLog->hide();
    QTest::mouseRelease(main.PanOption, Qt::LeftButton);
    // The empty text belongs to the action between the two groups, as a Qt separator has no
    // caption.
    const QStringList items{QStringLiteral("清除当前记录"), QStringLiteral("清除显示记录"), QString(),
                            QStringLiteral("自定义查找"), QStringLiteral("自定义清除")};
    QStringList menu;
    for (const QAction *action : main.PopupLog->actions())
        menu << action->text();
    EXPECT_EQ(menu, items);
}

TEST_P(LogPageTest, AcceleratorsActOnTheShownPageOnly)
{
    TFrmMain main;
    main.show();
    // Qt delivers shortcuts to the active window, so the keys below would do nothing before
    // activation.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.RunAccountAction(6);
    QTest::keyClick(&main, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(main.DBGridLog->currentIndex().row(), 1);
    // Checking the page too shows that Alt+N moved the row and did not also switch to another
    // page.
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 2);
    QTest::keyClick(&main, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(main.DBGridLog->currentIndex().row(), 0);
    QTest::keyClick(&main, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), main.PanHelp);

    main.RunAccountAction(1);
    // The same window now shows another page, where Alt+D must start action 3. The title proves
    // which dialog was opened.
    onModal<TFrmSetAccount>([](TFrmSetAccount &d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("删除帐套")); });
    QTest::keyClick(&main, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(main.runningAction(), 3);
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);
}

TEST_P(LogPageTest, ClearCurrentTakesOnlyTheCurrentRow)
{
    TFrmMain main;
    main.show();
    main.RunAccountAction(6);
    // Makes row 1 current, so the deletion must take north/李四 and not simply the first row.
    click(main.PanNext);
    main.MiClearCurrent->trigger();
    EXPECT_EQ(grid(main), (QStringList{QStringLiteral("north/张三"), QStringLiteral("south/张三丰"),
                                       QStringLiteral("south/王五")}));
    // Empties the table behind the window's back and reloads it. With no current row the menu
    // action must do nothing and show no message.
    master().exec(QStringLiteral("DELETE FROM LogFile"));
    main.PanRefreshClick();
    main.MiClearCurrent->trigger();
    EXPECT_TRUE(grid(main).isEmpty());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_P(LogPageTest, CustomSearchIsKeptForRefreshAndClearShown)
{
    TFrmMain main;
    main.show();
    main.RunAccountAction(6);
    onModal<TFrmSetLog>([](TFrmSetLog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("自定义查找"));
        QStringList entries;
        for (int i = 0; i < d.ComboAccount->count(); ++i)
            entries << d.ComboAccount->itemText(i);
        EXPECT_EQ(entries, (QStringList{allAccountsEntry(), QStringLiteral("north"), QStringLiteral("south")}));
        EXPECT_EQ(d.ComboAccount->currentIndex(), 0);
        // Selects south, which matches two of the four rows.
        d.ComboAccount->setCurrentIndex(2);
        QTest::mouseClick(d.PanOk, Qt::LeftButton);
    });
    main.MiFind->trigger();
    EXPECT_EQ(grid(main), (QStringList{QStringLiteral("south/张三丰"), QStringLiteral("south/王五")}));
    // This row bypasses the window. Refreshing finds it through the kept filter, so the grid grows
    // from two rows to three and still leaves out north.
    master().exec(QStringLiteral("INSERT INTO LogFile (AccountName, LogDate, StartTime) VALUES ('south', '2024-03-04', 'x')"));
    click(main.PanRefresh);
    EXPECT_EQ(grid(main).size(), 3);

    // A custom clear that is cancelled changes nothing, the kept filter included.
    onModal<TFrmSetLog>([](TFrmSetLog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("自定义清除"));
        QTest::mouseClick(d.PanCancel, Qt::LeftButton);
    });
    main.MiClear->trigger();
    // Four seeded rows and the inserted one are all still there after the cancelled clear.
    EXPECT_EQ(logRows(), 5);
    // Deletes by the kept filter: the three south rows go, and two of the five remain.
    main.MiClearShown->trigger();
    EXPECT_TRUE(grid(main).isEmpty());
    EXPECT_EQ(logRows(), 2);

    // Opening the page again reads the whole log without dropping the kept filter. Had the filter
    // been applied, the grid would be empty, as no south row is left.
    main.RunAccountAction(6);
    EXPECT_EQ(grid(main), (QStringList{QStringLiteral("north/张三"), QStringLiteral("north/李四")}));
    EXPECT_TRUE(main.keptFilter().has_value());
}

TEST_P(LogPageTest, ConfirmedCustomClearShowsTheRestAndDropsTheKeptFilter)
{
    TFrmMain main;
    main.show();
    main.RunAccountAction(6);
    onModal<TFrmSetLog>([](TFrmSetLog &d) {
        d.ComboAccount->setCurrentIndex(1);
        QTest::mouseClick(d.PanOk, Qt::LeftButton);
    });
    main.MiFind->trigger();
    ASSERT_EQ(grid(main).size(), 2);
    onModal<TFrmSetLog>([](TFrmSetLog &d) {
        // The account stays on the entry for every account, so this clear reaches beyond the north
        // rows on display and takes 张三 and 张三丰.
        d.EditUser->setText(QStringLiteral("三"));
        QTest::mouseClick(d.PanOk, Qt::LeftButton);
    });
    main.MiClear->trigger();
    // With the north filter still in force only north/李四 would be shown. Both remaining rows
    // appear because the clear dropped it, and the refresh below must not bring it back.
    EXPECT_FALSE(main.keptFilter().has_value());
    const QStringList rest{QStringLiteral("north/李四"), QStringLiteral("south/王五")};
    EXPECT_EQ(grid(main), rest);
    click(main.PanRefresh);
    EXPECT_EQ(grid(main), rest);
    // Without a kept filter the shown rows are the whole log, so the table ends up empty.
    main.MiClearShown->trigger();
    EXPECT_EQ(logRows(), 0);
}

TEST_P(LogPageTest, FilterDialogRefusesFiltersAndKeepsItsFieldsClean)
{
    TFrmSetLog d;
    d.prepare(1, {QStringLiteral("north")});
    d.show();
    // Answers the message box that refuses the empty form. A refusal leaves the dialog open for
    // correction.
    answer(1);
    QTest::mouseClick(d.PanOk, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());

    // An invalid QVariant stands for a cancelled picker, which must leave the field as it was.
    answer(QVariant());
    d.BtnStartDate->click();
    EXPECT_TRUE(d.EditStartDate->text().isEmpty());
    answer(QStringLiteral("2024-03-10"));
    d.BtnStartDate->click();
    answer(QStringLiteral("2024-03-01"));
    d.BtnEndDate->click();
    answer(1);
    QTest::mouseClick(d.PanOk, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    // Each picker opens on its field's date, today for an empty field.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("请输入条件！"), GetTodayText(), GetTodayText(), GetTodayText(),
                                    QStringLiteral("起始日期不能大于终止日期！")}));
    // The end field now holds a date, so its picker must open on 2024-03-01 and not on today. The
    // new choice then replaces it.
    answer(QStringLiteral("2024-03-12"));
    d.BtnEndDate->click();
    EXPECT_EQ(shown().last(), QLatin1String("2024-03-01"));
    EXPECT_EQ(d.EditEndDate->text(), QLatin1String("2024-03-12"));

    // Blanks, double quotes and vertical bars are dropped while typing, so five of the characters
    // below never all arrive: a "b|c becomes abc.
    QTest::keyClicks(d.EditUser, QStringLiteral("a \"b|c"));
    QTest::keyClicks(d.EditComputer, QStringLiteral("POS 1|"));
    EXPECT_EQ(d.EditUser->text(), QLatin1String("abc"));
    EXPECT_EQ(d.EditComputer->text(), QLatin1String("POS1"));
    EXPECT_EQ(d.EditContent->maxLength(), 60);
    EXPECT_EQ(d.EditUser->maxLength(), 12);
    // Clearing empties the five text fields but leaves the chosen account. That account alone is a
    // sufficient condition, so the next confirmation closes the dialog with north as the filter's
    // single value.
    d.ComboAccount->setCurrentIndex(1);
    QTest::mouseClick(d.PanClear, Qt::LeftButton);
    for (QLineEdit *edit : {d.EditStartDate, d.EditEndDate, d.EditUser, d.EditContent, d.EditComputer})
        EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(d.ComboAccount->currentText(), QLatin1String("north"));
    QTest::mouseClick(d.PanOk, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    ASSERT_TRUE(d.filter().has_value());
    EXPECT_EQ(d.filter()->values, QVariantList{QStringLiteral("north")});
}

INSTANTIATE_ON_BOTH_BACKENDS(LogPageTest);
