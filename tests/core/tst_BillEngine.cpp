/*
 * Takes bills from typed lines to stored rows and posted stock, chiefly through SaveBill, and then
 * compares the bill table, the kind's counter and the TblNearCost ledger. Where a save stops
 * decides what remains: a refusal before the counters are taken leaves the number unused, while a
 * later failure consumes it but stores neither lines nor ledger rows. Globals such as NewBillNo,
 * PostSkipFlag, PostForceFlag and the abort flags carry state into and out of a save, so the tests
 * set them beforehand and check them afterwards. Other tests call the counter, copying and
 * reposting functions directly.
 */
#include "core/StockPosting.h"
#include "platform/app/AppError.h"
#include "tests/core/tst_BillTestData.h"

#include <QCheckBox>

#include <set>

using namespace billtest;
using platform::DataSet;

namespace {

constexpr int SaleCounter = 6; // DocSet id of "XSD"

class BillEngineTest : public BillEngineTestBase
{
protected:
    QCheckBox draftBox; // enabled: the window shows a new bill

    void SetUp() override
    {
        BillEngineTestBase::SetUp();
        insertWare(db(), {QStringLiteral("A"), QStringLiteral("0"), "6", "7.5"});
        insertWare(db(), {QStringLiteral("L"), QStringLiteral("3"), "6", "7.5"});
        // Sale lines typed without a room are stored under this one, as the StorageCode check in
        // the first posted sale shows.
        window.room = QStringLiteral("01");
    }

    // A typed sale line: the ware code fills the price, the quantity the amounts.
    void typeLine(DataSet &lines, const char *ware, double numb, const char *costPrice = "5")
    {
        // The line is not posted here, so the last one typed is normally still being edited when
        // save() runs, just as when a user saves straight from the grid.
        lines.append();
        lines.setValue(QStringLiteral("WareCode"), QString::fromLatin1(ware));
        // The cost price goes in before the quantity because the amounts follow from the quantity:
        // 3 pieces at the default cost of 5 end up with a Cost of 15.
        lines.setValue(QStringLiteral("CostPrice"), money(costPrice));
        lines.setValue(QStringLiteral("Numb"), numb);
    }

    // The defaults describe a new bill that is to be posted at once. Tests that change a stored
    // bill pass openMode 2 and shown 1, and the one that posts a draft also sets postDraftFlag to
    // 1.
    bool save(DataSet &lines, int docSetId = SaleCounter, int postDraftFlag = 0, int openMode = 0, int shown = 0,
              const BillHeader &header = {})
    {
        return SaveBill(docSetId, lines, lines.tableName(), &draftBox, postDraftFlag, openMode, shown, header);
    }

    // A split of 2 A out of room 01 into 5 A into room 02, typed into both
    // halves of the window's datasets.
    std::pair<DataSet *, DataSet *> splitHalves()
    {
        window.BillListType = QStringLiteral("SPCFD");
        DataSet &upper = BillLineDatasets().QryJoinA;
        DataSet &lower = BillLineDatasets().QryJoinB;
        // Both halves live in the same table and differ by the last letter of ListType, so each
        // dataset needs its own filter. Lsbz = 0 leaves out bills already saved, so both halves
        // start empty here.
        OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = 'SPCFDA'"), upper);
        OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = 'SPCFDB'"), lower);
        window.lines = &upper;
        for (DataSet *half : {&upper, &lower}) {
            half->append();
            half->setValue(QStringLiteral("WareCode"), QStringLiteral("A"));
            // Each half names just one room, the upper the one it leaves and the lower the one it
            // enters. In total A gains 5 - 2 = 3.
            const bool out = half == &upper;
            half->setValue(QString::fromLatin1(out ? "OutStorageCode" : "ComeStorageCode"),
                           QString::fromLatin1(out ? "01" : "02"));
            half->setValue(QStringLiteral("Numb"), out ? 2.0 : 5.0);
        }
        return {&upper, &lower};
    }

    bool saveSplit(DataSet *upper, DataSet *lower)
    {
        // One header serves both halves, and the lower dataset travels as the last argument, so
        // the two are stored by a single SaveBill call under one number.
        const BillHeader header{QStringLiteral("Docket = ?"), {QStringLiteral("split")}};
        return SaveBill(14, *upper, upper->tableName(), &draftBox, 0, 0, 0, header, lower);
    }

    double ledgerQuantity(const char *ware)
    {
        // SUM over no rows is NULL, which COALESCE turns into 0 for a ware without ledger rows.
        // The sum runs over all rooms and is negative when more went out than came in.
        return db().scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost WHERE WareCode = ?"),
                           {QString::fromLatin1(ware)})
            .toDouble();
    }
};

} // namespace

TEST_P(BillEngineTest, EmptyGridTakesNoNumber)
{
    // A value that no save here would produce makes it visible that NewBillNo is left alone when
    // there is nothing to save.
    NewBillNo = 17;
    SaveAbortA = 1; // left by an earlier refusal
    SaveAbortB = 1;
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    lines.append(); // a new line the user never touched
    EXPECT_FALSE(save(lines));
    EXPECT_EQ(maxNo(SaleCounter), 0);
    EXPECT_EQ(NewBillNo, 17);
    EXPECT_EQ(SaveAbortA, 0);
    EXPECT_EQ(SaveAbortB, 0);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade")), 0);
}

