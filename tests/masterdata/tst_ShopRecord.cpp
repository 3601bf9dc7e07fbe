/*
 * Runs the shop and branch functions directly against a database and reads the tables back with
 * SQL: saving, renaming and deleting a branch, the rooms it may take, and the copies of names kept
 * in other tables. ShopRecordTest seeds two shops and three rooms before each test, and the
 * literal ids and codes in the tests, such as 3 or '3_Shop', follow from that seed. A branch also
 * owns a counter, a store room whose code is built from the branch id, and several tests follow it
 * through the branch's life. The plain TEST cases check pure text functions and need no database.
 */
#include "MasterdataFixture.h"

#include "masterdata/NameCopies.h"
#include "masterdata/ShopRecord.h"
#include "core/LoginState.h"

using namespace masterdata;

namespace {

// An entry is code, "@", name and a closing "#", and it counts only once that "#" is there. The
// cut-off piece after the first entry in the last row is therefore dropped while the entry before
// it is kept.
TEST(ShopStoreRoomList, TextFormReadsAndWritesEveryEntry)
{
    struct Row
    {
        const char *text;
        int entries;
    } rows[] = {
        {"", 0},
        {"01@一号仓库#", 1},
        {"01@一号仓库#02@二号仓库#", 2},
        {"01一号仓库", 0},          // neither separator
        {"01@一号仓库", 0},         // no closing "#"
        {"01@一号仓库#02@二号", 1}, // a trailing piece is no entry
    };
    for (const Row &row : rows) {
        const auto entries = parseStoreRoomList(QString::fromUtf8(row.text));
        EXPECT_EQ(entries.size(), row.entries) << row.text;
    }
    // The counts above would not notice code and name landing in the wrong fields. The extra
    // parentheses are needed because the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(parseStoreRoomList(QStringLiteral("01@一号仓库#")).front(),
              (StoreRoomEntry{QStringLiteral("01"), QStringLiteral("一号仓库")}));

    // A 400-character list comes back whole.
    QList<StoreRoomEntry> many;
    // The codes run from A00 to A39, padded to two digits, so each entry takes exactly 10
    // characters: 3 for the code, 1 for "@", 5 for the name and 1 for "#".
    for (int i = 0; i < 40; ++i)
        many << StoreRoomEntry{QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("一号药品库")};
    const QString text = formatStoreRoomList(many);
    ASSERT_EQ(text.length(), 40 * 10);
    EXPECT_EQ(parseStoreRoomList(text), many);
    EXPECT_FALSE(checkStoreRoomListLength(many));
    // Appending the list to itself gives 80 entries, or 800 characters as text. The check returns
    // a value only on refusal, so 400 characters pass and 800 do not.
    many << many;
    EXPECT_TRUE(checkStoreRoomListLength(many));
}

// Shop 1 is live, while shop 2 is flagged deleted but still has its row. That row keeps both the
// id 2 and the name 二分店 taken, which the id and name tests build on.
class ShopRecordTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, FullName, DeleteFlag) VALUES "
                                 "(1, 0, '一分店', 0), (2, 0, '二分店', 1)"));
        for (const char *code : {"01", "02", "03"})
            addRow(QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"),
                   QString::fromLatin1(code), QStringLiteral("仓库") + QString::fromLatin1(code), 1);
        // Only room 01 has an owner, which leaves 02 and 03 free for the branches that the tests
        // add.
        db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '01')"));
    }

    // Builds a record that is not saved yet; its id comes from insertBranch. The short name is
    // padded with blanks on purpose, so that a test can see them trimmed on saving.
    ShopRecord branch(const QString &name)
    {
        ShopRecord shop;
        shop.fullName = name;
        shop.easyName = QStringLiteral(" 三店 ");
        shop.storeRooms = {{QStringLiteral("02"), QStringLiteral("仓库02")}};
        return shop;
    }
};

