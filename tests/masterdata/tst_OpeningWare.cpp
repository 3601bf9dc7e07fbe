/*
 * Checks how a ware's opening entry is put together from scratch parcels and stored. Parcels wait
 * in InitWareBatchFz under a workstation's name; checkWareEntry judges them together with the
 * chosen key, and saveWareEntry writes the entry to Initializtion and its parcels to
 * InitWareBatch. loadScratchParcels goes the other way, so editing means load, change, check and
 * save. The tests use two desks to show that one workstation's rows are left alone by the other's
 * work. The code fields, shelf lives and shown names of the entry are covered as well.
 */
#include "tst_OpeningFixture.h"

#include "masterdata/OpeningWare.h"

using namespace masterdata;

namespace {

class OpeningWareTest : public OpeningTest
{
protected:
    const OpeningCategory &stock = *openingCategory(QStringLiteral("StorageWare"));
    const OpeningCategory &borrowed = *openingCategory(QStringLiteral("BorrowWare"));
    const QString desk1 = QStringLiteral("desk1");
    const QString desk2 = QStringLiteral("desk2");

    void SetUp() override
    {
        OpeningTest::SetUp();
        addMasterRows();
    }

    // The parcels of an entry as "batch quantity amount", in id order.
    QStringList parcelsOf(const OpeningCategory &category, const OpeningKey &key)
    {
        QStringList rows;
        // The partner goes through codeText because a key without one holds a null text, and a SQL
        // comparison with NULL matches no row.
        for (const auto &row : db().select(QStringLiteral("SELECT BatchNumber, InitNumber, InitMoney FROM InitWareBatch "
                                                          "WHERE Type = ? AND WareCode = ? AND StoreRoomCode = ? "
                                                          "AND CorpCode = ? ORDER BY ID"),
                                           {category.type, key.code, key.storeRoomCode, codeText(key.corpCode)}))
            rows << QStringLiteral("%1 %2 %3")
                        .arg(row.value(0).toString())
                        .arg(row.value(1).toDouble())
                        .arg(platform::Currency::fromVariant(row.value(2)).toString(2));
        return rows;
    }
};

TEST_P(OpeningWareTest, SaveDerivesTheEntryFromItsParcelsAndDropsTheBlankOne)
{
    // Parcel 13 has no batch, quantity or amount: it is the blank row that the save must drop. The
    // entry's figures come from the other two: 10 + 30 = 40 pieces, 25 + 105 = 130 in money, and
    // 130 / 40 = 3.25 as the price.
    addScratchParcels(desk1, {{11, "B1", 10, "2.50", "25.00"}, {12, "B2", 30, "3.50", "105.00"}, {13, "", 0, "0", "0"}});
    addScratchParcels(desk2, {{14, "X", 5, "1", "5"}});
    const OpeningKey key{QStringLiteral("W1"), QStringLiteral("01"), {}};
    ASSERT_EQ(checkWareEntry(db(), desk1, stock, key, false, {}), WareEntryProblem::None);
    // The last argument tells whether the desk's scratch rows are emptied after the save. With
    // false, B1 and B2 stay there and only the blank parcel is gone, which leaves 2.
    saveWareEntry(db(), desk1, stock, key, false, {}, false);

    const auto rows = db().select(QStringLiteral("SELECT Num, Price, Qian, CorpCode FROM Initializtion "
                                                 "WHERE Type = 'StorageWare' AND Code = 'W1' AND StoreRoomCode = '01'"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].value(0).toDouble(), 40);
    EXPECT_EQ(platform::Currency::fromVariant(rows[0].value(1)), money("3.25"));
    EXPECT_EQ(platform::Currency::fromVariant(rows[0].value(2)), money("130"));
    EXPECT_EQ(rows[0].value(3).toString(), QString());
    EXPECT_EQ(parcelsOf(stock, key), QStringList({QStringLiteral("B1 10 25.00"), QStringLiteral("B2 30 105.00")}));
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE ComputerName = 'desk1'")), 2) << "kept for the dialog";
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE ComputerName = 'desk2'")), 1) << "another desk's parcels";
    // Saving marks the ware and the store room as used.
    for (const char *used : {"SELECT UsedFlag FROM WareFile WHERE WareCode = 'W1'",
                             "SELECT UsedFlag FROM StoreRoomFile WHERE StoreRoomCode = '01'"})
        EXPECT_EQ(number(QString::fromLatin1(used)), 1) << used;

    // Saving for the next entry empties this desk's scratch rows.
    const OpeningKey next{QStringLiteral("W2"), QStringLiteral("01"), {}};
    addScratchParcels(desk1, {{15, "B3", 4, "1.25", "5.00"}});
    // The first save kept these two in the scratch table. Left there, they would be saved as
    // parcels of W2 along with B3.
    db().exec(QStringLiteral("DELETE FROM InitWareBatchFz WHERE ID IN (11, 12)"));
    saveWareEntry(db(), desk1, stock, next, false, {}, true);
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE ComputerName = 'desk1'")), 0);
    EXPECT_EQ(parcelsOf(stock, next), QStringList{QStringLiteral("B3 4 5.00")});
    EXPECT_EQ(parcelsOf(stock, key).size(), 2) << "the first entry keeps its parcels";
}

// Each row breaks one condition or shows a case that passes. The ware and the room are needed in
// both categories tried here, the partner for borrowed wares but not for stock. An entry counts as
// a duplicate when its key is taken by an entry other than the one being edited.
TEST_P(OpeningWareTest, ChecksRefuseInTheirOrder)
{
    db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode) VALUES "
                             "('StorageWare', 'W1', '01', ''), ('BorrowWare', 'W1', '01', 'C1')"));
    const OpeningKey w1r1{QStringLiteral("W1"), QStringLiteral("01"), {}};
    // No entry is stored for this room, so as the chosen key it is free, and as the former key it
    // stands for an entry moving away from room 02.
    const OpeningKey w1r2{QStringLiteral("W1"), QStringLiteral("02"), {}};
    struct Row
    {
        const char *name;
        bool parcels;
        const OpeningCategory *category;
        OpeningKey chosen;
        bool editing;
        OpeningKey former;
        WareEntryProblem problem;
    } rows[] = {
        {"only a blank parcel", false, &stock, w1r2, false, {}, WareEntryProblem::NoParcels},
        {"no ware", true, &stock, {{}, QStringLiteral("01"), {}}, false, {}, WareEntryProblem::NoWare},
        {"no store room", true, &stock, {QStringLiteral("W1"), {}, {}}, false, {}, WareEntryProblem::NoStoreRoom},
        {"no partner", true, &borrowed, w1r1, false, {}, WareEntryProblem::NoPartner},
        {"same ware and room", true, &stock, w1r1, false, {}, WareEntryProblem::Duplicate},
        {"editing itself", true, &stock, w1r1, true, w1r1, WareEntryProblem::None},
        {"moved onto another entry", true, &stock, w1r1, true, w1r2, WareEntryProblem::Duplicate},
        {"moved to a free room", true, &stock, w1r2, true, w1r1, WareEntryProblem::None},
        {"other partner", true, &borrowed, {QStringLiteral("W1"), QStringLiteral("01"), QStringLiteral("C2")}, false,
         {}, WareEntryProblem::None},
        {"same partner", true, &borrowed, {QStringLiteral("W1"), QStringLiteral("01"), QStringLiteral("C1")}, false,
         {}, WareEntryProblem::Duplicate},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each case from an empty scratch table; otherwise ids 20 and 21 would be inserted
        // again and B1 would remain for the cases after it.
        db().exec(QStringLiteral("DELETE FROM InitWareBatchFz"));
        // The blank parcel is present in every case, and it does not count as one: alone it gives
        // NoParcels.
        addScratchParcels(desk1, {{20, "", 0, "0", "0"}});
        if (row.parcels)
            addScratchParcels(desk1, {{21, "B1", 2, "1", "2"}});
        EXPECT_EQ(checkWareEntry(db(), desk1, *row.category, row.chosen, row.editing, row.former), row.problem);
    }
}

