/*
 * Drives the bill statistics window and its criteria dialog over the standard bills of the
 * fixture. Choosing a kind, a sort column, a draft state or criteria makes the window rebuild the
 * query held in the global data module DM. The tests run that query again through wares() and
 * compare it with the titles and total boxes on screen. The modal dialog is replaced by
 * CriteriaRunner, a static hook that fills in the dialog and returns its result. DM must exist
 * before a window is built and is freed once the test body, and with it the window, is done.
 */
#include "tests/queries/BillFindFixture.h"

#include "core/UntColor.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntBillStat.h"
#include "queries/UntStatQue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace bill_find_tests;

class BillStatWindowTest : public BillFindTest
{
protected:
    void SetUp() override
    {
        BillFindTest::SetUp();
        insertStandardBills();
        // Gives the sales lines a goods amount equal to their taxed amount, so that the amounts
        // asserted below have data behind them.
        db().exec(QStringLiteral("UPDATE SellFade SET PaymentForGoods = PaymentAndTax"));
        // The global takes over ownership from the smart pointer, so TearDown has to delete it.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserName = QStringLiteral("张三");
        AccountSetName = testDb().accountSetName();
        ApplyColorScheme(0, 0);
    }

    void TearDown() override
    {
        // The hook is static; left set, it would answer the criteria dialog of the next test.
        TFrmBillStat::CriteriaRunner = {};
        delete DM;
        // Cleared so that no later code finds a pointer to the deleted module.
        DM = nullptr;
        BillFindTest::TearDown();
    }

    // Searches the direct children of the root and returns null when no kind has the name, so
    // callers must use a name that exists.
    static QTreeWidgetItem *node(TFrmBillStat &window, const QString &name)
    {
        QTreeWidgetItem *root = window.TreeView->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name)
                return root->child(i);
        return nullptr;
    }

    static QStringList wares()
    {
        QStringList listed;
        // Executes the window's current SQL and parameters anew and lists the first column. This
        // checks the query itself, including its order, and not what the grid happens to display.
        for (const auto &row : DM->accountSet().select(DM->QryFixedList.sql(), DM->QryFixedList.params()))
            listed << row.value(0).toString();
        return listed;
    }
};

TEST_P(BillStatWindowTest, RootShowsTheFirstTypeAndSalesTotalFormalBillsPerWare)
{
    TFrmBillStat window;
    window.show();
    QTreeWidgetItem *root = window.TreeView->topLevelItem(0);
    ASSERT_GT(root->childCount(), 0);
    EXPECT_EQ(root->text(0), QStringLiteral("ALL:所有单据"));
    EXPECT_EQ(window.TreeView->currentItem(), root->child(0));
    EXPECT_EQ(window.PanelGridTitle->text(), root->child(0)->text(0));
    EXPECT_EQ(window.EditCoBox->text(), QStringLiteral("正式单据"));

    QTreeWidgetItem *sales = node(window, QStringLiteral("销售单"));
    ASSERT_NE(sales, nullptr);
    window.TreeView->setCurrentItem(sales);
    EXPECT_EQ(window.StatType, 5);
    // A newly chosen kind is sorted by its first column downwards, hence A03 before A01. Each
    // title click on that column turns the order round.
    EXPECT_EQ(window.ColumnTitles().first(), QStringLiteral("货品编码▼"));
    // Formal sales of every shop, the reversed pair included; the draft not.
    EXPECT_EQ(wares(), (QStringList{QStringLiteral("A03"), QStringLiteral("A01")}));
    EXPECT_EQ(window.EditQuantity->text(), QStringLiteral("3.00"));
    EXPECT_EQ(window.EditAmount->text(), QStringLiteral("30.00"));

    window.DBGrid1TitleClick(0);
    EXPECT_EQ(window.ColumnTitles().first(), QStringLiteral("货品编码▲"));
    EXPECT_EQ(wares(), (QStringList{QStringLiteral("A01"), QStringLiteral("A03")}));
    window.DBGrid1TitleClick(0);
    EXPECT_EQ(window.ColumnTitles().first(), QStringLiteral("货品编码▼"));

    window.ComboBox1->setCurrentIndex(0);
    // The handler is called directly after the index is set. Entry 0 takes in drafts as well,
    // which brings a third ware.
    window.ComboBox1Change(0);
    EXPECT_EQ(window.EditCoBox->text(), QStringLiteral("全部单据"));
    EXPECT_EQ(wares().size(), 3);
}

