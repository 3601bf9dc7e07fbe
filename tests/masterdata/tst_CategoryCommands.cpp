/*
 * Checks the rules for entering, creating, recoding and deleting ware and store-room categories.
 * The entry check is tested on plain strings, while the commands run against a database that the
 * fixture fills with a small ware tree. A command test calls the command, compares its result and,
 * where the effect matters, reads the tables back. Steps inside a test share that database, so
 * their order counts: a bill line added or a row deleted changes what the next command answers.
 */
#include "MasterdataFixture.h"

#include "masterdata/CategoryCommands.h"

using namespace masterdata;

namespace {

// Blanks around segment and name do not count, so " 01 " passes for a length of 2 and a name of
// two blanks is no name. A code length of 0 goes with an empty segment: the lengths are compared,
// and the segment is not required as such.
TEST(CategoryEntry, SegmentAndNameAreCheckedInTheirOrder)
{
    struct Row
    {
        const char *segment;
        const char *name;
        int codeLength;
        bool storeRoom;
        CategoryEntryProblem problem;
    } rows[] = {
        {"01", "西药", 2, false, CategoryEntryProblem::None},
        {" 01 ", " 西药 ", 2, false, CategoryEntryProblem::None},
        {"1", "西药", 2, false, CategoryEntryProblem::CodeLength},
        {"001", "", 2, false, CategoryEntryProblem::CodeLength}, // the length speaks first
        {"", "西药", 0, false, CategoryEntryProblem::None},
        {"shop", "外库", 4, true, CategoryEntryProblem::ShopMark},
        {"SHOP", "", 4, true, CategoryEntryProblem::ShopMark}, // the mark before the name
        {"shop", "外库", 4, false, CategoryEntryProblem::None}, // only store rooms keep the mark free
        {"01", "  ", 2, true, CategoryEntryProblem::NoName},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.segment);
        EXPECT_EQ(checkCategoryEntry(QString::fromUtf8(row.segment), QString::fromUtf8(row.name), row.codeLength,
                                     row.storeRoom),
                  row.problem);
    }
}

class CategoryCommandsTest : public MasterdataTest
{
protected:
    const CodedFileInfo &wares = codedFileInfo(CodedFile::Ware);
    const CodedFileInfo &rooms = codedFileInfo(CodedFile::StoreRoom);

    // The base class prepares first, since setLevels and the addWare calls build on it.
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // Lengths 2, 2 and 3 give codes of 2, 4 and 7 characters: 01 and 0101 are categories,
        // 0101001 is a record.
        setLevels(CodedFile::Ware, {2, 2, 3});
        addWare(QStringLiteral("01"), QStringLiteral("西药"), 0);
        addWare(QStringLiteral("0101"), QStringLiteral("抗生素"), 0);
        addWare(QStringLiteral("0101001"), QStringLiteral("阿莫西林胶囊"));
        addWare(QStringLiteral("02"), QStringLiteral("中药"), 0);
        // No row 0201 stands between 02 and this record, so 02 has content only through the longer
        // code that begins with it.
        addWare(QStringLiteral("0201001"), QStringLiteral("板蓝根"));
    }
};

