#pragma once

#include "core/LoginState.h"
#include "core/UntDm.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDataModule.h"
#include "tests/fixtures/TestDatabase.h"

// Desk windows on the offscreen platform over the test's account set, with
// every modal question answered from the prompt queue.
class DeskWindowTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserCode = QStringLiteral("guanliyuan");
        CurrentUserName = QStringLiteral("管理员");
        AccountSetName = testDb().accountSetName();
    }

    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        platform::PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
};
