/*
 * Checks how query rows of field, operator, value and connector become an SQL condition with
 * placeholders plus a matching list of values. The first tests call BuildKvQueryCondition directly
 * through build(). The dialog tests fill the grid with fillRow() and read the result from the
 * dialog or from TKvQuery's Execute(). The last test runs built conditions on a database and
 * counts the rows they find. The prompt script and the modal runner are shared state that outlives
 * a single test, so the dialog fixture resets both.
 */
#include "core/KvQuery.h"
#include "core/KvQueryCondition.h"
#include "core/KvQueryDialog.h"

#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using platform::PromptSeam;
using namespace testing_support;

namespace {

// The three lists are parallel: one position gives a field's caption, column and type, so 数量 is
// the column Numb of type ftNumber. A field added to one list must be added at the same place in
// the others.
const QString Captions = QStringLiteral("货品名称,数量,日期");
const QString Names = QStringLiteral("WareName,Numb,HappenDate");
const QString Types = QStringLiteral("ftChar,ftNumber,ftDate");

TKvQueryResult build(const QList<TKvQueryRow> &rows)
{
    return BuildKvQueryCondition(KvQueryFields(Captions, Names, Types), rows);
}

// Sets one grid row through the dialog's own lists and value editor.
void fillRow(TFrmQueryDialog &dialog, int row, const QString &field, const QString &op, const QString &value,
             const QString &join)
{
    // Grid columns are 0 field, 1 operator, 2 value and 3 connector; an empty caption leaves its
    // cell untouched. A failed ASSERT returns from this lambda only, so fillRow still goes on to
    // the next cell.
    auto choose = [&](int column, QComboBox *list, const QString &caption) {
        if (caption.isEmpty())
            return;
        // Takes the row first, then the column. It brings up the list belonging to that column, so
        // it has to come before the visibility check.
        dialog.SGrdQuerySelectCell(row, column);
        ASSERT_TRUE(list->isVisible());
        const int index = list->findText(caption);
        // findText gives -1 for a caption the list lacks, and setCurrentIndex(-1) would silently
        // clear the choice instead of failing.
        ASSERT_GE(index, 0) << caption.toStdString();
        list->setCurrentIndex(index);
        dialog.SGrdQuery->setFocus(); // leaving the list writes its choice
    };
    choose(0, dialog.CBxFields, field);
    choose(1, dialog.CBxOperator, op);
    choose(3, dialog.CBxJoin, join);
    if (!value.isEmpty()) {
        // Entering a value cell opens its editor.
        dialog.SGrdQuery->setCurrentCell(row, 2);
        QLineEdit *editor = nullptr;
        // The view creates the editor itself, so it can only be found among the viewport's
        // children. An editor closed earlier may still exist, hidden, until Qt deletes it; hence
        // the visibility test.
        for (QLineEdit *candidate : dialog.SGrdQuery->viewport()->findChildren<QLineEdit *>())
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        // Key events pass through the editor's input checks one character at a time, which setText
        // would not do.
        QTest::keyClicks(editor, value);
        // Moving to another cell makes the view write the editor's text into the item and close
        // the editor.
        dialog.SGrdQuery->setCurrentCell(row, 0);
    }
}

class KvQueryDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
    }
    void TearDown() override
    {
        // A runner set by a test would stay in force for the next one, so an empty one takes its
        // place.
        SetKvModalRunner({});
        PromptSeam::reset();
        PromptSeam::setScripted(true);
    }
};

} // namespace

TEST(KvQueryCondition, BuildsPlaceholdersAndValuesInRowOrder)
{
    // The first placeholder takes %阿莫% and the second the integer 10. The connector of row 1 joins
    // its part to that of row 2, so condition and values both follow the row order.
    const TKvQueryResult example = build({{QStringLiteral("货品名称"), QStringLiteral("相似"), QStringLiteral("阿莫"),
                                           QStringLiteral("并且")},
                                          {QStringLiteral("数量"), QStringLiteral("大于"), QStringLiteral("10"), {}}});
    EXPECT_EQ(example.error, QString());
    EXPECT_EQ(example.condition, QStringLiteral("LOWER(WareName) like LOWER(?) ESCAPE '\\' and Numb>? "));
    EXPECT_EQ(example.values, (QVariantList{QStringLiteral("%阿莫%"), 10LL}));

    struct Case { const char *op; const char *condition; };
    // 小于等于 is written with a trailing blank, and its SQL has a blank before the placeholder. Both
    // belong to the expected text.
    const Case cases[] = {
        {"小于", "Numb<? "}, {"小于等于 ", "Numb<= ? "}, {"等于", "Numb=? "}, {"大于等于", "Numb>=? "}, {"大于", "Numb>? "},
    };
    for (const Case &c : cases) {
        const TKvQueryResult r = build({{QStringLiteral("数量"), QString::fromUtf8(c.op), QStringLiteral("3"), {}}});
        EXPECT_EQ(r.condition, QString::fromUtf8(c.condition)) << c.op;
    }
    const TKvQueryResult notLike = build({{QStringLiteral("货品名称"), QStringLiteral("不相似"), QStringLiteral("x"),
                                           QStringLiteral("或者")}});
    EXPECT_EQ(notLike.condition, QStringLiteral("LOWER(WareName) not like LOWER(?) ESCAPE '\\' "))
        << "connector of the last row ignored";
    // A date typed without leading zeros is bound in the padded form, 2005-1-5 as 2005-01-05.
    const TKvQueryResult date = build({{QStringLiteral("日期"), QStringLiteral("大于等于"), QStringLiteral("2005-1-5"), {}}});
    EXPECT_EQ(date.values, (QVariantList{QStringLiteral("2005-01-05")}));
    // No rows at all, or only blank ones, is not an error.
    EXPECT_TRUE(build({}).condition.isEmpty());
    EXPECT_TRUE(build({{}, {}, {}}).error.isEmpty());
}

