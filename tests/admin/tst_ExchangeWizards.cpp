/*
 * Walks the export and import wizards page by page through their buttons and checks the prompts,
 * the TableInfo rows, the written file and the imported row. The fixture first points the backup
 * folder to a temporary directory and sets the period to March 2024, because the wizards take
 * their default file names and dates from these globals. Each prompt's answer is queued before the
 * click that raises it.
 */
#include "admin/UntDataIn.h"
#include "admin/UntDataOut.h"
#include "core/GlobalSettings.h"

#include "DeskWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class ExchangeWizardTest : public DeskWindowTest
{
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        // Must be set before a wizard is built: year 2024 and period 3 become the start date
        // 2024-03-01 on the period page.
        BackupDir = m_backup.path();
        PeriodYear = 2024;
        PeriodNumber = 3;
    }

    // Matches the name in column 1 and makes that row current. If no name matches, the current row
    // stays, and a following ToggleCurrentRow would act on that one.
    static void selectTable(TExchangeWizard &wizard, const QString &name)
    {
        for (int r = 0; r < wizard.tableList()->rowCount(); ++r)
            if (wizard.tableList()->item(r, 1)->text() == name)
                wizard.tableList()->setCurrentCell(r, 0);
    }

    // Lives as long as the test, so the folder BackupDir names exists until the test is over and
    // is then removed.
    QTemporaryDir m_backup;
};

TEST_P(ExchangeWizardTest, ExportWalksItsPagesAndWritesTheTickedTable)
{
    db().exec(QStringLiteral(
        "INSERT INTO StockFade (ListType, ListNo, HappenDate, WareCode) VALUES ('JHD', 1, '2024-03-05', 'W')"));
    TFrmDataOut wizard;
    wizard.show();
    EXPECT_FALSE(wizard.priorButton()->isVisible());
    // The default name is the table's name plus the date without zero padding, so 5 March 2024
    // would end in 202435.
    const QString expected = QDir(BackupDir).filePath(QStringLiteral("进货类单据")
        + QDate::currentDate().toString(QStringLiteral("yyyyMd")) + QStringLiteral(".txt"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT SaveFileName FROM TableInfo WHERE ItemCode = '0201'")).toString(), expected);
    wizard.nextButton()->click();
    selectTable(wizard, QStringLiteral("进货类单据"));
    wizard.ToggleCurrentRow();
    EXPECT_EQ(wizard.tableList()->item(wizard.tableList()->currentRow(), 0)->text(), QStringLiteral("√"));
    wizard.nextButton()->click();
    EXPECT_TRUE(wizard.periodControls()->isVisibleTo(&wizard));
    EXPECT_EQ(wizard.startDate()->text(), QStringLiteral("2024-03-01"));

    // The end month is 3, so a start month of 5 is refused and the wizard stays on page index 2.
    // Setting it back to 3 lets the same button go on.
    wizard.startMonth()->setValue(5);
    platform::PromptSeam::queueAnswer(1);
    wizard.nextButton()->click();
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("结束月份不能小于开始月份！") });
    EXPECT_EQ(wizard.pages()->currentIndex(), 2);
    wizard.startMonth()->setValue(3);
    wizard.nextButton()->click();
    // On the last page the next button becomes the finish button, and the click after this one
    // runs the export.
    EXPECT_EQ(wizard.nextButton()->text(), QStringLiteral("完成(&F)"));
    platform::PromptSeam::queueAnswer(1);
    wizard.nextButton()->click();
    // The earlier refusal is still in the list, so the last text is the one to compare.
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("数据转出成功！"));
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

// The file is made with the exchange functions directly and the table is emptied afterwards, so
// the department found at the end must have come out of the file.
TEST_P(ExchangeWizardTest, ImportReadsTheTickedTablesFile)
{
    db().exec(QStringLiteral("DELETE FROM DeptFile"));
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('D1', '一部')"));
    const QString file = QDir(BackupDir).filePath(QStringLiteral("dept.txt"));
    exchange::SetTableFile(db(), QStringLiteral("0106"), file);
    db().exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 1 WHERE ItemCode IN ('01', '0106')"));
    exchange::ExportRun run { QStringLiteral("set"), QStringLiteral("op"),
        { 2024, QDate(2024, 3, 1), QDate(2024, 3, 31), true, 3, 3 } };
    exchange::ExportTables(db(), run, { [](const QString &) {}, [](const QString &) { return true; }, {} });
    db().exec(QStringLiteral("DELETE FROM DeptFile"));

    TFrmDataIn wizard;
    wizard.show();
    // The two ticks set for the export must be gone once the wizard is open, so that what is
    // ticked in it decides what is imported.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TableInfo WHERE SaveFlag = 1")).toInt(), 0);
    wizard.nextButton()->click();
    selectTable(wizard, QStringLiteral("部门档案"));
    wizard.ToggleCurrentRow();
    // This leads straight to the finish page, as the import has no period page, and the next click
    // starts the import.
    wizard.nextButton()->click();
    platform::PromptSeam::queueAnswer(1);
    wizard.nextButton()->click();
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("数据转入成功！") });
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DeptName FROM DeptFile WHERE DeptCode = 'D1'")).toString(),
        QStringLiteral("一部"));
}

INSTANTIATE_ON_BOTH_BACKENDS(ExchangeWizardTest);

} // namespace
