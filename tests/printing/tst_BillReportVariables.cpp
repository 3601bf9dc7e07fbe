/*
 * Checks the texts that named report fields receive while bills are printed, without making a PDF.
 * A test adds its bills and calls open(), which loads one kind's lines for March and builds the
 * variables object over them; row() then moves the data set and raises the events a report engine
 * would, and value() reads a field by name. Most fields depend on the row and page reached so far,
 * so the calls have to follow the order of a real print.
 */
#include "tests/printing/PrintFixture.h"

#include "printing/BillReportVariables.h"

#include "core/TextHelpers.h"

using namespace printtest;

namespace {

class BillReportVariables : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        insertRow(db(), QStringLiteral("EnterpriseShop"),
                  {{QStringLiteral("EnterpriseID"), 3}, {QStringLiteral("ParentID"), 0}, {QStringLiteral("JoinFlag"), 1},
                   {QStringLiteral("FullName"), QStringLiteral("康宁医药东城分店")},
                   {QStringLiteral("EasyName"), QStringLiteral("东城")}, {QStringLiteral("SRoomList"), QString()},
                   {QStringLiteral("DeleteFlag"), 0}});
        // W009 is entered without any price, so that a line can refer to a ware whose prices are
        // empty.
        insertRow(db(), QStringLiteral("WareFile"),
                  {{QStringLiteral("WareCode"), QStringLiteral("W009")}, {QStringLiteral("WareName"), QStringLiteral("无价货品")},
                   {QStringLiteral("DetailFlag"), 1}});
    }

    // The printed lines of one kind in March, standing before their first row.
    void open(const QString &kind)
    {
        // The whole period is asked for, so no numbers are set. The format digit is 1, the format
        // of the bills the tests here add through addBill.
        BillPrintRange range;
        range.kind = kind;
        range.allBills = true;
        range.firstDate = QStringLiteral("2024-03-01");
        range.lastDate = QStringLiteral("2024-03-31");
        range.formatDigit = QStringLiteral("1");
        OpenBillPrintLines(lines, DM->accountSet(), range);
        // Opening again within a test replaces the variables object, so nothing the earlier kind
        // left behind can show up in the new texts.
        texts = std::make_unique<TBillReportVariables>(DM->accountSet(), kind, lines);
        texts->beginDocument();
    }

    // The engine's moves: to a row, then the row's (and a page's) event.
    void row(int index, bool pageStarts = false)
    {
        // The data set is moved before the event is raised, because the event reads the row the
        // data set stands on. Rows must be visited in order from 0, as index 0 alone raises
        // firstRow.
        lines.moveTo(index);
        if (index == 0)
            texts->firstRow(QStringLiteral("Lines"));
        else
            texts->nextRow(QStringLiteral("Lines"));
        // The page event follows the row event, so a page takes its texts from the first row
        // printed on it.
        if (pageStarts)
            texts->pageStarted(1);
    }

    QString value(const char *name) { return texts->variable(QLatin1String(name)).value_or(QStringLiteral("<none>")).toString(); }

    // The variables object works on this data set. Members are destroyed in reverse order, so
    // lines must stay declared before texts in order to outlive it.
    platform::DataSet lines{QStringLiteral("TestPrintLines")};
    std::unique_ptr<TBillReportVariables> texts;
};

} // namespace

