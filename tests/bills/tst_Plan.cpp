/*
 * Runs purchase (CGJHD) and sales (XSJHD) plans through their window: wares are typed, quantities
 * are generated from stock and limits, and the purchase plan is then saved. Generation fills lines
 * that already exist, so wares must be entered before Panel11 is clicked. The result is read from
 * the lines, from PlanList and from the ledger, which a plan must leave alone.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/UntPlan.h"
#include "core/KvPanel.h"

#include <QLabel>

using namespace billwindows;

namespace {

constexpr int PurchasePlanCounter = 1;

class PlanTest : public BillWindowTest
{
protected:
    std::unique_ptr<TFrmPlan> openPlan(const char *kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        return openBill<TFrmPlan>(QString::fromLatin1(kind), mode, number, postDraft);
    }

    static void typeWare(TFrmPlan &window, const char *ware)
    {
        window.F41Click();
        // The row is read after the new line is added, so the cells below address that line.
        const int row = window.Lines().recNo();
        typeCell(window, row, "WareCode", QString::fromLatin1(ware));
        goToCell(window, row, "FactNumber");
    }

    double lineValue(TFrmPlan &window, int row, const char *field)
    {
        // The cursor stays on this row afterwards. The direct reads of PlanUnit and PaymentAndTax
        // in the tests rely on it, so their order after a lineValue call matters.
        window.Lines().moveTo(row);
        return window.Lines().fieldByName(QString::fromLatin1(field)).asFloat();
    }
};

} // namespace

TEST_P(PlanTest, GenerationFillsEveryLineAndThePlanIsStoredWithoutTouchingTheLedger)
{
    db().exec(QStringLiteral("UPDATE WareFile SET MaxNumber = 100 WHERE WareCode = 'A01'"));
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES ('A01', '01', 20), "
                             "('A01', '02', 10), ('A02', '01', 4)"));
    // A past purchase supplies the planned partner S01. Its price of 9 differs from the buy price,
    // so the amount shows which one was used.
    db().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, HappenDate, WareCode, IncTaxPrice, Unit, Clerk, "
                             "Sign, UnitSign, Lsbz) VALUES ('JHD', 1, '2024-01-01', 'A01', 9, 'S01', 'zhang', '1', 0, 1)"));
    auto window = openPlan("CGJHD");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("采购计划单"));
    EXPECT_EQ(window->Edit_StartDate->text(), QStringLiteral("2024-05-06"));
    EXPECT_EQ(window->Edit_EndDate->text(), QStringLiteral("2024-06-05"));
    EXPECT_FALSE(window->Edit_Unit->isVisible());

    answer(0);
    // Without lines there is nothing to generate for, and the click is refused.
    window->Panel11->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("请先输入货品！"));

    typeWare(*window, "A01");
    typeWare(*window, "A02");
    window->Panel11->click();
    // Stock is summed over both rooms, 20 + 10 = 30. The upper limit of 100 less 30 gives 70, and
    // 70 at a buy price of 10 makes 700.
    EXPECT_EQ(lineValue(*window, 0, "StockNumber"), 30);
    EXPECT_EQ(lineValue(*window, 0, "PlanNumber"), 70);
    EXPECT_EQ(lineValue(*window, 0, "FactNumber"), 70);
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("PlanUnit")).asString().trimmed(), QStringLiteral("S01"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("PaymentAndTax")).asCurrency(),
        platform::Currency::fromInt(700)) << "the buy price times the planned quantity";
    EXPECT_EQ(lineValue(*window, 1, "FactNumber"), -4) << "no limits: minus the stock";
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("PlanUnit")).asString().trimmed(), QString())
        << "never bought";

    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    // One day before the start date is refused; the same day, set further down, is accepted.
    window->Edit_EndDate->setText(QStringLiteral("2024-05-05"));
    answer(0);
    window->Pane80->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownMessages().last(), QStringLiteral("计划终止日期不能小于计划起始日期！"));
    EXPECT_EQ(docSetMaxNo(PurchasePlanCounter), 0) << "a refused save numbers nothing";

    window->Edit_EndDate->setText(QStringLiteral("2024-05-06"));
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsIn("PlanList", "CGJHD", 1), 2);
    EXPECT_EQ(columnIn("PlanList", "CGJHD", 1, "Docket"), QStringLiteral("张三制定采购计划"));
    EXPECT_EQ(columnIn("PlanList", "CGJHD", 1, "PlanClerk"), QStringLiteral("zhang"));
    EXPECT_EQ(columnIn("PlanList", "CGJHD", 1, "EndDate").left(10), QStringLiteral("2024-05-06"));
    EXPECT_EQ(columnIn("PlanList", "CGJHD", 1, "Sign"), QString());
    // This reads room 01 alone, hence 20 and not the 30 used for planning.
    EXPECT_EQ(ledgerQuantity("A01"), 20) << "plans never touch the ledger";
}

TEST_P(PlanTest, ASalesPlanOffersWhatLiesAboveTheLowerLimit)
{
    db().exec(QStringLiteral("UPDATE WareFile SET MinNumber = 20 WHERE WareCode = 'A01'"));
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES ('A01', '01', 50)"));
    auto window = openPlan("XSJHD");
    typeWare(*window, "A01");
    window->Panel11->click();
    // A sales plan counts down to the lower limit: 50 in stock less 20 to keep leaves 30 to sell.
    EXPECT_EQ(lineValue(*window, 0, "PlanNumber"), 30);
    // The same PlanUnit field is used by both kinds, but its title changes for a sales plan.
    const int column = window->GridModel()->columnOf(QStringLiteral("PlanUnit"));
    EXPECT_EQ(window->GridModel()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("拟销单位"));
}

INSTANTIATE_ON_BOTH_BACKENDS(PlanTest);
