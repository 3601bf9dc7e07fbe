/*
 * Prints vouchers and fixed asset cards through the print dialog and compares the document numbers
 * found in the PDF with those the range and period should select. The request travels in globals:
 * a test sets the voucher or card number, openDocument() sets the kind and creates the dialog, and
 * printed() clicks the print panel and returns the numbers in printed order, or keeps the message
 * if one came. The last test leaves the dialog out and asks the report variables directly.
 */
#include "tests/printing/PrintFixture.h"

#include "printing/BillReportVariables.h"

#include "core/TextHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

using namespace printtest;

namespace {

class DocumentPrint : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // The requested numbers are globals and would otherwise carry over from one test to the
        // next.
        PrintVoucherNo.clear();
        PrintCardCode.clear();
    }

    void TearDown() override
    {
        // The last test points this global at the fixture's window, so it is cleared before the
        // base class takes the fixture down.
        FrmSellFade = nullptr;
        PrintTest::TearDown();
    }

    // Adds one line of a voucher; lines with the same number and date form one voucher. An empty
    // debit or credit leaves that column unset instead of storing a zero, and neither pointer may
    // be null, because its first character is read.
    void addVoucherLine(int voucherNo, const char *date, const char *subject, const char *debit, const char *credit)
    {
        QVariantMap row = {{QStringLiteral("VoucherNo"), voucherNo},
                           {QStringLiteral("ADate"), QLatin1String(date)},
                           {QStringLiteral("ListType"), QStringLiteral("JHD")},
                           {QStringLiteral("ListNo"), voucherNo},
                           {QStringLiteral("Summary"), QStringLiteral("采购药品%1").arg(voucherNo)},
                           {QStringLiteral("SubjectCode"), QLatin1String(subject)},
                           {QStringLiteral("Lister"), QStringLiteral("P1")},
                           {QStringLiteral("CorpCode"), QStringLiteral("G01")}};
        if (*debit)
            row.insert(QStringLiteral("DebitMoney"), QLatin1String(debit));
        if (*credit)
            row.insert(QStringLiteral("CreditMoney"), QLatin1String(credit));
        insertRow(db(), QStringLiteral("Voucher"), row);
    }

    // The codes for state and methods are stored as digits, while the print is expected to show
    // them as words. period is the month the card belongs to, and the year is fixed at 2024.
    void addCard(const char *code, int alterType, int period, const char *method, const char *depMethod)
    {
        insertRow(db(), QStringLiteral("FixedCard"),
                  {{QStringLiteral("FixedCardCode"), QLatin1String(code)},
                   {QStringLiteral("FCardYear"), QStringLiteral("2024")},
                   {QStringLiteral("Period"), period},
                   {QStringLiteral("AlterType"), alterType},
                   {QStringLiteral("FixedCode"), QStringLiteral("F01")},
                   {QStringLiteral("State"), QStringLiteral("4")},
                   {QStringLiteral("FixedMethodID"), QLatin1String(method)},
                   {QStringLiteral("DepMethod"), QLatin1String(depMethod)},
                   {QStringLiteral("WorkUnit"), QStringLiteral("台时")},
                   {QStringLiteral("BeginDate"), QStringLiteral("2024-03-01")},
                   {QStringLiteral("DeptCode"), QStringLiteral("D1")},
                   {QStringLiteral("StanMoney"), QStringLiteral("12000")},
                   {QStringLiteral("UserID"), QStringLiteral("P1")}});
    }

    // The kind is set before the dialog is created, as it decides what the dialog offers. The
    // caller owns the dialog; FrmPrint only points at it and is valid no longer than the returned
    // pointer.
    std::unique_ptr<TFrmPrint> openDocument(const QString &kind)
    {
        PrintListType = kind;
        auto dialog = std::make_unique<TFrmPrint>();
        FrmPrint = dialog.get();
        dialog->show();
        return dialog;
    }

    // The numbers a print shows for a pattern, in the order printed; empty
    // when a message came instead.
    QStringList printed(TFrmPrint &dialog, const QString &pattern)
    {
        // Messages from earlier prints may still be in the list, so it is a growing count, not a
        // filled list, that shows this print was refused.
        const int before = int(shownMessageTexts().size());
        platform::PromptSeam::queueAnswer(out.filePath(QStringLiteral("doc.pdf")));
        QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        if (shownMessageTexts().size() > before) {
            lastMessage = shownMessageTexts().last();
            // A refused print may leave the queued file name unused. The reset drops it, so that
            // it cannot answer a later prompt, and scripted mode is then turned on again.
            platform::PromptSeam::reset();
            platform::PromptSeam::setScripted(true);
            return {};
        }
        lastText = pdfText(out.filePath(QStringLiteral("doc.pdf")));
        // The file name is the same for each print, so the PDF is removed to keep a later call
        // from reading an old one.
        QFile::remove(out.filePath(QStringLiteral("doc.pdf")));
        QStringList found;
        // The pattern needs one capture group, whose text is collected. Repeated numbers are kept,
        // so a document printed twice shows up in the comparison.
        QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(lastText);
        while (it.hasNext())
            found << it.next().captured(1);
        return found;
    }

    // A print changes only one of these two: a message leaves lastText as it was, and a finished
    // print leaves lastMessage.
    QString lastMessage;
    QString lastText;
};

} // namespace

