/*
 * Tests the rules behind the staff records without any dialog: the checks before a save, saving
 * and loading a person, the duty and tax basis lists, and the correction of dates. The checks and
 * the add or change functions return a result that is empty when the input is accepted, so
 * EXPECT_FALSE on such a call means success. A refusal carries the message and tells the caller
 * how to react, for example by clearing the field. The database tests start from the rows in
 * SetUp, while the date test works on plain text and a fixed day.
 */
#include "masterdata/PersonnelRecord.h"

#include "tests/masterdata/MasterdataFixture.h"

#include <gtest/gtest.h>

using namespace masterdata;
using platform::Currency;

namespace {

// SetUp leaves one running department, one stopped department and person 001 in the tables. Tests
// that need a duplicate code or a person to put a duty or basis in use rely on 001.
class PersonnelRecordTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '采购部')"));
        db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName, StopFlag) VALUES ('02', '旧部', 1)"));
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode) VALUES "
                                 "('001', '张三', '01')"));
    }
    // Returns a record with valid dates, so a case differs from a good one only in the code, name
    // or department it passes.
    static PersonnelRecord person(const QString &code, const QString &name, const QString &dept)
    {
        PersonnelRecord r;
        r.code = code;
        r.name = name;
        r.deptCode = dept;
        r.employDate = QStringLiteral("2020-05-01");
        r.birthday = QStringLiteral("1990-01-02");
        return r;
    }
};

// Cases with several faults at once show which check comes first: the administrator's code is
// given with neither name nor department, and the message is still the one about the code.
TEST_P(PersonnelRecordTest, SaveChecksInTheirOrder)
{
    // editKey is the key the record had when it was opened, empty for a new one. basisChosen is
    // passed apart from the record because it tells whether the list had a selection. An empty
    // message means the record is accepted.
    struct Case
    {
        const char *name;
        RecordMode mode;
        const char *editKey;
        PersonnelRecord record;
        bool tax;
        bool basisChosen;
        const char *message;
        bool clear;
    };
    PersonnelRecord longPhoto = person(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("01"));
    // "/photos/" has 8 characters and 248 more follow, which makes 256, one more than the 255 the
    // message allows.
    longPhoto.imagePath = QStringLiteral("/photos/") + QString(248, QLatin1Char('p'));
    // Code 001 is refused for a new person but accepted in Edit mode with key 001, since a record
    // does not count as a duplicate of itself. A name made of one space counts as empty.
    const Case cases[] = {
        { "empty code", RecordMode::New, "", person(QString(), QStringLiteral("李四"), QStringLiteral("01")), false,
            false, "员工编码不能为空，请填写！", false },
        { "administrator's code", RecordMode::New, "", person(QStringLiteral("guanliyuan"), QString(), QString()),
            false, false, "该编码被管理员占用，请重新录入！", true },
        { "empty name", RecordMode::New, "", person(QStringLiteral("002"), QStringLiteral(" "), QStringLiteral("01")),
            false, false, "员工姓名不能为空，请填写！", false },
        { "no department", RecordMode::New, "", person(QStringLiteral("002"), QStringLiteral("李四"), QString()), false,
            false, "员工所属部门不能为空，请填写！", false },
        { "taxed without basis", RecordMode::New, "",
            person(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("01")), true, false,
            "扣税基准不能为空，请点击选择！", false },
        { "code of another person", RecordMode::New, "",
            person(QStringLiteral("001"), QStringLiteral("李四"), QStringLiteral("01")), false, false,
            "已经存在完全相同的员工编码，请重新录入！", false },
        { "photo path longer than its column", RecordMode::New, "", longPhoto, false, false,
            "“员工照片的文件路径”的内容过长，最多255个字符！", false },
        { "unchanged person", RecordMode::Edit, "001",
            person(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01")), false, false, "", false },
        { "taxed with basis", RecordMode::New, "",
            person(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("01")), true, true, "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const, so the tax flag is set on a copy.
        PersonnelRecord record = c.record;
        record.tax = c.tax;
        const RefusalResult refusal
            = CheckPersonnel(db(), c.mode, QString::fromLatin1(c.editKey), record, c.basisChosen);
        EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromUtf8(c.message));
        if (refusal)
            EXPECT_EQ(refusal->clearField, c.clear);
    }
}

// Takes one person through saving, loading, coming into use and a change of code.
TEST_P(PersonnelRecordTest, ASavedPersonComesBackAndMarksTheDepartmentUsed)
{
    db().exec(QStringLiteral("INSERT INTO DutyFile (DutyName) VALUES ('经理')"));
    // The spaces around the name are there to be trimmed: it is loaded as 李四 below.
    PersonnelRecord r = person(QStringLiteral("002"), QStringLiteral(" 李四 "), QStringLiteral("01"));
    // The duty code is assigned by the database, so it has to be looked up after the insert.
    r.dutyCode = DutyCodeOf(db(), QStringLiteral("经理"));
    r.male = false;
    r.tax = false;
    r.taxBasicCode = 7; // not levied: stored as 0
    r.tel = QStringLiteral("010-1234");
    SavePersonnel(db(), RecordMode::New, QString(), r);
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM DeptFile WHERE DeptCode = '01'")), 1);
    // The search key is built by the save from the name's spelling, L and S for 李四; the record
    // passed in does not set it.
    EXPECT_EQ(
        text(QStringLiteral("SELECT ToSpell FROM PersonnelFile WHERE PersonnelCode = '002'")), QStringLiteral("LS"));
    const auto loaded = LoadPersonnel(db(), QStringLiteral("002"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->record.name, QStringLiteral("李四"));
    EXPECT_EQ(loaded->deptName, QStringLiteral("采购部"));
    EXPECT_EQ(loaded->dutyName, QStringLiteral("经理"));
    EXPECT_FALSE(loaded->record.male);
    EXPECT_EQ(loaded->record.taxBasicCode, 0);
    EXPECT_EQ(loaded->record.employDate, QStringLiteral("2020-05-01"));
    EXPECT_EQ(loaded->record.tel, QStringLiteral("010-1234"));
    // A duty and a department of one's own do not count as use; being named by another record, as
    // below, does.
    EXPECT_FALSE(PersonnelUsed(db(), *loaded));

    db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, Keeper) VALUES "
                             "('01', '主库', '002')"));
    // The person is loaded again after becoming the keeper of a store room. Once the check has
    // found this use, the flag is also stored in the person's own row.
    EXPECT_TRUE(PersonnelUsed(db(), *LoadPersonnel(db(), QStringLiteral("002"))));
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM PersonnelFile WHERE PersonnelCode = '002'")), 1);

    r.code = QStringLiteral("003");
    // Edit finds the row by the old key 002 and writes the new code 003 into it. The change goes
    // through although the person is in use, so keeping the code of a used person is left to the
    // caller.
    SavePersonnel(db(), RecordMode::Edit, QStringLiteral("002"), r);
    EXPECT_FALSE(LoadPersonnel(db(), QStringLiteral("002")));
    EXPECT_TRUE(LoadPersonnel(db(), QStringLiteral("003")));
}

