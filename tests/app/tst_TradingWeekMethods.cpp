// The week's wares of every cost method, typed through the real windows:
// bought at different prices, sold (the individual lot picked as a clerk
// picks it), a draft posted later from the bill browser, a sale reversed by
// a red-letter copy, the stock tables rebuilt and the vouchers made. The
// costs, the rooms and the lots are checked right after each posting
// against figures this test works out from what it typed.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/UntBillBase.h"
#include "bills/UntSinglePrice.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSetModel.h"
#include "queries/UntBillFind.h"

#include "tests/fixtures/TestDatabase.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using road::RoadDriver;
using namespace week;

TEST_P(TradingWeek, EveryCostMethodCostsItsLinesWhenTheyArePosted)
{
    RoadDriver driver(600000);
    // Beyond the questions of an ordinary week, these cover posting the ticked draft, confirming
    // the rebuild of the stock tables from the posted bills, and the message that the rebuild is
    // done.
    for (const char *question : { "数据未存盘，是否退出！", "单据过帐后，期初数据不允许修改！继续吗？",
             "您真的决定将选中的草稿过帐？", "将按全部已过帐单据重建库存表，是否继续？", "库存维护完毕！",
             "在生成凭证前，请到查询中查看库存状况！", "凭证已生成完毕！" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    addWares({ catalogueCard("L01"), catalogueCard("P01"), catalogueCard("B01") });
    const QStringList wares { QStringLiteral("F01"), QStringLiteral("L01"), QStringLiteral("P01"),
        QStringLiteral("B01") };
    const QString room = QStringLiteral("01");

    // A sold line as the test keeps it: the lot the clerk picks (its row in
    // the lot picker) and, once posted, what it cost.
    struct Sold
    {
        TypedLine line;
        // Counted from zero in the picker's list. The same number goes to the picker and to the
        // model, so both draw on the same lot; for wares not costed by lot it stays 0.
        size_t lot = 0;
        // Filled in by sell and needed again at the reversal, where the red line must carry this
        // very amount with its sign turned.
        Currency cost;
    };
    // The fourth field is the discount, always 0 here. A line without a batch leaves it empty, and
    // the batch bookkeeping below passes over such lines.
    const auto line
        = [](const char *ware, double quantity, const char *price, const char *batch = "", const char *made = "") {
              return TypedLine { QString::fromLatin1(ware), quantity, M(price), 0, QString::fromLatin1(batch),
                  QString::fromLatin1(made) };
          };
    // The second purchase is dearer for each ware, so taking goods from the wrong purchase shows
    // up in the cost. F01, for one, comes in as 6 at 2 and then 8 at 3, together 14 worth 36.
    const Bill firstPurchase { "JHD", QStringLiteral("S01"), room,
        { line("F01", 6, "2"), line("L01", 6, "2"), line("P01", 6, "2"), line("B01", 5, "4", "A1", "2026-01-10") } };
    const Bill secondPurchase { "JHD", QStringLiteral("S01"), room,
        { line("F01", 8, "3"), line("L01", 8, "3"), line("P01", 8, "3"), line("B01", 5, "6", "A2", "2026-06-01") } };
    // Ten F01 and ten L01 are more than either purchase brought, so the goods must come from both.
    // P01 names the second lot in the picker, and B01 leaves 1 of the 5 in batch A1.
    std::vector<Sold> firstSale { { line("F01", 10, "5") }, { line("L01", 10, "5") }, { line("P01", 5, "5"), 1 },
        { line("B01", 4, "8", "A1", "2026-01-10") } };
    std::vector<Sold> draftSale { { line("F01", 2, "5") }, { line("L01", 1, "5") } };
    // This sale needs the goods the reversal gives back. Of the 14 bought, the first sale and the
    // draft leave 2 F01 and 3 L01, while 7 and 9 are sold here.
    std::vector<Sold> laterSale { { line("F01", 7, "5") }, { line("L01", 9, "5") }, { line("P01", 2, "5"), 0 },
        { line("B01", 2, "8", "A2", "2026-06-01") } };
    // Only the typed lines go into the bill. The lots stay behind in the Sold entries, which is
    // why the lot picking and the model's sale are given those entries and not the bill.
    const auto saleOf = [&](const char *partner, const std::vector<Sold> &sold, bool draft) {
        Bill bill { "XSD", QString::fromLatin1(partner), room, {} };
        for (const Sold &s : sold)
            bill.lines.push_back(s.line);
        bill.draft = draft;
        return bill;
    };
    // The main window's handler takes the sales by position: 2 is the first sale, 3 the draft, 4
    // the later sale. A bill put in between shifts them.
    const std::vector<Bill> bills { firstPurchase, secondPurchase, saleOf("C01", firstSale, false),
        saleOf("C01", draftSale, true), saleOf("C02", laterSale, false) };

    const Bill *typing = nullptr;
    QStringList savedNumbers;
    // The local name hides the shared routine, so the call inside has to be qualified. The bill is
    // looked up through the pointer when the window opens, which lets one handler serve several
    // bills.
    const auto typeBill
        = [&](QWidget *window) { week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); };
    // The clerk picks the lot each individually costed sale line draws from.
    const auto pickLots = [&](const std::vector<Sold> &sold) {
        // One handler is queued for each line costed by individual lot, in line order, and none
        // for the others.
        for (const Sold &s : sold) {
            if (shop.methodOf(s.line.ware) != WareCostMethod::Parcel)
                continue;
            const int row = int(s.lot);
            // The row is captured by value because the handler runs long after this loop has
            // ended.
            driver.onWindow(QStringLiteral("TFrmSinglePrice"), [row](QWidget *window) {
                auto *picker = static_cast<TFrmSinglePrice *>(window);
                road::activate(picker);
                // The list may still be filling when the window appears, and clicking a row that
                // is not there yet would pick nothing.
                road::waitUntil([&] { return picker->DBGrid->model()->rowCount() > row; }, 5000);
                road::clickCell(picker->DBGrid, picker->DBGrid->model()->index(row, 0));
                road::pressKey(Qt::Key_Return);
            });
        }
    };
    // Handlers for the same window class are registered in the order in which those windows will
    // open, because the third sale window posts the draft instead of typing a bill. Moving a step
    // of the week means moving its registration too.
    driver.onWindow(QStringLiteral("TFrmStockFade"), typeBill);
    driver.onWindow(QStringLiteral("TFrmStockFade"), typeBill);
    pickLots(firstSale);
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);

    // The draft, ticked in the browser and posted: its window opens and is
    // saved as it stands.
    bool draftListed = false;
    driver.onWindow(QStringLiteral("TFrmBillFind"), [&](QWidget *window) {
        auto *browser = static_cast<TFrmBillFind *>(window);
        QTableView *grid = browser->Grid();
        road::waitUntil([&] { return road::rowOfBill(grid, QStringLiteral("XSD"), 2) >= 0; }, 5000);
        // Looked up again because the wait may have run out without finding the draft. The flag
        // keeps the clicks off a missing row, and the browser is closed either way, so the test
        // can report the missing draft at the end.
        const int row = road::rowOfBill(grid, QStringLiteral("XSD"), 2);
        draftListed = row >= 0;
        if (draftListed) {
            road::doubleClickCell(grid, road::cellOf(grid, row, QStringLiteral("ChooseFlag")));
            QTest::mouseClick(browser->PanelCopy, Qt::LeftButton);
        }
        window->close();
    });
    // Nothing is typed and no number is noted here, so the draft's number appears just once among
    // the saved numbers, from when it was first typed.
    driver.onWindow(QStringLiteral("TFrmSellFade"), [](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        road::activate(bill);
        QTest::mouseClick(bill->Pane80, Qt::LeftButton); // 保 存
        if (bill->isVisible())
            bill->close();
    });
    // The first sale reversed by a red-letter copy, its summary as proposed.
    bool reversedListed = false;
    // The reversal asks for sale number 1 and takes number 3 itself, after the sale and the draft.
    reverseFromBrowser(driver, QStringLiteral("XSD"), 1, reversedListed);
    pickLots(laterSale);
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);
    // Ctrl+0 in the stock status rebuilds the stock tables from the lines.
    driver.onWindow(QStringLiteral("TFrmStoragestatus"), [](QWidget *window) {
        road::activate(window);
        road::pressKey(Qt::Key_0, Qt::ControlModifier);
        window->close();
    });
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });

    // The batches as the test keeps them: ware/room/batch/production date.
    std::map<QString, double> batches;
    // The key is split at the slashes again when the batches are checked, so none of its four
    // parts may contain one; the dates are written with dashes.
    const auto batchKey = [&](const TypedLine &l) { return l.ware + u'/' + room + u'/' + l.batch + u'/' + l.made; };
    // Reads a single row, which is enough because no sale here lists a ware twice.
    const auto lineCost = [&](int number, const QString &ware) {
        return Currency::fromVariant(db.scalar(
            QStringLiteral("SELECT Cost FROM SellFade WHERE ListType = 'XSD' AND ListNo = ? AND WareCode = ?"),
            { number, ware }));
    };
    // Compares the program's stock, lots and batches with the model as it stands. The model must
    // have been given the same posting first, or the comparison is one step behind; the trace text
    // names the step that failed.
    const auto expectLedger = [&](const char *when) {
        SCOPED_TRACE(when);
        expectStock(when);
        // What each lot still holds, as the lot picker lists it.
        for (const QString &ware : wares) {
            // A moving average ware carries one average cost, so there are no lots to compare.
            if (shop.methodOf(ware) == WareCostMethod::MovingAverage)
                continue;
            EXPECT_EQ(parcelsListed(ware, room), parcelsKept(ware, room)) << ware.toStdString();
        }
        for (const auto &[key, quantity] : batches) {
            const QStringList parts = key.split(u'/');
            EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT Numb FROM StorageBatchTbl WHERE WareCode = ? AND "
                                                      "StorageCode = ? AND BatchNo = ? AND ProductDate = ?"),
                                   { parts[0], parts[1], parts[2], parts[3] })
                                 .toDouble(),
                quantity)
                << key.toStdString();
        }
    };
    // Brings the model up to a sale the program has already posted, then compares line by line.
    // The model's costs come in the order of the lines passed in, so the index ties each cost to
    // its sold line.
    const auto sell = [&](std::vector<Sold> &sold, const Bill &bill, int number) {
        std::vector<shop::Line> lines;
        for (const Sold &s : sold) {
            lines.push_back(s.line.shopLine());
            lines.back().lot = s.lot;
        }
        const shop::Posting &posted = shop.sale(number, bill.partner, room, lines, {});
        for (size_t i = 0; i < sold.size(); ++i) {
            Sold &s = sold[i];
            s.cost = posted.costs[i];
            if (!s.line.batch.isEmpty())
                batches[batchKey(s.line)] -= s.line.quantity;
            EXPECT_EQ(lineCost(number, s.line.ware).toString(), s.cost.toString())
                << "XSD " << number << ' ' << s.line.ware.toStdString();
        }
    };

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        const auto open = [&](const QString &windowClass, const QString &parameters = {}) {
            openFromMenu(main, windowClass, parameters);
        };
        // The pointer is set before the window opens, because the typing handler reads it as soon
        // as it runs.
        const auto typeNext = [&](const Bill &bill) {
            typing = &bill;
            open(billWindowOf(bill.kind), QStringLiteral("BillListType=") + QLatin1String(bill.kind));
        };
        for (const Bill *purchase : { &firstPurchase, &secondPurchase }) {
            typeNext(*purchase);
            shop.purchase(purchase == &firstPurchase ? 1 : 2, purchase->partner, room, shopLines(purchase->lines), {});
            for (const TypedLine &l : purchase->lines) {
                if (!l.batch.isEmpty())
                    batches[batchKey(l)] += l.quantity;
            }
            expectLedger("after a purchase");
        }
        typeNext(bills[2]);
        sell(firstSale, bills[2], 1);
        expectLedger("after the first sale");

        // A draft moves nothing and costs nothing until it is posted.
        typeNext(bills[3]);
        // The model is deliberately not told about the draft, so the figures from after the first
        // sale must still hold.
        expectLedger("after the draft was saved");
        for (const Sold &s : draftSale)
            EXPECT_TRUE(lineCost(2, s.line.ware).isZero()) << "draft " << s.line.ware.toStdString();
        open(QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=21"));
        EXPECT_FALSE(db.exists(QStringLiteral("SELECT 1 FROM SellFade WHERE ListType = 'XSD' AND ListNo = 2 "
                                              "AND Sign LIKE '%D%'")))
            << "the posted draft keeps its draft mark";
        // Only now does the model learn of the sale, under the number the draft was saved with, so
        // its cost is worked out from the stock at posting.
        sell(draftSale, bills[3], 2);
        expectLedger("after the draft was posted");

        // The red copy gives every line back at the cost it took, into the
        // lots it came from.
        open(QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT MAX(RedNo) FROM SellFade WHERE ListType = 'XSD' AND ListNo = 1")).toInt(),
            3)
            << "the first sale is reversed by the next number";
        // The reversed posting is taken from the model by number. The expected red costs are the
        // amounts kept from the first sale, not new ones worked out from the present stock.
        shop.reverse(*shop.postingOf(QStringLiteral("XSD"), 1), 3);
        for (const Sold &s : firstSale) {
            if (!s.line.batch.isEmpty())
                batches[batchKey(s.line)] += s.line.quantity;
            EXPECT_EQ(lineCost(3, s.line.ware).toString(), (-s.cost).toString())
                << "red line " << s.line.ware.toStdString();
        }
        expectLedger("after the reversal");

        // The lots given back serve the next sale in their order.
        typeNext(bills[4]);
        sell(laterSale, bills[4], 4);
        expectLedger("after the sale that followed the reversal");

        // Turns the stock and batch tables into text lines that can be compared as a whole. The
        // fixed sort order matters because a rebuild may write the rows in another order; batches
        // at zero are left out, so an empty row coming or going is no difference.
        const auto stockRows = [&] {
            QStringList rows;
            for (const auto &row : db.select(QStringLiteral("SELECT WareCode, StorageCode, Numb, Cost FROM TblNearCost "
                                                            "ORDER BY WareCode, StorageCode")))
                rows << row.value(0).toString() + u' ' + row.value(1).toString() + u' '
                        + QString::number(row.value(2).toDouble()) + u' '
                        + Currency::fromVariant(row.value(3)).toString();
            for (const auto &row : db.select(QStringLiteral("SELECT WareCode, StorageCode, BatchNo, ProductDate, Numb "
                                                            "FROM StorageBatchTbl WHERE Numb <> 0 "
                                                            "ORDER BY WareCode, StorageCode, BatchNo, ProductDate")))
                rows << row.value(0).toString() + u' ' + row.value(1).toString() + u' ' + row.value(2).toString() + u' '
                        + row.value(3).toString() + u' ' + QString::number(row.value(4).toDouble());
            return rows;
        };
        const QStringList beforeRebuild = stockRows();
        open(QStringLiteral("TFrmStoragestatus"));
        EXPECT_EQ(stockRows(), beforeRebuild) << "the rebuild keeps every quantity and value";
        expectLedger("after the rebuild");
        // The stored unit cost must be the value divided by the quantity, rounded to four places:
        // 36 over 14 gives 2.5714. Rows without quantity are skipped, as there is nothing to
        // divide by.
        for (const auto &row : db.select(QStringLiteral("SELECT WareCode, Numb, CostPrice, Cost FROM TblNearCost")))
            if (row.value(1).toDouble() != 0)
                EXPECT_EQ(Currency::fromVariant(row.value(2)).toString(),
                    Currency::fromDouble(Currency::fromVariant(row.value(3)).toDouble() / row.value(1).toDouble())
                        .rounded(4)
                        .toString())
                    << "unit cost of " << row.value(0).toString().toStdString();

        open(QStringLiteral("TFrmCreateVoucher"));
        leaveProgram(main);
    });

    runTheWeek(driver);
    // Number 3 is absent because the red copy was saved by the reversal's own handler, not typed
    // as a bill.
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "JHD0000000002", "XSD0000000001", "XSD0000000002", "XSD0000000004" }));
    EXPECT_TRUE(draftListed) << "the draft is listed for posting";
    EXPECT_TRUE(reversedListed) << "the sale is listed for reversal";
    // Only the presence of both kinds is required, not their order; on failure the whole list is
    // printed.
    EXPECT_TRUE(converted.contains(QStringLiteral("XSD")) && converted.contains(QStringLiteral("JHD")))
        << converted.join(u' ').toStdString();

    expectVouchersBalance();
    expectNoTaxBooked();
    EXPECT_EQ(subjectBalance("1243"), booked("1243")) << "stock = the change of the ledger's value";
    // The first sale and its red copy cancel out, so what remains is the cost of the posted draft
    // and of the later sale.
    EXPECT_EQ(subjectBalance("5401"), booked("5401")) << "cost of sales = the cost of the sold lines";
}
