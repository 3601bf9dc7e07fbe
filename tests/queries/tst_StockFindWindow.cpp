#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PartnerCriteria.h"
#include "core/PrintRequest.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"
#include "printing/ListPrintKeys.h"
#include "printing/ListPrintStatements.h"
#include "queries/UntStockFind.h"
#include "tests/fixtures/TestDataModule.h"
#include "tests/fixtures/TestDatabase.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeWidget>

#include <functional>

namespace {

// Much of the state here is global and outlives a single test, so each test starts by setting it
// again. Windows are locals of the test body and are therefore gone before TearDown() deletes the
// data module they work with.
class StockFindWindowTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The reset comes before scripting is switched on, so nothing left by an earlier test
        // remains.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        MoneyLen = 2;
        NumberLen = 2;
        SetDecimalFormats(2, 2);
        CurrentUnitSign = 0;
        // This date lies inside the one period inserted below, so the window has a current period
        // to start from.
        LoginDate = QStringLiteral("2024-03-10");
        // The test takes ownership by release(); TearDown() has to delete it.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserName = QStringLiteral("张三");
        AccountSetName = testDb().accountSetName();
        BusinessHistoryFlag = -1;
        ApplyColorScheme(0, 0);
        // Old periods are removed so that March 2024 is the only one to be found.
        db().exec(QStringLiteral("DELETE FROM PeriodSet"));
        db().exec(QStringLiteral("INSERT INTO PeriodSet (PeriodYear, PeriodNumber, FirstDate, EndDate) VALUES "
                                 "(2024, 3, '2024-03-01', '2024-03-31')"));
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, CorpShortName, DetailFlag) VALUES "
                                 "('C1', '华东', '华东', 0), ('C10001', '仁和大药房', '仁和', 1)"));
    }

    void TearDown() override
    {
        // Deleted before the base class tears down the database it was opened on, and set to null
        // so that no stale pointer stays in the global.
        delete DM;
        DM = nullptr;
        DatabaseTest::TearDown();
    }

    // The caller owns the window. FormShow() is called directly, so the opening work runs without
    // the window being displayed.
    std::unique_ptr<TFrmStockFind> open(int mode)
    {
        // Set before the constructor runs, since the window has no parameter for its mode.
        FormMode = mode;
        auto window = std::make_unique<TFrmStockFind>();
        // An EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(window->FormShow());
        return window;
    }

    // amount is what the bill is worth and goes into PaymentAndTax; paid is what was paid with it
    // and goes into MoneySum. The statement names MoneySum first, so the bound values run partner,
    // paid, amount, the reverse of the parameters.
    void receivable(const char *kind, int number, const char *amount, const char *paid, const char *partner = "C10001")
    {
        db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, WareCode, MoneySum, "
                                 "PaymentAndTax, AgioSum, Sign, UnitSign, Lsbz) VALUES (?, ?, '2024-03-05', ?, "
                                 "'W', ?, ?, 0, '1', 0, 1)"),
            { QString::fromLatin1(kind), number, QString::fromLatin1(partner), QString::fromLatin1(paid),
                QString::fromLatin1(amount) });
    }

    // What the window hands the list print dialog.
    struct Handed
    {
        QString key;
        // Stays -1 if the print window is never opened, so a mode check then fails.
        int mode = -1;
        ListPrintRequest request;
        bool grid = false;
    };
    // Presses the print panel and returns what the print window would have found in the globals.
    static Handed printFrom(TFrmStockFind &window)
    {
        Handed handed;
        WindowRegistry::registerWindow(QStringLiteral("TFrmBasePrint"), [&handed] {
            handed = { FormKind, FormMode, BasePrintRequest, PrintGrid != nullptr };
            BasePrintRequest.clearInputs();
        });
        window.PanelPrintClick();
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmBasePrint"));
        return handed;
    }

    // The rows the dialog's own statement reads for that request, as
    // "partner" (totals) or "partner/number" (lines).
    QStringList printedRows(const Handed &handed)
    {
        // Looks up the print row by key, mode and detail level, as recorded from the window. A
        // wrong level thus leads to another statement or to none.
        ListPrintChoice choice;
        choice.key = handed.key;
        choice.formMode = handed.mode;
        choice.detailLevel = handed.request.DetailLevel;
        const std::optional<ListPrintRow> row = FindListPrintRow(choice);
        // The markers match no expected row, so a failed lookup shows up by name in the comparison
        // and is not taken for an empty list.
        if (!row)
            return { QStringLiteral("<no row>") };
        ListStatementInput input;
        // A pointer into the caller's object, which stays alive for the whole call.
        input.request = &handed.request;
        input.computerName = GetLocalComputerName();
        platform::DataSet rows;
        if (!RunListStatement(rows, db(), row->statement, input))
            return { QStringLiteral("<no statement>") };
        // The detail statement gives bill lines, named by partner and number; the totals statement
        // gives partners under another column name.
        const bool lines = row->statement == ListStatement::PartnerDetail;
        QStringList printed;
        for (rows.first(); !rows.eof(); rows.next())
            printed << (lines ? rows.value(QStringLiteral("UnitCode")).toString().trimmed() + QLatin1Char('/')
                        + rows.value(QStringLiteral("ListNo")).toString()
                              : rows.value(QStringLiteral("CorpCode")).toString().trimmed());
        return printed;
    }
};

