/*
 * Checks the lists, the title-click sorting, the deletion and the read-only rule of the opening
 * balances. The fixture puts eight entries in six categories and two ware parcels on top of the
 * shared master rows. The list and delete tests turn a type name into its category with
 * openingCategory and hand that to the SQL builder or to the delete. The expected counts follow
 * from these seeds, so a row added to the setup changes them.
 */
#include "tst_OpeningFixture.h"

#include "masterdata/OpeningEntries.h"

using namespace masterdata;

namespace {

class OpeningEntriesTest : public OpeningTest
{
protected:
    void SetUp() override
    {
        OpeningTest::SetUp();
        addMasterRows();
        // The entry GONE names a ware without a master row: it counts in the table but must stay
        // out of the list.
        db().exec(QStringLiteral(
            "INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Num, Price, Qian, MoneyOut) VALUES "
            "('StorageWare', 'W1', '01', '', 40, 3.25, 130, NULL), ('StorageWare', 'W2', '02', '', 2, 1, 2, NULL), "
            "('BorrowWare', 'W1', '01', 'C1', 5, 2, 10, NULL), ('LoanWare', 'W2', '01', 'C2', 1, 3, 3, NULL), "
            "('OughtInOut', 'C1', '', '', NULL, NULL, 500, 120.5), ('CashBank', '1001', '', '', NULL, NULL, -8, NULL), "
            "('CostWait', '1122', '', '', NULL, NULL, 60, NULL), ('StorageWare', 'GONE', '01', '', 1, 1, 1, NULL)"));
        db().exec(QStringLiteral("INSERT INTO InitWareBatch (Type, StoreRoomCode, WareCode, CorpCode, ID, InitNumber) "
                                 "VALUES ('StorageWare', '01', 'W1', '', 1, 40), ('BorrowWare', '01', 'W1', 'C1', 2, 5)"));
    }

