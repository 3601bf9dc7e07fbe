// An account set made by the build before sets carried a schema version,
// with goods bought and sold first in first out by that build: the business
// program refuses it at login and writes nothing; the service upgrades it;
// then a sale of the old goods is posted and reversed, the old sale is
// reversed into the parcels it drew from, the execution queries run and the
// vouchers are made, all through the program's windows.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "tests/acctkeeper/PreviousBuildSet.h"

#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/AccountUpgrade.h"
#include "bills/UntBillBase.h"
#include "core/KvPanel.h"
#include "core/SchemaRefusal.h"
#include "core/UntChooseAccount.h"
#include "core/UntMain.h"
#include "platform/db/SchemaVersion.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using road::RoadDriver;
using namespace week;
namespace version = platform::db::SchemaVersion;

namespace {

// Starts each test from a set in the previous build's layout and holds the steps both tests share:
// the refused login, the upgrade, and the readings that show nothing was written. The shop's model
// is not fed by the program, so a posting typed in a window or stored straight in the tables needs
// its twin call on shop, with the same bill number, or the later comparisons fail.
class OlderSets : public TradingWeek
{
protected:
    // Goes to RoadTestBase::SetUp directly, past the parent TradingWeek, because the set has to be
    // remade in the old layout before enterTheShop() works on it.
    void SetUp() override
    {
        RoadTestBase::SetUp();
        program->remakeAsPreviousBuild();
        enterTheShop();
        program->accountSet().exec(QStringLiteral("UPDATE SysData SET SysActived = 1"));
    }

    // A goods line as the previous build stored it once posted.
    void storeLine(const char *table, const char *kind, int number, const char *partner, const TypedLine &line,
        int id, double outNumber, Currency cost)
    {
        // Price and tax-inclusive price are stored alike, with tax and discount 0, so one amount
        // serves both payment columns. The unit cost is worked back from the whole cost and
        // rounded to 4 places: 24 for 10 pieces is stored as 2.4. A zero cost goes in as NULL in
        // both cost columns.
        const Currency amount = line.gross();
        program->accountSet().exec(
            QStringLiteral("INSERT INTO %1 (Id, ListType, ListNo, HappenDate, Unit, Clerk, StorageCode, WareCode, "
                           "Numb, IncTaxPrice, ExTaxPrice, AgioRate, AgioSum, PaymentForGoods, TaxRate, Tax, "
                           "PaymentAndTax, Lister, Sign, CostPrice, Cost, OutNumber, RedNo, Lsbz, UnitSign) "
                           "VALUES (?, ?, ?, ?, ?, 'zhang', '01', ?, ?, ?, ?, 0, 0, ?, 0, 0, ?, 'guanliyuan', '2', "
                           "?, ?, ?, 0, 1, 0)")
                .arg(QLatin1String(table)),
            { id, QLatin1String(kind), number, QDate::currentDate().toString(Qt::ISODate), QLatin1String(partner),
                line.ware, line.quantity, line.price.toVariant(), line.price.toVariant(), amount.toVariant(),
                amount.toVariant(), cost.isZero() ? QVariant() : Currency::fromDouble(cost.toDouble() / line.quantity).rounded(4).toVariant(),
                cost.isZero() ? QVariant() : cost.toVariant(), outNumber });
    }

