#include "tests/app/ChildWindows.h"
#include "tests/app/ClippedTexts.h"
#include "tests/app/GridTyping.h"
#include "tests/app/TradingWeek.h"

#include "admin/UntCardCase.h"
#include "bills/StockPickerDialog.h"
#include "bills/UntBillBase.h"
#include "bills/UntFootWrite.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "queries/UntQueryBase.h"

#include "tests/fixtures/TestDatabase.h"

#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using road::RoadDriver;
using week::Bill;
using week::M;
using week::TypedLine;

namespace {

// The windows that only open over stock, bills and orders: the shop's week
// is typed through the bill windows first.
class LayoutRoadTrading : public week::TradingWeek
{
};

// Clicks the row of the ware in a query window's grid.
void clickWareRow(QWidget *window, const QString &ware)
{
    QTableView *grid = static_cast<TFrmQueryBase *>(window)->DBGrid;
    const QAbstractItemModel *model = grid->model();
    const int column = week::columnTitled(model, QStringLiteral("货品编码"));
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, column).data().toString().trimmed() == ware)
            road::clickCell(grid, model->index(row, column));
}

// Clicks the first card box in the card case's tree.
void clickFirstBox(QWidget *window)
{
    QTreeWidget *tree = static_cast<TFrmCardCase *>(window)->tree();
    QTreeWidgetItem *root = tree->topLevelItem(0);
    if (root && root->childCount() > 0)
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root->child(0)).center());
}

} // namespace

