/*
 * Checks the monthly sales and purchase analysis, first at the level of its procedures and then
 * through its window and ledger. GetSearchItemExec stores the criteria under a key, then
 * MonthSellExec or MonthStockExec fills MonthSell under that same key, so the criteria call has to
 * come first. The window tests put TFrmSearchItem::Runner in place of the user: it works the
 * dialog's real controls and returns its result. From there the rows are followed into the grid,
 * the ledger and the bills that the ledger opens. The window tests also depend on process-wide
 * globals that their fixture fills.
 */
#include "tests/queries/AnalysisFixture.h"

#include "core/GridTitleSort.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/TempTable.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "queries/MonthSell.h"
#include "queries/SearchItem.h"
#include "queries/UntMonthSell.h"
#include "queries/UntSearchItem.h"
#include "queries/UntSellDetail.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using namespace analysis_tests;

namespace {

// Ends up in the ComputerName column. It ties criteria and result rows together, so both calls of
// a test must pass the same key.
const QString Key = QStringLiteral("PC1_MonthSell");

// Two whole months, so a ware sold in both gets two Month rows beside its single NoMonth row. The
// kind has to suit the procedure that follows: the purchase test changes it to Stock before
// calling MonthStockExec.
SearchItemRow Range(const QString &billKind = QStringLiteral("Z"))
{
    SearchItemRow row;
    row.kind = QStringLiteral("Sell");
    row.dateFrom = QStringLiteral("2005-03-01");
    row.dateTo = QStringLiteral("2005-04-30");
    row.billKind = billKind;
    return row;
}

// The row count is kept beside the sums because a doubled or missing row could otherwise hide
// behind a plausible total.
struct Totals
{
    double numb = 0;
    double amount = 0;
    int rows = 0;
};

// An aggregate without GROUP BY returns one row even when nothing matches, so front() is valid for
// an unknown ware and the NULL sums read as 0.
Totals Sum(Connection &db, const QString &type, const QString &ware, const QString &amountColumn = "PaymentAndTax")
{
    // A column name cannot be a bound parameter, so it is put into the text with arg. The key,
    // type and ware are bound, so a code such as B%1 arrives unchanged.
    const auto rows = db.select(QStringLiteral("SELECT SUM(Numb), SUM(%1), COUNT(*) FROM MonthSell "
                                               "WHERE ComputerName = ? AND Type = ? AND WareCode = ?")
                                    .arg(amountColumn),
        { Key, type, ware });
    return { rows.front().value(0).toDouble(), rows.front().value(1).toDouble(), rows.front().value(2).toInt() };
}

} // namespace

TEST(GridTitleSort, ClicksToggleOneMark)
{
    GridTitleSort sort(QStringLiteral("WareCode"));
    // The starting order carries no mark. Column -1 means that no title has been clicked yet.
    EXPECT_EQ(sort.markedColumn(), -1);
    EXPECT_EQ(sort.title(1, QStringLiteral("货品编码")), QStringLiteral("货品编码"));
    // The rows are successive clicks on one object, so their order matters. Repeated clicks on
    // column 5 go up, down, up; moving to column 1 starts upward again, and so does coming back to
    // column 5. The last row shows that the field name is kept in the case it was given.
    const struct
    {
        int column;
        const char *field;
        const char *order;
        const char *mark;
    } clicks[] = {
        { 5, "PaymentAndTax", "PaymentAndTax", "▲" },
        { 5, "PaymentAndTax", "PaymentAndTax DESC", "▼" },
        { 5, "PaymentAndTax", "PaymentAndTax", "▲" },
        { 1, "WareCode", "WareCode", "▲" },
        { 5, "paymentandtax", "paymentandtax", "▲" },
    };
    for (const auto &click : clicks) {
        sort.click(click.column, QString::fromLatin1(click.field));
        EXPECT_EQ(sort.orderText(), QString::fromLatin1(click.order)) << click.order;
        EXPECT_EQ(sort.title(click.column, QStringLiteral("T")), QStringLiteral("T") + QString::fromUtf8(click.mark));
        // The column that was not clicked must have lost its mark, which is what keeps the marks
        // down to one.
        EXPECT_EQ(sort.title(click.column == 1 ? 5 : 1, QStringLiteral("T")), QStringLiteral("T"));
    }
}

