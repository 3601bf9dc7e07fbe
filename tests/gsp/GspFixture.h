/*
 * Gives the GSP window tests a freshly seeded account set and sets the global state around them:
 * the data module, current shop, user, login date and decimal formats. SetUp needs the base
 * class's database before the data module can open on it, and TearDown undoes this in the opposite
 * order. Prompts are scripted, so a test queues its replies with answer() before the click that
 * asks for them and reads the shown texts afterwards.
 */
#pragma once

#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/app/Application.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDataModule.h"
#include "tests/fixtures/TestDatabase.h"

#include <ostream>

// GoogleTest finds this overload through QString's own namespace, so a failed comparison prints
// readable quoted text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// An account set with a data module, logged in at the head store, with a
// branch shop, two wares, two staff members and modal prompts scripted.
class GspTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        dm = testing_support::OpenTestDataModule(testDb());
        // DM is a bare global pointer while dm owns the module, so TearDown clears DM before it
        // destroys the object.
        DM = dm.get();
        AccountSetName = testDb().accountSetName();
        CurrentUnitSign = 0;
        CurrentUserCode = QStringLiteral("guanliyuan");
        LoginDate = QStringLiteral("2024-03-01");
        SetDecimalFormats(2, 2);
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        // An error that reaches the handler fails the test with its text.
        platform::Application::setErrorHandler(
            [](const std::exception &error) { ADD_FAILURE() << "reported: " << error.what(); });
        db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, JoinFlag, FullName, EasyName, "
                                 "SRoomList, DeleteFlag) VALUES (1, 0, 0, '东街分店', '东街', '', 0)"));
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, RetailPrice, UsefulLife, Home) "
                                 "VALUES ('01001', '阿莫西林胶囊', 1, 4.2, 24, '华北制药')"));
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, RetailPrice, UsefulLife) "
                                 "VALUES ('01002', '维生素C片', 1, 1.5, 36)"));
        db().exec(
            QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, Sex) VALUES ('P01', '张敏', 0)"));
        db().exec(
            QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, Sex) VALUES ('P02', '李强', 1)"));
    }
    void TearDown() override
    {
        // Read before the reset but checked last, so a leftover answer fails the test only after
        // the whole cleanup has run.
        const bool answersLeft = platform::PromptSeam::hasAnswers();
        platform::PromptSeam::reset();
        platform::Application::setErrorHandler({});
        CurrentUnitSign = 0;
        DM = nullptr;
        dm.reset();
        DatabaseTest::TearDown();
        EXPECT_FALSE(answersLeft) << "a queued answer was never asked for";
    }
    static void answer(std::initializer_list<int> answers)
    {
        for (const int a : answers)
            platform::PromptSeam::queueAnswer(a);
    }
    static QStringList shownTexts() { return platform::PromptSeam::shownTexts(); }
    platform::db::Connection &work() { return dm->accountSet(); }

    std::unique_ptr<TDM> dm;
};
