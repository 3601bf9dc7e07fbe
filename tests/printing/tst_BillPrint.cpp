/*
 * Drives the print dialog for bills from end to end. Bills are put into the database, the dialog
 * is opened for a kind and a number, its preview goes to a PDF, and the PDF's text and page count
 * show which bills the range, the format and the period selected. Where nothing can be printed,
 * the tests compare the message that came instead. The tests built on the fixture share the four
 * bills of its SetUp and add their own where they need more; BillPrintKinds at the end needs no
 * database and checks template paths and titles alone.
 */
#include "tests/printing/PrintFixture.h"

#include "printing/BillPrintKinds.h"

#include "core/TextHelpers.h"

#include "platform/report/DesignerWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace printtest;

namespace {

// Adds four purchase bills to the common fixture. They differ in number, format and date, so a
// filter on any of the three has a bill to keep and a bill to leave out.
class BillPrint : public PrintTest
{
protected:
    // The base SetUp runs first, because the bills go into the data it prepares. The amounts of
    // bill 7 add up to 250 + 160 + 824.5 = 1234.5, the total that the first test looks for both as
    // 1,234.50 and in capitals.
    void SetUp() override
    {
        PrintTest::SetUp();
        // Bill 7 in the discount format, bill 8 simple, bill 9 a draft of
        // format 2, all in March; bill 12 in April.
        addBill(QStringLiteral("StockFade"), QStringLiteral("JHD"), 7, QStringLiteral("2"), QStringLiteral("2024-03-05"),
                {{"W001", 100, "2.5", "250"}, {"W002", 20, "8", "160"}, {"W003", 250, "3.298", "824.5"}});
        addBill(QStringLiteral("StockFade"), QStringLiteral("JHD"), 8, QStringLiteral("1"), QStringLiteral("2024-03-06"),
                {{"W002", 1, "8", "8"}});
        // The D in front of the format digit marks a draft. The draft still belongs to format 2,
        // so it is printed together with bill 7 when that format is chosen.
        addBill(QStringLiteral("StockFade"), QStringLiteral("JHD"), 9, QStringLiteral("D2"), QStringLiteral("2024-03-07"),
                {{"W003", 2, "3.2", "6.4"}});
        addBill(QStringLiteral("StockFade"), QStringLiteral("JHD"), 12, QStringLiteral("2"), QStringLiteral("2024-04-02"),
                {{"W001", 4, "2.5", "10"}});
    }

    // The expected wording comes from the program's own conversion, so a test using it proves that
    // the right amount reaches the page, not that the wording itself is right.
    static QString capitals(const char *amount)
    {
        QString text;
        MoneyToChineseUpper(text, platform::Currency::fromString(QLatin1String(amount)));
        return text;
    }
};

} // namespace

TEST_P(BillPrint, APurchaseInTheDiscountFormatPrintsThroughItsTemplateToPdf)
{
    auto dialog = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("2"));
    EXPECT_EQ(dialog->ComboBox1->currentText(), QStringLiteral("折扣格式"));
    EXPECT_EQ(dialog->ListNo1->text(), QLatin1String("0000000007"));
    // The date box shows the first day of the login period, not the date of the bill, which is 5
    // March.
    EXPECT_EQ(dialog->Edit1->text(), QLatin1String("2024-03-01"));
    const QString pdf = previewToPdf(*dialog);
    // Format 2 selects the template with the letter B. The file name is checked after the preview,
    // when the dialog has settled on a template.
    EXPECT_TRUE(dialog->reportFile().endsWith(QLatin1String("Report/ListReport/StockFadeJHDB.rpt")));
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("进货单"), QStringLiteral("JHD0000000007"), QStringLiteral("华北制药供应站"),
          QStringLiteral("阿莫西林胶囊"), QStringLiteral("板蓝根颗粒"), QStringLiteral("复方甘草片"),
          QStringLiteral("中心库"), QStringLiteral("李采购"), QStringLiteral("1,234.50"), capitals("1234.5"),
          QStringLiteral("张会计")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Neither the simple bill 8 nor the April bill is printed with it.
    EXPECT_FALSE(text.contains(QLatin1String("JHD0000000008")));
    EXPECT_FALSE(text.contains(QLatin1String("JHD0000000012")));
}

