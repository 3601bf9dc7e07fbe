/*
 * Saves purchases, sales, returns, transfers and consignments through SaveBill and checks what the
 * posting did to costs, to the room ledger TblNearCost and to the parcels in StockFade. A test
 * creates a ware with a costing method, usually buys stock for it, types lines into the bill
 * dataset, saves them and reads the tables back with SQL. Results also depend on shared state:
 * window.room picks the room, SysOption[6] allows or forbids negative stock, and NewBillNo holds
 * the number of the bill saved last. Where a refusal is expected, an answer is queued in
 * PromptSeam before the save and the text shown is compared afterwards.
 */
#include "core/ReturnCost.h"
#include "core/StockPosting.h"
#include "tests/core/tst_BillTestData.h"

#include <QCheckBox>

#include <numeric>
#include <optional>
#include <string_view>

using namespace billtest;
using platform::DataSet;

namespace {

// These are the document numbers SaveBill takes as its first argument. SaleCounter is also given
// to maxNo to see whether a refused save used up a bill number.
constexpr int PurchaseCounter = 5;
constexpr int SaleCounter = 6;
constexpr int SaleReturnCounter = 8;
constexpr int ConsignmentCounter = 18;
constexpr int SettlementCounter = 49;

using Fields = std::vector<std::pair<const char *, QVariant>>;

// Bills saved through the engine with the window's own check left out, so
// what is refused or costed here is the posting's doing.
class PostingCostTest : public BillEngineTestBase
{
protected:
    // Each save is handed this box unticked, since a new QCheckBox starts unchecked and no test
    // changes it. Being a widget, it needs a QApplication to exist before the fixture is built.
    QCheckBox draftBox;

    void SetUp() override
    {
        // The base set-up runs first, so the room chosen here is the one the test starts with.
        // Every helper and test below counts on room 01 being current unless it names another.
        BillEngineTestBase::SetUp();
        window.room = QStringLiteral("01");
    }

    // Starts a new bill of the given kind and appends one row per entry of lines, all for the same
    // ware. WareCode is set first and the other fields follow in the order listed. The returned
    // reference is the window's own dataset and not a copy, so it can go straight to SaveBill.
    DataSet &typeLines(BillLines which, const char *kind, const QString &ware, const std::vector<Fields> &lines)
    {
        DataSet &dataset = newBill(which, QString::fromLatin1(kind));
        for (const Fields &fields : lines) {
            dataset.append();
            dataset.setValue(QStringLiteral("WareCode"), ware);
            for (const auto &[field, value] : fields)
                dataset.setValue(QString::fromLatin1(field), value);
        }
        return dataset;
    }

    // Buys one line into the given room. The room is not a field of the line but comes from
    // window.room, so it is switched for the save and put back to 01 afterwards. A failed
    // ASSERT_TRUE ends only this helper and not the test that called it.
    void purchase(const QString &ware, double quantity, const char *price, const char *room = "01")
    {
        window.room = QString::fromLatin1(room);
        DataSet &lines = typeLines(BillLines::StockFade, "JHD", ware,
            { { { "ExTaxPrice", QVariant::fromValue(money(price)) }, { "Numb", quantity } } });
        ASSERT_TRUE(SaveBill(PurchaseCounter, lines, lines.tableName(), &draftBox, 0, 0, 0));
        window.room = QStringLiteral("01");
    }

    // Returns the outcome instead of asserting it, because several tests expect the sale to be
    // refused. The lines leave from whatever window.room names, which is 01 after purchase() has
    // run.
    bool sell(const QString &ware, const std::vector<Fields> &lines)
    {
        DataSet &dataset = typeLines(BillLines::SellFade, "XSD", ware, lines);
        return SaveBill(SaleCounter, dataset, dataset.tableName(), &draftBox, 0, 0, 0);
    }

    // Takes the row with the highest Id, so after two sales of one ware it reads the second.
    // Returns are stored in the same table as XSTHD and are kept out by the ListType condition.
    Currency lastSaleCost(const QString &ware)
    {
        return moneyAt(db(),
            QStringLiteral("SELECT Cost FROM SellFade WHERE WareCode = ? AND ListType = 'XSD' "
                           "ORDER BY Id DESC LIMIT 1"),
            { ware });
    }