// An edited entry is found by its former key and written under the new one. Nothing may stay
// behind under room 01, neither the entry nor its parcels.
TEST_P(OpeningWareTest, MovingAnEditedEntryToAnotherRoomMovesItsParcels)
{
    const OpeningKey before{QStringLiteral("W1"), QStringLiteral("01"), QStringLiteral("C1")};
    const OpeningKey after{QStringLiteral("W1"), QStringLiteral("02"), QStringLiteral("C1")};
    addScratchParcels(desk1, {{31, "B1", 10, "2", "20"}});
    saveWareEntry(db(), desk1, borrowed, before, false, {}, true);

    // The first save emptied the scratch rows, so B1 has to be loaded back before the edit.
    // Without this the save would find B2 alone and store 5 pieces instead of 10 + 5 = 15.
    loadScratchParcels(db(), desk1, borrowed, before);
    addScratchParcels(desk1, {{32, "B2", 5, "2", "10"}});
    ASSERT_EQ(checkWareEntry(db(), desk1, borrowed, after, true, before), WareEntryProblem::None);
    saveWareEntry(db(), desk1, borrowed, after, true, before, false);

    EXPECT_EQ(parcelsOf(borrowed, before), QStringList());
    EXPECT_EQ(parcelsOf(borrowed, after), QStringList({QStringLiteral("B1 10 20.00"), QStringLiteral("B2 5 10.00")}));
    EXPECT_EQ(count(QStringLiteral("Initializtion")), 1);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Num FROM Initializtion WHERE StoreRoomCode = '02'")).toDouble(),
                     15);
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM CorpFile WHERE CorpCode = 'C1'")), 1);
}