TEST_P(DocumentPrint, VoucherRangesAreInclusiveAndFollowThePeriod)
{
    addVoucherLine(1, "2024-03-02", "1001", "100", "");
    addVoucherLine(1, "2024-03-02", "2121", "", "100");
    addVoucherLine(2, "2024-03-10", "1243", "1234.5", "");
    addVoucherLine(2, "2024-03-10", "2121", "", "1234.5");
    addVoucherLine(3, "2024-02-20", "1243", "50", "");
    // February gets its own period row, so that choosing month 2 at the end gives dates that
    // include voucher 3.
    insertRow(db(), QStringLiteral("PeriodSet"), {{QStringLiteral("PeriodYear"), 2024}, {QStringLiteral("PeriodNumber"), 2},
                                                 {QStringLiteral("FirstDate"), QStringLiteral("2024-02-01")},
                                                 {QStringLiteral("EndDate"), QStringLiteral("2024-02-29")}});
    PrintVoucherNo = QStringLiteral("2");
    QTableView voucherGrid; // the voucher browser hands its grid over
    PrintGrid = &voucherGrid;
    auto dialog = openDocument(QStringLiteral("Voucher"));
    EXPECT_EQ(dialog->ListNo1->text(), QLatin1String("0000000002"));
    EXPECT_FALSE(dialog->ComboBox1->isVisible());
    EXPECT_TRUE(dialog->SPnlToExcel->isVisible());
    EXPECT_TRUE(dialog->RadioButton4->isVisible());
    // The grid is local to this test, so the global is cleared once the dialog has opened with it.
    PrintGrid = nullptr;

    const QString number = QStringLiteral("凭证号：(\\d{10})");
    const struct
    {
        int from;
        int to;
        QStringList numbers;
    } cases[] = {
        {2, 2, {QStringLiteral("0000000002")}},
        {1, 2, {QStringLiteral("0000000001"), QStringLiteral("0000000002")}},
        {2, 1, {}},
        {3, 3, {}}, // February's voucher is outside March
    };
    for (const auto &c : cases) {
        dialog->ListNo1->setValue(c.from);
        dialog->ListNo2->setValue(c.to);
        // Vouchers 1 and 2 have two lines each, yet the range 1 to 2 must give exactly two
        // numbers: a voucher prints its number once, not once per line.
        EXPECT_EQ(printed(*dialog, number), c.numbers) << c.from << ".." << c.to;
        if (c.numbers.isEmpty())
            EXPECT_EQ(lastMessage, QStringLiteral("没有符合条件的凭证！"));
    }
    dialog->ListNo1->setValue(2);
    dialog->ListNo2->setValue(2);
    // The last case ended in a message, so voucher 2 is printed again to fill lastText with its
    // own text.
    printed(*dialog, number);
    QString capitals;
    MoneyToChineseUpper(capitals, platform::Currency::fromString(QStringLiteral("1234.5")));
    for (const QString &expected : {QStringLiteral("记账凭证"), QStringLiteral("采购药品2"), QStringLiteral("1,234.50"),
                                    capitals, QStringLiteral("李采购")})
        EXPECT_TRUE(lastText.contains(expected)) << expected.toStdString() << "\n" << lastText.toStdString();

    dialog->Month->setValue(2);
    dialog->ListNo1->setValue(3);
    dialog->ListNo2->setValue(3);
    EXPECT_EQ(printed(*dialog, number), QStringList{QStringLiteral("0000000003")});
}