class MonthSellTest : public AnalysisTest
{
};

// Returns count negative in both quantity and amount, so the single NoMonth row must equal the sum
// of the two Month rows. A difference would mean that one of the two groupings took in other
// lines.
TEST_P(MonthSellTest, NoMonthRowEqualsItsPeriodsAndReturnsSubtract)
{
    GetSearchItemExec(db(), Key, Range());
    MonthSellExec(db(), Key);
    const Totals whole = Sum(db(), QStringLiteral("NoMonth"), QStringLiteral("A01"));
    const Totals months = Sum(db(), QStringLiteral("Month"), QStringLiteral("A01"));
    EXPECT_EQ(whole.rows, 1);
    EXPECT_EQ(months.rows, 2);
    EXPECT_DOUBLE_EQ(whole.numb, 14); // 10 + 5 - 2 returned + 1 consignment settled
    // 204.6 sold less 44.0 returned leaves 160.6, and over 14 units the average price is about
    // 11.4714. The average is checked only to 1e-4, more loosely than the sums.
    EXPECT_NEAR(whole.amount, 204.6 - 44.0, 1e-6);
    EXPECT_DOUBLE_EQ(months.numb, whole.numb);
    EXPECT_NEAR(months.amount, whole.amount, 1e-6);
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT AverPrice FROM MonthSell WHERE ComputerName = ? AND "
                                           "Type = 'NoMonth' AND WareCode = 'A01'"),
                        { Key })
                    .toDouble(),
        160.6 / 14, 1e-4);
    // The reversed bill and its red copy add nothing.
    EXPECT_DOUBLE_EQ(Sum(db(), QStringLiteral("NoMonth"), QStringLiteral("B%1")).numb, 7);

    // Running again replaces the key's rows.
    MonthSellExec(db(), Key);
    EXPECT_EQ(Sum(db(), QStringLiteral("NoMonth"), QStringLiteral("A01")).rows, 1);
}

// Each pass replaces the criteria and rows of the same key. Z counts the formal 14, C the draft
// 100, and Q both, 14 + 100 = 114.
TEST_P(MonthSellTest, BillStateChoosesFormalDraftsOrAll)
{
    const struct
    {
        const char *kind;
        double numb;
    } cases[] = { { "Z", 14 }, { "C", 100 }, { "Q", 114 } };
    for (const auto &c : cases) {
        GetSearchItemExec(db(), Key, Range(QString::fromLatin1(c.kind)));
        MonthSellExec(db(), Key);
        EXPECT_DOUBLE_EQ(Sum(db(), QStringLiteral("NoMonth"), QStringLiteral("A01")).numb, c.numb) << c.kind;
    }
}

// Typed text is searched for as part of a value, ignoring case, and the SQL wildcards in it stand
// for themselves. With % or _ read as a wildcard, those cases would find both wares instead of
// one, and 1_0 would match the summary containing 100 instead of nothing.
TEST_P(MonthSellTest, TypedCriteriaMatchLiterallyWithoutCase)
{
    const struct
    {
        const char *ware;
        const char *docket;
        const char *corp;
        int rows;
    } cases[] = {
        { "a01", "", "", 1 },
        { "阿莫", "", "", 1 },
        { "%", "", "", 1 },
        { "_", "", "", 1 },
        { "B%", "", "", 1 },
        { "", "100%'_", "", 1 },
        { "", "0%'", "", 1 },
        { "", "1_0", "", 0 },
        { "", "", "仁和", 2 },
        { "", "", "c0", 2 },
        { "x", "", "", 0 },
    };
    // Starting from a fresh Range() each time keeps one case's text from narrowing the next.
    for (const auto &c : cases) {
        SearchItemRow row = Range();
        row.ware = QString::fromUtf8(c.ware);
        row.docket = QString::fromUtf8(c.docket);
        row.corp = QString::fromUtf8(c.corp);
        GetSearchItemExec(db(), Key, row);
        MonthSellExec(db(), Key);
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM MonthSell WHERE ComputerName = ? AND Type = 'NoMonth'"),
                    { Key })
                .toInt(),
            c.rows)
            << c.ware << " / " << c.docket << " / " << c.corp;
    }
}

