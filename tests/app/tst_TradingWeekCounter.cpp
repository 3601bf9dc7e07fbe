// A day at the counter through the real program: the cashier switches the
// receipt off with one press of F12 where he wants none, sells and takes
// back with the account set's round-off, collects the day and converts it
// with the voucher wizard; the books are checked against what the counter
// showed him.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/UntBillBase.h"
#include "core/AccountSettings.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/money/Currency.h"
#include "queries/UntBillFind.h"
#include "queries/UntQueryBase.h"
#include "platform/text/GbkText.h"
#include "retail/UntRetail.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using road::RoadDriver;
using namespace week;

TEST_P(TradingWeek, TheCounterPrintsWhatIsAskedForAndBooksWhatItRefunded)
{
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    driver.answerQuestion(QStringLiteral("凭证已生成完毕！"));
    driver.answerQuestion(QStringLiteral("零售单汇总成功！"));
    driver.answerQuestion(QStringLiteral("退货单汇总成功！"));
    driver.answerQuestion(QStringLiteral("以下货品汇总后库存将小于零：\nM01 阿莫西林胶囊\n是否继续汇总？"));
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    // The counter sells from its own room, which holds nothing: the shop lets
    // moving-average wares go below zero there.
    db.exec(QStringLiteral("UPDATE SysCon SET State = 1 WHERE Id = 6"));
    const QString paper = program->folder() + QStringLiteral("receipt.txt");

    struct CounterOrder
    {
        bool sale;
        double quantity;
        bool receipt;
        Currency received;
    };
    const Currency retailPrice = M("12.3");
    const std::vector<CounterOrder> orders {
        { true, 1, false, M("20") }, // 12.30 charged 12
        { true, 2, true, M("30") }, // 24.60 charged 25
        { false, 1, false, {} }, // 12.30 refunded 12
        { false, 3, false, {} }, // 36.90 refunded 37
    };
    const CounterOrder *serving = nullptr;
    struct Served
    {
        QString number;
        QString receiptLabel;
        QString refundShown;
        QByteArray printed;
    };
    std::vector<Served> served;
    for (size_t i = 0; i < orders.size(); ++i)
        driver.onWindow(QStringLiteral("TFrmRetail"), [&](QWidget *window) {
            auto *till = static_cast<TFrmRetail *>(window);
            Served s;
            // Fresh paper in the printer for every order.
            QFile(paper).resize(0);
            // F12 first, wherever the window put the focus.
            if (!till->isActiveWindow())
                road::activate(till);
            if (!serving->receipt)
                road::pressKey(Qt::Key_F12);
            s.receiptLabel = till->Label3->text();
            typeAtCounter(till->DBGridItem, 0, QStringLiteral("Cargoid"), QStringLiteral("M01"));
            typeAtCounter(till->DBGridItem, 0, QStringLiteral("Quantity"), QString::number(serving->quantity));
            if (serving->sale)
                typeIntoEdit(till->EdtSSubTotal, serving->received.toString(2));
            else
                s.refundShown = till->EdtZSubTotal->text();
            s.number = till->EdtListNo->text();
            QTest::mouseClick(till->PnlPost, Qt::LeftButton);
            if (till->isVisible())
                till->close();
            QFile printed(paper);
            if (printed.open(QIODevice::ReadOnly))
                s.printed = printed.readAll();
            served.push_back(s);
        });
    collectTheCounter(driver);
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });

    // The books as the counter showed them to the cashier. Nothing was
    // bought: what the counter sold below zero is costed at the ware's
    // purchase price from its file; the returns are not posted.
    const Currency purchasePrice = M("10");
    Currency expectedCash, expectedRevenue, expectedAgio, expectedCost, expectedOutputTax;
    QStringList expectedRefunds;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        SysOption[6] = true;
        for (const CounterOrder &order : orders) {
            serving = &order;
            openFromMenu(main, QStringLiteral("TFrmRetail"),
                order.sale ? QStringLiteral("FormKind=Retail;RetailOrderKind=Retail;RetailViewMode=0")
                           : QStringLiteral("FormKind=DisRetail;RetailOrderKind=DisRetail;RetailViewMode=0"));
            const Currency exact = retailPrice.multipliedBy(order.quantity).rounded(2);
            const Currency rounded = shop::counterRounded(exact);
            // The counter's price holds M01's 17 % tax.
            const Currency tax = exact - exact.dividedBy(1.17).rounded(2);
            // A round-off given to the customer is a discount (debit); one
            // kept from his refund is taken back (credit).
            if (order.sale) {
                expectedCash += rounded;
                expectedRevenue -= exact - tax;
                expectedOutputTax -= tax;
                expectedAgio += exact - rounded;
                expectedCost += purchasePrice.multipliedBy(order.quantity);
            } else {
                expectedCash -= rounded;
                expectedRevenue += exact - tax;
                expectedOutputTax += tax;
                expectedAgio -= exact - rounded;
                expectedRefunds << rounded.toString(2);
            }
        }
        openFromMenu(main, QStringLiteral("TFrmRetailList"), QStringLiteral("FormKind=RetailCollect"));
        openFromMenu(main, QStringLiteral("TFrmCreateVoucher"));
        leaveProgram(main);
    });

    runTheWeek(driver);
    ASSERT_EQ(served.size(), orders.size());

    // One press switches the receipt off; a window that was not told prints.
    QStringList refundsShown;
    for (size_t i = 0; i < orders.size(); ++i) {
        const Served &s = served[i];
        EXPECT_EQ(s.receiptLabel,
            orders[i].receipt ? QStringLiteral("小票打印状态：打印") : QStringLiteral("小票打印状态：不打印"))
            << s.number.toStdString();
        const bool printed = !s.number.isEmpty() && s.printed.contains(s.number.toLatin1());
        EXPECT_EQ(printed, orders[i].receipt) << s.number.toStdString();
        if (!orders[i].sale)
            refundsShown << s.refundShown;
    }
    EXPECT_EQ(refundsShown, expectedRefunds) << "a refund is rounded as a charge is";

    EXPECT_EQ(converted, (QStringList { "XSD", "XSTHD" }));
    expectVouchersBalance();
    EXPECT_EQ(subjectBalance("1001"), expectedCash.toString()) << "cash = what was charged less what was refunded";
    EXPECT_EQ(subjectBalance("5101"), expectedRevenue.toString()) << "sales without the tax the prices hold";
    EXPECT_EQ(subjectBalance("217102"), expectedOutputTax.toString()) << "the tax inside what the customers paid";
    EXPECT_EQ(subjectBalance("5501"), expectedAgio.toString()) << "the round-offs given less those kept";
    EXPECT_EQ(subjectBalance("1131"), Currency().toString()) << "the counter leaves nothing owed";
    EXPECT_EQ(subjectBalance("2131"), Currency().toString()) << "nor anything paid in advance";
    EXPECT_EQ(subjectBalance("5401"), expectedCost.toString()) << "the cost of what was sold";
    EXPECT_EQ(subjectBalance("1243"), (-expectedCost).toString()) << "stock = the change of the ledger's value";
}

