/*
 * Checks the message box through both of its routes. With PromptSeam scripted, ShowMsgBox takes a
 * queued answer and the seam records what would have been shown; the other tests build TFrmMessage
 * directly, or let ShowMsgBox open it for real, and work its buttons and keys. Either way the
 * answer ends in the global MsgResult, 1 for the first button and 2 for the second, so it is set
 * back to 0 before a test relies on it.
 */
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/UntMessage.h"
#include "core/UntMsgBox.h"

#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>

#include <gtest/gtest.h>

using platform::PromptSeam;

namespace {

class MsgBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The seam is shared between tests. One test below expects exactly three recorded
        // messages, so nothing may remain from an earlier one.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        MsgResult = 0;
    }
    void TearDown() override { PromptSeam::reset(); }

    // Keys go to the focused control, as typed keys do.
    static void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Before any control has the focus focusWidget() is null, and the window itself gets the
        // key.
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key, modifiers);
    }

    static void showActive(QWidget &window)
    {
        window.show();
        window.activateWindow();
        // A failure here returns from this helper only. It is recorded, but the calling test
        // carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(MsgBoxTest, ShowMsgBox_TakesItsAnswerFromTheSeamAndKeepsIt)
{
    struct Case
    {
        int answer;
        int expected;
    };
    // An answer of 0, which matches neither button, has to come back as 2, the same as the second
    // button.
    for (const Case c : { Case { 1, 1 }, Case { 2, 2 }, Case { 0, 2 } }) {
        PromptSeam::queueAnswer(c.answer);
        EXPECT_EQ(ShowMsgBox(QStringLiteral("警告"), QStringLiteral("Q"), QStringLiteral("真的删除吗？"),
                      QStringLiteral("确定"), QStringLiteral("退出")),
            c.expected)
            << "answer " << c.answer;
        EXPECT_EQ(MsgResult, c.expected);
    }
    ASSERT_EQ(PromptSeam::shown().size(), 3);
    EXPECT_EQ(PromptSeam::shown().first().kind, QStringLiteral("msgbox"));
    EXPECT_EQ(PromptSeam::shown().first().text, QStringLiteral("真的删除吗？"));
}

TEST_F(MsgBoxTest, Buttons_CaptionsAndPlacesFollowTheGivenCaptions)
{
    struct Case
    {
        const char *first;
        const char *second;
        bool firstShown;
        bool secondShown;
        int firstLeft;
        int secondLeft;
    };
    // A single button stands at 105, whichever of the two it is. With both shown, the first starts
    // at 65 and is 73 wide, so it ends at 138, 7 pixels before the second at 145. The -1 marks a
    // hidden button, whose place is not checked.
    const Case cases[] = {
        { "确定", "", true, false, 105, -1 },
        { "", "退出", false, true, -1, 105 },
        { "确定", "返回", true, true, 65, 145 },
    };
    for (const Case &c : cases) {
        TFrmMessage window;
        window.setMessage(
            QStringLiteral("W"), QStringLiteral("文本"), QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        // isVisible() is true only when the parent window is visible too, so the window has to be
        // shown before the buttons are checked.
        window.show();
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        EXPECT_EQ(window.Panel1->isVisible(), c.firstShown);
        EXPECT_EQ(window.Panel2->isVisible(), c.secondShown);
        if (c.firstShown) {
            // Callers pass the bare caption. The window adds the shortcut itself, so "确定" becomes
            // "确定(&O)", and the second button gets (&Q).
            EXPECT_EQ(window.Panel1->text(), QString::fromUtf8(c.first) + QStringLiteral("(&O)"));
            EXPECT_EQ(window.Panel1->x(), c.firstLeft);
        }
        if (c.secondShown) {
            EXPECT_EQ(window.Panel2->text(), QString::fromUtf8(c.second) + QStringLiteral("(&Q)"));
            EXPECT_EQ(window.Panel2->x(), c.secondLeft);
        }
        EXPECT_EQ(window.Panel1->size(), QSize(73, 25));
    }
}

TEST_F(MsgBoxTest, Window_ResultByButtonKeyAndEscape)
{
    enum class Action { ClickFirst, ClickSecond, Escape, AltO, AltQ, EnterOnFocused };
    struct Case
    {
        const char *name;
        const char *first;
        const char *second;
        Action action;
        int expected;
    };
    // Esc always answers 2 here, even when only the first button is shown. The Enter cases show
    // where the focus starts: on the first button when both are there, on the second when it
    // stands alone.
    const Case cases[] = {
        { "first button", "确定", "退出", Action::ClickFirst, 1 },
        { "second button", "确定", "退出", Action::ClickSecond, 2 },
        { "Esc with two buttons", "确定", "退出", Action::Escape, 2 },
        { "Esc with only the first", "确定", "", Action::Escape, 2 },
        { "Alt+O", "确定", "", Action::AltO, 1 },
        { "Alt+Q", "确定", "退出", Action::AltQ, 2 },
        { "Esc with only the second", "", "退出", Action::Escape, 2 },
        { "Enter on the only second", "", "退出", Action::EnterOnFocused, 2 },
        { "Enter on the first", "确定", "退出", Action::EnterOnFocused, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 0, so a window that closes without storing an answer fails instead of
        // passing on the previous case's result.
        MsgResult = 0;
        TFrmMessage window;
        window.setMessage(
            QStringLiteral("Q"), QStringLiteral("继续吗？"), QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        showActive(window);
        switch (c.action) {
        case Action::ClickFirst:
            QTest::mouseClick(window.Panel1, Qt::LeftButton);
            break;
        case Action::ClickSecond:
            QTest::mouseClick(window.Panel2, Qt::LeftButton);
            break;
        case Action::Escape:
            press(&window, Qt::Key_Escape);
            break;
        case Action::AltO:
            press(&window, Qt::Key_O, Qt::AltModifier);
            break;
        case Action::AltQ:
            press(&window, Qt::Key_Q, Qt::AltModifier);
            break;
        case Action::EnterOnFocused:
            press(&window, Qt::Key_Return);
            break;
        }
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(MsgResult, c.expected);
    }
}

TEST_F(MsgBoxTest, Window_AltQWithoutSecondButtonDoesNothing)
{
    TFrmMessage window;
    window.setMessage(QStringLiteral("I"), QStringLiteral("已保存"), QStringLiteral("确定"), QString());
    showActive(window);
    // Unlike Esc, the shortcut of a hidden button must not answer: the window stays open and
    // MsgResult keeps the 0 from SetUp.
    press(&window, Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(MsgResult, 0);
}

TEST_F(MsgBoxTest, Window_LongTextGrowsTheWindowAndCarriageReturnBreaksLines)
{
    TFrmMessage shortOne;
    shortOne.setMessage(QStringLiteral("W"), QStringLiteral("短"), QStringLiteral("确定"), QString());
    TFrmMessage longOne;
    longOne.setMessage(QStringLiteral("W"),
        QStringLiteral("第一行\r第二行\r第三行\r第四行\r第五行：这一行很长很长很长很长很长很长很长"),
        QStringLiteral("确定"), QString());
    // Neither window has been shown, so setMessage itself must settle the height. 145 is the
    // height for a short text, and the five lines of the other need more.
    EXPECT_EQ(shortOne.height(), 145);
    EXPECT_GT(longOne.height(), 145);
    EXPECT_TRUE(longOne.Label1->text().contains(QLatin1Char('\n')));
    // Each carriage return has to be turned into a line feed, with none left behind in the label.
    EXPECT_FALSE(longOne.Label1->text().contains(QLatin1Char('\r')));
    // The buttons stay below the text.
    EXPECT_GE(longOne.Panel1->y(), longOne.Label1->geometry().bottom());
}

TEST_F(MsgBoxTest, Window_IconFromThePictureFolderAndNoneWhenMissing)
{
    QTemporaryDir dir;
    // Sets ImagesDir, so it has to come before the folder is made and the picture saved there.
    BuildProgramPaths(dir.path());
    QDir().mkpath(ImagesDir);
    QImage picture(33, 33, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(ImagesDir + QStringLiteral("W.bmp")));

    struct Case
    {
        const char *icon;
        bool hasPicture;
    };
    // The icon letter names the file: W finds W.bmp, while S and X have no file in this new folder
    // and must leave the picture empty rather than fail.
    for (const Case c : { Case { "W", true }, Case { "S", false }, Case { "X", false } }) {
        TFrmMessage window;
        window.setMessage(QString::fromLatin1(c.icon), QStringLiteral("文本"), QStringLiteral("确定"), QString());
        EXPECT_EQ(!window.Image1->pixmap().isNull(), c.hasPicture) << c.icon;
    }
}

} // namespace

namespace {

// A message asked from a dialog stands over that dialog, wherever the dialog
// is, not over the middle of the screen.
TEST_F(MsgBoxTest, AMessageStandsOverTheWindowThatAsks)
{
    // The real window is needed to measure its place. TearDown resets the seam afterwards.
    PromptSeam::setScripted(false);
    QDialog asking;
    asking.setGeometry(260, 180, 420, 300);
    showActive(asking);
    QPoint messageCentre;
    // ShowMsgBox does not return until the message is answered, so the timer is set first and
    // fires inside the message's own event loop.
    QTimer::singleShot(0, [&] {
        auto *message = qobject_cast<TFrmMessage *>(QApplication::activeModalWidget());
        if (!message)
            return;
        // Read before the click, because the click closes the message.
        messageCentre = message->frameGeometry().center();
        message->Panel1->click();
    });
    EXPECT_EQ(ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("凭证已生成完毕！"),
                  QStringLiteral("确定")),
        1);
    // The two pixels allow for rounding, one across and one down, when the sizes are halved to
    // find the centres.
    EXPECT_LE((messageCentre - asking.frameGeometry().center()).manhattanLength(), 2)
        << messageCentre.x() << "," << messageCentre.y();
}

} // namespace
