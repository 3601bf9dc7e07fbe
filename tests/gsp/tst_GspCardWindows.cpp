/*
 * Drives the GSP card windows through their public actions and checks both what they show and what
 * reaches the database. openGsp sets a kind, which picks the variant of the form, and a type,
 * which is the prefix of its record numbers, as in MQF0000000001. ClickAdd saves and moves on to a
 * new record, ClickOk saves and closes, and ClickEdit is pressed twice, first to start an edit and
 * then to store it. A prompt's answer has to be queued before the click that raises it.
 */
#include "gsp/UntGSPGaugeCheckFile.h"
#include "gsp/UntGSPMassAcceptNote.h"
#include "gsp/UntGSPMedicFile.h"
#include "tests/gsp/GspFixture.h"

#include "core/CodeField.h"
#include "core/PrintRequest.h"
#include "core/UntColor.h"
#include "gsp/GspNumbering.h"
#include "platform/dataset/DataSet.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
QImage grab(QWidget &window, const char *name)
{
    // Pending show, layout and paint events run first, so that the picture holds the window as the
    // test left it.
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    return image;
}

// Kind, title and type are set before show(), so they are in place when the window first appears.
// A null title leaves the window's own one standing, which the instrument card test relies on. The
// title is decoded as UTF-8 because it holds Chinese text, while the type is a plain Latin prefix.
template <typename Window> std::unique_ptr<Window> openGsp(int kind, const char *title, const char *type)
{
    auto window = std::make_unique<Window>();
    window->GspKind = kind;
    if (title)
        window->GspTitle = QString::fromUtf8(title);
    window->GspType = QString::fromLatin1(type);
    window->resize(1000, 600);
    window->show();
    return window;
}

class GspCardWindows : public GspTest
{
protected:
    void SetUp() override
    {
        GspTest::SetUp();
        ApplyColorScheme(0, 0);
        // The base fixture inserts the wares without these columns. The quality file test reads
        // Standard back from a loaded record, so it needs a value here.
        db().exec(QStringLiteral("UPDATE WareFile SET Standard = '0.25g*24粒', AuthorizeCode = '国药准字H13023964', "
                                 "Unit = '盒', Trademark = '华药' WHERE WareCode = '01001'"));
        db().exec(QStringLiteral("UPDATE WareFile SET Standard = '0.1g*100片', AuthorizeCode = '国药准字H44020595', "
                                 "Unit = '瓶', Home = '广州白云山制药' WHERE WareCode = '01002'"));
    }
};

// Follows one record through its whole life: refused without a drug, saved under the first number,
// loaded, edited and stored again under that same number.
TEST_P(GspCardWindows, ADrugQualityFileIsSavedEditedAndFoundAgain)
{
    auto window = openGsp<TFrmGSPMedicFile>(0, "药品质量档案", "MQF");
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("MQF0000000001"));
    // The refusal raises a prompt, so its answer is queued first. The refused click uses up no
    // number: the record saved further down still becomes MQF0000000001.
    answer({ 1 });
    window->ClickAdd(); // no drug: refused
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("请您输入药品编码！"));
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01001"));
    // Typing the code alone fills the drug's fields from WareFile; the stored UsefulLife of 24 is
    // shown as 24个月.
    EXPECT_EQ(window->Edit(QStringLiteral("WareName"))->text(), QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(window->Edit(QStringLiteral("UsefulLife"))->text(), QStringLiteral("24个月"));
    window->EnterText(QStringLiteral("ForeignName"), QStringLiteral("Amoxicillin Capsules"));
    window->EnterText(QStringLiteral("AcceptStan"), QStringLiteral("《中国药典》2020年版二部"));
    window->EnterText(QStringLiteral("OutMass"), QStringLiteral("胶囊完整光洁，无粘连、变形"));
    window->EnterText(QStringLiteral("PackMass"), QStringLiteral("铝塑包装完好，标签、说明书齐全"));
    window->EnterText(QStringLiteral("FactoryConsci"), QStringLiteral("24个月"));
    window->EnterText(QStringLiteral("ExplBook"), QStringLiteral("用于敏感菌所致的呼吸道、泌尿道感染"));
    window->EnterText(QStringLiteral("CurativeEffect"), QStringLiteral("门诊反映疗效确切，未见不良反应报告"));
    window->EnterText(QStringLiteral("StockMassCond"), QStringLiteral("按季度养护检查，质量稳定"));
    grab(*window, "gsp-quality-file");
    window->ClickAdd();
    // The window has already moved on to the next number, so the saved row is looked up under the
    // first one.
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("MQF0000000002"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UsefulLife FROM sMassArchives WHERE GspNo = 'MQF0000000001' AND "
                                         "UnitSign = 0 AND GspLister = 'guanliyuan' AND WareCode = '01001'"))
                  .toString(),
        QStringLiteral("24个月"));

    window->LoadRecord(QStringLiteral("MQF0000000001"), 0);
    EXPECT_EQ(window->State(), GspState::Viewing);
    EXPECT_EQ(window->Edit(QStringLiteral("Standard"))->text(), QStringLiteral("0.25g*24粒"));
    // Starts the edit; the second ClickEdit below stores it and brings the window back to Viewing.
    window->ClickEdit();
    // Another drug during an edit keeps the stored shelf-life text.
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01002"));
    // Ware 01002 has a UsefulLife of 36, so a newly proposed text would read 36个月 here.
    EXPECT_EQ(window->Edit(QStringLiteral("UsefulLife"))->text(), QStringLiteral("24个月"));
    window->ClickEdit();
    EXPECT_EQ(window->State(), GspState::Viewing);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT WareCode FROM sMassArchives WHERE GspNo = 'MQF0000000001'")).toString(),
        QStringLiteral("01002"));
    window->close();
}