// Purchases land in the same MonthSell table, but their average comes from PaymentForGoods, the
// amount before tax: 96 / 16 = 6.
TEST_P(MonthSellTest, PurchasesAveragePriceWithoutTax)
{
    SearchItemRow row = Range();
    row.kind = QStringLiteral("Stock");
    GetSearchItemExec(db(), Key, row);
    MonthStockExec(db(), Key);
    const Totals whole = Sum(db(), QStringLiteral("NoMonth"), QStringLiteral("A01"), QStringLiteral("PaymentForGoods"));
    EXPECT_DOUBLE_EQ(whole.numb, 16);
    EXPECT_NEAR(whole.amount, 96, 1e-6);
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT AverPrice FROM MonthSell WHERE ComputerName = ? AND "
                                           "Type = 'NoMonth'"),
                        { Key })
                    .toDouble(),
        6, 1e-6);
}

INSTANTIATE_ON_BOTH_BACKENDS(MonthSellTest);

class MonthSellWindowTest : public AnalysisTest
{
protected:
    // The windows read their database, user and period from globals, so these must be set before a
    // window is built. The first criteria dialog then proposes the first day of period 3 of 2005
    // up to the login date. release() hands the data module to the raw global, which TearDown
    // deletes.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        DM = testing_support::OpenTestDataModule(testDb()).release();
        AccountSetName = testDb().accountSetName();
        CurrentUserName = QStringLiteral("张三");
        PeriodYear = 2005;
        PeriodNumber = 3;
        LoginDate = QStringLiteral("2005-04-30");
    }
    void TearDown() override
    {
        // Runner is static and a test's lambda may hold references to its locals, so it is cleared
        // before another test can call it.
        TFrmSearchItem::Runner = {};
        delete DM;
        DM = nullptr;
        AnalysisTest::TearDown();
    }
    // Counts the whole table whatever the key, so a result of 0 also shows that nothing was left
    // under some other key.
    int count(const QString &table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    int logRows() { return master().scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile")).toInt(); }
};

// Text is typed before cancelling to show that it goes nowhere: no criteria row, no result row, no
// log entry, no prompt, and the shared SearchWare stays empty.
TEST_P(MonthSellWindowTest, CancelledCriteriaOpenNothing)
{
    // The log is compared with its earlier count because it may already hold entries.
    const int logs = logRows();
    TFrmSearchItem::Runner = [](TFrmSearchItem &dialog) {
        dialog.EditWare->setText(QStringLiteral("A01"));
        dialog.PanelCancel->click();
        return dialog.result();
    };
    TFrmMonthSell window;
    EXPECT_FALSE(window.OpenWithCriteria());
    EXPECT_EQ(count(QStringLiteral("MonthSell")), 0);
    EXPECT_EQ(count(QStringLiteral("SearchItem")), 0);
    EXPECT_EQ(logRows(), logs);
    EXPECT_TRUE(SearchWare.isEmpty());
    EXPECT_TRUE(platform::PromptSeam::shownTexts().isEmpty());
}

TEST_P(MonthSellWindowTest, FillsSortsAndRemovesItsRowsOnEsc)
{
    QStringList firstDates;
    TFrmSearchItem::Runner = [&firstDates](TFrmSearchItem &dialog) {
        firstDates << dialog.EditFirst->text() + QLatin1Char('|') + dialog.EditBillType->text() + QLatin1Char('|')
                + dialog.EditShop->text();
        dialog.PanelOk->click();
        return dialog.result();
    };
    TFrmMonthSell window;
    ASSERT_TRUE(window.OpenWithCriteria());
    EXPECT_EQ(firstDates.value(0), QStringLiteral("2005-03-01|正式单据|全部"));
    EXPECT_EQ(ReportDateTo, QStringLiteral("2005-04-30"));
    EXPECT_EQ(window.LblDate->text(), QStringLiteral("(从2005-03-01到2005-04-30)"));
    // A01 gives 14 units and 160.60, B%1 gives 7 and 77.00, which makes 21.00 and 237.60.
    EXPECT_EQ(window.LblSum->text(), QStringLiteral("总计：数量总计 21.00  金额总计 237.60"));
    EXPECT_EQ(window.ResultKey(), GetLocalComputerName() + QStringLiteral("_MonthSell"));
    window.show();
    platform::DataSet *rows = window.GridDataSet();
    ASSERT_EQ(rows->recordCount(), 2);
    rows->first();
    // The second row is made current so that the loop can tell a kept position from a jump to the
    // first row.
    rows->next(); // B%1 is current
    const QStringList expected { QStringLiteral("销售金额▲"), QStringLiteral("销售金额▼"),
        QStringLiteral("销售金额▲") };
    for (const QString &title : expected) {
        window.DBGridTitleClick(5);
        EXPECT_EQ(window.ColumnTitles().value(5), title);
        // Up and down marks are counted over all titles joined together, so a mark left on another
        // column would make the count 2.
        EXPECT_EQ(window.ColumnTitles().join(QString()).count(QStringLiteral("▲"))
                + window.ColumnTitles().join(QString()).count(QStringLiteral("▼")),
            1);
        // Sorting reorders the rows, yet the ware that was current must stay current.
        EXPECT_EQ(rows->value(QStringLiteral("WareCode")).toString(), QStringLiteral("B%1")) << title.toStdString();
        EXPECT_TRUE(window.isEnabled());
    }
    // Three clicks end on the ascending order. The case of the field name is left open, hence
    // toLower.
    EXPECT_EQ(window.OrderText().toLower(), QStringLiteral("paymentandtax"));
    rows->first();
    EXPECT_EQ(rows->value(QStringLiteral("WareCode")).toString(), QStringLiteral("B%1")); // 77.00 before 160.60
    EXPECT_EQ(count(QStringLiteral("SearchItem")), 1);

    // The next analysis opens with the criteria just accepted.
    TFrmSearchItem next;
    EXPECT_EQ(next.EditFirst->text(), QStringLiteral("2005-03-01"));

    // Closing by Esc clears both the result rows and the criteria row, so an analysis leaves
    // nothing behind in the shared tables.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(count(QStringLiteral("MonthSell")), 0);
    EXPECT_EQ(count(QStringLiteral("SearchItem")), 0);
}

TEST_P(MonthSellWindowTest, ReversedRangeIsRefusedAndEmptyResultTotalsZero)
{
    int asked = 0;
    // The refusal shows a prompt, so its answer has to be queued before the dialog runs.
    platform::PromptSeam::queueAnswer(1);
    TFrmSearchItem::Runner = [&asked](TFrmSearchItem &dialog) {
        ++asked;
        dialog.EditFirst->setText(QStringLiteral("2005-05-02"));
        dialog.EditEnd->setText(QStringLiteral("2005-05-01"));
        dialog.PanelOk->click();
        // The refused dialog stays usable, and the same run goes on with a corrected end date.
        // Equal dates are a valid one-day range, so only an end before the start is refused.
        EXPECT_FALSE(dialog.result() == QDialog::Accepted);
        dialog.EditEnd->setText(QStringLiteral("2005-05-02"));
        dialog.PanelOk->click();
        return dialog.result();
    };
    TFrmMonthSell window;
    ASSERT_TRUE(window.OpenWithCriteria());
    // One call shows that the refusal was handled inside the dialog and did not make the window
    // ask again.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(
        platform::PromptSeam::shownTexts().join(QString()).contains(QStringLiteral("起始日期不能晚于终止日期")));
    EXPECT_EQ(window.LblSum->text(), QStringLiteral("总计：数量总计 0.00  金额总计 0.00"));
    window.show();
    window.DBGridTitleClick(1); // an empty grid re-sorts
    // The first click on this column already gives the down mark, unlike the first click on column
    // 5, because the grid opens in ware code order.
    EXPECT_EQ(window.ColumnTitles().value(1), QStringLiteral("货品编码▼"));
    window.reject();
}