    // A room with no ledger row for the ware reads as 0 through COALESCE, so a ware that never
    // arrived and one that is sold out look the same here.
    double roomStock(const QString &ware, const char *room = "01")
    {
        return db()
            .scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost WHERE WareCode = ? "
                                   "AND StorageCode = ?"),
                { ware, QString::fromLatin1(room) })
            .toDouble();
    }
};

} // namespace

// Where negative stock is allowed, what a sale takes beyond the room's
// stock is costed at the room's last unit cost, else at the ware's latest
// purchase price, else at its purchase price; never at 0.
TEST_P(PostingCostTest, ALineBelowZeroIsCostedAtTheLastKnownUnitCost)
{
    // Negative stock has to be allowed, or the sales below that exceed the room's stock would be
    // refused before a cost could be compared.
    SysOption[6] = true;
    // Each case prepares the ware's history in before, sells the quantity in sold and expects cost
    // as the total of the line, not its unit cost. The purchase prices differ from the ware file's
    // 10, so the total shows which source was used. In the first case 2 pieces at 4 are held and 5
    // are sold: 2 × 4 from stock and 3 × 4 beyond it make 20, where the ware file's price for the
    // missing 3 would give 38.
    struct Case
    {
        const char *name;
        const char *method;
        std::function<void(const QString &)> before;
        double sold;
        const char *cost;
    } cases[] = {
        { "room holds less than the sale", "0", [&](const QString &w) { purchase(w, 2, "4"); }, 5, "20" },
        { "room sold out keeps its last unit cost", "0",
            [&](const QString &w) {
                purchase(w, 2, "4");
                // Selling exactly the 2 pieces held brings the room to 0. The next 3 have no stock
                // to draw on and still cost 4 each, 12 in all.
                ASSERT_TRUE(sell(w, { { { "Numb", 2.0 } } }));
            },
            3, "12" },
        { "room never held it: the latest purchase elsewhere", "0",
            [&](const QString &w) { purchase(w, 2, "7", "02"); }, 2, "14" },
        { "never bought: the ware file's purchase price", "0", [](const QString &) {}, 2, "20" },
        { "first in first out: opening stock has no parcels", "1",
            [&](const QString &w) {
                // The row goes straight into the ledger without a purchase bill, so StockFade has
                // no parcel for first in first out to draw from. The 4 pieces sold must then take
                // the ledger's unit cost of 3, giving 12, and not the ware file's 10, which would
                // give 40.
                insertRow(db(), QStringLiteral("TblNearCost"),
                    { { QStringLiteral("WareCode"), w }, { QStringLiteral("StorageCode"), QStringLiteral("01") },
                        { QStringLiteral("Numb"), 10.0 }, { QStringLiteral("CostPrice"), QStringLiteral("3") },
                        { QStringLiteral("Cost"), QStringLiteral("30") } });
            },
            4, "12" },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own ware, N1, N2 and so on, so stock and prices left by one case
        // cannot reach the next in the shared database.
        const QString ware = QStringLiteral("N%1").arg(++n);
        insertWare(db(), { ware, QString::fromLatin1(c.method), "10" });
        c.before(ware);
        ASSERT_TRUE(sell(ware, { { { "Numb", c.sold } } }));
        EXPECT_EQ(lastSaleCost(ware), money(c.cost));
    }
}