TEST_P(BillEngineTest, SavedSaleIsNumberedPostedAndMarked)
{
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 3);
    typeLine(lines, "A", 1);
    // Another bill whose rows the header must not reach.
    insertRow(db(), QStringLiteral("SellFade"),
              {{QStringLiteral("ListType"), QStringLiteral("XSD")}, {QStringLiteral("ListNo"), 1},
               {QStringLiteral("UnitSign"), 3}, {QStringLiteral("Lsbz"), 0}, {QStringLiteral("Sign"), QStringLiteral("1")}});
    // The header is a list of assignments with its values kept apart, one for each question mark
    // in the same order. The quotes in the docket are therefore plain data and need no escaping.
    const BillHeader header{QStringLiteral("HappenDate = ?, Docket = ?, Sign = ?"),
                            {QStringLiteral("2024-05-06"), QStringLiteral("it's \"quoted\""),
                             BillSignText(false, QStringLiteral("1"))}};
    ASSERT_TRUE(save(lines, SaleCounter, 0, 0, 0, header));
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("UnitSign = 0 AND HappenDate = '2024-05-06' AND Sign = '1'")), 2);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("UnitSign = 3 AND Lsbz = 0 AND HappenDate IS NULL")), 1);
    // The next query reads the whole table and expects exactly the two lines of this sale, so the
    // other shop's row has to go first.
    db().exec(QStringLiteral("DELETE FROM SellFade WHERE UnitSign = 3"));
    EXPECT_EQ(NewBillNo, 1);
    EXPECT_EQ(maxNo(SaleCounter), 1);
    // Two lines were typed and the window's check ran once for each.
    EXPECT_EQ(window.checks, 2);
    const auto rows = db().select(QStringLiteral("SELECT ListNo, Lsbz, Id, PaymentAndTax, Cost, StorageCode, Lister "
                                                 "FROM SellFade ORDER BY ANo"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(0).toInt(), 1);
    EXPECT_EQ(rows[0].value(1).toInt(), 1);
    EXPECT_EQ(rows[0].value(2).toInt(), 1);
    EXPECT_EQ(rows[1].value(2).toInt(), 2);
    // Three pieces at the ware's price of 7.5 make 22.5; the cost below is 3 times the typed 5.
    EXPECT_EQ(Currency::fromVariant(rows[0].value(3)), money("22.5"));
    EXPECT_EQ(Currency::fromVariant(rows[0].value(4)), money("15"));
    EXPECT_EQ(rows[0].value(5).toString(), QLatin1String("01"));
    EXPECT_EQ(rows[0].value(6).toString(), QLatin1String("tester"));
    // There was no stock to begin with, so selling 3 and 1 takes the ledger to -4; this save does
    // not demand stock on hand.
    EXPECT_DOUBLE_EQ(ledgerQuantity("A"), -4);
    EXPECT_FALSE(lines.hasPendingChanges());

    // The next new bill of the kind starts empty, and takes the next number.
    DataSet &next = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    EXPECT_TRUE(next.isEmpty());
    typeLine(next, "A", 2);
    ASSERT_TRUE(save(next));
    EXPECT_EQ(NewBillNo, 2);
}

// Another shop saving the kind continues the same sequence.
TEST_P(BillEngineTest, ShopsShareTheKindsSequence)
{
    // The counter belongs to the kind and not to the shop, so after 4 shop 2 gets 5 although it
    // has no sale of its own yet.
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 4 WHERE Id = ?"), {SaleCounter});
    CurrentUnitSign = 2;
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 1);
    ASSERT_TRUE(save(lines));
    EXPECT_EQ(NewBillNo, 5);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("UnitSign = 2 AND ListNo = 5")), 1);
}

TEST_P(BillEngineTest, RefusedLineCheckWritesNothingAndTakesNoNumber)
{
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 3);
    typeLine(lines, "A", 9);
    // The first line passes with 3. The second has 9, which is over 5, so the check corrects the
    // quantity and then aborts, the way a window refuses an entry.
    window.check = [](DataSet &ds) {
        if (ds.fieldByName(QStringLiteral("Numb")).asFloat() > 5) {
            ds.setValue(QStringLiteral("Numb"), 0.0);
            platform::abortSilently();
        }
    };
    EXPECT_THROW(save(lines), platform::SilentAbort);
    EXPECT_EQ(maxNo(SaleCounter), 0);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);
    // After the refusal the dataset stays on the offending line with the corrected quantity, so
    // the user can go on from there. CheckingLines must be lowered although an exception ended the
    // check.
    EXPECT_TRUE(lines.isEditing());
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("Numb")).asFloat(), 0);
    EXPECT_FALSE(CheckingLines);
}

