// A day at the counter through the real program: the cashier switches the
// receipt off with one press of F12 where he wants none, sells and takes
// back with the account set's round-off, collects the day and converts it
// with the voucher wizard; the books are checked against what the counter
// showed him.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "core/AccountSettings.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/money/Currency.h"
#include "platform/text/GbkText.h"
#include "retail/UntRetail.h"
#include "retail/UntRetailList.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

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
    driver.onWindow(QStringLiteral("TFrmRetailList"), [&](QWidget *window) {
        auto *list = static_cast<TFrmRetailList *>(window);
        QTest::mouseClick(list->PanelShow, Qt::LeftButton); // the sales
        QTest::mouseClick(list->PanelOrd, Qt::LeftButton); // the returns
        window->close();
    });
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });

    // The books as the counter showed them to the cashier.
    Currency expectedCash, expectedRevenue, expectedAgio, expectedOutputTax;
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
            const Currency rounded = counterRounded(exact);
            // The counter's price holds M01's 17 % tax.
            const Currency tax = exact - exact.dividedBy(1.17).rounded(2);
            // A round-off given to the customer is a discount (debit); one
            // kept from his refund is taken back (credit).
            if (order.sale) {
                expectedCash += rounded;
                expectedRevenue -= exact - tax;
                expectedOutputTax -= tax;
                expectedAgio += exact - rounded;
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
}
