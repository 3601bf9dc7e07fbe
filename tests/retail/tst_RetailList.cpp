/*
 * Checks what the retail order list shows, what deletion removes from it, and how incompatibility
 * records are saved, on two database backends. The list tests store orders, mark some as collected
 * by hand, and compare the prefix and number of the rows that RetailListSql returns. Deleting
 * takes collected orders away and must leave open ones in place, with later numbers going past
 * them. The filter checks work on plain input without a database, and the incompatibility test
 * edits its wares in a work table that it creates and drops itself.
 */
#include "tests/retail/RetailFixture.h"

#include "core/TempTable.h"
#include "retail/RetailList.h"
#include "retail/TabooRecords.h"

namespace retailtests {
namespace {

class RetailList : public RetailTest
{
protected:
    // Gives prefix and unpadded number of each row, such as LS_PC2, in the order the server
    // returned them, so a comparison also checks the sorting. The condition's values have to be
    // bound to the very statement its text went into.
    QStringList listed(retail::RetailListMode mode, const SqlCondition &condition = {})
    {
        QStringList orders;
        for (const auto &row : db().select(retail::RetailListSql(mode, condition), condition.values))
            orders << row.value(QStringLiteral("PreFix")).toString()
                    + row.value(QStringLiteral("OrderLinkNo")).toString();
        return orders;
    }

    void markCollected(const QString &prefix, int number)
    {
        db().exec(QStringLiteral("UPDATE PosOrder SET IsCollect = 1 WHERE PreFix = ? AND OrderLinkNo = ?"),
            { prefix, number });
    }
};

TEST_P(RetailList, TheFilterListsExactlyWhatItNames)
{
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } }, "li", "银行卡");
    storeOrder(db(), OrderStyle::Return, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Return, { { "W1", 10, 1 } });
    // Sales and returns count separately, so the stored orders are LS_PC1, LS_PC2, LS_PCTH1 and
    // LS_PCTH2. These two marks leave one open order of each style.
    markCollected(QStringLiteral("LS_PC"), 1);
    markCollected(QStringLiteral("LS_PCTH"), 2);

    retail::RetailFilterInput collectedReturns;
    collectedReturns.collected = true;
    collectedReturns.returns = true;
    // The two flags apply together: LS_PC1 is collected but no return, and LS_PCTH1 is a return
    // but still open.
    EXPECT_EQ(listed(retail::RetailListMode::Find, retail::RetailFilterCondition(collectedReturns)),
        QStringList({ QStringLiteral("LS_PCTH2") }));

    retail::RetailFilterInput byText;
    byText.cashier = QStringLiteral("I"); // "li", whatever the case
    EXPECT_EQ(listed(retail::RetailListMode::Find, retail::RetailFilterCondition(byText)),
        QStringList({ QStringLiteral("LS_PC2") }));
    // A percent sign is looked for as a character. Taken as a LIKE wildcard it would match every
    // cashier.
    byText.cashier = QStringLiteral("%");
    EXPECT_TRUE(listed(retail::RetailListMode::Find, retail::RetailFilterCondition(byText)).isEmpty());

    retail::RetailFilterInput oneDay;
    oneDay.dateFrom = LoginDate;
    // A lower bound without an upper one is open-ended. LS_PCTH2 also has number 2 but stays out,
    // being a collected return that this filter does not ask for.
    oneDay.numberFrom = QStringLiteral("2");
    EXPECT_EQ(listed(retail::RetailListMode::Find, retail::RetailFilterCondition(oneDay)),
        QStringList({ QStringLiteral("LS_PC2") }));
    EXPECT_EQ(
        listed(retail::RetailListMode::Collect), QStringList({ QStringLiteral("LS_PC2"), QStringLiteral("LS_PCTH1") }));
}

