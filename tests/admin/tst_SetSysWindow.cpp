/*
 * Works the system settings window as a user would, by ticking, typing and pressing keys, and then
 * compares the database, the ini file and the program's global settings. Some settings are stored
 * only by PanOk, while a switch in DBGrid1 is kept even when the window is left through PanCancel.
 * Several tests open a second window to see that stored values read back as they were entered.
 * Globals that a test sets for the window outlive it, so their state matters to the tests that
 * follow.
 */
#include "AdminFixture.h"

#include "admin/UntSetSys.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Adds a way to set a check box by mouse and a way to read one column of SysData.
class SetSysWindowTest : public AdminTest
{
protected:
    // Clicks only when the state differs, since a click toggles. The point lies near the left edge
    // because a check box reacts on its indicator and label only, and the middle of a wide box can
    // miss both.
    void tick(QCheckBox *box, bool on)
    {
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
    // The column name goes into the SQL text because a placeholder can stand only for a value.
    // Callers pass fixed names.
    QString stored(const char *column)
    {
        return text(QStringLiteral("SELECT %1 FROM SysData").arg(QLatin1String(column)));
    }
};

} // namespace

TEST_P(SetSysWindowTest, OkStoresTheRoundOffRuleRatiosAndTaxRate)
{
    TFrmSetSys window;
    window.show();
    // The boxes are ticked before the thresholds are typed, as unticking a sub-rule resets its
    // amount to 0.
    tick(window.ChkBxUseZero, true);
    tick(window.ChkBxQZ, true);
    tick(window.ChkBxMW, true);
    type(window.EdtUpMoney, QStringLiteral("10"));
    type(window.EdtDownMoney, QStringLiteral("0.5"));
    const char *ratios[] = { "90", "80", "60", "50" };
    for (int i = 0; i < 4; ++i)
        type(window.EdtPrice[i], QLatin1String(ratios[i]));
    type(window.Edit13, QStringLiteral("17"));
    window.ComboBox2->setCurrentIndex(1);
    window.PanOk->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The flag and both amounts are joined by semicolons, and the amounts get two decimals: 10
    // becomes 10.00 and 0.5 becomes 0.50.
    EXPECT_EQ(stored("ZeroRule"), QStringLiteral("y;10.00;0.50"));
    EXPECT_EQ(stored("SellPriceRule"), QStringLiteral("0.9;0.8;0.6;0.5;"));
    EXPECT_DOUBLE_EQ(dm().scalar(QStringLiteral("SELECT Rate FROM SysData")).toDouble(), 0.17);
    // OK also updates the globals, so the running program follows the new rule at once.
    EXPECT_EQ(ZeroRule, QStringLiteral("y;10.00;0.50"));
    EXPECT_TRUE(ZeroRuleOn);
    EXPECT_EQ(iniValue(QStringLiteral("SetInputMethod"), QStringLiteral("InputMethod")), NoChineseInputMethod);

    TFrmSetSys again;
    EXPECT_EQ(again.Edit13->text(), QStringLiteral("17")) << "17 % shows as 17 again";
}

TEST_P(SetSysWindowTest, RoundOffTickedWithBothSubRulesOffStoresOff)
{
    {
        // The inner block destroys this window before a second one reads the stored rule.
        TFrmSetSys window;
        window.show();
        tick(window.ChkBxUseZero, true);
        tick(window.ChkBxQZ, true);
        type(window.EdtUpMoney, QStringLiteral("5"));
        tick(window.ChkBxQZ, false);
        EXPECT_EQ(window.EdtUpMoney->text(), QStringLiteral("0")) << "unticking resets the threshold";
        window.PanOk->click();
    }
    // Only the flag is compared. With both amounts at 0 there is nothing to round, so it is stored
    // as n although ChkBxUseZero is ticked.
    EXPECT_EQ(stored("ZeroRule").left(2), QStringLiteral("n;"));
    TFrmSetSys again;
    EXPECT_FALSE(again.ChkBxUseZero->isChecked());
}

