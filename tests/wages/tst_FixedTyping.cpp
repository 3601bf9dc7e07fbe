/*
 * Drives the asset windows with mouse and key events and compares what they show with what reaches
 * the database. Keys go to whichever widget has the focus, so a test first brings its window up
 * with showActive() and clicks a field or cell before typing. Cards are inserted straight into the
 * tables by addCard(), and balance() reads the depreciation calculated for them. Globals such as
 * PeriodYear, PeriodNumber and FormMode are set before a window is built. A second suite, on a
 * different fixture, looks at the preset chart of accounts and at choosing a subject from it.
 */
#include "FixedWindowFixture.h"

#include "wages/FixedGrid.h"
#include "wages/UntFixedList.h"
#include "wages/UntFixedMethod.h"
#include "wages/UntFixedReport.h"

#include "core/KvPanel.h"
#include "core/UntPrintProgress.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// The asset windows driven by real clicks and keys.
class FixedTypingTest : public FixedWindowTest
{
protected:
    // Without an active window the application has no focus widget, and type() and key() would
    // have nothing to send to. The wait lasts a second at most and its result is dropped, so
    // running out of time does not itself fail the test.
    static void showActive(QWidget &window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window, 1000);
    }

    // A click, and the moment a user takes before the next key.
    static void click(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        // Lets events posted by the click run before the next step looks at the widgets.
        QApplication::processEvents();
    }

    // The focus is looked up again for each character, because a key can move it: the first key on
    // a table cell may open an editor, and the rest of the text belongs there.
    static void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    // visualRect gives viewport coordinates, hence the events go to the viewport and not to the
    // view. The row has to exist and be scrolled into sight. With twice set, a double click
    // follows the single one.
    static void clickCell(QTableView *view, int row, int column, bool twice = false)
    {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The header has a viewport of its own. The point is the middle of the section, with
    // horizontal scrolling already counted in by sectionViewportPosition.
    static void clickTitle(QTableView *view, int column)
    {
        QHeaderView *header = view->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }

    // Sorting moves the rows, so tests find a card by its number in column 0 and not by a fixed
    // row. Blanks around the shown text are ignored; -1 means that the card is not in the table.
    static int rowOf(QTableView *view, const QString &cardCode)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, 0).data().toString().trimmed() == cardCode)
                return row;
        return -1;
    }

    // Inserts the card without the checks of the card window. The cost fills StanMoney, AlterDep
    // and CutAlterDep alike, with nothing depreciated yet, and the card begins in January 2024,
    // ahead of the period 3 that balance() reads. method is the stored digit: 3 is units of work,
    // 2 straight line. Returns the FixedCardID that balance() takes. Text goes through fromLatin1,
    // so arguments have to stay plain Latin.
    int addCard(
        const char *code, const char *fixedCode, const char *method, const char *cost, double totalWork, int years)
    {
        // Mind the order of the values: years is bound before totalWork, the reverse of the
        // parameters.
        db().exec(QStringLiteral("INSERT INTO FixedCard (FixedCardCode, FCardYear, Period, AlterType, Init, FixedCode, "
                                 "State, FDate, BeginDate, DeptCode, UserID, MoneyCode, ExchRate, StanMoney, AlterDep, "
                                 "Deprection, AddDeprection, CutAlterDep, DepMethod, UseAge, TotalWork, NetWorth, "
                                 "ClearCost) VALUES (?, '2024', 1, 1, 0, ?, '1', '2024-01-15', '2024-01-15', '01', "
                                 "'guanliyuan', 'benweibi', 1, ?, ?, 0, 0, ?, ?, ?, ?, 0, 0)"),
            { QString::fromLatin1(code), QString::fromLatin1(fixedCode), QString::fromLatin1(cost),
                QString::fromLatin1(cost), QString::fromLatin1(cost), QString::fromLatin1(method), years, totalWork });
        return db()
            .scalar(QStringLiteral("SELECT FixedCardID FROM FixedCard WHERE FixedCardCode = ?"),
                { QString::fromLatin1(code) })
            .toInt();
    }

    // A column name cannot be bound as a value, so it is put into the text of the query; the card
    // id is bound. Year and period are fixed to those the depreciation test works in.
    QVariant balance(int card, const char *column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM FixedBalance WHERE FixedCardID = ? AND FixedYear = 2024 "
                                          "AND FixedPeriod = 3")
                               .arg(QLatin1String(column)),
            { card });
    }
};

