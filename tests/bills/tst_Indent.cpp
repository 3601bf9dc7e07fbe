/*
 * Tests the TFrmIndent window for purchase orders, inquiries, sales orders and quotations. A
 * purchase order can take its lines from a plan, an inquiry or a registration, and the tests
 * insert such a source by SQL, choose it in the window and compare the copied lines.
 * WareAllowedOnLine and BillWareLookup are also called without a window, because the check of a
 * typed ware and the list offered to the user must agree. Saved orders are read back from Indent,
 * where PLSign and SourceNo name the source. None of this may move stock.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/PriceLevelMenu.h"
#include "bills/UntIndent.h"
#include "core/KvPanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace billwindows;

namespace {

// The index given to docSetMaxNo for purchase orders.
constexpr int PurchaseOrderCounter = 3;

class IndentTest : public BillWindowTest
{
protected:
    // A postDraft of 1 together with BillModeModify opens a stored draft in order to post it.
    std::unique_ptr<TFrmIndent> openOrder(const char *kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        return openBill<TFrmIndent>(QString::fromLatin1(kind), mode, number, postDraft);
    }

    // The defaults describe a plan that can be used: no draft sign, not reversed and without a
    // ware category. The planned amount goes to FactNumber, which an order copies into its Numb.
    void planRow(const char *kind, int number, const char *ware, double planned, const char *price,
        const char *sign = "", int redNo = 0, const char *category = "")
    {
        db().exec(QStringLiteral("INSERT INTO PlanList (ListType, ListNo, WareType, WareCode, Address, FactNumber, "
                                 "Price, Sign, RedNo, UnitSign, Lsbz) VALUES (?, ?, ?, ?, '华北制药', ?, ?, ?, ?, 0, 1)"),
            { QString::fromLatin1(kind), number, QString::fromLatin1(category), QString::fromLatin1(ware), planned,
                QString::fromLatin1(price), QString::fromLatin1(sign), redNo });
    }

    // Stores a formal inquiry, with sign 1, to partner S01. An order made from it takes over
    // partner, quantity, price and discount rate.
    void inquiryRow(int number, const char *ware, double quantity, const char *price, const char *agioRate)
    {
        db().exec(QStringLiteral("INSERT INTO Indent (ListType, ListNo, Unit, Clerk, WareCode, Numb, ExTaxPrice, "
                                 "AgioRate, Sign, UnitSign, Lsbz) VALUES ('XJD', ?, 'S01', 'zhang', ?, ?, ?, ?, '1', 0, 1)"),
            { number, QString::fromLatin1(ware), quantity, QString::fromLatin1(price), QString::fromLatin1(agioRate) });
    }

    // Setting the text alone loads nothing. The lines are fetched by the exit handler, which is
    // called directly so that no focus change is needed.
    static void chooseSource(TFrmIndent &window, int number)
    {
        window.Edit_SourceNo->setText(QString::number(number));
        window.Edit_SourceNoExit();
    }

    // Moves the data set to the row and leaves it there, so a later read through Lines() sees that
    // row.
    static double lineValue(TFrmBillBase &window, int row, const char *field)
    {
        DataSet &lines = window.Lines();
        lines.moveTo(row);
        return lines.fieldByName(QString::fromLatin1(field)).asFloat();
    }

    QString orderColumn(const char *kind, int number, const char *column)
    {
        return columnIn("Indent", kind, number, column);
    }
};

} // namespace

TEST_P(IndentTest, APurchaseOrderFromAPlanTakesThePlannedQuantities)
{
    planRow("CGJHD", 12, "A01", 30, "9.5");
    planRow("CGJHD", 12, "A02", 70, "5");
    planRow("CGJHD", 13, "A01", 5, "9", "D"); // a draft plan
    planRow("CGJHD", 14, "A01", 5, "9", "", 1); // a reversed plan
    auto window = openOrder("CGDD");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("采购订单"));
    EXPECT_EQ(window->PnlSType->text(), QStringLiteral("计划单"));
    EXPECT_EQ(window->LblSNo->text(), QStringLiteral("计划单号："));
    EXPECT_FALSE(window->Edit_Storage->isVisible());

    // The draft, the reversed plan and the missing number 99 each empty the field and must not
    // leave any lines behind.
    for (int unusable : { 13, 14, 99 }) {
        chooseSource(*window, unusable);
        EXPECT_EQ(window->Edit_SourceNo->text(), QString()) << unusable;
    }
    EXPECT_EQ(lineCount(*window), 0);

    chooseSource(*window, 12);
    EXPECT_EQ(window->Edit_SourceNo->text(), QStringLiteral("0000000012"));
    ASSERT_EQ(lineCount(*window), 2);
    EXPECT_EQ(lineValue(*window, 0, "Numb"), 30);
    EXPECT_EQ(lineValue(*window, 1, "Numb"), 70);
    // Leaving the field again with plan 12 still in it must not append the plan a second time,
    // which would give four lines.
    chooseSource(*window, 12);
    EXPECT_EQ(lineCount(*window), 2) << "the same number again copies nothing";

    typeCode(window->UnitPair, QStringLiteral("S01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    window->CheckBox_Sign->setChecked(true);
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(docSetMaxNo(PurchaseOrderCounter), 1);
    EXPECT_EQ(rowsIn("Indent", "CGDD", 1), 2);
    EXPECT_EQ(orderColumn("CGDD", 1, "SourceNo"), QStringLiteral("12"));
    EXPECT_EQ(orderColumn("CGDD", 1, "PLSign"), QStringLiteral("CGJHD"));
    // The D marks the draft and the 1 stands for the grid format. Posting removes the D and keeps
    // the 1, as the check after the posting shows.
    EXPECT_EQ(orderColumn("CGDD", 1, "Sign"), QStringLiteral("D1"));
    EXPECT_EQ(orderColumn("CGDD", 1, "Docket"), QStringLiteral("张三采购货品维生素C片等"));

    // Posting the draft as the queries do keeps the number and moves no stock.
    {
        // The draft is found by its number 1, so posting rewrites its two rows and leaves the
        // counter at 1.
        auto posted = openOrder("CGDD", BillModeModify, 1, 1);
        EXPECT_EQ(posted->Lines().recordCount(), 2);
        posted->Pane80->click();
        ASSERT_FALSE(posted->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(PurchaseOrderCounter), 1);
    EXPECT_EQ(rowsIn("Indent", "CGDD", 1), 2);
    EXPECT_EQ(orderColumn("CGDD", 1, "Sign"), QStringLiteral("1"));
    EXPECT_EQ(ledgerQuantity("A01"), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TblNearCost")).toInt(), 0);
}

TEST_P(IndentTest, AnOrderLineTakesOnlyTheWaresItsSourceAllows)
{
    // The category code holds an underscore on purpose. Used as a LIKE pattern, "A_" followed by a
    // wildcard would match A01 as well, but only A_1 really starts with it.
    db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES ('A_', '抗生素', 0)"));
    insertWare("A_1", "阿奇霉素", "0.25g", "片剂", "盒", "9", "0");
    planRow("CGJHD", 12, "A_1", 3, "9", "", 0, "A_");
    planRow("CGJHD", 13, "A01", 3, "9"); // no category
    inquiryRow(14, "A01", 8, "9.8", "95");
    const auto plan = BillSourceOf(QStringLiteral("CGDD"), PlanCaption);
    const auto inquiry = BillSourceOf(QStringLiteral("CGDD"), InquiryCaption);
    // Plan 12 is limited to category "A_". Plan 13 has no category, so it allows A02 even though
    // its only row is A01. An inquiry allows just the wares it lists, so 14 accepts A01 and
    // refuses A02.
    struct Case
    {
        const char *ware;
        // A reference to one of the two optionals above, which therefore have to outlive the
        // table.
        const std::optional<BillSource> &source;
        int number;
        bool allowed;
    } cases[] = {
        { "A_1", plan, 12, true },
        { "A01", plan, 12, false }, // "_" of the category is no wildcard
        { "A02", plan, 13, true },
        { "A01", inquiry, 14, true },
        { "A02", inquiry, 14, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ware) + " " + std::to_string(c.number));
        EXPECT_EQ(WareAllowedOnLine(db(), QString::fromLatin1(c.ware), c.source, 0, c.number), c.allowed);
        // The lookup must offer exactly what the check accepts. The extra condition is appended to
        // its statement, so that statement has to end inside a WHERE clause, and the ware code
        // must be the last parameter.
        const LookupQuery offered = BillWareLookup(QString(), 0, std::nullopt, c.source, c.number);
        EXPECT_EQ(db().exists(offered.statement + QStringLiteral(" AND WareCode = ?"),
                      QVariantList(offered.params) << QString::fromLatin1(c.ware)),
            c.allowed);
    }
}

TEST_P(IndentTest, APurchaseOrderFromAnInquiryTakesItsPartnerPricesAndWaresOnly)
{
    inquiryRow(12, "A01", 8, "9.8", "95");
    auto window = openOrder("CGDD");
    // The source type starts as the plan, and the double click switches it to the inquiry. It
    // comes before the number because the same 12 is looked up among plans or inquiries depending
    // on it.
    window->PnlSTypeDblClick();
    EXPECT_EQ(window->PnlSType->text(), QStringLiteral("询价单"));
    EXPECT_EQ(window->LblSNo->text(), QStringLiteral("询价单号："));
    chooseSource(*window, 12);
    // The partner comes from the inquiry, which is why only the clerk is typed before saving.
    EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("S01"));
    EXPECT_EQ(window->Edit_UnitName->text(), QStringLiteral("华东医药供应站"));
    ASSERT_EQ(lineCount(*window), 1);
    EXPECT_EQ(lineValue(*window, 0, "Numb"), 8);
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("ExTaxPrice")).asCurrency(), platform::Currency::fromString("9.8"));
    EXPECT_EQ(lineValue(*window, 0, "AgioRate"), 95);

    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(orderColumn("CGDD", 1, "PLSign"), QStringLiteral("XJD"));
    EXPECT_EQ(orderColumn("CGDD", 1, "Unit"), QStringLiteral("S01"));
}

TEST_P(IndentTest, AnInquiryNamesNoSourceAndSummarisesItsPurpose)
{
    auto window = openOrder("XJD");
    EXPECT_FALSE(window->Edit_SourceNo->isVisible());
    EXPECT_FALSE(window->PnlSType->isVisible());
    typeCode(window->UnitPair, QStringLiteral("S01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    typeLine(*window, "A01", 2, "10");
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(orderColumn("XJD", 1, "Docket"), QStringLiteral("张三询问货品价格"));
    // Without a source the number is stored as 0 and PLSign stays empty.
    EXPECT_EQ(orderColumn("XJD", 1, "SourceNo"), QStringLiteral("0"));
    EXPECT_EQ(orderColumn("XJD", 1, "PLSign"), QString());
}

TEST_P(IndentTest, PriceLevelsAreOfferedOnSalesOrdersAndQuotationsOnly)
{
    // The level price of 12.5 differs from the 15 typed below, so a change of the line's price can
    // be seen.
    db().exec(QStringLiteral("UPDATE WareFile SET Price1 = 12.5 WHERE WareCode = 'A01'"));
    for (const char *kind : { "XSDD", "BJD", "CGDD", "XJD" }) {
        SCOPED_TRACE(kind);
        // Sales orders and quotations go to customer C01 and offer price levels. The two
        // purchasing kinds use supplier S01 and must not offer them.
        const bool sales = QLatin1String(kind) == QLatin1String("XSDD") || QLatin1String(kind) == QLatin1String("BJD");
        auto window = openOrder(kind);
        typeCode(window->UnitPair, sales ? QStringLiteral("C01") : QStringLiteral("S01"));
        typeLine(*window, "A01", 2, "15");
        // Sends the grid's context menu signal directly, which prepares the price level actions
        // for the current line without a real mouse click.
        emit window->DBGrid1->customContextMenuRequested(QPoint(4, 4));
        EXPECT_EQ(window->PriceLevels->N5->isVisible(), sales);
        if (sales) {
            EXPECT_EQ(window->PriceLevels->N5->text(), QStringLiteral("一级销售价:12.50"));
            // Choosing the level replaces the typed 15 with 12.5 on the current line.
            window->PriceLevels->N5->trigger();
            EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("ExTaxPrice")).asCurrency(),
                platform::Currency::fromString("12.5"));
        }
        // The menu opened by the signal is closed before the window is destroyed at the end of
        // this round.
        window->PopupMenu1->close();
        if (sales)
            EXPECT_LT(window->GridModel()->columnOf(QStringLiteral("BatchNumb")), 0);
    }
}

TEST_P(IndentTest, APurchaseOrderFromARegistrationHoldsItsWaresAndQuantities)
{
    // Registration 4 has two wares with quantities 6 and 9, which the order must take over in that
    // order.
    db().exec(QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, UnitSign, WareCode, Address, Numb, Lsbz) "
                             "VALUES ('QHDJD', 4, 0, 'A01', '华北制药', 6, 1), ('QHDJD', 4, 0, 'A02', '华北制药', 9, 1)"));
    // Built by hand because openOrder has no parameter for the source number. Kind, mode and
    // BillSourceNo must be set before show(), as the lines are expected right after it.
    auto window = std::make_unique<TFrmIndent>();
    window->BillListType = QStringLiteral("CGDD");
    window->BillOpenMode = BillModeFromRegistration;
    window->BillSourceNo = 4;
    window->show();
    // The registration is fixed by BillSourceNo, so the user gets no field to choose another
    // source.
    EXPECT_FALSE(window->Edit_SourceNo->isVisible());
    EXPECT_FALSE(window->PnlSType->isVisible());
    ASSERT_EQ(lineCount(*window), 2);
    EXPECT_EQ(lineValue(*window, 0, "Numb"), 6);
    EXPECT_EQ(lineValue(*window, 1, "Numb"), 9);
}

INSTANTIATE_ON_BOTH_BACKENDS(IndentTest);