    // The rows of a category's list, each as its columns joined with "|".
    QStringList listed(const QString &type, const QString &order = QStringLiteral(" ORDER BY 1"))
    {
        // The result is dereferenced at once, so type must name a known category.
        const OpeningCategory &category = *openingCategory(type);
        QStringList rows;
        for (const auto &row : db().select(openingListSql(category, order), {type})) {
            QStringList values;
            // These columns are compared as numbers, so 3.25 and 3.2500 give the same text
            // whichever backend returns them. Field names are matched in lower case for the same
            // reason.
            static const QStringList numbers{QStringLiteral("price"), QStringLiteral("num"), QStringLiteral("qian"),
                                             QStringLiteral("moneyout")};
            for (int i = 0; i < row.count(); ++i) {
                const QVariant value = row.value(i);
                values << (numbers.contains(row.fieldName(i).toLower()) ? QString::number(value.toDouble())
                                                                        : value.toString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
};

TEST_P(OpeningEntriesTest, ListsShowTheColumnsOfTheirCategoryAndOnlyEntriesWithTheirMasterRows)
{
    // Column 1 is the room's name, so the default order puts 一号库 before 二号库.
    EXPECT_EQ(listed(QStringLiteral("StorageWare")),
              QStringList({QStringLiteral("一号库|W1|阿莫西林|3.25|40|130|01"), QStringLiteral("二号库|W2|板蓝根|1|2|2|02")}));
    EXPECT_EQ(listed(QStringLiteral("BorrowWare")), QStringList{QStringLiteral("一号库|W1|阿莫西林|华北医药公司|2|5|10|01|C1")});
    EXPECT_EQ(listed(QStringLiteral("LoanWare")), QStringList{QStringLiteral("一号库|W2|板蓝根|东方药业|3|1|3|01|C2")});
    EXPECT_EQ(listed(QStringLiteral("OughtInOut")), QStringList{QStringLiteral("C1|华北医药公司|500|120.5")});
    EXPECT_EQ(listed(QStringLiteral("CashBank")), QStringList{QStringLiteral("1001|现金|-8")});
    EXPECT_EQ(listed(QStringLiteral("CostWait")), QStringList{QStringLiteral("1122|应收账款|60")});
    EXPECT_EQ(listed(QStringLiteral("FixedAssets")), QStringList());
}

// A click on the column already sorted ascending turns it to descending. A click on another column
// starts ascending, even when the old order was descending: from column 2 DESC, a click on 5 gives
// plain 5. The mark shows the new direction, not the old one.
TEST_P(OpeningEntriesTest, TitleClicksSortAscendingThenDescending)
{
    struct Row
    {
        const char *order;
        int position;
        const char *next;
        const char *mark;
    } rows[] = {
        {" ORDER BY 1", 1, " ORDER BY 1 DESC", "▼"},
        {" ORDER BY 1 DESC", 1, " ORDER BY 1", "▲"},
        {" ORDER BY 1", 2, " ORDER BY 2", "▲"},
        {" ORDER BY 2 DESC", 5, " ORDER BY 5", "▲"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.order);
        QString mark;
        EXPECT_EQ(nextOpeningOrder(QString::fromLatin1(row.order), row.position, &mark), QString::fromLatin1(row.next));
        EXPECT_EQ(mark, QString::fromUtf8(row.mark));
    }
    const QStringList descending = listed(QStringLiteral("StorageWare"), QStringLiteral(" ORDER BY 2 DESC"));
    ASSERT_EQ(descending.size(), 2);
    // Column 2 is the ware code, so W2 comes before W1 here; the bars make sure a whole column
    // matched.
    EXPECT_TRUE(descending[0].contains(QStringLiteral("|W2|")));
}

// The rows work on the same tables one after the other, so their order matters: 8 entries become
// 7, stay 7 for a partner without such an entry, then go to 6, 5, 5 and 4. The 2 parcels become 1
// and then 0.
TEST_P(OpeningEntriesTest, DeletingRemovesTheEntryAndOnlyAWareEntrysOwnParcels)
{
    struct Row
    {
        const char *type;
        OpeningKey key;
        int entriesLeft;
        int parcelsLeft;
    } rows[] = {
        {"StorageWare", {QStringLiteral("W1"), QStringLiteral("01"), {}}, 7, 1},
        {"BorrowWare", {QStringLiteral("W1"), QStringLiteral("01"), QStringLiteral("C2")}, 7, 1}, // another partner
        {"BorrowWare", {QStringLiteral("W1"), QStringLiteral("01"), QStringLiteral("C1")}, 6, 0},
        {"OughtInOut", {QStringLiteral("C1"), {}, {}}, 5, 0},
        {"CashBank", {QStringLiteral("1122"), {}, {}}, 5, 0}, // the code is a CostWait entry
        {"CostWait", {QStringLiteral("1122"), {}, {}}, 4, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        deleteOpeningEntry(db(), *openingCategory(QString::fromLatin1(row.type)), row.key);
        EXPECT_EQ(count(QStringLiteral("Initializtion")), row.entriesLeft);
        EXPECT_EQ(count(QStringLiteral("InitWareBatch")), row.parcelsLeft);
    }
}

TEST_P(OpeningEntriesTest, OpeningBalancesAreReadOnlyOnceActivatedOrAtABranch)
{
    struct Row
    {
        bool activated;
        int unitSign;
        bool readOnly;
    } rows[] = {{false, 0, false}, {true, 0, true}, {false, 2, true}};
    // Either condition is enough: an activated set at the head store is read-only, and so is a set
    // not yet activated at a unit whose sign is not 0.
    for (const Row &row : rows) {
        SystemActivated = row.activated;
        CurrentUnitSign = row.unitSign;
        EXPECT_EQ(OpeningReadOnly(), row.readOnly) << row.activated << row.unitSign;
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(OpeningEntriesTest);

} // namespace
