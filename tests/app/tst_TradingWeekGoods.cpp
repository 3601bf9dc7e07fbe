// The goods side of the trading week: goods bought, consigned to a customer
// and partly settled, moved to the second room, partly lost there, and parts
// assembled into a kit, each typed into its window; after every posting the
// ledger and the lines' costs, and after the voucher wizard the subjects and
// the partner accounts, are checked against figures this test works out
// from what it typed.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/UntBillBase.h"
#include "bills/UntJoin.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using road::RoadDriver;
using namespace week;

namespace {

// The lines of one half of an assembly: the ware, the room its goods enter
// or leave, the quantity; the price is the window's.
void typeJoinHalf(QTableView *grid, const QString &roomField, const QString &room, const std::vector<TypedLine> &lines)
{
    // The click gives this grid the keyboard focus. F4 is sent without naming a widget, so without
    // the click it could go to the other half of the assembly, which has a grid of its own.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first line goes into the row that is already last. F4 is pressed from the second
        // line on, and the row is worked out again after it; two parts therefore take one F4. If
        // no row were added, the second line would overwrite the first.
        if (i > 0)
            road::pressKey(Qt::Key_F4);
        const int row = grid->model()->rowCount() - 1;
        typeIntoCell(grid, row, QStringLiteral("WareCode"), lines[i].ware);
        typeIntoCell(grid, row, roomField, room);
        typeIntoCell(grid, row, QStringLiteral("Numb"), QString::number(lines[i].quantity));
    }
}

// Chooses the lines' table by the start of the bill kind. WTDXD and WTJSD share Trust, while
// TJDBD, BSD and both halves of an assembly (SPZZDA, SPZZDB) fall through to BorrowLoan. A kind
// whose lines are kept elsewhere needs a branch of its own, or it is looked up in BorrowLoan.
QString tableOf(const QString &kind)
{
    if (kind.startsWith(QLatin1String("JH")))
        return QStringLiteral("StockFade");
    if (kind.startsWith(QLatin1String("WT")))
        return QStringLiteral("Trust");
    return QStringLiteral("BorrowLoan");
}

} // namespace