    // Means something only on the embedded backend, where the set is a single file; callers ask
    // isEmbedded() first and close the set before reading.
    QByteArray setFileBytes()
    {
        QFile file(program->settings().accountSetFile(program->accountSetName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The choice of the set and 确定; the refusal keeps the choice open and
    // the user leaves it.
    void chooseAndLeave(RoadDriver &driver)
    {
        // Only queues the handler, so it must be called before runProgram(). The click on 确定
        // returns with the choice still visible when the set is refused; after a login that went
        // through, the visibility check would fail.
        driver.onWindow(QStringLiteral("TFrmChooseAccount"), [this](QWidget *window) {
            auto *choice = static_cast<TFrmChooseAccount *>(window);
            const auto found = choice->ListBox1->findItems(program->accountSetName(), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(choice->ListBox1->viewport(), Qt::LeftButton, {},
                choice->ListBox1->visualItemRect(found.first()).center());
            QTest::mouseClick(choice->PanOk, Qt::LeftButton);
            EXPECT_TRUE(choice->isVisible());
            QTest::mouseClick(choice->PanExit, Qt::LeftButton);
        });
    }

    int logRows()
    {
        // The log lies in the master database, not in the set, so comparing the set's contents
        // would miss a login written there. Each call opens its own connection and drops it on
        // return.
        const auto master = platform::db::Connection::openMaster(program->settings());
        return master->scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile")).toInt();
    }

    // The set must be closed first, as both tests do. It returns void because the ASSERT macros
    // leave a function with a bare return.
    void upgrade()
    {
        const auto master = platform::db::Connection::openMaster(program->settings());
        const auto account = acctkeeper::findAccount(*master, program->accountSetName());
        ASSERT_TRUE(account);
        const auto result = acctkeeper::upgradeAccountSet(
            program->settings(), *master, *account, program->folder() + QStringLiteral("Backup"));
        ASSERT_TRUE(result.done) << result.message.toStdString();
    }
};

} // namespace

TEST_P(OlderSets, AnOlderSetIsRefusedUpgradedAndThenTradesOnItsOldGoods)
{
    const QString room = QStringLiteral("01");
    const auto line = [](const char *ware, double quantity, const char *price) {
        return TypedLine { QString::fromLatin1(ware), quantity, M(price) };
    };
    // What the previous build posted: two purchases, then a first-in-first-out
    // sale over both parcels.
    const TypedLine firstLot = line("F01", 6, "2"), secondLot = line("F01", 8, "3"), oldSale = line("F01", 10, "5");
    // The model posts the old bills first, since the sale's cost comes from it: 6 at 2 and 4 at 3
    // make 24 for the 10 sold. The rows stored next must tell the same story.
    shop.purchase(1, QStringLiteral("S01"), room, { firstLot.shopLine() }, {});
    shop.purchase(2, QStringLiteral("S01"), room, { secondLot.shopLine() }, {});
    const Currency oldCost = shop.sale(1, QStringLiteral("C01"), room, { oldSale.shopLine() }, {}).costs[0];
    // The sixth and seventh arguments are the row's id and the quantity already drawn from the
    // parcel: the first lot is used up, 6 of 6, and the second has given 4 of 8. Ids run on across
    // both tables, which is why MaxId is set to 3 below, and the MaxNo values make the next sale
    // number 2.
    storeLine("StockFade", "JHD", 1, "S01", firstLot, 1, 6, firstLot.gross());
    storeLine("StockFade", "JHD", 2, "S01", secondLot, 2, 4, secondLot.gross());
    storeLine("SellFade", "XSD", 1, "C01", oldSale, 3, 0, oldCost);
    // Asks for the connection anew at each use, because the set is closed and opened again between
    // the steps and a kept reference would not outlast that.
    const auto set = [this]() -> platform::db::Connection & { return program->accountSet(); };
    // What the old sale left: 4 pieces worth 12, so the stock row gets a unit cost of 3.
    const Holding &held = shop.holding(QStringLiteral("F01"), room);
    set().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) VALUES "
                           "('F01', '01', ?, ?, ?)"),
        { held.quantity, Currency::fromDouble(held.value.toDouble() / held.quantity).rounded(4).toVariant(),
            held.value.toVariant() });
    set().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 2 WHERE ListType = 'JHD'"));
    set().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 1 WHERE ListType = 'XSD'"));
    set().exec(QStringLiteral("UPDATE TBLpm SET MaxId = 3"));
    // A set without a stored version reads as 0, the figure the refusal below is expected to name.
    ASSERT_EQ(version::storedVersion(set()), 0);

