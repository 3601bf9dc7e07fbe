/*
 * Checks how far orders and plans are carried out by the bills made from them, first in the query
 * functions and then in the windows that show the result. An Exec function fills IndentPlanQuery
 * for a workstation with planned and executed quantity, money and percentages; ExecutionDetailSql
 * gives the statement that lists the bills behind one line. Bills are linked by source number and
 * by kind of source, since orders, plans and quotations may share a number. The window tests need
 * the global DM and FormKind set before a window is built, and DM deleted after the windows are
 * gone.
 */
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSet.h"
#include "platform/money/Currency.h"
#include "queries/UntIndentPlanQuery.h"
#include "tests/fixtures/TestDataModule.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTableView>
#include <QTest>

#include "queries/IndentPlan.h"
#include "tests/fixtures/TestDatabase.h"
#include <QLineEdit>
#include <cmath>

using platform::Currency;

namespace {

const QString Pc = QStringLiteral("PC1");

class IndentPlanTest : public testing_support::DatabaseTest
{
protected:
    // Writes a one-line bill for partner C01, valid and dated in March 2024. source and sourceKind
    // go to SourceNo and PLSign and name the document it was made from; a redNo other than 0 makes
    // it a reversed bill.
    void bill(const char *table, const char *kind, int number, int source, const char *ware, double numb,
        const char *amount, int redNo = 0, const char *sourceKind = "")
    {
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, SourceNo, HappenDate, Unit, WareCode, Numb, "
                                 "PaymentAndTax, Sign, RedNo, Lsbz, UnitSign, PLSign) "
                                 "VALUES (?, ?, ?, '2024-03-05', 'C01', ?, ?, ?, '1', ?, 1, 0, ?)")
                      .arg(QLatin1String(table)),
            { QString::fromLatin1(kind), number, source, QString::fromLatin1(ware), numb, QString::fromLatin1(amount),
                redNo, QString::fromLatin1(sourceKind) });
    }
    // Runs one of the Exec functions and reads a single figure; kind is the name of the column to
    // read. The row is found by workstation and ListNo alone, so with shared numbers the reading
    // depends on the run leaving just its own rows for PC1.
    double executed(const char *kind, void (*exec)(platform::db::Connection &, const QString &), int listNo)
    {
        exec(db(), Pc);
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM IndentPlanQuery WHERE ComputerName = ? AND ListNo = ?")
                        .arg(QLatin1String(kind)),
                { Pc, listNo })
            .toDouble();
    }
};

// For order 7 and ware W1 the sales give 6 + 3 and the return of sale 2 takes 1 away: 8 of 10, or
// 80 percent, and 600 + 300 - 100 = 800 in money. A return names its sale as source, not the
// order, so it is reached through that sale.
TEST_P(IndentPlanTest, AnOrderLineIsExecutedByItsSalesLessTheirReturns)
{
    bill("Indent", "XSDD", 7, 0, "W1", 10, "1000");
    bill("Indent", "XSDD", 7, 0, "W2", 4, "400");
    bill("Indent", "XSDD", 8, 0, "W1", 5, "500", 9); // reversed: not listed
    bill("SellFade", "XSD", 1, 7, "W1", 6, "600");
    bill("SellFade", "XSD", 2, 7, "W1", 3, "300");
    bill("SellFade", "XSTHD", 1, 2, "W1", 1, "100"); // a return of sale 2
    bill("SellFade", "XSTHD", 2, 5, "W1", 2, "200"); // a return of another sale
    bill("SellFade", "XSD", 3, 7, "W3", 9, "900"); // another ware
    SellIndentExec(db(), Pc);
    const auto rows = db().select(QStringLiteral("SELECT WareCode, Numb, FactNumber, NumberPercent, FactMoney, "
                                                 "MoneyPercent FROM IndentPlanQuery WHERE ComputerName = ? "
                                                 "ORDER BY ListNo, WareCode"),
        { Pc });
    // The two wares of order 7; the reversed order 8 has no line.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(2).toDouble(), 8);
    EXPECT_DOUBLE_EQ(rows[0].value(3).toDouble(), 80);
    EXPECT_EQ(Currency::fromVariant(rows[0].value(4)), Currency::fromInt(800));
    // W2 was ordered but not sold, so its line is listed with 0 and not left out.
    EXPECT_EQ(rows[1].value(2).toDouble(), 0);
    EXPECT_EQ(rows[1].value(3).toDouble(), 0);

    QVariantList values;
    // The function fills values with the bindings that its statement needs, so the two must be
    // used together. The caller adds the sorting through the alias D.
    const QString sql = ExecutionDetailSql(QStringLiteral("SellIndentQuery"), values, 0, 7, QStringLiteral("W1"));
    QStringList listed;
    for (const auto &row : db().select(sql + QStringLiteral(" ORDER BY D.ListType, D.ListNo"), values))
        listed << row.value(2).toString() + QString::number(row.value(3).toInt());
    // The return of sale 2 is listed with the sales, while the return of another sale and the sale
    // of W3 are missing, in line with the sum of 8.
    EXPECT_EQ(listed, (QStringList { "XSD1", "XSD2", "XSTHD1" }));
}

