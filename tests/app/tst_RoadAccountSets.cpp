#include "tests/app/RoadFixture.h"

#include "core/KvPanel.h"
#include "core/UntChooseAccount.h"
#include "tests/fixtures/TestDatabase.h"

#include <QFile>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RoadAccountSetsTest : public road::RoadTestBase
{
};

} // namespace

// The file of the chosen account set has gone (deleted, or a folder moved):
// the choice says so in its own words, once, and the program ends when the
// user leaves the choice.
TEST_P(RoadAccountSetsTest, AMissingAccountSetFileIsSaidOnceInItsOwnWords)
{
    if (GetParam() != platform::db::Backend::Sqlite)
        GTEST_SKIP() << "a server keeps no file per account set";
    const QString file = program->settings().accountSetFile(program->accountSetName());
    program->accountSet().close();
    for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(file + suffix);
    ASSERT_FALSE(QFile::exists(file));

    road::RoadDriver driver;
    driver.onWindow(QStringLiteral("TFrmChooseAccount"), [this](QWidget *window) {
        auto *choice = static_cast<TFrmChooseAccount *>(window);
        const auto found = choice->ListBox1->findItems(program->accountSetName(), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(
            choice->ListBox1->viewport(), Qt::LeftButton, {}, choice->ListBox1->visualItemRect(found.first()).center());
        QTest::mouseClick(choice->PanOk, Qt::LeftButton);
        // The choice stays, for another set; the user leaves it.
        EXPECT_TRUE(choice->isVisible());
        QTest::mouseClick(choice->PanExit, Qt::LeftButton);
    });
    runProgram();
    EXPECT_EQ(driver.faults,
        QStringList {
            QStringLiteral("message: 帐套【%1】的数据文件不存在，请用备份恢复！").arg(program->accountSetName()) });
    EXPECT_FALSE(QFile::exists(file)) << "nothing made in its place";
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadAccountSetsTest);