TEST(RetailFilter, ToWithoutFromIsRefused)
{
    retail::RetailFilterInput in;
    in.dateTo = QStringLiteral("2024-05-06");
    EXPECT_EQ(retail::CheckRetailFilter(in)->text, QStringLiteral("请您选择起始日期！"));
    in = {};
    in.numberTo = QStringLiteral("5");
    EXPECT_EQ(retail::CheckRetailFilter(in)->text, QStringLiteral("请您输入起始单据编号！"));
    // From 6 to 5 is refused, while 5 to 5 passes, as it names a single order.
    in.numberFrom = QStringLiteral("6");
    EXPECT_EQ(retail::CheckRetailFilter(in)->text, QStringLiteral("您输入的起始单据编号不正确！请重新输入！"));
    in.numberFrom = QStringLiteral("5");
    EXPECT_FALSE(retail::CheckRetailFilter(in).has_value());
    // A number no order can have never reaches the server.
    in.numberTo = QStringLiteral("9999999999");
    EXPECT_EQ(retail::CheckRetailFilter(in)->text, QStringLiteral("【单据编号】的数值超出范围，请重新输入！"));
    in.numberTo.clear();
    // A column name cannot be bound as a value, so a sort field is accepted only when it is a
    // known one, whatever its case.
    EXPECT_TRUE(retail::IsRetailListSortField(QStringLiteral("subtotal")));
    EXPECT_FALSE(retail::IsRetailListSortField(QStringLiteral("1; DROP TABLE PosOrder")));
}

TEST_P(RetailList, CleaningDeletesJustTheChosenCollectedOrders)
{
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Return, { { "W1", 10, 1 } });
    markCollected(QStringLiteral("LS_PC"), 1);
    markCollected(QStringLiteral("LS_PCTH"), 1);
    // Both chosen orders have number 1, so each is named by prefix and number together.
    retail::CleanSelectedOrders(db(), { { QStringLiteral("LS_PC"), 1 }, { QStringLiteral("LS_PCTH"), 1 } });
    EXPECT_EQ(listed(retail::RetailListMode::Collect), QStringList({ QStringLiteral("LS_PC2") }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrderItems")), 1);
    // No collected order is left: the counters restart, past the open order.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(PosMaxLinkNo) FROM PosLink")), 0);
    // The counter is back at 0, yet the next number is 3: it also has to pass the open LS_PC2,
    // which a restart at 1 would run into.
    EXPECT_EQ(retail::NextOrderNumber(db(), QStringLiteral("LS_PC")), 3);
}

TEST_P(RetailList, CleaningAllSparesOpenOrdersOfEqualNumbers)
{
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Return, { { "W1", 10, 1 } });
    markCollected(QStringLiteral("LS_PC"), 1);
    retail::CleanAllCollectedOrders(db());
    EXPECT_EQ(listed(retail::RetailListMode::Collect), QStringList({ QStringLiteral("LS_PCTH1") }));
    // The open return has the same number as the deleted sale. Deleting lines by number alone
    // would strip the return of its line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrderItems WHERE PreFix = 'LS_PCTH'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrderItems")), 1);
}

TEST_P(RetailList, IncompatibilityRecordsAreNumberedAndSavedWhole)
{
    EXPECT_EQ(retail::NextTabooItem(db()), 1);
    const QString work = retail::CreateTabooWorkTable(db(), 0);
    db().exec(QStringLiteral("INSERT INTO %1 (Item, WareCode) VALUES (0, 'W2'), (0, 'W1')").arg(work));
    // For a new record the 0 passed in is no number: the save assigns the next one and returns it.
    EXPECT_EQ(retail::SaveTaboo(db(), retail::TabooSaveMode::New, 0, QStringLiteral("同服减效\r\n"), work), 1);
    // The wares are listed by code although W2 was inserted first, and each one ends with a comma,
    // the last included.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT WareList FROM Taboo WHERE Item = 1")).toString(),
        QStringLiteral("W1 阿莫西林胶囊,W2 维生素C片,"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TabooList WHERE Item = 1")), 2);

    // The refill brings back both wares of record 1. With W2 deleted from the work table, saving
    // has to replace the stored wares, not add to them, so one row is left.
    retail::RefillTabooWorkTable(db(), work, 1);
    db().exec(QStringLiteral("DELETE FROM %1 WHERE WareCode = 'W2'").arg(work));
    EXPECT_EQ(retail::SaveTaboo(db(), retail::TabooSaveMode::Edit, 1, QStringLiteral("改"), work), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TabooList WHERE Item = 1")), 1);
    // Editing a record that does not exist returns 0 and creates nothing: the next new record gets
    // number 2, not 8.
    EXPECT_EQ(retail::SaveTaboo(db(), retail::TabooSaveMode::Edit, 7, QStringLiteral("gone"), work), 0);
    EXPECT_EQ(retail::SaveTaboo(db(), retail::TabooSaveMode::New, 0, QStringLiteral("二"), work), 2);

    retail::DeleteTaboo(db(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Taboo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TabooList WHERE Item = 1")), 0);
    DropTempTable(db(), work);
}

INSTANTIATE_ON_BOTH_BACKENDS(RetailList);

} // namespace
} // namespace retailtests