// The save runs as an edit although no entry is stored under the former key, as happens when
// another desk deletes it while the dialog is open. The entry must then be inserted, not silently
// lost by an update that matches no row.
TEST_P(OpeningWareTest, AnEntryDeletedMeanwhileIsWrittenAgainWithItsParcels)
{
    const OpeningKey key{QStringLiteral("W2"), QStringLiteral("01"), {}};
    addScratchParcels(desk1, {{41, "B1", 3, "2", "6"}});
    saveWareEntry(db(), desk1, stock, key, true, key, false);
    EXPECT_EQ(count(QStringLiteral("Initializtion WHERE Code = 'W2'")), 1);
    EXPECT_EQ(parcelsOf(stock, key), QStringList{QStringLiteral("B1 3 6.00")});
}

TEST_P(OpeningWareTest, LoadingAnEntryReplacesLeftoversAndTwoDesksMayShowTheSameEntry)
{
    const OpeningKey key{QStringLiteral("W1"), QStringLiteral("01"), {}};
    addScratchParcels(desk1, {{51, "B1", 10, "2.5", "25"}, {52, "B2", 30, "3.5", "105"}});
    saveWareEntry(db(), desk1, stock, key, false, {}, true);
    // Stands for a row left over from a dialog that never closed properly; loading must clear it
    // before it brings in the stored parcels.
    addScratchParcels(desk1, {{53, "crash", 1, "1", "1"}});

    loadScratchParcels(db(), desk1, stock, key);
    loadScratchParcels(db(), desk2, stock, key);
    for (const QString &desk : {desk1, desk2}) {
        QStringList batches;
        // Both desks must get the stored ids 51 and 52, so an id can occur once for each desk in
        // the scratch table. The suffix " keyed" would appear if a loaded row carried a Type;
        // scratch rows must not.
        for (const auto &row : db().select(QStringLiteral("SELECT BatchNumber, ID, Type FROM InitWareBatchFz "
                                                          "WHERE ComputerName = ? ORDER BY ID"),
                                           {desk}))
            batches << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString()
                    + (row.value(2).isNull() ? QString() : QStringLiteral(" keyed"));
        EXPECT_EQ(batches, QStringList({QStringLiteral("B1/51"), QStringLiteral("B2/52")})) << desk.toStdString();
    }
    // An empty key has no stored parcels, so loading it just clears this desk's rows, and desk2
    // keeps its two.
    loadScratchParcels(db(), desk1, stock, {});
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE ComputerName = 'desk1'")), 0);
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE ComputerName = 'desk2'")), 2);
}