// The posting checks what it takes against the stock the ledger holds,
// after locking the wares' rows; a shortage rolls the save back whole, says
// so with the ware named, and keeps the typed lines.
TEST_P(PostingCostTest, ASaleBeyondTheStockIsRefusedWholeWithTheWareNamed)
{
    // Each case starts from 5 pieces bought at 2. The entries of sold become separate lines of one
    // bill: 3 and 3 each fit into 5, but together they ask for 6 and must be refused, which fails
    // if lines are checked one at a time.
    struct Case
    {
        const char *name;
        const char *method;
        bool negativeAllowed;
        std::vector<double> sold;
        const char *message; // empty: stored
    } cases[] = {
        { "moving average, negative stock not allowed", "0", false, { 6 },
            "系统设置不允许负库存，可到系统设置中修改，库存余量为：" },
        { "two lines of one ware together", "0", false, { 3, 3 },
            "系统设置不允许负库存，可到系统设置中修改，库存余量为：" },
        { "moving average, negative stock allowed", "0", true, { 6 }, "" },
        { "first in first out never goes below zero", "1", true, { 6 }, "非移动加权平均法不允许负库存，库存余量为：" },
        { "last in first out may take all there is", "2", false, { 5 }, "" },
        { "a parcel gives no more than it has left", "3", true, { 6 },
            "个别计价法不允许超过该批次剩余数量，该批次余量为：" },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is set anew for each case because the expected result depends on it. With it
        // on, a moving average ware may go to -1, while methods 1 and 3 still refuse.
        SysOption[6] = c.negativeAllowed;
        const QString ware = QStringLiteral("S%1").arg(++n);
        insertWare(db(), { ware, QString::fromLatin1(c.method), "10" });
        purchase(ware, 5, "2");
        // The ware is new and was bought once, so its highest StockFade Id is the row of that
        // purchase, which is the parcel the sale draws on.
        const int parcel
            = db().scalar(QStringLiteral("SELECT MAX(Id) FROM StockFade WHERE WareCode = ?"), { ware }).toInt();
        std::vector<Fields> lines;
        for (const double quantity : c.sold) {
            Fields line { { "CostPrice", QVariant::fromValue(money("2")) } };
            // Only a ware of method 3 has to say which parcel it leaves from, by row id and by the
            // table that row is in. These fields are inserted before Numb is appended, so the
            // parcel is already named when the quantity is set.
            if (QLatin1String(c.method) == QLatin1String("3"))
                line.insert(line.end(), { { "BatchNo", parcel }, { "PTblName", QStringLiteral("StockFade") } });
            line.emplace_back("Numb", quantity);
            lines.push_back(line);
        }
        // The highest sale number is read before the attempt, so that the check further down
        // measures this save alone.
        const int numbered = maxNo(SaleCounter);
        // Resetting for each case makes the first text shown belong to this case. An answer is
        // queued only where a refusal is expected, as a bill that is stored should ask nothing.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        const bool refused = !QString::fromUtf8(c.message).isEmpty();
        if (refused)
            platform::PromptSeam::queueAnswer(1);
        const bool stored = sell(ware, lines);
        // The stock expected after a successful save: 5 - 5 = 0 for the line that takes
        // everything, and 5 - 6 = -1 where negative stock is allowed.
        const double left = 5 - std::accumulate(c.sold.begin(), c.sold.end(), 0.0);
        if (!refused) {
            EXPECT_TRUE(stored);
            EXPECT_DOUBLE_EQ(roomStock(ware), left);
            continue;
        }
        EXPECT_FALSE(stored);
        // The message ends with the stock on hand, then a line break and the ware's code and name.
        // For S1 the tail is 5, a line break and "S1 S1 name". The figure is what the room holds,
        // not the shortage.
        EXPECT_EQ(platform::PromptSeam::shownTexts().value(0),
            QString::fromUtf8(c.message) + QStringLiteral("5\n") + ware + QStringLiteral(" ") + ware
                + QStringLiteral(" name"));
        // A refused save must leave three places untouched: no sale line stored, the room still at
        // 5, and nothing counted as drawn in the parcel's OutNumber.
        EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("WareCode = ?"), { ware }), 0);
        EXPECT_DOUBLE_EQ(roomStock(ware), 5);
        EXPECT_DOUBLE_EQ(
            db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = ?"), { parcel }).toDouble(), 0);
        // The bill number is not given back when the save is rolled back, so refused bills leave
        // gaps in the numbering.
        EXPECT_EQ(maxNo(SaleCounter), numbered + 1) << "only the number is spent";
        // The typed lines stay, with their quantities, for the user to mend.
        DataSet &typed = BillLineDatasets().lines(BillLines::SellFade);
        // The dataset is checked as well as the tables, because a rollback in the database does
        // not by itself say what became of the rows the user typed. Both the count and the order
        // of quantities must match.
        ASSERT_EQ(typed.recordCount(), int(c.sold.size()));
        int i = 0;
        for (typed.first(); !typed.eof(); typed.next())
            EXPECT_DOUBLE_EQ(typed.fieldByName(QStringLiteral("Numb")).asFloat(), c.sold[size_t(i++)]);
    }
}

