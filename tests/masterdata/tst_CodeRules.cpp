/*
 * Checks the arithmetic of hierarchical codes and the placing of a picture in a pane, both on
 * plain values without a database. CodeLevels is built from segment lengths: the last level
 * belongs to records, those above it to categories, and a code's level follows from its length.
 * From this come the segment a child needs, the key for a new record, the way a dialog splits a
 * code, and the blanks that line up category codes. FitPicture is tested by itself at the end.
 */
#include "masterdata/CodeRules.h"

#include <gtest/gtest.h>

using masterdata::CodedFile;
using masterdata::CodeLevels;

namespace {

// Codes of 2 and 4 characters are categories and codes of 7 are records; other lengths belong to
// no level.
const CodeLevels levels223({2, 2, 3});

// A negative length ends the levels as a 0 does, so {3, -1, 4} leaves one level of 3. No more than
// six levels are counted: seven ones give a full length of 6.
TEST(CodeRules, LevelsEndAtTheFirstLengthNotAboveZero)
{
    struct Row
    {
        std::vector<int> lengths;
        int count;
        int full;
    } rows[] = {
        {{2, 2, 3, 0, 0, 0}, 3, 7},
        {{4, 2, 2, 0, 5, 5}, 3, 8}, // a 0 ends the levels even when later ones are set
        {{3, -1, 4}, 1, 3},
        {{0, 2}, 0, 0},
        {{1, 1, 1, 1, 1, 1, 1}, 6, 6},
    };
    for (const Row &row : rows) {
        const CodeLevels levels(row.lengths);
        SCOPED_TRACE(::testing::Message() << "first length " << row.lengths.front());
        EXPECT_EQ(levels.count(), row.count);
        EXPECT_EQ(levels.fullLength(), row.full);
    }
}

// The root may be given as an empty string or as ALL. ALL has to be known by its text, since 011,
// also three characters long, fits no level.
TEST(CodeRules, SegmentOfTheLevelBelowACategory)
{
    struct Row
    {
        const char *category;
        int segment;       // a child (category or record) takes this many characters
        bool subCategory;  // a sub-category may be made there
    } rows[] = {
        {"", 2, true},     // root: a 2-character segment
        {"ALL", 2, true},
        {"01", 2, true},   // level 1: another 2
        {"0101", 3, false}, // level 2 = n-1: records only, 3 characters
        {"0101001", 0, false}, // a record is no category
        {"011", 0, false},  // a length of no level
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(levels223.childSegmentLength(QString::fromLatin1(row.category)), row.segment);
        EXPECT_EQ(levels223.allowsSubCategory(QString::fromLatin1(row.category)), row.subCategory);
    }
    EXPECT_EQ(CodeLevels::fullCode(QStringLiteral("0101"), QStringLiteral("001")).length(), 7);
    EXPECT_FALSE(CodeLevels({3}).allowsSubCategory({})); // one level belongs to records alone
}

// The key is the category followed by one ^ for each character of the missing segment, so its
// total length shows the dialog the level. At the root the key is empty, and the dialog reads that
// as ALL.
TEST(CodeRules, KeyHandedToARecordDialogAndHowTheDialogReadsIt)
{
    struct Row
    {
        const char *category;  // the browser's selected node
        const char *key;       // what it hands over
        const char *parent;    // what the dialog preselects
        int segmentLength;
    } rows[] = {
        {"", "", "ALL", 2},
        {"01", "01^^", "01", 2},
        {"0101", "0101^^^", "0101", 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.category);
        const QString key = levels223.newRecordKey(QString::fromLatin1(row.category));
        EXPECT_EQ(key, QString::fromLatin1(row.key));
        const auto position = levels223.position(key);
        EXPECT_EQ(position.category, QString::fromLatin1(row.parent));
        EXPECT_EQ(position.segmentLength, row.segmentLength);
    }

    struct EditRow
    {
        const char *code;
        const char *category;
        const char *segment;
        int segmentLength;
    } edits[] = {
        {"05", "ALL", "05", 2},
        {"0501", "05", "01", 2},
        {"0501001", "0501", "001", 3},
        {"05010", "ALL", "", 2}, // no level has this length
    };
    // position() also splits existing codes: 0501001 has 7 characters, so the last 3 are the
    // segment and 0501 is the category. A length that fits no level falls back to the root, with
    // an empty segment but the root's segment length of 2.
    for (const EditRow &row : edits) {
        SCOPED_TRACE(row.code);
        const auto position = levels223.position(QString::fromLatin1(row.code));
        EXPECT_EQ(position.category, QString::fromLatin1(row.category));
        EXPECT_EQ(position.segment, QString::fromLatin1(row.segment));
        EXPECT_EQ(position.segmentLength, row.segmentLength);
    }
}

// The old code is exchanged only at the start of a code: 0201001 holds 01 from its third character
// on and stays as it is.
TEST(CodeRules, RecodingACategoryMovesEveryCodeBelowIt)
{
    struct Row
    {
        const char *code;
        const char *recoded;
    } rows[] = {
        {"01", "05"},
        {"0101", "0501"},
        {"0101001", "0501001"},
        {"02", "02"},
        {"0201001", "0201001"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(masterdata::recodedCode(QStringLiteral("01"), QStringLiteral("05"), QString::fromLatin1(row.code)),
                  QString::fromLatin1(row.recoded));
    }
}

// With 2, 3 and 3 the longest category code has 2 + 3 = 5 characters, and shorter ones are filled
// up to that: ALL gets 5 - 3 = 2 blanks and 01 gets 5 - 2 = 3.
TEST(CodeRules, IndentByLevelLinesCategoryCodesUp)
{
    const CodeLevels levels233({2, 3, 3});
    struct Row
    {
        const char *code;
        int blanks;
    } rows[] = {
        {"ALL", 2},
        {"01", 3},
        {"01001", 0},
        {"01001001", 0}, // a record length is no category level
        {"011", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(levels233.IndentByLevel(QString::fromLatin1(row.code)), QString(row.blanks, QLatin1Char(' ')));
    }
    // The longest category code has 2 characters here, and 2 - 3 would be negative, so no blanks
    // are given.
    EXPECT_EQ(CodeLevels({2, 2}).IndentByLevel(QStringLiteral("ALL")), QString()); // shorter than "ALL"
}

// What passes depends on the file as well: the hyphen is accepted for Corp and refused for Ware.
TEST(CodeRules, SegmentCharactersAndTheCounterMark)
{
    struct Row
    {
        const char *segment;
        CodedFile file;
        bool valid;
    } rows[] = {
        {"aZ09", CodedFile::Ware, true},
        {"0-1", CodedFile::Ware, false},
        {"0-1", CodedFile::Corp, true},
        {"01 ", CodedFile::Subject, false},
        {"0_1", CodedFile::StoreRoom, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.segment);
        EXPECT_EQ(masterdata::isValidCodeSegment(QString::fromLatin1(row.segment), row.file), row.valid);
    }
    // Kept out of the table because its rows are read as Latin-1, which cannot hold this
    // character.
    EXPECT_FALSE(masterdata::isValidCodeSegment(QStringLiteral("药"), CodedFile::Ware));
    // The mark is found in any mix of case and at the start, middle or end of a code.
    for (const char *code : {"sHoP1", "3_Shop", "xSHOPx"})
        EXPECT_TRUE(masterdata::containsShopMark(QString::fromLatin1(code))) << code;
    EXPECT_FALSE(masterdata::containsShopMark(QStringLiteral("SH0P")));
}

} // namespace

#include "masterdata/PictureFit.h"

namespace {

// The picture may take the pane less 12 in each direction, and smaller ones are enlarged to that.
// In 112 x 300 the width of 100 sets the scale, and the top is (300 - 50) / 2 = 125. For width 0
// the sum is 100 - 12 = 88 across, 88 * 50 / 100 = 44 down, and (300 - 44) / 2 = 128 from the top.
// Without a picture the panel fills the whole allowed area.
TEST(PictureFit, KeepsTheShapeAndCentresTheOtherWay)
{
    struct Row
    {
        QSize pane;
        QSize picture;
        QRect panel;
    } rows[] = {
        {{112, 300}, {100, 50}, {5, 125, 100, 50}},  // tall pane: full width, centred vertically
        {{300, 112}, {50, 100}, {125, 5, 50, 100}},  // wide pane: full height, centred across
        {{112, 112}, {10, 10}, {5, 6, 100, 100}},    // same shape: centred by halving, truncated
        {{0, 300}, {100, 50}, {5, 128, 88, 44}},     // a pane of width 0 counts as 100
        {{200, 150}, {}, {5, 5, 188, 138}},          // no picture
    };
    for (const Row &row : rows)
        EXPECT_EQ(masterdata::FitPicture(row.pane, row.picture), row.panel)
            << row.pane.width() << "x" << row.pane.height();
}

} // namespace
