/*
 * Tests the price-change rules below the window: the work-list query, the formula, and the
 * functions that save, clear and offer wares. SetUp creates a scratch table and opens the data
 * module's QryChangePrice on it; entering a code there fills the row or refuses the ware.
 * RunPriceFormula then changes the chosen rows of that list, and SaveAdjustedPrices carries the
 * list over to WareFile. ApplyPriceFormula and PriceFormulaRefusal are called directly with values
 * and need no row. TearDown closes the query before the table it reads is dropped.
 */
#include "masterdata/PriceAdjust.h"

#include "tests/masterdata/ListWindowTest.h"

#include <gtest/gtest.h>

using namespace masterdata;
using platform::Currency;

namespace {

Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

class ChangePriceFormulaTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        addWare(QStringLiteral("01"), QStringLiteral("西药"), 0);
        addPricedWare(QStringLiteral("01001"), QStringLiteral("阿莫西林"), "8", "10");
        addPricedWare(QStringLiteral("01002"), QStringLiteral("头孢"), "15", "20");
        addPricedWare(QStringLiteral("01003"), QStringLiteral("维C"), "4", "5");
        addPricedWare(QStringLiteral("01004"), QStringLiteral("停用药"), "1", "2");
        // 01004 exists as a record but is stopped, which makes it the case of a ware that is known
        // and still not usable.
        db().exec(QStringLiteral("UPDATE WareFile SET StopFlag = 1 WHERE WareCode = '01004'"));
        // This call puts the table's name into scratch, so the query text can be built only after
        // it.
        CreateTempTable(work(), QStringLiteral("ChanagPrice"), ChangePriceTemplate(), scratch, QStringLiteral("desk1"));
        dm->TblLookup.open();
        prices().setSql(ChangePriceSql(scratch));
        prices().open();
    }
    void TearDown() override
    {
        prices().close();
        DropTempTable(work(), scratch);
        ListWindowTest::TearDown();
    }
    // Price3 is left alone, so a test can see that a price missing in WareFile is null in the list
    // too.
    void addPricedWare(const QString &code, const QString &name, const char *buy, const char *retail)
    {
        addWare(code, name);
        db().exec(QStringLiteral("UPDATE WareFile SET Unit = '盒', BuyPrice = ?, RetailPrice = ?, TradePrice = ?, "
                                 "Price1 = ?, Price2 = ? WHERE WareCode = ?"),
            { QString::fromLatin1(buy), QString::fromLatin1(retail), QString::fromLatin1(retail),
                QString::fromLatin1(retail), QString::fromLatin1(retail), code });
    }
    // Hands out the data module's own query and not a fresh one, so its reactions to a changed
    // field take part in the tests.
    platform::DataSet &prices() { return dm->QryChangePrice; }
    // Sets the code alone. Name, unit and prices are filled in response to that, before post
    // stores the row.
    void addRow(const QString &code)
    {
        prices().append();
        prices().fieldByName(QStringLiteral("WareCode")).setValue(code);
        prices().post();
    }
    // Reads the table and not the query, so it shows what was stored and not what is still being
    // edited.
    Currency scratchPrice(const QString &code, const QString &column)
    {
        return Currency::fromVariant(
            db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE WareCode = ?").arg(column, scratch), { code }));
    }
    QString scratch;
};

TEST_P(ChangePriceFormulaTest, AWareCodeBringsItsPricesAndOnlyUsableNewWaresAreTaken)
{
    addRow(QStringLiteral("01001"));
    EXPECT_EQ(prices().fieldByName(QStringLiteral("WareName")).asString(), QStringLiteral("阿莫西林"));
    EXPECT_EQ(prices().fieldByName(QStringLiteral("Unit")).asString(), QStringLiteral("盒"));
    EXPECT_EQ(scratchPrice(QStringLiteral("01001"), QStringLiteral("RetailPrice")), money("10"));
    EXPECT_EQ(scratchPrice(QStringLiteral("01001"), QStringLiteral("BuyPrice")), money("8"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Price3 FROM %1").arg(scratch)).isNull());

    // One example of each refusal: a category, a stopped ware, a ware already in the list and a
    // code that does not exist.
    const char *refused[] = { "01", "01004", "01001", "99999" };
    for (const char *code : refused) {
        SCOPED_TRACE(code);
        prices().append();
        prices().fieldByName(QStringLiteral("WareCode")).setValue(QString::fromLatin1(code));
        // A refused code is blanked again at once and brings no prices. No message is shown, as
        // the empty list of texts at the end confirms.
        EXPECT_TRUE(prices().fieldByName(QStringLiteral("WareCode")).asString().isEmpty());
        EXPECT_TRUE(prices().fieldByName(QStringLiteral("BuyPrice")).isNull());
        // A row without a code is dropped instead of stored.
        prices().post();
        EXPECT_FALSE(prices().isEditing());
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(scratch)), 1);
    EXPECT_TRUE(shownTexts().isEmpty());
}

// Emptying one of the three required prices shows the message, throws SilentAbort and leaves the
// old value in the field. Resetting the prompts in the loop keeps each pass to a single recorded
// text.
TEST_P(ChangePriceFormulaTest, AnEmptiedBuyingRetailOrTradePriceIsRefused)
{
    addRow(QStringLiteral("01001"));
    for (const char *column : { "BuyPrice", "RetailPrice", "TradePrice" }) {
        SCOPED_TRACE(column);
        resetPrompts();
        answer({ 1 });
        EXPECT_THROW(prices().fieldByName(QString::fromLatin1(column)).setNull(), platform::SilentAbort);
        EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("买入价、零售价和批发价不能为空！") });
        EXPECT_FALSE(prices().fieldByName(QString::fromLatin1(column)).isNull());
    }
    // Price2 is not among the required prices, so its null is accepted and stored.
    prices().fieldByName(QStringLiteral("Price2")).setNull();
    prices().post();
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Price2 FROM %1").arg(scratch)).isNull());
}

