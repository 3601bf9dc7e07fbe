/*
 * Checks the keyboard rules shared by the program's windows: which characters an edit accepts, how
 * a date is overtyped in place, and what Enter, Escape, F9 and arrow keys do in a form. The
 * character and date rules are first driven directly through tables of text, caret and key, then
 * through real edits with the filter installed. The form rules run against one dialog holding each
 * kind of control, whose key handler records what reaches the window. Tests that expect a message
 * script PromptSeam beforehand and reset it afterwards.
 */
#include "core/FormHelpers.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KeysDate.h"
#include "core/KvPanel.h"

#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using platform::PromptSeam;

namespace {

// Sends the key to the control that has the window's focus, as typing would, or to the window
// itself when no control has it. QWidget::focusWidget() also remembers the focus of a window that
// is not active, so no activation is needed.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
}

TEST(FilterEditKey, AcceptsAndRefusesByMode)
{
    struct Case
    {
        int mode;
        const char *text;
        int caret;
        char key;
        bool accepted;
    };
    // Mode 1 takes digits and one point, mode 2 digits alone. Mode 3 adds a minus, allowed once
    // and only at the front; nothing may go before an existing minus, so '5' at caret 0 of "-12"
    // is refused because it would give "5-12". Mode 0 refuses a blank, and mode 4 also refuses
    // most punctuation but keeps # $ % @ and _. Backspace passes in the numeric modes tried, since
    // it arrives as a character too.
    const Case cases[] = {
        { 0, "ab", 2, ' ', false },
        { 0, "ab", 2, '"', true },
        { 1, "12", 2, '.', true },
        { 1, "1.2", 3, '.', false },
        { 1, "12", 2, '-', false },
        { 1, "12", 2, 'a', false },
        { 1, "12", 2, '\b', true },
        { 2, "12", 2, '3', true },
        { 2, "12", 2, '.', false },
        { 3, "12", 0, '-', true },
        { 3, "12", 1, '-', false },
        { 3, "-12", 0, '-', false },
        { 3, "-12", 0, '5', false },
        { 3, "-12", 0, '.', false },
        { 3, "-12", 3, '.', true },
        { 3, "-1.2", 4, '.', false },
        { 3, "-12", 3, '7', true },
        { 3, "", 0, '\b', true },
        { 4, "ab", 2, ' ', false },
        { 4, "ab", 2, '#', true },
        { 4, "ab", 2, '$', true },
        { 4, "ab", 2, '%', true },
        { 4, "ab", 2, '@', true },
        { 4, "ab", 2, '_', true },
        { 4, "ab", 2, '!', false },
        { 4, "ab", 2, '&', false },
        { 4, "ab", 2, '\'', false },
        { 4, "ab", 2, '-', false },
        { 4, "ab", 2, '.', false },
        { 4, "ab", 2, ':', false },
        { 4, "ab", 2, '?', false },
        { 4, "ab", 2, '\\', false },
        { 4, "ab", 2, '^', false },
        { 4, "ab", 2, '|', false },
    };
    QLineEdit edit;
    for (const Case &c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        // setText() moves the caret to the end, so the caret has to be placed after the text.
        edit.setCursorPosition(c.caret);
        QChar key = QLatin1Char(c.key);
        // The key is passed by reference and a refusal sets it to null, so a non-null key
        // afterwards means accepted.
        FilterEditKey(edit.text(), c.mode, &edit, key);
        EXPECT_EQ(!key.isNull(), c.accepted) << "mode " << c.mode << " text '" << c.text << "' key '" << c.key << "'";
    }
    // Mode 4 limits punctuation, not scripts: a Chinese character passes. It also works without an
    // edit.
    QChar chinese(0x836F);
    FilterEditKey(QString(), 4, nullptr, chinese);
    EXPECT_FALSE(chinese.isNull());
}

TEST(FilterEditKey, InstalledFilterDropsRefusedTyping)
{
    QLineEdit edit;
    InstallEditKeyFilter(&edit, 1);
    // The filter judges each key against the text so far: 'a' is dropped, the first point is kept,
    // and the second is dropped because "12.3" already has one, which leaves "12.34".
    QTest::keyClicks(&edit, QStringLiteral("1a2.3.4"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.34"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12.3"));
}

