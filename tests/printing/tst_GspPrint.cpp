/*
 * Drives the GSP print dialog from request to printed PDF and checks which records, shops and
 * items end up in the text. Each dialog test inserts rows, fills the global print request,
 * constructs the dialog, then clicks its print panel and reads the PDF back as text. The request
 * lives in globals, so it has to be complete before the dialog is constructed and is cleared again
 * after each test. The last test skips the dialog and looks at the generated SQL and its bound
 * values directly.
 */
#include "tests/printing/PrintFixture.h"

#include "printing/UntGspPrint.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace printtest;

namespace {

const QString HealthSql = QStringLiteral(
    "Select Distinct shealthexam.*,PersonnelFile.* From shealthexam,PersonnelFile "
    "where shealthexam.personnelcode=PersonnelFile.personnelcode");
const QString GaugeSql = QStringLiteral(
    "SELECT Distinct sGaugeCheckfile.*,(SELECT DeptName FROM DeptFile WHERE DeptFile.DeptCode=sGaugeCheckfile.DeptCode) "
    "AS DeptName FROM sGaugeCheckfile WHERE 1=1 ");
// Unlike the two statements above, this one has no WHERE clause, so the item selection has to
// supply one before it can append conditions with AND.
const QString GaugeItemSql = QStringLiteral("SELECT Distinct sGaugeCheckfileItem.* FROM sGaugeCheckfileItem");

class GspPrint : public PrintTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the rows below go in through db().
        PrintTest::SetUp();
        insertRow(db(), QStringLiteral("EnterpriseShop"),
                  {{QStringLiteral("EnterpriseID"), 1}, {QStringLiteral("FullName"), QStringLiteral("城东分店")}});
        insertRow(db(), QStringLiteral("PersonnelFile"), {{QStringLiteral("PersonnelCode"), QStringLiteral("P2")},
                                                          {QStringLiteral("PersonnelName"), QStringLiteral("王药师")},
                                                          {QStringLiteral("Sex"), 0}});
        // P1 is updated rather than inserted, so the base fixture must already hold that person.
        // P1 gets 1 and P2 gets 0, which lets a test tell 男 from 女 per person.
        db().exec(QStringLiteral("UPDATE PersonnelFile SET Sex = 1 WHERE PersonnelCode = 'P1'"));
    }

    void TearDown() override
    {
        // The request globals outlive the dialog and the test, so a leftover shop or number would
        // preset the next test's dialog.
        ClearGspPrintRequest();
        PrintTest::TearDown();
    }

    // The shop goes into UnitSign, where 0 is the head office. The same number may be added for
    // several shops, which the tests use to prove that the shop is part of the selection.
    void addHealth(const char *number, const char *person, const char *date, int shop, const char *status)
    {
        insertRow(db(), QStringLiteral("sHealthExam"),
                  {{QStringLiteral("GspNo"), QLatin1String(number)}, {QStringLiteral("ArchivesCode"), QStringLiteral("A1")},
                   {QStringLiteral("PersonnelCode"), QLatin1String(person)},
                   {QStringLiteral("HealthStatus"), QString::fromUtf8(status)},
                   {QStringLiteral("HappenDate"), QLatin1String(date)}, {QStringLiteral("UnitSign"), shop}});
    }

    // Adds one card and one item row per entry of items. Card and items share number and
    // EnterpriseID, the pair that links them. The text of an item lands in CheckState, so that is
    // what a test searches for in the print.
    void addGauge(const char *number, int shop, const char *name, std::initializer_list<const char *> items)
    {
        insertRow(db(), QStringLiteral("sGaugeCheckFile"),
                  {{QStringLiteral("GspNo"), QLatin1String(number)}, {QStringLiteral("WareName"), QString::fromUtf8(name)},
                   {QStringLiteral("DeptCode"), QStringLiteral("D1")}, {QStringLiteral("HappenDate"), QStringLiteral("2024-03-08")},
                   {QStringLiteral("EnterpriseID"), shop}});
        for (const char *item : items)
            insertRow(db(), QStringLiteral("sGaugeCheckFileItem"),
                      {{QStringLiteral("GspNo"), QLatin1String(number)}, {QStringLiteral("EnterpriseID"), shop},
                       {QStringLiteral("HappenDate"), QStringLiteral("2024-03-09")},
                       {QStringLiteral("CheckState"), QString::fromUtf8(item)}, {QStringLiteral("Conclusion"), QStringLiteral("合格")}});
    }

    // Fills the request for a list without detail rows. The number is passed unpadded, as "7", and
    // the shop as text.
    std::unique_ptr<TFrmGSPPrint> openHealth(const QString &shown, const QString &shop)
    {
        PrintListType = QStringLiteral("GSP_JKJCHZB_DBGRID");
        GspPrintSql = HealthSql;
        GspPrintFile = QStringLiteral("GSPHealthExam_HEC.frf");
        GspPrintPrefix = QStringLiteral("HEC");
        GspPrintNo = shown;
        GspPrintShop = shop;
        GspPrintTitle = QStringLiteral("健康检查汇总表");
        return open();
    }

    // Fills a request with a detail statement. It leaves GspPrintShop and GspPrintTitle alone, so
    // the shop preset depends on the request having been cleared before.
    std::unique_ptr<TFrmGSPPrint> openGauge(const QString &shown)
    {
        PrintListType = QStringLiteral("MAINSUBGSP_GRJKYPYZSQB_ENTERPRISID_DBGRID");
        GspPrintSql = GaugeSql;
        GspPrintDetailSql = GaugeItemSql;
        GspPrintFile = QStringLiteral("GSPGaugeCheckFile_GCF.frf");
        GspPrintPrefix = QStringLiteral("GCF");
        GspPrintNo = shown;
        return open();
    }

    // Must come after the request globals are set. The global only borrows the pointer; the
    // returned unique_ptr owns the dialog, so the caller has to hold it while clicking.
    std::unique_ptr<TFrmGSPPrint> open()
    {
        auto dialog = std::make_unique<TFrmGSPPrint>();
        FrmGSPPrint = dialog.get();
        dialog->show();
        return dialog;
    }

    // The printed text, or empty with the message in lastMessage.
    QString print(TFrmGSPPrint &dialog)
    {
        // Messages accumulate over a test, so only a growing count shows that this click produced
        // one.
        const int before = int(shownMessageTexts().size());
        const QString path = out.filePath(QStringLiteral("gsp.pdf"));
        // The path is queued before the click because the prompt is answered while the click is
        // being handled.
        platform::PromptSeam::queueAnswer(path);
        QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        if (shownMessageTexts().size() > before) {
            lastMessage = shownMessageTexts().last();
            // When a message ended the print, the queued path must not answer a later prompt.
            // Scripted mode is switched on again after the reset.
            platform::PromptSeam::reset();
            platform::PromptSeam::setScripted(true);
            return {};
        }
        const QString text = pdfText(path);
        // Each print uses the same file name; removing it keeps a later print in the same test
        // from reading old output.
        QFile::remove(path);
        return text;
    }

    // Set only when a message ended the print. A later successful print leaves the old text in
    // place.
    QString lastMessage;
};

} // namespace