// A stopped department is treated like an unknown one: empty name and found set to false. The flag
// is true after the first call, so the later calls show that it is written on failure too. The
// quote in 9'9 has to reach the query as data, giving no match rather than a broken statement.
TEST_P(PersonnelRecordTest, OnlyARunningDepartmentIsTaken)
{
    bool found = false;
    EXPECT_EQ(RunningDeptName(db(), QStringLiteral("01"), found), QStringLiteral("采购部"));
    EXPECT_TRUE(found);
    EXPECT_TRUE(RunningDeptName(db(), QStringLiteral("02"), found).isEmpty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(RunningDeptName(db(), QStringLiteral("9'9"), found).isEmpty());
    EXPECT_FALSE(found);
}

// Adds, renames and deletes duties, with person 001 holding one of them.
TEST_P(PersonnelRecordTest, DutiesAreUniqueAndAUsedOneStays)
{
    EXPECT_FALSE(AddDuty(db(), QStringLiteral("经理")));
    EXPECT_FALSE(AddDuty(db(), QStringLiteral("会计")));
    EXPECT_EQ(
        AddDuty(db(), QStringLiteral("经理"))->message, QStringLiteral("已经存在完全相同的职务类别，请重新录入！"));
    // Renaming a duty to its own name is refused as a duplicate. Tax bases behave differently,
    // because there the threshold may change under the same name.
    EXPECT_EQ(RenameDuty(db(), QStringLiteral("会计"), QStringLiteral("会计"))->message,
        QStringLiteral("已经存在完全相同的职务类别，请重新录入！"));
    EXPECT_FALSE(RenameDuty(db(), QStringLiteral("会计"), QStringLiteral("出纳")));
    // The renamed duty keeps its place in the list. The extra parentheses are needed because the
    // preprocessor would otherwise split the macro's arguments at the comma inside the braces.
    EXPECT_EQ(DutyNames(db()), (QStringList { QStringLiteral("经理"), QStringLiteral("出纳") }));
    db().exec(QStringLiteral("UPDATE PersonnelFile SET DutyCode = ? WHERE PersonnelCode = '001'"),
        { DutyCodeOf(db(), QStringLiteral("经理")) });
    // The refusal only reports; deleting is a separate call, so a caller has to ask first.
    const RefusalResult used = DutyDeleteRefusal(db(), QStringLiteral("经理"));
    ASSERT_TRUE(used);
    EXPECT_EQ(used->message, QStringLiteral("该职务类别已经被使用，不能删除！"));
    EXPECT_EQ(used->icon, QStringLiteral("W"));
    EXPECT_FALSE(DutyDeleteRefusal(db(), QStringLiteral("出纳")));
    DeleteDuty(db(), QStringLiteral("出纳"));
    EXPECT_EQ(DutyNames(db()), QStringList { QStringLiteral("经理") });
}

// Covers the names, thresholds and list entries of tax bases, and the refusal to delete one in
// use.
TEST_P(PersonnelRecordTest, TaxBasesKeepTheirNamesAndThresholds)
{
    EXPECT_FALSE(AddTaxBasis(db(), QStringLiteral("本地"), QStringLiteral("800.00")));
    // A basis may be added with an empty threshold.
    EXPECT_FALSE(AddTaxBasis(db(), QStringLiteral("外籍"), QString()));
    EXPECT_EQ(AddTaxBasis(db(), QStringLiteral("本地"), QStringLiteral("1"))->message,
        QStringLiteral("已经存在名称相同的扣税基准，请重新录入！"));
    // Adding and changing refuse a duplicate name with differently worded messages, so the two
    // texts are not interchangeable.
    EXPECT_EQ(ChangeTaxBasis(db(), QStringLiteral("外籍"), QStringLiteral("本地"), QStringLiteral("4000"))->message,
        QStringLiteral("已经存在相同名称的扣税基准，请重新录入！"));
    // The same name with a new threshold is a change of the threshold only.
    EXPECT_FALSE(ChangeTaxBasis(db(), QStringLiteral("外籍"), QStringLiteral("外籍"), QStringLiteral("4000.5")));
    const QList<TaxBasis> bases = TaxBases(db());
    ASSERT_EQ(bases.size(), 2);
    EXPECT_EQ(TaxBasisEntry(bases[0], 2), QStringLiteral("本地:800.00元起"));
    // The second argument is the number of decimals: 4000.5 becomes 4000.50 in the entry. The name
    // can be taken back out of that text, which matters where only the list entry is at hand.
    EXPECT_EQ(TaxBasisEntry(bases[1], 2), QStringLiteral("外籍:4000.50元起"));
    EXPECT_EQ(TaxBasisNameOfEntry(TaxBasisEntry(bases[1], 2)), QStringLiteral("外籍"));
    EXPECT_EQ(TaxBasisThreshold(db(), QStringLiteral("外籍")), Currency::fromString(QStringLiteral("4000.5")));
    // The basis is put in use by a person who is taxed; both the tax flag and the code are set.
    db().exec(QStringLiteral("UPDATE PersonnelFile SET Tax = 1, TaxBasicCode = ? WHERE PersonnelCode = '001'"),
        { TaxBasisCodeOf(db(), QStringLiteral("本地")) });
    EXPECT_EQ(TaxBasisDeleteRefusal(db(), QStringLiteral("本地"))->message,
        QStringLiteral("该扣税基准已经被使用，不能删除！"));
    EXPECT_FALSE(TaxBasisDeleteRefusal(db(), QStringLiteral("外籍")));
    DeleteTaxBasis(db(), QStringLiteral("外籍"));
    EXPECT_EQ(TaxBases(db()).size(), 1);
}

// The day is passed in, so the results do not depend on when the test runs.
TEST(PersonnelDates, EmploymentAndBirthdayAreCorrectedWhenLeft)
{
    const QDate today(2024, 3, 1);
    // employField selects the check to run. text is what the field should hold after a refusal,
    // and it is empty when the date is accepted.
    struct Case
    {
        const char *employ;
        const char *birthday;
        bool employField;
        const char *message; // empty: accepted
        const char *text;
    };
    // An impossible employment date such as 2020-13-01 is left as typed, while one that is merely
    // out of range becomes today. A birthday is replaced in both situations by the day twenty
    // years before employment, so 1990-02-30 with 2020-05-01 gives 2000-05-01.
    const Case cases[] = {
        { "2020-05-01", "1990-01-02", true, "", "" },
        { "2020-13-01", "1990-01-02", true, "输入日期不合法！", "2020-13-01" },
        { "1989-05-01", "1990-01-02", true, "雇佣日期不能小于生日！", "2024-03-01" },
        { "2024-03-02", "1990-01-02", true, "雇佣日期不能大于当前日期！", "2024-03-01" },
        { "2020-05-01", "1990-01-02", false, "", "" },
        { "2020-05-01", "1990-02-30", false, "输入日期不合法！", "2000-05-01" },
        { "2020-05-01", "2020-05-02", false, "生日不能大于雇佣日期！", "2000-05-01" },
    };
    for (const Case &c : cases) {
        const QString employ = QString::fromLatin1(c.employ);
        const QString birthday = QString::fromLatin1(c.birthday);
        // Both functions take the text of their own field first and the other date second, so the
        // arguments swap places between the two calls.
        const auto result
            = c.employField ? CheckEmployDate(employ, birthday, today) : CheckBirthday(birthday, employ, today);
        EXPECT_EQ(result ? result->message : QString(), QString::fromUtf8(c.message)) << c.employ << " " << c.birthday;
        EXPECT_EQ(result ? result->text : QString(), QString::fromLatin1(c.text)) << c.employ << " " << c.birthday;
    }
    EXPECT_EQ(TwentyYearsBefore(today), QStringLiteral("2004-03-01"));
}

INSTANTIATE_ON_BOTH_BACKENDS(PersonnelRecordTest);

} // namespace
