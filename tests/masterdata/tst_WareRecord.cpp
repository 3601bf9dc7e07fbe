/*
 * Exercises checking, saving and loading ware records, partly on plain functions and partly
 * against a database prepared by the fixture. The database tests begin with a record that passes,
 * alter it, and hand it to checkWare; accepted records go on to saveWare and are read back with
 * loadWare or plain SQL. A check reports its refusal as a field name plus a message, and an empty
 * result means accepted. The check and the save are separate calls, so a caller that wants the
 * rules applied has to run the check first.
 */
#include "MasterdataFixture.h"

#include "masterdata/WareRecord.h"

#include <functional>

using namespace masterdata;
using platform::Currency;

namespace {

// Both rates must be filled in and lie from 0 to 100 with the limits included: 100 passes and 101
// does not, and blanks around a number are ignored. With "100.01" and an empty agio rate both are
// wrong, yet the expected field is EditCess, which fixes the order of the two checks.
TEST(WareRates, EachRateIsFilledInAndAtMostAHundredPercent)
{
    struct Row
    {
        const char *cess;
        const char *agioRate;
        const char *field; // the refused one, or empty
    } rows[] = {
        {"17", "100", ""},
        {" 0 ", "99.5", ""},
        {"", "100", "EditCess"},
        {"100.01", "", "EditCess"}, // the tax rate speaks first
        {"17", " ", "EditAgioRate"},
        {"17", "101", "EditAgioRate"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.cess) + "/" + row.agioRate);
        const CheckResult refused = checkWareRates(QString::fromLatin1(row.cess), QString::fromLatin1(row.agioRate));
        // An empty field name in the row stands for acceptance, so one comparison covers both
        // outcomes. The message is the same for either field, so the field is what tells the two
        // refusals apart.
        EXPECT_EQ(refused ? refused->field : QString(), QString::fromLatin1(row.field));
        if (refused)
            EXPECT_EQ(refused->message, QStringLiteral("该数值范围【 0％ ～ 100％ 】，请重新填写！"));
    }
}

class WareRecordTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // The lengths 2, 2 and 3 make a full ware code of seven characters: category 01,
        // subcategory 0101 and segment 001 join into 0101001, the code the tests below look up.
        setLevels(CodedFile::Ware, {2, 2, 3});
        addWare(QStringLiteral("01"), QStringLiteral("西药"), 0);
        addWare(QStringLiteral("0101"), QStringLiteral("抗生素"), 0);
    }

    // Gives a record that checkWare accepts as new. The limits and the cost method are
    // deliberately not set here: later tests expect the limits 9999 and 100 to come back, and
    // count on a cost method of 3 being a change.
    static WareRecord validWare()
    {
        WareRecord ware;
        ware.category = QStringLiteral("0101");
        ware.segment = QStringLiteral("001");
        ware.wareName = QStringLiteral("阿莫西林胶囊");
        ware.shortName = QStringLiteral("阿莫西林");
        ware.usefulLife = 24;
        ware.buyPrice = Currency::fromString(QStringLiteral("10.5"));
        ware.retailPrice = Currency::fromString(QStringLiteral("15"));
        ware.tradePrice = Currency::fromString(QStringLiteral("12.25"));
        ware.price1 = Currency::fromString(QStringLiteral("14"));
        ware.price2 = Currency::fromString(QStringLiteral("13.5"));
        ware.price3 = Currency::fromString(QStringLiteral("13"));
        ware.price4 = Currency::fromString(QStringLiteral("12.5"));
        ware.cess = 0.17;
        return ware;
    }

    // Turns acceptance into an empty string, so that a table row with an empty message expects the
    // check to pass.
    QString messageOf(const CheckResult &check) { return check ? check->message : QString(); }
};

