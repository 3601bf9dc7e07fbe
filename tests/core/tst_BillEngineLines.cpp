/*
 * Checks the helpers a bill window relies on: loading a bill's stored format, totalling columns,
 * stepping between bill numbers, opening a bill's lines and locking its dialog. Rows are put
 * straight into the tables by the fixture's bill(), or built in a line dataset from newBill(), and
 * then handed to the function under test. Some results come back through globals rather than
 * return values, such as BillSign and BillMoneyTotal, so they must be read before the next call
 * overwrites them.
 */
#include "core/GlobalSettings.h"
#include "tests/core/tst_BillTestData.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace billtest;
using platform::DataSet;

namespace {

class BillEngineLinesTest : public BillEngineTestBase
{
protected:
    // The sign is a QVariant so that a test can store a null as well as text. A non-zero unitSign
    // makes a row that a filter on UnitSign 0 must leave out.
    void bill(const char *table, const char *kind, int number, const QVariant &sign, int unitSign = 0)
    {
        insertRow(db(), QString::fromLatin1(table),
                  {{QStringLiteral("ListType"), QString::fromLatin1(kind)}, {QStringLiteral("ListNo"), number},
                   {QStringLiteral("Sign"), sign}, {QStringLiteral("UnitSign"), unitSign},
                   {QStringLiteral("WareCode"), QStringLiteral("A")}});
    }
};

} // namespace

TEST_P(BillEngineLinesTest, LoadBillSignReadsTheStoredFormatOrTheTablesDefault)
{
    // The two defaults differ, so the result shows which one was used: SellFade falls back to 3
    // and Indent to 2.
    OrderDefaultSign = QStringLiteral("2");
    BillDefaultSign = QStringLiteral("3");
    bill("SellFade", "XSD", 1, QStringLiteral("4"));
    bill("SellFade", "XSD", 2, QStringLiteral(""));
    // A stored D1 must load as 1, whereas the 9 stored below is not accepted and gives the default
    // 3.
    bill("SellFade", "XSD", 3, QStringLiteral("D1"));
    bill("SellFade", "XSD", 4, QStringLiteral("9"));
    bill("Indent", "XSDD", 1, QVariant());
    // SellFade 99 and Indent 5 were not inserted, so they cover a bill with no row at all.
    struct Row
    {
        const char *table;
        const char *kind;
        int number;
        const char *sign;
    } rows[] = {
        {"SellFade", "XSD", 1, "4"}, {"SellFade", "XSD", 2, "3"}, {"SellFade", "XSD", 3, "1"},
        {"SellFade", "XSD", 4, "3"}, {"SellFade", "XSD", 99, "3"}, {"Indent", "XSDD", 1, "2"},
        {"Indent", "XSDD", 5, "2"},
    };
    for (const Row &row : rows) {
        // Without this, a call that left BillSign untouched could pass on the value from the row
        // before.
        BillSign.clear();
        LoadBillSign(db(), QString::fromLatin1(row.table), QString::fromLatin1(row.kind), row.number);
        EXPECT_EQ(BillSign, QString::fromLatin1(row.sign)) << row.table << " " << row.number;
    }
}

TEST_P(BillEngineLinesTest, SumBillColumnsRoundsEachValue)
{
    DataSet &lines = newBill(BillLines::Getpayment, QStringLiteral("SKD"));
    // Rounded one by one these give 1.01 + 2.00 + 3.00 = 6.01, while the raw sum is 6.009.
    for (const char *amount : {"1.005", "2.004", "3"}) {
        lines.append();
        lines.setValue(QStringLiteral("InOutMode"), QStringLiteral("1001"));
        lines.setValue(QStringLiteral("PaymentAndTax"), money(amount));
    }
    lines.post();
    // With no quantity field named, the return value is 0 and the money sum arrives in
    // BillMoneyTotal.
    EXPECT_DOUBLE_EQ(SumBillColumns(lines, {}, QStringLiteral("PaymentAndTax")), 0);
    EXPECT_EQ(BillMoneyTotal, money("6.01"));
    EXPECT_TRUE(lines.eof());

    DataSet &plan = newBill(BillLines::Plan, QStringLiteral("CGJHD"));
    // As a double, 1.005 lies slightly below its decimal value, yet it must count as 1.01, giving
    // 1.01 + 2.5 = 3.51.
    for (double quantity : {1.005, 2.5}) {
        plan.append();
        plan.setValue(QStringLiteral("WareCode"), QStringLiteral("X"));
        plan.setValue(QStringLiteral("FactNumber"), quantity);
    }
    plan.post();
    EXPECT_DOUBLE_EQ(SumBillColumns(plan, QStringLiteral("FactNumber"), {}), 3.51);
    // Without a money field the total must be 0, not the 6.01 of the payment lines.
    EXPECT_EQ(BillMoneyTotal, money("0"));
}