TEST_P(BillEngineTest, LineWithoutWareIsRefusedBeforeAnyNumber)
{
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 2);
    lines.append();
    lines.setValue(QStringLiteral("Numb"), 4.0);
    // The answer has to be queued before the save, because the message is shown while save() is
    // still running.
    platform::PromptSeam::queueAnswer(1);
    EXPECT_THROW(save(lines), platform::SilentAbort);
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList{QStringLiteral("货品编码或数量不能为空！")});
    EXPECT_EQ(SaveAbortB, 1);
    EXPECT_EQ(maxNo(SaleCounter), 0);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade")), 0);
}

// A bill that is no new bill (the window shows a stored one) is refused
// with a message before a number is taken; so is a line text its column
// cannot hold, on both backends alike.
TEST_P(BillEngineTest, SavesThatStoreNothingSayWhyAndTakeNoNumber)
{
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 2);
    // A disabled box together with openMode 1 and shown 1 presents a stored bill that is merely
    // being viewed. This refusal returns false, whereas the overlong text further down throws.
    draftBox.setEnabled(false);
    platform::PromptSeam::queueAnswer(1);
    EXPECT_FALSE(save(lines, SaleCounter, 0, 1, 1));
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList{QStringLiteral("此单据已存盘，不能再次保存！")});
    EXPECT_EQ(maxNo(SaleCounter), 0);

    draftBox.setEnabled(true);
    lines.first();
    // One character more than the column takes. The length has to be checked before the counters
    // are touched, or the number would be lost with the refused save.
    lines.setValue(QStringLiteral("BatchNumb"), QString(21, QLatin1Char('7')));
    lines.post();
    EXPECT_THROW(save(lines), platform::DatabaseError);
    EXPECT_EQ(maxNo(SaleCounter), 0);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade")), 0);
    // Twenty fit; a NUL and a lone half of a surrogate pair are dropped.
    lines.first();
    // The text has 19 + 1 + 1 + 1 = 22 units. Two are dropped and 20 remain, so the length must be
    // measured after the dropping, or this line would be refused too.
    lines.setValue(QStringLiteral("BatchNumb"), QString(19, QLatin1Char('7')) + QChar(0) + QChar(0xD800) + QLatin1Char('8'));
    lines.post();
    ASSERT_TRUE(save(lines));
    // The two refused attempts took no number, so the first bill stored is number 1.
    EXPECT_EQ(maxNo(SaleCounter), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT BatchNumb FROM SellFade")).toString(), QString(19, QLatin1Char('7')) + QLatin1Char('8'));
}

// The number and the line ids are committed before the lines are posted: a
// failing posting leaves nothing but them consumed.
TEST_P(BillEngineTest, FailedPostingLeavesOnlyTheConsumedNumber)
{
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 2);
    typeLine(lines, "L", 1);
    // BatchNo and PTblName tell the posting which parcel the line draws on. The table does not
    // exist, so nothing goes wrong until the posting looks for it, when the number and ids are
    // already taken.
    lines.setValue(QStringLiteral("BatchNo"), 5);
    lines.setValue(QStringLiteral("PTblName"), QStringLiteral("NoSuchTable"));
    EXPECT_THROW(save(lines), platform::DatabaseError);
    EXPECT_EQ(maxNo(SaleCounter), 1);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MaxId FROM TBLpm")).toInt(), 2) << "one id per line";
    EXPECT_FALSE(PostSkipFlag);
}

// A moving-average bill stores its lines and its head before the posting
// locks the wares' rows, so those rows wait only for the check, the
// ledger's writes and the commit; the costs the posting gives still reach
// the stored lines in the same transaction.
TEST_P(BillEngineTest, LinesAndHeadAreStoredBeforeTheLedgerIsWritten)
{
    db().exec(QStringLiteral("CREATE TABLE LedgerProbe (Lines INTEGER, Docket VARCHAR(60))"));
    // Run by a trigger at each write to the ledger, this records how many sale lines exist at that
    // moment and which docket they carry. Lines stored too late would show as a smaller count, a
    // late header as a missing docket.
    const QString probe = QStringLiteral("INSERT INTO LedgerProbe SELECT COUNT(*), MAX(Docket) FROM SellFade");
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION ProbeLedger() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN %1; RETURN NULL; END $$")
                      .arg(probe));
        db().exec(QStringLiteral("CREATE TRIGGER ProbeLedger AFTER INSERT OR UPDATE ON TblNearCost "
                                 "FOR EACH STATEMENT EXECUTE FUNCTION ProbeLedger()"));
    } else {
        // SQLite allows one event per trigger and takes the statements directly in its body, so it
        // gets two triggers where PostgreSQL has one trigger calling a function.
        for (const char *event : {"INSERT", "UPDATE"})
            db().exec(QStringLiteral("CREATE TRIGGER ProbeLedger%1 AFTER %1 ON TblNearCost BEGIN %2; END")
                          .arg(QLatin1String(event), probe));
    }
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('A', '01', 10, 6, 60)"));
    // Setting up the stock fired the trigger as well and recorded zero lines, which would fail the
    // checks below.
    db().exec(QStringLiteral("DELETE FROM LedgerProbe"));
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 2);
    typeLine(lines, "A", 1, "0");
    ASSERT_TRUE(save(lines, SaleCounter, 0, 0, 0, {QStringLiteral("Docket = ?"), {QStringLiteral("counter")}}));
    const auto seen = db().rowValues(QStringLiteral("SELECT Lines, Docket FROM LedgerProbe"), {});
    // Without a recorded row the loop would check nothing and the test would pass for the wrong
    // reason.
    ASSERT_FALSE(seen.empty());
    for (const QVariantList &row : seen) {
        EXPECT_EQ(row.at(0).toInt(), 2);
        EXPECT_EQ(row.at(1).toString(), QStringLiteral("counter"));
    }
    // Typed at another cost or none, both leave at the room's unit cost.
    EXPECT_EQ(moneyAt(db(), QStringLiteral("SELECT Cost FROM SellFade WHERE Numb = 1"), {}), money("6"));
    // Two pieces at the room's unit cost of 60 / 10 = 6 make 12; the typed cost of 5 would have
    // given 10.
    EXPECT_EQ(moneyAt(db(), QStringLiteral("SELECT Cost FROM SellFade WHERE Numb = 2"), {}), money("12"));
    EXPECT_DOUBLE_EQ(ledgerQuantity("A"), 7);
}

