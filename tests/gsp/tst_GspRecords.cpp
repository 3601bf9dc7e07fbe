/*
 * Checks the life of stored records at the level of the stores, without windows. A grid record is
 * a set of lines sharing number, shop, date and lister; a card is one head row with item rows in a
 * second table. Both are prepared in a scratch table, which the save functions read, and the
 * number is given out only at the save of a new record. The tests compare stored tables and
 * scratch after saves, loads, edits, deletes, a failed save and two saves at once.
 */
#include "gsp/GspCardStore.h"
#include "gsp/GspGridStore.h"
#include "tests/gsp/GspFixture.h"

#include "core/TempTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::db::Connection;

class GspRecords : public GspTest
{
protected:
    const GspRegister &qan() { return GspRegisterOf(QStringLiteral("QAN")); }
    // Creates the scratch table on the given connection and returns its name. The caller drops it
    // at the end of the test.
    QString scratchOf(Connection &connection, const GspRegister &reg)
    {
        QString scratch;
        CreateGspScratch(connection, reg, scratch);
        return scratch;
    }
    // A scratch line holds just the goods and the quantity. Number, shop, date and lister are
    // given to the save and are not in the line.
    static void addLine(Connection &connection, const QString &scratch, const char *ware, double numb)
    {
        connection.exec(QStringLiteral("INSERT INTO %1 (WareCode, WareNumb) VALUES (?, ?)").arg(scratch),
            { QString::fromLatin1(ware), numb });
    }
    // Number and shop are both needed: two shops can hold the same number.
    int storedLines(const QString &number, int shop)
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sMassAcceptNote WHERE GspType = 'QAN' AND GspNo = ? "
                                   "AND UnitSign = ?"),
                { number, shop })
            .toInt();
    }
};