TEST(KvQueryCondition, ReportsTheFirstInvalidRow)
{
    const QString name = QStringLiteral("货品名称");
    const QString numb = QStringLiteral("数量");
    const QString day = QStringLiteral("日期");
    const QString gt = QStringLiteral("大于");
    const QString andWord = QStringLiteral("并且");
    struct Case { QList<TKvQueryRow> rows; const char *error; };
    // Messages count rows from 1. A blank row is an error once a later row is filled: with rows 1
    // and 3 filled, row 2 is named. A missing connector is charged to the row before the next
    // filled one, and a row holding nothing but a connector still needs a field. A number must be
    // whole, so 1.5 is refused, and a value of two blanks counts as empty.
    const Case cases[] = {
        {{{numb, gt, QStringLiteral("1.5"), {}}}, "第1行[值]与[字段类型]不匹配！"},
        {{{day, gt, QStringLiteral("2005-13-01"), {}}}, "第1行[值]与[字段类型]不匹配，日期请用YYYY-MM-DD格式！"},
        {{{numb, gt, QStringLiteral("1"), andWord}, {}, {numb, gt, QStringLiteral("2"), {}}}, "第2行[字段名称]不能为空！"},
        {{{numb, {}, QStringLiteral("1"), {}}}, "第1行[运算符]不能为空！"},
        {{{numb, gt, QStringLiteral("  "), {}}}, "第1行[值]不能为空！"},
        {{{numb, gt, QStringLiteral("1"), {}}, {name, gt, QStringLiteral("a"), {}}}, "第1行[连接符]不能为空！"},
        {{{{}, {}, {}, andWord}}, "第1行[字段名称]不能为空！"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(build(c.rows).error, QString::fromUtf8(c.error)) << c.error;
}

TEST_F(KvQueryDialogTest, DialogBuildsTheConditionFromItsGrid)
{
    TFrmQueryDialog dialog(Captions, Names, Types);
    dialog.show();
    dialog.activateWindow();
    // fillRow relies on focus leaving a list to store its choice, and focus only moves like that
    // in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.CBxFields->count(), 3);
    EXPECT_EQ(dialog.CBxOperator->count(), 7);
    EXPECT_EQ(dialog.CBxJoin->count(), 2);

    fillRow(dialog, 0, QStringLiteral("货品名称"), QStringLiteral("相似"), QStringLiteral("a b'c"), QStringLiteral("并且"));
    fillRow(dialog, 1, QStringLiteral("数量"), QStringLiteral("大于"), QStringLiteral("10"), {});
    EXPECT_EQ(dialog.SGrdQuery->item(0, 2)->text(), QStringLiteral("abc")) << "blank and apostrophe refused";
    EXPECT_EQ(dialog.SGrdQuery->item(0, 0)->text(), QStringLiteral("货品名称"));

    // The list over a cell preselects what was chosen there.
    dialog.SGrdQuerySelectCell(0, 1);
    EXPECT_EQ(dialog.CBxOperator->currentText(), QStringLiteral("相似"));
    dialog.SGrdQuery->setFocus();

    dialog.BtnOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Condition(), QStringLiteral("LOWER(WareName) like LOWER(?) ESCAPE '\\' and Numb>? "));
    EXPECT_EQ(dialog.Values(), (QVariantList{QStringLiteral("%abc%"), 10LL}));
}

TEST_F(KvQueryDialogTest, InvalidRowKeepsTheDialogOpenWithItsMessage)
{
    TFrmQueryDialog dialog(Captions, Names, Types);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    fillRow(dialog, 0, QStringLiteral("数量"), QStringLiteral("等于"), QStringLiteral("1.5"), {});
    // The message is shown inside BtnOkClick, so its answer has to be queued beforehand.
    PromptSeam::queueAnswer(1);
    dialog.BtnOkClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList{QStringLiteral("第1行[值]与[字段类型]不匹配！")});

    dialog.BtnResetClick();
    EXPECT_EQ(dialog.SGrdQuery->item(0, 0)->text(), QString());
    EXPECT_EQ(dialog.SGrdQuery->currentRow(), 0);
    EXPECT_EQ(dialog.SGrdQuery->currentColumn(), 0);
    // The added row stays blank like the others after the reset, so OK accepts without a message
    // and no second answer is queued.
    dialog.BtnAddRowClick();
    EXPECT_EQ(dialog.SGrdQuery->rowCount(), 7);
    dialog.BtnOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Condition(), QString()) << "an empty grid runs as no condition";
}

