/*
 * Checks the lists behind the bill browser without opening a window. Proc_BillFind writes rows for
 * one computer name and shop into Draft, and ListAllBills and ListKindBills then give SQL with
 * parameters that listed runs and turns into comparable text. The list depends on those rows, so a
 * test has to fill before it reads. The remaining tests tick rows, remove draft marks from the
 * bill tables and look up kinds by code or menu number.
 */
#include "tests/queries/BillFindFixture.h"

#include "queries/BillFind.h"

#include <QSqlRecord>

using namespace bill_find_tests;

namespace {

// The workstation the tests act for; PC2 plays the neighbour whose rows must stay untouched.
const QString Pc = QStringLiteral("PC1");

// Writes each row as kind, number and shop, so bill 3 of shop 1 becomes XSD 3 1. The result is a
// sorted list and not a set: the order of the SQL does not matter, but a bill listed twice still
// shows up.
QStringList listed(Connection &db, const BillStatement &statement)
{
    QStringList bills;
    for (const QSqlRecord &row : db.select(statement.sql, statement.params))
        bills << QStringLiteral("%1 %2 %3").arg(row.value(QStringLiteral("ListType")).toString().trimmed())
                     .arg(row.value(QStringLiteral("ListNo")).toInt())
                     .arg(row.value(QStringLiteral("UnitSign")).toInt());
    bills.sort();
    return bills;
}

} // namespace

class BillFindListTest : public BillFindTest
{
protected:
    void SetUp() override
    {
        BillFindTest::SetUp();
        insertStandardBills();
    }

    // Lists with BillFindAll whatever mode filled the rows, so the comparison shows what
    // Proc_BillFind wrote and not what the list itself might filter out.
    QStringList draftRows()
    {
        return listed(db(), ListAllBills(BillFindAll, Pc, {}, {}));
    }
};

TEST_P(BillFindListTest, EachModeFillsThisComputersRowsWithOneRowPerBill)
{
    // A row of another computer for a bill that does not exist. It must survive each refill, which
    // is why its count stays 1 below.
    db().exec(QStringLiteral("INSERT INTO Draft (ComputerName, UnitSign, ListType, ListNo, TableName) "
                             "VALUES ('PC2', 0, 'XSD', 99, 'SellFade')"));
    const struct {
        int mode;
        QStringList bills;
    } cases[] = {
        {BillFindAll,
         {"CGJHD 1 0", "JHD 1 0", "SKD 1 0", "SPCFDA 1 0", "XSD 1 0", "XSD 2 0", "XSD 3 1", "XSD 4 0", "XSD 5 0"}},
        {BillFindDrafts, {"JHD 1 0", "XSD 2 0"}},
        {BillFindFormal, {"CGJHD 1 0", "SKD 1 0", "SPCFDA 1 0", "XSD 1 0", "XSD 4 0", "XSD 5 0"}},
    };
    // The modes run one after another on the same computer name, so a refill that left old rows
    // behind would show up in the drafts case. XSD 3 of shop 1 appears in the full list but not in
    // the formal list of shop 0. The lower half SPCFDB is in none of them, as the split counts as
    // one bill.
    for (const auto &c : cases) {
        Proc_BillFind(db(), c.mode, Pc, 0);
        EXPECT_EQ(draftRows(), c.bills) << c.mode;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draft WHERE ComputerName = 'PC2'")), 1) << c.mode;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draft WHERE ChooseFlag <> 0")), 0) << c.mode;
    }
    // The plan's clerk is its planning clerk; the list shows the names.
    Proc_BillFind(db(), BillFindAll, Pc, 0);
    // With no criteria the computer name is the only parameter, so it is passed by hand here.
    // Sorting by ListType brings CGJHD to the front.
    const auto rows = db().select(ListAllBills(BillFindAll, Pc, {}, QStringLiteral("ListType")).sql, {Pc});
    EXPECT_EQ(rows.front().value(QStringLiteral("ListType")).toString(), QStringLiteral("CGJHD"));
    EXPECT_EQ(rows.front().value(QStringLiteral("Clerk")).toString(), QStringLiteral("李明"));
    EXPECT_EQ(rows.front().value(QStringLiteral("UnitName")).toString(), QStringLiteral("总店"));
}