TEST_P(GspRecords, ANewRecordTakesItsNumberAtTheSaveAndEmptiesTheScratch)
{
    const QString scratch = scratchOf(db(), qan());
    // Without lines there is nothing to save. The result is empty and no number is used up, as the
    // next save still gets serial 1.
    EXPECT_TRUE(
        SaveNewGspRecord(db(), qan(), scratch, 0, QStringLiteral("u1"), QStringLiteral("2024-03-05")).isEmpty());
    addLine(db(), scratch, "01001", 3);
    addLine(db(), scratch, "01002", 5);
    EXPECT_EQ(SaveNewGspRecord(db(), qan(), scratch, 0, QStringLiteral("u1"), QStringLiteral("2024-03-05")),
        QStringLiteral("QAN0000000001"));
    EXPECT_EQ(GspScratchLineCount(db(), scratch), 0);
    EXPECT_EQ(storedLines(QStringLiteral("QAN0000000001"), 0), 2);
    // Both lines carry the same head values, so reading the first row is enough.
    const auto row = db().select(QStringLiteral("SELECT HappenDate, GspLister, SendFlag FROM sMassAcceptNote"));
    EXPECT_EQ(row.front().value(0).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(row.front().value(1).toString(), QStringLiteral("u1"));
    EXPECT_EQ(row.front().value(2).toInt(), 0);
    DropTempTable(db(), scratch);
}

TEST_P(GspRecords, AnEditKeepsNumberShopDateAndListerAndReplacesTheLines)
{
    const QString scratch = scratchOf(db(), qan());
    addLine(db(), scratch, "01001", 3);
    const QString number
        = SaveNewGspRecord(db(), qan(), scratch, 1, QStringLiteral("u1"), QStringLiteral("2024-03-05"));
    // Marks the stored line with a 1, so that the 0 checked below proves that the edit wrote the
    // flag.
    db().exec(QStringLiteral("UPDATE sMassAcceptNote SET SendFlag = 1"));
    // The save emptied the scratch, so the stored line has to be loaded back before the edit. The
    // load returns the number of lines, and the steps below rely on that one line.
    ASSERT_EQ(LoadGspRecord(db(), qan(), scratch, number, 1), 1);
    addLine(db(), scratch, "01002", 7);
    SaveEditedGspRecord(db(), qan(), scratch, { number, 1, QStringLiteral("2024-03-05"), QStringLiteral("u1") });
    const auto rows = db().select(QStringLiteral("SELECT GspNo, UnitSign, HappenDate, GspLister, SendFlag FROM "
                                                 "sMassAcceptNote ORDER BY WareCode"));
    // One loaded line and one new line make two. Three would mean that the old stored line was
    // kept beside its rewritten copy.
    ASSERT_EQ(rows.size(), 2u);
    for (const auto &row : rows) {
        EXPECT_EQ(row.value(0).toString(), number);
        EXPECT_EQ(row.value(1).toInt(), 1);
        EXPECT_EQ(row.value(2).toString(), QStringLiteral("2024-03-05"));
        EXPECT_EQ(row.value(3).toString(), QStringLiteral("u1"));
        EXPECT_EQ(row.value(4).toInt(), 0);
    }
    // The scratch keeps the lines: the record stays loaded.
    EXPECT_EQ(GspScratchLineCount(db(), scratch), 2);
    DropTempTable(db(), scratch);
}

TEST_P(GspRecords, AFailedEditSaveLeavesTheStoredRecordAndTheScratchAsTheyWere)
{
    const QString scratch = scratchOf(db(), qan());
    addLine(db(), scratch, "01001", 3);
    const QString number
        = SaveNewGspRecord(db(), qan(), scratch, 0, QStringLiteral("u1"), QStringLiteral("2024-03-05"));
    ASSERT_EQ(LoadGspRecord(db(), qan(), scratch, number, 0), 1);
    // A head value for a column the table lacks makes the save fail half-way.
    EXPECT_ANY_THROW(SaveEditedGspRecord(db(), qan(), scratch, { number, 0, QStringLiteral("2024-03-05"), {} },
        { { QStringLiteral("NoSuchColumn"), 1 } }));
    // Whatever the save had already changed must be undone as a whole: the old line is stored
    // once, neither lost nor doubled, and the scratch still holds the line for another try.
    EXPECT_EQ(storedLines(number, 0), 1);
    EXPECT_EQ(GspScratchLineCount(db(), scratch), 1);
    DropTempTable(db(), scratch);
}

TEST_P(GspRecords, HeadValuesAreStoredInEveryLineAndComeBackOnLoad)
{
    const GspRegister &uut = GspRegisterOf(QStringLiteral("UUT"));
    const QString scratch = scratchOf(db(), uut);
    addLine(db(), scratch, "01001", 3);
    addLine(db(), scratch, "01002", 4);
    // The head values come as column and value pairs outside the scratch lines. The quote at the
    // end of one name would break the SQL if values were pasted into it.
    const QString number = SaveNewGspRecord(db(), uut, scratch, 0, {}, QStringLiteral("2024-03-05"),
        { { QStringLiteral("AcceptConclude"), QStringLiteral("王主任'") },
            { QStringLiteral("PersonnelWrite"), QStringLiteral("赵保管") } });
    EXPECT_EQ(number, QStringLiteral("UUT0000000001"));
    // Both lines must match, because a grid record has no head row of its own: its head values are
    // repeated in the lines.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sMassAcceptNote WHERE AcceptConclude = ? AND "
                                         "PersonnelWrite = ? AND GspType = 'UUT'"),
                      { QStringLiteral("王主任'"), QStringLiteral("赵保管") })
                  .toInt(),
        2);
    DropTempTable(db(), scratch);
}