// An accepted code gives the record's name, a refused one an empty text. The stopped ware, the
// category, the unknown code and the empty code are refused alike. Cash and bank fields also look
// at the subject's kind: 1002 of kind B passes, while 1122 of kind C is refused there but accepted
// as a plain subject.
TEST_P(OpeningWareTest, CodeFieldsAcceptOnlyRecordsInUse)
{
    struct Row
    {
        OpeningCodeKind kind;
        const char *code;
        const char *shown;
    } rows[] = {
        {OpeningCodeKind::Ware, "W1", "阿莫西林"},
        {OpeningCodeKind::Ware, "W9", ""}, // stopped
        {OpeningCodeKind::Ware, "0", ""},  // a category
        {OpeningCodeKind::Ware, "w1x", ""},
        {OpeningCodeKind::StoreRoom, "1_Shop", "门店柜台"},
        {OpeningCodeKind::Partner, "C1", "华北医药公司"},
        {OpeningCodeKind::Subject, "1122", "应收账款"},
        {OpeningCodeKind::CashBankSubject, "1122", ""},
        {OpeningCodeKind::CashBankSubject, "1002", "银行存款"},
        {OpeningCodeKind::Partner, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(acceptedCodeName(db(), row.kind, QString::fromLatin1(row.code)), QString::fromUtf8(row.shown));
    }
}

TEST_P(OpeningWareTest, ChoosingAWareGivesEveryParcelItsShelfLife)
{
    addScratchParcels(desk1, {{61, "B1", 1, "1", "1"}, {62, "B2", 1, "1", "1"}});
    addScratchParcels(desk2, {{63, "B3", 1, "1", "1"}});
    // The helper writes 24, which is also W1's shelf life. Setting 6 first makes sure that the
    // counts below come from applyWareShelfLife.
    db().exec(QStringLiteral("UPDATE InitWareBatchFz SET UsefulLife = 6"));
    applyWareShelfLife(db(), desk1, QStringLiteral("W2")); // no shelf life
    // W2's NULL shelf life is written as 0. The count spans both desks, so 2 also shows that
    // desk2's parcel was not touched.
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE UsefulLife = 0")), 2);
    applyWareShelfLife(db(), desk1, QStringLiteral("W1"));
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE UsefulLife = 24")), 2);
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz WHERE UsefulLife = 6 AND ComputerName = 'desk2'")), 1);
}

TEST_P(OpeningWareTest, AStoredEntryShowsTheNamesOfItsRecords)
{
    const OpeningKey stocked{QStringLiteral("W1"), QStringLiteral("01"), {}};
    const OpeningKey lent{QStringLiteral("W2"), QStringLiteral("02"), QStringLiteral("C1")};
    addScratchParcels(desk1, {{71, "B1", 1, "1", "1"}});
    saveWareEntry(db(), desk1, stock, stocked, false, {}, true);
    addScratchParcels(desk1, {{72, "B2", 1, "1", "1"}});
    saveWareEntry(db(), desk1, borrowed, lent, false, {}, true);

    // Puts the three names in one list, so that a single comparison covers ware, store room and
    // partner.
    const auto names = [this](const OpeningCategory &category, const OpeningKey &key) {
        const OpeningEntryNames shown = openingEntryNames(db(), category.type, key);
        return QStringList{shown.ware, shown.storeRoom, shown.partner};
    };
    EXPECT_EQ(names(stock, stocked), QStringList({"阿莫西林", "一号库", ""}));
    // The partner appears with its short name 华北 here, while the code field above gives the full
    // name 华北医药公司.
    EXPECT_EQ(names(borrowed, lent), QStringList({"板蓝根", "二号库", "华北"}));
    // Another category, another partner or no entry at all: nothing to show.
    EXPECT_EQ(names(borrowed, stocked), QStringList({"", "", ""}));
    // Partner C2 exists, but no entry is stored for it under this ware and room, so even the ware
    // and room names stay empty.
    EXPECT_EQ(names(borrowed, {lent.code, lent.storeRoomCode, QStringLiteral("C2")}), QStringList({"", "", ""}));
    // A record gone meanwhile leaves its field empty.
    db().exec(QStringLiteral("DELETE FROM StoreRoomFile WHERE StoreRoomCode = '02'"));
    // The entry itself is still there, so the names of the ware and the partner are shown without
    // the room's.
    EXPECT_EQ(names(borrowed, lent), QStringList({"板蓝根", "", "华北"}));
}

INSTANTIATE_ON_BOTH_BACKENDS(OpeningWareTest);

} // namespace