TEST_P(MonthSellWindowTest, LedgerListsTheRowsLinesInTheRange)
{
    TFrmSearchItem::Runner = [](TFrmSearchItem &dialog) {
        dialog.EditFirst->setText(QStringLiteral("2005-04-01"));
        dialog.PanelOk->click();
        return dialog.result();
    };
    TFrmMonthSell window;
    ASSERT_TRUE(window.OpenWithCriteria());
    // The ledger is built for the current grid row, so the ware has to be located before
    // PrepareLedger.
    ASSERT_TRUE(window.GridDataSet()->locate(QStringLiteral("WareCode"), QStringLiteral("A01")));
    const auto ledger = window.PrepareLedger();
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->windowTitle(), QStringLiteral("销售明细帐(从2005-04-01到2005-04-30)"));
    platform::DataSet *lines = ledger->GridDataSet();
    // XSD 2, XSTHD 1 and WTJSD 1 of April; the March sale and the draft stay out.
    ASSERT_EQ(lines->recordCount(), 3);
    double sold = 0;
    double back = 0;
    QStringList kinds;
    for (lines->first(); !lines->eof(); lines->next()) {
        // displayText gives the readable name of the bill kind, while value() in the next test
        // gives the stored code.
        kinds << lines->fieldByName(QStringLiteral("ListType")).displayText();
        sold += lines->value(QStringLiteral("XSNum")).toDouble();
        back += lines->value(QStringLiteral("XSTHNum")).toDouble();
    }
    // The April sale of 5 and the settled 1 make 6. The 2 returned stand in their own column and
    // are not subtracted here.
    EXPECT_DOUBLE_EQ(sold, 6);
    EXPECT_DOUBLE_EQ(back, 2);
    // Sorted because the order of the ledger's lines is not part of this check.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList { "委托结算单", "销售单", "销售退货单" }));
    ledger->reject();
    // Two wares, each with a NoMonth row and one Month row for April, make four. Closing the
    // ledger must not clear them as closing the parent does.
    EXPECT_EQ(count(QStringLiteral("MonthSell")), 2 + 2); // the parent keeps its rows
    window.reject();
}