TEST_P(ChangePriceFormulaTest, RetailTimesOnePointOneGoesIntoTheFirstSalesPriceOfTheChosenRowsOnly)
{
    addRow(QStringLiteral("01001"));
    addRow(QStringLiteral("01002"));
    addRow(QStringLiteral("01003"));
    const PriceFormula formula { 1, QStringLiteral("*"), money("1.1"), 3 };
    // -1 means that no row was refused. Rows 0 and 1 get 10 * 1.1 = 11 and 20 * 1.1 = 22; row 2 is
    // not handed over, so the third ware keeps 5.
    EXPECT_EQ(RunPriceFormula(prices(), { 0, 1 }, formula), -1);
    EXPECT_EQ(scratchPrice(QStringLiteral("01001"), QStringLiteral("Price1")), money("11"));
    EXPECT_EQ(scratchPrice(QStringLiteral("01002"), QStringLiteral("Price1")), money("22"));
    EXPECT_EQ(scratchPrice(QStringLiteral("01003"), QStringLiteral("Price1")), money("5"));

    SaveAdjustedPrices(work(), scratch);
    EXPECT_EQ(
        Currency::fromVariant(db().scalar(QStringLiteral("SELECT Price1 FROM WareFile WHERE WareCode = '01002'"))),
        money("22"));
    EXPECT_EQ(
        Currency::fromVariant(db().scalar(QStringLiteral("SELECT Price1 FROM WareFile WHERE WareCode = '01003'"))),
        money("5"));
}

TEST_P(ChangePriceFormulaTest, ARefusedRowStopsTheRunThereKeepingTheRowsBefore)
{
    addRow(QStringLiteral("01001")); // buy 8
    addRow(QStringLiteral("01002")); // buy 15
    addRow(QStringLiteral("01003")); // buy 4
    const PriceFormula formula { 0, QStringLiteral("-"), money("6"), 2 };
    // Rows are worked in the order given. Row 0 gives 8 - 6 = 2, row 2 gives 4 - 6 = -2 and stops
    // the run, and row 1 is not reached although 15 - 6 = 9 would pass. The result is the refused
    // row's own number 2, not its position 1 in the list.
    EXPECT_EQ(RunPriceFormula(prices(), { 0, 2, 1 }, formula), 2);
    EXPECT_EQ(scratchPrice(QStringLiteral("01001"), QStringLiteral("TradePrice")), money("2"));
    EXPECT_EQ(scratchPrice(QStringLiteral("01003"), QStringLiteral("TradePrice")), money("5"));
    EXPECT_EQ(scratchPrice(QStringLiteral("01002"), QStringLiteral("TradePrice")), money("20"));
}

