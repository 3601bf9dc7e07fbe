// The routes by which the room of a typed line changes afterwards: the
// head's room changed on a stored draft, either as it is posted from the
// bill browser or with 修改单据 before it is posted, in every window whose
// head names a room, a lot-costed line and the bill's reversal included;
// and the room of a line changed after the line took its cost, in the
// assembly window, for every cost method. The ledger per room and parcel is
// checked after each posting against figures this test works out from what
// it typed.

#include "tests/app/GridWalk.h"

#include "tests/app/GridTyping.h"
#include "tests/app/TradingWeek.h"

#include "bills/UntBillBase.h"
#include "bills/UntFootWrite.h"
#include "bills/UntJoin.h"
#include "bills/UntSinglePrice.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntBillFind.h"

#include "tests/fixtures/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <map>
#include <set>

using namespace road;
using week::Currency;
using week::M;
using week::TypedLine;

namespace {

// A window whose head names the room its lines' goods enter or leave, with
// the kind it is walked with.
struct HeadWindow
{
    // Serves twice: as the BillListType value in the menu parameter and as the ListType by which
    // the stored rows are looked up.
    const char *kind;
    const char *windowClass;
    const char *table;
    const char *roomColumn; // where the stored rows name the room
    // Decides both the price typed, zero for goods going out and the purchase price for goods
    // coming in, and whether the expected holding is drawn down or added to.
    bool goodsLeave;
    // When true, room 01 stays the expected room although 02 is typed over the head, and the
    // reversal test passes the window over.
    bool keepsStoredRoom; // the sales window: each line keeps the room it was entered with
};

// The first test walks each row twice. The reversal test skips rows that bring goods in or keep
// the stored room, which leaves WTDXD and BSD, and its final count of two refusals rests on that.
// A row added here therefore changes the expectations of both tests.
const HeadWindow HeadWindows[] = {
    { "JHD", "TFrmStockFade", "StockFade", "StorageCode", false, false },
    { "XSD", "TFrmSellFade", "SellFade", "StorageCode", true, true },
    { "WTDXD", "TFrmTrust", "Trust", "StorageCode", true, false },
    { "BSD", "TFrmBorrowLoan", "BorrowLoan", "OutStorageCode", true, false },
};

// What the test keeps of a ware in a room: its quantity and value, and its
// parcels (quantity and unit cost, oldest first).
struct Holding
{
    double quantity = 0;
    Currency value;
    std::vector<std::pair<double, Currency>> parcels;
    // Quantity, value and parcels grow together: 5 at 12 and then 5 at 14 give quantity 10, value
    // 130 and two parcels. Withdrawals have no method of their own; the tests lower quantity and
    // value by hand, and the parcel as well for a ware drawn by parcels, and have to keep them in
    // step.
    void receive(double q, Currency unit)
    {
        quantity += q;
        value += unit.multipliedBy(q);
        parcels.emplace_back(q, unit);
    }
};

// The kind is passed in the parameter because the menu opens a window class, and the kind is given
// apart from it.
QString parameterOf(const char *kind)
{
    return QStringLiteral("BillListType=") + QLatin1String(kind);
}

// The expected ledger, kept apart from the program's database. A test enters what it typed, works
// out the costs itself and then calls expectLedger to compare. Nothing read from the database
// flows back into these figures, so a wrong posting cannot adjust its own expectation.
class Books
{
public:
    // The connection is kept by reference and has to outlive this object.
    explicit Books(platform::db::Connection &db)
        : m_db(db)
    {
    }
    // The slash is also where expectLedger splits the key again, so neither code may contain one.
    std::map<QString, Holding> held; // ware + '/' + room
    std::set<QString> drawnByParcels; // the wares whose lines draw on the parcels

    // A pair not yet known is created empty, and expectLedger then demands a ledger row with
    // quantity 0 for it. Ask only for rooms that the test has stocked.
    Holding &at(const QString &ware, const QString &room) { return held[ware + u'/' + room]; }