TEST_P(MonthSellWindowTest, LedgerOpensTheBillOfTheLineByItsButtonAndAltS)
{
    TFrmSearchItem::Runner = [](TFrmSearchItem &dialog) {
        dialog.EditFirst->setText(QStringLiteral("2005-04-01"));
        dialog.PanelOk->click();
        return dialog.result();
    };
    QStringList opened;
    // These stand in for the real bill windows and record what MenuHandOver holds at the moment of
    // opening. Two openers are enough for the three lines, as the return opens in the same window
    // as the sale. They refer to the local list, so they are unregistered at the end.
    WindowRegistry::registerWindow(QStringLiteral("TFrmSellFade"),
        [&] { opened << MenuHandOver.BillListType + QString::number(MenuHandOver.BillListNo); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmTrust"),
        [&] { opened << MenuHandOver.BillListType + QString::number(MenuHandOver.BillListNo); });
    TFrmMonthSell window;
    ASSERT_TRUE(window.OpenWithCriteria());
    ASSERT_TRUE(window.GridDataSet()->locate(QStringLiteral("WareCode"), QStringLiteral("A01")));
    const auto ledger = window.PrepareLedger();
    ASSERT_TRUE(ledger);
    ledger->show();
    QApplication::setActiveWindow(ledger.get());
    // A mnemonic is delivered only to the active window, so Alt+S would be lost without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ledger.get()));
    EXPECT_EQ(ledger->PanelShow->text(), QStringLiteral("查看单据(&S)"));
    platform::DataSet *lines = ledger->GridDataSet();
    // Read from the data set before any click, so that the expected bills do not depend on the
    // selection being checked.
    QStringList expected;
    for (lines->first(); !lines->eof(); lines->next())
        expected << lines->value(QStringLiteral("ListType")).toString()
                + lines->value(QStringLiteral("ListNo")).toString();
    QTableView *grid = ledger->DBGrid;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        // Even rows use Alt+S and odd rows the button, so both ways are tried on different lines.
        if (row % 2 == 0)
            QTest::keyClick(grid, Qt::Key_S, Qt::AltModifier);
        else
            QTest::mouseClick(ledger->PanelShow, Qt::LeftButton);
        // A mnemonic clicks its button a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() > row; }, 2000)) << row;
    }
    // Comparing the whole list also catches a press that opened its bill twice, which the wait
    // above would let through.
    EXPECT_EQ(opened, expected) << "one bill per press, the line's own";
    ledger->reject();
    window.reject();
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmSellFade"));
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmTrust"));
}

INSTANTIATE_ON_BOTH_BACKENDS(MonthSellWindowTest);