TEST_P(BillPrint, RangesAndFormatsChooseTheBills)
{
    // With allBills set, the two numbers play no part in the choice and are left at 0. formatIndex
    // is the position in the combo box, one less than the format digit: 0 is the simple format 1,
    // and 1 is the discount format 2.
    struct Case
    {
        const char *name;
        bool allBills;
        int from;
        int to;
        int formatIndex;
        QStringList printed; // bill numbers; empty: the message
    };
    // For the range 7 to 9 at index 1, bills 7 and 9 are of format 2 and are printed, while bill 8
    // lies in the range but has format 1. Bill 12 also has format 2, but its April date keeps it
    // out of the whole period.
    const Case cases[] = {
        {"range of one, its format", false, 7, 7, 1, {QStringLiteral("7")}},
        {"format 2 bill under the simple format", false, 7, 7, 0, {}},
        {"draft of format 2 in a range", false, 7, 9, 1, {QStringLiteral("7"), QStringLiteral("9")}},
        {"whole period, format 2, drafts too", true, 0, 0, 1, {QStringLiteral("7"), QStringLiteral("9")}},
        {"whole period, simple format", true, 0, 0, 0, {QStringLiteral("8")}},
        {"reversed range", false, 5, 3, 1, {}},
        {"range with no bill", false, 100, 200, 1, {}},
    };
    for (const Case &c : cases) {
        // A new dialog for each case keeps the radio button, numbers and format of one case from
        // reaching the next.
        auto dialog = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("2"));
        if (c.allBills)
            dialog->RadioButton1->click();
        // The number boxes can be used only while a range is chosen.
        EXPECT_EQ(dialog->ListNo1->isEnabled(), !c.allBills) << c.name;
        dialog->ListNo1->setValue(c.from);
        dialog->ListNo2->setValue(c.to);
        dialog->ComboBox1->setCurrentIndex(c.formatIndex);
        if (c.printed.isEmpty()) {
            EXPECT_EQ(previewMessage(*dialog), QStringLiteral("没有符合条件的单据！")) << c.name;
            continue;
        }
        const QString text = pdfText(previewToPdf(*dialog));
        // The three March bills are checked both ways, so a bill printed by mistake fails the case
        // just as a missing one does. Numbers are printed padded to ten digits, so 7 is looked for
        // as JHD0000000007.
        for (const QString &no : {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}) {
            QString padded;
            PadNumber10(no, padded);
            EXPECT_EQ(text.contains(QStringLiteral("JHD") + padded), c.printed.contains(no)) << c.name << " bill " << no.toStdString();
        }
    }
}

TEST_P(BillPrint, ThePeriodDecidesAndAPeriodWithoutDatesPrintsNothing)
{
    auto dialog = openDialog(QStringLiteral("JHD"), 12, QStringLiteral("2"));
    // Bill 12 is dated April; the login period is March.
    EXPECT_EQ(previewMessage(*dialog), QStringLiteral("没有符合条件的单据！"));
    // Changing the month loads that period's dates into the boxes, and the same bill number that
    // gave the message now finds its bill.
    dialog->Month->setValue(4);
    EXPECT_EQ(dialog->Edit3->text(), QLatin1String("4"));
    EXPECT_EQ(dialog->Edit1->text(), QLatin1String("2024-04-01"));
    EXPECT_TRUE(pdfText(previewToPdf(*dialog)).contains(QLatin1String("JHD0000000012")));

    // A period that was never set up: its dates are today's, so nothing of
    // March or April matches.
    dialog->Year->setValue(2030);
    EXPECT_EQ(dialog->Edit1->text(), GetTodayText());
    EXPECT_EQ(previewMessage(*dialog), QStringLiteral("没有符合条件的单据！"));

    // Opened in a login period without dates: empty dates, the message.
    PeriodYear = 2031;
    // The period year has to be changed before this dialog is opened, since the test is about the
    // dates it starts with. Unlike the year change above, which falls back to today, opening
    // leaves the date empty.
    auto other = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("2"));
    EXPECT_TRUE(other->Edit1->text().isEmpty());
    EXPECT_EQ(previewMessage(*other), QStringLiteral("没有符合条件的单据！"));
}