// Editing an entry that no card uses and giving it another entry's code is
// refused as a new entry's would be; deleting it removes that entry alone.
TEST_P(FixedTypingTest, AnEditedCatalogueEntryCannotTakeAnothersCodeAndItsDeletionRemovesOnlyIt)
{
    TFrmFixedList catalogue;
    showActive(catalogue);
    QTableView *list = catalogue.List->view();
    // The steps below rely on B1 being in the first row, so the test stops here if it is not.
    ASSERT_EQ(list->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("B1"));
    // The double click opens the entry in the form.
    clickCell(list, 0, 0, true);
    ASSERT_EQ(catalogue.EdtCode->text(), QStringLiteral("B1"));
    click(catalogue.EdtCode);
    // Selects the old code, so that typing replaces B1 instead of adding to it.
    QTest::keyClick(catalogue.EdtCode, Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("A1"));
    // The prompt comes up during the click itself, so its answer has to be ready beforehand.
    answer({ 1 });
    click(catalogue.PanNew); // 保 存(&A)
    EXPECT_EQ(
        platform::PromptSeam::shownTexts().value(0), QStringLiteral("对不起，您输入的资产编码重复，请重新输入！"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FixedList WHERE FixedCode = 'A1'")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FixedName FROM FixedList WHERE FixedCode = 'B1'")).toString(),
        QStringLiteral("仓库"));

    answer({ 1 }); // 您真的决定删除这条固定资产吗？
    // A1 was the last code typed into the form. Deletion has to go by the entry that was opened:
    // going by the typed code would remove 货车 instead of 仓库.
    click(catalogue.PanDelete);
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM FixedList WHERE FixedName = '仓库'")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FixedName FROM FixedList WHERE FixedCode = 'A1'")).toString(),
        QStringLiteral("货车"));
}

// The work of a units-of-work row is typed until the row is calculated; the
// titles sort the table.
TEST_P(FixedTypingTest, DepreciationTableTakesWorkUntilARowIsCalculatedAndSortsByItsTitles)
{
    PeriodYear = 2024;
    PeriodNumber = 3;
    // The cost of 1000 over a total work of 100 makes 10 for each unit of work.
    const int work = addCard("2024000001", "A1", "3", "1000", 100, 0);
    addCard("2024000002", "B1", "2", "120", 0, 1);
    TFrmFixedReport table;
    showActive(table);
    QTableView *grid = table.DBGrid;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The table opens sorted by card number, highest first, which puts 2024000002 on top.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("卡片编号▼"));
    EXPECT_EQ(rowOf(grid, QStringLiteral("2024000002")), 0);

    clickTitle(grid, 6); // 固资原值
    // The mark moves to the title clicked, and a first click sorts upwards. The costs are compared
    // as numbers: 120 comes before 1000, whereas as text 1000 would come first.
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("固资原值▲"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("卡片编号"));
    EXPECT_EQ(rowOf(grid, QStringLiteral("2024000002")), 0);
    // A second click on the same title turns the order round.
    clickTitle(grid, 6);
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("固资原值▼"));
    EXPECT_EQ(rowOf(grid, QStringLiteral("2024000001")), 0);

    // A straight-line row takes no work.
    clickCell(grid, rowOf(grid, QStringLiteral("2024000002")), 9);
    type(QStringLiteral("7"));
    key(Qt::Key_Return);
    clickCell(grid, rowOf(grid, QStringLiteral("2024000001")), 9);
    type(QStringLiteral("30"));
    // Return ends the editing, so the 30 is in the row before the calculation starts.
    key(Qt::Key_Return);
    click(table.PanelCount);
    EXPECT_EQ(balance(work, "NowWork").toDouble(), 30);
    // 1000 / 100 x 30 = 300.
    EXPECT_EQ(cur(balance(work, "NowDeprection").toString().toLatin1().constData()), cur("300"));

    // Calculated: the row is final here.
    const int row = rowOf(grid, QStringLiteral("2024000001"));
    clickCell(grid, row, 9);
    // Had this been taken, the work would be 50 and the depreciation 500 after the second
    // calculation.
    type(QStringLiteral("50"));
    key(Qt::Key_Return);
    click(table.PanelCount);
    EXPECT_EQ(balance(work, "NowWork").toDouble(), 30);
    // The row is looked up anew, since calculating may have reloaded the table.
    EXPECT_EQ(grid->model()->index(rowOf(grid, QStringLiteral("2024000001")), 9).data().toDouble(), 30);
    EXPECT_EQ(cur(balance(work, "NowDeprection").toString().toLatin1().constData()), cur("300"));
}

