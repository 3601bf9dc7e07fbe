#pragma once

#include "MasterdataFixture.h"

#include "core/AccountSettings.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/RecordDialogMode.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/ModalPlayer.h"
#include "tests/fixtures/TestDataModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

// Windows on the offscreen platform over the test's account set: the data
// module holds its own connections to it, as at run time.
class MasterWindowTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUnitSign = 0;
        SysOption.fill(false);
        CurrentUserName = QStringLiteral("管理员");
        AccountSetName = testDb().accountSetName();
        SetDecimalFormats(2, 2);
        NumberLen = 2;
        MoneyLen = 2;
        MasterBrowserOpen = 0;
        setLevels(masterdata::CodedFile::Ware, {2, 2, 3});
    }

    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        platform::PromptSeam::reset();
        MasterdataTest::TearDown();
    }

    // Runs action on the next modal window of type T once it is up; the
    // window is opened by what the test does after this call.
    template <typename T>
    static void whenModal(std::function<void(T *)> action)
    {
        testing_support::whenModal<T>(std::move(action));
    }

    // Types into a field as a user does (Chinese through the input method)
    // and leaves it.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(field, &commit);
            }
        }
        Q_EMIT field->editingFinished();
    }

    // Answers the next message boxes in order.
    static void answer(std::initializer_list<int> answers)
    {
        for (const int a : answers)
            platform::PromptSeam::queueAnswer(a);
    }
    static QStringList shown() { return platform::PromptSeam::shownTexts(); }
};
