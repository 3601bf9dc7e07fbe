// Goods taken in on consignment from a supplier: received with a discount,
// partly sent back, partly settled with a discount of their own and a
// payment, each typed into its window; after every posting the ledger and
// the lines' costs, and after the voucher wizard the subjects, the partner
// accounts, the stock status and the sales analyses, are checked against
// figures this test works out from what it typed.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/UntBillBase.h"
#include "core/UntMain.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>

using road::RoadDriver;
using namespace week;

TEST_P(TradingWeek, GoodsConsignedInReturnedAndSettledKeepTheBooks)
{
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    driver.answerQuestion(QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    driver.answerQuestion(QStringLiteral("查询销售排行榜前，请先查看库存状况！"));
    driver.answerQuestion(QStringLiteral("凭证已生成完毕！"));
    logInAsAdministrator(driver);

    // The supplier's goods enter the second room, which holds nothing else:
    // M01 less a tenth (120 listed, 12 off), F01 first in first out.
    const QString room = QStringLiteral("02");
    const TypedLine receivedM { QStringLiteral("M01"), 10, M("12"), 0.1 };
    const TypedLine receivedF { QStringLiteral("F01"), 10, M("9") };
    const TypedLine returnedM { QStringLiteral("M01"), 2, M("12"), 0.1 };
    const TypedLine returnedF { QStringLiteral("F01"), 3, M("9") };
    // Settled above the consignment's prices, M01 with a discount of its own.
    const TypedLine settledM { QStringLiteral("M01"), 5, M("15"), 0.1 }; // 75 listed, 7.50 off
    const TypedLine settledF { QStringLiteral("F01"), 4, M("12") };
    const Currency settledPaid = M("80");
    const std::vector<Bill> bills {
        { "STDXD", QStringLiteral("S01"), room, { receivedM, receivedF }, QString() },
        { "STDXTHD", QStringLiteral("S01"), room, { returnedM, returnedF }, QString(), 1 },
        { "STJSD", QStringLiteral("S01"), QString(), { settledM, settledF }, QStringLiteral("01"), 1, false, QString(),
            settledPaid },
    };
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    for (size_t i = 0; i < bills.size(); ++i)
        driver.onWindow(QStringLiteral("TFrmTrust"),
            [&](QWidget *window) { week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); });
    BooksRead books;
    readTheBooks(driver, books);

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const Bill &bill : bills) {
            typing = &bill;
            const QString kind = QString::fromLatin1(bill.kind);
            openFromMenu(main, QStringLiteral("TFrmTrust"), QStringLiteral("BillListType=") + kind);
            const int listNo = savedNumbers.last().right(10).toInt();
            const std::vector<shop::Line> lines = shopLines(bill.lines);
            if (kind == QLatin1String("STDXD")) {
                shop.consignIn(listNo, bill.partner, bill.room, lines);
            } else {
                shop::Posting &source = *shop.postingOf(QStringLiteral("STDXD"), bill.sourceNo);
                expectLineCosts(kind == QLatin1String("STDXTHD") ? shop.consignInReturn(listNo, source, lines)
                                                                 : shop.consignInSettlement(listNo, source, lines, bill.paid),
                    QStringLiteral("Trust"));
            }
            expectStock(bill.kind);
        }
        openTheBooks(main);
        leaveProgram(main);
    });

    runTheWeek(driver);
    EXPECT_EQ(savedNumbers, (QStringList { "STDXD0000000001", "STDXTHD0000000001", "STJSD0000000001" }));
    EXPECT_EQ(books.converted, (QStringList { "STDXD", "STDXTHD", "STJSD" }));
    expectStockStatus(books.listed);

    expectVouchersBalance();
    expectNoTaxBooked();
    const auto subject = [&](const char *code) { return subjectBalance(code); };
    EXPECT_EQ(subject("1252"), booked("1252"))
        << "goods consigned in = what the room took them at, less what went back and what was settled";
    EXPECT_EQ(subject("2191"), booked("2191")) << "owed for the goods consigned in and kept";
    EXPECT_EQ(subject("1243"), Currency().toString()) << "no goods of the shop's own";
    EXPECT_EQ(subject("5401"), booked("5401")) << "cost of sales = what the settled goods entered at";
    EXPECT_EQ(subject("5101"), booked("5101"));
    EXPECT_EQ(subject("5501"), booked("5501")) << "the settlement's discount, not left owed";
    EXPECT_EQ(subject("1131"), booked("1131"))
        << "receivable = the settlement after its discount, less what was paid";
    EXPECT_EQ(subject("1001"), booked("1001"));

    // The analyses count the settled goods as sold: their amounts after the
    // settlement's discount, and what they entered the room at.
    const double net = (-shop.subject(QStringLiteral("5101")) - shop.subject(QStringLiteral("5501"))).toDouble();
    const double cost = shop.subject(QStringLiteral("5401")).toDouble();
    EXPECT_NEAR(books.analysis["ranking amount"], net, 0.005);
    EXPECT_NEAR(books.analysis["cost table amount"], net, 0.005);
    EXPECT_NEAR(books.analysis["ranking profit"], net - cost, 0.005);
    EXPECT_NEAR(books.analysis["cost table profit"], net - cost, 0.005);

    expectPartnerBalances(books.balances);
}