    // The ledger rows and the parcels' remaining quantities against the
    // test's own.
    void expectLedger() const
    {
        // Goes through the test's holdings, not through the table, so a ware the test does not
        // record, such as the assembled kit, is not compared. Recorded rooms that a bill should
        // have left alone are compared too, which is how goods taken from the wrong room show up.
        for (const auto &[key, holding] : held) {
            SCOPED_TRACE(key.toStdString());
            const QString ware = key.section(u'/', 0, 0);
            const QString room = key.section(u'/', 1, 1);
            const auto rows = m_db.select(
                QStringLiteral("SELECT Numb, Cost FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
                { ware, room });
            // Exactly one ledger row per ware and room is required before its values are read. A
            // failure here leaves this function only: the holdings after it go unchecked in this
            // call, and the calling test carries on.
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_DOUBLE_EQ(rows.front().value(0).toDouble(), holding.quantity);
            // Money is compared exactly, by its text, while the quantity above is compared as a
            // double with the usual few units of rounding allowed.
            EXPECT_EQ(Currency::fromVariant(rows.front().value(1)).toString(), holding.value.toString());
            // For moving-average wares the tests lower quantity and value but leave the parcels
            // list as received, so comparing it would fail after the first withdrawal.
            if (!drawnByParcels.count(ware))
                continue;
            // Quantities are compared in order of Id, oldest first, so drawing from the wrong
            // parcel fails even when the total is right: 4 taken from the newer of two parcels of
            // 5 must read 5, 1 and not 1, 5. Unit costs are not part of this comparison.
            QStringList left, expected;
            for (const auto &row : m_db.select(QStringLiteral("SELECT LNumb FROM WareComeList WHERE WareCode = ? "
                                                              "AND StorageCode = ? ORDER BY Id"),
                     { ware, room }))
                left << QString::number(row.value(0).toDouble());
            for (const auto &[quantity, unit] : holding.parcels)
                expected << QString::number(quantity);
            EXPECT_EQ(left, expected) << "what the parcels have left";
        }
    }

private:
    platform::db::Connection &m_db;
};

// The clerk's bill browser: the draft ticked and posted (单据过帐), or
// chosen and opened with 修改单据.
void openDraftFromBrowser(RoadDriver &driver, TFrmMain *main, const QString &kind, int number, bool post,
    bool &listed)
{
    // The handler has to be registered before the menu opens the browser. It writes into the
    // caller's flag, which the caller reads once openFromMenu has returned.
    driver.onWindow(QStringLiteral("TFrmBillFind"), [&listed, kind, number, post](QWidget *window) {
        auto *browser = static_cast<TFrmBillFind *>(window);
        QTableView *grid = browser->Grid();
        // The list may still be filling when the window appears. The result of the wait is not
        // used; the row is looked up again, and a negative index becomes listed = false for the
        // caller to report.
        waitUntil([&] { return rowOfBill(grid, kind, number) >= 0; }, 5000);
        const int row = rowOfBill(grid, kind, number);
        listed = row >= 0;
        if (listed && post) {
            // Posting works on ticked rows, hence the double click on ChooseFlag, while changing a
            // draft works on the row clicked. Both buttons lead to the bill's own window, so the
            // caller registers a handler for that window first.
            doubleClickCell(grid, cellOf(grid, row, QStringLiteral("ChooseFlag")));
            QTest::mouseClick(browser->PanelCopy, Qt::LeftButton);
        } else if (listed) {
            clickCell(grid, cellOf(grid, row, QStringLiteral("ListNo")));
            QTest::mouseClick(browser->PanelEdit, Qt::LeftButton);
        }
        // Closed whether or not the bill was found, so that a missing draft ends in a failed
        // expectation and not in a browser left open.
        window->close();
    });
    week::openFromMenu(main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=21"));
}

// Nothing is paid with the bill.
void payNothing(TFrmBillBase &bill)
{
    // The field is not shown in every window walked here, and keystrokes can go only to a visible
    // one.
    if (bill.Edit_MoneySum->isVisible())
        week::typeIntoEdit(bill.Edit_MoneySum, QStringLiteral("0"));
}

void answerTheWaysQuestions(RoadDriver &driver)
{
    // Registered once per test, ahead of the login. The questions are leaving with unsaved data,
    // posting although opening figures can then no longer be changed, and posting the ticked
    // drafts.
    for (const char *question : { "数据未存盘，是否退出！", "单据过帐后，期初数据不允许修改！继续吗？",
             "您真的决定将选中的草稿过帐？" })
        driver.answerQuestion(QString::fromUtf8(question));
}

// A purchase typed into its window: the room and the lines at their prices.
void typePurchase(RoadDriver &driver, TFrmMain *main, const QString &room, const std::vector<TypedLine> &lines)
{
    // The room and the lines are copied into the handler; the driver is captured by reference
    // because its faults are read at the moment the save is judged.
    driver.onWindow(QStringLiteral("TFrmStockFade"), [&driver, room, lines](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        activate(bill);
        typeBillHead(*bill, QStringLiteral("S01"), room);
        week::typeLines(*bill, lines);
        payNothing(*bill);
        QTest::mouseClick(bill->Pane80, Qt::LeftButton);
        // A stored bill closes its window, so a window still visible means the save was refused.
        // It is then closed by hand, which lets the walk continue after the failure is recorded.
        EXPECT_FALSE(bill->isVisible()) << "the purchase is stored: " << driver.faults.join(u'\n').toStdString();
        if (bill->isVisible())
            bill->close();
    });
    week::openFromMenu(main, QStringLiteral("TFrmStockFade"), parameterOf("JHD"));
}

// The next parcel picker takes the parcel at place (oldest first).
void pickParcel(RoadDriver &driver, int place)
{
    // This only arranges the answer. It must be called before the step that opens the picker, be
    // that typing a room, typing a line or saving.
    driver.onWindow(QStringLiteral("TFrmSinglePrice"), [place](QWidget *window) {
        auto *picker = static_cast<TFrmSinglePrice *>(window);
        activate(picker);
        // place counts from 0, so more than place rows must have loaded before the cell exists;
        // place 1 needs two parcels in the list.
        waitUntil([&] { return picker->DBGrid->model()->rowCount() > place; }, 5000);
        clickCell(picker->DBGrid, picker->DBGrid->model()->index(place, 0));
        pressKey(Qt::Key_Return);
    });
}

} // namespace

// Four windows, each once with the room changed while posting and once with it changed beforehand,
// make eight bills of 5 over the same two rooms. The expected holdings carry over from bill to
// bill, so the order of the windows matters to the figures.
TEST_P(GridWalk, AHeadRoomChangedOnAStoredDraftIsWhereItsLinesPost)
{
    RoadDriver driver(900000);
    answerTheWaysQuestions(driver);
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) "
                           "VALUES ('02', '二号库', 1)"));
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, TradePrice, "
                           "PriceMethod, Cess, AgioRate) VALUES ('H01', '板蓝根颗粒', 1, '袋', 10, 15, '0', 0, 0)"));
    const QString ware = QStringLiteral("H01");
    const double quantity = 5;
    const Currency purchasePrice = M("12");
    Books books(db);

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        // Room 01 holds the ware at 10 and room 02 at 12, so a cost taken from the wrong room
        // differs: 5 pieces cost 50 from the first and 60 from the second.
        driver.leaveOpen(main);
        // Each room holds the ware at its own unit cost.
        typePurchase(driver, main, QStringLiteral("01"), { { ware, 100, M("10") } });
        books.at(ware, QStringLiteral("01")).receive(100, M("10"));
        typePurchase(driver, main, QStringLiteral("02"), { { ware, 100, M("12") } });
        books.at(ware, QStringLiteral("02")).receive(100, M("12"));
        books.expectLedger();

        for (const HeadWindow &w : HeadWindows) {
            for (const bool modifiedFirst : { false, true }) {
                const QString kind = QString::fromLatin1(w.kind);
                const QString windowClass = QString::fromLatin1(w.windowClass);
                SCOPED_TRACE(kind.toStdString() + (modifiedFirst ? " changed with 修改单据" : " changed as posted"));
                // The draft, typed under room 01.
                int number = 0;
                driver.onWindow(windowClass, [&](QWidget *shown) {
                    auto *bill = static_cast<TFrmBillBase *>(shown);
                    activate(bill);
                    typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
                    // A line that takes goods out is given no price; what it should cost is worked
                    // out below from the room's holding.
                    week::typeLines(*bill, { { ware, quantity, w.goodsLeave ? Currency() : purchasePrice } });
                    payNothing(*bill);
                    // The box is clicked before the save, since it decides that the bill is stored
                    // as a draft and leaves the ledger alone.
                    QTest::mouseClick(bill->CheckBox_Sign, Qt::LeftButton);
                    QTest::mouseClick(bill->Pane80, Qt::LeftButton);
                    // The number is the last ten characters of the bill number shown. It stays 0
                    // if the window never opened or the text is no number, and the assertion after
                    // the menu call stops the walk in that case.
                    number = bill->Edit_ListNo->text().right(10).toInt();
                    EXPECT_FALSE(bill->isVisible()) << "the draft is stored: " << driver.faults.join(u'\n').toStdString();
                    if (bill->isVisible())
                        bill->close();
                });
                week::openFromMenu(main, windowClass, parameterOf(w.kind));
                ASSERT_NE(number, 0);

                // The room typed over on the stored bill, then saved.
                QString shownRoom;
                // Shared by both routes: it runs in the window opened for changing the draft, or
                // in the one opened while posting it.
                const auto changeRoomAndSave = [&](QWidget *shown) {
                    auto *bill = static_cast<TFrmBillBase *>(shown);
                    activate(bill);
                    typeIntoField(bill->Edit_Storage, QStringLiteral("02"));
                    // Leaving the field makes the window take the typed room. The text is read
                    // back only after that and before the save, because the sales window is
                    // expected to show 01 again by then.
                    pressKey(Qt::Key_Tab);
                    shownRoom = bill->Edit_Storage->text().trimmed();
                    QTest::mouseClick(bill->Pane80, Qt::LeftButton);
                    EXPECT_FALSE(bill->isVisible()) << "the bill is stored: " << driver.faults.join(u'\n').toStdString();
                    if (bill->isVisible())
                        bill->close();
                };
                bool listed = false;
                if (modifiedFirst) {
                    // Registered before the browser is opened, because the browser's button opens
                    // the bill window while the call is still running.
                    driver.onWindow(windowClass, changeRoomAndSave);
                    openDraftFromBrowser(driver, main, kind, number, false, listed);
                    EXPECT_TRUE(listed) << "the draft is listed to be changed";
                    // A D in Sign marks a draft. The change must leave it in place, and the ledger
                    // check that follows shows that saving a draft moved no goods.
                    EXPECT_TRUE(db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE ListType = ? AND ListNo = ? "
                                                         "AND Sign LIKE '%D%'")
                                              .arg(QLatin1String(w.table)),
                        { kind, number }))
                        << "a changed draft stays a draft";
                    books.expectLedger();
                    // The bill window comes up again during posting. The draft already names its
                    // new room, so it is saved untouched, and shownRoom keeps what was read when
                    // the room was changed.
                    driver.onWindow(windowClass, [&](QWidget *shown) {
                        auto *bill = static_cast<TFrmBillBase *>(shown);
                        activate(bill);
                        QTest::mouseClick(bill->Pane80, Qt::LeftButton);
                        if (bill->isVisible())
                            bill->close();
                    });
                } else {
                    driver.onWindow(windowClass, changeRoomAndSave);
                }
                openDraftFromBrowser(driver, main, kind, number, true, listed);
                EXPECT_TRUE(listed) << "the draft is listed to be posted";

                // Both drafts of a window are typed under 01 and changed to 02; the sales window
                // alone is expected to post into 01.
                const QString posted = w.keepsStoredRoom ? QStringLiteral("01") : QStringLiteral("02");
                EXPECT_EQ(shownRoom, posted) << "the head shows the room the bill posts into";
                Holding &room = books.at(ware, posted);
                if (w.goodsLeave) {
                    // The average is rounded to four places before multiplying and the cost to two
                    // after. Once the purchases are in, room 02 holds 110 worth 1320: the unit is
                    // 12.0000, the cost 60.00, and 105 worth 1260 remain. The room must not be
                    // empty, as its quantity is the divisor.
                    const Currency unit = Currency::fromDouble(room.value.toDouble() / room.quantity).rounded(4);
                    room.quantity -= quantity;
                    room.value -= unit.multipliedBy(quantity).rounded(2);
                } else {
                    room.receive(quantity, purchasePrice);
                }
                // Checks both rooms, so the one not posted into must be unchanged.
                books.expectLedger();
                for (const auto &row : db.select(QStringLiteral("SELECT %1, Sign FROM %2 WHERE ListType = ? AND "
                                                                "ListNo = ?")
                                                     .arg(QLatin1String(w.roomColumn), QLatin1String(w.table)),
                         { kind, number })) {
                    EXPECT_EQ(row.value(0).toString().trimmed(), posted) << "the stored rows name that room";
                    EXPECT_FALSE(row.value(1).toString().contains(u'D')) << "the draft is posted";
                }
            }
        }
        // Queued before the close, because closing the main window asks the question at once.
        platform::PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    // The handlers registered above run during this call, so the locals they capture by reference
    // have to live until it returns.
    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(driver.gaveUp());
    // No message at all is expected on this walk, so even one that did not stop a save fails the
    // test.
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(u'\n').toStdString();
}

