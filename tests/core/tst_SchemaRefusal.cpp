/*
 * Tests the message that refuses to open a data set whose schema version differs from the
 * program's, first with given numbers and then against a freshly created database on both back
 * ends.
 */
#include "core/SchemaRefusal.h"
#include "platform/db/SchemaVersion.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

TEST(SchemaRefusal, SaysWhetherTheSetIsOlderOrNewerAndWhatToDo)
{
    struct Case
    {
        int stored, build;
        const char *says; // empty: no refusal
    };
    // Stored 1 against build 3 must read as older and name both numbers; equal versions give no
    // refusal.
    for (const Case &c : {Case{0, 1, "旧"}, Case{1, 3, "旧"}, Case{2, 1, "新"}, Case{1, 1, ""}}) {
        SCOPED_TRACE(c.stored);
        const auto refusal = SchemaVersionRefusal(QStringLiteral("shop"), c.stored, c.build);
        if (!*c.says) {
            EXPECT_FALSE(refusal);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->contains(QStringLiteral("帐套【shop】")));
        EXPECT_TRUE(refusal->contains(QStringLiteral("（%1）").arg(c.stored)));
        EXPECT_TRUE(refusal->contains(QStringLiteral("比本程序（%1）%2").arg(c.build).arg(QString::fromUtf8(c.says))));
        // The upgrade hint belongs only to an older set, so for stored 2 against build 1 it must
        // be absent.
        EXPECT_EQ(refusal->contains(QStringLiteral("acctkeeper 升级")), c.stored < c.build) << refusal->toStdString();
    }
}

namespace {

class SchemaVersionTest : public testing_support::DatabaseTest
{
};

} // namespace

TEST_P(SchemaVersionTest, ANewSetCarriesTheBuildsVersion)
{
    namespace version = platform::db::SchemaVersion;
    // Guards the next check, which would prove little if both versions were 0.
    ASSERT_GE(version::buildVersion(), 1);
    EXPECT_EQ(version::storedVersion(db()), version::buildVersion());
    EXPECT_FALSE(SchemaVersionRefusal(db(), QStringLiteral("shop")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaVersion")).toInt(), 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(SchemaVersionTest);