TEST_F(KvQueryDialogTest, ExecuteReturnsNothingWhenCancelled)
{
    TKvQuery query;
    query.FieldCaptions = Captions;
    query.FieldNames = Names;
    query.FieldTypes = Types;
    // Both outputs start with leftovers, so empty results show that a cancelled Execute cleared
    // them rather than left them alone.
    QString condition = QStringLiteral("stale");
    QVariantList values{1};

    // The runner stands in for the modal loop: it receives the dialog, drives it and returns its
    // result code. The row is complete before Escape, so it is the cancel that discards it.
    SetKvModalRunner([](QDialog &dialog) {
        auto &queryDialog = dynamic_cast<TFrmQueryDialog &>(dialog);
        dialog.show();
        dialog.activateWindow();
        // ASSERT cannot be used here, because its bare return does not compile in a lambda that
        // returns an int.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        fillRow(queryDialog, 0, QStringLiteral("数量"), QStringLiteral("小于"), QStringLiteral("5"), {});
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    query.Execute(condition, values);
    EXPECT_TRUE(condition.isEmpty());
    EXPECT_TRUE(values.isEmpty());

    SetKvModalRunner([](QDialog &dialog) {
        auto &queryDialog = dynamic_cast<TFrmQueryDialog &>(dialog);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        fillRow(queryDialog, 0, QStringLiteral("数量"), QStringLiteral("小于"), QStringLiteral("5"), {});
        QTest::mouseClick(queryDialog.BtnOk, Qt::LeftButton);
        return dialog.result();
    });
    query.Execute(condition, values);
    EXPECT_EQ(condition, QStringLiteral("Numb<? "));
    EXPECT_EQ(values, QVariantList{5LL});
}

namespace {

class KvQuerySqlTest : public DatabaseTest
{
};

} // namespace

TEST_P(KvQuerySqlTest, ConditionRunsOnTheDatabase)
{
    for (const auto &[name, numb, date] :
        { std::tuple { "Amoxil", 12, "2005-01-05" }, std::tuple { "amoxicillin", 3, "2005-02-01" },
            std::tuple { "Banlangen", 30, "2005-03-01" }, std::tuple { "C:\\Amox", 1, "2005-04-01" },
            std::tuple { "100% pure", 1, "2005-04-01" }, std::tuple { "1000 pure", 1, "2005-04-01" } })
        db().exec(QStringLiteral("INSERT INTO Indent (ListType, ListNo, WareCode, Address, Numb, HappenDate) "
                                 "VALUES ('CGDD', 1, 'w', ?, ?, ?)"),
                  {QString::fromLatin1(name), numb, QString::fromLatin1(date)});
    struct Case { QList<TKvQueryRow> rows; int count; };
    // AMOX finds Amoxil, amoxicillin and C:\Amox whatever their case. As a wildcard, 0% would also
    // find "1000 pure", and 0_p would match its "0 p"; taken literally they find 1 and 0 rows. In
    // the last case the three names without amox, plus Amoxil by its date of 2005-01-05, make 4.
    const Case cases[] = {
        { { { QStringLiteral("名称"), QStringLiteral("相似"), QStringLiteral("AMOX"), {} } }, 3 },
        // A backslash, "%" and "_" are what was typed, on either backend.
        { { { QStringLiteral("名称"), QStringLiteral("相似"), QStringLiteral("\\A"), {} } }, 1 },
        { { { QStringLiteral("名称"), QStringLiteral("相似"), QStringLiteral("0%"), {} } }, 1 },
        { { { QStringLiteral("名称"), QStringLiteral("相似"), QStringLiteral("0_p"), {} } }, 0 },
        { { { QStringLiteral("名称"), QStringLiteral("不相似"), QStringLiteral("\\"), {} } }, 5 },
        { { { QStringLiteral("名称"), QStringLiteral("相似"), QStringLiteral("amox"), QStringLiteral("并且") },
              { QStringLiteral("数量"), QStringLiteral("大于"), QStringLiteral("10"), {} } },
            1 },
        { { { QStringLiteral("名称"), QStringLiteral("不相似"), QStringLiteral("amox"), QStringLiteral("或者") },
              { QStringLiteral("日期"), QStringLiteral("小于"), QStringLiteral("2005-1-31"), {} } },
            4 },
    };
    // Here the caption 名称 stands for Address, the column the names were inserted into.
    const auto fields = KvQueryFields(QStringLiteral("名称,数量,日期"), QStringLiteral("Address,Numb,HappenDate"), Types);
    for (const Case &c : cases) {
        const TKvQueryResult r = BuildKvQueryCondition(fields, c.rows);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // The condition goes straight after WHERE, so a case whose rows are all blank would leave
        // the statement incomplete.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indent WHERE ") + r.condition, r.values).toInt(), c.count)
            << r.condition.toStdString();
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(KvQuerySqlTest);
