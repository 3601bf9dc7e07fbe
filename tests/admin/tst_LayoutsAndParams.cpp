/*
 * Works the form and parameter windows the way a user does and checks what they leave behind in
 * the INI values, the database and the program's global state. Windows live in inner blocks, so
 * they are closed and destroyed before the stored results are read. Several tests leave through
 * the cancel control on purpose: some changes are stored the moment they are made, while a
 * previewed colour scheme has to be undone. Tests that change the colour globals set them to a
 * known scheme themselves.
 */
#include "AdminFixture.h"

#include "admin/BillLayouts.h"
#include "admin/LayoutPage.h"
#include "admin/UntSetForm.h"
#include "admin/UntSetParam.h"
#include "core/BillEngine.h"
#include "core/KvPanel.h"
#include "core/Sound.h"
#include "core/UntColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

class LayoutsAndParamsTest : public AdminTest
{
protected:
    // The index in codes is the grid row, because the callers collect the codes from the grid row
    // by row. A missing code records a failure and returns -1.
    int rowOf(QTableWidget *grid, const QStringList &codes, const QString &code)
    {
        const int row = codes.indexOf(code);
        EXPECT_GE(row, 0) << code.toStdString();
        return row;
    }
};

} // namespace

// Starts from the four-character value A1B1. Clicking the control at index 1 chooses format 2, and
// the stored value becomes A1B200, with the two missing flags filled in as 0.
TEST_P(LayoutsAndParamsTest, DiscountFormatBecomesTheNextPurchaseBillsFormat)
{
    ApplyFormType(QStringLiteral("A1B1"));
    {
        TFrmSetForm window;
        window.show();
        window.Pages->setCurrentIndex(2);
        window.StockSellPage->PanFormat[1]->click();
        EXPECT_EQ(BillDefaultSign, QStringLiteral("2")) << "the login state follows at once";
        // Leaving by cancel doesn't take the choice back, since the click on the format had
        // already stored it.
        window.PanCancel->click();
    }
    const QString formType = iniValue(QStringLiteral("SetFormType"), QStringLiteral("FormType"));
    EXPECT_EQ(formType, QStringLiteral("A1B200")) << "a short value reads its missing flags as 0";
    // Loading the sign of a purchase bill afterwards must give the new default format.
    LoadBillSign(dm(), QStringLiteral("StockFade"), QStringLiteral("JHD"), 1);
    EXPECT_EQ(BillSign, QStringLiteral("2"));
}

// The rows read for family B and format 3 must carry both characters in their Mark.
TEST_P(LayoutsAndParamsTest, LayoutRowsFollowFamilyAndFormatAndFixedFlagsStay)
{
    const auto rows = ReadLayoutRows(dm(), QLatin1Char('B'), 3);
    ASSERT_FALSE(rows.isEmpty());
    for (const LayoutRow &row : rows) {
        const QString mark = text(QStringLiteral("SELECT Mark FROM FormSet WHERE Id = ?"), { row.id });
        EXPECT_TRUE(mark.contains(QLatin1Char('B')) && mark.contains(QLatin1Char('3'))) << row.id;
    }
    // NoModify pins the column and State3 shows it in format 3. Hiding it is refused and State3
    // stays 1, yet the same row can still be renamed.
    dm().exec(QStringLiteral("UPDATE FormSet SET NoModify = 1, State3 = 1 WHERE Id = ?"), { rows.front().id });
    EXPECT_FALSE(SetLayoutShown(dm(), rows.front().id, 3, false));
    EXPECT_EQ(number(QStringLiteral("SELECT State3 FROM FormSet WHERE Id = ?"), { rows.front().id }), 1);
    RenameLayoutColumn(dm(), rows.front().id, QStringLiteral("品名"));
    EXPECT_EQ(text(QStringLiteral("SELECT DisplayName FROM FormSet WHERE Id = ?"), { rows.front().id }),
        QStringLiteral("品名"));
}

