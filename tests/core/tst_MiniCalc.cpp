/*
 * Checks the pop-up calculator at three levels: the engine alone, driven by short key scripts; the
 * window over a line edit, driven by keys and mouse; and the window over a grid cell bound to a
 * data set. The value reaches the target while keys are being typed, so the tests read the target
 * rather than the calculator's own display. Equals closes the window, which is deleted later
 * through the event queue, so flushDeletes has to run before a test asks whether the calculator is
 * gone.
 */
#include "core/MiniCalc.h"
#include "core/MiniCalcDlg.h"
#include "core/MiniCalcEngine.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Presses the keys of a little script on the engine: digits, "." point,
// "n" change sign, "b" back space, "c" clear, "+-*/" operators, "=" equals.
struct EngineRun
{
    QString display;
    QString written; // the last text the target received
    // Holds the answer of the last equals() in the script, and stays false when the script has
    // none.
    bool closed = false;
};

EngineRun runEngine(const QString &start, const QString &keys)
{
    TMiniCalcEngine engine;
    EngineRun run;
    // Has to be connected before start(), which already writes the start value: "abc" with no keys
    // at all must deliver "0".
    engine.writeBack = [&](const QString &text) { run.written = text; };
    engine.start(start);
    for (const QChar key : keys) {
        const char c = key.toLatin1();
        if (c >= '0' && c <= '9')
            engine.digit(c - '0');
        else if (c == '.')
            engine.point();
        else if (c == 'n')
            engine.changeSign();
        else if (c == 'b')
            engine.backSpace();
        else if (c == 'c')
            engine.clear();
        else if (c == '+')
            engine.operate(TMiniCalcEngine::Operation::Add);
        else if (c == '-')
            engine.operate(TMiniCalcEngine::Operation::Sub);
        else if (c == '*')
            engine.operate(TMiniCalcEngine::Operation::Multi);
        else if (c == '/')
            engine.operate(TMiniCalcEngine::Operation::Div);
        else if (c == '=')
            run.closed = engine.equals();
    }
    run.display = engine.display();
    return run;
}

// Deferred deletes are not handled by processEvents() when no event loop is running, so they are
// sent explicitly first. Without this, a calculator that has closed would not be destroyed yet.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

TEST(MiniCalcEngine, KeysWorkOnTheFieldsOwnValue)
{
    struct Case { const char *start; const char *keys; const char *written; bool closed; };
    // Digits extend the start value until an operator is pressed: "12" then 3 gives 123, and +4=
    // gives 127. Operators work from left to right without precedence, so 2+3*4 is 5*4 = 20.
    // Dividing by zero gives 0. Back space on "1.5" leaves "1." and then "1", while on "-5" it
    // gives 0 rather than a lone minus sign.
    const Case cases[] = {
        {"12", "3", "123", false},        {"12", "3+4=", "127", true},     {"5", "/0=", "0", true},
        {"abc", "", "0", false},          {"", "", "0", false},            {"INF", "", "0", false},
        {"12.50", "", "12.5", false},     {"-5", "b", "0", false},         {"1.5", "b", "1.", false},
        {"1.5", "b.", "1.", false},       {"1.5", "bb", "1", false},       {"1.5", "bb.", "1.", false},
        {"2", "+3*4=", "20", true},       {"7", "n", "-7", false},         {"7", "nn", "7", false},
        {"9", "c5=", "5", true},          {"0", ".5", "0.5", false},       {"3", "+.5=", "3.5", true},
        {"0.1", "+0.2=", "0.3", true},    {"8", "-10=", "-2", true},       {"6", "*", "6", false},
        {"6", "*7", "7", false},          {"123", "bbb", "0", false},      {"0", "n", "0", false},
        {"10", "/4=", "2.5", true},
    };
    for (const Case &c : cases) {
        const EngineRun run = runEngine(QString::fromLatin1(c.start), QString::fromLatin1(c.keys));
        EXPECT_EQ(run.written, QLatin1String(c.written)) << c.start << " then " << c.keys;
        EXPECT_EQ(run.closed, c.closed) << c.start << " then " << c.keys;
    }
}

class MiniCalcWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        edit = new QLineEdit(&window);
        edit->setGeometry(20, 20, 100, 22);
        other = new QLineEdit(&window);
        other->setGeometry(20, 200, 100, 22);
        window.show();
        window.activateWindow();
        // A fatal failure in SetUp keeps the test body from running, so no test sends keys to a
        // window that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Opens the calculator over the edit and returns it, or null when none came up, which is why
    // callers check the result before using it. The text has to be set before Popup because the
    // calculator starts from the value in its target.
    TFrmMiniCalc *popUpOn(const QString &text)
    {
        edit->setText(text);
        calc.Popup(edit, QStringLiteral("Edit"));
        TFrmMiniCalc *shown = calc.Calculator();
        // The ASSERT macros return without a value and so can't be used in a function that returns
        // a pointer.
        if (shown)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        return shown;
    }

    // Owns both edits as their parent. As calc is declared last it is destroyed first, while the
    // window and its edits still exist.
    QDialog window;
    QLineEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    TMiniCalc calc;
};

TEST_F(MiniCalcWindow, TypedKeysGoStraightIntoTheEditAndEqualsCloses)
{
    TFrmMiniCalc *shown = popUpOn(QStringLiteral("12"));
    ASSERT_NE(shown, nullptr);
    // Popup returns while the calculator is still open, which lets the test go on to send it keys.
    EXPECT_FALSE(shown->isModal());
    QTest::keyClick(shown, Qt::Key_3);
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    QTest::keyClick(shown, Qt::Key_Plus);
    // The first digit after an operator starts a new number, so the edit shows 4 and not 1234. The
    // modifier makes it the 4 of the numeric keypad.
    QTest::keyClick(shown, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    QTest::keyClick(shown, Qt::Key_Return);
    flushDeletes();
    EXPECT_EQ(edit->text(), QStringLiteral("127"));
    EXPECT_EQ(calc.Calculator(), nullptr) << "the calculator closed and freed itself";
}

TEST_F(MiniCalcWindow, KeyboardMapsBothKeyboardParts)
{
    struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; const char *expected; };
    // Starting from 8, then the key, then 2 and "=" where an operator was pressed.
    const Case cases[] = {
        {Qt::Key_Asterisk, Qt::KeypadModifier, "16"}, {Qt::Key_Asterisk, Qt::ShiftModifier, "16"},
        {Qt::Key_Slash, Qt::NoModifier, "4"},         {Qt::Key_Minus, Qt::KeypadModifier, "6"},
        {Qt::Key_Plus, Qt::ShiftModifier, "10"},
    };
    for (const Case &c : cases) {
        // The equals at the end of the previous case closed its calculator, so each case begins
        // with a new one on 8. The second operand is 2 throughout, giving 8 * 2 = 16, 8 / 2 = 4, 8
        // - 2 = 6 and 8 + 2 = 10.
        TFrmMiniCalc *shown = popUpOn(QStringLiteral("8"));
        ASSERT_NE(shown, nullptr);
        QTest::keyClick(shown, c.key, c.modifiers);
        QTest::keyClick(shown, Qt::Key_2);
        QTest::keyClick(shown, Qt::Key_Equal);
        flushDeletes();
        EXPECT_EQ(edit->text(), QLatin1String(c.expected)) << "key " << c.key;
    }
    // The same minus key without the keypad modifier, which in the table above subtracted.
    TFrmMiniCalc *shown = popUpOn(QStringLiteral("8"));
    QTest::keyClick(shown, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), QStringLiteral("-8")) << "the main keyboard's minus changes the sign";
    QTest::keyClick(shown, Qt::Key_C);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    // The 5 replaces the 0, and deleting that single digit has to bring back 0 instead of an empty
    // edit.
    QTest::keyClick(shown, Qt::Key_5);
    QTest::keyClick(shown, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    // Just the release is sent, and that alone must close the calculator. The 0 already written
    // stays in the edit.
    QTest::keyRelease(shown, Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(calc.Calculator(), nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
}

TEST_F(MiniCalcWindow, ButtonsShowPressedPicturesAndAct)
{
    TFrmMiniCalc *shown = popUpOn(QStringLiteral("not a number"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("0")) << "text that is no number starts as 0";
    // There are two pictures for each of the 18 keys. Key 7 shows picture 2 * 7 = 14 at rest and
    // 15 while it is held down.
    ASSERT_EQ(shown->Images.size(), 18);
    ASSERT_EQ(shown->ImageList1.size(), 36);
    QTest::mousePress(shown->Images.at(7), Qt::LeftButton);
    EXPECT_EQ(shown->Images.at(7)->pixmap().toImage(), shown->ImageList1.at(15).toImage());
    QTest::mouseRelease(shown->Images.at(7), Qt::LeftButton);
    EXPECT_EQ(shown->Images.at(7)->pixmap().toImage(), shown->ImageList1.at(14).toImage());
    // The press and release above already entered a 7, so the sum goes on from there: 7 * 3 = 21.
    QTest::mouseClick(shown->Images.at(16), Qt::LeftButton); // multiply
    QTest::mouseClick(shown->Images.at(3), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    QTest::mouseClick(shown->ImageEqual, Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(edit->text(), QStringLiteral("21"));
    EXPECT_EQ(calc.Calculator(), nullptr);
}

TEST_F(MiniCalcWindow, ClosingWithoutEqualsKeepsTheLastValueShown)
{
    TFrmMiniCalc *shown = popUpOn(QStringLiteral("4"));
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown, Qt::Key_2);
    QTest::keyClick(shown, Qt::Key_Plus);
    QTest::keyClick(shown, Qt::Key_1);
    // A click elsewhere, as the window system delivers it, ends a pop-up.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, other->geometry().center());
    flushDeletes();
    EXPECT_EQ(calc.Calculator(), nullptr);
    // The typed 2 made 42, the plus began a new number and the 1 was written last. Closing neither
    // completes the sum to 43 nor restores the 4.
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
}

TEST_F(MiniCalcWindow, PlacementStaysOnTheScreen)
{
    TFrmMiniCalc *shown = popUpOn(QStringLiteral("1"));
    ASSERT_NE(shown, nullptr);
    // Placement is worked out in screen coordinates, so the edit's corner has to be mapped from
    // its window first.
    const QRect target(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    const int w = shown->width();
    const int h = shown->height();
    struct Case { const char *where; QRect screen; QPoint expected; };
    // Made-up screens force each choice, with a gap of 2 pixels to the edit. The second ends just
    // below the edit, so the calculator must go above it. The third is one pixel too narrow for a
    // calculator that starts at the edit's left side, so it moves to the left of the edit, level
    // with its top.
    const Case cases[] = {
        {"below", QRect(0, 0, 2000, 2000), {target.left(), target.top() + target.height() + 2}},
        {"above", QRect(0, 0, 2000, target.bottom() + 10), {target.left(), target.top() - h - 2}},
        {"left of it", QRect(0, 0, target.left() + w - 1, 2000), {target.left() - w - 2, target.top()}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown->PlacementFor(c.screen), c.expected) << c.where;
    shown->close();
}

namespace {

class MiniCalcGrid : public DatabaseTest
{
};

} // namespace

TEST_P(MiniCalcGrid, GridCellTakesTheValueIntoItsField)
{
    db().exec(QStringLiteral("CREATE TABLE ProbeCalc (Id INTEGER PRIMARY KEY, Numb DOUBLE PRECISION)"));
    db().exec(QStringLiteral("INSERT INTO ProbeCalc (Id, Numb) VALUES (1, 12.5)"));
    platform::DataSet lines;
    lines.setConnection(&db());
    lines.setSql(QStringLiteral("SELECT Id, Numb FROM ProbeCalc ORDER BY Id"));
    lines.open();
    // Declared after the data set, so the window and the grid in it are destroyed before the data
    // they show.
    QDialog window;
    auto *grid = new QTableView(&window);
    auto *model = new platform::DataSetModel(&lines, grid);
    model->addColumn(QStringLiteral("Id"), QStringLiteral("Id"));
    model->addColumn(QStringLiteral("Numb"), QStringLiteral("数量"));
    model->bindView(grid);
    window.resize(300, 200);
    grid->setGeometry(0, 0, 300, 200);
    window.show();
    // The current cell decides which field the calculator works on. Column 1 is Numb, holding
    // 12.5, and it must be chosen before Popup.
    grid->setCurrentIndex(model->index(0, 1));

    TMiniCalc calc;
    calc.Popup(grid, QStringLiteral("DBGrid"));
    TFrmMiniCalc *shown = calc.Calculator();
    ASSERT_NE(shown, nullptr);
    // Opening the calculator already puts the data set into edit mode, before a key is pressed.
    EXPECT_TRUE(lines.isEditing());
    QTest::keyClick(shown, Qt::Key_Asterisk);
    QTest::keyClick(shown, Qt::Key_2);
    QTest::keyClick(shown, Qt::Key_Enter);
    flushDeletes();
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("Numb")).asFloat(), 25.0);
    // Until this point 12.5 * 2 = 25 stands only in the row being edited. Posting stores it, which
    // the query after it confirms from the table itself.
    lines.post();
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Numb FROM ProbeCalc WHERE Id = 1")).toDouble(), 25.0);

    calc.Popup(grid, QStringLiteral("Other"));
    EXPECT_EQ(calc.Calculator(), nullptr) << "an unknown kind does nothing";
}

INSTANTIATE_ON_BOTH_BACKENDS(MiniCalcGrid);