// For a plan, FactNumber is the planned quantity and FactNum the executed one. Order 1 takes 5 of
// 20 and 500 of 2000, so both percentages are 25. Plan 4 has nothing planned but is ordered all
// the same, which tests the division.
TEST_P(IndentPlanTest, APlanIsExecutedByTheOrdersMadeFromIt)
{
    db().exec(QStringLiteral("INSERT INTO PlanList (ListType, ListNo, HappenDate, WareCode, FactNumber, PaymentAndTax, "
                             "Sign, Lsbz, UnitSign) VALUES ('CGJHD', 3, '2024-03-01', 'W1', 20, 2000, '1', 1, 0), "
                             "('CGJHD', 4, '2024-03-01', 'W1', 0, 0, '1', 1, 0)"));
    bill("Indent", "CGDD", 1, 3, "W1", 5, "500", 0, "CGJHD");
    bill("Indent", "CGDD", 2, 4, "W1", 5, "500", 0, "CGJHD");
    StockIndentPlanExec(db(), Pc);
    const auto rows = db().select(QStringLiteral("SELECT ListNo, FactNumber, FactNum, NumberPercent, MoneyPercent "
                                                 "FROM IndentPlanQuery WHERE ComputerName = ? ORDER BY ListNo"),
        { Pc });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(2).toDouble(), 5);
    EXPECT_DOUBLE_EQ(rows[0].value(3).toDouble(), 25);
    EXPECT_DOUBLE_EQ(rows[0].value(4).toDouble(), 25);
    EXPECT_EQ(rows[1].value(3).toDouble(), 0) << "a zero base gives 0";
}

// Order 1, plan 1 and quotation 1 share a number; each counts only the bills
// made from its own kind of source.
TEST_P(IndentPlanTest, ExecutionCountsOnlyBillsMadeFromThatKindOfSource)
{
    db().exec(QStringLiteral("INSERT INTO PlanList (ListType, ListNo, HappenDate, WareCode, FactNumber, PaymentAndTax, "
                             "Sign, Lsbz, UnitSign) VALUES ('XSJHD', 1, '2024-03-01', 'W1', 20, 2000, '1', 1, 0)"));
    bill("Indent", "XSDD", 1, 0, "W1", 10, "1000");
    bill("Indent", "XSDD", 2, 1, "W1", 4, "400", 0, "XSJHD"); // made from plan 1
    bill("Indent", "XSDD", 3, 1, "W1", 7, "700", 0, "BJD"); // made from quotation 1
    bill("SellFade", "XSD", 1, 1, "W1", 6, "600", 0, "XSDD"); // made from order 1
    bill("SellFade", "XSD", 2, 1, "W1", 2, "200", 0, "BJD"); // made from quotation 1
    bill("SellFade", "XSTHD", 1, 2, "W1", 1, "100", 0, "XSDD"); // a return of the quotation's sale
    // Sale 1 is the one made from order 1. Sale 2 has the same source number but comes from the
    // quotation, so neither its 2 nor the return of 1 against it counts.
    EXPECT_EQ(executed("FactNumber", SellIndentExec, 1), 6);
    // Plan 1 led to order 2, and no sale was made from that order. A match on the number 1 alone
    // would wrongly reach the sales of order 1.
    EXPECT_EQ(executed("FactNum", SellPlanExec, 1), 0);
    // Order 2 with 4 was made from the plan; the 7 of order 3 came from the quotation.
    EXPECT_EQ(executed("FactNum", SellIndentPlanExec, 1), 4);

    QVariantList values;
    const QString sql = ExecutionDetailSql(QStringLiteral("SellPlanQuery"), values, 0, 1, QStringLiteral("W1"));
    // The detail has to agree with the sum: nothing executed, nothing listed.
    EXPECT_TRUE(db().select(sql, values).empty());
}