TEST_P(BillReportVariables, BillNumbersCarryTheirRowsPrefixAndShop)
{
    // The stored prefix FY differs from the kind YBFYD, so the expected number can only be built
    // from the row's own prefix. Shop 3 is the branch added in SetUp.
    insertRow(db(), QStringLiteral("IncomeCost"),
              {{QStringLiteral("ListType"), QStringLiteral("YBFYD")}, {QStringLiteral("ListNo"), 1},
               {QStringLiteral("ListDocPre"), QStringLiteral("FY")}, {QStringLiteral("UnitSign"), 3},
               {QStringLiteral("HappenDate"), QStringLiteral("2024-03-02")}, {QStringLiteral("SourceNo"), 0},
               {QStringLiteral("Subject"), QStringLiteral("S1")}, {QStringLiteral("PaymentAndTax"), QStringLiteral("50")}});
    open(QStringLiteral("YBFYD"));
    row(0);
    EXPECT_EQ(value("LISTNO"), QLatin1String("FY0000000001"));
    EXPECT_EQ(texts->rowDocPre(), QLatin1String("FY"));
    EXPECT_EQ(value("UNITSIGN"), QStringLiteral("康宁医药东城分店"));
    // A source number of 0 means there is no source bill and prints as nothing, not as ten zeros.
    // The sale below has source 17, which is padded to ten digits.
    EXPECT_EQ(value("SOURCENO"), QString());

    addBill(QStringLiteral("SellFade"), QStringLiteral("XSD"), 2, QStringLiteral("1"), QStringLiteral("2024-03-03"),
            {{"W001", 3, "2.5", "7.5"}}, 0, {{QStringLiteral("SourceNo"), 17}, {QStringLiteral("ListDocPre"), QStringLiteral("XS")}});
    open(QStringLiteral("XSD"));
    row(0);
    EXPECT_EQ(value("SOURCENO"), QLatin1String("0000000017"));
    EXPECT_EQ(value("LISTNO"), QLatin1String("XS0000000002"));
    EXPECT_EQ(value("UNITSIGN"), QStringLiteral("总店"));
}

TEST_P(BillReportVariables, SalesLinesGiveTradeAndRetailAmountsAndTheAmountInCapitals)
{
    // The first line's amount of 1234.5 is deliberately not 3 × 2.5, so the expected 7.5 must come
    // from quantity times the ware's price. The amount in capitals follows the line's own 1234.5.
    addBill(QStringLiteral("SellFade"), QStringLiteral("XSD"), 1, QStringLiteral("1"), QStringLiteral("2024-03-03"),
            {{"W001", 3, "2.5", "1234.5"}, {"W009", 2, "1", "2"}});
    open(QStringLiteral("XSD"));
    row(0, true);
    EXPECT_EQ(value("PIFAJIA"), QLatin1String("2.5"));
    EXPECT_EQ(value("PIFAJINE"), QLatin1String("7.5"));
    EXPECT_EQ(value("LINGSHOUJINE"), QLatin1String("7.5"));
    QString capitals;
    MoneyToChineseUpper(capitals, platform::Currency::fromString(QStringLiteral("1234.5")));
    EXPECT_EQ(value("UPPERMONEY"), capitals);
    // A ware without prices prints no amounts, and the print goes on.
    row(1);
    // The line itself has a price of 1 and an amount of 2. The fields are still empty because they
    // depend on the ware's prices, which W009 lacks.
    EXPECT_EQ(value("PIFAJIA"), QString());
    EXPECT_EQ(value("PIFAJINE"), QString());
    EXPECT_EQ(value("LINGSHOUJINE"), QString());
}