TEST_P(BillFindListTest, KindListsAgreeWithTheRootUnderTheSameCriteria)
{
    // Numbers 1 to 3 leave out XSD 4 and 5. The full list then keeps XSD 1, 2 and 3 and the split,
    // the formal list XSD 1 and the split.
    SqlCondition where;
    where.add(QStringLiteral("ListNo BETWEEN ? AND ?"), {1, 3});
    const BillFindKind &sales = *BillFindKindOfCode(QStringLiteral("XSD"));
    const BillFindKind &split = *BillFindKindOfCode(QStringLiteral("SPCFD"));
    for (int mode : {int(BillFindAll), int(BillFindFormal)}) {
        Proc_BillFind(db(), mode, Pc, 0);
        QStringList fromRoot;
        for (const QString &bill : listed(db(), ListAllBills(mode, Pc, where, QStringLiteral("HappenDate DESC")))) {
            // The blank after the code keeps out longer kind codes that start with the same
            // letters.
            if (bill.startsWith(QLatin1String("XSD ")) || bill.startsWith(QLatin1String("SPCFDA ")))
                fromRoot << bill;
        }
        QStringList fromKinds = listed(db(), ListKindBills(mode, sales, Pc, where, QStringLiteral("ListNo")))
            + listed(db(), ListKindBills(mode, split, Pc, where, QStringLiteral("ListNo")));
        // Two sorted lists joined together are not sorted as a whole, so they are sorted again
        // before the comparison.
        fromKinds.sort();
        EXPECT_EQ(fromKinds, fromRoot) << mode;
        // Without this, two lists that both lack the split would also count as agreement.
        EXPECT_TRUE(fromKinds.contains(QStringLiteral("SPCFDA 1 0"))) << mode;
    }
}

TEST_P(BillFindListTest, TicksBelongToOneWorkstation)
{
    // Both computers get their own rows for the same draft; a tick set without regard to the
    // computer name would reach both.
    Proc_BillFind(db(), BillFindDrafts, Pc, 0);
    Proc_BillFind(db(), BillFindDrafts, QStringLiteral("PC2"), 0);
    SetDraftTick(db(), QStringLiteral("PC2"), 0, QStringLiteral("XSD"), 2, true);
    SetDraftTick(db(), Pc, 0, QStringLiteral("XSD"), 2, true);
    // An assertion that stops the test, because front on an empty result would be undefined.
    ASSERT_EQ(TickedDrafts(db(), Pc).size(), 1u);
    EXPECT_EQ(TickedDrafts(db(), Pc).front().table, QStringLiteral("SellFade"));
    SetDraftTick(db(), Pc, 0, QStringLiteral("XSD"), 2, false);
    EXPECT_TRUE(TickedDrafts(db(), Pc).empty());
    EXPECT_EQ(TickedDrafts(db(), QStringLiteral("PC2")).size(), 1u);

    // A table name from the rows that is no bill table never reaches a statement.
    db().exec(QStringLiteral("UPDATE Draft SET TableName = 'Draft;--' WHERE ComputerName = ?"), {Pc});
    // The row was unticked above, and TickedDrafts has to meet a ticked row before it looks at the
    // table name.
    SetDraftTick(db(), Pc, 0, QStringLiteral("XSD"), 2, true);
    EXPECT_THROW(TickedDrafts(db(), Pc), platform::DatabaseError);
}