// On a server the posting costs its lines from the rows it locked: a bill
// of five wares sends no more statements than a bill of one.
TEST_P(BillEngineTest, PostingSendsNoStatementPerLine)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "SQLite reads in the program's own process";
    const QStringList wares { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
        QStringLiteral("E") };
    for (const QString &ware : wares) {
        if (ware != QLatin1String("A"))
            insertWare(db(), { ware, QStringLiteral("0"), "6", "7.5" });
        db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                                 "VALUES (?, '01', 10, 6, 60)"),
            { ware });
    }
    const auto statementsOfSave = [&](int count) {
        DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
        for (int i = 0; i < count; ++i)
            typeLine(lines, qPrintable(wares.at(i)), 1, "6");
        // Posting the last typed line before reading the counter makes the difference cover save()
        // alone.
        lines.post();
        const quint64 before = db().statementsRun();
        EXPECT_TRUE(save(lines));
        return db().statementsRun() - before;
    };
    // The first count is thrown away, so statements that a session sends only once cannot distort
    // the comparison.
    statementsOfSave(1);
    const quint64 one = statementsOfSave(1);
    EXPECT_EQ(statementsOfSave(5), one);
    // A is sold in all three saves, leaving 10 - 3 = 7, and E only in the bill of five, leaving 9.
    EXPECT_DOUBLE_EQ(ledgerQuantity("A"), 7);
    EXPECT_DOUBLE_EQ(ledgerQuantity("E"), 9);
}

// While a save writes its bill, another workstation takes numbers and line
// ids without waiting for it: the save holds no counter row then, so bills
// saved at once on a server do not queue behind each other's commits.
TEST_P(BillEngineTest, SaveHoldsNoCounterRowWhileItWritesTheBill)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "SQLite lets one workstation write at a time";
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 2);
    typeLine(lines, "A", 1);
    auto other = testDb().openAnotherConnection();
    // Both connections are driven from this one thread. If the save still held the counter row,
    // the second would wait for a commit that cannot come, and the timeout turns that into an
    // error.
    other->exec(QStringLiteral("SET lock_timeout = '2s'"));
    BillCounters taken;
    const auto kept = lines.afterPost;
    lines.afterPost = [&](DataSet &dataset) {
        if (kept)
            kept(dataset);
        // Lines may also be posted outside the save, so the transaction test picks a moment when
        // the bill is being written. Once a number is taken, billNo is no longer 0 and the hook
        // does not take another.
        if (db().inTransaction() && taken.billNo == 0)
            taken = TakeBillCounters(*other, SaleCounter, 1);
    };
    // The result is kept so that the old hook is back before ASSERT_TRUE can leave the test; the
    // temporary one refers to local variables that end with it.
    const bool saved = save(lines);
    lines.afterPost = kept;
    ASSERT_TRUE(saved);
    // The save took number 1 and line ids 1 and 2 before writing, so the other workstation gets
    // number 2 and id 3.
    EXPECT_EQ(taken.billNo, 2);
    EXPECT_EQ(taken.firstLineId, 3);
    EXPECT_EQ(db().select(QStringLiteral("SELECT Id FROM SellFade WHERE ListNo = 1 ORDER BY Id")).size(), 2u);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(Id) FROM SellFade")).toInt(), 2);
}