TEST_P(BillReportVariables, PartnerAndHeadStoreTextsAndNamesInAnyCase)
{
    addBill(QStringLiteral("StockFade"), QStringLiteral("JHD"), 5, QStringLiteral("1"), QStringLiteral("2024-03-03"),
            {{"W001", 1, "2.5", "2.5"}});
    open(QStringLiteral("JHD"));
    row(0, true);
    struct Case
    {
        const char *name;
        QString expected;
    };
    // The lower and mixed case names must find the same fields as capitals would. ZONGJINE and
    // CHECKER are known but empty here, while NOSUCHNAME is not known at all.
    const Case cases[] = {
        {"SELLUNITNAMEA", QStringLiteral("华北制药供应站")}, {"SELLUNITADDRESSA", QStringLiteral("石家庄和平路1号")},
        {"SELLUNITPHONEA", QStringLiteral("0311-1234567")}, {"SELLUNITTAXNOA", QStringLiteral("130100999")},
        {"SELLUNITBANKA", QStringLiteral("工商银行")},       {"SELLUNITACCOUNTNOA", QStringLiteral("6222001")},
        {"UNITNAME", QStringLiteral("华北制药供应站")},      {"COMESTOREROOM", QStringLiteral("中心库")},
        {"DEPT", QStringLiteral("采购部")},                  {"clerk", QStringLiteral("李采购")},
        {"printer", QStringLiteral("张会计")},               {"Company", QStringLiteral("康宁医药有限公司")},
        {"SELLUNITNAME", QStringLiteral("康宁医药有限公司")}, {"LISTER", QStringLiteral("张会计")},
        {"SOLVANTA", QStringLiteral("帐套名称：") + AccountSetName},
        {"ZONGJINE", QString()},                            {"CHECKER", QString()},
        {"NOSUCHNAME", QStringLiteral("<none>")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(c.name), c.expected) << c.name;
}

TEST_P(BillReportVariables, EveryRowAndPageHasOnlyItsOwnTexts)
{
    // Bill 1 with a partner and three lines; bill 2 without a partner, two
    // lines, and its own lister.
    addBill(QStringLiteral("SellFade"), QStringLiteral("XSD"), 1, QStringLiteral("1"), QStringLiteral("2024-03-03"),
            {{"W001", 1, "2.5", "2.5"}, {"W002", 1, "8", "8"}, {"W003", 1, "3.2", "3.2"}}, 0,
            {{QStringLiteral("MoneySum"), QStringLiteral("13.7")}});
    // The null Unit overrides the partner that addBill would otherwise enter.
    addBill(QStringLiteral("SellFade"), QStringLiteral("XSD"), 2, QStringLiteral("1"), QStringLiteral("2024-03-04"),
            {{"W001", 2, "2.5", "5"}, {"W002", 1, "8", "8"}}, 0,
            {{QStringLiteral("Unit"), QVariant()}, {QStringLiteral("Lister"), QStringLiteral("王收银")}});
    open(QStringLiteral("XSD"));
    EXPECT_EQ(value("UNITNAME"), QString()) << "nothing before the first row";
    row(0, true);
    EXPECT_EQ(value("UNITNAME"), QStringLiteral("华北制药供应站"));
    // The count covers the lines of the current bill, 3, and not the 5 rows of the whole data set.
    EXPECT_EQ(value("TOTALNO"), QLatin1String("3"));
    EXPECT_EQ(value("MONEYSUM"), QLatin1String("13.7"));
    row(1);
    row(2);
    // Rows 0 to 2 belong to bill 1, so index 3 is the first row of bill 2 and starts its page.
    // Bill 2 has no partner and no sum, and those fields must become empty instead of keeping bill
    // 1's texts.
    row(3, true);
    EXPECT_EQ(value("UNITNAME"), QString());
    EXPECT_EQ(value("SELLUNITNAMEA"), QString());
    EXPECT_EQ(value("LISTER"), QStringLiteral("王收银"));
    EXPECT_EQ(value("TOTALNO"), QLatin1String("2"));
    EXPECT_EQ(value("MONEYSUM"), QString());
    EXPECT_EQ(value("LISTNO"), QLatin1String("XSD0000000002"));

    // The next print starts from nothing.
    texts->beginDocument();
    // The data set still stands on bill 2, but no row event has come since beginDocument, so even
    // its number is empty.
    EXPECT_EQ(value("LISTNO"), QString());
    EXPECT_EQ(value("PRINTER"), QString());
}

TEST_P(BillReportVariables, AmountsInCapitalsAsAFormat)
{
    open(QStringLiteral("JHD"));
    QString capitals;
    MoneyToChineseUpper(capitals, platform::Currency::fromString(QStringLiteral("1001")));
    EXPECT_EQ(texts->customFormat(QStringLiteral("capitals"), platform::report::Value::number(1001)), capitals);
    // A value that is not a number is refused with nullopt, and so is a format name the object
    // does not know.
    EXPECT_EQ(texts->customFormat(QStringLiteral("capitals"), platform::report::Value::text(QStringLiteral("x"))),
              std::nullopt);
    EXPECT_EQ(texts->customFormat(QStringLiteral("roman"), platform::report::Value::number(1)), std::nullopt);
}

INSTANTIATE_ON_BOTH_BACKENDS(BillReportVariables);