TEST_P(GspPrint, TheShownRecordPrintsWhenItLiesInThePeriodAndShop)
{
    // Only the first row fits number 7, March and shop 0 together. Each of the others misses on
    // one point or more: the second on number, the third on shop, the fourth on number and month.
    addHealth("HEC0000000007", "P1", "2024-03-10", 0, "良好");
    addHealth("HEC0000000008", "P2", "2024-03-12", 0, "一般");
    addHealth("HEC0000000007", "P2", "2024-03-10", 1, "分店的记录");
    addHealth("HEC0000000009", "P1", "2024-04-02", 0, "四月的记录");
    auto dialog = openHealth(QStringLiteral("7"), QStringLiteral("0"));
    // A single shown number presets both ends of the range, padded to ten digits.
    EXPECT_EQ(dialog->ListNo1->text(), QLatin1String("0000000007"));
    EXPECT_EQ(dialog->ListNo2->text(), QLatin1String("0000000007"));
    EXPECT_EQ(dialog->Shop_Select->currentText(), QStringLiteral("总店"));
    EXPECT_EQ(dialog->Edit1->text(), QLatin1String("2024-03-01"));

    QString text = print(*dialog);
    ASSERT_FALSE(text.isEmpty()) << lastMessage.toStdString();
    EXPECT_TRUE(dialog->reportFile().endsWith(QLatin1String("Report/GSPreport/GSPHealthExam_HEC.rpt")));
    for (const QString &expected : {QStringLiteral("健康检查汇总表"), QStringLiteral("HEC0000000007"),
                                    QStringLiteral("良好"), QStringLiteral("李采购"), QStringLiteral("男"),
                                    QStringLiteral("店名：总店")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (const QString &absent : {QStringLiteral("HEC0000000008"), QStringLiteral("分店的记录"), QStringLiteral("四月的记录")})
        EXPECT_FALSE(text.contains(absent)) << absent.toStdString();

    // Every record of the period and shop: each person's own sex.
    dialog->RadioButton1->setChecked(true);
    // With all records chosen the number range no longer applies, so HEC0000000008 appears too,
    // while period and shop still hold.
    text = print(*dialog);
    // Both sexes occur in the whole text, so each has to be looked for on its own record's line. A
    // number that is not found yields an empty string, which makes the check fail.
    const auto lineOf = [&](const QString &number) {
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.contains(number))
                return line;
        }
        return QString();
    };
    EXPECT_TRUE(lineOf(QStringLiteral("HEC0000000007")).contains(QStringLiteral("男"))) << text.toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("HEC0000000008")).contains(QStringLiteral("女"))) << text.toStdString();

    // A month without a period selects nothing.
    dialog->Month->setValue(6);
    // The first date lies one day after the last, so no date can fall within the range.
    EXPECT_EQ(dialog->Edit1->text(), QLatin1String("2000-01-02"));
    EXPECT_EQ(dialog->Edit2->text(), QLatin1String("2000-01-01"));
    EXPECT_TRUE(print(*dialog).isEmpty());
    EXPECT_EQ(lastMessage, QStringLiteral("没有符合条件的单据！"));
}