// Each row breaks the valid record in one respect and names the refusal that must come out. "No
// name" also clears the shelf life and still expects the name message, so the name is checked
// earlier. Limits of 100 and 100 are refused because the upper one must be strictly greater, while
// a lower limit of 0 switches that comparison off.
TEST_P(WareRecordTest, SaveChecksInTheirOrder)
{
    struct Row
    {
        const char *name;
        std::function<void(WareRecord &)> change;
        const char *message;
        const char *field;
    } rows[] = {
        {"valid", [](WareRecord &) {}, "", ""},
        {"short segment", [](WareRecord &w) { w.segment = QStringLiteral("01"); },
         "货品编码长度为【3位字符】，请重新填写！", "WareCode"},
        {"no name", [](WareRecord &w) { w.wareName = QStringLiteral("  "); w.usefulLife = 0; },
         "货品全名不能为空，请填写！", "WareName"},
        {"no short name", [](WareRecord &w) { w.shortName.clear(); }, "货品简称不能为空，请填写！", "ShortName"},
        {"no shelf life", [](WareRecord &w) { w.usefulLife = 0; }, "请正确填写有效期！", "UsefulLife"},
        {"no buy price", [](WareRecord &w) { w.buyPrice = {}; }, "买入价不能是零，请填写！", "BuyPrice"},
        {"no retail price", [](WareRecord &w) { w.retailPrice = {}; }, "零售价不能是零，请填写！", "RetailPrice"},
        {"no trade price", [](WareRecord &w) { w.tradePrice = {}; }, "批发价不能是零，请填写！", "TradePrice"},
        {"price levels may stay 0", [](WareRecord &w) { w.price1 = w.price2 = w.price3 = w.price4 = {}; }, "", ""},
        {"equal limits", [](WareRecord &w) { w.maxNumber = 100; w.minNumber = 100; },
         "最高储备量必须大于最低储备量，请修改！", "MaxNumber"},
        {"lower limit 0 skips the comparison", [](WareRecord &w) { w.maxNumber = 0; w.minNumber = 0; }, "", ""},
        {"code of a category", [](WareRecord &w) { w.category = QStringLiteral("01"); w.segment = QStringLiteral("01"); },
         "选择编码被子类别【】占用，请重新选择其它编码！", "WareCode"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WareRecord ware = validWare();
        row.change(ware);
        // The caller supplies the segment length of the level below the category. Under 01 it is
        // 2, so segment 01 passes the length check and the joined code 0101 collides with the
        // existing subcategory; with 3 the row would stop at the length message instead.
        const int length = ware.category == QLatin1String("01") ? 2 : 3;
        // Nothing is saved in this loop, so the rows cannot disturb one another. A new ware has no
        // earlier code, hence the empty last argument.
        const CheckResult check = checkWare(db(), ware, length, SaveMode::New, {});
        EXPECT_EQ(messageOf(check), QString::fromUtf8(row.message));
        EXPECT_EQ(check ? check->field : QString(), QString::fromUtf8(row.field));
    }
}

TEST_P(WareRecordTest, SavedWareKeepsItsSevenPricesAndPinyin)
{
    const WareRecord ware = validWare();
    ASSERT_FALSE(checkWare(db(), ware, 3, SaveMode::New, {}));
    saveWare(db(), ware, SaveMode::New, {});

    const auto loaded = loadWare(db(), QStringLiteral("0101001"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->category, QStringLiteral("0101"));
    EXPECT_EQ(loaded->segment, QStringLiteral("001"));
    // Pairing the loaded and entered prices lets one loop compare them, and the entered amount is
    // printed when a pair differs.
    const std::pair<Currency, Currency> prices[] = {
        {loaded->buyPrice, ware.buyPrice},   {loaded->retailPrice, ware.retailPrice},
        {loaded->tradePrice, ware.tradePrice}, {loaded->price1, ware.price1},
        {loaded->price2, ware.price2},       {loaded->price3, ware.price3},
        {loaded->price4, ware.price4},
    };
    for (const auto &[stored, entered] : prices)
        EXPECT_EQ(stored, entered) << entered.toString(2).toStdString();
    EXPECT_DOUBLE_EQ(loaded->cess, 0.17);
    // validWare sets neither limit, so 9999 and 100 are what a ware gets when nobody enters any.
    EXPECT_DOUBLE_EQ(loaded->maxNumber, 9999);
    EXPECT_DOUBLE_EQ(loaded->minNumber, 100);
    // The spelling takes the first pinyin letter of each character of the full name: six
    // characters give AMXLJN. The short name would have given only AMXL.
    EXPECT_EQ(text(QStringLiteral("SELECT ToSpell FROM WareFile WHERE WareCode = '0101001'")),
              QStringLiteral("AMXLJN"));
    EXPECT_EQ(number(QStringLiteral("SELECT DetailFlag FROM WareFile WHERE WareCode = '0101001'")), 1);

    // Saving it unchanged passes the duplicate check: its own row is left out.
    EXPECT_FALSE(checkWare(db(), *loaded, 3, SaveMode::Edit, QStringLiteral("0101001")));
    // Checked as new, the same code does collide with the saved row. The message quotes the short
    // name, not the full one.
    EXPECT_EQ(messageOf(checkWare(db(), ware, 3, SaveMode::New, {})),
              QStringLiteral("选择编码被货品【阿莫西林】占用，请重新选择其它编码！"));
}

TEST_P(WareRecordTest, AUsedWareKeepsItsCodeAndCostMethod)
{
    saveWare(db(), validWare(), SaveMode::New, {});
    // A bill line that names the ware is what makes it count as used; from here on its code and
    // cost method are locked.
    addBillLine(QStringLiteral("0101001"));
    const QString locked = QStringLiteral("该货品已经被使用，\r不能改变货品编码和计价方法！");

    // The attempts start from freshly loaded copies, so each refusal has a single cause. The last
    // argument of checkWare carries the code the ware had before, which lets the check notice that
    // 0101001 became 0101002.
    WareRecord moved = *loadWare(db(), QStringLiteral("0101001"));
    moved.segment = QStringLiteral("002");
    EXPECT_EQ(messageOf(checkWare(db(), moved, 3, SaveMode::Edit, QStringLiteral("0101001"))), locked);

    WareRecord costed = *loadWare(db(), QStringLiteral("0101001"));
    costed.priceMethod = QStringLiteral("3");
    EXPECT_EQ(messageOf(checkWare(db(), costed, 3, SaveMode::Edit, QStringLiteral("0101001"))), locked);

    // Name and price lie outside the lock, so a used ware can still be renamed and repriced under
    // its old code.
    WareRecord renamed = *loadWare(db(), QStringLiteral("0101001"));
    renamed.wareName = QStringLiteral("阿莫西林分散片");
    renamed.retailPrice = Currency::fromString(QStringLiteral("16.8"));
    ASSERT_FALSE(checkWare(db(), renamed, 3, SaveMode::Edit, QStringLiteral("0101001")));
    saveWare(db(), renamed, SaveMode::Edit, QStringLiteral("0101001"));
    const auto stored = loadWare(db(), QStringLiteral("0101001"));
    EXPECT_EQ(stored->wareName, QStringLiteral("阿莫西林分散片"));
    EXPECT_EQ(stored->retailPrice, Currency::fromString(QStringLiteral("16.8")));
    EXPECT_TRUE(stored->used);
}

TEST_P(WareRecordTest, LimitsKeptPerStoreRoomAreNotOverwritten)
{
    saveWare(db(), validWare(), SaveMode::New, {});
    // Sets the flag and the limits behind the record's back. With MaxMinAlert at 1 the edit below
    // may not replace them: 1 and 0 are entered, but 500 and 20 must remain.
    db().exec(QStringLiteral("UPDATE WareFile SET MaxMinAlert = 1, MaxNumber = 500, MinNumber = 20"));
    WareRecord ware = *loadWare(db(), QStringLiteral("0101001"));
    ware.maxNumber = 1;
    ware.minNumber = 0;
    saveWare(db(), ware, SaveMode::Edit, QStringLiteral("0101001"));
    const auto stored = loadWare(db(), QStringLiteral("0101001"));
    EXPECT_DOUBLE_EQ(stored->maxNumber, 500);
    EXPECT_DOUBLE_EQ(stored->minNumber, 20);
}

// A Chinese character counts as two bytes here, although it takes three in UTF-8. "VC银翘片剂" gives 2
// + 3 × 2 = 8 and stops there; in "A阿莫西林" three characters reach 7 and a fourth would make 9, so
// it is dropped whole. Blanks are trimmed before counting, otherwise they would use up part of the
// eight.
TEST(WareShortName, CutToEightBytesOnACharacterBoundary)
{
    struct Row
    {
        const char *full;
        const char *shortName;
    } rows[] = {
        {"复方甘草口服溶液", "复方甘草"}, // eight Chinese characters: the first four
        {"板蓝根", "板蓝根"},
        {"VC银翘片剂", "VC银翘片"},     // 2 + 6 bytes
        {"A阿莫西林", "A阿莫西"},       // 1 + 6 bytes, the next character would split
        {"  Amoxicillin ", "Amoxicil"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(defaultShortName(QString::fromUtf8(row.full)), QString::fromUtf8(row.shortName)) << row.full;
}

// TEST_P bodies run only for a suite that is instantiated; the plain TEST cases above need no such
// line.
INSTANTIATE_ON_BOTH_BACKENDS(WareRecordTest);

} // namespace
