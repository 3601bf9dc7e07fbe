/*
 * Drives the wages windows through their click handlers and controls, then checks the database,
 * the datasets or the globals. The windows take their input from globals such as
 * CurrentWagesListID, ReportKind and ReportCaptions, so a test sets these before the window needs
 * them. Replies to message boxes are queued with answer() before the click that raises them. The
 * tests are parameterised, so a body runs once per database backend.
 */
#include "WagesWindowFixture.h"

#include "wages/UntReport.h"
#include "wages/UntWagesEdit.h"
#include "wages/UntWagesFieldEd.h"
#include "wages/UntWagesIn.h"
#include "wages/UntWagesList.h"

#include "core/PrintRequest.h"

#include <QTableView>

namespace {

bool ItemByDescForTest(platform::db::Connection &db, const QString &desc)
{
    return db.exists(QStringLiteral("SELECT 1 FROM ViewField WHERE ViewFieldDesc = ?"), { desc });
}

} // namespace

// One run passes through the stages in order, and each block relies on rows left by an earlier
// one: two entered rows become two copied rows, which the batch edit then changes. The inner
// braces destroy a window before the next opens.
TEST_P(WagesWindowTest, APayRunFromWizardToCopyBatchEditAndDelete)
{
    const int run = buildRunWithTheWizard();
    ASSERT_NE(run, 0);

    CurrentWagesListID = run;
    {
        TFrmWagesIn entry;
        entry.show();
        // For p1, 100 plus 5 gives the payable of 105 that is checked below on the lowest WagesID.
        // Three rows are entered, but only the two whose person belongs to department 01 count.
        enterRow("01", "p1", 100, 5);
        enterRow("01", "p2", 2000, 10);
        enterRow("01", "p3", 50, 1); // p3 works in 02: not stored
        entry.PanCalcClick();
        EXPECT_EQ(DM->QryWagesIn.recordCount(), 2);
        snapshot(entry, "entry-grid");
        entry.accept();
    }
    EXPECT_EQ(
        money(db().scalar(QStringLiteral("SELECT MIN(WagesID) FROM Wages")).toInt(), QStringLiteral("AccountPayable")),
        cur("105"));

    int copy = 0;
    {
        TFrmWagesList directory;
        directory.show();
        answer({ 1, 1 });
        directory.CopyClick();
        copy = directory.currentRun();
        EXPECT_NE(copy, run);
        directory.accept();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Wages WHERE WagesListID = ?"), { copy }).toInt(), 2);

    // The picker keeps each run's id: of the two equal names it opens the copy.
    CurrentWagesListID = run;
    {
        TFrmWagesIn entry;
        entry.show();
        const int at = entry.ComboBoxRun->findData(copy);
        ASSERT_GE(at, 0);
        EXPECT_EQ(entry.ComboBoxRun->itemText(at), QStringLiteral("十二月工资"));
        entry.RunChosen(at);
        EXPECT_EQ(CurrentWagesListID, copy);
        entry.accept();
    }

    CurrentWagesListID = copy;
    ReportCaptions[0] = QStringLiteral("部门编码");
    ReportFields[0] = QStringLiteral("DeptCode");
    ReportCaptions[1] = QStringLiteral("人员编码");
    ReportFields[1] = QStringLiteral("PersonnelCode");
    ReportCaptions[2] = QStringLiteral("基本工资");
    ReportFields[2] = QStringLiteral("BasicWages");
    ReportCaptions[3] = QStringLiteral("奖金");
    ReportFields[3] = QStringLiteral("Prize");
    // Captions and fields pair up by index from 0 to 3, and here ReportColumnCount holds the last
    // index, 3, not the number of pairs, 4.
    ReportColumnCount = QStringLiteral("3");
    {
        TFrmWagesEdit edit;
        edit.show();
        edit.ComboBoxTarget->setCurrentText(QStringLiteral("奖金"));
        edit.EdtNewValue->setText(QStringLiteral("1"));
        edit.ComboBoxItem->setCurrentText(QStringLiteral("基本工资"));
        edit.ComboBoxKind->setCurrentText(QStringLiteral("大于等于"));
        // Both copied rows meet the condition, since 100 >= 100 and 2000 >= 100, so two rows get
        // the prize 1 in place of 5 and 10.
        edit.EdtValue->setText(QStringLiteral("100"));
        edit.PanOkClick();
        EXPECT_EQ(ReportColumnCount, QStringLiteral("Ok,"));
    }
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Wages WHERE WagesListID = ? AND Prize = 1"), { copy }).toInt(),
        2);

    {
        TFrmWagesList directory;
        directory.show();
        // DeleteClick takes no run argument, so the directory has to stand on the original run
        // first.
        ASSERT_TRUE(directory.list().locate(QStringLiteral("WagesListID"), run));
        answer({ 1 });
        directory.DeleteClick();
        directory.accept();
    }
    for (const char *table : { "Wages", "WagesField", "WagesFormula", "WagesList" })
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WagesListID = ?").arg(QLatin1String(table)),
                          { run })
                      .toInt(),
            0)
            << table;
}