// A parcel lies in one room: a line leaving another room draws nothing from
// it, however much both hold.
TEST_P(PostingCostTest, AParcelOfAnotherRoomGivesNothing)
{
    // Negative stock is allowed on purpose, so the refusal can only come from the parcel rule and
    // not from the general stock check.
    SysOption[6] = true;
    const QString ware = QStringLiteral("R1");
    insertWare(db(), { ware, QStringLiteral("3"), "10" });
    purchase(ware, 5, "2", "01");
    purchase(ware, 5, "3", "02");
    // The second purchase has the higher Id, so this is the parcel lying in room 02. By now
    // purchase() has set the current room back to 01, and the sale below leaves from there.
    const int parcelOf02
        = db().scalar(QStringLiteral("SELECT MAX(Id) FROM StockFade WHERE WareCode = ?"), { ware }).toInt();
    platform::PromptSeam::reset();
    platform::PromptSeam::setScripted(true);
    platform::PromptSeam::queueAnswer(1);
    // Only 2 pieces are asked for, while room 01 and the parcel hold 5 each, so neither quantity
    // explains the refusal. It comes from the pairing of room and parcel.
    EXPECT_FALSE(sell(ware,
        { { { "CostPrice", QVariant::fromValue(money("3")) }, { "BatchNo", parcelOf02 },
            { "PTblName", QStringLiteral("StockFade") }, { "Numb", 2.0 } } }));
    // The remainder is reported as 0 and not as the parcel's 5, since none of it can be drawn from
    // room 01.
    EXPECT_EQ(platform::PromptSeam::shownTexts().value(0),
        QStringLiteral("个别计价法不允许超过该批次剩余数量，该批次余量为：0\n") + ware + QStringLiteral(" ") + ware
            + QStringLiteral(" name"));
    EXPECT_DOUBLE_EQ(roomStock(ware, "01"), 5);
    EXPECT_DOUBLE_EQ(roomStock(ware, "02"), 5);
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = ?"), { parcelOf02 }).toDouble(), 0);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("WareCode = ?"), { ware }), 0);
}