TEST_P(ShopRecordTest, ANewBranchTakesTheNextIdAfterDeletedOnesAndItsCounter)
{
    const int id = insertBranch(db(), branch(QStringLiteral("三分店")));
    // Flagged rows count when the next id is chosen: rows 1 and 2 exist, so the new branch gets 3.
    EXPECT_EQ(id, 3);
    EXPECT_EQ(text(QStringLiteral("SELECT StoreRoomName FROM StoreRoomFile WHERE StoreRoomCode = '3_Shop'")),
              QStringLiteral("零售柜台_三分店"));
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM StoreRoomFile WHERE StoreRoomCode = '3_Shop'")), 1);
    // The spelling code takes one pinyin initial for each character and keeps the underscore, so
    // 零售柜台_三分店 becomes LSGT_SFD.
    EXPECT_EQ(text(QStringLiteral("SELECT ToSpell FROM StoreRoomFile WHERE StoreRoomCode = '3_Shop'")),
              QStringLiteral("LSGT_SFD"));
    // The counter is linked to the branch next to the chosen room, but the SRoomList text checked
    // below holds only the chosen one.
    EXPECT_EQ(codes(QStringLiteral("EnterpriseStoreRoom WHERE EnterpriseID = 3"), QStringLiteral("StoreRoomCode")),
              QStringList({"02", "3_Shop"}));
    const auto stored = loadShop(db(), 3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->easyName, QStringLiteral("三店"));
    EXPECT_EQ(text(QStringLiteral("SELECT SRoomList FROM EnterpriseShop WHERE EnterpriseID = 3")),
              QStringLiteral("02@仓库02#"));
}

// excludeId names the shop whose own row is left out of the comparison, so a shop can be saved
// again under its present name. The value -1 matches no row and leaves nothing out.
TEST_P(ShopRecordTest, FullNameIsRequiredAndNeverReused)
{
    struct Row
    {
        const char *name;
        int excludeId;
        const char *message;
    } rows[] = {
        {" ", -1, "全称必须填写！"},
        {"二分店", -1, "全称与现存或曾经删除过的其它店全称重复，请更换！"}, // a deleted branch
        {"一分店", -1, "全称与现存或曾经删除过的其它店全称重复，请更换！"},
        {"一分店", 1, ""}, // its own name
        {"四分店", -1, ""},
    };
    for (const Row &row : rows) {
        const auto message = checkShopFullName(db(), QString::fromUtf8(row.name), row.excludeId);
        // An accepted name returns no message at all; value_or turns that into the empty text used
        // in the table.
        EXPECT_EQ(message.value_or(QString()), QString::fromUtf8(row.message)) << row.name;
    }
}

TEST_P(ShopRecordTest, RenamingABranchRenamesItsCounterAndReplacesItsRooms)
{
    const int id = insertBranch(db(), branch(QStringLiteral("三分店")));
    ShopRecord shop = *loadShop(db(), id);
    shop.fullName = QStringLiteral("城东店");
    // The list replaces the former one, so the link to 02 must go. The counter is not named here
    // and still has to stay linked.
    shop.storeRooms = {{QStringLiteral("03"), QStringLiteral("仓库03")}};
    updateShop(db(), shop);
    EXPECT_EQ(text(QStringLiteral("SELECT StoreRoomName FROM StoreRoomFile WHERE StoreRoomCode = '3_Shop'")),
              QStringLiteral("零售柜台_城东店"));
    EXPECT_EQ(codes(QStringLiteral("EnterpriseStoreRoom WHERE EnterpriseID = 3"), QStringLiteral("StoreRoomCode")),
              QStringList({"03", "3_Shop"}));
}

