/*
 * Tests the record functions behind the income, cost and payment method lists, which share the
 * table InOutFile and are told apart by InOutType. SetUp stores the same code and name in Cost and
 * Income, so a check, save or load that forgot the list type would hit the wrong row. The tests
 * call CheckInOutRecord, SaveInOutRecord and LoadInOutRecord directly, without a dialog, and read
 * the tables back with SQL. FindInOutList supplies the list description that each of them needs.
 */
#include "masterdata/InOutRecord.h"

#include "tests/masterdata/MasterdataFixture.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

class InOutRecordTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // Two subjects that differ in the detail flag: 5501 can be booked on, 55 is a heading and
        // must not be found.
        addRow(QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"),
            QStringLiteral("5501"), QStringLiteral("管理费用"), 1);
        addRow(QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"),
            QStringLiteral("55"), QStringLiteral("费用类"), 0);
        // Both lists get code 01 named 运费 on subject 5501, the twin rows that later tests rely on
        // to show that the lists stay apart.
        for (const char *type : { "Cost", "Income" }) {
            SaveInOutRecord(db(), *FindInOutList(QString::fromLatin1(type)), RecordMode::New, QString(),
                { QStringLiteral("01"), QStringLiteral("运费"), QStringLiteral("5501"), QString(), QString() });
        }
    }
    // The lookup result is dereferenced unchecked, so the name passed must be one FindInOutList
    // knows.
    const InOutListInfo &cost() { return *FindInOutList(QStringLiteral("Cost")); }
    const InOutListInfo &income() { return *FindInOutList(QStringLiteral("Income")); }
};

TEST_P(InOutRecordTest, ChecksHoldWithinOneListOnly)
{
    struct Case
    {
        const char *name;
        const char *list;
        RecordMode mode;
        const char *editKey;
        InOutRecord record;
        const char *message;
    };
    const QString subject = QStringLiteral("5501");
    // An empty message means the record is accepted. A name of one blank counts as empty, and
    // either a matching code or a matching name is enough for the duplicate refusal. The last row
    // edits 01 without changes and must not collide with itself, which is why the check takes the
    // edit key as well as the record.
    const Case cases[] = {
        { "empty code", "Cost", RecordMode::New, "", { QString(), QStringLiteral("x"), subject, {}, {} },
            "费用编码不能为空，请填写！" },
        { "empty name", "Income", RecordMode::New, "", { QStringLiteral("02"), QStringLiteral(" "), subject, {}, {} },
            "收入名称不能为空，请填写！" },
        { "no subject", "InOutMode", RecordMode::New, "", { QStringLiteral("02"), QStringLiteral("现金"), {}, {}, {} },
            "收支方式对应科目不能为空，请填写！" },
        { "same code in the list", "Cost", RecordMode::New, "",
            { QStringLiteral("01"), QStringLiteral("杂费"), subject, {}, {} },
            "已经存在完全相同的费用编码或名称，请重新录入！" },
        { "same name in the list", "Cost", RecordMode::New, "",
            { QStringLiteral("02"), QStringLiteral("运费"), subject, {}, {} },
            "已经存在完全相同的费用编码或名称，请重新录入！" },
        { "same code in another list", "InOutMode", RecordMode::New, "",
            { QStringLiteral("01"), QStringLiteral("运费"), subject, {}, QStringLiteral("A") }, "" },
        { "unchanged record", "Cost", RecordMode::Edit, "01",
            { QStringLiteral("01"), QStringLiteral("运费"), subject, {}, {} }, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RefusalResult refusal = CheckInOutRecord(
            db(), *FindInOutList(QString::fromLatin1(c.list)), c.mode, QString::fromLatin1(c.editKey), c.record);
        EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromUtf8(c.message));
    }
}

