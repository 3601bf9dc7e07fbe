/*
 * Checks how record numbers are made: a three-letter kind followed by a ten-digit serial. The
 * plain tests cover the text arithmetic of GspNoAfter and GspPrintNumber without a database; the
 * fixture then stores rows and asks NextGspNo for the number after the largest of one kind in one
 * shop.
 */
#include "gsp/GspGridStore.h"
#include "gsp/GspNumbering.h"
#include "tests/gsp/GspFixture.h"

#include "platform/app/AppError.h"

#include <gtest/gtest.h>

namespace {

TEST(GspNumbering, TheSerialFollowsTheLargestNumber)
{
    const struct
    {
        // With no largest number, empty or blank, the serial starts at 1. Otherwise it grows by
        // one and keeps its width: 0000000099 becomes 0000000100.
        const char *code;
        const char *largest;
        const char *next;
    } cases[] = {
        { "QAN", "", "QAN0000000001" },
        { "QAN", "QAN0000000009", "QAN0000000010" },
        { "HEC", "HEC0000000099", "HEC0000000100" },
        { "GCF", "  ", "GCF0000000001" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GspNoAfter(QString::fromLatin1(c.code), QString::fromLatin1(c.largest)), QString::fromLatin1(c.next))
            << c.largest;
}

TEST(GspNumbering, ASerialPastTheLastIsRefused)
{
    // 9999999999 plus one needs eleven digits, which the fixed width cannot hold, so the call
    // throws instead of returning a longer number.
    EXPECT_THROW(GspNoAfter(QStringLiteral("QAN"), QStringLiteral("QAN9999999999")), platform::AppError);
}

TEST(GspNumbering, ThePrintNumberIsThePlainSerial)
{
    // The kind and the leading zeros go, but zeros inside the serial stay: 0000000100 prints as
    // 100.
    EXPECT_EQ(GspPrintNumber(QStringLiteral("HEC0000000012"), QStringLiteral("HEC")), QStringLiteral("12"));
    EXPECT_EQ(GspPrintNumber(QStringLiteral("UKF0000000100"), QStringLiteral("UKF")), QStringLiteral("100"));
}

class GspNumberingDb : public GspTest
{
protected:
    // With a type the row goes into a table that has a GspType column. Without one, the first
    // three letters of the number find the register, which names the shop column of that table.
    void store(const char *table, const char *number, int shop, const char *type = nullptr)
    {
        if (type)
            db().exec(QStringLiteral("INSERT INTO %1 (GspType, GspNo, WareCode, UnitSign) VALUES (?, ?, '01001', ?)")
                          .arg(QString::fromLatin1(table)),
                { QString::fromLatin1(type), QString::fromLatin1(number), shop });
        else
            db().exec(
                QStringLiteral("INSERT INTO %1 (GspNo, %2) VALUES (?, ?)")
                    .arg(QString::fromLatin1(table), GspRegisterOf(QString::fromLatin1(number).left(3)).shopColumn),
                { QString::fromLatin1(number), shop });
    }
    QString next(const char *code, int shop) { return NextGspNo(db(), GspRegisterOf(QString::fromLatin1(code)), shop); }
};

TEST_P(GspNumberingDb, KindsAndShopsCountApart)
{
    store("sHealthExam", "HEC0000000004", 0);
    store("sDisquAndOut", "DMA0000000007", 0, "DMA");
    store("sMassAcceptNote", "QAN0000000002", 0, "QAN");
    store("sMassAcceptNote", "QAN0000000009", 1, "QAN");
    // Written out by hand because this row also gets a WareName, which store() does not set.
    db().exec(QStringLiteral("INSERT INTO sGaugeCheckFile (GspNo, WareName, EnterpriseID) VALUES ('GCF0000000003', "
                             "'天平', 0)"));

    EXPECT_EQ(next("HEC", 0), QStringLiteral("HEC0000000005"));
    EXPECT_EQ(next("HEC", 1), QStringLiteral("HEC0000000001")); // a branch starts at 1
    EXPECT_EQ(next("DMA", 0), QStringLiteral("DMA0000000008"));
    // DMA advances no other kind, and each acceptance kind counts by itself.
    EXPECT_EQ(next("QAN", 0), QStringLiteral("QAN0000000003"));
    EXPECT_EQ(next("CRN", 0), QStringLiteral("CRN0000000001"));
    // The same table holds QAN serial 2 for shop 0 and 9 for shop 1. Shop 0 got 3 above and shop 1
    // gets 10, so neither sees the other's rows.
    EXPECT_EQ(next("QAN", 1), QStringLiteral("QAN0000000010"));
    EXPECT_EQ(next("GCF", 0), QStringLiteral("GCF0000000004"));
    EXPECT_EQ(next("UKF", 0), QStringLiteral("UKF0000000001")); // GCF and UKF count apart
}

INSTANTIATE_ON_BOTH_BACKENDS(GspNumberingDb);

} // namespace