// Transfers, losses, consignment and the halves of splits and assemblies
// that take goods out go through the same check as sales.
TEST_P(PostingCostTest, EveryOutgoingKindIsCheckedInItsPosting)
{
    // One set of lines within a document, with its own ListType and rooms. The first entry of
    // fields must be the room field, because the loop below reads it to tell which half takes
    // goods out.
    struct Half
    {
        BillLines lines;
        const char *kind;
        Fields fields;
    };
    const QVariant out = QStringLiteral("01");
    const QVariant into = QStringLiteral("02");
    struct Case
    {
        const char *kind;
        int docSetId;
        Half upper;
        // Present only for splits and assemblies, which store two line sets in one save. Splits
        // send goods out in the upper half, assemblies in the lower one.
        std::optional<Half> lower;
    } cases[] = {
        { "TJDBD", 11, { BillLines::BorrowLoan, "TJDBD", { { "OutStorageCode", out }, { "ComeStorageCode", into } } },
            {} },
        { "BSD", 16, { BillLines::BorrowLoan, "BSD", { { "OutStorageCode", out } } }, {} },
        { "WTDXD", 18, { BillLines::Trust, "WTDXD", { { "StorageCode", out } } }, {} },
        { "SPCFD", 14, { BillLines::JoinA, "SPCFDA", { { "OutStorageCode", out } } },
            Half { BillLines::JoinB, "SPCFDB", { { "ComeStorageCode", into } } } },
        { "SPZZD", 15, { BillLines::JoinA, "SPZZDA", { { "ComeStorageCode", into } } },
            Half { BillLines::JoinB, "SPZZDB", { { "OutStorageCode", out } } } },
    };
    // With negative stock forbidden, asking for 6 of the 5 pieces must fail for each kind. One
    // ware serves all cases because a refused save leaves its 5 pieces in place.
    SysOption[6] = false;
    const QString ware = QStringLiteral("K");
    const QString product = QStringLiteral("KP");
    insertWare(db(), { ware, QStringLiteral("0"), "10" });
    insertWare(db(), { product, QStringLiteral("0"), "10" });
    purchase(ware, 5, "2");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The window carries the kind of the whole document, such as SPCFD, while each half is
        // opened below under its own kind, SPCFDA or SPCFDB.
        window.BillListType = QString::fromLatin1(c.kind);
        // Opens the half's dataset and adds one line to it. It returns a reference to the dataset
        // held by BillLineDatasets, so the upper half stays valid while the lower one, under
        // another BillLines value, is being typed.
        const auto type = [&](const Half &half, const QString &code, double quantity) -> DataSet & {
            DataSet &lines = BillLineDatasets().lines(half.lines);
            OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = ?"), lines,
                { QString::fromLatin1(half.kind) });
            lines.append();
            lines.setValue(QStringLiteral("WareCode"), code);
            for (const auto &[field, value] : half.fields)
                lines.setValue(QString::fromLatin1(field), value);
            lines.setValue(QStringLiteral("CostPrice"), money("2"));
            lines.setValue(QStringLiteral("Numb"), quantity);
            return lines;
        };
        // The half that takes goods out takes the ware, the other the product.
        const bool upperOut = c.upper.fields.front().first == std::string_view("OutStorageCode")
            || c.upper.fields.front().first == std::string_view("StorageCode");
        DataSet &upper = type(c.upper, upperOut ? ware : product, upperOut ? 6 : 1);
        // A null pointer tells SaveBill that the document has a single set of lines.
        DataSet *lower = c.lower ? &type(*c.lower, upperOut ? product : ware, upperOut ? 1 : 6) : nullptr;
        window.lines = &upper;
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        platform::PromptSeam::queueAnswer(1);
        EXPECT_FALSE(SaveBill(c.docSetId, upper, upper.tableName(), &draftBox, 0, 0, 0, {}, lower));
        // The same text is expected for every kind, with K named even where the bill also carries
        // KP, because only K is short.
        EXPECT_EQ(platform::PromptSeam::shownTexts().value(0),
            QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：5\nK K name"));
        EXPECT_DOUBLE_EQ(roomStock(ware), 5);
        // The half that brings goods in must be undone too. If it were posted on its own, room 02
        // would show 1 piece of the product.
        EXPECT_DOUBLE_EQ(roomStock(product, "02"), 0);
        for (const char *table : { "BorrowLoan", "Trust" })
            EXPECT_EQ(rowCount(QString::fromLatin1(table)), 0) << table;
    }
}

