/*
 * Checks that one name can be held only once at a time in a folder: a second holder is refused
 * while the first object lives, another name is free, and destroying the holder releases it.
 */
#include "platform/system/SingleInstance.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    auto first = std::make_unique<platform::SingleInstance>(QStringLiteral("doruve"), dir.path());
    ASSERT_TRUE(first->acquired());
    {
        platform::SingleInstance second(QStringLiteral("doruve"), dir.path());
        EXPECT_FALSE(second.acquired());
        platform::SingleInstance other(QStringLiteral("service"), dir.path());
        EXPECT_TRUE(other.acquired());
    }
    first.reset();
    platform::SingleInstance third(QStringLiteral("doruve"), dir.path());
    EXPECT_TRUE(third.acquired());
}