// The old name goes in through ReportKind and the result comes back in ReportColumnCount, which
// stays empty while the dialog refuses the taken name.
TEST_P(WagesWindowTest, ARenameToATakenNameIsRefusedAndTheDialogStays)
{
    ReportKind = QStringLiteral("奖金");
    TFrmWagesFieldEd rename;
    rename.show();
    rename.EdtNew->setText(QStringLiteral("基本工资"));
    answer({ 1 });
    rename.PanOkClick();
    EXPECT_TRUE(rename.isVisible());
    EXPECT_TRUE(platform::PromptSeam::shownTexts().contains(QStringLiteral("该工资项目名称已存在，请重新输入！")));
    EXPECT_TRUE(ReportColumnCount.isEmpty());
    // With the new name left empty, OK returns the old name and the item keeps its description.
    rename.EdtNew->clear();
    rename.PanOkClick();
    EXPECT_EQ(ReportColumnCount, QStringLiteral("奖金"));
    EXPECT_TRUE(ItemByDescForTest(db(), QStringLiteral("奖金")));
}

TEST_P(WagesWindowTest, TheBreakdownSheetStoresAndShowsTheCounts)
{
    const int run = makeRun(QStringLiteral("十二月"), { QStringLiteral("应付工资") });
    addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("AccountPayable"),
        { QStringLiteral("186.50") });
    FormMode = run;
    ReportKind = QStringLiteral("1");
    ReportTitle = QStringLiteral("配款表");
    ReportItem = QStringLiteral("应付工资");
    // 186.50 is 18650 fen. Taking the largest first uses 10000, 5000, 2000, 1000 and 500 once each
    // and leaves 150, so 200 is not used and 100 and 50 are used once: counts 1, 1, 1, 1, 1, 0, 1,
    // 1.
    const QList<int> fen { 10000, 5000, 2000, 1000, 500, 200, 100, 50 };
    for (int i = 0; i < fen.size(); ++i)
        ReportCaptions[i + 1] = QString::number(fen.at(i));
    ReportColumnCount = QString::number(fen.size());
    TFrmReport sheet;
    sheet.show();
    ASSERT_EQ(sheet.DBGrid->model()->rowCount(), 1);
    EXPECT_EQ(sheet.DBGrid->model()->index(0, 4).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(sheet.DBGrid->model()->index(0, 11).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(DM->QryReport.value(QStringLiteral("FiveJiao")).toString(), QStringLiteral("1"));
    snapshot(sheet, "breakdown-sheet");
    sheet.accept();
    EXPECT_TRUE(ReportItem.isEmpty());
}

// GoogleTest applies an instantiation to the whole suite, so the two tests defined below this line
// are run as well.
INSTANTIATE_ON_BOTH_BACKENDS(WagesWindowTest);

TEST_P(WagesWindowTest, ThePersonFillsTheDepartmentAndAForeignPersonIsDropped)
{
    CurrentWagesListID = makeRun(QStringLiteral("十二月"), { QStringLiteral("基本工资") });
    TFrmWagesIn entry;
    entry.show();
    platform::DataSet &rows = DM->QryWagesIn;
    rows.append();
    rows.setValue(QStringLiteral("PersonnelCode"), QStringLiteral("p3"));
    entry.CheckColumn(QStringLiteral("PersonnelCode"));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("DeptCode")).asString(), QStringLiteral("02"));

    // p3 belongs to department 02, so moving the row to 01 has to empty the person; p1 then makes
    // the row fit to post.
    rows.setValue(QStringLiteral("DeptCode"), QStringLiteral("01"));
    entry.CheckColumn(QStringLiteral("DeptCode"));
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("PersonnelCode")).asString().isEmpty());
    rows.setValue(QStringLiteral("PersonnelCode"), QStringLiteral("p1"));
    rows.post();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Wages WHERE WagesListID = ?"), { CurrentWagesListID }).toInt(),
        1);
    // "退出" keeps the row, "确定" deletes it.
    answer({ 2 });
    entry.DeleteRowClick();
    EXPECT_EQ(rows.recordCount(), 1);
    answer({ 1 });
    entry.DeleteRowClick();
    EXPECT_EQ(rows.recordCount(), 0);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Wages WHERE WagesListID = ?"), { CurrentWagesListID }).toInt(),
        0);
    entry.accept();
}

TEST_P(WagesWindowTest, TheEntryFilterNarrowsTheRunAndTheReportGridDropsIt)
{
    // The other run has a department 01 row on purpose. Joined with AND, the filter leaves one
    // row, p1 of the current run; with OR it would match all three rows added here.
    const int other = makeRun(QStringLiteral("十一月"), { QStringLiteral("基本工资") });
    addRow(other, QStringLiteral("p1"), QStringLiteral("01"));
    CurrentWagesListID = makeRun(QStringLiteral("十二月"), { QStringLiteral("基本工资") });
    addRow(CurrentWagesListID, QStringLiteral("p1"), QStringLiteral("01"));
    addRow(CurrentWagesListID, QStringLiteral("p3"), QStringLiteral("02"));
    TFrmWagesIn entry;
    entry.show();
    EXPECT_EQ(DM->QryWagesIn.recordCount(), 2);
    ReportCondition.add(QStringLiteral("DeptCode = ?"), { QStringLiteral("01") });
    entry.RunChosen(entry.ComboBoxRun->findData(CurrentWagesListID));
    // Only the run's own rows of the department: the join word is AND.
    EXPECT_EQ(DM->QryWagesIn.recordCount(), 1);
    {
        FormMode = CurrentWagesListID;
        ReportKind = QStringLiteral("8");
        TFrmReport grid;
        grid.show();
        grid.accept();
    }
    EXPECT_TRUE(ReportCondition.isEmpty());
    entry.accept();
}