TEST_P(GspCardWindows, ARefusalReportWithoutSupplierIsSavedAndPrints)
{
    auto window = openGsp<TFrmGSPMedicFile>(1, "医药商品拒收报告单", "MRR");
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01001"));
    // In this kind the code field shows the drug's name once the typed code is resolved.
    EXPECT_EQ(window->Edit(QStringLiteral("WareCode"))->text(), QStringLiteral("阿莫西林胶囊"));
    window->EnterText(QStringLiteral("WareNumb"), QStringLiteral("12"));
    // A code that matches no partner is cleared from the field, and the saved row then holds null
    // rather than the typed word.
    window->EnterText(QStringLiteral("CorpCode"), QStringLiteral("nobody"));
    EXPECT_EQ(window->Edit(QStringLiteral("CorpCode"))->text(), QString());
    window->ClickOk();
    EXPECT_FALSE(window->isVisible());
    const auto rows = db().select(QStringLiteral("SELECT GspNo, WareNumb, CorpCode, SumMoney FROM sStopAndRefuse"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("MRR0000000001"));
    EXPECT_EQ(rows.front().value(1).toDouble(), 12.0);
    EXPECT_TRUE(rows.front().value(2).isNull());
    EXPECT_TRUE(rows.front().value(3).isNull()); // an empty amount is no amount
    // The print statement keeps the report although no supplier is joined.
    EXPECT_EQ(db().select(window->Kind().print.sql).size(), 1u);
}

// Covers the item rows under a card: they are saved with it, loaded with it and deleted with it,
// and the next card starts without them.
TEST_P(GspCardWindows, ADeletedInstrumentCardLeavesNoRowsForTheNextCard)
{
    auto window = openGsp<TFrmGSPGaugeCheckFile>(0, nullptr, "GCF");
    // No title was passed to openGsp, so this is the window's own.
    EXPECT_EQ(window->LblTitle->text(), QStringLiteral("强制检定工作计量器具历史记录卡"));
    EXPECT_EQ(window->Edit(QStringLiteral("EnterpriseFullName"))->text(), ShopFullName);
    window->EnterText(QStringLiteral("WareName"), QStringLiteral("电子天平"));
    // The loop never calls post(), so the count of three below also shows that ClickAdd picks up
    // the last row, JD-03, which no later AppendRow follows.
    for (const char *no : { "JD-01", "JD-02", "JD-03" }) {
        window->AppendRow();
        window->ItemRows().fieldByName(QStringLiteral("HappenDate")).setValue(QStringLiteral("2024-02-01"));
        window->ItemRows().fieldByName(QStringLiteral("RecordNo")).setValue(QString::fromLatin1(no));
    }
    window->ClickAdd();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM sGaugeCheckFileItem WHERE GspNo = 'GCF0000000001'")).toInt(),
        3);
    window->LoadRecord(QStringLiteral("GCF0000000001"), 0);
    EXPECT_EQ(window->ItemRows().recordCount(), 3);
    // Answer 1 confirms the deletion prompt.
    answer({ 1 });
    window->ClickDel();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sGaugeCheckFileItem")).toInt(), 0);
    // The deleted card was the only one, so its number is free and is given out again.
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("GCF0000000001"));
    EXPECT_EQ(window->ItemRows().recordCount(), 0);
    // The name is copied while the window is still open; the check after close() then shows that
    // the window dropped its scratch table.
    const QString scratch = window->TempTableName;
    window->close();
    EXPECT_FALSE(db().tableExists(scratch));
}