// On a server the counters are taken by one statement, its own transaction:
// the counter rows are never held across a round trip to the program, and
// the session's later commits stay durable.
TEST_P(BillEngineTest, CountersAreTakenInOneStatementOfTheirOwn)
{
    // The cases build on each other in this order. Three ids from 1 leave the next at 4, the
    // second case takes a number but no id, the third takes ids 4 and 5 without a number, and the
    // last gets number 3 and id 6. A part that is not asked for comes back as 0.
    struct Case
    {
        int docSetId;
        int lineIds;
        BillCounters expected;
    } cases[] = {
        { SaleCounter, 3, { 1, 1 } },
        { SaleCounter, 0, { 2, 0 } },
        { 0, 2, { 0, 4 } },
        { SaleCounter, 1, { 3, 6 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.docSetId << " " << c.lineIds);
        const quint64 before = db().statementsRun();
        const BillCounters taken = TakeBillCounters(db(), c.docSetId, c.lineIds);
        EXPECT_EQ(taken.billNo, c.expected.billNo);
        EXPECT_EQ(taken.firstLineId, c.expected.firstLineId);
        if (db().isPostgres())
            EXPECT_EQ(db().statementsRun() - before, 1u);
    }
    EXPECT_EQ(maxNo(SaleCounter), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MaxId FROM TBLpm")).toInt(), 6);
    EXPECT_THROW(TakeBillCounters(db(), 999, 1), platform::DatabaseError);
    if (db().isPostgres())
        EXPECT_EQ(db().scalar(QStringLiteral("SHOW synchronous_commit")).toString(), QStringLiteral("on"));
    else
        EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2) << "FULL again";
}

// Counters taken inside a transaction of the caller's leave that
// transaction's commit durable: it may hold a bill.
TEST_P(BillEngineTest, CountersTakenInsideATransactionLeaveItsCommitDurable)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "SQLite has no asynchronous commit";
    platform::db::Transaction outer(db());
    const BillCounters taken = TakeBillCounters(db(), SaleCounter, 2);
    EXPECT_GT(taken.billNo, 0);
    // Read while the outer transaction is still open, because the value in force at its commit
    // decides whether that commit waits for the disk.
    EXPECT_EQ(db().scalar(QStringLiteral("SHOW synchronous_commit")).toString(), QStringLiteral("on"));
    outer.commit();
}

TEST_P(BillEngineTest, FailedHeaderWriteTakesTheLinesAndThePostingBack)
{
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 2);
    // The unknown column makes the header write fail after the counters are committed. The number
    // stays used, while the lines and the ledger rows vanish together because they share one
    // transaction with the header.
    EXPECT_THROW(save(lines, SaleCounter, 0, 0, 0, {QStringLiteral("NoSuchColumn = ?"), {1}}), platform::db::DbError);
    EXPECT_EQ(maxNo(SaleCounter), 1);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);
}

TEST_P(BillEngineTest, DraftIsStoredUnpostedAndPostedLaterUnderItsNumber)
{
    DataSet &lines = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    typeLine(lines, "A", 3);
    // Asks the next save to store without posting. The save lowers the flag again, so it has to be
    // raised anew before every draft save.
    PostSkipFlag = true;
    // The window writes a draft's Sign with its mark.
    const BillHeader draftHead{QStringLiteral("Sign = ?"), {BillSignText(true, QStringLiteral("1"))}};
    ASSERT_TRUE(save(lines, SaleCounter, 0, 0, 0, draftHead));
    EXPECT_FALSE(PostSkipFlag);
    EXPECT_EQ(NewBillNo, 1);
    // A draft line keeps Id 0; line ids are given out when the bill is posted.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Id FROM SellFade WHERE ListNo = 1")).toInt(), 0);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);

    // Modifying the draft keeps its number and posts nothing.
    draftBox.setEnabled(false);
    // Mode 2 is a stored bill opened for change, which is why the disabled box does not lead to
    // the refusal that mode 1 meets.
    window.BillOpenMode = 2;
    OpenBillLines(QStringLiteral("UnitSign = 0 And ListNo = 1 And ListType = 'XSD'"), lines);
    typeLine(lines, "A", 2);
    PostSkipFlag = true;
    ASSERT_TRUE(save(lines, SaleCounter, 0, 2, 1, draftHead));
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("ListNo = 1 AND Lsbz = 1 AND Id = 0")), 2);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);
    // Draft lines are stored with Lsbz = 1, so a new bill of the same kind does not pick them up
    // as leftovers.
    EXPECT_TRUE(newBill(BillLines::SellFade, QStringLiteral("XSD")).isEmpty());

    // Posting it, with a line added on the way: the number stays, every line
    // belongs to the bill, gets its id and moves the stock.
    OpenBillLines(QStringLiteral("UnitSign = 0 And ListNo = 1 And ListType = 'XSD'"), lines);
    typeLine(lines, "A", 1);
    PostSkipFlag = true;
    // With this flag and postDraftFlag at 1 the bill is posted although PostSkipFlag is raised as
    // well.
    PostForceFlag = 1;
    ASSERT_TRUE(save(lines, SaleCounter, 1, 2, 1));
    EXPECT_EQ(maxNo(SaleCounter), 1);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("ListNo = 1 AND Id > 0")), 3);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("ListNo = 0")), 0);
    // The draft's 3 and 2 and the line of 1 added now leave together, since neither draft save
    // moved any stock.
    EXPECT_DOUBLE_EQ(ledgerQuantity("A"), -6);
    // Posting has to take the draft mark out of Sign by itself, because this save passes no
    // header.
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("ListNo = 1 AND Sign LIKE '%D%'")), 0);

    // Posted once, it is no draft to post again.
    OpenBillLines(QStringLiteral("UnitSign = 0 And ListNo = 1 And ListType = 'XSD'"), lines);
    // The flags are the same as for the posting that succeeded, so the refusal can rest only on
    // the state of the stored bill.
    PostSkipFlag = true;
    PostForceFlag = 1;
    platform::PromptSeam::queueAnswer(1);
    EXPECT_FALSE(save(lines, SaleCounter, 1, 2, 1));
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("本单据已经过帐，不能再次过帐！"));
    EXPECT_DOUBLE_EQ(ledgerQuantity("A"), -6);
}