TEST_P(ChangePriceFormulaTest, FormulaResultsAndRefusals)
{
    struct Case
    {
        int base;
        const char *sign;
        const char *value;
        int target;
        const char *baseValue;
        const char *expected; // empty: refused
    };
    // The limit depends on the target: 8 - 8 = 0 is refused for target 2 but passes for target 4,
    // and target 6 even takes 8 - 9 = -1. A quotient is compared to four decimals, so 10 / 3 is
    // 3.3333.
    const Case cases[] = {
        { 0, "-", "8", 2, "8", "" }, // a trade price of 0
        { 0, "-", "8", 4, "8", "0" }, // a second sales price may reach 0
        { 0, "-", "9", 6, "8", "-1" },
        { 1, "+", "0", 1, "10", "10" },
        { 1, "/", "3", 3, "10", "3.3333" },
        { 1, "*", "1.1", 3, "20", "22" },
    };
    for (const Case &c : cases) {
        const PriceFormula formula { c.base, QString::fromLatin1(c.sign), money(c.value), c.target };
        const std::optional<Currency> result = ApplyPriceFormula(formula, money(c.baseValue));
        const QString expected = QString::fromLatin1(c.expected);
        // A refusal is an empty optional and is matched by an empty string. Formatting both sides
        // with four decimals lets the short "22" in the table equal the calculated amount.
        EXPECT_EQ(
            result ? result->toString(4) : QString(), expected.isEmpty() ? QString() : money(c.expected).toString(4))
            << c.baseValue << c.sign << c.value;
    }
    // The second argument is the number of chosen rows. An operand of 0 is refused for dividing
    // and multiplying but accepted for plus, so the last two calls differ in the row count alone:
    // none is refused, one passes.
    EXPECT_EQ(PriceFormulaRefusal({ 1, QStringLiteral("/"), Currency(), 3 }, 2),
        QStringLiteral("价格不能除以零，\r请修改公式！"));
    EXPECT_EQ(PriceFormulaRefusal({ 1, QStringLiteral("*"), Currency(), 3 }, 2),
        QStringLiteral("价格不能乘以零，\r请修改公式！"));
    EXPECT_EQ(PriceFormulaRefusal({ 1, QStringLiteral("+"), Currency(), 3 }, 0),
        QStringLiteral("您还没有选择货品，\r请用鼠标结合Ctrl键\r选择货品！"));
    EXPECT_FALSE(PriceFormulaRefusal({ 1, QStringLiteral("+"), Currency(), 3 }, 1));
}

TEST_P(ChangePriceFormulaTest, SavingKeepsTheWaresOwnBuyingPriceWhereTheListHasNone)
{
    addRow(QStringLiteral("01001"));
    // The nulls are written straight into the table, because the query refuses to empty a buying
    // price.
    db().exec(QStringLiteral("UPDATE %1 SET BuyPrice = NULL, Price2 = NULL, Price4 = '3.5'").arg(scratch));
    SaveAdjustedPrices(work(), scratch);
    const auto row = db().select(QStringLiteral("SELECT BuyPrice, Price2, Price4, RetailPrice FROM WareFile WHERE "
                                                "WareCode = '01001'"));
    // The null BuyPrice leaves the ware's 8 in place, while the null Price2 is carried over and
    // erases the 10 that stood there.
    EXPECT_EQ(Currency::fromVariant(row.front().value(0)), money("8"));
    EXPECT_TRUE(row.front().value(1).isNull());
    EXPECT_EQ(Currency::fromVariant(row.front().value(2)), money("3.5"));
    EXPECT_EQ(Currency::fromVariant(row.front().value(3)), money("10"));
    // 01002 is not in the list, so saving must leave it alone.
    EXPECT_EQ(
        Currency::fromVariant(db().scalar(QStringLiteral("SELECT BuyPrice FROM WareFile WHERE WareCode = '01002'"))),
        money("15"));
}

TEST_P(ChangePriceFormulaTest, ThePickerOffersUsableWaresNotListedAndRowsComeOffTheList)
{
    // Runs the picker's query afresh on each call, so the answer follows the list. The ORDER BY is
    // added here because without it the order of the rows would be up to the database.
    const auto offered = [this] {
        QStringList codes;
        for (const auto &row : db().select(PriceListPickerSql(scratch) + QStringLiteral(" ORDER BY WareCode")))
            codes << row.value(0).toString();
        return codes;
    };
    addRow(QStringLiteral("01001"));
    addRow(QStringLiteral("01002"));
    addRow(QStringLiteral("01003"));
    // 01004 is stopped and 01 is a category, so with the other three listed nothing remains to
    // offer.
    EXPECT_TRUE(offered().isEmpty());

    RemoveFromPriceList(work(), scratch, QStringLiteral("01002"));
    EXPECT_EQ(offered(), QStringList { QStringLiteral("01002") });
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(scratch)), 2);
    // A code with a quote is a value like any other.
    RemoveFromPriceList(work(), scratch, QStringLiteral("01001' OR '1'='1"));
    // The text equals no listed code as a whole, so both rows are still there.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(scratch)), 2);

    ClearPriceList(work(), scratch);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(scratch)), 0);
    EXPECT_EQ(offered(), QStringList({ "01001", "01002", "01003" }));
}

INSTANTIATE_ON_BOTH_BACKENDS(ChangePriceFormulaTest);

} // namespace