TEST_P(GspPrint, TheShopPresetAndTheShopColumnFollowTheKind)
{
    addHealth("HEC0000000007", "P2", "2024-03-10", 1, "分店的记录");
    auto health = openHealth(QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(health->Shop_Select->currentText(), QStringLiteral("城东分店"));
    EXPECT_TRUE(print(*health).contains(QStringLiteral("分店的记录")));
    health->close();
    EXPECT_TRUE(GspPrintShop.isEmpty()) << "closing clears the request";
    // The next request sets no shop, so the head office preset expected below relies on the close
    // above having cleared it.
    health.reset();

    // The cards carry their shop in EnterpriseID, not UnitSign.
    addGauge("GCF0000000001", 1, "分店天平", {"分店检修"});
    auto gauge = openGauge(QStringLiteral("1"));
    EXPECT_EQ(gauge->Shop_Select->currentText(), QStringLiteral("总店"));
    EXPECT_TRUE(print(*gauge).isEmpty());
    // Index 0 is the head office, index 1 the branch inserted in SetUp; the card exists only for
    // the branch.
    gauge->Shop_Select->setCurrentIndex(1);
    EXPECT_TRUE(print(*gauge).contains(QStringLiteral("分店天平")));
}

TEST_P(GspPrint, EachCardPrintsItsOwnItemsAndNoOtherShopsItems)
{
    addGauge("GCF0000000001", 0, "电子天平", {"第一次检修", "第二次检修", "第三次检修"});
    addGauge("GCF0000000002", 0, "温湿度计", {"温度计检修"});
    // Shares its number with the first card, so linking items by number alone would print this
    // item under the wrong card.
    addGauge("GCF0000000001", 1, "分店天平", {"分店的检修"});
    auto dialog = openGauge(QStringLiteral("1"));
    // Widens the range from 1..1 to 1..2 so that two cards print in one run.
    dialog->ListNo2->setValue(2);
    const QString text = print(*dialog);
    const int firstCard = text.indexOf(QStringLiteral("电子天平"));
    const int secondCard = text.indexOf(QStringLiteral("温湿度计"));
    ASSERT_GE(firstCard, 0) << text.toStdString();
    // Both positions must be valid and in order, otherwise the slice between them would not be the
    // first card's section.
    ASSERT_GT(secondCard, firstCard) << text.toStdString();
    const QString underFirst = text.mid(firstCard, secondCard - firstCard);
    for (const QString &item : {QStringLiteral("第一次检修"), QStringLiteral("第二次检修"), QStringLiteral("第三次检修")})
        EXPECT_TRUE(underFirst.contains(item)) << item.toStdString();
    EXPECT_FALSE(underFirst.contains(QStringLiteral("温度计检修")));
    EXPECT_TRUE(text.mid(secondCard).contains(QStringLiteral("温度计检修")));
    // The branch card's name and its item both contain 分店, so one search rules out both.
    EXPECT_FALSE(text.contains(QStringLiteral("分店")));
    // The department name comes from the subselect in GaugeSql, found through the card's code D1.
    EXPECT_TRUE(text.contains(QStringLiteral("采购部")));
}

TEST(GspPrintSelection, ConditionsAreBoundAndTheDetailIsLinkedOnNumberAndShop)
{
    GspPrintRange range;
    range.key = QStringLiteral("MAINSUBGSP_GRJKYPYZSQB_ENTERPRISID_DBGRID");
    range.prefix = QStringLiteral("GCF");
    range.fromNo = 1;
    range.toNo = 12;
    range.firstDate = QStringLiteral("2024-03-01");
    range.lastDate = QStringLiteral("2024-03-31");
    range.shop = 2;
    const SqlCondition records = GspRecordSelection(QStringLiteral("SELECT * FROM sGaugeCheckFile WHERE 1=1"), range);
    EXPECT_TRUE(records.text.contains(QLatin1String("EnterpriseID = ?")));
    EXPECT_TRUE(records.text.endsWith(QLatin1String("ORDER BY GspNo")));
    // The values follow the order of the question marks. Numbers 1 and 12 become prefix plus ten
    // digits, and the last day is extended to 23:59:59 so that records with a time on that day
    // still count.
    EXPECT_EQ(records.values, (QVariantList{QStringLiteral("GCF0000000001"), QStringLiteral("GCF0000000012"),
                                           QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59"), 2}));
    const SqlCondition items = GspItemSelection(QStringLiteral("SELECT * FROM sGaugeCheckFileItem"), range);
    EXPECT_TRUE(items.text.contains(QLatin1String(" WHERE 1 = 1 AND ")));
    EXPECT_EQ(items.values.last(), QVariant(2));
    // Only the key and the all-records switch change: the key moves the shop condition to
    // UnitSign, and the switch drops the number bounds.
    range.key = QStringLiteral("GSP_JKJCHZB_DBGRID");
    range.allRecords = true;
    const SqlCondition health = GspRecordSelection(QStringLiteral("SELECT * FROM sHealthExam WHERE 1=1"), range);
    EXPECT_TRUE(health.text.contains(QLatin1String("UnitSign = ?")));
    EXPECT_FALSE(health.text.contains(QLatin1String("GspNo >=")));
}

INSTANTIATE_ON_BOTH_BACKENDS(GspPrint);