TEST_P(DocumentPrint, CardsInServicePrintInCardOrderWithTheirTexts)
{
    // The cards are added out of order to show that the print sorts them. Card 2 has alter type 2
    // and must not be printed, and card 4 belongs to period 4.
    addCard("2024000003", 1, 3, "2", "2");
    addCard("2024000001", 1, 3, "11", "3");
    addCard("2024000002", 2, 3, "1", "2");
    addCard("2024000004", 1, 4, "1", "2");
    PrintCardCode = QStringLiteral("2024000001");
    auto dialog = openDocument(QStringLiteral("GDZCZJ"));
    EXPECT_EQ(dialog->ListNo2->text(), QLatin1String("2024000001"));
    EXPECT_FALSE(dialog->RadioButton3->isVisible());
    EXPECT_FALSE(dialog->SPnlToExcel->isVisible());

    const QString number = QStringLiteral("卡片编号：(\\d{10})");
    EXPECT_EQ(printed(*dialog, number), QStringList{QStringLiteral("2024000001")});
    for (const QString &expected : {QStringLiteral("盘亏"), QStringLiteral("工作量计量单位"), QStringLiteral("台时"),
                                    QStringLiteral("工作量法"), QStringLiteral("租出"), QStringLiteral("采购部")})
        EXPECT_TRUE(lastText.contains(expected)) << expected.toStdString() << "\n" << lastText.toStdString();

    // The range now runs from card 1 to card 4. Card 4 is printed although the dialog stands on
    // March, because a range of cards is not limited by the period.
    dialog->ListNo2->setValue(2024000004);
    EXPECT_EQ(printed(*dialog, number), (QStringList{QStringLiteral("2024000001"), QStringLiteral("2024000003"),
                                                     QStringLiteral("2024000004")}));
    // The whole period does limit the cards: card 4 of April drops out and cards 1 and 3 remain.
    // In month 5 even those are gone, as no card belongs to that period.
    dialog->RadioButton1->setChecked(true);
    EXPECT_EQ(printed(*dialog, number), (QStringList{QStringLiteral("2024000001"), QStringLiteral("2024000003")}));
    EXPECT_TRUE(lastText.contains(QStringLiteral("开始使用日期")));
    dialog->Month->setValue(5);
    EXPECT_EQ(printed(*dialog, number), QStringList{});
    EXPECT_EQ(lastMessage, QStringLiteral("没有符合条件的卡片！"));
}

TEST_P(DocumentPrint, ASaleFromAnOrderNamesTheOrderKindWhateverItsPrefix)
{
    // The order kind XSDD gets a prefix unlike its name. The sale refers to its order by kind in
    // PLSign, so the order's title must still be found.
    db().exec(QStringLiteral("UPDATE DocSet SET DocPre = 'QDX' WHERE ListType = 'XSDD'"));
    FrmSellFade = &window;
    addBill(QStringLiteral("SellFade"), QStringLiteral("XSD"), 5, QStringLiteral("1"), QStringLiteral("2024-03-05"),
            {{"W001", 2, "2.5", "5"}}, 0, {{QStringLiteral("PLSign"), QStringLiteral("XSDD")}, {QStringLiteral("SourceNo"), 3}});
    BillPrintRange range;
    range.kind = QStringLiteral("XSD");
    range.fromNo = 5;
    range.toNo = 5;
    range.firstDate = QStringLiteral("2024-03-01");
    range.lastDate = QStringLiteral("2024-03-31");
    platform::DataSet lines(QStringLiteral("Lines"));
    OpenBillPrintLines(lines, db(), range);
    ASSERT_EQ(lines.recordCount(), 1);
    TBillReportVariables texts(db(), QStringLiteral("XSD"), lines);
    texts.beginDocument();
    // The data set has to stand on the sale's line before firstRow, which takes the texts from the
    // current row.
    lines.first();
    texts.firstRow(QStringLiteral("Lines"));
    EXPECT_EQ(texts.text(QStringLiteral("PILING")), QStringLiteral("销售订单"));
}

INSTANTIATE_ON_BOTH_BACKENDS(DocumentPrint);