TEST_P(BillPrint, AMissingTemplateIsSaidForPreviewAndDesign)
{
    auto dialog = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("2"));
    // The template is removed only after the dialog has opened, so the message shows that the file
    // is looked for when the preview is asked for.
    ASSERT_TRUE(QFile::remove(ProgramDir + QStringLiteral("Report/ListReport/StockFadeJHDB.rpt")));
    EXPECT_EQ(previewMessage(*dialog), QStringLiteral("所要打印的单据的报表文件不存在！"));
    // This answers the message box that the design handler is about to raise. The handler is
    // called directly because the panel is hidden without the design right.
    platform::PromptSeam::queueAnswer(1);
    dialog->KvPanel1Click();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("所要设置的单据的报表文件不存在！!"));
}

TEST_P(BillPrint, DesignIsOfferedWithTheRightOnlyAndOpensTheChosenTemplate)
{
    {
        // The inner block destroys this dialog before the right is granted and a second one is
        // opened.
        auto dialog = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("2"));
        EXPECT_FALSE(dialog->KvPanel1->isVisible());
        EXPECT_FALSE(dialog->SPnlToExcel->isVisible());
    }
    PrintDesignRight = true;
    // Bill 7 is stored with format 2 but the dialog is opened with format 3. The designer must
    // therefore get the template ending in C, which follows the chosen format and not the stored
    // bill.
    auto dialog = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("3"));
    EXPECT_TRUE(dialog->KvPanel1->isVisible());
    // The queued answer takes the place of the designer window, which is recorded as a prompt
    // whose text is the path of the template.
    platform::PromptSeam::queueAnswer(true);
    QTest::mouseClick(dialog->KvPanel1, Qt::LeftButton);
    EXPECT_EQ(platform::PromptSeam::shown().last().kind, QLatin1String("designer"));
    EXPECT_EQ(platform::PromptSeam::shown().last().text,
              ProgramDir + QStringLiteral("Report/ListReport/StockFadeJHDC.rpt"));
}

TEST_P(BillPrint, ClosingClearsTheRequestAndLeavesTheLinesItPrintedFrom)
{
    auto dialog = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("2"));
    previewToPdf(*dialog);
    // These globals describe the print that was just made. Closing resets the kind and the bound
    // line data set, but PrintDataSet goes on pointing at the bill lines.
    EXPECT_EQ(PrintDataSet, &BillPrintLines());
    EXPECT_EQ(BoundTableName, QLatin1String("StockFade"));
    EXPECT_EQ(RangeFromNo, 7);
    dialog->close();
    EXPECT_TRUE(PrintListType.isEmpty());
    EXPECT_EQ(BoundLineDataSet, nullptr);
    EXPECT_EQ(PrintDataSet, &BillPrintLines());
}