TEST(IllegalChars, FilterAndCheckRefuseTheFourCharacters)
{
    for (const char c : { '"', '?', '|', '\'' }) {
        QChar key = QLatin1Char(c);
        FilterIllegalChar(nullptr, key);
        EXPECT_TRUE(key.isNull()) << c;
    }
    QChar letter = QLatin1Char('a');
    FilterIllegalChar(nullptr, letter);
    EXPECT_EQ(letter, QLatin1Char('a'));

    // There is no fixture here, so the test prepares the prompt script itself and resets it at the
    // end for the tests that follow.
    PromptSeam::reset();
    PromptSeam::setScripted(true);
    QLineEdit edit;
    edit.setText(QStringLiteral("阿莫西林"));
    EXPECT_TRUE(CheckIllegalChars(&edit));
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
    edit.setText(QStringLiteral("a'b"));
    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(CheckIllegalChars(&edit));
    // A refused text is emptied completely, not just stripped of the bad character.
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(
        PromptSeam::shownTexts(), QStringList { QStringLiteral("文本中包含【\"】、【?】、【|】或【'】等非法字符！") });
    PromptSeam::reset();
}

TEST(DateEdit, TypedDigitsOvertypeAndSkipSeparators)
{
    struct Case
    {
        const char *text;
        int caret;
        char key;
        const char *expectedText;
        int expectedCaret;
    };
    // Positions 4 and 7 hold the separators and 10 is the end; typing there changes nothing. '9'
    // at caret 3 turns 2005 into 2009 and the caret jumps over the separator to 5. The first digit
    // accepts 1 or 2 but not 3. A 1 there also sets the second digit to 8, so 2005 becomes 1805,
    // after which 7 is refused and 9 gives 1905.
    const Case cases[] = {
        { "2005-06-07", 3, '9', "2009-06-07", 5 },
        { "2005-06-07", 0, '1', "1805-06-07", 1 },
        { "1805-06-07", 1, '7', "1805-06-07", 1 },
        { "1805-06-07", 1, '9', "1905-06-07", 2 },
        { "2005-06-07", 0, '3', "2005-06-07", 0 },
        { "2005-06-07", 0, '2', "2005-06-07", 1 },
        { "2005-06-07", 4, '1', "2005-06-07", 4 },
        { "2005-06-07", 7, '1', "2005-06-07", 7 },
        { "2005-06-07", 10, '1', "2005-06-07", 10 },
        { "2005-06-07", 6, '8', "2005-08-07", 8 },
        { "2005-06-07", 9, '9', "2005-06-09", 10 },
        { "2005-06-07", 5, 'a', "2005-06-07", 5 },
    };
    for (const Case &c : cases) {
        // The rules work on a plain text and caret pair, so no widget is needed to test them.
        DateEditState state { QString::fromLatin1(c.text), c.caret };
        DateEditTypeChar(state, QLatin1Char(c.key));
        EXPECT_EQ(state.text, QString::fromLatin1(c.expectedText)) << c.text << " @" << c.caret << " " << c.key;
        EXPECT_EQ(state.caret, c.expectedCaret) << c.text << " @" << c.caret << " " << c.key;
    }
}

TEST(DateEdit, CaretKeysMoveAndClear)
{
    struct Case
    {
        const char *text;
        int caret;
        int key;
        const char *expectedText;
        int expectedCaret;
    };
    // Backspace clears the digit at the caret, not the one before it, and then steps left: at 8
    // the day 17 becomes 07 and the caret passes the separator to 6. Delete clears in the same way
    // but stays put. A cleared digit becomes 0, except the first, which becomes 2 so that the year
    // stays in range. Right stops at 9, whereas typing the last digit moves on to 10.
    const Case cases[] = {
        { "2005-06-17", 8, Qt::Key_Backspace, "2005-06-07", 6 },
        { "1905-06-17", 0, Qt::Key_Backspace, "2905-06-17", 0 },
        { "2005-06-17", 4, Qt::Key_Backspace, "2005-06-17", 4 },
        { "2005-06-17", 10, Qt::Key_Backspace, "2005-06-17", 10 },
        { "2005-06-17", 7, Qt::Key_Delete, "2005-06-17", 7 },
        { "2005-06-17", 2, Qt::Key_Delete, "2005-06-17", 2 },
        { "2005-06-17", 3, Qt::Key_Delete, "2000-06-17", 3 },
        { "2005-06-17", 0, Qt::Key_Delete, "2005-06-17", 0 },
        { "2005-06-17", 5, Qt::Key_Left, "2005-06-17", 3 },
        { "2005-06-17", 0, Qt::Key_Left, "2005-06-17", 0 },
        { "2005-06-17", 3, Qt::Key_Right, "2005-06-17", 5 },
        { "2005-06-17", 9, Qt::Key_Right, "2005-06-17", 9 },
        { "2005-06-17", 2, Qt::Key_Up, "2005-06-17", 2 },
    };
    for (const Case &c : cases) {
        DateEditState state { QString::fromLatin1(c.text), c.caret };
        DateEditMoveKey(state, c.key);
        EXPECT_EQ(state.text, QString::fromLatin1(c.expectedText)) << c.text << " @" << c.caret << " key " << c.key;
        EXPECT_EQ(state.caret, c.expectedCaret) << c.text << " @" << c.caret << " key " << c.key;
    }
}