// A purchase, an order, the sale made from it and a sale of wares costed by
// parcel and kept by batches are typed; then the bill's print dialog, the
// parcel and batch pickers, the ledgers behind the analyses and the stock
// status, the order's execution detail, the statistics' criteria, the
// reversal's summary, a card with the cards' finder and a new shop's rooms
// are opened as a clerk opens them, and each must fit the small screen with
// its texts whole.
TEST_P(LayoutRoadTrading, TheWindowsBehindBillsAndStockFitASmallScreen)
{
    if (GetParam() != platform::db::Backend::Sqlite)
        GTEST_SKIP() << "layout is alike on every backend";
    RoadDriver driver;
    for (const char *question : { "数据未存盘，是否退出！", "单据过帐后，期初数据不允许修改！继续吗？",
             "查询销售排行榜前，请先查看库存状况！" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
    addWares({ week::catalogueCard("P01"), week::catalogueCard("B01") });

    QStringList clipped;
    QStringList seen;
    const auto check = [&](QWidget *window) {
        seen << QString::fromLatin1(window->metaObject()->className());
        clipped << road::ClippedTexts(window);
    };
    driver.beforeClosing = check;

    const QString room = QStringLiteral("01");
    const std::vector<Bill> bills {
        { "JHD", QStringLiteral("S01"), room,
            { { QStringLiteral("F01"), 10, M("8") }, { QStringLiteral("P01"), 6, M("2") },
                { QStringLiteral("B01"), 5, M("4"), 0, QStringLiteral("A1"), QStringLiteral("2026-01-10") } } },
        { "XSDD", QStringLiteral("C01"), QString(), { { QStringLiteral("F01"), 5, M("15") } } },
        { "XSD", QStringLiteral("C01"), room, { { QStringLiteral("F01"), 2, M("15") } }, QString(), 1 },
        { "XSD", QStringLiteral("C02"), room,
            { { QStringLiteral("P01"), 1, M("5") }, { QStringLiteral("B01"), 1, M("8") } } },
    };
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    bool printed = false;
    // Each bill is looked at filled; the first one's print dialog too.
    const auto typeBill = [&](QWidget *window) {
        week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers, [&](TFrmBillBase &bill) {
            check(&bill);
            if (!printed) {
                printed = true;
                QTest::mouseClick(bill.Panel13, Qt::LeftButton); // 打印预览
                road::activate(&bill);
            }
            // The batch of the last sale's B01 comes from the batch picker.
            if (typing == &bills.back()) {
                road::clickCell(bill.DBGrid1, bill.DBGrid1->model()->rowCount() - 1, QStringLiteral("BatchNumb"));
                road::pressKey(Qt::Key_F5);
            }
        });
    };
    for (const Bill &bill : bills)
        driver.onWindow(week::billWindowOf(bill.kind), typeBill);
    // The parcel the sale of P01 draws from, and the batch of B01.
    const auto pickFirst = [&](QWidget *window) {
        auto *picker = static_cast<TStockPickerDialog *>(window);
        road::activate(picker);
        road::waitUntil([&] { return picker->DBGrid->model()->rowCount() > 0; }, 5000);
        check(picker);
        road::doubleClickCell(picker->DBGrid, picker->DBGrid->model()->index(0, 0));
    };
    driver.onWindow(QStringLiteral("TFrmSinglePrice"), pickFirst);
    driver.onWindow(QStringLiteral("TFrmGetBatchNumb"), pickFirst);

    // The ledgers and details behind the queries, by their buttons.
    const QList<road::ChildRoute> routes {
        { QStringLiteral("TFrmSearchItem"), QStringLiteral("确定") },
        { QStringLiteral("TFrmMonthSell"), QStringLiteral("货品明细帐目") },
        { QStringLiteral("TFrmMonthStock"), QStringLiteral("货品明细帐目") },
        { QStringLiteral("TFrmSellCost"), QStringLiteral("成本明细帐") },
        { QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("查看明细") },
        { QStringLiteral("TFrmStoragestatus"), QStringLiteral("明细查询"),
            [](QWidget *window) { clickWareRow(window, QStringLiteral("F01")); } },
        { QStringLiteral("TFrmSearchDate"), QStringLiteral("确定") },
        { QStringLiteral("TFrmBillStat"), QStringLiteral("模糊查询") },
        // A card of the first box, and the cards' finder.
        { QStringLiteral("TFrmCardCase"), QStringLiteral("新增"), &clickFirstBox },
        { QStringLiteral("TFrmCardCase"), QStringLiteral("查询") },
        // A new shop's rooms.
        { QStringLiteral("TFrmShop"), QStringLiteral("新增") },
        { QStringLiteral("TFrmShop"), QStringLiteral("修改仓库") },
    };
    road::ChildWindowWalk children(routes);
    children.attach(driver, check);
    // The ranking's lines open on a double click of its row.
    driver.onWindow(QStringLiteral("TFrmSellSort"), [&](QWidget *window) {
        check(window);
        QTableView *grid = static_cast<TFrmQueryBase *>(window)->DBGrid;
        if (grid->model()->rowCount() > 0)
            road::doubleClickCell(grid, grid->model()->index(0, 0));
        window->close();
    });
    bool listed = false;
    week::reverseFromBrowser(driver, QStringLiteral("XSD"), 1, listed, false);
    driver.onWindow(QStringLiteral("TFrmFootWrite"), [&](QWidget *window) {
        check(window);
        QTest::mouseClick(static_cast<TFrmFootWrite *>(window)->PanOk, Qt::LeftButton);
    });

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const Bill &bill : bills) {
            typing = &bill;
            week::openFromMenu(
                main, week::billWindowOf(bill.kind), QStringLiteral("BillListType=") + QLatin1String(bill.kind));
        }
        for (const char *query : { "TFrmMonthSell", "TFrmMonthStock", "TFrmSellSort", "TFrmSellCost",
                 "TFrmStoragestatus", "TFrmBillStat", "TFrmCardCase", "TFrmShop" })
            week::openFromMenu(main, QString::fromLatin1(query));
        week::openFromMenu(main, QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("FormKind=SellIndentQuery"));
        week::openFromMenu(main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
        leaveProgram(main);
    });
    runTheWeek(driver);
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "XSDD0000000001", "XSD0000000001", "XSD0000000002" }));
    EXPECT_TRUE(listed) << "the sale is listed for reversal";
    EXPECT_TRUE(children.neverPressed().isEmpty()) << children.neverPressed().join(QLatin1Char('\n')).toStdString();
    for (const char *window : { "TFrmPrint", "TFrmSinglePrice", "TFrmGetBatchNumb", "TFrmCard", "TFrmFind",
             "TFrmSelectSRoom", "TFrmSellDetail", "TFrmStockDetail",
             "TFrmCorpQuerySell", "TFrmSellCostDetail", "TFrmQueryDetail", "TFrmSearchDate", "TFrmStorageList",
             "TFrmStatQue", "TFrmFootWrite" })
        EXPECT_TRUE(seen.contains(QString::fromLatin1(window))) << window << " was not reached";
    clipped.removeDuplicates();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " cut off:\n" << clipped.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ON_BOTH_BACKENDS(LayoutRoadTrading);