TEST_P(BillPrint, EveryShopsBillsOfThePeriodPrintEachOnItsOwnPage)
{
    insertRow(db(), QStringLiteral("EnterpriseShop"),
              {{QStringLiteral("EnterpriseID"), 3}, {QStringLiteral("ParentID"), 0}, {QStringLiteral("JoinFlag"), 1},
               {QStringLiteral("FullName"), QStringLiteral("康宁医药东城分店")}, {QStringLiteral("EasyName"), QStringLiteral("东城")},
               {QStringLiteral("SRoomList"), QString()}, {QStringLiteral("DeleteFlag"), 0}});
    // The branch's bill has the same number as the head store's bill 8.
    addBill(QStringLiteral("StockFade"), QStringLiteral("JHD"), 8, QStringLiteral("1"), QStringLiteral("2024-03-08"),
            {{"W001", 5, "2.5", "12.5"}}, 3);
    // Both bills numbered 8 have format 1 and fall in March, so the whole period yields two pages.
    // Were bills told apart by number alone, the two shops' lines would run together in one
    // document.
    auto dialog = openDialog(QStringLiteral("JHD"), 8, QStringLiteral("1"));
    dialog->RadioButton1->click();
    const QString pdf = previewToPdf(*dialog);
    EXPECT_EQ(pdfPages(pdf), 2);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("康宁医药东城分店")));
    EXPECT_TRUE(text.contains(QStringLiteral("总店")));

    // A range is the working shop's numbers: the branch's bill 8 stays out.
    auto range = openDialog(QStringLiteral("JHD"), 8, QStringLiteral("1"));
    const QString one = pdfText(previewToPdf(*range));
    EXPECT_TRUE(one.contains(QStringLiteral("总店")));
    EXPECT_FALSE(one.contains(QStringLiteral("康宁医药东城分店")));
}

TEST_P(BillPrint, SplitBillsPrintBothHalvesAsOneDocument)
{
    FakeBillWindow join;
    FrmJoin = &join;
    join.BillListNo = 4;
    // The two halves are stored as separate kinds, SPCFDA and SPCFDB, with the same number. Their
    // common prefix SPCFD makes both print as SPCFD0000000004. The first half names the store the
    // goods leave, the second the store they enter.
    addBill(QStringLiteral("BorrowLoan"), QStringLiteral("SPCFDA"), 4, QStringLiteral("1"), QStringLiteral("2024-03-09"),
            {{"W001", 1, "30", "30"}}, 0,
            {{QStringLiteral("OutStorageCode"), QStringLiteral("01")}, {QStringLiteral("ListDocPre"), QStringLiteral("SPCFD")}});
    addBill(QStringLiteral("BorrowLoan"), QStringLiteral("SPCFDB"), 4, QStringLiteral("1"), QStringLiteral("2024-03-09"),
            {{"W002", 2, "10", "20"}, {"W003", 5, "2", "10"}}, 0,
            {{QStringLiteral("ComeStorageCode"), QStringLiteral("02")}, {QStringLiteral("ListDocPre"), QStringLiteral("SPCFD")}});
    auto dialog = openDialog(QStringLiteral("SPCFD"), 4);
    // For a split bill neither the whole period nor another format can be chosen.
    EXPECT_FALSE(dialog->RadioButton1->isEnabled());
    EXPECT_FALSE(dialog->ComboBox1->isEnabled());
    const QString pdf = previewToPdf(*dialog);
    EXPECT_EQ(pdfPages(pdf), 2);
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("货品拆分单（拆分货品）"), QStringLiteral("货品拆分单（拆分所得）"),
                                    QStringLiteral("SPCFD0000000004"), QStringLiteral("中心库"), QStringLiteral("门市库"),
                                    QStringLiteral("阿莫西林胶囊"), QStringLiteral("复方甘草片")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // Both halves must be there.
    ASSERT_TRUE(QFile::remove(ProgramDir + QStringLiteral("Report/ListReport/JoinSPCFDB.rpt")));
    // Only the second half's template was removed, yet nothing is printed: a first half on its own
    // would be an incomplete document.
    EXPECT_EQ(previewMessage(*dialog), QStringLiteral("所要打印的单据的报表文件不存在！"));
}