// The acceptance window with real lines; a reagent record shows no approval number.
TEST_P(GspCardWindows, AcceptanceLinesArePostedSavedAndPreviewedWhateverThePartnerFileHolds)
{
    db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag, DealerFlag) VALUES ('S01', "
                             "'华东医药股份有限公司', 1, 1)"));
    auto window = openGsp<TFrmGSPMassAcceptNote>(0, "药品质量验收记录", "QAN");
    platform::DataSet &lines = window->Lines();
    // The ware, quantity and batch differ from line to line; the other columns are the same for
    // both and are set in the loop.
    const struct
    {
        const char *ware;
        double numb;
        const char *batch;
    } entered[] = { { "01001", 120, "230815" }, { "01002", 60, "231102" } };
    for (const auto &line : entered) {
        window->AppendLine();
        lines.fieldByName(QStringLiteral("WareCode")).setValue(QString::fromLatin1(line.ware));
        lines.fieldByName(QStringLiteral("WareNumb")).setValue(line.numb);
        lines.fieldByName(QStringLiteral("CorpCode")).setValue(QStringLiteral("S01"));
        lines.fieldByName(QStringLiteral("BatchNumb")).setValue(QString::fromLatin1(line.batch));
        lines.fieldByName(QStringLiteral("OutMass")).setValue(QStringLiteral("合格"));
        lines.fieldByName(QStringLiteral("PackMass")).setValue(QStringLiteral("完好"));
        lines.fieldByName(QStringLiteral("AcceptConclude")).setValue(QStringLiteral("合格"));
        lines.fieldByName(QStringLiteral("PersonnelWrite")).setValue(QStringLiteral("张敏"));
        // Each line is posted before the next one is appended, and the last one before first()
        // moves the cursor.
        lines.post();
    }
    lines.first();
    // The test set only CorpCode on the lines, so the name shown here was looked up from S01.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("CorpName")).asString(), QStringLiteral("华东医药股份有限公司"));
    grab(*window, "gsp-acceptance-record");
    window->ClickOk();
    // Both lines share one record number, so the count is of lines, not of records.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sMassAcceptNote WHERE GspType = 'QAN' AND GspNo = "
                                         "'QAN0000000001'"))
                  .toInt(),
        2);
    // Printing reads the supplier through a sub-select: an empty partner file changes nothing.
    db().exec(QStringLiteral("DELETE FROM CorpFile"));
    // Both lines must still be there: an inner join on CorpFile would return none now that the
    // table is empty.
    EXPECT_EQ(db().select(window->Kind().print.sql).size(), 2u);

    auto reagent = openGsp<TFrmGSPMassAcceptNote>(1, "化学试剂质量验收记录", "CRN");
    bool approval = false;
    // The flag turns true as soon as one column of the reagent kind is bound to PassNo, so it must
    // still be false after the loop.
    for (const GspGridColumn &column : reagent->Kind().columns)
        approval = approval || column.field == QLatin1String("PassNo");
    EXPECT_FALSE(approval);
    // Numbers run separately for each type: the stored QAN record does not move the first CRN
    // number.
    EXPECT_EQ(reagent->CurrentNumber(), QStringLiteral("CRN0000000001"));
    reagent->close();
}

TEST_P(GspCardWindows, TheUrgingRecordsHeadComesBackOnLoad)
{
    auto window = openGsp<TFrmGSPMassAcceptNote>(2, "有效期、使用期药品催销表", "UUT");
    // These two names belong to the head of the record, not to a line, yet they are stored with
    // the lines: the count at the end finds 赵保管 in PersonnelWrite on both rows.
    window->EdtStoreMan->setText(QStringLiteral("王主任"));
    window->EdtSaveMan->setText(QStringLiteral("赵保管"));
    for (const char *ware : { "01001", "01002" }) {
        window->AppendLine();
        window->Lines().fieldByName(QStringLiteral("WareCode")).setValue(QString::fromLatin1(ware));
        window->Lines().post();
    }
    window->ClickAdd();
    // Saving empties the head, so the names seen after the load can only have come from the
    // database.
    EXPECT_TRUE(window->EdtStoreMan->text().isEmpty());
    window->LoadRecord({ QStringLiteral("UUT0000000001"), 0, {}, {} });
    EXPECT_EQ(window->EdtStoreMan->text(), QStringLiteral("王主任"));
    EXPECT_EQ(window->EdtSaveMan->text(), QStringLiteral("赵保管"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sMassAcceptNote WHERE PersonnelWrite = ?"),
                      { QStringLiteral("赵保管") })
                  .toInt(),
        2);
    window->close();
}

// A TEST_P body runs only for the parameters given here, so a further fixture class needs an
// instantiation of its own.
INSTANTIATE_ON_BOTH_BACKENDS(GspCardWindows);

} // namespace
