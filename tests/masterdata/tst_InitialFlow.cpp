/*
 * Runs an opening stock, partner and cash balance through the real entry windows, activates the
 * account set, and checks what the ledger and batch tables then hold. The test drives one hub
 * window, whose add button opens a different dialog for each tree category. Input for a dialog is
 * queued in steps before the click that opens it. After activation a second hub opens on the same
 * database to show that the entries can still be viewed but no longer changed.
 */
#include "tst_OpeningWindowFixture.h"

#include "masterdata/UntInitSubjectInfo.h"
#include "masterdata/UntInitWareInfo.h"
#include "masterdata/UntInitial.h"

#include <QTreeWidget>

namespace {

class InitialFlowTest : public OpeningWindowTest
{
protected:
    QStringList ledger()
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, Numb, CostPrice, Cost "
                                                          "FROM TblNearCost ORDER BY WareCode")))
            rows << QStringLiteral("%1/%2 %3 %4 %5")
                        .arg(row.value(0).toString(), row.value(1).toString())
                        .arg(row.value(2).toDouble())
                        .arg(money(row.value(3)).toString(2), money(row.value(4)).toString(2));
        return rows;
    }
    // Ordering by BatchNo alone keeps the result stable here because the test uses distinct batch
    // numbers, B1 and B2.
    QStringList batches()
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, BatchNo, ProductDate, Numb, "
                                                          "UsefulLife FROM StorageBatchTbl ORDER BY BatchNo")))
            rows << QStringLiteral("%1/%2/%3/%4 %5 %6")
                        .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                             row.value(3).toString())
                        .arg(row.value(4).toDouble())
                        .arg(row.value(5).toDouble());
        return rows;
    }
    static platform::Currency money(const QVariant &value) { return platform::Currency::fromVariant(value); }

    // The index is zero-based among the children of the first top-level tree item. The tests pass
    // 3 for receivables and payables and 6 for cash and bank, so reordering the tree breaks them.
    static void chooseCategory(TFrmInitial &hub, int index)
    {
        hub.TreeView->setCurrentItem(hub.TreeView->topLevelItem(0)->child(index));
    }
};

