/*
 * Follows notes through the note pad window: adding, saving, refusing, changing and deleting. A
 * new note lives only in the editing fields until SaveClick, so the tests count the table rows to
 * tell what was really written. Where stored notes are needed, InsertNote puts them in before the
 * window is built, which then shows the latest one.
 */
#include "admin/UntNotePad.h"

#include "DeskWindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// Gives these tests a suite name of their own over the shared fixture.
class NotePadTest : public DeskWindowTest
{
};

TEST_P(NotePadTest, FirstNoteTakesIdOneAndIsWrittenOnlyBySave)
{
    {
        TFrmNotePad pad;
        pad.show();
        pad.AddClick();
        EXPECT_EQ(pad.subjectEdit()->text(), QStringLiteral("无标题"));
        // The default subject is on screen, yet the table is still empty.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NotePad")), 0);
        pad.subjectEdit()->setText(QStringLiteral("例会"));
        pad.dateEdit()->setText(QStringLiteral("2024-03-09"));
        pad.SaveClick();
        EXPECT_FALSE(pad.isEditing());
        // 9 March 2024 is a Saturday; the weekday follows the date that was typed.
        EXPECT_EQ(pad.weekdayLabel()->text(), QStringLiteral("星期六"));
        EXPECT_EQ(pad.tree()->currentItem()->text(0), QStringLiteral("例会(2024-03-09)"));
    }
    // This reads the ID itself and not a number of rows, so the 1 is the ID given to the first
    // note.
    EXPECT_EQ(count(QStringLiteral("SELECT ID FROM NotePad WHERE Subject = ?"), { QStringLiteral("例会") }), 1);

    TFrmNotePad again;
    again.show();
    again.AddClick();
    again.reject(); // closing right after 新增 leaves no note
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NotePad")), 1);
}

TEST_P(NotePadTest, DateThatIsNoDateStaysInEditing)
{
    platform::PromptSeam::queueAnswer(1);
    TFrmNotePad pad;
    pad.show();
    pad.AddClick();
    // February 2024 has 29 days, so the 30th is refused. The window stays in editing, which keeps
    // the input open for correction.
    pad.dateEdit()->setText(QStringLiteral("2024-02-30"));
    pad.SaveClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("输入日期不合法！") });
    EXPECT_TRUE(pad.isEditing());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NotePad")), 0);
}

TEST_P(NotePadTest, TreeFollowsDateOrderAndDeleteShowsThePredecessor)
{
    // The leading 0 is not used as the ID: InsertNote gives 1 to the first note and 2 to the
    // second.
    InsertNote(db(), { 0, QStringLiteral("早"), QStringLiteral("2024-01-01"), {}, {}, {}, {} });
    InsertNote(db(), { 0, QStringLiteral("晚"), QStringLiteral("2024-05-01"), {}, {}, {}, {} });
    TFrmNotePad pad;
    pad.show();
    QTreeWidgetItem *root = pad.tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("早(2024-01-01)"));
    EXPECT_EQ(pad.subjectEdit()->text(), QStringLiteral("晚")); // the latest note is shown
    // Confirms the question that DeleteClick asks. The note shown, with ID 2, is deleted and the
    // one before it by date takes its place.
    platform::PromptSeam::queueAnswer(1);
    pad.DeleteClick();
    EXPECT_EQ(pad.subjectEdit()->text(), QStringLiteral("早"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NotePad")), 1);
    // the ID freed by the largest note is taken again
    EXPECT_EQ(InsertNote(db(), { 0, QStringLiteral("新"), QStringLiteral("2024-06-01"), {}, {}, {}, {} }), 2);
}

TEST_P(NotePadTest, DoubleClickOnAStoredNoteStartsChangingIt)
{
    InsertNote(db(), { 0, QStringLiteral("旧"), QStringLiteral("2024-01-01"), {}, {}, {}, {} });
    TFrmNotePad pad;
    pad.show();
    EXPECT_TRUE(pad.subjectEdit()->isReadOnly());
    // A stored note opens read-only, and the double-click on the field is what unlocks it.
    QTest::mouseDClick(pad.subjectEdit(), Qt::LeftButton);
    EXPECT_TRUE(pad.isEditing());
    EXPECT_FALSE(pad.subjectEdit()->isReadOnly());
    pad.subjectEdit()->setText(QStringLiteral("新"));
    pad.SaveClick();
    // Read by ID 1, which shows that saving changed the existing row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Subject FROM NotePad WHERE ID = 1")).toString(), QStringLiteral("新"));
}

INSTANTIATE_ON_BOTH_BACKENDS(NotePadTest);

} // namespace