TEST_P(BillStatWindowTest, CriteriaNarrowAndRestoreClearsThem)
{
    TFrmBillStat window;
    window.show();
    window.TreeView->setCurrentItem(node(window, QStringLiteral("销售单")));
    // Stands in for the user: it shows the dialog, fills one field and confirms. Returning
    // result() passes on whether the dialog accepted the entry.
    TFrmBillStat::CriteriaRunner = [](TFrmStatQue &dialog) {
        dialog.show();
        dialog.Edit3->setText(QStringLiteral("1"));
        dialog.PanOkClick();
        return dialog.result();
    };
    window.PanelOrdClick();
    EXPECT_EQ(wares(), QStringList{QStringLiteral("A01")});
    EXPECT_EQ(window.EditQuantity->text(), QStringLiteral("2.00"));

    // An amount bound blanks the totals.
    TFrmBillStat::CriteriaRunner = [](TFrmStatQue &dialog) {
        dialog.show();
        dialog.Edit15->setText(QStringLiteral("0"));
        dialog.Edit16->setText(QStringLiteral("15"));
        dialog.PanOkClick();
        return dialog.result();
    };
    window.PanelOrdClick();
    // The first criteria left A01 alone, the second leave A03 alone. A new dialog run therefore
    // replaces the earlier criteria instead of adding to them.
    EXPECT_EQ(wares(), QStringList{QStringLiteral("A03")});
    EXPECT_TRUE(window.EditAmount->text().isEmpty());

    // Clears the conditions on lines and on group sums alike, so both formal wares return.
    window.PanelFurClick();
    EXPECT_TRUE(window.Request().where.isEmpty());
    EXPECT_TRUE(window.Request().having.isEmpty());
    EXPECT_EQ(wares().size(), 2);

    window.CheckBox1->setChecked(true);
    window.CheckBox1Click();
    EXPECT_TRUE(wares().isEmpty());
    EXPECT_TRUE(window.EditQuantity->text().isEmpty());
}

TEST_P(BillStatWindowTest, CriteriaDialogRefusesOpenRangesAndKeepsEmptiedBoundsEmpty)
{
    platform::PromptSeam::setScripted(true);
    // An upper bound alone is refused, and so is 9 to 5. A lower bound alone is accepted and means
    // equality, so "0" becomes Payment = ? and is not mistaken for an empty field. Two empty
    // fields add no condition.
    struct Case
    {
        int type;
        const char *from;
        const char *to;
        const char *refusal;
        const char *having;
    } cases[] = {
        {4, "", "5", "请您输入起始金额！", ""},
        {4, "9", "5", "您输入的起始金额不正确！请重新输入！", ""},
        {4, "0", "", "", " AND (Payment = ?)"},
        {4, "", "", "", ""},
        // The amount group is closed for a quantity-only type.
        {15, "1", "2", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.from << ".." << c.to);
        platform::PromptSeam::reset();
        // Scripted mode is switched on again after each reset, so every case starts with no
        // leftover texts or answers and without waiting for a real prompt.
        platform::PromptSeam::setScripted(true);
        const QString refusal = QString::fromUtf8(c.refusal);
        // An answer is queued just for the cases that must raise a message.
        if (!refusal.isEmpty())
            platform::PromptSeam::queueAnswer(1);
        TFrmStatQue dialog;
        dialog.StatType = c.type;
        dialog.show();
        dialog.Edit15->setText(QString::fromLatin1(c.from));
        dialog.Edit16->setText(QString::fromLatin1(c.to));
        dialog.PanOkClick();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, refusal.isEmpty());
        if (!refusal.isEmpty())
            EXPECT_TRUE(platform::PromptSeam::shownTexts().contains(refusal));
        // Checked for refused input as well: a rejected range must leave no condition behind. For
        // type 15 the typed 1 to 2 is ignored and the dialog still accepts.
        EXPECT_EQ(dialog.HavingText.text, QString::fromLatin1(c.having));
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(BillStatWindowTest);
