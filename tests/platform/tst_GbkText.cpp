/*
 * Checks text conversion and cutting where lengths count in GBK bytes, one for an ASCII letter and
 * two for a Chinese character, and the wider GB18030 encoding.
 */
#include "platform/text/GbkText.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(GbkText, CountsTwoBytesForAChineseCharacter)
{
    EXPECT_EQ(gbkLength(QStringLiteral("abc")), 3);
    EXPECT_EQ(gbkLength(QStringLiteral("阿莫西林")), 8);
    EXPECT_EQ(gbkLength(QStringLiteral("A药1")), 4);
    EXPECT_EQ(toGbk(QStringLiteral("阿莫西林")).size(), 8);
    EXPECT_EQ(fromGbk(toGbk(QStringLiteral("药品A"))), QStringLiteral("药品A"));
}

TEST(GbkText, CutsOnACharacterBoundary)
{
    // Five bytes hold two characters (four bytes); the third would need bytes five and six, so it
    // is left out whole.
    EXPECT_EQ(gbkLeft(QStringLiteral("阿莫西林胶囊"), 5), QStringLiteral("阿莫"));
    EXPECT_EQ(gbkLeft(QStringLiteral("阿莫西林胶囊"), 6), QStringLiteral("阿莫西"));
    EXPECT_EQ(gbkLeft(QStringLiteral("ab阿"), 3), QStringLiteral("ab"));
    EXPECT_EQ(gbkLeft(QStringLiteral("abc"), 10), QStringLiteral("abc"));
}

TEST(GbkText, Gb18030KeepsGbkBytesAndEveryOtherCharacter)
{
    const QString text = QStringLiteral("药品A€𠀀");
    const auto bytes = toGb18030(text);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->startsWith(toGbk(QStringLiteral("药品A")))) << "GBK characters keep their GBK bytes";
    EXPECT_EQ(fromGb18030(*bytes), std::optional<QString>(text));
    // 0x81 opens a character of several bytes, and nothing follows it here.
    EXPECT_FALSE(fromGb18030(QByteArray("\x81", 1))) << "a cut character is reported, not replaced";
}