    // Today's program refuses the set at login and writes nothing.
    {
        // Contents are read while the set is open, the bytes only once it is closed, so that an
        // open connection cannot change the file between the two readings. The block also ends
        // this driver before the next one is made.
        const QString before = acctkeeper_test::setContents(set());
        program->closeAccountSet();
        const QByteArray bytes = program->settings().isEmbedded() ? setFileBytes() : QByteArray();
        const int logged = logRows();
        RoadDriver driver;
        chooseAndLeave(driver);
        runProgram();
        // The refusal is a message the driver was given no answer for, so it lands in faults.
        // Comparing the whole list also proves that no other message came up.
        EXPECT_EQ(driver.faults,
            QStringList { QStringLiteral("message: ")
                + *SchemaVersionRefusal(program->accountSetName(), 0, version::buildVersion()) });
        EXPECT_TRUE(driver.faults.join(u' ').contains(QStringLiteral("acctkeeper 升级")));
        // The bytes are compared before setContents() opens the set again, as opening it could
        // itself touch the file.
        if (program->settings().isEmbedded())
            EXPECT_TRUE(setFileBytes() == bytes) << "the file is byte for byte as it was";
        EXPECT_EQ(acctkeeper_test::setContents(set()), before);
        EXPECT_EQ(logRows(), logged);
    }

    program->closeAccountSet();
    upgrade();
    // Taken after the last close, so this reference holds for the rest of the test; lineCost reads
    // through it while the program runs.
    platform::db::Connection &db = set();
    ASSERT_EQ(version::storedVersion(db), version::buildVersion());

    // After the upgrade: a sale of the old goods, reversed; the old sale
    // reversed into the parcels it drew; a sale that then draws from them.
    const Bill newSale { "XSD", QStringLiteral("C02"), room, { line("F01", 3, "5") } };
    // By now the parcels are 6 at 2 and 8 at 3 again, so 7 pieces cost 6 x 2 + 1 x 3 = 15. Had the
    // old goods come back as one new parcel behind the rest, the cost would differ.
    const Bill laterSale { "XSD", QStringLiteral("C01"), room, { line("F01", 7, "5") } };
    RoadDriver driver(600000);
    for (const char *question : { "数据未存盘，是否退出！", "在生成凭证前，请到查询中查看库存状况！", "凭证已生成完毕！" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
    // Both sale windows share one handler, which types whatever bill this points to; it must be
    // set before each sale window is opened.
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    const auto typeBill
        = [&](QWidget *window) { week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); };
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);
    bool newListed = false, oldListed = false;
    // The handlers are queued in the order the main window's handler opens the windows: new sale,
    // its reversal, the old sale's reversal, later sale.
    reverseFromBrowser(driver, QStringLiteral("XSD"), 2, newListed);
    reverseFromBrowser(driver, QStringLiteral("XSD"), 1, oldListed);
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);
    int executionWindows = 0;
    // One handler for each of the six query kinds opened below.
    for (int i = 0; i < 6; ++i)
        driver.onWindow(QStringLiteral("TFrmIndentPlanQuery"), [&](QWidget *window) {
            ++executionWindows;
            window->close();
        });
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });

    const QString ware = QStringLiteral("F01");
    // One value is enough, since each sale here has a single line.
    const auto lineCost = [&](int number) {
        return Currency::fromVariant(
            db.scalar(QStringLiteral("SELECT Cost FROM SellFade WHERE ListType = 'XSD' AND ListNo = ?"), { number }));
    };
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        const auto open = [&](const QString &windowClass, const QString &parameters = {}) {
            openFromMenu(main, windowClass, parameters);
        };
        typing = &newSale;
        open(billWindowOf(newSale.kind), QStringLiteral("BillListType=XSD"));
        // The model posts after the window has, under the number the program should have given.
        // The 3 pieces come from the 4 left at 3, so both sides should show 9.
        const Currency newCost = shop.sale(2, newSale.partner, room, shopLines(newSale.lines), {}).costs[0];
        EXPECT_EQ(lineCost(2).toString(), newCost.toString()) << "the new sale takes the old goods first in first out";
        EXPECT_EQ(parcelsListed(ware, room), parcelsKept(ware, room)) << "after the new sale";

        open(QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
        // A reversal is a bill of its own and takes the next number, 3 here and 4 for the old
        // sale; that is why the later sale is number 5.
        shop.reverse(*shop.postingOf(QStringLiteral("XSD"), 2), 3);
        EXPECT_EQ(parcelsListed(ware, room), parcelsKept(ware, room)) << "after the new sale's reversal";

        open(QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
        shop.reverse(*shop.postingOf(QStringLiteral("XSD"), 1), 4);
        EXPECT_EQ(parcelsListed(ware, room), parcelsKept(ware, room)) << "the old sale's goods are back in the parcels it drew";
        expectStock("after the reversals");

        typing = &laterSale;
        open(billWindowOf(laterSale.kind), QStringLiteral("BillListType=XSD"));
        const Currency laterCost = shop.sale(5, laterSale.partner, room, shopLines(laterSale.lines), {}).costs[0];
        EXPECT_EQ(lineCost(5).toString(), laterCost.toString()) << "the parcels given back serve in their order";
        EXPECT_EQ(parcelsListed(ware, room), parcelsKept(ware, room)) << "after the later sale";
        expectStock("after the later sale");

        for (const char *kind : { "StockIndentPlanQuery", "SellIndentPlanQuery", "StockIndentQuery",
                 "SellIndentQuery", "StockPlanQuery", "SellPlanQuery" })
            open(QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("FormKind=") + QLatin1String(kind));
        // Vouchers come last, so that the sales, their reversals and the old bills are all there
        // to be converted.
        open(QStringLiteral("TFrmCreateVoucher"));
        leaveProgram(main);
    });
    runTheWeek(driver);
    EXPECT_EQ(savedNumbers, (QStringList { "XSD0000000002", "XSD0000000005" }))
        << "the reversals took 3 and 4; the old bills keep theirs";
    EXPECT_TRUE(newListed && oldListed);
    EXPECT_EQ(executionWindows, 6);
    EXPECT_TRUE(converted.contains(QStringLiteral("XSD")) && converted.contains(QStringLiteral("JHD")))
        << converted.join(u' ').toStdString();
    // These read the vouchers made by the last window, so they hold only after runTheWeek() has
    // returned.
    expectVouchersBalance();
    EXPECT_EQ(subjectBalance("5401"), booked("5401")) << "cost of sales = the cost of the sold lines";
}

