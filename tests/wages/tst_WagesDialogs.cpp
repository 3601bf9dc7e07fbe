/*
 * Drives the wage dialogs through their widgets and click handlers and checks what they hand on,
 * either in shared global variables or in the table CessFile. The tests play the calling window:
 * they fill FormMode and the Report variables before a dialog is built and read them after OK.
 * Replies to messages are set with answer() before the click that raises them, and PromptSeam
 * records the texts shown. The two setup dialogs signal acceptance by writing Ok into
 * ReportExtraCount, so their tests clear it first.
 */
#include "WagesWindowFixture.h"

#include "wages/UntCess.h"
#include "wages/UntWagesCustom.h"
#include "wages/UntWagesFilter.h"
#include "wages/UntWagesQuota.h"

#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "core/KvPanel.h"
#include <QTreeWidget>

class WagesDialogTest : public WagesWindowTest
{
protected:
    // The slots are filled from 1, and FormMode matches their number. In the breakdown test the
    // same variable carries the id of a run instead.
    void offerTwoItems()
    {
        ReportTitle = QStringLiteral("工资数据筛选");
        FormMode = 2;
        ReportCaptions[1] = QStringLiteral("部门编码");
        ReportFields[1] = QStringLiteral("DeptCode");
        ReportCaptions[2] = QStringLiteral("人员编码");
        ReportFields[2] = QStringLiteral("PersonnelCode");
    }
};

TEST_P(WagesDialogTest, TheFilterPreselectsTheFirstItemAndLeavingKeepsTheCondition)
{
    offerTwoItems();
    // A condition from an earlier use must survive a dialog that is left through reject().
    ReportCondition = FilterConditionForTest();
    {
        TFrmWagesFilter filter;
        filter.show();
        EXPECT_EQ(filter.windowTitle(), QStringLiteral("工资数据筛选"));
        EXPECT_EQ(filter.TreeView->currentItem()->text(0), QStringLiteral("部门编码"));
        filter.reject();
    }
    EXPECT_EQ(ReportCondition.values, QVariantList { QStringLiteral("kept") });
    {
        TFrmWagesFilter filter;
        filter.show();
        filter.ComboBoxKind->setCurrentText(QStringLiteral("相等"));
        // OK without a value shows a message and keeps the dialog open, so the same window can be
        // completed and confirmed below.
        answer({ 1 });
        filter.PanOkClick();
        EXPECT_TRUE(filter.isVisible());
        EXPECT_TRUE(platform::PromptSeam::shownTexts().contains(QStringLiteral("过滤条件为空！请您输入所需的条件！")));
        filter.EdtValue->setText(QStringLiteral("01"));
        filter.PanOkClick();
    }
    // The item was not chosen by hand, so DeptCode comes from the preselection. The value stays
    // out of the text and travels separately for the placeholder.
    EXPECT_EQ(ReportCondition.text, QStringLiteral(" AND (DeptCode = ?)"));
    EXPECT_EQ(ReportCondition.values, QVariantList { QStringLiteral("01") });
    {
        TFrmWagesFilter filter;
        filter.show();
        // This comparison is accepted without a value and replaces the previous condition with an
        // empty one.
        filter.ComboBoxKind->setCurrentText(QStringLiteral("所有"));
        filter.PanOkClick();
    }
    EXPECT_TRUE(ReportCondition.isEmpty());
}

TEST_P(WagesDialogTest, TheBreakdownSetupHandsOverOnlyAfterBothChecks)
{
    FormMode = makeRun(QStringLiteral("十二月"), { QStringLiteral("基本工资"), QStringLiteral("签名") });
    ReportExtraCount.clear();
    TFrmWagesQuota setup;
    setup.show();
    // The run has two items but one choice is offered, so the signature item is left out.
    ASSERT_EQ(setup.ComboBoxItem->count(), 1);
    // Two replies are needed because the next two OK clicks each fail a different check.
    answer({ 1, 1 });
    setup.PanOkClick();
    setup.ComboBoxItem->setCurrentIndex(0);
    for (QCheckBox *box : setup.Denominations)
        box->setChecked(false);
    setup.PanOkClick();
    // The order matters: the item is checked before the denominations, and neither failure may set
    // the hand-over flag.
    EXPECT_EQ(platform::PromptSeam::shownTexts(),
        (QStringList { QStringLiteral("请您选择配款项目！"), QStringLiteral("请您设置配款表！") }));
    EXPECT_TRUE(ReportExtraCount.isEmpty());
    // With a single box ticked, slot 1 receives its denomination and the column count is 1.
    setup.Denominations.at(2)->setChecked(true);
    setup.PanOkClick();
    EXPECT_EQ(ReportTitle, QStringLiteral("配款表"));
    EXPECT_EQ(ReportItem, QStringLiteral("基本工资"));
    EXPECT_EQ(ReportCaptions[1], QStringLiteral("2000"));
    EXPECT_EQ(ReportColumnCount, QStringLiteral("1"));
    EXPECT_EQ(ReportKind, QStringLiteral("1"));
    EXPECT_EQ(ReportExtraCount, QStringLiteral("Ok"));
}