// Each cost method has its own ware and one assembly bill. The part is costed from the first room,
// moved to the second and saved, and must then carry the second room's cost.
TEST_P(GridWalk, ALineRoomChangedAfterItsCostTakesItsCostFromTheNewRoom)
{
    RoadDriver driver(900000);
    answerTheWaysQuestions(driver);
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) "
                           "VALUES ('02', '二号库', 1)"));
    // PriceMethod must agree with the map below: 0 is moving average, 1 first in first out, 2 last
    // in first out and 3 a parcel chosen by hand. K1 is the kit that is assembled.
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, TradePrice, "
                           "PriceMethod, Cess, AgioRate) VALUES "
                           "('M1', '板蓝根颗粒', 1, '袋', 10, 15, '0', 0, 0), "
                           "('F1', '感冒灵颗粒', 1, '盒', 10, 15, '1', 0, 0), "
                           "('L1', '复方甘草片', 1, '瓶', 10, 15, '2', 0, 0), "
                           "('P1', '人参', 1, '盒', 10, 15, '3', 0, 0), "
                           "('K1', '家庭药箱', 1, '套', 35, 60, '0', 0, 0)"));
    const std::map<QString, WareCostMethod> methods { { QStringLiteral("M1"), WareCostMethod::MovingAverage },
        { QStringLiteral("F1"), WareCostMethod::FirstInFirstOut },
        { QStringLiteral("L1"), WareCostMethod::LastInFirstOut }, { QStringLiteral("P1"), WareCostMethod::Parcel } };
    const QString first = QStringLiteral("01");
    const QString second = QStringLiteral("02");
    // Less than the 5 in either parcel of the second room, so one parcel covers the whole draw and
    // none is emptied.
    const double used = 4;
    // The parcel of the second room a lot ware's line is picked from at last
    // (oldest first): the newer one.
    const size_t pickedAtLast = 1;
    const QString wrongRefusal = QStringLiteral("message: 第1行：没有选择出库的进货批次！");
    Books books(db);
    QStringList refusals;

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        // The first room holds every ware at 10; the second at 12, and the
        // wares costed by parcels in a second parcel at 14.
        std::vector<TypedLine> intoFirst, intoSecond, laterIntoSecond;
        for (const auto &[ware, method] : methods) {
            if (method != WareCostMethod::MovingAverage)
                books.drawnByParcels.insert(ware);
            intoFirst.push_back({ ware, 10, M("10") });
            books.at(ware, first).receive(10, M("10"));
            const bool byParcels = method != WareCostMethod::MovingAverage;
            // Both branches end at 10 pieces in the second room: the average ware holds 120 in
            // value, the others 5 at 12 and 5 at 14, or 130.
            intoSecond.push_back({ ware, byParcels ? 5.0 : 10.0, M("12") });
            books.at(ware, second).receive(byParcels ? 5 : 10, M("12"));
            if (byParcels) {
                laterIntoSecond.push_back({ ware, 5, M("14") });
                books.at(ware, second).receive(5, M("14"));
            }
        }
        typePurchase(driver, main, first, intoFirst);
        typePurchase(driver, main, second, intoSecond);
        // Typed after the purchase at 12, so that the parcel at 14 gets the later Id and counts as
        // the newer one.
        typePurchase(driver, main, second, laterIntoSecond);
        books.expectLedger();

        int number = 0;
        for (const auto &[ware, method] : methods) {
            SCOPED_TRACE(WareCostMethodName(method).toStdString());
            const bool byParcel = method == WareCostMethod::Parcel;
            // The picker offers the first room's one parcel when its room
            // is typed: the clerk takes it.
            if (byParcel)
                pickParcel(driver, 0);
            bool stored = false;
            // The ware is a structured binding, which a lambda could not capture by reference
            // before C++20, hence its own copy.
            driver.onWindow(QStringLiteral("TFrmJoin"), [&, ware = ware](QWidget *shown) {
                auto *join = static_cast<TFrmJoin *>(shown);
                activate(join);
                // The kit comes into the first room.
                QTest::mouseClick(join->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                week::typeIntoCell(join->DBGrid1, 0, QStringLiteral("WareCode"), QStringLiteral("K1"));
                week::typeIntoCell(join->DBGrid1, 0, QStringLiteral("ComeStorageCode"), first);
                week::typeIntoCell(join->DBGrid1, 0, QStringLiteral("Numb"), QStringLiteral("1"));
                // Its part is typed out of the first room, costed, then
                // moved to the second; the picker the move opens is closed
                // without a choice.
                QTableView *parts = join->DBGrid2;
                QTest::mouseClick(parts->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                week::typeIntoCell(parts, 0, QStringLiteral("WareCode"), ware);
                week::typeIntoCell(parts, 0, QStringLiteral("OutStorageCode"), first);
                week::typeIntoCell(parts, 0, QStringLiteral("Numb"), QString::number(used));
                // Comes after the quantity on purpose: by now the line has a cost from the first
                // room, and this second entry must replace it.
                week::typeIntoCell(parts, 0, QStringLiteral("OutStorageCode"), second);
                // Messages pile up over the whole run, so their count before the save marks where
                // this save's own begin.
                const int faults = driver.faults.size();
                QTest::mouseClick(join->Pane80, Qt::LeftButton);
                if (byParcel && join->isVisible()) {
                    // Refused until the line's parcel is picked from its
                    // room: the room typed again opens the picker.
                    for (int i = faults; i < driver.faults.size(); ++i)
                        refusals << driver.faults.at(i);
                    pickParcel(driver, int(pickedAtLast));
                    week::typeIntoCell(parts, 0, QStringLiteral("OutStorageCode"), second);
                    QTest::mouseClick(join->Pane80, Qt::LeftButton);
                }
                // Read after the possible second save, so the refusal of the chosen-parcel ware
                // does not count against it.
                stored = !join->isVisible();
                number = join->Edit_ListNo->text().right(10).toInt();
                if (join->isVisible())
                    join->close();
            });
            week::openFromMenu(main, QStringLiteral("TFrmJoin"), parameterOf("SPZZD"));
            ASSERT_TRUE(stored);
            if (byParcel) {
                EXPECT_EQ(refusals, QStringList { wrongRefusal }) << "the save without a parcel names the line";
                refusals.clear();
            }

            // What the part cost, from the second room by its method.
            Holding &room = books.at(ware, second);
            // Taking 4 from the second room costs 48 by average (120 / 10 = 12), 48 first in first
            // out, 56 last in first out and 56 for the chosen newer parcel. The first room would
            // have given 40 each time, so a cost left over from it cannot pass.
            Currency cost;
            if (method == WareCostMethod::MovingAverage) {
                cost = Currency::fromDouble(room.value.toDouble() / room.quantity).rounded(4).multipliedBy(used).rounded(2);
            } else {
                double need = used;
                // Lowers the parcel in the holding itself, since the parcel is passed by
                // reference, and that is what expectLedger later compares with LNumb.
                const auto draw = [&](std::pair<double, Currency> &parcel) {
                    const double given = std::min(need, parcel.first);
                    parcel.first -= given;
                    cost += parcel.second.multipliedBy(given);
                    need -= given;
                };
                if (method == WareCostMethod::FirstInFirstOut)
                    draw(room.parcels.front());
                else
                    draw(room.parcels.at(method == WareCostMethod::Parcel ? pickedAtLast : room.parcels.size() - 1));
            }
            room.quantity -= used;
            room.value -= cost;
            // The part's row is stored in BorrowLoan under SPZZDB, with the number of the bill
            // opened as SPZZD.
            EXPECT_EQ(Currency::fromVariant(db.scalar(QStringLiteral("SELECT Cost FROM BorrowLoan WHERE ListType = "
                                                                     "'SPZZDB' AND ListNo = ? AND WareCode = ?"),
                                                { number, ware }))
                          .toString(),
                cost.toString())
                << "the part's cost";
            books.expectLedger();
        }
        platform::PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(driver.gaveUp());
    // One refusal in the whole run, from the chosen-parcel ware. The other three methods must save
    // the moved line without a message.
    EXPECT_EQ(driver.faults, QStringList { wrongRefusal });
}

// A lot-costed line of a stored draft moved to another room leaves its first
// room's parcel behind: the save asks for a parcel of the new room and is
// refused, naming the line, until one is picked. The posted bill's red-letter
// reversal gives the goods back to the room and parcel they left.
TEST_P(GridWalk, AStoredDraftMovedToAnotherRoomDrawsItsParcelThereAndIsReversedThere)
{
    RoadDriver driver(900000);
    answerTheWaysQuestions(driver);
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) "
                           "VALUES ('02', '二号库', 1)"));
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, TradePrice, "
                           "PriceMethod, Cess, AgioRate) VALUES "
                           "('H01', '板蓝根颗粒', 1, '袋', 10, 15, '0', 0, 0), "
                           "('P1', '人参', 1, '盒', 10, 15, '3', 0, 0)"));
    const QString average = QStringLiteral("H01");
    const QString lot = QStringLiteral("P1");
    const QString first = QStringLiteral("01");
    const QString second = QStringLiteral("02");
    const TypedLine lotLine { lot, 3, Currency() };
    // Travels in the same bill as the lot line, so the average cost is checked through the move
    // and the reversal as well.
    const TypedLine averageLine { average, 2, Currency() };
    const int pickedInSecond = 1; // the newer parcel of the second room
    const QString refusal = QStringLiteral("message: 第1行：没有选择出库的进货批次！");
    Books books(db);
    books.drawnByParcels.insert(lot);
    QStringList refusals;

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        typePurchase(driver, main, first, { { average, 100, M("10") }, { lot, 10, M("10") } });
        books.at(average, first).receive(100, M("10"));
        books.at(lot, first).receive(10, M("10"));
        typePurchase(driver, main, second, { { average, 100, M("12") }, { lot, 5, M("12") } });
        books.at(average, second).receive(100, M("12"));
        books.at(lot, second).receive(5, M("12"));
        typePurchase(driver, main, second, { { lot, 5, M("14") } });
        books.at(lot, second).receive(5, M("14"));
        books.expectLedger();

        for (const HeadWindow &w : HeadWindows) {
            if (!w.goodsLeave || w.keepsStoredRoom)
                continue;
            const QString kind = QString::fromLatin1(w.kind);
            const QString windowClass = QString::fromLatin1(w.windowClass);
            SCOPED_TRACE(kind.toStdString());
            // The draft, its lot line drawn from the first room's parcel.
            int number = 0;
            // Registered before the bill window opens, because typing the lot line brings up the
            // picker. Place 0 is the first room's only parcel.
            pickParcel(driver, 0);
            driver.onWindow(windowClass, [&](QWidget *shown) {
                auto *bill = static_cast<TFrmBillBase *>(shown);
                activate(bill);
                typeBillHead(*bill, QStringLiteral("S01"), first);
                week::typeLines(*bill, { lotLine, averageLine });
                payNothing(*bill);
                QTest::mouseClick(bill->CheckBox_Sign, Qt::LeftButton);
                QTest::mouseClick(bill->Pane80, Qt::LeftButton);
                number = bill->Edit_ListNo->text().right(10).toInt();
                EXPECT_FALSE(bill->isVisible()) << "the draft is stored";
                if (bill->isVisible())
                    bill->close();
            });
            week::openFromMenu(main, windowClass, parameterOf(w.kind));
            ASSERT_NE(number, 0);

            // Posted under the second room: the picker the save opens is
            // first closed without a choice, then the newer parcel is taken.
            bool stored = false;
            driver.onWindow(windowClass, [&](QWidget *shown) {
                auto *bill = static_cast<TFrmBillBase *>(shown);
                activate(bill);
                typeIntoField(bill->Edit_Storage, second);
                pressKey(Qt::Key_Tab);
                const int faults = driver.faults.size();
                // No parcel is arranged for this save, so it is expected to be refused. The picker
                // is answered only for the second attempt.
                QTest::mouseClick(bill->Pane80, Qt::LeftButton);
                for (int i = faults; i < driver.faults.size(); ++i)
                    refusals << driver.faults.at(i);
                if (bill->isVisible()) {
                    pickParcel(driver, pickedInSecond);
                    QTest::mouseClick(bill->Pane80, Qt::LeftButton);
                }
                stored = !bill->isVisible();
                if (bill->isVisible())
                    bill->close();
            });
            bool listed = false;
            openDraftFromBrowser(driver, main, kind, number, true, listed);
            ASSERT_TRUE(listed);
            EXPECT_TRUE(stored);
            // Holds the messages of the first save only; one from the second would show in the
            // total at the end of the test.
            EXPECT_EQ(refusals, QStringList { refusal }) << "the save without a parcel of the room names the line";
            refusals.clear();

            // A full copy taken before the expected figures are lowered. It is the state that the
            // reversal has to bring back.
            const auto before = books.held;
            Holding &lots = books.at(lot, second);
            std::pair<double, Currency> &parcel = lots.parcels.at(pickedInSecond);
            // Three from the newer parcel at 14 cost 42: the lots go from 10 worth 130 to 7 worth
            // 88, with 5 and 2 left in the parcels. The two average pieces cost 24, leaving 98
            // worth 1176.
            parcel.first -= lotLine.quantity;
            lots.quantity -= lotLine.quantity;
            lots.value -= parcel.second.multipliedBy(lotLine.quantity);
            Holding &averaged = books.at(average, second);
            const Currency unit = Currency::fromDouble(averaged.value.toDouble() / averaged.quantity).rounded(4);
            averaged.quantity -= averageLine.quantity;
            averaged.value -= unit.multipliedBy(averageLine.quantity).rounded(2);
            books.expectLedger();

            // The red copy, its summary as proposed.
            bool reversible = false;
            driver.onWindow(QStringLiteral("TFrmBillFind"), [&](QWidget *shown) {
                auto *browser = static_cast<TFrmBillFind *>(shown);
                QTableView *grid = browser->Grid();
                waitUntil([&] { return rowOfBill(grid, kind, number) >= 0; }, 5000);
                const int row = rowOfBill(grid, kind, number);
                reversible = row >= 0;
                if (reversible) {
                    clickCell(grid, cellOf(grid, row, QStringLiteral("ListNo")));
                    QTest::mouseClick(browser->PanelRed, Qt::LeftButton);
                }
                shown->close();
            });
            // Registered ahead of the browser, whose red-copy button leads to this window; the
            // proposed summary is accepted unchanged.
            driver.onWindow(QStringLiteral("TFrmFootWrite"), [](QWidget *shown) {
                QTest::mouseClick(static_cast<TFrmFootWrite *>(shown)->PanOk, Qt::LeftButton);
            });
            week::openFromMenu(main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
            ASSERT_TRUE(reversible);
            // The parcels must read 5 and 5 again, so the goods have to return to the parcel they
            // left; a new parcel of 3 would fail. The next window starts from the same figures.
            // The references taken into held above must not be used after this assignment.
            books.held = before;
            books.expectLedger();
        }
        platform::PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(driver.gaveUp());
    // One refusal for each of the two windows walked; their wording was checked inside the loop.
    EXPECT_EQ(driver.faults.size(), 2) << driver.faults.join(u'\n').toStdString();
}