TEST(DateEdit, InstalledEditKeepsOneCharacterSelected)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("2005-06-07"));
    InstallDateEdit(&edit);
    // Overtyping relies on one selected character marking the caret; here it is the last digit of
    // the year.
    edit.setSelection(3, 1);
    QTest::keyClick(&edit, Qt::Key_9);
    EXPECT_EQ(edit.text(), QStringLiteral("2009-06-07"));
    // After the digit the selection has moved past the separator to the month and is still one
    // character wide.
    EXPECT_EQ(edit.selectionStart(), 5);
    EXPECT_EQ(edit.selectedText().size(), 1);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.selectionStart(), 3);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), QStringLiteral("2009-06-07"));
}

TEST(DateEdit, CheckDateTextRefusesAndPutsToday)
{
    PromptSeam::reset();
    PromptSeam::setScripted(true);
    QLineEdit edit;
    edit.setText(QStringLiteral("2005-06-07"));
    EXPECT_TRUE(CheckDateText(&edit));
    // The text has the right shape but February has no 30th day, so the check must look at the
    // calendar and not only at the format.
    edit.setText(QStringLiteral("2005-02-30"));
    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(CheckDateText(&edit));
    EXPECT_EQ(edit.text(), GetTodayText());
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("输入日期不合法！") });
    PromptSeam::reset();
}

// A dialog with one control of each kind. They are created in the order Enter should visit them,
// because Qt's default tab order follows creation.
class FormKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("FrmTest"));
        first = new QLineEdit(&window);
        // EditKeyToCombo() pairs this edit with ComboBoxUnit by the shared ending "Unit". The
        // second edit is left unnamed so that it has no partner.
        first->setObjectName(QStringLiteral("EditUnit"));
        second = new QLineEdit(&window);
        memo = new QPlainTextEdit(&window);
        combo = new QComboBox(&window);
        combo->setObjectName(QStringLiteral("ComboBoxUnit"));
        combo->addItems({ QStringLiteral("甲"), QStringLiteral("乙") });
        grid = new QTableView(&window);
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        button = new TKvPanel(QStringLiteral("确定(&O)"), &window);
        int y = 0;
        // Stacks the controls without overlap: five rows of 26 and one of 84 for the grid make a
        // window 214 high.
        for (QWidget *w : std::initializer_list<QWidget *> { first, second, memo, combo, grid, button }) {
            w->setGeometry(0, y, 200, w == grid ? 80 : 22);
            y += w == grid ? 84 : 26;
        }
        window.resize(220, y);
        // Returns false so that a recorded key still gets the common handling; the Enter test sees
        // both the record and the focus move.
        InstallFormKeyDown(&window, [this](QKeyEvent *event) {
            windowKeys << event->key();
            return false;
        });
        window.show();
    }
    // The opener is set through a free function and lives outside the fixture, so it is cleared
    // lest a later test call one left here.
    void TearDown() override { SetCalculatorOpener({}); }

    // The dialog owns the controls below as their Qt parent, so the raw pointers are never deleted
    // by the fixture.
    QDialog window;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QPlainTextEdit *memo = nullptr;
    QComboBox *combo = nullptr;
    QTableView *grid = nullptr;
    TKvPanel *button = nullptr;
    QStandardItemModel model;
    QList<int> windowKeys;
};

TEST_F(FormKeysTest, Enter_MovesToTheNextControlButNotOutOfAMemo)
{
    first->setFocus();
    press(&window, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), second);
    press(&window, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), memo);
    // In the memo Enter belongs to the text: it adds a line break and the focus stays.
    press(&window, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    EXPECT_TRUE(windowKeys.contains(Qt::Key_Return));
}

TEST_F(FormKeysTest, Enter_InAGridMovesToTheNextCell)
{
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    press(&window, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex(), model.index(0, 1));
}