// The counter stocked by transfers and held to its room where the shop
// forbids negative stock: a quantity beyond what the room can still give is
// refused as it is typed, a total with a fraction of a cent is paid as
// shown, the day's sales and returns are collected at the cost of the
// room's parcels, the stock figures count only what was posted (also after
// a rebuild), and the collected sale's red copy cancels every subject it
// booked, its round-off included.
TEST_P(TradingWeek, TheCounterSellsWhatItsRoomHoldsAndItsReversalCancelsIt)
{
    RoadDriver driver(600000);
    const QString limit = QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：");
    for (const QString &question : { QStringLiteral("数据未存盘，是否退出！"),
             QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"), QStringLiteral("零售单汇总成功！"),
             QStringLiteral("退货单汇总成功！"), QStringLiteral("将按全部已过帐单据重建库存表，是否继续？"),
             QStringLiteral("库存维护完毕！"), QStringLiteral("在生成凭证前，请到查询中查看库存状况！"),
             QStringLiteral("凭证已生成完毕！"), limit + QStringLiteral("6\nM01 阿莫西林胶囊"),
             limit + QStringLiteral("0\nM01 阿莫西林胶囊") })
        driver.answerQuestion(question);
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    // A ware sold at 95 %: its total carries a fraction of a cent.
    addWares({ { "K01", "板蓝根颗粒", "10g*20袋", "颗粒剂", "袋", "华北制药", M("6"), M("8"), WareCostMethod::MovingAverage,
        0, 0.05, 24, M("10.99") } });
    db.exec(QStringLiteral("UPDATE SysCon SET State = 0 WHERE Id = 6"));
    const QString room = QStringLiteral("01");
    const QString counterRoom = QStringLiteral("0_Shop");
    const auto goods = [](const char *ware, double quantity, const char *price = "0", double agioRate = 0) {
        return TypedLine { QString::fromLatin1(ware), quantity, M(price), agioRate };
    };
    const std::vector<Bill> bills {
        // K01's line offers the ware's 5 % off, which the clerk keeps.
        { "JHD", QStringLiteral("S01"), room,
            { goods("M01", 10, "10"), goods("F01", 4, "8"), goods("K01", 5, "6", 0.05) }, QString() },
        { "JHD", QStringLiteral("S01"), room, { goods("F01", 4, "9") }, QString() },
        // The counter's stock comes by transfer: F01 from both purchases.
        { "TJDBD", QString(), room, { goods("M01", 6), goods("F01", 4), goods("K01", 4) }, QString(), 0, false,
            counterRoom },
        { "TJDBD", QString(), room, { goods("F01", 2) }, QString(), 0, false, counterRoom },
    };
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    for (const Bill &bill : bills)
        driver.onWindow(billWindowOf(bill.kind), [&](QWidget *window) {
            week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers);
        });

    // The counter's day. A line typed beyond the room is refused and set to
    // nothing; the cashier then types what he can sell.
    struct CounterLine
    {
        QString ware;
        double quantity;
        double refused = 0; // typed first and refused
    };
    struct CounterOrder
    {
        bool sale;
        std::vector<CounterLine> lines;
        Currency received; // 0: the customer leaves without buying
    };
    // The wares' retail prices are their cards': M01 12.30, F01 18, K01
    // 10.99, which the counter takes at 95 %.
    const std::map<QString, double> factors { { QStringLiteral("K01"), 0.95 } };
    const std::vector<CounterOrder> orders {
        { true, { { QStringLiteral("M01"), 4, 7 } }, M("50") }, // 49.20 charged 49
        { true, { { QStringLiteral("F01"), 5 }, { QStringLiteral("M01"), 2 } }, M("115") }, // 114.60 charged 115
        { true, { { QStringLiteral("K01"), 1 } }, M("10.44") }, // 10.4405 shown and paid as 10.44
        { true, { { QStringLiteral("M01"), 0, 1 } }, {} }, // nothing left to give
        { false, { { QStringLiteral("M01"), 1 } }, {} }, // 12.30 refunded 12
    };
    const CounterOrder *serving = nullptr;
    struct Served
    {
        QStringList available; // what the room can still give, as each line shows it
        QStringList quantities; // as the lines show them after a refusal
        QString change;
        bool stored = false;
    };
    std::vector<Served> served;
    const auto serve = [&](QWidget *window) {
        auto *till = static_cast<TFrmRetail *>(window);
        Served s;
        road::activate(till);
        road::pressKey(Qt::Key_F12); // no receipt
        const auto *model = till->DBGridItem->model();
        for (size_t i = 0; i < serving->lines.size(); ++i) {
            const CounterLine &line = serving->lines[i];
            if (i > 0) {
                road::clickCell(till->DBGridItem, int(i) - 1, QStringLiteral("Quantity"));
                road::pressKey(Qt::Key_F4);
            }
            typeAtCounter(till->DBGridItem, int(i), QStringLiteral("Cargoid"), line.ware);
            s.available << model->data(road::cellOf(till->DBGridItem, int(i), QStringLiteral("Available"))).toString();
            if (line.refused != 0) {
                typeAtCounter(till->DBGridItem, int(i), QStringLiteral("Quantity"), QString::number(line.refused));
                const auto shown = [&] {
                    return model->data(road::cellOf(till->DBGridItem, int(i), QStringLiteral("Quantity"))).toString();
                };
                road::waitUntil([&] { return shown().toDouble() != line.refused; }, 5000);
                s.quantities << shown();
            }
            if (line.quantity != 0)
                typeAtCounter(till->DBGridItem, int(i), QStringLiteral("Quantity"), QString::number(line.quantity));
        }
        if (serving->sale && !serving->received.isZero()) {
            typeIntoEdit(till->EdtSSubTotal, serving->received.toString(2));
            s.change = till->EdtZSubTotal->text();
        }
        if (!serving->sale || !serving->received.isZero())
            QTest::mouseClick(till->PnlPost, Qt::LeftButton);
        s.stored = !till->isVisible();
        if (till->isVisible())
            till->close();
        served.push_back(s);
    };
    for (size_t i = 0; i < orders.size(); ++i)
        driver.onWindow(QStringLiteral("TFrmRetail"), serve);
    collectTheCounter(driver);
    // The stock status's own list: what it shows per ware over every room.
    std::map<QString, std::pair<double, double>> statusList;
    std::map<QString, std::pair<double, Currency>> statusExpected;
    driver.onWindow(QStringLiteral("TFrmStoragestatus"), [&](QWidget *window) {
        const auto *model = static_cast<const platform::DataSetModel *>(
            static_cast<TFrmQueryBase *>(window)->DBGrid->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString ware
                = model->data(model->index(row, model->columnOf(QStringLiteral("WareCode")))).toString().trimmed();
            statusList[ware] = { cellNumber(model, row, model->columnOf(QStringLiteral("StockNumb"))),
                cellNumber(model, row, model->columnOf(QStringLiteral("StockSum"))) };
        }
        window->close();
    });
    // Ctrl+0 rebuilds the stock tables from the lines.
    driver.onWindow(QStringLiteral("TFrmStoragestatus"), [](QWidget *window) {
        road::activate(window);
        road::pressKey(Qt::Key_0, Qt::ControlModifier);
        window->close();
    });
    // The collected sale reversed from the bill browser.
    bool reversedListed = false;
    reverseFromBrowser(driver, QStringLiteral("XSD"), 1, reversedListed);
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });

    QStringList expectedAvailable, expectedChanges;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        const auto open = [&](const QString &windowClass, const QString &parameters = {}) {
            openFromMenu(main, windowClass, parameters);
        };
        for (const Bill &bill : bills) {
            typing = &bill;
            open(billWindowOf(bill.kind), QStringLiteral("BillListType=") + QLatin1String(bill.kind));
            const int listNo = savedNumbers.last().right(10).toInt();
            if (QLatin1String(bill.kind) == QLatin1String("JHD"))
                shop.purchase(listNo, bill.partner, room, shopLines(bill.lines), {});
            else
                shop.transfer(listNo, room, bill.toRoom, shopLines(bill.lines));
            expectStock(bill.kind);
        }
        SysOption[6] = false;
        // Each order stored goes to the shop's model, which knows what the
        // counter room can still give and what an order asks.
        for (const CounterOrder &order : orders) {
            serving = &order;
            open(QStringLiteral("TFrmRetail"),
                order.sale ? QStringLiteral("FormKind=Retail;RetailOrderKind=Retail;RetailViewMode=0")
                           : QStringLiteral("FormKind=DisRetail;RetailOrderKind=DisRetail;RetailViewMode=0"));
            shop::CounterOrder stored { order.sale, {}, 100, {} };
            for (const CounterLine &line : order.lines) {
                expectedAvailable << QString::number(shop.counterAvailable(line.ware));
                stored.lines.push_back(
                    { line.ware, line.quantity, factors.count(line.ware) ? factors.at(line.ware) : 1.0 });
            }
            if (order.sale && order.received.isZero())
                continue; // the customer leaves without buying
            stored.settled = shop.counterDue(stored);
            if (order.sale)
                expectedChanges << (order.received - stored.settled).toString(2);
            shop.openCounterOrders.push_back(stored);
        }
        // The collection makes the day's sales one bill and its returns
        // another.
        open(QStringLiteral("TFrmRetailList"), QStringLiteral("FormKind=RetailCollect"));
        expectLineCosts(shop.collectCounter(true, 1), QStringLiteral("SellFade"));
        shop.collectCounter(false, 1);
        expectStock("after the collection");
        // What the stock status should list: the ledger over every room.
        for (const auto &[key, h] : shop.stock) {
            auto &[quantity, value] = statusExpected[key.section(u'/', 0, 0)];
            quantity += h.quantity;
            value += h.value;
        }
        open(QStringLiteral("TFrmStoragestatus"));
        expectStock("after the stock status");
        open(QStringLiteral("TFrmStoragestatus"));
        expectStock("after the rebuild");
        open(QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
        shop.reverse(*shop.postingOf(QStringLiteral("XSD"), 1), 2);
        expectStock("after the reversal");
        // What each parcel of the counter room's first-in-first-out ware
        // still holds, as the parcels list it.
        EXPECT_EQ(parcelsListed(QStringLiteral("F01"), counterRoom), parcelsKept(QStringLiteral("F01"), counterRoom));
        open(QStringLiteral("TFrmCreateVoucher"));
        leaveProgram(main);
    });

    runTheWeek(driver);
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "JHD0000000002", "TJDBD0000000001", "TJDBD0000000002" }));
    ASSERT_EQ(served.size(), orders.size());
    QStringList available, changes;
    for (size_t i = 0; i < orders.size(); ++i) {
        available << served[i].available;
        if (orders[i].sale && !orders[i].received.isZero())
            changes << served[i].change;
        EXPECT_EQ(served[i].stored, !orders[i].sale || !orders[i].received.isZero()) << "order " << i;
        for (const QString &quantity : served[i].quantities)
            EXPECT_EQ(quantity.toDouble(), 0) << "order " << i << ": a refused quantity is set to nothing";
    }
    EXPECT_EQ(available, expectedAvailable) << "what the counter room can still give";
    EXPECT_EQ(changes, expectedChanges) << "the change, 0.00 where the shown total was paid";

    // The stock status lists what the ledger holds over every room.
    ASSERT_EQ(statusExpected.size(), 3u);
    for (const auto &[ware, expected] : statusExpected) {
        EXPECT_DOUBLE_EQ(statusList[ware].first, expected.first) << ware.toStdString();
        EXPECT_NEAR(statusList[ware].second, expected.second.toDouble(), 0.005) << ware.toStdString();
    }

    EXPECT_TRUE(reversedListed) << "the collected sale is listed for reversal";
    EXPECT_TRUE(converted.contains(QStringLiteral("XSD")) && converted.contains(QStringLiteral("XSTHD")))
        << converted.join(u' ').toStdString();
    expectVouchersBalance();
    // The reversed sale leaves nothing; the return keeps its refund and the
    // round-off kept from it.
    EXPECT_EQ(subjectBalance("1131"), Currency().toString()) << "nothing owed";
    EXPECT_EQ(subjectBalance("2131"), Currency().toString()) << "nothing paid in advance";
    EXPECT_EQ(subjectBalance("1001"), booked("1001")) << "cash = the refund";
    EXPECT_EQ(subjectBalance("5101"), booked("5101")) << "the refund without the tax its price holds";
    EXPECT_EQ(subjectBalance("217102"), booked("217102")) << "the tax the refund gave back";
    EXPECT_EQ(subjectBalance("5501"), booked("5501")) << "the round-off kept from the refund";
    EXPECT_EQ(subjectBalance("5401"), Currency().toString()) << "the reversed sale cost nothing";
    EXPECT_EQ(subjectBalance("1243"), shop.stockValue().toString()) << "stock = the change of the ledger's value";
    EXPECT_EQ(subjectBalance("2121"), (-weeksPayable()).toString()) << "what is owed to the supplier";
}