TEST_P(InOutRecordTest, RenamingToAnIncomeItemsNameIsAcceptedAndTheSubjectMarkedUsed)
{
    // Gives Income an item 02 with the very name that the cost item 01 is about to take.
    SaveInOutRecord(db(), income(), RecordMode::New, QString(),
        { QStringLiteral("02"), QStringLiteral("利息"), QStringLiteral("5501"), QStringLiteral("x"), {} });
    const InOutRecord renamed { QStringLiteral("01"), QStringLiteral("利息"), QStringLiteral("5501"),
        QStringLiteral(" 备注 "), QString() };
    EXPECT_FALSE(CheckInOutRecord(db(), cost(), RecordMode::Edit, QStringLiteral("01"), renamed));
    // Check and save are separate calls: the check above writes nothing, and the test saves after
    // seeing no refusal.
    SaveInOutRecord(db(), cost(), RecordMode::Edit, QStringLiteral("01"), renamed);
    EXPECT_EQ(text(QStringLiteral("SELECT InOutName FROM InOutFile WHERE InOutType = 'Cost' AND InOutCode = '01'")),
        QStringLiteral("利息"));
    // Income also has a code 01, so its old name proves that the update was limited to Cost.
    EXPECT_EQ(text(QStringLiteral("SELECT InOutName FROM InOutFile WHERE InOutType = 'Income' AND InOutCode = '01'")),
        QStringLiteral("运费"));
    // The remark was passed with a blank on either side and is stored trimmed.
    EXPECT_EQ(text(QStringLiteral("SELECT ReMark FROM InOutFile WHERE InOutType = 'Cost' AND InOutCode = '01'")),
        QStringLiteral("备注"));
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM SubjectFile WHERE SubjectCode = '5501'")), 1);
}

TEST_P(InOutRecordTest, ACodeTheViewNamesIsUsedInItsOwnListOnly)
{
    // An IncomeCost row of this type counts as a use of cost item 01. Income's item with the same
    // code must stay unused, both in the loaded result and in its stored UsedFlag.
    db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, Subject) VALUES ('YBFYD', 1, '01')"));
    const auto loadedCost = LoadInOutRecord(db(), cost(), QStringLiteral("01"), true);
    ASSERT_TRUE(loadedCost);
    EXPECT_TRUE(loadedCost->used);
    EXPECT_EQ(loadedCost->subjectName, QStringLiteral("管理费用"));
    EXPECT_FALSE(LoadInOutRecord(db(), income(), QStringLiteral("01"), true)->used);
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM InOutFile WHERE InOutType = 'Income'")), 0);
    // No payment method 01 was saved, so the load gives an empty result rather than a row from
    // another list.
    EXPECT_FALSE(LoadInOutRecord(db(), *FindInOutList(QStringLiteral("InOutMode")), QStringLiteral("01"), true));
}

TEST_P(InOutRecordTest, APaymentMethodKeepsAnUnknownKind)
{
    const InOutListInfo &mode = *FindInOutList(QStringLiteral("InOutMode"));
    SaveInOutRecord(db(), mode, RecordMode::New, QString(),
        { QStringLiteral("X"), QStringLiteral("转账"), QStringLiteral("5501"), QString(), QStringLiteral("Z") });
    // Z has no display text, but the loaded record carries the raw letter, so saving that record
    // again preserves it. A caller that saved the shown text instead would lose the value.
    const auto loaded = LoadInOutRecord(db(), mode, QStringLiteral("X"), true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->record.kind, QStringLiteral("Z"));
    EXPECT_TRUE(InOutKindText(loaded->record.kind).isEmpty());
    SaveInOutRecord(db(), mode, RecordMode::Edit, QStringLiteral("X"), loaded->record);
    EXPECT_EQ(text(QStringLiteral("SELECT Kind FROM InOutFile WHERE InOutCode = 'X'")), QStringLiteral("Z"));
    // The four known letters and the empty kind, which also gives an empty text.
    const struct
    {
        const char *kind;
        const char *text;
    } kinds[] = { { "A", "现金" }, { "B", "银行" }, { "C", "支票" }, { "D", "其它" }, { "", "" } };
    for (const auto &k : kinds)
        EXPECT_EQ(InOutKindText(QString::fromLatin1(k.kind)), QString::fromUtf8(k.text)) << k.kind;
}

TEST_P(InOutRecordTest, OnlyARunningDetailSubjectIsTaken)
{
    // The flag is an output that must be written on failure too: the first call leaves it true, so
    // the second has to set it back to false.
    bool found = false;
    EXPECT_EQ(SubjectNameOfCode(db(), QStringLiteral("5501"), found), QStringLiteral("管理费用"));
    EXPECT_TRUE(found);
    EXPECT_TRUE(SubjectNameOfCode(db(), QStringLiteral("55"), found).isEmpty());
    EXPECT_FALSE(found);
}

INSTANTIATE_ON_BOTH_BACKENDS(InOutRecordTest);

} // namespace