// A direct-shipment sale is made from a direct purchase, a lent or borrowed
// ware turned into a sale or purchase from the lending or borrowing; each
// carries an order's sign all the same, and a number an order may share.
TEST_P(IndentPlanTest, OnlyBillsMadeFromOrdersExecuteThem)
{
    bill("Indent", "XSDD", 1, 0, "W1", 10, "1000");
    bill("SellFade", "XSD", 1, 1, "W1", 6, "600", 0, "XSDD");
    bill("SellFade", "ZYXSD", 1, 1, "W1", 3, "300", 0, "XSDD"); // from direct purchase 1
    bill("SellFade", "JCZXSD", 1, 1, "W1", 2, "200", 0, "XSDD"); // from lending 1
    bill("Indent", "CGDD", 1, 0, "W1", 10, "1000");
    bill("StockFade", "JHD", 1, 1, "W1", 4, "400", 0, "CGDD");
    bill("StockFade", "ZYJHD", 1, 1, "W1", 3, "300", 0, "CGDD"); // a direct purchase made from the order
    bill("StockFade", "JRZJHD", 1, 1, "W1", 2, "200", 0, "CGDD"); // from borrowing 1
    // Counting by source number and sign alone would give 6 + 3 + 2 = 11.
    EXPECT_EQ(executed("FactNumber", SellIndentExec, 1), 6);
    // Purchases differ from sales here: the direct purchase does come from the order, so 4 + 3 =
    // 7, and just the 2 from the borrowing stay out.
    EXPECT_EQ(executed("FactNumber", StockIndentExec, 1), 7);

    // The detail must leave out the same kinds of bill as the sum does.
    QVariantList values;
    const QString sql = ExecutionDetailSql(QStringLiteral("SellIndentQuery"), values, 0, 1, QStringLiteral("W1"));
    const auto rows = db().select(sql, values);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(QStringLiteral("ListType")).toString(), QStringLiteral("XSD"));
}

