#pragma once

#include "core/KvQuery.h"
#include "core/UntGlobal.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/masterdata/MasterdataFixture.h"
#include "tests/fixtures/TestDataModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>

// Readable failures: texts print as UTF-8.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A data module connected to the test's account set, as the program has it
// after a login at the head store, for the list windows and the dataset
// events. db() is a second connection to the same account set.
class ListWindowTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        dm = testing_support::OpenTestDataModule(testDb());
        DM = dm.get();
        AccountSetName = testDb().accountSetName();
        CurrentUnitSign = 0;
        CurrentUserCode = QStringLiteral("guanliyuan");
        CurrentUserName = QStringLiteral("管理员");
        LoginDate = QStringLiteral("2024-03-01");
        EditMode.clear();
        EditKeyValue.clear();
        FormKind.clear();
        MasterBrowserOpen = 0;
        SetDecimalFormats(2, 2);
        resetPrompts();
    }
    void TearDown() override
    {
        SetKvModalRunner({});
        const bool stepsLeft = !m_steps.empty();
        m_steps.clear();
        EXPECT_FALSE(stepsLeft) << "a dialog step was never run";
        const bool answersLeft = platform::PromptSeam::hasAnswers();
        resetPrompts();
        CurrentUnitSign = 0;
        SysOption[14] = false;
        DM = nullptr;
        dm.reset();
        MasterdataTest::TearDown();
        EXPECT_FALSE(answersLeft) << "a queued answer was never asked for";
    }

public:
    platform::db::Connection &work() { return dm->accountSet(); }

    // Queues answers for the message boxes to come (1 first button, 2 second).
    static void answer(std::initializer_list<int> answers)
    {
        for (const int a : answers)
            platform::PromptSeam::queueAnswer(a);
    }
    static QStringList shownTexts() { return platform::PromptSeam::shownTexts(); }
    // Forgets answers and shown texts; a prompt without an answer still fails.
    static void resetPrompts()
    {
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
    }

    // Shows a window as the active one, so focus moves (and the fields'
    // exit handlers run) as they do for a user.
    static void showActive(QWidget *window)
    {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    template <typename T> static T *child(QWidget *window, const QString &name)
    {
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A click where the control takes it: on the indicator of a check box or
    // radio button, in the middle of anything else.
    static void click(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // A key pressed in the window goes to its focused control.
    static void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key, modifiers);
    }
    // Replaces an edit's text the way typing does, then leaves it.
    static void type(QWidget *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->clear();
        // Key by key, so key filters and validators see every character;
        // characters beyond ASCII arrive as text the way an input method
        // hands them over.
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(edit, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // The modal dialogs to come, each driven by its step while it is shown
    // without exec(); the dialog's result is what the step leaves.
    using DialogStep = std::function<void(QDialog &)>;
    void driveDialogs(std::initializer_list<DialogStep> steps)
    {
        for (const DialogStep &step : steps)
            m_steps.push_back(step);
        SetKvModalRunner([this](QDialog &dialog) {
            EXPECT_FALSE(m_steps.empty()) << "unexpected dialog " << dialog.objectName().toStdString();
            QWidget *opener = QApplication::activeWindow();
            showActive(&dialog);
            if (!m_steps.empty()) {
                const DialogStep step = m_steps.front();
                m_steps.pop_front();
                step(dialog);
            }
            const int result = dialog.result();
            dialog.hide();
            if (opener)
                showActive(opener);
            return result;
        });
    }

    std::unique_ptr<TDM> dm;

private:
    std::deque<DialogStep> m_steps;
};
