// A trading week on tax invoices (the tax reckoned from the price without
// tax, carried apart on every bill): the taxed wares bought, sold, sent back
// and taken back, each typed into its window. The goods are stocked without
// the input tax, which is recovered; after every posting the ledger and the
// lines' costs, and after the voucher wizard the subjects, the partner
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

TEST_P(TradingWeek, TaxInvoicesStockTheGoodsWithoutTheirInputTax)
{
    useGridFormat("A3B3");
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    driver.answerQuestion(QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    driver.answerQuestion(QStringLiteral("查询销售排行榜前，请先查看库存状况！"));
    driver.answerQuestion(QStringLiteral("凭证已生成完毕！"));
    logInAsAdministrator(driver);

    // M01 is taxed at 17 %, F01 at 13 %.
    const QString room = QStringLiteral("01");
    const TypedLine boughtM { QStringLiteral("M01"), 10, M("10"), 0, {}, {}, 0.17 }; // 100 and 17 tax
    const TypedLine boughtF { QStringLiteral("F01"), 10, M("8"), 0, {}, {}, 0.13 }; // 80 and 10.40 tax
    const TypedLine boughtM2 { QStringLiteral("M01"), 10, M("12"), 0, {}, {}, 0.17 }; // 120 and 20.40 tax
    const TypedLine soldM { QStringLiteral("M01"), 4, M("20"), 0, {}, {}, 0.17 };
    const TypedLine soldF { QStringLiteral("F01"), 3, M("15"), 0, {}, {}, 0.13 };
    const TypedLine sentBackM { QStringLiteral("M01"), 2, M("12"), 0, {}, {}, 0.17 };
    const TypedLine takenBackM { QStringLiteral("M01"), 1, M("20"), 0, {}, {}, 0.17 };
    const std::vector<Bill> bills {
        { "JHD", QStringLiteral("S01"), room, { boughtM, boughtF }, QStringLiteral("01") },
        { "JHD", QStringLiteral("S02"), room, { boughtM2 }, QString() },
        { "XSD", QStringLiteral("C01"), room, { soldM, soldF }, QStringLiteral("01") },
        { "JHTHD", QStringLiteral("S02"), room, { sentBackM }, QString(), 2 },
        { "XSTHD", QStringLiteral("C01"), room, { takenBackM }, QStringLiteral("01") },
    };
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    for (const Bill &bill : bills)
        driver.onWindow(billWindowOf(bill.kind),
            [&](QWidget *window) { week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); });
    BooksRead books;
    readTheBooks(driver, books);

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const Bill &bill : bills) {
            typing = &bill;
            const QString kind = QString::fromLatin1(bill.kind);
            openFromMenu(main, billWindowOf(bill.kind), QStringLiteral("BillListType=") + kind);
            const int listNo = savedNumbers.last().right(10).toInt();
            postTradeBill(bill, listNo);
            expectStock(bill.kind);
        }
        openTheBooks(main);
        leaveProgram(main);
    });

    runTheWeek(driver);
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "JHD0000000002", "XSD0000000001", "JHTHD0000000001", "XSTHD0000000001" }));
    EXPECT_EQ(books.converted, (QStringList { "XSD", "XSTHD", "JHD", "JHTHD" }));
    expectStockStatus(books.listed);

    expectVouchersBalance();
    const auto subject = [&](const char *code) { return subjectBalance(code); };
    EXPECT_EQ(subject("1243"), booked("1243")) << "stock = the change of the ledger's value, without tax";
    EXPECT_EQ(subject("1201"), Currency().toString()) << "goods bought are all moved into stock";
    EXPECT_EQ(subject("217101"), booked("217101")) << "input tax of the purchases less their returns";
    EXPECT_EQ(subject("217102"), booked("217102")) << "output tax of the sales less their returns";
    EXPECT_EQ(subject("5101"), booked("5101")) << "sales without their tax";
    EXPECT_EQ(subject("5401"), booked("5401"));
    EXPECT_EQ(subject("1001"), booked("1001"));
    EXPECT_EQ(subject("1131"), weeksReceivable().toString());
    EXPECT_EQ(subject("2121"), (-weeksPayable()).toString()) << "payable = what is owed with the tax";

    // The analyses count the amounts customers owe, and profit without tax.
    const Currency revenue = netSales();
    EXPECT_NEAR(books.analysis["ranking amount"], (revenue + salesTax()).toDouble(), 0.005);
    EXPECT_NEAR(books.analysis["cost table amount"], (revenue + salesTax()).toDouble(), 0.005);
    EXPECT_NEAR(books.analysis["ranking profit"], (revenue - salesCost()).toDouble(), 0.005);
    EXPECT_NEAR(books.analysis["cost table profit"], (revenue - salesCost()).toDouble(), 0.005);

    expectPartnerBalances(books.balances);
}