// Purchases and sales are made from orders; a plan is carried out by those
// made from the orders made from it, less their returns. Order 1 shares the
// plan's number but was made from nothing.
TEST_P(IndentPlanTest, APlanIsCarriedOutByTheBillsMadeFromItsOrders)
{
    // The kinds of document on the purchase or the sales side, with the table of its bills and the
    // function under test, so that one body covers both.
    struct Side
    {
        const char *plan, *order, *bill, *back, *table;
        void (*exec)(platform::db::Connection &, const QString &);
    };
    for (const Side &side : { Side { "CGJHD", "CGDD", "JHD", "JHTHD", "StockFade", StockPlanExec },
             Side { "XSJHD", "XSDD", "XSD", "XSTHD", "SellFade", SellPlanExec } }) {
        // Adds the plan's kind to a failure message, which otherwise would not tell the two passes
        // apart.
        SCOPED_TRACE(side.plan);
        // Both passes run in one database and reuse the numbers 1 and 2, so the tables are emptied
        // first.
        db().exec(QStringLiteral("DELETE FROM PlanList"));
        db().exec(QStringLiteral("DELETE FROM Indent"));
        db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(side.table)));
        db().exec(QStringLiteral("INSERT INTO PlanList (ListType, ListNo, HappenDate, WareCode, FactNumber, "
                                 "PaymentAndTax, Sign, Lsbz, UnitSign) VALUES (?, 1, '2024-03-01', 'W1', 20, 2000, "
                                 "'1', 1, 0)"),
            { QString::fromLatin1(side.plan) });
        bill("Indent", side.order, 1, 0, "W1", 10, "1000");
        bill("Indent", side.order, 2, 1, "W1", 8, "800", 0, side.plan);
        bill(side.table, side.bill, 1, 1, "W1", 6, "600", 0, side.order); // from order 1
        bill(side.table, side.bill, 2, 2, "W1", 5, "500", 0, side.order); // from order 2, made from the plan
        // The return carries no source kind; it belongs to bill 2 by its source number and its own
        // kind.
        bill(side.table, side.back, 1, 2, "W1", 1, "100"); // a return of bill 2
        // Plan 1 leads to order 2, order 2 to bill 2, and its return is taken off: 5 - 1 = 4. The
        // 6 of bill 1 hang on order 1, which has no plan.
        EXPECT_EQ(executed("FactNum", side.exec, 1), 4);
    }
}

// Goes from the window's filter to the detail window and closes both. The same order line is
// followed throughout: 10 ordered, 6 sold.
TEST_P(IndentPlanTest, TheWindowListsTheKindsLinesAndFiltersByPartner)
{
    db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES ('C01', '仁和大药房', 1)"));
    bill("Indent", "XSDD", 7, 0, "W1", 10, "1000");
    bill("SellFade", "XSD", 1, 7, "W1", 6, "600");
    // The windows reach their data through the global DM, so it is set before the first one is
    // built. release() hands the ownership to this test, which deletes it at the end.
    DM = testing_support::OpenTestDataModule(testDb()).release();
    CurrentUserCode = QStringLiteral("guanliyuan");
    CurrentUserName = QStringLiteral("管理员");
    AccountSetName = testDb().accountSetName();
    {
        // Decides which of the execution queries the window shows, and has to be set before the
        // constructor.
        FormKind = QStringLiteral("SellIndentQuery");
        TFrmIndentPlanQuery window;
        ASSERT_TRUE(window.FormShow());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("销售订单执行状况"));
        EXPECT_EQ(window.ColumnTitles().at(3), QStringLiteral("客户"));
        ASSERT_EQ(DM->QryIndentQuery.recordCount(), 1);
        EXPECT_EQ(DM->QryIndentQuery.value(QStringLiteral("FactNumber")).toDouble(), 6);
        // Read through the grid's model, because that is where the plain number 7 gets its ten
        // digits.
        const QAbstractItemModel *lines = window.DBGrid->model();
        EXPECT_EQ(lines->data(lines->index(0, 1)).toString(), QStringLiteral("0000000007"))
            << "the order's number in ten digits";
        // The line's partner is 仁和大药房, so this text matches nothing.
        window.EditCode->setText(QStringLiteral("康泰"));
        window.PanelFindClick();
        EXPECT_EQ(DM->QryIndentQuery.recordCount(), 0);
        window.EditCode->clear();
        window.PanelFindClick();
        EXPECT_EQ(DM->QryIndentQuery.recordCount(), 0) << "an empty text keeps the lines without a partner";
        // The text is still empty; the third choice of the box is what brings the line back.
        window.ComboBoxType->setCurrentIndex(2);
        window.PanelFindClick();
        EXPECT_EQ(DM->QryIndentQuery.recordCount(), 1);

        TFrmQueryDetail detail(window.Kind());
        // The detail takes its order and ware from these members, so they are filled before
        // FormShow() runs the query.
        detail.DetailListNo = 7;
        detail.DetailWareCode = QStringLiteral("W1");
        detail.FormShow();
        EXPECT_EQ(DM->QryQueryDetail.recordCount(), 1);
        EXPECT_EQ(detail.windowTitle(), QStringLiteral("销售订单执行明细"));
        const QAbstractItemModel *bills = detail.DBGrid->model();
        EXPECT_EQ(bills->data(bills->index(0, 2)).toString(), QStringLiteral("销售单")) << "the kind by its name";
        EXPECT_EQ(bills->data(bills->index(0, 3)).toString(), QStringLiteral("0000000001"));
        detail.reject();
        window.reject();
        // Closing the window removes the rows that it had put into the shared table.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM IndentPlanQuery")).toInt(), 0);
    }
    // The inner block has ended, so both windows are destroyed before the data module they use.
    delete DM;
    DM = nullptr;
}