TEST_P(BillEngineTest, SplitBillStoresBothHalvesUnderOneNumberCheckingTheLowerFirst)
{
    auto [upper, lower] = splitHalves();
    ASSERT_TRUE(saveSplit(upper, lower));
    EXPECT_EQ(maxNo(14), 1);
    // The hooks note each half as it is checked, so "BA" means the lower half came first.
    EXPECT_EQ(window.checkOrder, QStringLiteral("BA"));
    EXPECT_EQ(rowCount(QStringLiteral("BorrowLoan"), QStringLiteral("ListNo = 1 AND ListType IN ('SPCFDA', 'SPCFDB') "
                                                                     "AND Lsbz = 1 AND Docket = 'split'")),
              2);
    EXPECT_EQ(rowCount(QStringLiteral("BorrowLoan"), QStringLiteral("Id > 0")), 2);
    EXPECT_DOUBLE_EQ(ledgerQuantity("A"), 3) << "2 out of 01, 5 into 02";
}

TEST_P(BillEngineTest, SplitRefusedInItsLowerHalfStoresNothing)
{
    auto [upper, lower] = splitHalves();
    // Refusing in the half that is checked first shows that the save goes no further: no check of
    // the upper half, no number and no rows.
    window.checkB = [] {
        SaveAbortA = 1;
        platform::abortSilently();
    };
    EXPECT_THROW(saveSplit(upper, lower), platform::SilentAbort);
    EXPECT_EQ(window.checkOrder, QStringLiteral("B")) << "the upper half is not checked after a refusal";
    EXPECT_EQ(maxNo(14), 0);
    EXPECT_EQ(rowCount(QStringLiteral("BorrowLoan")), 0);
}

TEST_P(BillEngineTest, SplitFailingWhileItsLowerHalfIsWrittenLeavesNeitherHalf)
{
    // The trigger rejects lower-half rows alone, so the upper half can be written without
    // hindrance. That makes the test prove a rollback across both halves and not just a failed
    // first insert.
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION refuse_lower() RETURNS trigger AS $$ BEGIN "
                                 "RAISE EXCEPTION 'forced'; END $$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER refuse_lower BEFORE INSERT ON BorrowLoan FOR EACH ROW "
                                 "WHEN (NEW.ListType = 'SPCFDB') EXECUTE FUNCTION refuse_lower()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER refuse_lower BEFORE INSERT ON BorrowLoan "
                                 "WHEN NEW.ListType = 'SPCFDB' BEGIN SELECT RAISE(ABORT, 'forced'); END"));
    }
    auto [upper, lower] = splitHalves();
    // The exception type is left open; what counts is that the save does not end normally and that
    // nothing of it stays stored.
    EXPECT_ANY_THROW(saveSplit(upper, lower));
    EXPECT_EQ(rowCount(QStringLiteral("BorrowLoan"), QStringLiteral("Lsbz = 1")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);
    EXPECT_TRUE(upper->hasPendingChanges()) << "the typed lines stay to be saved again";
    EXPECT_TRUE(lower->hasPendingChanges());
}

TEST_P(BillEngineTest, BillMadeFromARegistrationLeavesNothingUnmarked)
{
    // A line as it looks when written but not yet part of a saved bill: Lsbz is 0 and no ListNo is
    // given.
    insertRow(db(), QStringLiteral("BorrowLoan"),
              {{QStringLiteral("ListType"), QStringLiteral("TJDBD")}, {QStringLiteral("WareCode"), QStringLiteral("A")},
               {QStringLiteral("Numb"), 1.0}, {QStringLiteral("Lsbz"), 0}, {QStringLiteral("UnitSign"), 0},
               {QStringLiteral("OutStorageCode"), QStringLiteral("01")},
               {QStringLiteral("ComeStorageCode"), QStringLiteral("02")}});
    DataSet &lines = newBill(BillLines::BorrowLoan, QStringLiteral("TJDBD"));
    EXPECT_EQ(lines.recordCount(), 1); // the written but unconfirmed line comes back
    window.cameRoom = QStringLiteral("02");
    typeLine(lines, "A", 2);
    ASSERT_TRUE(save(lines, 11, 0, 5));
    // The save has to number and mark the line that was already in the table along with the typed
    // one. If it stayed at Lsbz = 0, it would turn up again in the next new bill.
    EXPECT_EQ(rowCount(QStringLiteral("BorrowLoan"), QStringLiteral("Lsbz = 0")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("BorrowLoan"), QStringLiteral("ListNo = 1")), 2);
    EXPECT_TRUE(newBill(BillLines::BorrowLoan, QStringLiteral("TJDBD")).isEmpty());
}

