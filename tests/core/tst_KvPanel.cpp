/*
 * Checks the panel button with real key and mouse events in a visible window, and the choice of
 * the sound file for an action. The button tests compare clicks, face colours and style sheet with
 * the global palette, which the fixture fills before it creates the buttons. The sound test works
 * on global flags, types and paths and needs no window.
 */
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/Sound.h"
#include "core/UntColor.h"

#include <QDialog>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The widgets are children of window, which deletes them; the raw pointers own nothing.
class KvPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplyColorScheme(3, 0);
        window.resize(300, 120);
        ok = new TKvPanel(QStringLiteral("确定(&O)"), &window);
        ok->setGeometry(10, 10, 73, 25);
        exitButton = new TKvPanel(QStringLiteral("退出(&Q)"), &window);
        exitButton->setGeometry(100, 10, 73, 25);
        edit = new QLineEdit(&window);
        edit->setGeometry(10, 50, 100, 20);
        window.show();
        window.activateWindow();
        // Focus and accelerators work just in an active window. A fatal failure here makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QDialog window;
    TKvPanel *ok = nullptr;
    TKvPanel *exitButton = nullptr;
    QLineEdit *edit = nullptr;
};

TEST_F(KvPanelTest, FocusedButton_EnterOrSpaceClicksOnceOtherKeysDoNot)
{
    struct Case
    {
        Qt::Key key;
        int clicks;
    };
    for (const Case c : { Case { Qt::Key_Return, 1 }, Case { Qt::Key_Enter, 1 }, Case { Qt::Key_Space, 1 },
             Case { Qt::Key_A, 0 }, Case { Qt::Key_Tab, 0 } }) {
        // Focus is set again for every key, and the spy is new each time, so its count starts at
        // zero.
        ok->setFocus();
        QSignalSpy clicked(ok, &QAbstractButton::clicked);
        QTest::keyClick(ok, c.key);
        EXPECT_EQ(clicked.count(), c.clicks) << "key " << c.key;
    }
}

TEST_F(KvPanelTest, Accelerator_ClicksVisibleButtonOnly)
{
    // With the focus in the edit field, a click can come only from the accelerator.
    edit->setFocus();
    QSignalSpy okClicked(ok, &QAbstractButton::clicked);
    QSignalSpy exitClicked(exitButton, &QAbstractButton::clicked);
    QTest::keyClick(edit, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(okClicked.count(), 1);
    EXPECT_EQ(exitClicked.count(), 0);

    exitButton->hide();
    QTest::keyClick(edit, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(exitClicked.count(), 0);
    exitButton->show();
    QTest::keyClick(edit, Qt::Key_Q, Qt::AltModifier);
    // Still one click in total, so the key pressed while the button was hidden did not count.
    EXPECT_EQ(exitClicked.count(), 1);
}

TEST_F(KvPanelTest, Face_FollowsFocusAndMouseByFamily)
{
    struct Case
    {
        WindowFamily family;
        int rest;
        int hover;
        int focus;
    };
    // The numbers are palette entries for rest, hover and focus; the two families use separate
    // groups of three.
    for (const Case c : { Case { WindowFamily::Large, 3, 4, 5 }, Case { WindowFamily::Dialog, 6, 7, 8 } }) {
        ok->setColorFamily(c.family);
        edit->setFocus();
        EXPECT_EQ(ok->faceColor(), ColorPalette[c.rest]);
        // Sent by hand so that the test does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(ok, &enter);
        EXPECT_EQ(ok->faceColor(), ColorPalette[c.hover]);
        // The mouse still counts as over the button here, so focus takes precedence over hover.
        ok->setFocus();
        EXPECT_EQ(ok->faceColor(), ColorPalette[c.focus]);
        // The mouse has to leave as well, or the button would show the hover colour once the focus
        // is gone.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(ok, &leave);
        edit->setFocus();
        EXPECT_EQ(ok->faceColor(), ColorPalette[c.rest]);
        EXPECT_TRUE(ok->styleSheet().contains(ColorPalette[c.rest].name()));
    }
}

TEST_F(KvPanelTest, DisabledButton_TakesTheGreyText)
{
    ApplyColorScheme(3, 1);
    ok->setEnabled(false);
    EXPECT_TRUE(ok->styleSheet().contains(QStringLiteral("color: ") + ColorPalette[32].name()));
    ok->setEnabled(true);
    EXPECT_TRUE(ok->styleSheet().contains(QStringLiteral("color: ") + ColorPalette[31].name()));
}

TEST(ActionSound, PlaysOnlyWhenSwitchedOnAndTheFileExists)
{
    QTemporaryDir dir;
    BuildProgramPaths(dir.path());
    QDir().mkpath(SoundDir);
    // Created empty, since it is enough that the file exists. The name carries the sound type,
    // here 3.
    QFile wave(SoundDir + QStringLiteral("sound3.wav"));
    ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
    wave.close();

    struct Case
    {
        int event;
        bool flag;
        int type;
        bool plays;
    };
    // Event 2 with type 3 finds sound3.wav; type 4 has no file. Events 0 and 7 lie outside the
    // range 1 to 6 and must give no file.
    const Case cases[] = {
        { 2, true, 3, true },
        { 2, false, 3, false },
        { 2, true, 4, false },
        { 0, true, 3, false },
        { 7, true, 3, false },
    };
    for (const Case &c : cases) {
        SoundFlag.fill(false);
        SoundType.fill(0);
        // Keeps the test from writing the two arrays at an index that is not an event.
        if (c.event >= 1 && c.event <= 6) {
            SoundFlag[c.event] = c.flag;
            SoundType[c.event] = c.type;
        }
        EXPECT_EQ(!ActionSoundFile(c.event).isEmpty(), c.plays) << "event " << c.event << " type " << c.type;
        PlayActionSound(c.event);
    }
    // The flags are global, so they are switched off again for the tests that follow.
    SoundFlag.fill(false);
}

} // namespace