// A set that a newer build upgraded is refused as newer, and nothing is
// written to it.
TEST_P(OlderSets, ANewerSetIsRefusedWithNothingWritten)
{
    // The set is upgraded first and then only its version number is raised by one, so nothing but
    // the number can cause the refusal.
    program->closeAccountSet();
    upgrade();
    program->accountSet().exec(QStringLiteral("UPDATE SchemaVersion SET Version = ?"), { version::buildVersion() + 1 });
    const QString before = acctkeeper_test::setContents(program->accountSet());
    program->closeAccountSet();
    const QByteArray bytes = program->settings().isEmbedded() ? setFileBytes() : QByteArray();
    const int logged = logRows();
    RoadDriver driver;
    chooseAndLeave(driver);
    runProgram();
    EXPECT_EQ(driver.faults,
        QStringList { QStringLiteral("message: ")
            + *SchemaVersionRefusal(program->accountSetName(), version::buildVersion() + 1, version::buildVersion()) });
    // Upgrading cannot help a set that is already ahead of the program, so the message must not
    // advise it.
    EXPECT_FALSE(driver.faults.join(u' ').contains(QStringLiteral("acctkeeper 升级")));
    if (program->settings().isEmbedded())
        EXPECT_TRUE(setFileBytes() == bytes) << "the file is byte for byte as it was";
    EXPECT_EQ(acctkeeper_test::setContents(program->accountSet()), before);
    EXPECT_EQ(logRows(), logged);
}

// On a server backend the byte comparison is skipped, and the contents and log counts alone show
// that nothing was written.
INSTANTIATE_ON_BOTH_BACKENDS(OlderSets);
