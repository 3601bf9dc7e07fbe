/*
 * Checks the records of subjects, trading partners and store rooms: what their checks refuse, and
 * what a save stores beyond the fields that were filled in. Each record's code is its category
 * followed by its segment, with ALL as the category for the top level. The check comes first and
 * gives a message or nothing; the save then writes the record, which is read back through its load
 * function or straight from the table. Each fixture sets the code lengths of its file's levels,
 * and the length passed to a check has to fit the level being tried.
 */
#include "MasterdataFixture.h"

#include "masterdata/CorpRecord.h"
#include "masterdata/StoreRoomRecord.h"
#include "masterdata/SubjectRecord.h"

#include <functional>

using namespace masterdata;

namespace {

QString messageOf(const CheckResult &check)
{
    // A check without a result means there is no objection, which the tables below write as an
    // empty message.
    return check ? check->message : QString();
}

class SubjectRecordTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // The levels take 4, 2 and 2 characters, so 10020101 lies under 100201, which lies under
        // 1002.
        setLevels(CodedFile::Subject, {4, 2, 2});
        addRow(QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"),
               QStringLiteral("1002"), QStringLiteral("银行存款"), 0);
        addRow(QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"),
               QStringLiteral("100201"), QStringLiteral("工商银行"), 0);
    }
};

// The grade name is built from the names of the parent codes, top first, with the record's own
// name last: 1002 gives 银行存款, 100201 gives 工商银行, and the new subject adds 基本户.
TEST_P(SubjectRecordTest, GradeNameJoinsTheParentNamesFromTheTop)
{
    SubjectRecord subject;
    subject.category = QStringLiteral("100201");
    subject.segment = QStringLiteral("01");
    // The blanks around the name must be gone from the stored grade name.
    subject.subjectName = QStringLiteral(" 基本户 ");
    subject.kind = QStringLiteral("B");
    subject.directionFlag = 1;
    ASSERT_FALSE(checkSubject(db(), subject, 2, SaveMode::New, {}));
    EXPECT_EQ(saveSubject(db(), subject, SaveMode::New, {}), QStringLiteral("银行存款/工商银行/基本户"));
    const auto stored = loadSubject(db(), QStringLiteral("10020101"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gradeName, QStringLiteral("银行存款/工商银行/基本户"));
    EXPECT_EQ(stored->kind, QStringLiteral("B"));
    EXPECT_EQ(stored->directionFlag, 1);
    // ToSpell holds the first letters of the name's pinyin: ji, ben, hu give JBH.
    EXPECT_EQ(text(QStringLiteral("SELECT ToSpell FROM SubjectFile WHERE SubjectCode = '10020101'")),
              QStringLiteral("JBH"));

    // A subject at the top level has no parents, so its grade name is its own name.
    EXPECT_EQ(subjectGradeName(db(), QStringLiteral("ALL"), QStringLiteral("现金")), QStringLiteral("现金"));
    EXPECT_EQ(subjectGradeName(db(), QStringLiteral("1002"), QStringLiteral("农业银行")),
              QStringLiteral("银行存款/农业银行"));
}

TEST_P(SubjectRecordTest, ASubjectIsKeptInAForeignCurrencyInUse)
{
    // The padded texts must come out trimmed, the stopped eur must be missing, and aud must come
    // before usd although it was inserted last.
    db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, StopFlag) VALUES "
                             "('usd ', '美元 ', 0), ('eur', '欧元', 1), ('aud', '澳元', 0)"));
    EXPECT_EQ(subjectCurrencyEntries(db()), QStringList({" aud : 澳元", " usd : 美元"}));
}

// The third row joins 1002 and 01 into 100201, which the setup already stored, so the message
// names its owner 工商银行. A name made of blanks counts as empty.
TEST_P(SubjectRecordTest, ChecksAndTheCodeOfAParent)
{
    struct Row
    {
        const char *category;
        const char *segment;
        const char *name;
        int length;
        const char *message;
    } rows[] = {
        {"1002", "1", "农业银行", 2, "科目编码长度为【2位字符】，请重新填写！"},
        {"ALL", "1001", " ", 4, "科目名称不能为空，请填写！"},
        {"1002", "01", "农业银行", 2, "选择编码被子类别【工商银行】占用，请重新选择其它编码！"},
        {"ALL", "1001", "现金", 4, ""},
    };
    // The message is the trace text here, so the last row, which passes, shows an empty one.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.message);
        SubjectRecord subject;
        subject.category = QString::fromUtf8(row.category);
        subject.segment = QString::fromUtf8(row.segment);
        subject.subjectName = QString::fromUtf8(row.name);
        EXPECT_EQ(messageOf(checkSubject(db(), subject, row.length, SaveMode::New, {})), QString::fromUtf8(row.message));
    }
}

class CorpRecordTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // A partner's category takes 2 characters and the partner below it 3 more, so category 01
        // with segment 001 makes 01001.
        setLevels(CodedFile::Corp, {2, 3, 3});
        addRow(QStringLiteral("CorpFile"), QStringLiteral("CorpCode"), QStringLiteral("CorpName"),
               QStringLiteral("01"), QStringLiteral("供应商"), 0);
    }
    // Passes every check as it stands, so each row below changes just what it wants refused. The
    // supplier and customer flags keep their defaults.
    static CorpRecord validCorp()
    {
        CorpRecord corp;
        corp.category = QStringLiteral("01");
        corp.segment = QStringLiteral("001");
        corp.corpName = QStringLiteral("华北制药股份有限公司");
        corp.corpShortName = QStringLiteral("华北制药");
        corp.creditMoney = platform::Currency::fromString(QStringLiteral("5000"));
        corp.tel = QStringLiteral("0311-8888");
        return corp;
    }
};

// With both names cleared, the message is about the full name, so that check comes before the one
// for the short name. The last row puts 01 at the top level, where the setup's category already
// has that code.
TEST_P(CorpRecordTest, SaveChecksInTheirOrder)
{
    struct Row
    {
        const char *name;
        std::function<void(CorpRecord &)> change;
        const char *message;
    } rows[] = {
        {"valid", [](CorpRecord &) {}, ""},
        {"two characters where three are asked", [](CorpRecord &c) { c.segment = QStringLiteral("01"); },
         "单位编码长度为【3位字符】，请重新填写！"},
        {"no name", [](CorpRecord &c) { c.corpName.clear(); c.corpShortName.clear(); }, "单位全名不能为空，请填写！"},
        {"no short name", [](CorpRecord &c) { c.corpShortName = QStringLiteral(" "); }, "单位简称不能为空，请填写！"},
        {"neither side", [](CorpRecord &c) { c.dealer = c.customer = false; }, "请选择该单位属于供应商还是客户！"},
        {"a category's code", [](CorpRecord &c) { c.category = QStringLiteral("ALL"); c.segment = QStringLiteral("01"); },
         "选择编码被子类别【】占用，请重新选择其它编码！"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CorpRecord corp = validCorp();
        row.change(corp);
        // The segment's length depends on the level: 2 characters at the top, 3 under category 01.
        // With a fixed 3, the last row would be refused for its length and never reach the test
        // for a code in use.
        const int length = corp.category == QLatin1String("ALL") ? 2 : 3;
        EXPECT_EQ(messageOf(checkCorp(db(), corp, length, SaveMode::New, {})), QString::fromUtf8(row.message));
    }
}

TEST_P(CorpRecordTest, ANonCustomerHasNoCreditAndAUsedUnitKeepsItsCode)
{
    CorpRecord corp = validCorp();
    // validCorp gives a credit of 5000; the save must store zero for a partner that is not a
    // customer, whatever the record holds.
    corp.customer = false;
    saveCorp(db(), corp, SaveMode::New, {});
    auto stored = loadCorp(db(), QStringLiteral("01001"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->creditMoney.isZero());
    EXPECT_TRUE(stored->dealer);
    EXPECT_FALSE(stored->customer);
    EXPECT_EQ(stored->tel, QStringLiteral("0311-8888"));

    // One document row naming 01001 as its unit is enough to fix the code, so the change to 01002
    // below is refused.
    db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, WareCode, Unit) VALUES ('XSD', 1, '', '01001')"));
    stored->segment = QStringLiteral("002");
    EXPECT_EQ(messageOf(checkCorp(db(), *stored, 3, SaveMode::Edit, QStringLiteral("01001"))),
              QStringLiteral("该单位已经被单据引用，\r不能改变单位编码！"));
}

class StoreRoomRecordTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        setLevels(CodedFile::StoreRoom, {2, 2});
        // Keeper 001 is in use and 002 is stopped, which the check must treat like a keeper that
        // does not exist.
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, StopFlag) VALUES "
                                 "('001', '张三', 0), ('002', '李四', 1)"));
    }
    static StoreRoomRecord validRoom()
    {
        StoreRoomRecord room;
        room.segment = QStringLiteral("01");
        room.storeRoomName = QStringLiteral("一号仓库");
        room.keeper = QStringLiteral("001");
        return room;
    }
};