// A returned line of a first-in-first-out ware comes back at the unit cost
// its sale left with, when it is posted, and the repair has nothing to add.
TEST_P(PostingCostTest, AReturnOfAFirstInFirstOutWareComesBackAtItsSalesCost)
{
    const QString ware = QStringLiteral("F");
    insertWare(db(), { ware, QStringLiteral("1"), "10" });
    purchase(ware, 10, "2");
    purchase(ware, 5, "3");
    // First in first out takes 10 at 2 and 2 at 3, so the cost is 20 + 6 = 26. The 3 pieces left
    // are worth 3 each, 9 in all.
    ASSERT_TRUE(sell(ware, { { { "Numb", 12.0 } } }));
    EXPECT_EQ(lastSaleCost(ware), money("26"));
    // The number is copied now because saving the return replaces NewBillNo. The return names its
    // sale through SourceNo.
    const int sale = NewBillNo;
    DataSet &lines = typeLines(BillLines::SellFade, "XSTHD", ware, { { { "SourceNo", sale }, { "Numb", 2.0 } } });
    ASSERT_TRUE(SaveBill(SaleReturnCounter, lines, lines.tableName(), &draftBox, 0, 0, 0));
    const auto returned = db().select(QStringLiteral("SELECT CostPrice, Cost FROM SellFade WHERE ListType = 'XSTHD'"));
    ASSERT_EQ(returned.size(), 1u);
    // The sale's unit cost is 26 / 12 = 2.1666..., rounded to 2.17. The line's cost is taken from
    // the rounded figure, 2 × 2.17 = 4.34, where the unrounded one would give 4.33.
    EXPECT_EQ(Currency::fromVariant(returned[0].value(0)), money("2.17"));
    EXPECT_EQ(Currency::fromVariant(returned[0].value(1)), money("4.34"));
    // The ledger is queried on each call, so the check after the repair reads fresh rows and not
    // the ones fetched before it.
    const auto ledger = [&] {
        return db().select(
            QStringLiteral("SELECT Numb, CostPrice, Cost FROM TblNearCost WHERE WareCode = ?"), { ware });
    };
    ASSERT_EQ(ledger().size(), 1u);
    EXPECT_DOUBLE_EQ(ledger()[0].value(0).toDouble(), 5);
    // The 9 left in the room plus the returned 4.34 make 13.34. Spread over 5 pieces that is a
    // unit cost of 2.668, which keeps more decimals than the cost on the bill line.
    EXPECT_EQ(Currency::fromVariant(ledger()[0].value(2)), money("13.34"));
    EXPECT_EQ(Currency::fromVariant(ledger()[0].value(1)), money("2.668"));
    // Running the repair over a return that is already costed must change neither the ledger nor
    // the line. A second addition of the 4.34 would show up here as 17.68.
    RecalcReturnCosts(db(), LoginRounding());
    EXPECT_EQ(Currency::fromVariant(ledger()[0].value(2)), money("13.34"));
    EXPECT_EQ(moneyAt(db(), QStringLiteral("SELECT Cost FROM SellFade WHERE ListType = 'XSTHD'")), money("4.34"));
}