// Pixels of a grid row painted in a colour close to colour.
int PixelsLike(QTableView &grid, int row, const QColor &colour)
{
    // The picture is of the viewport, and so is rowViewportPosition(), so the row's rectangle
    // needs no offset for the header.
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect line(0, grid.rowViewportPosition(row), grid.viewport()->width(), grid.rowHeight(row));
    int count = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = line.left(); x <= line.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            // Smoothed text has few pixels of the pure colour, so each channel may be off by up to
            // 49: a red of 255 matches from 206 upwards.
            if (std::abs(pixel.red() - colour.red()) < 50 && std::abs(pixel.green() - colour.green()) < 50
                && std::abs(pixel.blue() - colour.blue()) < 50)
                ++count;
        }
    }
    return count;
}

// A reversed bill stays in the detail list and is told apart by its colour, so the test renders
// the grid and counts red pixels in both rows.
TEST_P(IndentPlanTest, TheDetailDrawsAReversedBillInTheRedLetterColourUnlessSelected)
{
    db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES ('C01', '仁和大药房', 1)"));
    bill("Indent", "XSDD", 7, 0, "W1", 10, "1000");
    bill("SellFade", "XSD", 1, 7, "W1", 6, "600");
    bill("SellFade", "XSD", 2, 7, "W1", 3, "300", 4); // reversed
    DM = testing_support::OpenTestDataModule(testDb()).release();
    AccountSetName = testDb().accountSetName();
    // Fixes the colour scheme before the window is drawn and before the expected colour is read
    // from ColorPalette.
    ApplyColorScheme(0, 0);
    FormKind = QStringLiteral("SellIndentQuery");
    {
        TFrmQueryDetail detail(FormKind);
        detail.DetailListNo = 7;
        detail.DetailWareCode = QStringLiteral("W1");
        detail.show();
        detail.FormShow();
        QApplication::setActiveWindow(&detail);
        QTableView &grid = *detail.DBGrid;
        ASSERT_EQ(grid.model()->rowCount(), 2);
        // The record number serves as the grid row, counted from 0. A failed search gives -1 and
        // stops the test at the next check.
        const int reversed = DM->QryQueryDetail.locate(QStringLiteral("ListNo"), 2) ? DM->QryQueryDetail.recNo() : -1;
        ASSERT_GE(reversed, 0);
        // There are exactly two rows, so the other one is 1 minus this one.
        const int plain = 1 - reversed;
        const QColor red = ColorPalette[33];
        // Selects the plain row first, which leaves the reversed one unselected and free to show
        // its colour.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(plain, 1)).center());
        EXPECT_GT(PixelsLike(grid, reversed, red), 0) << "the reversed bill is red";
        EXPECT_EQ(PixelsLike(grid, plain, red), 0);
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(reversed, 1)).center());
        EXPECT_EQ(PixelsLike(grid, reversed, red), 0) << "a selected row keeps the normal text";
        detail.reject();
    }
    // As in the test before, the data module may go only after the window's block has ended.
    delete DM;
    DM = nullptr;
}

// The tests that open windows run on both backends too, each with its own data module.
INSTANTIATE_ON_BOTH_BACKENDS(IndentPlanTest);

} // namespace
