/*
 * Tests the calculator window from the outside: keys go in, and the engine's display, the tape and
 * the returned Value are compared. Closing with Esc or double-clicking a rate line on the tape
 * both accept the dialog and leave a number in Value. The last test opens the calculator with F9
 * from another dialog.
 */
#include "admin/RegisterDeskTools.h"
#include "admin/UntCalc.h"
#include "core/Keys.h"
#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Finds the label by its text, so a result of null means that no label shows what the engine
// holds.
QLabel *displayOf(TFrmCalc &calc)
{
    for (QLabel *label : calc.findChildren<QLabel *>())
        if (label->text() == calc.engine().display())
            return label;
    return nullptr;
}

TEST(UntCalc, KeyboardDrivesTheEngineAndEscReturnsTheDisplay)
{
    TFrmCalc calc;
    // Starts at 0, so that the 15 checked at the end must come from leaving with Esc.
    calc.Value = 0;
    calc.show();
    QTest::keyClicks(&calc, QStringLiteral("12+3"));
    QTest::keyClick(&calc, Qt::Key_Return);
    EXPECT_EQ(calc.engine().display(), QStringLiteral("15."));
    ASSERT_NE(displayOf(calc), nullptr);
    EXPECT_EQ(calc.tapeList()->count(), 4);
    QTest::keyClick(&calc, Qt::Key_Escape);
    EXPECT_EQ(calc.result(), QDialog::Accepted);
    EXPECT_EQ(static_cast<double>(calc.Value), 15.0);
}

TEST(UntCalc, DivisionByZeroShowsItsMessage)
{
    // The prompt texts and answers are shared by all tests, so they are reset both before and
    // after. The answer is queued before Return brings up the message.
    platform::PromptSeam::reset();
    platform::PromptSeam::queueAnswer(1);
    TFrmCalc calc;
    calc.show();
    QTest::keyClicks(&calc, QStringLiteral("8/0"));
    QTest::keyClick(&calc, Qt::Key_Return);
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("除数不能为【0】") });
    EXPECT_EQ(calc.engine().display(), QStringLiteral("0."));
    platform::PromptSeam::reset();
}

TEST(UntCalc, DoubleClickOnARateLineReturnsTheRate)
{
    TFrmCalc calc;
    calc.show();
    QTest::keyClicks(&calc, QStringLiteral("13.25"));
    calc.keyButton(QStringLiteral("设定税率"))->click();
    QListWidget *tape = calc.tapeList();
    // The tape is searched for the rate text, and the last matching line is used.
    QListWidgetItem *rateLine = nullptr;
    for (int i = 0; i < tape->count(); ++i)
        if (tape->item(i)->text().contains(QStringLiteral("税率设置")))
            rateLine = tape->item(i);
    ASSERT_NE(rateLine, nullptr);
    // The signal is emitted directly, which spares the test from working out where the line lies
    // on screen. The 13.25 percent comes back as 13.25 / 100 = 0.1325.
    emit tape->itemDoubleClicked(rateLine);
    EXPECT_EQ(calc.result(), QDialog::Accepted);
    EXPECT_NEAR(static_cast<double>(calc.Value), 0.1325, 1e-12);
}

TEST(UntCalc, F9InABusinessWindowOpensIt)
{
    RegisterDeskTools();
    QDialog business;
    auto *edit = new QLineEdit(&business);
    InstallFormKeyDown(&business);
    business.show();
    edit->setFocus();
    bool opened = false;
    // The key click below does not return while the calculator is open as a modal dialog. The
    // timer is therefore set beforehand and fires inside that dialog's event loop, where it notes
    // the window and closes it.
    QTimer::singleShot(0, [&opened] {
        if (auto *calc = qobject_cast<TFrmCalc *>(QApplication::activeModalWidget())) {
            opened = true;
            calc->reject();
        }
    });
    QTest::keyClick(edit, Qt::Key_F9);
    EXPECT_TRUE(opened);
}

} // namespace