// A settlement moves no stock: its goods left the room with their
// consignment, and the settled lines cost what they left with, whatever the
// ware's method, when the settlement is posted.
TEST_P(PostingCostTest, ASettlementCostsWhatItsConsignedGoodsLeftWith)
{
    // In the second case 2 pieces at 2 and 2 at 3 leave together for 10, which is 2.5 each.
    // Settling 2 of them must cost 5. Drawing the parcels again in order would give 4, so the case
    // tells the two ways apart.
    struct Case
    {
        const char *method;
        std::vector<std::pair<double, const char *>> purchases;
        double consigned;
        double settled;
        const char *consignmentCost;
        const char *settlementCost;
    };
    const Case cases[] = {
        { "0", { { 10, "2.5" } }, 4, 3, "10", "7.5" },
        { "1", { { 2, "2" }, { 2, "3" } }, 4, 2, "10", "5" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const QString ware = QStringLiteral("W") + QLatin1String(c.method);
        // The ware file's price of 9 and the selling price of 20 used below fit none of the
        // expected costs, so a fallback to either would be noticed.
        insertWare(db(), { ware, QLatin1String(c.method), "9" });
        for (const auto &[quantity, price] : c.purchases)
            purchase(ware, quantity, price);
        const double held = roomStock(ware);
        DataSet &consignment = typeLines(BillLines::Trust, "WTDXD", ware,
            { { { "ExTaxPrice", QVariant::fromValue(money("20")) }, { "Numb", c.consigned } } });
        ASSERT_TRUE(SaveBill(ConsignmentCounter, consignment, consignment.tableName(), &draftBox, 0, 0, 0));
        // Kept before the next save, because the settlement overwrites NewBillNo with its own
        // number.
        const int consignmentNo = NewBillNo;
        // The window names the consignment in the head, which the lines
        // carry only once they are stored.
        DataSet &settlement = typeLines(BillLines::Trust, "WTJSD", ware,
            { { { "ExTaxPrice", QVariant::fromValue(money("20")) }, { "Numb", c.settled } } });
        // The head gives the assignment to be made on the stored lines together with its bound
        // value, and names the consignment once more as a number. Without it nothing would tie the
        // settlement to the goods it settles.
        const BillHeader head { QStringLiteral("SourceNo = ?"), { consignmentNo }, consignmentNo };
        ASSERT_TRUE(SaveBill(SettlementCounter, settlement, settlement.tableName(), &draftBox, 0, 0, 0, head));
        const auto cost = [&](const char *kind) {
            return moneyAt(db(), QStringLiteral("SELECT Cost FROM Trust WHERE ListType = ? AND WareCode = ?"),
                { QString::fromLatin1(kind), ware });
        };
        EXPECT_EQ(cost("WTDXD"), money(c.consignmentCost));
        EXPECT_EQ(cost("WTJSD"), money(c.settlementCost));
        // Only the consigned quantity has left the room: 10 - 4 = 6 in the first case and 4 - 4 =
        // 0 in the second. A settlement that moved stock would lower this further.
        EXPECT_DOUBLE_EQ(roomStock(ware), held - c.consigned) << "the settlement leaves the room alone";
    }
}

// The posting sets its cost back on a line only where it differs from the
// typed one: a line at the posted cost is left alone (no change of its
// fields runs while the wares' rows are locked), one at another cost is
// stored at the posting's.
TEST_P(PostingCostTest, ASaleAtThePostedCostLeavesItsLineAlone)
{
    const QString ware = QStringLiteral("M");
    insertWare(db(), { ware, QStringLiteral("0"), "10" });
    purchase(ware, 10, "4");
    // The room's unit cost is 4 throughout, since selling at the average does not move it. Typing
    // 5 therefore needs two corrections, CostPrice from 5 to 4 and Cost from 10 to 8, while typing
    // 4 needs none. The last case repeats the first to show that a corrected sale leaves the
    // average at 4.
    struct Case
    {
        const char *typedCost;
        int changes; // of CostPrice and Cost while saved
    } cases[] = { { "4", 0 }, { "5", 2 }, { "4", 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typedCost);
        DataSet &lines = typeLines(BillLines::SellFade, "XSD", ware,
            { { { "CostPrice", QVariant::fromValue(money(c.typedCost)) }, { "Numb", 2.0 } } });
        int changes = 0;
        // The handlers are attached after the lines are typed, so only changes made during the
        // save are counted.
        for (const char *name : { "CostPrice", "Cost" })
            lines.fieldByName(QString::fromLatin1(name)).onChange = [&](platform::Field &) { ++changes; };
        // The result is kept instead of asserted at once, because a failed assertion would leave
        // the test with the handlers still attached. They hold a reference to the local counter,
        // and the dataset lives on after this loop.
        const bool saved = SaveBill(SaleCounter, lines, lines.tableName(), &draftBox, 0, 0, 0);
        for (const char *name : { "CostPrice", "Cost" })
            lines.fieldByName(QString::fromLatin1(name)).onChange = nullptr;
        ASSERT_TRUE(saved);
        EXPECT_EQ(changes, c.changes);
        const auto stored = db().select(
            QStringLiteral("SELECT CostPrice, Cost FROM SellFade WHERE ListType = 'XSD' AND ListNo = ?"), { NewBillNo });
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(Currency::fromVariant(stored[0].value(0)), money("4"));
        EXPECT_EQ(Currency::fromVariant(stored[0].value(1)), money("8"));
    }
    // Three sales of 2 pieces out of 10 leave 4, so a line the posting left alone was still taken
    // from stock.
    EXPECT_DOUBLE_EQ(roomStock(ware), 4);
}

// Tests written with TEST_P run only once they are instantiated. This line runs each of them
// against both database backends.
INSTANTIATE_ON_BOTH_BACKENDS(PostingCostTest);
