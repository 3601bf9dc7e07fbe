/*
 * Checks that a code or name already held by another record is found before saving, and that the
 * database itself refuses a repeated code in FixedList. A UniqueCodeRule says where to look:
 * table, code column, optional id column, optional condition and optional name column. A CodeProbe
 * carries what is being entered: code, values for the condition, name, and the key of the record
 * being edited. The fixture's rows are the records that the probes collide with.
 */
#include "core/CodeUniqueness.h"

#include "tests/fixtures/TestDatabase.h"

namespace {

class CodeUniquenessTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base opens the test database, so it must run before the inserts.
        DatabaseTest::SetUp();
        db().exec(
            QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '财务部'), ('02', '业务部')"));
        db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName) VALUES "
                                 "('Income', '01', '利息'), ('Cost', '02', '房租')"));
        db().exec(QStringLiteral("INSERT INTO FixedList (FixedCode, FixedName) VALUES ('A1', '货车'), ('B1', '仓库')"));
    }
    // The inserts give no FixedCodeId, so the id is read back by code instead of being written
    // into the cases as a number.
    QVariant fixedId(const char *code)
    {
        return db().scalar(
            QStringLiteral("SELECT FixedCodeId FROM FixedList WHERE FixedCode = ?"), { QString::fromLatin1(code) });
    }
};

TEST_P(CodeUniquenessTest, AnEditMayKeepItsOwnCodeButNotTakeAnothers)
{
    // With no id column, a department being edited is recognised by its old code.
    const UniqueCodeRule dept { QStringLiteral("DeptFile"), QStringLiteral("DeptCode"), {}, {},
        QStringLiteral("DeptName") };
    // The placeholder is filled from the probe's list. Code 02 exists under Cost, so it is still
    // free when the probe asks for Income.
    const UniqueCodeRule inOut { QStringLiteral("InOutFile"), QStringLiteral("InOutCode"), {},
        QStringLiteral("InOutType = ?"), QStringLiteral("InOutName") };
    // Here the record is recognised by its id, and with no name column the names are not compared.
    const UniqueCodeRule fixed { QStringLiteral("FixedList"), QStringLiteral("FixedCode"),
        QStringLiteral("FixedCodeId") };
    const struct
    {
        const char *name;
        UniqueCodeRule rule;
        CodeProbe probe;
        bool taken;
    } cases[] = {
        { "new record with a held code", dept, { QStringLiteral("01"), {}, QStringLiteral("新部门") }, true },
        { "new record with a held name", dept, { QStringLiteral("09"), {}, QStringLiteral("业务部") }, true },
        { "new record, code and name free", dept, { QStringLiteral("09"), {}, QStringLiteral("新部门") }, false },
        { "edit keeps its own code", dept, { QStringLiteral("01"), {}, QStringLiteral("财务部"), QStringLiteral("01") },
            false },
        { "edit takes another's code", dept,
            { QStringLiteral(" 02 "), {}, QStringLiteral("财务部"), QStringLiteral("01") }, true },
        { "a code of another list is free", inOut,
            { QStringLiteral("02"), { QStringLiteral("Income") }, QStringLiteral("x") }, false },
        { "a code of the same list is held", inOut,
            { QStringLiteral("01"), { QStringLiteral("Income") }, QStringLiteral("x") }, true },
        { "catalogue edit keeps its code", fixed, { QStringLiteral("B1"), {}, {}, fixedId("B1") }, false },
        { "catalogue edit takes another's code", fixed, { QStringLiteral("A1"), {}, {}, fixedId("B1") }, true },
        { "new catalogue entry with a held code", fixed, { QStringLiteral("A1") }, true },
    };
    // The padded code in one edit case must still match 02: its name is the record's own, so
    // nothing else could make it taken.
    for (const auto &c : cases)
        EXPECT_EQ(CodeHeldByAnother(db(), c.rule, c.probe), c.taken) << c.name;

    // The last argument names the columns to return from the holder. The probe edits 01 and asks
    // for 02, so the name found is that of 02.
    const auto holder = OtherCodeHolder(
        db(), dept, { QStringLiteral("02"), {}, {}, QStringLiteral("01") }, { QStringLiteral("DeptName") });
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->value(0).toString(), QStringLiteral("业务部"));
}

TEST_P(CodeUniquenessTest, TheCatalogueTakesEachCodeOnce)
{
    // These statements bypass the check above and go straight to the table, which must refuse a
    // second A1 on insert and on update alike.
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO FixedList (FixedCode, FixedName) VALUES ('A1', '机床')")),
        platform::db::DbError);
    EXPECT_THROW(db().exec(QStringLiteral("UPDATE FixedList SET FixedCode = 'A1' WHERE FixedCode = 'B1'")),
        platform::db::DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FixedList WHERE FixedCode = 'A1'")).toInt(), 1);
}

} // namespace

INSTANTIATE_ON_BOTH_BACKENDS(CodeUniquenessTest);