TEST_P(WagesDialogTest, TheBracketWindowAddsOnTopAndDeletesOnlyTheTop)
{
    TFrmCess window;
    window.show();
    {
        TFrmCessInfo first(QStringLiteral("New"), 0, &window);
        EXPECT_EQ(first.EdtLevel->text(), QStringLiteral("1"));
        EXPECT_EQ(first.EdtLower->text(), QStringLiteral("0.00"));
        EXPECT_EQ(first.EdtRate->text(), QStringLiteral("5"));
        first.EdtUpper->setText(QStringLiteral("500"));
        first.PanOkClick();
    }
    {
        // The lower limit is taken from the upper limit of the level before, so the first level
        // must be saved before this window is built.
        TFrmCessInfo second(QStringLiteral("New"), 0, &window);
        EXPECT_EQ(second.EdtLower->text(), QStringLiteral("500.00"));
        // A rate equal to that of the level below is refused; it has to be greater, as 10 is.
        second.EdtRate->setText(QStringLiteral("5"));
        answer({ 1 });
        second.PanOkClick();
        EXPECT_TRUE(platform::PromptSeam::shownTexts().contains(QStringLiteral("税率应该大于上级税率！")));
        second.EdtRate->setText(QStringLiteral("10"));
        // An upper limit of 0 is accepted here although the lower limit is 500.
        second.EdtUpper->setText(QStringLiteral("0"));
        second.PanOkClick();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CessFile")).toInt(), 2);
    // Reopening makes the rows just added visible, and first() then moves off the last level so
    // that the deletion must be refused.
    DM->QryCess.close();
    DM->QryCess.open();
    DM->QryCess.first();
    answer({ 1 });
    window.PanDeleteClick();
    EXPECT_TRUE(platform::PromptSeam::shownTexts().contains(QStringLiteral("应该从最后一级税率开始删除！")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CessFile")).toInt(), 2);
}

// GoogleTest instantiates the tests of a suite whether they are defined before or after this
// point, so the one below runs too.
INSTANTIATE_ON_BOTH_BACKENDS(WagesDialogTest);

TEST_P(WagesDialogTest, TheSummaryChooserHandsOverItsKeysAndItems)
{
    ReportKind = QStringLiteral("5");
    ReportTitle = QStringLiteral("工资汇总表");
    ReportExtraCount.clear();
    TFrmWagesCustom chooser;
    chooser.show();
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("设置工资汇总表"));
    answer({ 1 });
    chooser.PanOkClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("请您选择汇总项目！") });
    // This button moves the whole list across, which leaves nothing for the first two buttons to
    // move. Button 3 brings the items back, and button 0 then moves the current one.
    chooser.MoveButtons[1]->click();
    EXPECT_FALSE(chooser.MoveButtons[0]->isEnabled());
    EXPECT_FALSE(chooser.MoveButtons[1]->isEnabled());
    chooser.MoveButtons[3]->click();
    for (const char *item : { "基本工资", "奖金", "已预支" }) {
        chooser.ListAvailable->setCurrentItem(
            chooser.ListAvailable->findItems(QString::fromUtf8(item), Qt::MatchExactly).value(0));
        chooser.MoveButtons[0]->click();
    }
    // One key box is ticked, so its field takes slot 0 and the chosen items follow from slot 1.
    // The column count of 3 covers the items without the key.
    for (int i = 0; i < chooser.KeyBoxes.size(); ++i)
        chooser.KeyBoxes.at(i)->setChecked(i == 1);
    chooser.PanOkClick();
    EXPECT_EQ(ReportFields[0], QStringLiteral("DeptName"));
    EXPECT_EQ(ReportFields[1], QStringLiteral("BasicWages"));
    EXPECT_EQ(ReportColumnCount, QStringLiteral("3"));
    EXPECT_EQ(ReportCaptions[5], QStringLiteral("1"));
    EXPECT_EQ(ReportExtraCount, QStringLiteral("Ok"));
    EXPECT_EQ(ReportTitle, QStringLiteral("工资汇总表"));
}
