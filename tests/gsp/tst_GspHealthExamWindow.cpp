/*
 * Drives the health exam window as a user would, by clicks, typed cells and dataset lines, and
 * then counts rows of sHealthExam with SQL to see what was stored. Questions the window asks are
 * answered by answer(), which has to be called before the click or close that raises them;
 * shownTexts() gives the texts shown. CurrentUnitSign decides which shop the window works for, so
 * a test that plays a branch sets it before open().
 */
#include "gsp/UntGSPHealthExam.h"
#include "tests/gsp/GspFixture.h"

#include "core/KvPanel.h"
#include "platform/dataset/DataSet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class GspHealthExamWindow : public GspTest
{
protected:
    // The kind, title and type are set before show(), so the window already has them when it
    // appears.
    std::unique_ptr<TFrmGSPHealthExam> open()
    {
        auto window = std::make_unique<TFrmGSPHealthExam>();
        window->GspKind = 0;
        window->GspTitle = QStringLiteral("健康状况汇总表");
        window->GspType = QStringLiteral("HEC");
        window->show();
        return window;
    }
    // Setting the code can empty it again, when the person is already on the record. The line is
    // posted only if the code is still there; otherwise it stays open for the caller to finish.
    static void enterLine(TFrmGSPHealthExam &window, const char *person, const char *leaveDate)
    {
        platform::DataSet &lines = window.Lines();
        window.AppendLine();
        lines.fieldByName(QStringLiteral("PersonnelCode")).setValue(QString::fromLatin1(person));
        lines.fieldByName(QStringLiteral("LeaveDate")).setValue(QString::fromLatin1(leaveDate));
        if (!lines.fieldByName(QStringLiteral("PersonnelCode")).asString().isEmpty())
            lines.post();
    }
    // The condition goes into the SQL as it stands, so text values need their own quotes. The
    // default counts the whole table.
    int stored(const char *where = "1 = 1")
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sHealthExam WHERE %1").arg(QString::fromUtf8(where)))
            .toInt();
    }
};

TEST_P(GspHealthExamWindow, OneRecordFromEntryToDelete)
{
    auto window = open();
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("HEC0000000001"));
    EXPECT_FALSE(window->PnlEdit->isEnabled());
    enterLine(*window, "P01", "2024-02-10");
    // A staff member already on the record is cleared from a second line.
    window->AppendLine();
    window->Lines().fieldByName(QStringLiteral("PersonnelCode")).setValue(QStringLiteral("P01"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("PersonnelCode")).asString(), QString());
    // The refused line is still open, so P02 goes into that same line and the record ends up with
    // two lines, not three.
    window->Lines().fieldByName(QStringLiteral("PersonnelCode")).setValue(QStringLiteral("P02"));
    window->Lines().fieldByName(QStringLiteral("LeaveDate")).setValue(QStringLiteral("2024-02-11"));
    window->Lines().post();

    window->ClickAdd(); // saves the record and starts the next one
    EXPECT_EQ(stored("GspNo = 'HEC0000000001' AND UnitSign = 0"), 2);
    // The picked leave dates survive the save.
    EXPECT_EQ(stored("LeaveDate = '2024-02-10' AND PersonnelCode = 'P01'"), 1);
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("HEC0000000002"));
    window->close();

    // A branch finds the record, with the head store's name beside the title.
    CurrentUnitSign = 1;
    window = open();
    // Numbers run per shop. The branch has stored nothing, so its own next number reads the same
    // as the head store's record, and only the shop in LoadRecord tells them apart.
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("HEC0000000001"));
    const QString happen = db().scalar(QStringLiteral("SELECT HappenDate FROM sHealthExam")).toString();
    window->LoadRecord({ QStringLiteral("HEC0000000001"), 0, happen, QStringLiteral("guanliyuan") });
    EXPECT_EQ(window->State(), GspState::Viewing);
    EXPECT_TRUE(window->LblShop->isVisibleTo(window.get()));
    EXPECT_EQ(window->LblShop->text(), QStringLiteral("（店名：总店）"));
    EXPECT_EQ(window->Lines().recordCount(), 2);

    // An edit keeps number, shop, date and lister and stores SendFlag 0.
    db().exec(QStringLiteral("UPDATE sHealthExam SET SendFlag = 1"));
    // The first click starts the edit and the second saves it. SendFlag was raised to 1
    // beforehand, so a 0 afterwards can only come from the save.
    window->ClickEdit();
    EXPECT_EQ(window->State(), GspState::Editing);
    window->Lines().first();
    window->Lines().fieldByName(QStringLiteral("Remark")).setValue(QStringLiteral("复查"));
    window->ClickEdit();
    EXPECT_EQ(window->State(), GspState::Viewing);
    EXPECT_EQ(stored("GspNo = 'HEC0000000001' AND UnitSign = 0 AND GspLister = 'guanliyuan' AND SendFlag = 0"), 2);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM sHealthExam WHERE HappenDate = ?"), { happen }).toInt(), 2);
    EXPECT_EQ(stored("Remark = '复查'"), 1);

    // 取 消 on the delete question changes nothing; 确 定 deletes.
    answer({ 2 });
    window->ClickDel();
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(window->State(), GspState::Viewing);
    // Answer 2 left the record loaded, so the same click can be repeated, this time with 1.
    answer({ 1 });
    window->ClickDel();
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(window->State(), GspState::New);
    // The name is copied while the window is open, to check after close() that its scratch table
    // was dropped.
    const QString scratch = window->TempTableName;
    window->close();
    EXPECT_FALSE(db().tableExists(scratch));
}

TEST_P(GspHealthExamWindow, ClosingWithUnsavedLinesAsksAndAnEmptyWindowClosesAtOnce)
{
    auto window = open();
    window->close();
    EXPECT_TRUE(shownTexts().isEmpty());
    window = open();
    enterLine(*window, "P01", "2024-02-10");
    answer({ 2 });
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("数据未存盘，是否退出！"));
    answer({ 1 });
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Answer 1 leaves without saving: the posted line lived in the window alone.
    EXPECT_EQ(stored(), 0);
}

TEST_P(GspHealthExamWindow, ACellRefusesTheIllegalCharacters)
{
    auto window = open();
    window->AppendLine();
    const QModelIndex remark = window->DBGrid1->model()->index(0, 9);
    window->DBGrid1->setCurrentIndex(remark);
    window->DBGrid1->edit(remark);
    QApplication::processEvents();
    // The cell editor exists only while the cell is being edited, as a child of the viewport. The
    // assertion stops the test before a null editor is used.
    auto *editor = window->DBGrid1->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The keys arrive one by one, so the filter works during typing: of ok'"?|x the four
    // characters '"?| are dropped and okx remains.
    QTest::keyClicks(editor, QStringLiteral("ok'\"?|x"));
    EXPECT_EQ(editor->text(), QStringLiteral("okx"));
    // No answer is queued here, so the unfinished line is cancelled before the window closes.
    window->Lines().cancel();
    window->close();
}

INSTANTIATE_ON_BOTH_BACKENDS(GspHealthExamWindow);

} // namespace
