// A branch's bills and lots brought into a working set by the data import,
// then purchases, a first-in-first-out sale and its give-back typed through
// the program's windows: the new bills take numbers and line ids of their
// own, and the imported lots and bills stay as they came.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "admin/DataExchange.h"
#include "bills/UntBillBase.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"

#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using road::RoadDriver;
using namespace week;

namespace {

// Adds to the trading week the steps for carrying bills from one set to another: export and import
// share the same table ticks and file names, and importedRows() is read before and after the
// program runs so that the two lists can be compared.
class ImportedBills : public TradingWeek
{
protected:
    // Messages are gathered in the caller's list and each question is answered yes, so no window
    // waits for a clerk. The list is held by pointer and must outlive the returned prompts.
    static exchange::Prompts silent(QStringList *messages)
    {
        return { [messages](const QString &text) { messages->append(text); }, [](const QString &) { return true; },
            {} };
    }

    // Export and import both call this with the same folder, each on its own set, so the import
    // looks for 0201.txt and 0202.txt exactly where the export was told to put them.
    static void tickBills(platform::db::Connection &db, const QString &folder)
    {
        // Clearing the ticks first leaves just the two codes below chosen, whatever the set had
        // ticked before.
        db.exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 0"));
        for (const char *code : { "0201", "0202" }) {
            exchange::SetTableFile(
                db, QString::fromLatin1(code), QDir(folder).filePath(QString::fromLatin1(code) + ".txt"));
            db.exec(
                QStringLiteral("UPDATE TableInfo SET SaveFlag = 1 WHERE ItemCode = ?"), { QString::fromLatin1(code) });
        }
    }

    // Only bills numbered 1 are read, so the bills typed later, from number 2 on, never enter the
    // list. The order, StockFade first and then by Id, is fixed, so two readings can be compared
    // as plain lists. OutNumber is among the columns, so a later sale drawing on the imported lot
    // would show.
    QStringList importedRows()
    {
        QStringList rows;
        for (const char *table : { "StockFade", "SellFade" })
            for (const auto &row : program->accountSet().select(
                     QStringLiteral("SELECT Id, ListType, ListNo, WareCode, Numb, COALESCE(OutNumber, 0), Cost "
                                    "FROM %1 WHERE ListNo = 1 ORDER BY Id")
                         .arg(QLatin1String(table))))
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(QLatin1String(table))
                            .arg(row.value(0).toInt())
                            .arg(row.value(1).toString(), row.value(2).toString(), row.value(3).toString())
                            .arg(row.value(4).toDouble())
                            .arg(row.value(5).toDouble())
                    + u' ' + Currency::fromVariant(row.value(6)).toString();
        return rows;
    }
};

} // namespace