TEST_P(SetSysWindowTest, EqualThresholdsWithAllTickedKeepTheWindowOpen)
{
    const QString before = stored("ZeroRule");
    TFrmSetSys window;
    window.show();
    tick(window.ChkBxUseZero, true);
    tick(window.ChkBxQZ, true);
    tick(window.ChkBxMW, true);
    type(window.EdtUpMoney, QStringLiteral("5"));
    type(window.EdtDownMoney, QStringLiteral("5"));
    // The answer has to be queued before the click, because the message comes up while the click
    // is being handled.
    answer({ 1 });
    window.PanOk->click();
    EXPECT_TRUE(shown().contains(QStringLiteral("抹零规则上限金额必须大于下限金额!")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(stored("ZeroRule"), before);
}

TEST_P(SetSysWindowTest, ToggledSwitchSurvivesQuit)
{
    const int before = number(QStringLiteral("SELECT State FROM SysCon WHERE Id = 9"));
    TFrmSetSys window;
    window.show();
    // The row is looked up by its caption, so the test does not rely on the order of the grid.
    // Should the caption be missing, row stays -1 and the assertion below ends the test.
    int row = -1;
    for (int i = 0; i < window.DBGrid1->rowCount(); ++i)
        if (window.DBGrid1->item(i, 0)->text() == QStringLiteral("单据必须填写业务员"))
            row = i;
    ASSERT_GE(row, 0);
    window.DBGrid1->setCurrentCell(row, 1);
    QTest::keyClick(window.DBGrid1, Qt::Key_Space);
    window.PanCancel->click();
    // State is 0 or 1, so 1 - before is the toggled value.
    EXPECT_EQ(number(QStringLiteral("SELECT State FROM SysCon WHERE Id = 9")), 1 - before);
}

TEST_P(SetSysWindowTest, CodeLevelsAreCheckedAndStored)
{
    // Levels cannot be changed while the type has records, so the goods table is emptied first.
    dm().exec(QStringLiteral("DELETE FROM WareFile"));
    TFrmSetSys window;
    window.show();
    window.ComboBox3->setCurrentIndex(0);
    window.EdtLevel->setValue(3);
    const auto levels = [&window](const char *a, const char *b, const char *c) {
        window.EdtLen[0]->setText(QLatin1String(a));
        window.EdtLen[1]->setText(QLatin1String(b));
        window.EdtLen[2]->setText(QLatin1String(c));
    };
    // 9 + 9 + 7 = 25 is refused and 9 + 9 + 6 = 24 is accepted, which puts the limit at 24. Each
    // attempt shows one message, hence two queued answers.
    levels("9", "9", "7");
    answer({ 1, 1 });
    window.SBtnSave->click();
    levels("9", "9", "6");
    window.SBtnSave->click();
    EXPECT_EQ(shown(),
        (QStringList { QStringLiteral("所设级数总和已大于最大限度!"), QStringLiteral("【库存货品】的级别已更改！") }));
    EXPECT_EQ(number(QStringLiteral("SELECT Len3 FROM Len WHERE TypeName = 0")), 6);
    // TotalLen holds the number of levels, 3, and not the sum of their lengths, 24.
    EXPECT_EQ(number(QStringLiteral("SELECT TotalLen FROM Len WHERE TypeName = 0")), 3);
}

TEST_P(SetSysWindowTest, SetPeriodsReplacesTheYearWithCalendarMonths)
{
    TFrmSetSys window;
    window.show();
    window.EdtYear->setValue(2031);
    EXPECT_EQ(window.DBGrid2->rowCount(), 0);
    window.PanSetPeriod->click();
    ASSERT_EQ(window.DBGrid2->rowCount(), 12);
    // Row 1 is February and column 2 its last day; 2031 is no leap year, so that is the 28th.
    EXPECT_EQ(window.DBGrid2->item(1, 2)->text(), QStringLiteral("2031-02-28"));
}

TEST_P(SetSysWindowTest, DefaultsPageReadsAsAFinishedWindow)
{
    // The globals are set before the window is built, because it takes what it shows from them: a
    // ratio of 0.9 appears as 90.00.
    ApplyColorScheme(0, 0);
    SystemStartDate = QStringLiteral("2024-01-01");
    PeriodYear = 2024;
    PeriodNumber = 3;
    ZeroRule = QStringLiteral("y;10.00;0.50");
    SellPriceRule = QStringLiteral("0.9;0.8;0.6;0.5;");
    TFrmSetSys window;
    window.resize(760, 560);
    window.show();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage image = grab(window, "setsys-defaults");
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 700);
    EXPECT_TRUE(window.ComboBox1->isEnabled());
    EXPECT_EQ(window.EdtPrice[0]->text(), QStringLiteral("90.00"));
    EXPECT_TRUE(window.ChkBxQZ->isChecked() && window.EdtUpMoney->isEnabled());
    // Emptied again so that the next test does not start with these rules.
    ZeroRule.clear();
    SellPriceRule.clear();
}

TEST_P(SetSysWindowTest, EmptiedRetailPrefixBecomesThisWorkstationsDefault)
{
    TFrmSetSys window;
    window.show();
    window.EdtPrefix->setFocus();
    window.EdtPrefix->selectAll();
    // A real key press empties the field, and the default shows at once, before OK is clicked.
    QTest::keyClick(window.EdtPrefix, Qt::Key_Backspace);
    EXPECT_EQ(window.EdtPrefix->text(), DefaultRetailPrefix(ComputerName));
    window.PanOk->click();
    EXPECT_EQ(stored("DefultDocPre"), DefaultRetailPrefix(ComputerName));
    // The prefix for ListType 2 is derived from the same default with TH appended.
    EXPECT_EQ(text(QStringLiteral("SELECT FixPre FROM PosLink WHERE ListType = 2")),
              DefaultRetailPrefix(ComputerName) + QStringLiteral("TH"));
}

TEST_P(SetSysWindowTest, ActivatedSetKeepsItsCostMethod)
{
    // Set before the window is built and reset at the end, since it is global. The window need not
    // be shown to tell whether a field is enabled.
    SystemActivated = true;
    TFrmSetSys window;
    EXPECT_FALSE(window.ComboBox1->isEnabled());
    EXPECT_TRUE(window.Edit13->isEnabled());
    SystemActivated = false;
}

INSTANTIATE_ON_BOTH_BACKENDS(SetSysWindowTest);