namespace {

// Where a word of a PDF's text starts on its page, in points from the left.
double wordLeft(const QString &pdf, const QString &word)
{
    // With -bbox, pdftotext writes one word element with its coordinates for each word, so the
    // word looked for must not contain spaces.
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression pattern(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>")
                                         .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = pattern.match(html);
    // A word that is not found gives -1, which cannot be mistaken for a position on the page.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

TEST_P(BillPrint, ATextMovedInTheDesignerIsWhereTheNextPreviewPrintsIt)
{
    auto dialog = openDialog(QStringLiteral("JHD"), 7, QStringLiteral("2"));
    const QString word = QStringLiteral("单号：JHD0000000007");
    const double before = wordLeft(previewToPdf(*dialog), word);
    ASSERT_GT(before, 0);

    // The designer is given the very file the preview used, so this runs after the first preview.
    platform::report::DesignerWindow designer(dialog->reportFile());
    designer.show();
    // The arrow keys move the selected object, and only while the canvas has the focus, so both
    // are set before the keys are sent.
    ASSERT_TRUE(designer.selectObject(QStringLiteral("BillNo")));
    designer.canvas()->setFocus();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(designer.canvas(), Qt::Key_Left);
    ASSERT_TRUE(designer.save());

    // The same dialog prints again, so the template has to be read anew after the save. The
    // tolerance of 0.5 pt is smaller than one step of about 1.42 pt, so a single lost step fails
    // the test.
    const double after = wordLeft(previewToPdf(*dialog), word);
    // 20 steps of half a millimetre: 10 mm, 28.35 pt.
    EXPECT_NEAR(before - after, 28.35, 0.5);
}

TEST(BillPrintKinds, EveryKindHasItsTemplateNameAndTitle)
{
    QStringList paths = AllBillTemplatePaths();
    EXPECT_EQ(paths.size(), 112);
    // removeDuplicates returns how many entries it took out, so 0 means that no two templates
    // share a path.
    EXPECT_EQ(paths.removeDuplicates(), 0);
    struct Case
    {
        const char *kind;
        const char *format;
        const char *half;
        const char *path;
        const char *title;
    };
    // Where a kind has several formats, the digit becomes a letter: 2 gives B and 4 gives D. Kinds
    // with a single template, such as XSJHD with format 3, get no letter. SPZZD takes the letter
    // of its half instead, and an unknown kind gives an empty path and title.
    const Case cases[] = {
        {"JHD", "2", "A", "Report/ListReport/StockFadeJHDB.rpt", "进货单"},
        {"XSTHD", "4", "A", "Report/ListReport/SellFadeXSTHDD.rpt", "销售退货单"},
        {"CGDD", "1", "A", "Report/ListReport/IndentCGDDA.rpt", "采购定单"},
        {"STJSD", "3", "A", "Report/ListReport/TrustSTJSDC.rpt", "受托结算单"},
        {"XSJHD", "3", "A", "Report/ListReport/PlanXSJHD.rpt", "销售计划单"},
        {"TXCKZZD", "1", "A", "Report/ListReport/IncomeCostTXCKZZD.rpt", "提现存款转账单"},
        {"YFD", "2", "A", "Report/ListReport/GetpaymentYFD.rpt", "预付单"},
        {"SPTJD", "1", "A", "Report/ListReport/BorrowLoanSPTJD.rpt", "成本调价单"},
        {"SPZZD", "1", "B", "Report/ListReport/JoinSPZZDB.rpt", "货品组装单"},
        {"Voucher", "1", "A", "Report/FindReport/VoucherJZPZ.rpt", "凭证打印"},
        {"GDZCZJ", "1", "A", "Report/FixedWageReport/GDZCZJ.rpt", "固定资产卡片"},
        {"Unknown", "1", "A", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BillTemplatePath(QLatin1String(c.kind), QLatin1String(c.format), QLatin1String(c.half)),
                  QLatin1String(c.path))
            << c.kind;
        EXPECT_EQ(BillPrintTitle(QLatin1String(c.kind)), QString::fromUtf8(c.title)) << c.kind;
    }
}

// A TEST_P runs only once it is instantiated, so the tests above depend on this line.
// BillPrintKinds is a plain TEST and does not.
INSTANTIATE_ON_BOTH_BACKENDS(BillPrint);
