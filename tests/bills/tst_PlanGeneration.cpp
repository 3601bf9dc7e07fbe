/*
 * Checks how a purchase or sales plan line is filled in from stock limits, current stock and
 * earlier bills, and what the ware lookup for plans lists. The tests seed WareFile, TblNearCost
 * and the StockFade or SellFade history through the fixture's helpers, then call the generator and
 * compare its figures. SetUp registers room 09 as a shop's room, so whatever a test stocks there
 * must stay out of the totals. Seeding has to come before the call, because the figures are read
 * from the database.
 */
#include "bills/BillSources.h"
#include "bills/PlanGeneration.h"
#include "core/TextHelpers.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class PlanGenerationTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // gtest calls only this override, so the base SetUp has to be run from here, before db()
        // is used.
        DatabaseTest::SetUp();
        SetDecimalFormats(2, 2);
        db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '09')"));
    }

    // The code doubles as the name, since no test here looks at names. The lower limit is what a
    // sales plan measures against, the upper one what a purchase plan fills up to.
    void ware(const char *code, double lower, double upper)
    {
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, StopFlag, MinNumber, MaxNumber) "
                                 "VALUES (?, ?, 1, 0, ?, ?)"),
            { QString::fromLatin1(code), QString::fromLatin1(code), lower, upper });
    }

    void stock(const char *code, const char *room, double quantity)
    {
        db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES (?, ?, ?)"),
            { QString::fromLatin1(code), QString::fromLatin1(room), quantity });
    }

    // Adds one line of an earlier bill. The table name goes in through arg() because SQL cannot
    // bind an identifier; the values are bound in the order of the column list. The defaults make
    // a formal bill of the own shop, and a test overrides sign for a draft or unitSign for another
    // shop.
    void earlier(const char *table, const char *kind, int number, const char *date, const char *wareCode,
        double price, const char *partner, const char *clerk, const char *sign = "1", int unitSign = 0)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, HappenDate, WareCode, IncTaxPrice, Unit, Clerk, "
                                 "Sign, UnitSign, Lsbz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
                      .arg(QString::fromLatin1(table)),
            { QString::fromLatin1(kind), number, QString::fromLatin1(date), QString::fromLatin1(wareCode), price,
                QString::fromLatin1(partner), QString::fromLatin1(clerk), QString::fromLatin1(sign), unitSign });
    }
};

} // namespace

// A purchase plan fills up to the upper limit: 100 - 30 = 70, and 100 - 130 = -30, so an
// overstocked ware gives a negative figure and not zero. A sales plan offers what lies above the
// lower limit: 50 - 20 = 30. A zero limit is used as a plain number, so C01 with 7 in stock gives
// -7 and 7. A ware code that is not on file yields zeros, not an error.
TEST_P(PlanGenerationTest, SuggestsWhatTheStockLimitsLeaveOpen)
{
    ware("A01", 0, 100);
    stock("A01", "01", 30);
    ware("A02", 0, 100);
    stock("A02", "01", 130);
    ware("B01", 20, 0);
    stock("B01", "01", 50);
    ware("C01", 0, 0);
    stock("C01", "01", 7);
    struct Case
    {
        const char *kind;
        const char *ware;
        double stock;
        double planned;
    } cases[] = {
        { "CGJHD", "A01", 30, 70 },
        { "CGJHD", "A02", 130, -30 },
        { "XSJHD", "B01", 50, 30 },
        { "CGJHD", "C01", 7, -7 },
        { "XSJHD", "C01", 7, 7 },
        { "CGJHD", "NONE", 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.ware);
        const PlanLineFigures figures
            = GeneratePlanLine(db(), QString::fromLatin1(c.kind), QString::fromLatin1(c.ware), 0);
        EXPECT_DOUBLE_EQ(figures.stock, c.stock);
        EXPECT_DOUBLE_EQ(figures.planned, c.planned);
    }
}

// Rooms 01 and 02 give 10 + 15 = 25, so the plan is 100 - 25 = 75. With the shop's 40 included the
// stock would be 65 and the plan only 35.
TEST_P(PlanGenerationTest, StockCountsEveryRoomOutsideTheShops)
{
    ware("A01", 0, 100);
    stock("A01", "01", 10);
    stock("A01", "02", 15);
    stock("A01", "09", 40); // a shop's counter
    EXPECT_DOUBLE_EQ(WareStockOutsideShops(db(), QStringLiteral("A01")), 25);
    EXPECT_DOUBLE_EQ(GeneratePlanLine(db(), PurchasePlanKind, QStringLiteral("A01"), 0).planned, 75);
}