TEST_P(GspRecords, DeletingARecordLeavesOtherShopsAndKindsAlone)
{
    const QString scratch = scratchOf(db(), qan());
    addLine(db(), scratch, "01001", 3);
    const QString head = SaveNewGspRecord(db(), qan(), scratch, 0, {}, QStringLiteral("2024-03-05"));
    addLine(db(), scratch, "01001", 4);
    const QString branch = SaveNewGspRecord(db(), qan(), scratch, 1, {}, QStringLiteral("2024-03-05"));
    // The rest of the test depends on equal numbers: a delete that looked at the number alone
    // would take the branch's record too.
    ASSERT_EQ(head, branch); // both shops start at 1
    // Loading first puts a line into the scratch, so the zero checked below shows that the delete
    // emptied it.
    LoadGspRecord(db(), qan(), scratch, head, 0);
    DeleteGspRecord(db(), qan(), scratch, head, 0);
    EXPECT_EQ(storedLines(head, 0), 0);
    EXPECT_EQ(storedLines(branch, 1), 1);
    EXPECT_EQ(GspScratchLineCount(db(), scratch), 0);
    DropTempTable(db(), scratch);
}

// Two workstations saving a record of one kind and shop at the same moment
// get consecutive numbers, and each record holds exactly its own lines.
TEST_P(GspRecords, ConcurrentSavesTakeConsecutiveNumbers)
{
    // Each worker has its own connection and its own scratch, named with desk0 or desk1, so the
    // number and the stored table are what they compete for.
    const auto errors = testDb().runOnConnections(2, [this](int worker, Connection &connection) {
        QString scratch;
        CreateGspScratch(connection, qan(), scratch, QStringLiteral("desk%1").arg(worker));
        // Each worker uses one ware of its own, so lines that strayed into the other record would
        // show up as a second ware.
        for (int line = 0; line < 3; ++line)
            addLine(connection, scratch, worker == 0 ? "01001" : "01002", line + 1);
        SaveNewGspRecord(
            connection, qan(), scratch, 0, QStringLiteral("w%1").arg(worker), QStringLiteral("2024-03-05"));
        DropTempTable(connection, scratch);
    });
    // A failure inside a worker comes back as text; an empty text means that its save went
    // through.
    for (const std::string &error : errors)
        EXPECT_EQ(error, "");
    // Which worker gets which number is left open. Required are serials 1 and 2, three lines in
    // each record and a single ware in each, which rules out shared numbers and mixed lines.
    const auto rows
        = db().select(QStringLiteral("SELECT GspNo, COUNT(*), COUNT(DISTINCT WareCode) FROM sMassAcceptNote "
                                     "GROUP BY GspNo ORDER BY GspNo"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("QAN0000000001"));
    EXPECT_EQ(rows[1].value(0).toString(), QStringLiteral("QAN0000000002"));
    for (const auto &row : rows) {
        EXPECT_EQ(row.value(1).toInt(), 3);
        EXPECT_EQ(row.value(2).toInt(), 1);
    }
}

// Cards keep their head in sGaugeCheckFile and their rows in sGaugeCheckFileItem. The rows belong
// to a card by number and shop together, the shop being in EnterpriseID.
class GspCards : public GspTest
{
protected:
    const GspRegister &gcf() { return GspRegisterOf(QStringLiteral("GCF")); }
    // The scratch name starts empty and is filled in by CreateGspItemScratch. The test that asks
    // for the items drops the table itself.
    GspCardItems items()
    {
        GspCardItems cardItems { QStringLiteral("sGaugeCheckFileItem"), {} };
        CreateGspItemScratch(db(), cardItems.table, cardItems.scratch);
        return cardItems;
    }
    void addRow(const GspCardItems &cardItems, const char *recordNo)
    {
        // The number stays empty here, since a new card has none before its save. The save puts
        // the card's number on the stored rows.
        db().exec(QStringLiteral("INSERT INTO %1 (HappenDate, RecordNo, GspNo) VALUES ('2024-03-01', ?, '')")
                      .arg(cardItems.scratch),
            { QString::fromLatin1(recordNo) });
    }
    int rowsOf(const QString &number, int shop)
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sGaugeCheckFileItem WHERE GspNo = ? AND EnterpriseID = ?"),
                { number, shop })
            .toInt();
    }
};