// The price tracking gathers its rows behind the wait window, its owner
// disabled meanwhile.
TEST_P(FixedTypingTest, PriceTrackingShowsTheWaitWindowWhileItGathersThePrices)
{
    // An event filter on the application sees the events of its widgets, including those of
    // windows that the test has no variable for yet. It notes the hint whenever the wait window
    // shows and the state of the owner when it hides.
    struct Seen : QObject
    {
        QStringList hints;
        // Starts as true, so that a wait window that never hides fails the check as well.
        bool ownerEnabled = true;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched == FrmPrintProgress)
                hints << FrmPrintProgress->LabHint->text();
            // Closed before its owner is enabled again.
            if (event->type() == QEvent::Hide && watched == FrmPrintProgress) {
                // The owner is found by its object name because its constructor is still running
                // at this point.
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (window->objectName() == QLatin1String("FrmFixedMethod"))
                        ownerEnabled = window->isEnabled();
            }
            // Only watches; false passes the event on to its receiver.
            return false;
        }
    } seen;
    // The prices are gathered inside the constructor, so the filter has to be in place before the
    // window is built and can go right after.
    qApp->installEventFilter(&seen);
    FormMode = 12;
    {
        TFrmFixedMethod prices;
        qApp->removeEventFilter(&seen);
        // Exactly one showing, with this text.
        EXPECT_EQ(seen.hints, QStringList { QStringLiteral("正在查询，请稍等...") });
        EXPECT_FALSE(seen.ownerEnabled);
        EXPECT_TRUE(prices.isEnabled());
        // The window object is kept after use and merely hidden; the pointer is checked before it
        // is followed.
        ASSERT_NE(FrmPrintProgress, nullptr);
        EXPECT_FALSE(FrmPrintProgress->isVisible());
        EXPECT_EQ(prices.ComboBoxShop->itemText(0), QStringLiteral("所有店"));
    }
    qApp->removeEventFilter(&seen);
}