TEST_P(BillEngineTest, MoneyBillIsNotCheckedAndKeepsItsNumberWhenEdited)
{
    DataSet &lines = newBill(BillLines::Getpayment, QStringLiteral("SKD"));
    lines.append();
    // The line has neither ware nor quantity, which would stop a sale. A money bill skips the line
    // check, so it is stored and the ledger stays untouched.
    lines.setValue(QStringLiteral("InOutMode"), QStringLiteral("1001"));
    lines.setValue(QStringLiteral("PaymentAndTax"), money("100"));
    ASSERT_TRUE(save(lines, 31));
    EXPECT_EQ(window.checks, 0);
    EXPECT_EQ(NewBillNo, 1);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);

    draftBox.setEnabled(false);
    OpenBillLines(QStringLiteral("UnitSign = 0 And ListNo = 1 And ListType = 'SKD'"), lines);
    // No line is appended, so this changes the stored one, and the save must update it under
    // number 1 without drawing a new number.
    lines.setValue(QStringLiteral("PaymentAndTax"), money("120"));
    ASSERT_TRUE(save(lines, 31, 0, 2, 1));
    EXPECT_EQ(maxNo(31), 1);
    EXPECT_EQ(moneyAt(db(), QStringLiteral("SELECT PaymentAndTax FROM Getpayment WHERE ListNo = 1")), money("120"));
}

// Two workstations saving bills of one kind at the same moment get distinct,
// consecutive numbers.
TEST_P(BillEngineTest, ConcurrentSavesGetDistinctNumbers)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 20;
    // Sized before the threads start, so each appends to its own inner vector and the outer one
    // never changes under them.
    std::vector<std::vector<int>> numbers(Threads);
    const std::vector<std::string> errors = testDb().runOnConnections(Threads, [&](int t, Connection &connection) {
        for (int i = 0; i < PerThread; ++i)
            numbers[t].push_back(TakeBillNumber(connection, SaleCounter));
    });
    // The set drops duplicates, so 80 entries mean that no number was given twice. With 80 also
    // the highest, the numbers are exactly 1 to 80, without a gap.
    std::set<int> all;
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(errors[t], "");
        all.insert(numbers[t].begin(), numbers[t].end());
    }
    EXPECT_EQ(all.size(), size_t(Threads * PerThread));
    EXPECT_EQ(*all.rbegin(), Threads * PerThread);
    EXPECT_EQ(maxNo(SaleCounter), Threads * PerThread);
    EXPECT_THROW(TakeBillNumber(db(), 999), platform::DatabaseError);
}