// The segment sHoP1 breaks two rules, and the message about its length shows that this check comes
// first. A missing, a stopped and an unknown keeper all give the same message.
TEST_P(StoreRoomRecordTest, SaveChecksInTheirOrder)
{
    struct Row
    {
        const char *name;
        std::function<void(StoreRoomRecord &)> change;
        const char *message;
    } rows[] = {
        {"valid", [](StoreRoomRecord &) {}, ""},
        {"wrong length before the shop mark", [](StoreRoomRecord &r) { r.segment = QStringLiteral("sHoP1"); },
         "仓库编码长度为【2位字符】，请重新填写！"},
        {"no name", [](StoreRoomRecord &r) { r.storeRoomName.clear(); }, "仓库名称不能为空，请填写！"},
        {"a separator in the name", [](StoreRoomRecord &r) { r.storeRoomName = QStringLiteral("一号@仓库"); },
         "仓库名称不能包含【@】或【#】，请重新填写！"},
        {"no keeper", [](StoreRoomRecord &r) { r.keeper.clear(); }, "保管员不能为空，请填写！"},
        {"a stopped keeper", [](StoreRoomRecord &r) { r.keeper = QStringLiteral("002"); }, "保管员不能为空，请填写！"},
        {"an unknown keeper", [](StoreRoomRecord &r) { r.keeper = QStringLiteral("999"); }, "保管员不能为空，请填写！"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        StoreRoomRecord room = validRoom();
        row.change(room);
        EXPECT_EQ(messageOf(checkStoreRoom(db(), room, 2, SaveMode::New, {})), QString::fromUtf8(row.message));
    }
    // With a level of 4 characters, sHoP has a fitting length and gets as far as the check for the
    // reserved word, which ignores case.
    setLevels(CodedFile::StoreRoom, {4});
    StoreRoomRecord shop = validRoom();
    shop.segment = QStringLiteral("sHoP");
    EXPECT_EQ(messageOf(checkStoreRoom(db(), shop, 4, SaveMode::New, {})),
              QStringLiteral("仓库编码不能使用'Shop'，请重新填写！"));
}

TEST_P(StoreRoomRecordTest, SavingMarksTheKeeperUsedAndARenameReachesTheShopList)
{
    saveStoreRoom(db(), validRoom(), SaveMode::New, {});
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM PersonnelFile WHERE PersonnelCode = '001'")), 1);
    // The record stores the keeper's code; the name is filled in when it is loaded, from the
    // personnel row.
    EXPECT_EQ(loadStoreRoom(db(), QStringLiteral("01"))->keeperName, QStringLiteral("张三"));

    // A shop keeps its rooms in one text, each as code@name#. That is why the check above refuses
    // @ and # in a room's name: either would break the list apart.
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, FullName, SRoomList) VALUES "
                             "(1, '一分店', '09@外库#01@一号仓库#')"));
    // Editing starts from the loaded record, so the fields that are not changed here go back as
    // they were stored.
    StoreRoomRecord room = *loadStoreRoom(db(), QStringLiteral("01"));
    room.storeRoomName = QStringLiteral("药品库");
    saveStoreRoom(db(), room, SaveMode::Edit, QStringLiteral("01"));
    // The name after 01@ is replaced and the entry of room 09 stays as it was.
    EXPECT_EQ(text(QStringLiteral("SELECT SRoomList FROM EnterpriseShop WHERE EnterpriseID = 1")),
              QStringLiteral("09@外库#01@药品库#"));
    EXPECT_EQ(text(QStringLiteral("SELECT ToSpell FROM StoreRoomFile WHERE StoreRoomCode = '01'")),
              QStringLiteral("YPK"));
}

// A TEST_P body does not run until its suite is instantiated, so a new fixture in this file needs
// a line of its own here.
INSTANTIATE_ON_BOTH_BACKENDS(SubjectRecordTest);
INSTANTIATE_ON_BOTH_BACKENDS(CorpRecordTest);
INSTANTIATE_ON_BOTH_BACKENDS(StoreRoomRecordTest);

} // namespace