TEST_P(ImportedBills, NewBillsTakeFreshNumbersAndLeaveTheImportedLotsAsTheyCame)
{
    // The branch bought 10 of M01 (line 1) and sold 3 of them (line 2).
    testing_support::TestDatabase branch(GetParam());
    platform::db::Connection &from = branch.accountSet();
    // The lot's OutNumber of 3 agrees with the sale inserted next, whose cost of 30 is 3 at the
    // purchase price of 10. The line ids 1 and 2 run on across both tables.
    from.exec(QStringLiteral(
        "INSERT INTO StockFade (Id, ListType, ListNo, HappenDate, Unit, StorageCode, WareCode, Numb, ExTaxPrice, "
        "PaymentForGoods, PaymentAndTax, OutNumber, Sign, Lsbz, UnitSign) "
        "VALUES (1, 'JHD', 1, ?, 'S02', '01', 'M01', 10, 10, 100, 100, 3, '2', 1, 0)"),
        { QDate::currentDate().toString(Qt::ISODate) });
    from.exec(QStringLiteral(
        "INSERT INTO SellFade (Id, ListType, ListNo, HappenDate, Unit, StorageCode, WareCode, Numb, ExTaxPrice, "
        "PaymentForGoods, PaymentAndTax, CostPrice, Cost, Sign, Lsbz, UnitSign) "
        "VALUES (2, 'XSD', 1, ?, 'C02', '01', 'M01', 3, 20, 60, 60, 10, 30, '2', 1, 0)"),
        { QDate::currentDate().toString(Qt::ISODate) });
    QTemporaryDir files;
    tickBills(from, files.path());
    QStringList messages;
    const int year = QDate::currentDate().year();
    // The period is the whole current year, so the two bills dated today fall inside it.
    exchange::ExportTables(from,
        { QStringLiteral("branch"), QStringLiteral("op"), { year, QDate(year, 1, 1), QDate(year, 12, 31), false, 1, 12 } },
        silent(&messages));
    platform::db::Connection &db = program->accountSet();
    tickBills(db, files.path());
    ASSERT_TRUE(exchange::ImportTables(db, silent(&messages))) << messages.join(u'\n').toStdString();
    db.exec(QStringLiteral("UPDATE SysData SET SysActived = 1"));
    // Taken before the program starts; one purchase line and one sale line are expected.
    const QStringList imported = importedRows();
    ASSERT_EQ(imported.size(), 2) << imported.join(u'\n').toStdString();

    const QString room = QStringLiteral("01");
    const Bill purchase { "JHD", QStringLiteral("S01"), room, { { QStringLiteral("F01"), 4, M("8") } } };
    const Bill sale { "XSD", QStringLiteral("C01"), room, { { QStringLiteral("F01"), 2, M("15") } } };
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    logInAsAdministrator(driver);
    // Both bill windows share one handler, which types the bill this points to. It must be set
    // before each window is opened from the menu.
    const Bill *typing = nullptr;
    QStringList savedNumbers;
    const auto typeBill
        = [&](QWidget *window) { week::typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); };
    driver.onWindow(QStringLiteral("TFrmStockFade"), typeBill);
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);
    bool listed = false;
    // Has to be in place before the bill browser is opened further down, as the handlers only act
    // once their window shows.
    reverseFromBrowser(driver, QStringLiteral("XSD"), 2, listed);

    const QString ware = QStringLiteral("F01");
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        typing = &purchase;
        openFromMenu(main, billWindowOf(purchase.kind), QStringLiteral("BillListType=JHD"));
        // The model is told of each bill after the window has typed it, under number 2 because the
        // import already used 1.
        shop.purchase(2, purchase.partner, room, shopLines(purchase.lines), {});
        typing = &sale;
        openFromMenu(main, billWindowOf(sale.kind), QStringLiteral("BillListType=XSD"));
        const Currency cost = shop.sale(2, sale.partner, room, shopLines(sale.lines), {}).costs[0];
        EXPECT_EQ(Currency::fromVariant(db.scalar(QStringLiteral("SELECT Cost FROM SellFade WHERE ListType = 'XSD' "
                                                                 "AND ListNo = 2")))
                      .toString(),
            cost.toString());
        EXPECT_EQ(parcelsListed(ware, room), parcelsKept(ware, room)) << "after the sale";
        openFromMenu(main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
        // The sale must already be posted in the model, since its posting is looked up here; the
        // give-back takes number 3.
        shop.reverse(*shop.postingOf(QStringLiteral("XSD"), 2), 3);
        EXPECT_EQ(parcelsListed(ware, room), parcelsKept(ware, room)) << "after the give-back";
        expectStock("after the give-back");
        leaveProgram(main);
    });
    // The handlers above run in here and hold the test's locals by reference; the checks below see
    // the finished state.
    runTheWeek(driver);
    EXPECT_TRUE(listed) << "the sale is listed for reversal";
    EXPECT_EQ(savedNumbers, (QStringList { "JHD0000000002", "XSD0000000002" })) << "past the imported bills";
    EXPECT_EQ(importedRows(), imported) << "the imported bills are as they came";
    // 10 bought less 3 sold at the branch leaves 7. The new bills trade F01 only, so this must not
    // move.
    EXPECT_EQ(parcelsListed(QStringLiteral("M01"), room), QStringList { QStringLiteral("7") }) << "the imported lot holds what the branch left";
    // Id 2 belongs to the imported sale in the other table. Counting on from StockFade alone,
    // where the highest imported id is 1, would hand it out again.
    EXPECT_FALSE(db.exists(QStringLiteral("SELECT 1 FROM StockFade WHERE ListType = 'JHD' AND ListNo = 2 AND Id <= 2")))
        << "the new purchase's line takes an id of its own";
}

INSTANTIATE_ON_BOTH_BACKENDS(ImportedBills);