TEST_P(GspCards, ADeletedCardTakesItsRowsAlongAndItsNumberIsFreeAgain)
{
    const GspCardItems cardItems = items();
    for (const char *no : { "R1", "R2", "R3" })
        addRow(cardItems, no);
    const QString number = SaveNewGspCard(db(), gcf(), { { QStringLiteral("WareName"), QStringLiteral("天平") } }, 0,
        QStringLiteral("u1"), QStringLiteral("2024-03-05"), cardItems);
    EXPECT_EQ(rowsOf(number, 0), 3);
    DeleteGspCard(db(), gcf(), number, 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sGaugeCheckFileItem")).toInt(), 0);
    // A card save leaves its scratch rows in place, unlike the grid save. Without this delete the
    // second card would store R1 to R3 again.
    db().exec(QStringLiteral("DELETE FROM %1").arg(cardItems.scratch));
    const QString next = SaveNewGspCard(db(), gcf(), { { QStringLiteral("WareName"), QStringLiteral("量筒") } }, 0, {},
        QStringLiteral("2024-03-06"), cardItems);
    // The new number follows the largest one stored. With the only card deleted that is serial 1
    // again, so rows left behind by the delete would now turn up under the new card.
    EXPECT_EQ(next, number);
    EXPECT_EQ(rowsOf(next, 0), 0);
    DropTempTable(db(), cardItems.scratch);
}

TEST_P(GspCards, AnEditRewritesTheHeadAndTheRowsOfItsOwnShopOnly)
{
    const GspCardItems cardItems = items();
    addRow(cardItems, "R1");
    const QString head = SaveNewGspCard(db(), gcf(), { { QStringLiteral("WareName"), QStringLiteral("天平") } }, 0, {},
        QStringLiteral("2024-03-05"), cardItems);
    // R1 is still in the scratch, so this card stores a row of its own with the same text.
    const QString branch = SaveNewGspCard(db(), gcf(), { { QStringLiteral("WareName"), QStringLiteral("砝码") } }, 1,
        {}, QStringLiteral("2024-03-05"), cardItems);
    ASSERT_EQ(head, branch);
    db().exec(QStringLiteral("UPDATE sGaugeCheckFile SET SendFlag = 1"));
    // Loading replaces the scratch rows instead of adding to them: the branch's R1 and the new R2
    // make the two rows expected below, not three.
    LoadGspCardItems(db(), cardItems, branch, 1);
    addRow(cardItems, "R2");
    // The name is given with blanks around it and must come back trimmed. An empty text must be
    // stored as NULL, which the CheckCorp check below tells from an empty string.
    SaveEditedGspCard(db(), gcf(), branch, 1,
        { { QStringLiteral("WareName"), QStringLiteral(" 砝码组 ") }, { QStringLiteral("CheckCorp"), QString() } },
        cardItems);
    const auto card = LoadGspCard(db(), gcf(), branch, 1,
        { QStringLiteral("WareName"), QStringLiteral("CheckCorp"), QStringLiteral("SendFlag") });
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->value(QStringLiteral("WareName")).toString(), QStringLiteral("砝码组"));
    EXPECT_TRUE(card->value(QStringLiteral("CheckCorp")).isNull());
    EXPECT_EQ(card->value(QStringLiteral("SendFlag")).toInt(), 0);
    EXPECT_EQ(rowsOf(branch, 1), 2);
    // The head store's card has the same number, so its single row shows that the rewrite was
    // limited to shop 1.
    EXPECT_EQ(rowsOf(head, 0), 1);
    DropTempTable(db(), cardItems.scratch);
}

TEST_P(GspCards, SavingACardThatIsGoneSaysSo)
{
    // No card was stored, so there is nothing to update. The save has to throw here, or the user
    // would believe that the edit was kept.
    EXPECT_THROW(SaveEditedGspCard(db(), gcf(), QStringLiteral("GCF0000000001"), 0,
                     { { QStringLiteral("WareName"), QStringLiteral("天平") } }),
        platform::AppError);
}

INSTANTIATE_ON_BOTH_BACKENDS(GspRecords);
INSTANTIATE_ON_BOTH_BACKENDS(GspCards);

} // namespace