TEST_F(FormKeysTest, Enter_OnAFocusedButtonStillClicksIt)
{
    button->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    press(&window, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

// A key no control takes travels on to the window; the window's own handler
// sees it once all the same.
TEST_F(FormKeysTest, AKeyReachesTheWindowHandlerOnceWhereverTheFocusIs)
{
    // QApplication::focusWidget(), used below, is null unless one of the program's windows is
    // active.
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window, 1000);
    struct Case
    {
        const char *place;
        std::function<void()> focus;
    };
    const Case cases[] = {
        { "an edit", [this] { first->setFocus(); } },
        { "a memo", [this] { memo->setFocus(); } },
        { "a combo box", [this] { combo->setFocus(); } },
        { "a grid", [this] { grid->setFocus(); } },
        { "a cell editor",
            [this] {
                grid->setFocus();
                grid->setCurrentIndex(model.index(0, 0));
                // Opening the editor puts a new child widget inside the grid, so the key has one
                // more parent to climb on its way to the window.
                grid->edit(model.index(0, 0));
            } },
        { "a button", [this] { button->setFocus(); } },
    };
    for (const Case &c : cases) {
        c.focus();
        // Cleared after the focus change, so the list holds only what this case's key produces.
        // Two entries would mean that the control and the window both passed the key to the
        // handler.
        windowKeys.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        EXPECT_EQ(windowKeys, QList<int>({ Qt::Key_F12 })) << c.place;
    }
}

TEST_F(FormKeysTest, Escape_ClosesUnlessAComboListIsOpen)
{
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // The event is handed straight to the common handler instead of being typed. True means it
    // took the key, and the window must stay open while the list is showing.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(CommonFormKeyDown(&window, &esc));
    EXPECT_TRUE(window.isVisible());
    combo->hidePopup();
    first->setFocus();
    press(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(FormKeysTest, F9_OpensTheCalculatorExceptInChoiceAndLogin)
{
    int opened = 0;
    SetCalculatorOpener([&opened](double value) -> std::optional<double> {
        ++opened;
        return value + 1;
    });
    struct Case
    {
        const char *windowName;
        int opens;
    };
    // The window's object name decides: the same dialog is renamed for each case, and F9 opens
    // nothing under the last two names.
    for (const Case c : { Case { "FrmTest", 1 }, Case { "FrmLogin", 0 }, Case { "frmchooseaccount", 0 } }) {
        opened = 0;
        window.setObjectName(QString::fromLatin1(c.windowName));
        first->setFocus();
        press(&window, Qt::Key_F9);
        EXPECT_EQ(opened, c.opens) << c.windowName;
    }
    // The opener's result replaces the value, 2.5 + 1 = 3.5; an empty result, as from the next
    // opener, leaves 2.5 unchanged.
    EXPECT_EQ(ShowCalculator(2.5), 3.5);
    SetCalculatorOpener([](double) -> std::optional<double> { return std::nullopt; });
    EXPECT_EQ(ShowCalculator(2.5), 2.5);
}

TEST_F(FormKeysTest, EditKeyToCombo_FocusesTheComboOfTheSameRole)
{
    first->setFocus();
    EditKeyToCombo(&window, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(window.focusWidget(), combo);
    // An edit without a matching combo box keeps the focus, and so does one that gets a key other
    // than Down, such as Left below.
    second->setFocus();
    EditKeyToCombo(&window, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(window.focusWidget(), second);
    first->setFocus();
    EditKeyToCombo(&window, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(window.focusWidget(), first);
}

TEST(TrimEdit, RemovesBlanksAndControlCharactersAtBothEnds)
{
    QLineEdit edit;
    // The blank between the two characters must survive; only the ends are trimmed, including the
    // control character before the last blank.
    edit.setText(QStringLiteral(" \t阿 莫\x01 "));
    TrimEdit(&edit);
    EXPECT_EQ(edit.text(), QStringLiteral("阿 莫"));
}

TEST(IsFormOpen, FindsAWindowByNameInAnyCase)
{
    EXPECT_FALSE(IsFormOpen(QStringLiteral("FormLookUpDialog")));
    {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("FormLookUpDialog"));
        // The dialog was never shown, so being open here means that it exists, not that it is
        // visible. Leaving the block destroys it and the name is no longer found.
        EXPECT_TRUE(IsFormOpen(QStringLiteral("formlookupdialog")));
    }
    EXPECT_FALSE(IsFormOpen(QStringLiteral("FormLookUpDialog")));
}

} // namespace