// The cost is typed where the card's currency puts it; the fields filled for
// the clerk look it and take no typing; the currency shows its name.
TEST_P(FixedTypingTest, CardCostGoesToItsInputFieldAndReadOnlyFieldsLookSo)
{
    FormMode = 0;
    TFrmNewFixed card;
    showActive(card);
    QTabBar *tabs = card.Pages->tabBar();
    // The cost fields are on the second page, which has to be in front before they can be clicked.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(card.Pages->currentIndex(), 1);
    EXPECT_EQ(card.EdtMoney->text(), QStringLiteral("人民币"));
    click(card.EdtMoney);
    EXPECT_EQ(card.EdtMoney->text(), QStringLiteral("人民币")) << "no raw code in the field";

    // The base colour of a field open for input, taken now as the reference because this same
    // field is locked later, once the currency is foreign.
    const QColor entry = card.EdtStanMoney->palette().color(QPalette::Active, QPalette::Base);
    // A disabled widget is painted from the Disabled group of its palette, so that is where the
    // colour of EdtAmount is read. The begin date and the rate are compared in the Active group.
    EXPECT_NE(card.EdtAmount->palette().color(QPalette::Disabled, QPalette::Base), entry);
    EXPECT_NE(card.EdtBeginDate->palette().color(QPalette::Active, QPalette::Base), entry);
    EXPECT_NE(card.EdtRate->palette().color(QPalette::Active, QPalette::Base), entry);
    EXPECT_EQ(card.LabStanMoney->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_NE(card.LabAmount->palette().color(QPalette::WindowText), QColor(Qt::black));

    click(card.EdtAmount);
    // In the home currency the amount is filled from the base cost, and a click must not even
    // bring the focus to it.
    EXPECT_FALSE(card.EdtAmount->hasFocus());
    click(card.EdtStanMoney);
    type(QStringLiteral("120"));
    // Leaving the field formats the cost and carries it over: at a rate of 1 and with no
    // depreciation, amount and net value are 120.00 too.
    key(Qt::Key_Tab);
    EXPECT_EQ(card.EdtStanMoney->text(), QStringLiteral("120.00"));
    EXPECT_EQ(card.EdtAmount->text(), QStringLiteral("120.00"));
    EXPECT_EQ(card.EdtNetValue->text(), QStringLiteral("120.00"));

    const QString begin = card.EdtBeginDate->text();
    click(card.EdtBeginDate);
    type(QStringLiteral("20200101"));
    EXPECT_EQ(card.EdtBeginDate->text(), begin);

    // A foreign currency: its cost is typed, the base cost follows.
    click(card.EdtMoney);
    type(QStringLiteral("USD"));
    // Leaving the field resolves the typed code: the text turns into the currency's name, the rate
    // of 7 comes with it, and the two cost fields swap roles.
    key(Qt::Key_Tab);
    EXPECT_EQ(card.EdtMoney->text(), QStringLiteral("美元"));
    EXPECT_EQ(card.EdtRate->text(), QStringLiteral("7"));
    EXPECT_TRUE(card.EdtAmount->isEnabled());
    EXPECT_FALSE(card.EdtStanMoney->isEnabled());
    EXPECT_EQ(card.LabAmount->palette().color(QPalette::WindowText), QColor(Qt::black));
    click(card.EdtAmount);
    // End followed by Shift+Home selects the text, so that 10 replaces the former amount.
    QTest::keyClick(card.EdtAmount, Qt::Key_End);
    QTest::keyClick(card.EdtAmount, Qt::Key_Home, Qt::ShiftModifier);
    type(QStringLiteral("10"));
    key(Qt::Key_Tab);
    // 10 x 7 = 70.00.
    EXPECT_EQ(card.EdtStanMoney->text(), QStringLiteral("70.00"));
    EXPECT_NE(card.EdtStanMoney->palette().color(QPalette::Disabled, QPalette::Base), entry);
}

INSTANTIATE_ON_BOTH_BACKENDS(FixedTypingTest);

// A fresh account set's chart of accounts holds the fixed-asset subjects
// that the catalogue asks for.
class FreshChartTest : public WagesWindowTest
{
};

TEST_P(FreshChartTest, TheCatalogueFindsThePresetFixedAssetSubjectsByTheirCodes)
{
    // Sorted by code, so index 0 is 1501 and index 1 is 1502; the size is asserted before either
    // is read.
    const auto subject = db().select(QStringLiteral("SELECT SubjectName, DetailFlag, DirectionFlag FROM SubjectFile "
                                                    "WHERE SubjectCode IN ('1501', '1502') ORDER BY SubjectCode"));
    ASSERT_EQ(subject.size(), 2u);
    EXPECT_EQ(subject[0].value(0).toString(), QStringLiteral("固定资产"));
    EXPECT_EQ(subject[1].value(0).toString(), QStringLiteral("累计折旧"));
    EXPECT_EQ(subject[1].value(2).toInt(), -1) << "a credit balance";

    TFrmFixedList catalogue;
    catalogue.show();
    QApplication::setActiveWindow(&catalogue);
    (void)QTest::qWaitForWindowActive(&catalogue, 1000);
    // Opens the blank form for a new entry, where the subject field can be clicked.
    catalogue.PanNewClick();
    QTest::mouseClick(catalogue.EdtFixedAccount, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1501"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The field shows the name of the subject while chosenCode() keeps the code typed.
    EXPECT_EQ(catalogue.EdtFixedAccount->text(), QStringLiteral("固定资产"));
    EXPECT_EQ(catalogue.fixedAccountField()->chosenCode(), QStringLiteral("1501"));
}

INSTANTIATE_ON_BOTH_BACKENDS(FreshChartTest);