TEST_P(BillFindListTest, DraftMarkLeavesEveryRowOfTheBill)
{
    insertBill({"PlanList", "CGJHD", 2, 0, "D1", "", {{"A01", 1, 0, 0}, {"A01", 2, 0, 0}}});
    // insertBill has no field for the partner, so it is set afterwards, with PlanNumber 1 or 2
    // telling the two rows of the same ware apart.
    db().exec(QStringLiteral("UPDATE PlanList SET PlanUnit = CASE WHEN PlanNumber = 1 THEN 'C01' ELSE 'C02' END "
                             "WHERE ListNo = 2"));
    const BillRef plan{QStringLiteral("CGJHD"), 2, 0, QStringLiteral("PlanList")};
    EXPECT_TRUE(IsStillDraft(db(), plan));
    // Two lines of one ware for two planned partners both lose the mark,
    // and a second removal finds nothing left.
    RemoveDraftMark(db(), plan);
    RemoveDraftMark(db(), plan);
    EXPECT_FALSE(IsStillDraft(db(), plan));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PlanList WHERE ListNo = 2 AND Sign = '1'")), 2);
    // Another bill of the kind keeps its mark.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PlanList WHERE ListNo = 1 AND Sign = '1'")), 1);

    // A split draft listed under its upper half loses the mark in both halves.
    insertBill({"BorrowLoan", "SPCFDA", 2, 0, "D1", "", {{"A01", 1, 8, 8}}});
    insertBill({"BorrowLoan", "SPCFDB", 2, 0, "D1", "", {{"A02", 2, 8, 8}}});
    // The reference names only SPCFDA, yet the count of 2 includes the SPCFDB row.
    RemoveDraftMark(db(), {QStringLiteral("SPCFDA"), 2, 0, QStringLiteral("BorrowLoan")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListNo = 2 AND Sign = '1'")), 2);
}

// A plain TEST, since the kinds are looked up without a database and need no run per backend.
TEST(BillFindKindsTest, TableAndTreeNamesOfTheBrowserKinds)
{
    ASSERT_EQ(BillFindKinds().size(), 56u);
    const struct {
        const char *code;
        const char *table;
    } tables[] = {{"CGJHD", "PlanList"}, {"BJD", "Indent"},       {"JRZJHD", "StockFade"}, {"JCZXSD", "SellFade"},
                  {"STJSD", "Trust"},    {"SPZZDA", "BorrowLoan"}, {"PHDCD", "BorrowLoan"}, {"YFD", "Getpayment"},
                  {"FYZQCD", "IncomeCost"}, {"NONE", "IncomeCost"}};
    // NONE is expected to give IncomeCost as well, so a table name from TableOfKind does not prove
    // that the code is a known kind.
    for (const auto &t : tables)
        EXPECT_EQ(TableOfKind(QString::fromLatin1(t.code)), QString::fromLatin1(t.table)) << t.code;
    EXPECT_EQ(BillFindKindOfMenu(6)->treeName, QStringLiteral("直运进货单"));
    EXPECT_EQ(BillFindKindOfMenu(204)->listType, QStringLiteral("SPCFDA"));
    EXPECT_EQ(BillFindKindOfMenu(204)->index, 13);
    // With 56 kinds counted from zero, index 55 is the last one, so adding or moving a kind shifts
    // these numbers.
    EXPECT_EQ(BillFindKindOfMenu(403)->index, 55);
    // An unknown menu number gives null, so callers must check before they use the result.
    EXPECT_EQ(BillFindKindOfMenu(900), nullptr);
    // The lookup ignores case and returns the proper spelling. Draft is a real table but not a
    // bill table, so it yields nothing.
    EXPECT_EQ(BillTableNamed(QStringLiteral("sellfade")), QStringLiteral("SellFade"));
    EXPECT_FALSE(BillTableNamed(QStringLiteral("Draft")).has_value());
}

// TEST_P cases run only when they are instantiated; without this line the suite would not execute.
INSTANTIATE_ON_BOTH_BACKENDS(BillFindListTest);