TEST_P(TradingWeek, GoodsConsignedMovedLostAndAssembledKeepTheBooks)
{
    RoadDriver driver(600000);
    // The questions ask about leaving with unsaved data, about opening figures being locked once a
    // bill is posted, and about looking at the stock before vouchers are made; the last message
    // says the vouchers are done.
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    driver.answerQuestion(QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    driver.answerQuestion(QStringLiteral("凭证已生成完毕！"));
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    // A kit the shop assembles from its two wares, bought in at 35.
    const Currency kitPrice = M("35");
    addWares({ { "K01", "家庭药箱", "套", "组合", "套", "本店", kitPrice, M("60"), WareCostMethod::MovingAverage, 0, 0,
        24, M("70") } });

    // Bought above and below the wares' file prices (10 and 8), so that what
    // the goods cost differs from what the bills' prices say.
    const TypedLine boughtM { QStringLiteral("M01"), 20, M("10.5") };
    const TypedLine boughtF { QStringLiteral("F01"), 10, M("8") };
    // With six F01 consigned first, four of the first purchase are left. Taken in the order
    // bought, the eight moved later cost 4 x 8 + 4 x 9.5 = 70, which neither purchase price alone
    // would give.
    const TypedLine boughtF2 { QStringLiteral("F01"), 10, M("9.5") };
    const TypedLine consignedM { QStringLiteral("M01"), 5, M("20") };
    const TypedLine consignedF { QStringLiteral("F01"), 6, M("15"), 0.1 }; // 90 listed, 9 off
    // Three of the five M01 are settled and all six F01, so two M01 stay with the customer. The
    // settlement comes to 3 x 20 + 6 x 15 x 0.9 = 141; with 50 paid, 91 is left owed.
    const TypedLine settledM { QStringLiteral("M01"), 3, M("20") };
    const TypedLine settledF { QStringLiteral("F01"), 6, M("15"), 0.1 }; // the consignment's discount
    const Currency settledPaid = M("50");
    const TypedLine movedM { QStringLiteral("M01"), 4, Currency() };
    const TypedLine movedF { QStringLiteral("F01"), 8, Currency() }; // from both purchases
    const TypedLine lostF { QStringLiteral("F01"), 3, Currency() };
    const TypedLine lostM { QStringLiteral("M01"), 1, Currency() };
    const TypedLine kit { QStringLiteral("K01"), 2, kitPrice };
    const std::vector<TypedLine> parts { { QStringLiteral("M01"), 4, Currency() },
        { QStringLiteral("F01"), 2, Currency() } };
    // The order matters: the settlement names consignment number 1 as its source, and the loss in
    // room 02 draws on what the transfer has just brought there. A pay way on a purchase means it
    // is paid in full, none means it is owed.
    const std::vector<Bill> bills {
        { "JHD", QStringLiteral("S01"), QStringLiteral("01"), { boughtM, boughtF }, QStringLiteral("01") },
        { "JHD", QStringLiteral("S02"), QStringLiteral("01"), { boughtF2 }, QString() },
        { "WTDXD", QStringLiteral("C01"), QStringLiteral("01"), { consignedM, consignedF }, QString() },
        { "WTJSD", QStringLiteral("C01"), QString(), { settledM, settledF }, QStringLiteral("01"), 1, false, QString(),
            settledPaid },
        { "TJDBD", QString(), QStringLiteral("01"), { movedM, movedF }, QString(), 0, false, QStringLiteral("02") },
        { "BSD", QString(), QStringLiteral("02"), { lostF, lostM }, QString() },
        { "SPZZD", QString(), QStringLiteral("01"), { kit }, QString() },
    };
    // Shared by the window handlers, which are registered now but run later. The main window's
    // handler points it at the next bill before opening that bill's window; until then it is null.
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    for (const Bill &bill : bills) {
        // The assembly window has two grids and its own class, so the common typing routine cannot
        // serve it. The kind is a C string; wrapping both sides compares the text and not the
        // pointers.
        if (QLatin1String(bill.kind) != QLatin1String("SPZZD")) {
            driver.onWindow(billWindowOf(bill.kind),
                [&](QWidget *window) { week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); });
            continue;
        }
        driver.onWindow(billWindowOf(bill.kind), [&](QWidget *window) {
            auto *join = static_cast<TFrmJoin *>(window);
            typeHeadCode(join->ClerkPair, QStringLiteral("zhang"));
            typeJoinHalf(join->DBGrid1, QStringLiteral("ComeStorageCode"), typing->room, typing->lines);
            typeJoinHalf(join->DBGrid2, QStringLiteral("OutStorageCode"), typing->room, parts);
            // Read before saving, because the window may already be closed after the click.
            savedNumbers << join->Edit_ListNo->text();
            QTest::mouseClick(join->Pane80, Qt::LeftButton); // 保 存
            if (join->isVisible())
                join->close();
        });
    }
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });
    std::map<QString, Currency> balances;
    readPartnerBalances(driver, balances);

    // Compares one column of a bill's ware with the model's figure and notes a difference as text,
    // so the remaining lines are still compared. The sum runs over the bill's lines of that ware
    // but is held against a single line's figure, so a bill here must not list the same ware
    // twice.
    const auto expectLine
        = [&](const QString &kind, int listNo, const QString &ware, const char *column, Currency expected) {
              const Currency stored = Currency::fromVariant(
                  db.scalar(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE ListType = ? AND ListNo = ? AND WareCode = ?")
                                .arg(QLatin1String(column), tableOf(kind)),
                      { kind, listNo, ware }));
              if (stored != expected)
                  lineCostsWrong << kind + u' ' + ware + u' ' + QLatin1String(column) + QStringLiteral(": ")
                          + stored.toString() + QStringLiteral(" for ") + expected.toString();
          };

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const Bill &bill : bills) {
            typing = &bill;
            const QString kind = QString::fromLatin1(bill.kind);
            openFromMenu(main, billWindowOf(bill.kind), QStringLiteral("BillListType=") + kind);
            // The number is the last ten characters, whatever the length of the kind:
            // TJDBD0000000001 gives 1. This relies on the bill's handler having saved its number
            // by the time openFromMenu returns.
            const int listNo = savedNumbers.last().right(10).toInt();
            const std::vector<shop::Line> lines = shopLines(bill.lines);
            // Each goods line's cost as the shop's model costs it.
            const auto expectCosts = [&](const shop::Posting &posted, const QString &linesKind, size_t from = 0) {
                for (size_t i = from; i < posted.lines.size(); ++i)
                    expectLine(linesKind, listNo, posted.lines[i].ware, "Cost", posted.costs[i]);
            };
            if (kind == QLatin1String("JHD")) {
                // The first purchase is paid with 20 x 10.5 + 10 x 8 = 290; the second has no pay
                // way, so the model is told nothing was paid and its 95 stays owed.
                Currency net;
                for (const TypedLine &line : bill.lines)
                    net += line.net();
                shop.purchase(listNo, bill.partner, bill.room, lines, bill.payWay.isEmpty() ? Currency() : net);
            } else if (kind == QLatin1String("WTDXD")) {
                expectCosts(shop.consignOut(listNo, bill.partner, bill.room, lines), kind);
            } else if (kind == QLatin1String("WTJSD")) {
                // The settlement is costed from the consignment's own posting, which must already
                // be in the model because the result is dereferenced.
                expectCosts(shop.consignOutSettlement(
                                listNo, *shop.postingOf(QStringLiteral("WTDXD"), bill.sourceNo), lines, bill.paid),
                    kind);
            } else if (kind == QLatin1String("TJDBD")) {
                // The receiving room's line amount is what the goods cost.
                const shop::Posting &moved = shop.transfer(listNo, bill.room, bill.toRoom, lines);
                expectCosts(moved, kind);
                for (size_t i = 0; i < moved.lines.size(); ++i)
                    expectLine(kind, listNo, moved.lines[i].ware, "PaymentAndTax", moved.costs[i]);
            } else if (kind == QLatin1String("BSD")) {
                expectCosts(shop.loss(listNo, bill.room, lines), kind);
            } else {
                // The kit's line amount as typed, its parts at their cost.
                const shop::Posting &assembled = shop.assembly(listNo, bill.room, lines, shopLines(parts));
                // The posting lists the kit before its parts, so the comparison starts behind the
                // kit's line. The kit is checked by its typed amount, 2 x 35 = 70.
                expectCosts(assembled, QStringLiteral("SPZZDB"), lines.size());
                expectLine(QStringLiteral("SPZZDA"), listNo, kit.ware, "PaymentAndTax", kit.net());
            }
            // Checked inside the loop, since later bills are costed from what earlier ones left; a
            // failure then names the kind that first upset the stock.
            expectStock(bill.kind);
        }
        openFromMenu(main, QStringLiteral("TFrmCreateVoucher"));
        openFromMenu(main, QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=5"));
        leaveProgram(main);
    });

    // The registered handlers do their work during this call. The saved numbers, the converted
    // kinds and the balances are worth reading only after it, and the locals the handlers refer to
    // must live until it returns.
    runTheWeek(driver);
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "JHD0000000002", "WTDXD0000000001", "WTJSD0000000001", "TJDBD0000000001",
            "BSD0000000001", "SPZZD0000000001" }));
    // Six entries for seven bills: the kinds come in the wizard's order, not in the order typed,
    // and the two purchases count as one kind.
    EXPECT_EQ(converted, (QStringList { "WTDXD", "WTJSD", "JHD", "TJDBD", "SPZZD", "BSD" }));

    expectVouchersBalance();
    expectNoTaxBooked();
    const auto subject = [&](const char *code) { return subjectBalance(code); };
    EXPECT_EQ(subject("1243"), booked("1243")) << "stock = the change of the ledger's value";
    EXPECT_EQ(subject("1251"), booked("1251")) << "consigned goods = the cost of what the customer still holds";
    EXPECT_EQ(subject("5401"), booked("5401")) << "cost of sales = the cost of the settled goods";
    EXPECT_EQ(subject("5101"), booked("5101"));
    EXPECT_EQ(subject("5501"), booked("5501")) << "the settlement's discount, not left owed";
    // 141 settled less 50 received leaves 91.
    EXPECT_EQ(subject("1131"), booked("1131"))
        << "receivable = what the customer owes for the settled goods after their discount";
    // 50 received less 290 paid lowers cash by 240.
    EXPECT_EQ(subject("1001"), booked("1001")) << "cash = received - paid";
    // Only the second supplier's 10 x 9.5 = 95 is still owed.
    EXPECT_EQ(subject("2121"), booked("2121"))
        << "payable = what is owed for the goods bought";
    // Held against zero and not a booked figure, because what the purchases put in must go out
    // again in full.
    EXPECT_EQ(subject("1201"), Currency().toString()) << "goods bought are all moved into stock";
    EXPECT_EQ(subject("1911"), booked("1911")) << "the loss at the cost of the goods lost";
    EXPECT_EQ(subject("1244"), booked("1244")) << "the kit's amount beyond its parts' cost";

    expectPartnerBalances(balances);
}