TEST_P(BillEngineTest, CopiedLinesReplaceTheModifiedDraftOnlyWhenSaved)
{
    // Sale 3 (formal) is the source; return 1 is a stored draft of one line.
    insertRow(db(), QStringLiteral("SellFade"),
              {{QStringLiteral("ListType"), QStringLiteral("XSD")}, {QStringLiteral("ListNo"), 3},
               {QStringLiteral("WareCode"), QStringLiteral("A")}, {QStringLiteral("Numb"), 4.0},
               {QStringLiteral("ExTaxPrice"), QStringLiteral("8.5")}, {QStringLiteral("Sign"), QStringLiteral("1")},
               {QStringLiteral("Lsbz"), 1}, {QStringLiteral("Id"), 7}});
    insertRow(db(), QStringLiteral("SellFade"),
              {{QStringLiteral("ListType"), QStringLiteral("XSTHD")}, {QStringLiteral("ListNo"), 1},
               {QStringLiteral("WareCode"), QStringLiteral("L")}, {QStringLiteral("Numb"), 1.0},
               {QStringLiteral("Sign"), QStringLiteral("D1")}, {QStringLiteral("Lsbz"), 1}});
    window.BillListType = QStringLiteral("XSTHD");
    window.sourceNo = QStringLiteral("3");
    DataSet &lines = BillLineDatasets().TblSellFade;
    // The columns to be copied. Id, Cost and Sign are not among them, so the source's identity and
    // its formal mark stay behind.
    const QString fields = QStringLiteral("WareCode,Address,Numb,AgioRate,ValidDate,UsefulLife,BatchNumb,ExTaxPrice");
    CopySourceBillLines(fields, QStringLiteral("SellFade"), lines, QStringLiteral("XSTHD"), QStringLiteral("XSD"), 1, 3, 2, 0);
    // Adds one for a line still being edited, so the check holds whether the copy leaves its line
    // posted or open.
    EXPECT_EQ(lines.recordCount() + (lines.isEditing() ? 1 : 0), 1);
    EXPECT_EQ(window.columnExits, 1);
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("Numb")).asFloat(), 4);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("ExTaxPrice")).asCurrency(), money("8.5"));
    // Closing without saving leaves the draft as it was.
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("ListType = 'XSTHD' AND WareCode = 'L'")), 1);

    draftBox.setEnabled(false);
    // The return stays a draft: its line is replaced in the table, but this save is not to post
    // it.
    PostSkipFlag = true;
    ASSERT_TRUE(save(lines, 8, 0, 2, 1));
    const auto rows = db().select(QStringLiteral("SELECT WareCode, Numb FROM SellFade WHERE ListType = 'XSTHD' AND ListNo = 1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), QLatin1String("A"));
    EXPECT_DOUBLE_EQ(rows[0].value(1).toDouble(), 4);
}

TEST_P(BillEngineTest, RepostOfARedCopyGivesTheParcelBack)
{
    // The parcel received 8 pieces, of which 3 are already marked as gone out.
    insertRow(db(), QStringLiteral("StockFade"),
              {{QStringLiteral("Id"), 40}, {QStringLiteral("ListType"), QStringLiteral("JHD")},
               {QStringLiteral("WareCode"), QStringLiteral("L")}, {QStringLiteral("Numb"), 8.0},
               {QStringLiteral("OutNumber"), 3.0}});
    // A red copy of a sale: quantity and cost are negative, and BatchNo with PTblName points back
    // to parcel 40 in StockFade.
    insertRow(db(), QStringLiteral("SellFade"),
              {{QStringLiteral("Id"), 41}, {QStringLiteral("ListType"), QStringLiteral("XSD")},
               {QStringLiteral("ListNo"), 9}, {QStringLiteral("WareCode"), QStringLiteral("L")},
               {QStringLiteral("StorageCode"), QStringLiteral("01")}, {QStringLiteral("Numb"), -3.0},
               {QStringLiteral("Cost"), QStringLiteral("-18")}, {QStringLiteral("BatchNo"), 40},
               {QStringLiteral("PTblName"), QStringLiteral("StockFade")}, {QStringLiteral("UnitSign"), 3}});
    RepostBillStock(db(), QStringLiteral("SellFade"), QStringLiteral("XSD"), 9);
    // Posting -3 as an outflow lowers OutNumber from 3 to 0 and raises the ledger by 3.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = 40")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(ledgerQuantity("L"), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Id FROM SellFade WHERE ListNo = 9")).toInt(), 41);
    EXPECT_FALSE(Reposting);

    // No SellFade row has this kind, so the ledger must stay at 3 and not take in bill 9 a second
    // time.
    RepostBillStock(db(), QStringLiteral("SellFade"), QStringLiteral("JCZXSD"), 9);
    EXPECT_DOUBLE_EQ(ledgerQuantity("L"), 3);
}

TEST_P(BillEngineTest, RepostOfASplitBillPostsEachHalfByItsRoom)
{
    // Each kind comes once with the room it needs and once without. The last line names room 01 on
    // the side that a lower half does not use, which must not count as its room.
    for (const auto &[kind, out, come] : {std::tuple{"SPCFDA", "01", ""}, std::tuple{"SPCFDA", "", ""},
                                          std::tuple{"SPCFDB", "", "02"}, std::tuple{"SPCFDB", "01", ""}}) {
        insertRow(db(), QStringLiteral("BorrowLoan"),
                  {{QStringLiteral("ListType"), QString::fromLatin1(kind)}, {QStringLiteral("ListNo"), 4},
                   {QStringLiteral("WareCode"), QStringLiteral("A")}, {QStringLiteral("Numb"), 2.0},
                   {QStringLiteral("OutStorageCode"), QString::fromLatin1(out)},
                   {QStringLiteral("ComeStorageCode"), QString::fromLatin1(come)}});
    }
    RepostBillStock(db(), QStringLiteral("BorrowLoan"), QStringLiteral("SPCFD"), 4);
    // Only the first line may move room 01. Had the last one been posted there too, the quantity
    // would differ from -2.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Numb FROM TblNearCost WHERE StorageCode = '01'")).toDouble(), -2);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Numb FROM TblNearCost WHERE StorageCode = '02'")).toDouble(), 2);
    // The two lines without a usable room must not leave ledger rows under an empty room code
    // either.
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 2);
}

TEST_P(BillEngineTest, DecliningTheFirstPostingEndsTheSave)
{
    SystemActivated = false;
    platform::PromptSeam::queueAnswer(2);
    EXPECT_THROW(ConfirmFirstPosting(db()), platform::SilentAbort);
    EXPECT_FALSE(SystemActivated);
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList{QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？")});
    // Only the stored flag is raised here while SystemActivated is still false, so the function
    // has to read the database and bring the variable into line.
    db().exec(QStringLiteral("UPDATE SysData SET SysActived = 1"));
    ConfirmFirstPosting(db()); // asks nothing once the stored flag is set
    EXPECT_TRUE(SystemActivated);
}

INSTANTIATE_ON_BOTH_BACKENDS(BillEngineTest);