TEST_P(StockFindWindowTest, ReceivableReconciliationCrossesOffABalancedPartnerAndKeepsItsTotals)
{
    receivable("XSD", 1, "100", "0");
    db().exec(QStringLiteral("INSERT INTO Getpayment (ListType, ListNo, HappenDate, Unit, Sign, Lsbz, UnitSign, "
                             "PaymentAndTax) VALUES ('SKD', 1, '2024-03-06', 'C10001', '1', 1, 0, 100)"));
    auto window = open(3);
    // The sale adds 100 and the receipt takes off 100. Both stay in the totals though they are
    // crossed off, which is why the balance is 0 and the amounts are not.
    EXPECT_EQ(window->PanelM->text(), QStringLiteral("增加总额：  100.00      减少总额：  100.00"));
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("余额：  0.00"));
    EXPECT_EQ(window->GridDataSet()->recordCount(), 2);
    // Both lines have no settlement number and balance: the opening crossed them off.
    window->ComboBox2->setCurrentIndex(2);
    EXPECT_EQ(window->GridDataSet()->recordCount(), 0);
    // Index 1 keeps the crossed-off lines and index 2 the open ones. With both lines crossed off,
    // the first shows two rows and the second none.
    window->ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(window->GridDataSet()->recordCount(), 2);
}

TEST_P(StockFindWindowTest, PartnerAnalysisShowsTheLimitAboveTheDetailAndTheOverLimitMark)
{
    receivable("XSD", 1, "300", "0");
    db().exec(QStringLiteral("INSERT INTO ComeGoLimit (UnitCode, RecUpLim, PayUpLim) VALUES ('C10001', 200, 0)"));
    auto window = open(5);
    // The receivable of 300 exceeds the limit of 200, which sets the mark on the partner's total
    // row.
    EXPECT_EQ(window->GridDataSet()->value(QStringLiteral("RecFull")).toInt(), 1);
    ASSERT_TRUE(window->SelectNode(QStringLiteral("C10001")));
    EXPECT_TRUE(window->DetailView);
    // A limit of 0 means no limit and is written as such, not as 0.00.
    EXPECT_EQ(window->PanelGridTitle->text(), QStringLiteral("应收上限：200.00       应付上限：不限制"));
    EXPECT_EQ(window->PanelM->text(), QStringLiteral("应收总额：  300.00      应付总额：  0.00"));
}

// The column names a backend gives its rows differ in case; the lists show
// every bill by its kind's name and its number in ten digits, and money in
// the money format, whichever backend answers.
TEST_P(StockFindWindowTest, ListsShowTheKindByNameTheNumberInTenDigitsAndMoneyInTheMoneyFormat)
{
    // Different amounts for worth and payment show which column each list takes its money from.
    receivable("XSD", 1, "300", "120");
    db().exec(QStringLiteral("UPDATE SellFade SET InOutCode = '01'")); // 120 paid in cash with the bill
    // Collections show the 120 paid, from MoneySum. Reconciliation and analysis show the full 300,
    // from PaymentAndTax.
    const struct
    {
        int mode;
        const char *moneyTitle;
        const char *money;
    } lists[] = { { 0, "收款金额", "120.00" }, { 3, "应收增加", "300.00" }, { 5, "应收增加", "300.00" } };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.mode);
        auto window = open(list.mode);
        if (list.mode == 5)
            ASSERT_TRUE(window->SelectNode(QStringLiteral("C10001"))); // the partner's lines
        const QAbstractItemModel *model = window->DBGrid->model();
        ASSERT_EQ(model->rowCount(), 1);
        // Finds a column by the start of its title, so text after the name does no harm. A missing
        // column yields a marker that names it in the failure.
        const auto cell = [&](const QString &title) {
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->headerData(column, Qt::Horizontal).toString().startsWith(title))
                    return model->data(model->index(0, column)).toString();
            return QStringLiteral("<no column %1>").arg(title);
        };
        EXPECT_EQ(cell(QStringLiteral("单据名称")), QStringLiteral("销售单"));
        EXPECT_EQ(cell(QStringLiteral("单据编号")), QStringLiteral("0000000001"));
        EXPECT_EQ(cell(QString::fromUtf8(list.moneyTitle)), QString::fromLatin1(list.money));
        // Closes this window before the next mode is opened in the following pass.
        window->reject();
    }
}