TEST_P(BillEngineLinesTest, GetAdjacentIdStopsAtEitherEnd)
{
    bill("StockFade", "JHD", 3, QStringLiteral("1"));
    bill("StockFade", "JHD", 7, QStringLiteral("1"));
    // Numbers 9 and 8 both lie above 7 but fail the condition, one by UnitSign and the other by
    // ListType, so a forward step from 7 must find nothing.
    bill("StockFade", "JHD", 9, QStringLiteral("1"), 1);
    bill("StockFade", "JHTHD", 8, QStringLiteral("1"));
    const QString condition = QStringLiteral(" And UnitSign = ? And ListType = ?");
    // The values follow the order of the placeholders in the condition.
    const QVariantList params{0, QStringLiteral("JHD")};
    EXPECT_EQ(GetAdjacentId(db(), 1, 3, QStringLiteral("StockFade"), QStringLiteral("ListNo"), condition, params), 7);
    EXPECT_EQ(GetAdjacentId(db(), 0, 7, QStringLiteral("StockFade"), QStringLiteral("ListNo"), condition, params), 3);
    // Stepping past an end shows a message and returns the starting number, so the answer has to
    // be queued before the call.
    platform::PromptSeam::queueAnswer(1);
    EXPECT_EQ(GetAdjacentId(db(), 1, 7, QStringLiteral("StockFade"), QStringLiteral("ListNo"), condition, params), 7);
    platform::PromptSeam::queueAnswer(1);
    EXPECT_EQ(GetAdjacentId(db(), -1, 3, QStringLiteral("StockFade"), QStringLiteral("ListNo"), condition, params), 3);
    EXPECT_EQ(platform::PromptSeam::shownTexts(),
              (QStringList{QStringLiteral("已到最后一条记录"), QStringLiteral("已到最前一条记录")}));
}

TEST_P(BillEngineLinesTest, OpenBillLinesShowsTheBillAndSwallowsErrors)
{
    bill("SellFade", "XSD", 4, QStringLiteral("1"));
    bill("SellFade", "XSD", 4, QStringLiteral("1"), 1);
    DataSet &lines = BillLineDatasets().TblSellFade;
    OpenBillLines(QStringLiteral("UnitSign = ? and ListNo = ? And ListType = ?"), lines, {0, 4, QStringLiteral("XSD")});
    ASSERT_TRUE(lines.isActive());
    EXPECT_EQ(lines.recordCount(), 1);
    // A failing query must not throw and must close the dataset that was open, so callers can tell
    // failure by isActive().
    OpenBillLines(QStringLiteral("NoSuchColumn = 1"), lines);
    EXPECT_FALSE(lines.isActive());
}

TEST_P(BillEngineLinesTest, SetBillReadOnlyLocksEntryButNotTheSummaryBoxes)
{
    QDialog dialog;
    auto *docket = new QLineEdit(&dialog);
    docket->setObjectName(QStringLiteral("Edit_Docket"));
    auto *number = new QLineEdit(&dialog);
    number->setObjectName(QStringLiteral("Edit_ListNo"));
    auto *button = new QToolButton(&dialog);
    auto *grid = new QTableView(&dialog);
    // Mode 1 locks the controls and mode 2 releases them; Edit_ListNo stays editable even while
    // locked.
    SetBillReadOnly(&dialog, 1);
    EXPECT_TRUE(docket->isReadOnly());
    EXPECT_FALSE(number->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    SetBillReadOnly(&dialog, 2);
    EXPECT_FALSE(docket->isReadOnly());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(IsPositive(1));
    EXPECT_FALSE(IsPositive(0));
    EXPECT_EQ(IsTrue(true), 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(BillEngineLinesTest);