TEST_P(LayoutsAndParamsTest, EditedPrefixesAreWrittenHoweverTheWindowCloses)
{
    {
        TFrmSetForm window;
        window.show();
        // Grid row 4 is the row with Id 5. The text has 14 characters and is cut to the first ten,
        // "JH-2024-AB", in the table as well as in DocPre, which is indexed by Id.
        window.DBGrid1->item(4, 1)->setText(QStringLiteral("JH-2024-ABCDEF"));
        window.reject();
    }
    EXPECT_EQ(text(QStringLiteral("SELECT DocPre FROM DocSet WHERE Id = 5")), QStringLiteral("JH-2024-AB"));
    EXPECT_EQ(DocPre[5], QStringLiteral("JH-2024-AB"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DocSet")), 56) << "no row added or deleted";
}

TEST_P(LayoutsAndParamsTest, PreviewedSchemeIsUndoneOnQuit)
{
    // The scheme is global and could still hold an earlier test's choice, so a known one is
    // applied before the palette colour is noted.
    ColorSchemeIndex = 0;
    ApplyColorScheme(1, 0);
    const QColor before = ColorPalette[1];
    {
        TFrmSetParam window;
        window.show();
        window.ComboBoxColor->setCurrentText(QStringLiteral("竞争"));
        EXPECT_NE(ColorPalette[1], before) << "the preview shows at once";
        // Quitting must restore the palette and write nothing, so the INI value stays empty.
        window.PanCancel->click();
    }
    EXPECT_EQ(ColorSchemeIndex, 0);
    EXPECT_EQ(ColorPalette[1], before);
    EXPECT_TRUE(iniValue(QStringLiteral("SetColor"), QStringLiteral("ProjectFlag")).isEmpty());
}

// The controls count from 0 but the settings from 1, so the box and list at index 1 are stored as
// SoundFlag2 and SoundType2 and show in SoundFlag[2].
TEST_P(LayoutsAndParamsTest, OkStoresSchemeAndSounds)
{
    {
        TFrmSetParam window;
        window.show();
        window.ComboBoxColor->setCurrentIndex(2);
        window.SoundBox[1]->setChecked(false);
        window.SoundList[1]->setCurrentIndex(4);
        window.PanOk->click();
    }
    EXPECT_EQ(ColorSchemeIndex, 2);
    EXPECT_EQ(iniValue(QStringLiteral("SetColor"), QStringLiteral("ProjectFlag")), QStringLiteral("2"));
    EXPECT_EQ(iniValue(QStringLiteral("SetSound"), QStringLiteral("SoundFlag2")), QStringLiteral("0"));
    EXPECT_EQ(iniValue(QStringLiteral("SetSound"), QStringLiteral("SoundType2")), QStringLiteral("4"));
    EXPECT_FALSE(SoundFlag[2]);
    // Puts the first scheme back, as the stored choice would otherwise stay in the globals for the
    // tests that follow.
    ColorSchemeIndex = 0;
    ApplyColorScheme(1, 0);
}

// Takes one function off and on again. Turning off the last active function of group 07 turns the
// group off too, closes both menu commands and clears the operator's right. Turning it on again
// gives it back to the administrator, but the operator needs a new grant.
TEST_P(LayoutsAndParamsTest, SwitchedOffFunctionLeavesMenusAndRightsAndStaysTakenWhenBackOn)
{
    addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw"));
    // 资金 (07): leave only 0701 收款单 on, then switch it off.
    dm().exec(QStringLiteral("UPDATE ReGroup SET UseFlag = 0 WHERE ItemCode LIKE '07%' AND ItemCode <> '07' "
                             "AND ItemCode <> '0701'"));
    {
        TFrmSetParam window;
        window.show();
        QStringList codes;
        // Collected in row order, so the position of a code in the list is its row in the grid.
        for (int row = 0; row < window.DBGridReGroup->rowCount(); ++row)
            codes << window.ItemCodeAt(row);
        EXPECT_FALSE(codes.contains(QStringLiteral("0501"))) << "branch-only functions are not listed";
        window.DBGridReGroup->setCurrentCell(rowOf(window.DBGridReGroup, codes, QStringLiteral("0701")), 0);
        QTest::keyClick(window.DBGridReGroup, Qt::Key_Space);
        // A fixed switch does not toggle.
        window.DBGridReGroup->setCurrentCell(rowOf(window.DBGridReGroup, codes, QStringLiteral("1211")), 0);
        QTest::keyClick(window.DBGridReGroup, Qt::Key_Space);
        // The toggle was stored when the key was pressed, so closing by cancel keeps it.
        window.PanCancel->click();
    }
    // Row 07 itself was not touched; it follows from 0701 being its last active function. Function
    // 1211 is fixed and still reads 1 after the same key.
    EXPECT_EQ(number(QStringLiteral("SELECT UseFlag FROM ReGroup WHERE ItemCode = '07'")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT UseFlag FROM ReGroup WHERE ItemCode = '1211'")), 1);
    EXPECT_FALSE(MenuCommandAllowed(601));
    EXPECT_FALSE(MenuCommandAllowed(600));
    EXPECT_EQ(rightOf(QStringLiteral("zhang"), QStringLiteral("0701")), 0);

    {
        TFrmSetParam window;
        window.show();
        // Read again from the new window, because the row numbers found in the first one need not
        // hold here.
        QStringList codes;
        for (int row = 0; row < window.DBGridReGroup->rowCount(); ++row)
            codes << window.ItemCodeAt(row);
        // Calls the double-click handler directly, so both ways to toggle a row, by key and by
        // mouse, are used in this test.
        window.DBGridReGroupDblClick(rowOf(window.DBGridReGroup, codes, QStringLiteral("0701")));
        window.PanCancel->click();
    }
    EXPECT_TRUE(MenuCommandAllowed(601)) << "the administrator holds every switched-on function";
    EXPECT_EQ(rightOf(QStringLiteral("zhang"), QStringLiteral("0701")), 0) << "given back only by a grant";
}

INSTANTIATE_ON_BOTH_BACKENDS(LayoutsAndParamsTest);