// A cell as the grid draws it.
QStyleOptionViewItem drawnCell(TFrmStockFind &window, int row, int column)
{
    // Makes the delegate's protected initStyleOption() callable, so text, icon and colours can be
    // read without painting anything.
    struct Probe : TZebraDelegate
    {
        using TZebraDelegate::initStyleOption;
    };
    QStyleOptionViewItem option;
    // With another delegate the failure is recorded and an untouched option is returned, so the
    // test goes on instead of following a null pointer.
    auto *cells = dynamic_cast<TZebraDelegate *>(window.DBGrid->itemDelegate());
    EXPECT_NE(cells, nullptr);
    if (cells)
        static_cast<Probe *>(cells)->initStyleOption(&option, window.DBGrid->model()->index(row, column));
    return option;
}

TEST_P(StockFindWindowTest, MarksColoursAndTitlesOfTheGrids)
{
    // The colours are compared with ColorPalette further down, so the scheme is fixed at the
    // start.
    ApplyColorScheme(0, 0);
    // A balanced pair crossed off at the opening, an open line picked for a
    // manual adjustment and one left alone.
    receivable("XSD", 1, "100", "0");
    db().exec(QStringLiteral("INSERT INTO Getpayment (ListType, ListNo, HappenDate, Unit, Sign, Lsbz, UnitSign, "
                             "PaymentAndTax) VALUES ('SKD', 1, '2024-03-06', 'C10001', '1', 1, 0, 100)"));
    receivable("XSD", 2, "30", "0");
    receivable("XSD", 3, "40", "0");
    // Separate settlement numbers keep bills 2 and 3 apart from the pair without a number, whose
    // 100 against 100 balances.
    db().exec(QStringLiteral("INSERT INTO ComeGoFootNo (UnitSign, WlSign, ListType, ListNo, FootNo, UnitCode) "
                             "VALUES (0, '1', 'XSD', 2, 'X', 'C10001'), (0, '1', 'XSD', 3, 'Y', 'C10001')"));
    auto reconciliation = open(3);
    // This has to follow the opening: nothing else in the test fills ComeGoList, so before it
    // there would be no row to mark.
    db().exec(QStringLiteral("UPDATE ComeGoList SET SelectedSign = 1 WHERE ListType = 'XSD' AND ListNo = 2"));
    reconciliation->ComboBox2->setCurrentIndex(0);
    // QComboBox sends no change signal when the index stays the same. The direct call makes the
    // window read the rows again, with the new selection, even if the box already stood at 0.
    reconciliation->ComboBox2Change(0);
    const int selectedColumn = 9;
    const struct
    {
        const char *kind;
        int number;
        bool crossed;
        bool picked;
    } lines[] = { { "XSD", 1, true, false }, { "SKD", 1, true, false }, { "XSD", 2, false, true },
        { "XSD", 3, false, false } };
    // The pointer is used again after the filter changes below, so it relies on the window keeping
    // the same data set.
    platform::DataSet *rows = reconciliation->GridDataSet();
    ASSERT_EQ(rows->recordCount(), 4);
    for (const auto &line : lines) {
        SCOPED_TRACE(testing::Message() << line.kind << line.number);
        int row = -1;
        // Looks for kind and number together, as XSD 1 and SKD 1 share a number. The loop leaves
        // the data set on its last row, which does no harm because cells are then read by row
        // index.
        for (int r = 0; r < rows->recordCount(); ++r) {
            rows->moveTo(r);
            if (rows->value(QStringLiteral("ListType")).toString().trimmed() == QLatin1String(line.kind)
                && rows->value(QStringLiteral("ListNo")).toInt() == line.number)
                row = r;
        }
        ASSERT_GE(row, 0);
        const QStyleOptionViewItem picked = drawnCell(*reconciliation, row, selectedColumn);
        // The selection is drawn as an icon, and the cell has no text whether picked or not, so
        // the stored 1 must not show through.
        EXPECT_EQ(picked.icon.isNull(), !line.picked);
        EXPECT_TRUE(picked.text.isEmpty());
        EXPECT_EQ(
            drawnCell(*reconciliation, row, 1).palette.color(QPalette::Text), ColorPalette[line.crossed ? 32 : 31]);
    }
    // Showing crossed-off lines only, they are written as every other line.
    reconciliation->ComboBox2->setCurrentIndex(1);
    ASSERT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(drawnCell(*reconciliation, 0, 1).palette.color(QPalette::Text), ColorPalette[31]);

    reconciliation->reject();

    // The partner totals mark the limit that is exceeded, and only it.
    db().exec(QStringLiteral("INSERT INTO ComeGoLimit (UnitCode, RecUpLim, PayUpLim) VALUES ('C10001', 50, 10)"));
    // The sales come to 170 and the receipt takes off 100. Even the remaining 70 is above the
    // receivable limit of 50, while a payable of nothing is below 10.
    auto analysis = open(5);
    ASSERT_EQ(analysis->GridDataSet()->recordCount(), 1);
    const QStringList titles = analysis->ColumnTitles();
    // Columns 5 and 6 hold the two over-limit marks, receivable and payable. They are checked side
    // by side so that a mark set for both would be noticed.
    const QStyleOptionViewItem receivableOver = drawnCell(*analysis, 0, 5);
    EXPECT_TRUE(titles.value(5).startsWith(QStringLiteral("应收越限")));
    EXPECT_FALSE(receivableOver.icon.isNull());
    EXPECT_TRUE(receivableOver.text.isEmpty());
    const QStyleOptionViewItem payableWithin = drawnCell(*analysis, 0, 6);
    EXPECT_TRUE(payableWithin.icon.isNull());
    EXPECT_TRUE(payableWithin.text.isEmpty());

    analysis->reject();

    // A category room's title is bold, a room's is not.
    db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag, StopFlag) VALUES "
                             "('01', '总库', 0, 0), ('0101', '一号库', 1, 0)"));
    // Opened after the rooms are inserted, since they become columns. The category '01' comes
    // first at column 3, its sub-room '0101' at column 4.
    auto stock = open(6);
    const QAbstractItemModel *model = stock->DBGrid->model();
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("总库"));
    EXPECT_TRUE(model->headerData(3, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("一号库"));
    EXPECT_FALSE(model->headerData(4, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

TEST_P(StockFindWindowTest, IncomeStartsInThePeriodAndRestoreGoesBackToIt)
{
    // One row lies in the period of the login date and one in the month before, with amounts that
    // tell them apart.
    db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, HappenDate, Subject, Sign, Lsbz, UnitSign, "
                             "PaymentAndTax) VALUES ('QTSRD', 1, '2024-03-07', 'S1', '1', 1, 0, 80), "
                             "('QTSRD', 2, '2024-02-07', 'S1', '1', 1, 0, 5)"));
    auto window = open(1);
    // The opening applies the period, so the 5 from February is not counted.
    EXPECT_EQ(window->PanelM->text(), QStringLiteral("增加金额：  80.00      减少金额：  0.00"));
    // Stands in for the dialog's answer. The Shown dates are for display; it is the WhereText
    // condition that selects the rows.
    PartnerCriteriaRequest = {};
    PartnerCriteriaRequest.ShownFirstDate = QStringLiteral("2024-02-01");
    PartnerCriteriaRequest.ShownEndDate = QStringLiteral("2024-02-29");
    PartnerCriteriaRequest.WhereText.add(
        QStringLiteral("HappenDate BETWEEN ? AND ?"), { QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29") });
    window->TakeCriteria();
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("本期余额：  5.00"));
    // Restoring must bring back both the rows and the caption: 80 again, and the March dates.
    window->PanelFurClick();
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("本期余额：  80.00"));
    EXPECT_EQ(window->DateCaption, QStringLiteral("日期：2024-03-01 至 2024-03-31"));
}

TEST_P(StockFindWindowTest, PartnerAnalysisPrintsTheNodeAndCriteriaItShows)
{
    db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, CorpShortName, DetailFlag) VALUES "
                             "('C10002', '康泰药店', '康泰', 1), ('C2', '华南', '华南', 0), "
                             "('C20001', '远方药房', '远方', 1)"));
    // C10001 owes 320 in two bills, C10002 owes 100 and C20001 owes 50. Just the first reaches the
    // total of 250 asked for below.
    receivable("XSD", 1, "300", "0");
    receivable("XSD", 2, "20", "0");
    receivable("XSD", 3, "100", "0", "C10002");
    receivable("XSD", 4, "50", "0", "C20001");
    auto window = open(5);
    // The cases build on each other in one window: each step starts from the node and criteria the
    // earlier ones left. Moving or removing a case changes what the later ones expect.
    const struct
    {
        const char *name;
        std::function<void()> step;
        const char *level;
        const char *subtitle;
        const char *partner;
        QStringList rows;
    } cases[] = {
        { "the root's totals", [] {}, "All", "所有单位", "",
            { QStringLiteral("C10001"), QStringLiteral("C10002"), QStringLiteral("C20001") } },
        { "a category's totals", [&] { ASSERT_TRUE(window->SelectNode(QStringLiteral("C1"))); }, "All", "华东", "",
            { QStringLiteral("C10001"), QStringLiteral("C10002") } },
        { "a total criterion",
            [&] {
                // The category C1 is still selected, so the criterion narrows its two partners to
                // one: 320 passes and 100 does not.
                PartnerCriteriaRequest = {};
                PartnerCriteriaRequest.HavingText.add(QStringLiteral("SUM(AccountRec) >= ?"), { 250 });
                window->TakeCriteria();
            },
            "All", "华东", "", { QStringLiteral("C10001") } },
        // A partner's node shows its short name.
        { "one partner's lines", [&] { ASSERT_TRUE(window->SelectNode(QStringLiteral("C10001"))); }, "Detail", "仁和",
            "C10001", { QStringLiteral("C10001/1"), QStringLiteral("C10001/2") } },
        { "a line criterion",
            [&] {
                // Replaces the request as a whole, so the earlier condition on sums is not sent
                // again.
                PartnerCriteriaRequest = {};
                PartnerCriteriaRequest.WhereText.add(QStringLiteral("ListNo = ?"), { 2 });
                window->TakeCriteria();
            },
            "Detail", "仁和", "C10001", { QStringLiteral("C10001/2") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT inside a step ends that step alone; the checks below still run and report what
        // the window then shows.
        c.step();
        const Handed handed = printFrom(*window);
        EXPECT_EQ(handed.key, QStringLiteral("StockFind"));
        EXPECT_EQ(handed.mode, 5);
        EXPECT_TRUE(handed.grid);
        EXPECT_EQ(handed.request.DetailLevel, QString::fromUtf8(c.level));
        EXPECT_EQ(handed.request.ReportSubtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(handed.request.PartnerCode, QString::fromUtf8(c.partner));
        // Reads the rows with the print statement itself, so a node or criterion missing from the
        // request gives extra rows here.
        EXPECT_EQ(printedRows(handed), c.rows);
        // The print lists what the grid lists.
        EXPECT_EQ(window->GridDataSet()->recordCount(), c.rows.size());
    }
}

TEST_P(StockFindWindowTest, CollectionsAndIncomePrintTheirTotalAndPeriod)
{
    db().exec(QStringLiteral("INSERT INTO Getpayment (ListType, ListNo, HappenDate, Unit, Sign, Lsbz, UnitSign, "
                             "PaymentAndTax) VALUES ('SKD', 1, '2024-03-06', 'C10001', '1', 1, 0, 100)"));
    // The temporary window lives until the end of this statement, long enough for printing. The
    // returned record is a copy and does not depend on it.
    const Handed collections = printFrom(*open(0));
    EXPECT_EQ(collections.mode, 0);
    EXPECT_EQ(collections.request.SumMoneyText, QStringLiteral("100.00"));
    EXPECT_EQ(collections.request.ReportSubtitle, QStringLiteral("所有单位"));
    const Handed income = printFrom(*open(1));
    EXPECT_EQ(income.mode, 1);
    // Income hands over its period as text and leaves the total empty; collections hand over the
    // total of 100.00.
    EXPECT_EQ(income.request.SelectDateText, QStringLiteral("日期：2024-03-01 至 2024-03-31"));
    EXPECT_TRUE(income.request.SumMoneyText.isEmpty());
}

} // namespace

// Each test of the window runs once per backend, which matters for the column name and ordering
// differences the lists have to even out.
INSTANTIATE_ON_BOTH_BACKENDS(StockFindWindowTest);