TEST_P(InitialFlowTest, OpeningBalancesEnteredThenActivatedBecomeTheLedgerAndCanOnlyBeViewed)
{
    TFrmInitial hub;
    showActive(&hub);
    steps << [](QDialog &window) {
        // The cast relies on the stock category being current when PanAdd is clicked, since that
        // decides which dialog arrives here.
        auto &dialog = static_cast<TFrmInitWareInfo &>(window);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增库存货品"));
        enterCode(&dialog, QStringLiteral("EdtWare"), QStringLiteral("W1"), dialog.EdtStoreRoom);
        enterCode(&dialog, QStringLiteral("EdtStoreRoom"), QStringLiteral("01"), dialog.DBGrid1);
        EXPECT_EQ(dialog.EdtWare->text(), QStringLiteral("阿莫西林"));
        QTableView *grid = dialog.DBGrid1;
        // A failing ASSERT leaves only this lambda, and the test body carries on after the click.
        ASSERT_EQ(grid->model()->rowCount(), 1) << "one blank parcel";
        // Columns used here are 0 for the batch number, 1 for the production date, 3 for the
        // quantity, 4 for the price and 5 for the computed amount.
        EXPECT_TRUE(setCell(grid, 0, 0, QStringLiteral("B1")));
        EXPECT_TRUE(setCell(grid, 0, 4, QStringLiteral("2.50")));
        EXPECT_TRUE(setCell(grid, 0, 3, QStringLiteral("10")));
        // F4 appends a parcel, taking the grid from one row to two.
        QTest::keyClick(grid, Qt::Key_F4);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_TRUE(setCell(grid, 1, 0, QStringLiteral("B2")));
        EXPECT_TRUE(setCell(grid, 1, 1, QStringLiteral("2024-02-10")));
        EXPECT_TRUE(setCell(grid, 1, 4, QStringLiteral("3.50")));
        EXPECT_TRUE(setCell(grid, 1, 3, QStringLiteral("30")));
        // The amount is derived from the two cells typed before it: 30 * 3.50 = 105.00.
        EXPECT_EQ(cell(grid, 1, 5), QStringLiteral("105.00"));
        click(dialog.PanOk);
    };
    click(hub.PanAdd);
    // Two parcels of one ware in one store room collapse into a single hub row.
    ASSERT_EQ(hub.ShownDataSet()->recordCount(), 1);
    EXPECT_EQ(cell(hub.DBGrid1, 0, 1), QStringLiteral("W1"));
    // The price shown is the weighted mean: (10 * 2.50 + 30 * 3.50) / 40 = 130.00 / 40 = 3.25. A
    // plain mean of the two prices would give 3.00.
    EXPECT_EQ(cell(hub.DBGrid1, 0, 3), QStringLiteral("3.25"));
    EXPECT_EQ(cell(hub.DBGrid1, 0, 4), QStringLiteral("40.00"));
    EXPECT_EQ(cell(hub.DBGrid1, 0, 5), QStringLiteral("130.00"));
    EXPECT_EQ(hub.StatusText(1), QStringLiteral("当前记录： 一号库 阿莫西林"));

    chooseCategory(hub, 3);
    EXPECT_EQ(hub.windowTitle(), QStringLiteral("期初建帐—【应收应付】"));
    steps << [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增期初应收应付"));
        enterCode(&dialog, QStringLiteral("EdtCode"), QStringLiteral("C1"), child<QLineEdit>(&dialog, QStringLiteral("EdtMoney")));
        QLineEdit *amount = child<QLineEdit>(&dialog, QStringLiteral("EdtMoney"));
        amount->setFocus();
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("500"));
        click(child<QWidget>(&dialog, QStringLiteral("PanOk")));
    };
    click(hub.PanAdd);
    EXPECT_EQ(hub.StatusText(1), QStringLiteral("当前记录： C1 应收应付"));

    chooseCategory(hub, 6);
    steps << [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增期初现金银行"));
        enterCode(&dialog, QStringLiteral("EdtCode"), QStringLiteral("1001"), child<QLineEdit>(&dialog, QStringLiteral("EdtMoney")));
        QLineEdit *amount = child<QLineEdit>(&dialog, QStringLiteral("EdtMoney"));
        amount->setFocus();
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("1234.5"));
        click(child<QWidget>(&dialog, QStringLiteral("PanOk")));
    };
    click(hub.PanAdd);
    EXPECT_EQ(cell(hub.DBGrid1, 0, 2), QStringLiteral("1234.50"));
    hub.done(QDialog::Accepted);

    // Comparing as Currency keeps the check independent of how each backend returns a money
    // column.
    EXPECT_EQ(money(db().scalar(QStringLiteral("SELECT Qian FROM Initializtion WHERE Type = 'OughtInOut' AND Code = 'C1'"))),
              platform::Currency::fromString(QStringLiteral("500")));
    EXPECT_EQ(money(db().scalar(QStringLiteral("SELECT Qian FROM Initializtion WHERE Type = 'CashBank'"))),
              platform::Currency::fromString(QStringLiteral("1234.5")));

    // Activation has to follow all three entries, because the ledger and batch checks below read
    // what it carried over. A failure stops the test here, as the later checks would mean nothing.
    ASSERT_TRUE(ActivateAccountSet(DM->accountSet()));
    EXPECT_EQ(ledger(), QStringList{QStringLiteral("W1/01 40 3.25 130.00")});
    // B1 has the date 2024-03-01 although the steps above typed only a date for B2. Both parcels
    // keep their own quantity instead of the merged 40.
    EXPECT_EQ(batches(), QStringList({QStringLiteral("W1/01/B1/2024-03-01 10 24"),
                                      QStringLiteral("W1/01/B2/2024-02-10 30 24")}));

    // A fresh window is opened after activation, so its read-only state is taken from the
    // activated account set.
    TFrmInitial viewer;
    showActive(&viewer);
    EXPECT_TRUE(viewer.ReadOnly());
    EXPECT_FALSE(viewer.PanAdd->isEnabled());
    EXPECT_FALSE(viewer.PanDel->isEnabled());
    EXPECT_EQ(viewer.PanEdit->text(), QStringLiteral("查看(&S)"));
    steps << [this](QDialog &window) {
        auto &dialog = static_cast<TFrmInitWareInfo &>(window);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("查看库存货品"));
        EXPECT_TRUE(dialog.EdtWare->isReadOnly());
        EXPECT_FALSE(dialog.PanOk->isEnabled());
        EXPECT_EQ(dialog.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 2);
        // While the dialog is open, its two parcels sit as rows in this working table.
        EXPECT_EQ(count(QStringLiteral("InitWareBatchFz")), 2);
        click(dialog.PanExit);
    };
    click(viewer.PanEdit);
    EXPECT_EQ(count(QStringLiteral("InitWareBatchFz")), 0) << "closing drops the copied parcels";
    // Viewing must leave the ledger exactly as activation wrote it.
    EXPECT_EQ(ledger(), QStringList{QStringLiteral("W1/01 40 3.25 130.00")});
    viewer.done(QDialog::Accepted);
}

INSTANTIATE_ON_BOTH_BACKENDS(InitialFlowTest);

} // namespace
