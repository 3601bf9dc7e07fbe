/*
 * Tests the rules behind the record dialogs without opening a window: checking a record before it
 * is saved, saving it, and loading it again. CheckListRecord, SaveListRecord and LoadListRecord
 * take the same kind of rule object, one for each of departments, currencies and summaries, so the
 * tests differ in the rule and the values they pass. The fixture seeds one row per table, and
 * these rows are what the duplicate checks collide with and what the edit and use tests work on.
 */
#include "masterdata/ListRecords.h"

#include "tests/masterdata/MasterdataFixture.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

class DeptInfoRecordsTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '采购部')"));
        db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7.1)"));
        db().exec(QStringLiteral("INSERT INTO BriefFile (BriefCode, BriefZJF, BriefContent) VALUES "
                                 "('01', 'FH', '付货款')"));
    }
};

TEST_P(DeptInfoRecordsTest, SaveChecksInTheirOrder)
{
    struct Case
    {
        const char *name;
        const ListRecordRule &rule;
        RecordMode mode;
        // The key under which the record was opened; it is empty for a new one. In the unchanged
        // department it is 01, which keeps the row from being taken for a duplicate of itself.
        const char *editKey;
        const char *code;
        // Field texts by column name. A column left out counts as empty, which is how the cases
        // without a name or a rate are made.
        QMap<QString, QString> texts;
        const char *message; // empty: the save passes
        // Compared only when the save is refused, like clearField, so their values do not matter
        // in the passing cases.
        const char *icon;
        bool clearField;
    };
    const QString deptName = QStringLiteral("DeptName");
    const QString moneyName = QStringLiteral("MoneyName");
    const QString rate = QStringLiteral("ExchRate");
    const QString content = QStringLiteral("BriefContent");
    // Texts are compared trimmed: a code of one blank is empty, and ' 采购部 ' matches the seeded
    // name. For departments and currencies a match of the name alone is enough to refuse, and for
    // departments the test shows the same for the code, although the message speaks of both.
    // Summaries compare only the code, so the repeated text 付货款 passes. The code benweibi is
    // reserved and is the one case that also asks for the field to be cleared.
    const Case cases[] = {
        { "empty department code", DeptRecordRule(), RecordMode::New, "", " ", { { deptName, QStringLiteral("x") } },
            "部门编码不能为空，请填写！", "I", false },
        { "empty department name", DeptRecordRule(), RecordMode::New, "", "02", { { deptName, QStringLiteral("  ") } },
            "部门名称不能为空，请填写！", "I", false },
        { "name of another department", DeptRecordRule(), RecordMode::New, "", "02",
            { { deptName, QStringLiteral(" 采购部 ") } }, "已经存在完全相同的部门编码和名称，请重新录入！", "I",
            false },
        { "code of another department", DeptRecordRule(), RecordMode::New, "", "01",
            { { deptName, QStringLiteral("销售部") } }, "已经存在完全相同的部门编码和名称，请重新录入！", "I", false },
        { "unchanged department", DeptRecordRule(), RecordMode::Edit, "01", "01",
            { { deptName, QStringLiteral("采购部") } }, "", "", false },
        { "base currency code", MoneyRecordRule(), RecordMode::New, "", "benweibi",
            { { moneyName, QStringLiteral("本位币") }, { rate, QStringLiteral("1") } },
            "该编码被本位币占用，请重新录入！", "W", true },
        { "currency without name", MoneyRecordRule(), RecordMode::New, "", "EUR", { { rate, QStringLiteral("7") } },
            "币种名称不能为空，请填写！", "I", false },
        { "currency without rate", MoneyRecordRule(), RecordMode::New, "", "EUR",
            { { moneyName, QStringLiteral("欧元") } }, "汇率不能为空，请填写！", "I", false },
        { "name of another currency", MoneyRecordRule(), RecordMode::New, "", "EUR",
            { { moneyName, QStringLiteral("美元") }, { rate, QStringLiteral("7") } },
            "已经存在相同的币种编码或名称，请重新录入！", "I", false },
        { "new currency", MoneyRecordRule(), RecordMode::New, "", "EUR",
            { { moneyName, QStringLiteral("欧元") }, { rate, QStringLiteral("7.8") } }, "", "", false },
        { "summary repeating another's text", BriefRecordRule(), RecordMode::New, "", "02",
            { { content, QStringLiteral("付货款") } }, "", "", false },
        { "code of another summary", BriefRecordRule(), RecordMode::New, "", "01", {},
            "已经存在相同的摘要编码，请重新录入！", "I", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RefusalResult refusal = CheckListRecord(db(), c.rule, c.mode, QString::fromLatin1(c.editKey),
            ListRecordValues { QString::fromUtf8(c.code), c.texts });
        const QString expected = QString::fromUtf8(c.message);
        // In Qt a null QString equals an empty one, so a passing case compares equal here without
        // a branch of its own, and an unexpected refusal shows its message in the failure.
        EXPECT_EQ(refusal ? refusal->message : QString(), expected);
        if (refusal) {
            EXPECT_EQ(refusal->icon, QString::fromLatin1(c.icon));
            EXPECT_EQ(refusal->clearField, c.clearField);
        }
    }
}

TEST_P(DeptInfoRecordsTest, SavedRowsComeBackTrimmedWithTheirInitials)
{
    SaveListRecord(db(), MoneyRecordRule(), RecordMode::New, QString(),
        { QStringLiteral("EUR"),
            { { QStringLiteral("MoneyName"), QStringLiteral(" 欧元 ") },
                { QStringLiteral("ExchRate"), QStringLiteral("7.85") } } });
    // ToSpell was not among the values passed in. The save derives it from the name: 欧元 is read ou
    // yuan, which gives OY.
    EXPECT_EQ(text(QStringLiteral("SELECT ToSpell FROM MoneyFile WHERE MoneyCode = 'EUR'")), QStringLiteral("OY"));
    const auto loaded = LoadListRecord(db(), MoneyRecordRule(), QStringLiteral("EUR"), true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->values.texts.value(QStringLiteral("MoneyName")), QStringLiteral("欧元"));
    EXPECT_EQ(loaded->values.texts.value(QStringLiteral("ExchRate")), QStringLiteral("7.85"));
    EXPECT_FALSE(loaded->used);
    // The reserved base currency code yields no record, so it cannot be opened for editing like an
    // ordinary currency.
    EXPECT_FALSE(LoadListRecord(db(), MoneyRecordRule(), QStringLiteral("benweibi"), true));

    // The row is found by its old key 01 and gets the new code 05. The code list afterwards must
    // hold 05 alone, which shows that the row was renamed and not copied.
    SaveListRecord(db(), DeptRecordRule(), RecordMode::Edit, QStringLiteral("01"),
        { QStringLiteral("05"),
            { { QStringLiteral("DeptName"), QStringLiteral("采购一部") },
                { QStringLiteral("ReMark"), QStringLiteral(" 楼上 ") } } });
    EXPECT_EQ(codes(QStringLiteral("DeptFile"), QStringLiteral("DeptCode")), QStringList { QStringLiteral("05") });
    EXPECT_EQ(text(QStringLiteral("SELECT ReMark FROM DeptFile WHERE DeptCode = '05'")), QStringLiteral("楼上"));
}

TEST_P(DeptInfoRecordsTest, ARowTheUseViewNamesOpensUsedAndIsMarked)
{
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode) VALUES "
                             "('001', '张三', '01')"));
    // The last argument is true at the head store and false at a branch. The branch load comes
    // first on purpose of the check: it must report the row as unused and leave UsedFlag at 0, and
    // after the head store's load the flag would already be 1.
    const auto atBranch = LoadListRecord(db(), DeptRecordRule(), QStringLiteral("01"), false);
    ASSERT_TRUE(atBranch);
    EXPECT_FALSE(atBranch->used);
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM DeptFile WHERE DeptCode = '01'")), 0);
    // Loading is not a pure read here. The staff row that names department 01 makes the record
    // open as used, and the same call writes UsedFlag 1 to the table.
    const auto atHead = LoadListRecord(db(), DeptRecordRule(), QStringLiteral("01"), true);
    EXPECT_TRUE(atHead->used);
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM DeptFile WHERE DeptCode = '01'")), 1);
    // Summaries have no use view: only their flag counts.
    EXPECT_FALSE(LoadListRecord(db(), BriefRecordRule(), QStringLiteral("01"), true)->used);
}

INSTANTIATE_ON_BOTH_BACKENDS(DeptInfoRecordsTest);

} // namespace