// The ranking is price, then date, then bill number; the lowest price wins for a purchase and the
// highest for a sale. The two purchases at 8 beat the one at 9, and the later date picks S03. The
// sale at 15 is the most recent one but loses to the two at 20.
TEST_P(PlanGenerationTest, PartnerAndClerkComeFromTheBestPriceMostRecentFirst)
{
    ware("A01", 0, 100);
    earlier("StockFade", "JHD", 1, "2026-01-05", "A01", 9, "S01", "P01");
    earlier("StockFade", "ZYJHD", 2, "2026-02-01", "A01", 8, "S02", "P02");
    earlier("StockFade", "ZYJHD", 3, "2026-03-01", "A01", 8, "S03", "P03", "D"); // a draft counts
    earlier("StockFade", "JHTHD", 4, "2026-03-01", "A01", 1, "S04", "P04"); // a return does not
    earlier("StockFade", "JHD", 5, "2026-03-01", "A01", 1, "S05", "P05", "1", 1); // another shop
    earlier("SellFade", "XSD", 1, "2026-01-01", "A01", 20, "C01", "P01");
    earlier("SellFade", "XSD", 2, "2026-01-01", "A01", 20, "C02", "P02");
    earlier("SellFade", "ZYXSD", 3, "2026-04-01", "A01", 15, "C03", "P03");

    const PlanLineFigures bought = GeneratePlanLine(db(), PurchasePlanKind, QStringLiteral("A01"), 0);
    EXPECT_EQ(bought.partner, QStringLiteral("S03"));
    EXPECT_EQ(bought.clerk, QStringLiteral("P03"));
    const PlanLineFigures sold = GeneratePlanLine(db(), SalesPlanKind, QStringLiteral("A01"), 0);
    EXPECT_EQ(sold.partner, QStringLiteral("C02")); // same date: the higher number
    EXPECT_EQ(sold.clerk, QStringLiteral("P02"));

    ware("A02", 0, 100);
    const PlanLineFigures never = GeneratePlanLine(db(), PurchasePlanKind, QStringLiteral("A02"), 0);
    EXPECT_TRUE(never.partner.isEmpty());
    EXPECT_TRUE(never.clerk.isEmpty());
}

TEST_P(PlanGenerationTest, ThePlanWareLookupShowsTheStockOutsideShopsOfTheCategory)
{
    ware("A01", 0, 0);
    // An underscore is a wildcard in SQL LIKE, so an unescaped prefix A_ would match A01 as well
    // as this code.
    ware("A_1", 0, 0);
    ware("B01", 0, 0);
    stock("A01", "01", 10);
    stock("A01", "02", 5);
    stock("A01", "09", 40);
    const auto listed = [&](const QString &category) {
        // The ordering is appended to the lookup's statement below, so that statement must end
        // where an ORDER BY can follow.
        const LookupQuery query = PlanWareLookup(category);
        QStringList rows;
        for (const auto &row : db().select(query.statement + QStringLiteral(" ORDER BY WareCode"), query.params))
            rows << row.value(QStringLiteral("WareCode")).toString().trimmed() + QLatin1Char(':')
                    + QString::number(row.value(QStringLiteral("Numb")).toDouble());
        return rows;
    };
    // A01 shows 10 + 5 without the 40 in room 09. Wares with no stock row are still listed, with
    // 0.
    const QStringList every { QStringLiteral("A01:15"), QStringLiteral("A_1:0"), QStringLiteral("B01:0") };
    EXPECT_EQ(listed(QStringLiteral("")), every);
    EXPECT_EQ(listed(QString()), every) << "an order with no plan names no category";
    EXPECT_EQ(listed(QStringLiteral("A_")), QStringList({ QStringLiteral("A_1:0") })) << "the category is a prefix, not a pattern";
}

// TEST_P bodies run only once their suite is instantiated. The SQL in the tests has to be valid on
// both backends.
INSTANTIATE_ON_BOTH_BACKENDS(PlanGenerationTest);