// A shop is offered the free rooms and those it holds itself. Once the new branch has 02, shop 1
// sees its own 01 and the free 03, while id 0 owns nothing and sees only 03.
TEST_P(ShopRecordTest, RoomsOfOtherShopsAreNotOffered)
{
    auto offered = [this](int shopId) {
        QStringList list;
        for (const StoreRoomEntry &entry : availableStoreRooms(db(), shopId))
            list << entry.code;
        return list;
    };
    insertBranch(db(), branch(QStringLiteral("三分店"))); // takes 02
    EXPECT_EQ(offered(1), QStringList({"01", "03"}));
    EXPECT_EQ(offered(0), QStringList({"03"})); // a branch not yet saved
}

// Deleting flags the shop's row and removes its room links. What happens to the counter depends on
// its use: its row goes when no bill names it, and otherwise stays with StopFlag 1.
TEST_P(ShopRecordTest, DeletingABranchKeepsItsRowAndACounterThatBillsName)
{
    const int unused = insertBranch(db(), branch(QStringLiteral("三分店")));
    deleteBranch(db(), unused);
    EXPECT_EQ(number(QStringLiteral("SELECT DeleteFlag FROM EnterpriseShop WHERE EnterpriseID = 3")), 1);
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM EnterpriseStoreRoom WHERE EnterpriseID = 3")));
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM StoreRoomFile WHERE StoreRoomCode = '3_Shop'")));

    ShopRecord sold = branch(QStringLiteral("四分店"));
    // Without chosen rooms the counter is the only room linked to this branch, so the later check
    // for links covers the counter's own link.
    sold.storeRooms.clear();
    const int used = insertBranch(db(), sold);
    // The bill line has to exist before the deletion, because it is what makes the counter count
    // as used. The id is 4, as row 3 is still in the table.
    addBillLine(QStringLiteral("0101001"), counterStoreRoomCode(used));
    deleteBranch(db(), used);
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM EnterpriseStoreRoom WHERE EnterpriseID = 4")));
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM StoreRoomFile WHERE StoreRoomCode = '4_Shop'")), 1);
    // Ids of deleted branches are not given out again: rows 1 to 4 all remain, so the next id is
    // 5.
    EXPECT_EQ(insertBranch(db(), branch(QStringLiteral("五分店"))), 5);
}

TEST_P(ShopRecordTest, StaffKeepABranchFromBeingDeleted)
{
    EXPECT_FALSE(shopHasStaff(db(), 1));
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) "
                             "VALUES ('001', '张三', 1)"));
    EXPECT_TRUE(shopHasStaff(db(), 1));
}

TEST_P(ShopRecordTest, TheShopsPrintedDetailsComeFromItsRowTrimmed)
{
    // These details are globals that outlive the test, so their values are kept here and put back
    // by hand further down. Only non-fatal checks stand in between, so a failed one does not skip
    // the restoring.
    const QStringList before{ShopFullName, ShopAddress, ShopPhone, ShopTaxNumber, ShopBank, ShopAccountNumber};
    db().exec(QStringLiteral("UPDATE EnterpriseShop SET FullName = ' 一分店 ', Address = '东街1号 ', Phone = ' 5551', "
                             "TaxNumber = 'T-1', Bank = '工行 ', AccountNumber = ' 6222' WHERE EnterpriseID = ?"),
              {1});
    readShopGlobals(db(), 1);
    const QStringList read{ShopFullName, ShopAddress, ShopPhone, ShopTaxNumber, ShopBank, ShopAccountNumber};
    EXPECT_EQ(read, QStringList({"一分店", "东街1号", "5551", "T-1", "工行", "6222"}));
    // A shop without a row changes nothing.
    readShopGlobals(db(), 9);
    EXPECT_EQ(ShopFullName, QStringLiteral("一分店"));
    ShopFullName = before[0];
    ShopAddress = before[1];
    ShopPhone = before[2];
    ShopTaxNumber = before[3];
    ShopBank = before[4];
    ShopAccountNumber = before[5];

    EXPECT_TRUE(shopDataPresent(db()));
    db().exec(QStringLiteral("DELETE FROM EnterpriseShop"));
    EXPECT_FALSE(shopDataPresent(db()));
}