// The rows run in order on one database, so a category made by an earlier row is there for the
// later ones. The full code is parent plus segment: 01 and 02 make 0102, which is free.
TEST_P(CategoryCommandsTest, NewCategoryMustDifferInCodeAndNameFromEveryRow)
{
    struct Row
    {
        const char *parent;
        const char *segment;
        const char *name;
        CategoryResult result;
    } rows[] = {
        {"", "01", "新类", CategoryResult::Duplicate},          // code of a category
        {"", "03", "阿莫西林胶囊", CategoryResult::Duplicate}, // name of a record
        {"01", "01", "新类", CategoryResult::Duplicate},        // 0101 exists
        {"01", "02", "抗病毒", CategoryResult::Done},
        {"", "03", "器械", CategoryResult::Done},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(createCategory(db(), wares, QString::fromUtf8(row.parent), QString::fromUtf8(row.segment),
                                 QString::fromUtf8(row.name)),
                  row.result);
    }
    EXPECT_EQ(number(QStringLiteral("SELECT DetailFlag FROM WareFile WHERE WareCode = '0102'")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = '03'")), QStringLiteral("器械"));
}

// The leading 01 is exchanged for 05, so 0101001 turns into 0501001, while 0201001, which holds 01
// further on, stays. The new name goes to the category row, and the record below keeps its
// DetailFlag of 1.
TEST_P(CategoryCommandsTest, RecodingACategoryMovesItsWholeSubtree)
{
    QString newCode;
    // ASSERT ends the test here on failure, because the rows read below mean nothing unless the
    // move was done.
    ASSERT_EQ(renameCategory(db(), wares, QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("化学药"),
                             &newCode),
              CategoryResult::Done);
    EXPECT_EQ(newCode, QStringLiteral("05"));
    EXPECT_EQ(codes(QStringLiteral("WareFile"), QStringLiteral("WareCode")),
              QStringList({"02", "0201001", "05", "0501", "0501001"}));
    EXPECT_EQ(text(QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = '05'")), QStringLiteral("化学药"));
    EXPECT_EQ(number(QStringLiteral("SELECT DetailFlag FROM WareFile WHERE WareCode = '0501001'")), 1);
}

// The duplicates are tried before the bill line is added, so no used row is in play yet. Once
// 0101001 is on a bill, recoding 01 is refused, since the record's code would change with it.
TEST_P(CategoryCommandsTest, RenameRefusesADuplicateAndKeepsCodesThatABillUses)
{
    EXPECT_EQ(renameCategory(db(), wares, QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("西药")),
              CategoryResult::Duplicate);
    EXPECT_EQ(renameCategory(db(), wares, QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("中药")),
              CategoryResult::Duplicate);

    addBillLine(QStringLiteral("0101001"));
    // The use is found two levels down: the bill names 0101001, not 01 itself.
    EXPECT_TRUE(categoryHasUsedRows(db(), wares, QStringLiteral("01")));
    EXPECT_FALSE(categoryHasUsedRows(db(), wares, QStringLiteral("02")));
    EXPECT_EQ(renameCategory(db(), wares, QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("化学药")),
              CategoryResult::CodeInUse);
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM WareFile WHERE WareCode = '0101001'")), 1);
    // The codes are those from SetUp, so the refusal has not moved a part of the subtree.
    EXPECT_EQ(codes(QStringLiteral("WareFile"), QStringLiteral("WareCode")),
              QStringList({"01", "0101", "0101001", "02", "0201001"}));

    // The name alone may still change.
    EXPECT_EQ(renameCategory(db(), wares, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("化学药")),
              CategoryResult::Done);
    EXPECT_EQ(text(QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = '01'")), QStringLiteral("化学药"));
}

// A category is held back by rows further down its code: 01 by 0101, and 0101 by 0101001. With
// 0201001 removed by hand, nothing begins with 02 but the category itself.
TEST_P(CategoryCommandsTest, OnlyAnEmptyCategoryIsDeleted)
{
    EXPECT_EQ(deleteCategory(db(), wares, QStringLiteral("01")), CategoryResult::NotEmpty);
    EXPECT_EQ(deleteCategory(db(), wares, QStringLiteral("0101")), CategoryResult::NotEmpty);
    db().exec(QStringLiteral("DELETE FROM WareFile WHERE WareCode = '0201001'"));
    EXPECT_EQ(deleteCategory(db(), wares, QStringLiteral("02")), CategoryResult::Done);
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode = '02'")));
}

// UsedFlag reads 1 after the refusal, and the last step relies on that: with StockFade emptied,
// the flag is the remaining sign of use.
TEST_P(CategoryCommandsTest, ARecordThatABillUsesIsNeverDeleted)
{
    addBillLine(QStringLiteral("0101001"));
    EXPECT_EQ(deleteRecord(db(), wares, QStringLiteral("0101001")), CategoryResult::Used);
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM WareFile WHERE WareCode = '0101001'")), 1);
    EXPECT_EQ(deleteRecord(db(), wares, QStringLiteral("0201001")), CategoryResult::Done);
    EXPECT_EQ(codes(QStringLiteral("WareFile"), QStringLiteral("WareCode")), QStringList({"01", "0101", "0101001", "02"}));

    // A flag set earlier is enough, even when the view no longer lists the code.
    db().exec(QStringLiteral("DELETE FROM StockFade"));
    EXPECT_EQ(deleteRecord(db(), wares, QStringLiteral("0101001")), CategoryResult::Used);
}

// The return value is the flag's new state, so each call is compared with the stored row.
TEST_P(CategoryCommandsTest, StopFlagTogglesAndTogglingTwiceRestores)
{
    EXPECT_EQ(toggleStopFlag(db(), wares, QStringLiteral("0101001")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM WareFile WHERE WareCode = '0101001'")), 1);
    EXPECT_EQ(toggleStopFlag(db(), wares, QStringLiteral("0101001")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM WareFile WHERE WareCode = '0101001'")), 0);
}

// A plain prefix match on 10 would also catch 10_Shop. The counter must neither count as a row of
// category 10 nor be recoded to 20_Shop along with it.
TEST_P(CategoryCommandsTest, CounterStoreRoomsAreNeverFiledUnderACategory)
{
    // Category 10 and the counter of branch 10 share their first characters.
    addRow(QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
           QStringLiteral("10"), QStringLiteral("外库"), 0);
    addRow(QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
           QStringLiteral("10_Shop"), QStringLiteral("零售柜台_十店"), 1);
    EXPECT_FALSE(categoryHasUsedRows(db(), rooms, QStringLiteral("10")));
    EXPECT_EQ(renameCategory(db(), rooms, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("外库")),
              CategoryResult::Done);
    EXPECT_EQ(codes(QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode")),
              QStringList({"0_Shop", "10_Shop", "20"})); // the head store's counter comes with the account set
    EXPECT_EQ(deleteCategory(db(), rooms, QStringLiteral("20")), CategoryResult::Done);
}

// GoogleTest runs a TEST_P body only for an instantiated suite, so the fixture's tests depend on
// this line.
INSTANTIATE_ON_BOTH_BACKENDS(CategoryCommandsTest);

} // namespace
