// A trading week through the real program: the clerk types the bills into
// their windows, turns them into vouchers with the wizard and reads the
// analyses; the books are checked against figures this test works out from
// what it typed.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/CodeNamePair.h"
#include "bills/UntFootWrite.h"
#include "bills/UntSellFade.h"
#include "bills/UntStockFade.h"
#include "core/AccountSettings.h"
#include "core/KvPanel.h"
#include "core/MainMenuItems.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/money/Currency.h"
#include "queries/UntQueryBase.h"
#include "queries/UntStockFind.h"
#include "retail/UntRetail.h"
#include "vouchers/UntCreateVoucher.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using road::RoadDriver;
using namespace week;

TEST_P(TradingWeek, TheBooksAgreeWithWhatWasTyped)
{
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    driver.answerQuestion(QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    driver.answerQuestion(QStringLiteral("查询销售排行榜前，请先查看库存状况！"));
    driver.answerQuestion(QStringLiteral("凭证已生成完毕！"));
    driver.answerQuestion(QStringLiteral("真的删除吗？"));
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();

    // The week's bills, in the order they are typed.
    const TypedLine m10 { QStringLiteral("M01"), 10, M("10") };
    const TypedLine f10 { QStringLiteral("F01"), 10, M("8") };
    const TypedLine m10off { QStringLiteral("M01"), 10, M("12"), 0.1 }; // 120 listed, 12 off
    const TypedLine f5 { QStringLiteral("F01"), 5, M("9") };
    const TypedLine sellM { QStringLiteral("M01"), 3, M("20"), 0.1 }; // 60 listed, 6 off
    const TypedLine sellM2 { QStringLiteral("M01"), 4, M("20") };
    const TypedLine ordered { QStringLiteral("M01"), 5, M("20") };
    // Two of the discounted purchase go back to their supplier.
    const TypedLine backToS02 { QStringLiteral("M01"), 2, M("12"), 0.1 };
    const TypedLine backFromC01 { QStringLiteral("M01"), 1, M("20"), 0.1 }; // 20 listed, 2 off
    const std::vector<Bill> bills {
        { "JHD", QStringLiteral("S01"), QStringLiteral("01"), { m10, f10 }, QStringLiteral("01") },
        { "JHD", QStringLiteral("S02"), QStringLiteral("01"), { m10off, f5 }, QString() },
        { "XSD", QStringLiteral("C01"), QStringLiteral("01"), { sellM }, QStringLiteral("01") },
        { "XSD", QStringLiteral("C02"), QStringLiteral("01"), { sellM2 }, QString() },
        { "JHTHD", QStringLiteral("S02"), QStringLiteral("01"), { backToS02 }, QStringLiteral("01"), 2 },
        { "XSTHD", QStringLiteral("C01"), QStringLiteral("01"), { backFromC01 }, QStringLiteral("01") },
        { "XSDD", QStringLiteral("C02"), QString(), { ordered }, QString() },
        { "XSD", QStringLiteral("C02"), QStringLiteral("01"), { ordered }, QString(), 1 },
    };
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    const auto typeBill
        = [&](QWidget *window) { week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); };
    for (const Bill &bill : bills)
        driver.onWindow(billWindowOf(bill.kind), typeBill);

    // The counter: sales rounded down and up, one with an order discount, and
    // a return; then the day's collection.
    struct CounterOrder
    {
        bool sale;
        double quantity;
        double orderDiscount; // percent charged
        Currency received;
    };
    const Currency retailPrice = M("12.3");
    const std::vector<CounterOrder> counter {
        { true, 1, 100, M("20") }, // 12.30 charged 12
        { true, 2, 100, M("30") }, // 24.60 charged 25
        { true, 1, 90, M("20") }, // 11.07 charged 11
        { false, 10, 100, M("123") },
    };
    const CounterOrder *serving = nullptr;
    const auto serve = [&](QWidget *window) {
        auto *till = static_cast<TFrmRetail *>(window);
        // No receipt: F12 where the window put the focus, as a keyboard sends it.
        road::activate(till);
        road::pressKey(Qt::Key_F12);
        EXPECT_FALSE(till->ReceiptPrintOn);
        typeAtCounter(till->DBGridItem, 0, QStringLiteral("Cargoid"), QStringLiteral("M01"));
        typeAtCounter(till->DBGridItem, 0, QStringLiteral("Quantity"), QString::number(serving->quantity));
        if (serving->orderDiscount != 100)
            typeIntoEdit(till->EdtOrderDiscount, QString::number(serving->orderDiscount));
        if (serving->sale)
            typeIntoEdit(till->EdtSSubTotal, serving->received.toString(2));
        QTest::mouseClick(till->PnlPost, Qt::LeftButton);
        if (till->isVisible())
            till->close();
    };
    for (size_t i = 0; i < counter.size(); ++i)
        driver.onWindow(QStringLiteral("TFrmRetail"), serve);
    driver.answerQuestion(QStringLiteral("零售单汇总成功！"));
    driver.answerQuestion(QStringLiteral("退货单汇总成功！"));
    collectTheCounter(driver);

    // The wizard: every kind that offers bills gets them all ticked and
    // converted.
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });

    std::map<QString, double> analysis;
    readSalesAnalyses(driver, analysis);

    // The partner accounts: one row per partner with what it owes and is owed.
    std::map<QString, Currency> balances;
    readPartnerBalances(driver, balances);
    // The reconciliation of receivables: a settlement number typed on the
    // opening line of one customer.
    driver.onWindow(QStringLiteral("TFrmStockFind"), [&](QWidget *window) {
        auto *reconciliation = static_cast<TFrmStockFind *>(window);
        QTableView *grid = reconciliation->DBGrid;
        const QAbstractItemModel *model = grid->model();
        road::waitUntil([&] { return model->rowCount() > 0; }, 5000);
        const int name = columnTitled(model, QStringLiteral("单位名称"));
        const int number = columnTitled(model, QStringLiteral("单据编号"));
        const int settlement = columnTitled(model, QStringLiteral("结算号"));
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row, name)).toString().trimmed() != QStringLiteral("仁和大药房")
                || cellNumber(model, row, number) != 0)
                continue;
            road::doubleClickCell(grid, model->index(row, settlement));
            break;
        }
        window->close();
    });
    // The execution of the sales order: the sale made from it.
    double executed = -1;
    driver.onWindow(QStringLiteral("TFrmIndentPlanQuery"), [&](QWidget *window) {
        const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(window)->DBGrid->model();
        road::waitUntil([&] { return model->rowCount() > 0; }, 5000);
        EXPECT_EQ(model->rowCount(), 1);
        if (model->rowCount() > 0)
            executed = cellNumber(model, 0, columnTitled(model, QStringLiteral("销售数量")));
        window->close();
    });
    bool numbered = false;
    driver.onWindow(QStringLiteral("TFrmFootWrite"), [&](QWidget *window) {
        auto *dialog = static_cast<TFrmFootWrite *>(window);
        typeIntoEdit(dialog->Edit1, QStringLiteral("QC01"));
        QTest::mouseClick(dialog->PanOk, Qt::LeftButton);
        numbered = true;
    });

    // The counter's figures beside the shop's model: what it took in, its
    // revenue without the tax its prices hold, that tax, its discounts and
    // round-offs, and what its sales cost when they were collected.
    Currency counterCash, counterRevenue, counterTax, counterDiscounts, counterRoundOffs, counterCost;
    double soldAtCounter = 0;

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        const auto open = [&](const QString &windowClass, const QString &parameters = {}) {
            openFromMenu(main, windowClass, parameters);
        };
        for (const Bill &bill : bills) {
            typing = &bill;
            const QString kind = QString::fromLatin1(bill.kind);
            open(billWindowOf(bill.kind), QStringLiteral("BillListType=") + kind);
            if (kind == QLatin1String("XSDD"))
                continue; // an order moves neither goods nor money
            const int listNo = savedNumbers.last().right(10).toInt();
            // The books move as the bill says, and nothing waits for a repair.
            postTradeBill(bill, listNo);
            expectStock(bill.kind);
        }
        // The counter sells from its own room, which holds nothing: the shop
        // lets moving-average wares go below zero there.
        db.exec(QStringLiteral("UPDATE SysCon SET State = 1 WHERE Id = 6"));
        SysOption[6] = true;
        for (const CounterOrder &order : counter) {
            serving = &order;
            open(QStringLiteral("TFrmRetail"),
                order.sale ? QStringLiteral("FormKind=Retail;RetailOrderKind=Retail;RetailViewMode=0")
                           : QStringLiteral("FormKind=DisRetail;RetailOrderKind=DisRetail;RetailViewMode=0"));
            const TypedLine line { QStringLiteral("M01"), order.quantity, retailPrice };
            const Currency exact = line.gross().multipliedBy(order.orderDiscount / 100).rounded(2);
            const Currency charged = shop::counterRounded(exact);
            // The counter's prices hold M01's 17 % tax: the tax is what the
            // customer paid for the line after its discounts, less that
            // amount without the tax; the order's round-off is booked apart.
            const Currency tax = exact - exact.dividedBy(1.17).rounded(2);
            if (order.sale) {
                soldAtCounter += order.quantity;
                counterRevenue += line.gross() - tax;
                counterTax += tax;
                counterDiscounts += line.gross() - exact;
                counterRoundOffs += exact - charged;
                counterCash += charged;
            } else {
                // A counter return is refunded rounded as a charge is, and
                // collected, not put back into a room; the round-off kept
                // from the refund comes back off the discounts.
                counterRevenue -= line.gross() - tax;
                counterTax -= tax;
                counterCash -= charged;
                counterRoundOffs -= exact - charged;
            }
        }
        // The collection names the ware it takes below zero and, told to go
        // on, costs what it takes at the ware's latest purchase price: the
        // discounted one.
        driver.answerQuestion(QStringLiteral("以下货品汇总后库存将小于零：\nM01 阿莫西林胶囊\n是否继续汇总？"));
        open(QStringLiteral("TFrmRetailList"), QStringLiteral("FormKind=RetailCollect"));
        const Currency latestPurchasePrice = Currency::fromDouble(m10off.net().toDouble() / m10off.quantity);
        counterCost = latestPurchasePrice.multipliedBy(soldAtCounter).rounded(2);
        const Currency storedCounterCost = Currency::fromVariant(db.scalar(
            QStringLiteral("SELECT COALESCE(SUM(Cost), 0) FROM SellFade WHERE ListType = 'XSD' AND PLSign = 'L'")));
        if (storedCounterCost != counterCost)
            lineCostsWrong << QStringLiteral("the counter's sales: ") + storedCounterCost.toString()
                    + QStringLiteral(" for ") + counterCost.toString();
        {
            Holding &room = shop.holding(QStringLiteral("M01"), QStringLiteral("0_Shop"));
            room.quantity -= soldAtCounter;
            room.value -= counterCost;
        }
        expectStock("after the counter's collection");
        // The stock status finds nothing to repair.
        open(QStringLiteral("TFrmStoragestatus"));
        expectStock("after the stock status");
        open(QStringLiteral("TFrmCreateVoucher"));
        open(QStringLiteral("TFrmSellSort"));
        open(QStringLiteral("TFrmSellCost"));
        open(QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=5"));
        open(QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=3"));
        open(QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("FormKind=SellIndentQuery"));
        leaveProgram(main);
    });

    runTheWeek(driver);
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "JHD0000000002", "XSD0000000001", "XSD0000000002", "JHTHD0000000001",
            "XSTHD0000000001", "XSDD0000000001", "XSD0000000003" }));
    EXPECT_EQ(executed, ordered.quantity) << "the sale made from the order";
    EXPECT_EQ(converted, (QStringList { "XSD", "XSTHD", "JHD", "JHTHD" }));

    expectVouchersBalance();
    const auto subject = [&](const char *code) { return subjectBalance(code); };
    const Currency receivable = weeksReceivable();
    const Currency payable = weeksPayable();
    EXPECT_EQ(subject("1001"), (shop.subject(QStringLiteral("1001")) + counterCash).toString())
        << "cash = received - paid";
    EXPECT_EQ(subject("1131"), receivable.toString()) << "receivable = what the week's customers still owe";
    EXPECT_EQ(subject("2121"), (-payable).toString()) << "payable = what is owed to suppliers, no discount left owed";
    EXPECT_EQ(subject("1243"), shop.stockValue().toString()) << "stock = the change of the ledger's value";
    EXPECT_EQ(subject("1201"), Currency().toString()) << "goods bought are all moved into stock";
    EXPECT_EQ(subject("5101"), (shop.subject(QStringLiteral("5101")) - counterRevenue).toString())
        << "sales without the tax the counter's prices hold";
    EXPECT_EQ(subject("217102"), (-counterTax).toString()) << "the tax inside what the counter's customers paid";
    EXPECT_EQ(subject("5501"), (shop.subject(QStringLiteral("5501")) + counterDiscounts + counterRoundOffs).toString())
        << "the sales discounts and the round-offs";
    EXPECT_EQ(subject("5401"), (shop.subject(QStringLiteral("5401")) + counterCost).toString())
        << "cost of sales = the cost of the sold lines, less what a purchase return refunded beyond its cost";

    // The analyses count what the customers owe after their discounts, and
    // profit without the tax.
    const double net = (netSales() + counterRevenue - counterDiscounts).toDouble();
    const double cost = (salesCost() + counterCost).toDouble();
    EXPECT_NEAR(analysis["ranking amount"], net + counterTax.toDouble(), 0.005);
    EXPECT_NEAR(analysis["cost table amount"], net + counterTax.toDouble(), 0.005);
    EXPECT_NEAR(analysis["ranking profit"], net - cost, 0.005);
    EXPECT_NEAR(analysis["cost table profit"], net - cost, 0.005);

    // Partner balances = opening + bills - payments, per partner.
    expectPartnerBalances(balances);
    // The settlement number stays on the one opening line it was typed on.
    EXPECT_TRUE(numbered);
    const auto kept = db.select(QStringLiteral("SELECT UnitCode, WlSign, ListType, ListNo, FootNo FROM ComeGoFootNo"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().value(0).toString() + kept.front().value(1).toString() + kept.front().value(2).toString()
            + kept.front().value(3).toString() + kept.front().value(4).toString(),
        QStringLiteral("C0110QC01"));
}

INSTANTIATE_ON_BOTH_BACKENDS(TradingWeek);