class NameCopiesTest : public MasterdataTest
{
};

TEST_P(NameCopiesTest, ARenameReachesEveryCopyOfTheName)
{
    // Tables of later subsystems, as far as the copies need them.
    if (!db().tableExists(QStringLiteral("MaxMinWarn")))
        db().exec(QStringLiteral("CREATE TABLE MaxMinWarn (WareCode VARCHAR(24), WareName VARCHAR(100), "
                                 "StoreRoomCode VARCHAR(24), StoreRoomName VARCHAR(30))"));
    // Taboo stands for both tables: TabooList is created only when Taboo is absent, so the two
    // have to be created together.
    if (!db().tableExists(QStringLiteral("Taboo"))) {
        db().exec(QStringLiteral("CREATE TABLE Taboo (Item INTEGER, Content VARCHAR(100), WareList VARCHAR(500))"));
        db().exec(QStringLiteral("CREATE TABLE TabooList (Item INTEGER, WareCode VARCHAR(24))"));
    }
    db().exec(QStringLiteral("INSERT INTO MaxMinWarn (WareCode, WareName, StoreRoomCode, StoreRoomName) VALUES "
                             "('0101001', '阿莫西林', '01', '一号仓库'), ('0101002', '头孢', '01', '一号仓库')"));
    // Each entry of WareList is code, blank, name and a closing comma. The ware to be renamed
    // comes second, which shows that its neighbour and the order survive the rewrite.
    db().exec(QStringLiteral("INSERT INTO Taboo (Item, Content, WareList) VALUES (1, '相克', '0101002 头孢,0101001 阿莫西林,')"));
    db().exec(QStringLiteral("INSERT INTO TabooList (Item, WareCode) VALUES (1, '0101002'), (1, '0101001')"));
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, FullName, SRoomList) VALUES (1, '一分店', '01@一号仓库#')"));

    UpdateWareNameExec(db(), QStringLiteral("0101001"), QStringLiteral("阿莫西林胶囊"));
    UpdateStoreRoomNameExec(db(), QStringLiteral("01"), QStringLiteral("药品库"));

    EXPECT_EQ(text(QStringLiteral("SELECT WareName FROM MaxMinWarn WHERE WareCode = '0101001'")),
              QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(text(QStringLiteral("SELECT WareName FROM MaxMinWarn WHERE WareCode = '0101002'")), QStringLiteral("头孢"));
    EXPECT_EQ(text(QStringLiteral("SELECT WareList FROM Taboo WHERE Item = 1")),
              QStringLiteral("0101002 头孢,0101001 阿莫西林胶囊,"));
    // Both rows belong to room 01, so both take the new room name, although the ware rename
    // changed only one of them.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MaxMinWarn WHERE StoreRoomName = '药品库'")), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT SRoomList FROM EnterpriseShop WHERE EnterpriseID = 1")),
              QStringLiteral("01@药品库#"));
}

// The code "01" is also the start and the end of "0101", so a plain text search would hit the
// wrong entry. When no entry has the code, the text comes back unchanged.
TEST(NameCopies, WareListEntriesAreMatchedByTheWholeCode)
{
    EXPECT_EQ(renameInWareList(QStringLiteral("01 甲,0101 乙,"), QStringLiteral("01"), QStringLiteral("丙")),
              QStringLiteral("01 丙,0101 乙,"));
    EXPECT_EQ(renameInWareList(QStringLiteral("0101 乙,"), QStringLiteral("01"), QStringLiteral("丙")),
              QStringLiteral("0101 乙,"));
}

// TEST_P cases run only for a fixture that is instantiated, so a new parameterised fixture needs
// its own line here.
INSTANTIATE_ON_BOTH_BACKENDS(ShopRecordTest);
INSTANTIATE_ON_BOTH_BACKENDS(NameCopiesTest);

} // namespace
