/*
 * Tests the bill browser window and its criteria dialog through their controls. The windows take
 * their input from globals such as FormMode, FormKind, CurrentUnitSign and BillCriteriaRequest, so
 * each test sets these before it builds a window. Dialogs that would wait for a user are replaced
 * by hooks: TFrmBlurQue::Runner plays the criteria dialog, AskReversalSummary gives the summary,
 * and PromptSeam answers messages. Bill and print windows are stood in for by callbacks that
 * record what was handed over.
 */
#include "tests/queries/BillFindFixture.h"

#include "core/BillCriteria.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntColor.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "queries/UntBillFind.h"
#include "queries/UntBlurQue.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

using namespace bill_find_tests;

class BillFindWindowTest : public BillFindTest
{
protected:
    void SetUp() override
    {
        BillFindTest::SetUp();
        insertStandardBills();
        // The global takes over the pointer, so this fixture owns the data module until TearDown
        // deletes it.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserName = QStringLiteral("张三");
        AccountSetName = testDb().accountSetName();
        // With -1 the full list is titled 单据查询; the picture test sets 0 and gets 经营历程.
        BusinessHistoryFlag = -1;
        ApplyColorScheme(0, 0);
        RegisterBlurQue();
    }

    void TearDown() override
    {
        // Runner is static and would carry one test's script into the next.
        TFrmBlurQue::Runner = {};
        // Runs after tests that registered no TFrmJoin as well, so unregisterWindow has to accept
        // an unknown name.
        for (const char *name : {"TFrmBlurQue", "TFrmJoin", "TFrmSellFade"})
            WindowRegistry::unregisterWindow(QString::fromLatin1(name));
        // The data module was opened on the test database, so it goes before the base class takes
        // that database down.
        delete DM;
        DM = nullptr;
        BillFindTest::TearDown();
    }

    // Sets the mode and the shop before the constructor runs, as the window gets both through
    // globals.
    std::unique_ptr<TFrmBillFind> openBrowser(int mode, int unitSign = 0)
    {
        FormMode = mode;
        CurrentUnitSign = unitSign;
        auto window = std::make_unique<TFrmBillFind>();
        window->show();
        return window;
    }

    static QStringList treeNames(const TFrmBillFind &window)
    {
        QStringList names;
        const QTreeWidgetItem *root = window.TreeView->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            names << root->child(i)->text(0);
        return names;
    }

    // Picks a tree node as a user would, which makes the window reload its list. A name that is
    // not in the tree changes nothing and reports nothing.
    static void choose(TFrmBillFind &window, const QString &node)
    {
        const QTreeWidgetItem *root = window.TreeView->topLevelItem(0);
        if (node.startsWith(QLatin1String("All"))) {
            // Fetched again because root points to a const item, which setCurrentItem does not
            // accept.
            window.TreeView->setCurrentItem(window.TreeView->topLevelItem(0));
            return;
        }
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == node)
                window.TreeView->setCurrentItem(root->child(i));
        }
    }

    // Walks the whole list and leaves the cursor at the end, so a test that needs a certain row
    // must locate it afterwards. The shop is left out of the text: XSD 3 is the bill of shop 1.
    static QStringList numbers(const TFrmBillFind &window)
    {
        QStringList listed;
        platform::DataSet *rows = window.List();
        for (rows->first(); !rows->eof(); rows->next())
            listed << rows->fieldByName(QStringLiteral("ListType")).asString() + QLatin1Char(' ')
                    + rows->fieldByName(QStringLiteral("ListNo")).asString();
        listed.sort();
        return listed;
    }
};

TEST_P(BillFindWindowTest, TreeShowsTheKindsSwitchedOnForTheShop)
{
    // Must come before the windows are built. Menu 5 then drops 进货退货单 from both trees, while its
    // neighbour 直运进货单 stays.
    db().exec(QStringLiteral("UPDATE ReGroup SET UseFlag = 0 WHERE MenuNo = 5"));
    const struct {
        int unitSign;
        bool branchKinds;
    } cases[] = {{0, false}, {1, true}};
    for (const auto &c : cases) {
        auto window = openBrowser(BillFindAll, c.unitSign);
        const QStringList names = treeNames(*window);
        // 要货单 is offered to shop 1 but not to shop 0.
        EXPECT_EQ(names.contains(QStringLiteral("要货单")), c.branchKinds) << c.unitSign;
        EXPECT_TRUE(names.contains(QStringLiteral("直运进货单"))) << c.unitSign;
        EXPECT_FALSE(names.contains(QStringLiteral("进货退货单"))) << "switched off";
        EXPECT_EQ(window->TreeView->topLevelItem(0)->text(0), QStringLiteral("All:所有单据"));
        EXPECT_EQ(window->PanelL->text(), QStringLiteral("当前单据： ALL 所有单据"));
        EXPECT_EQ(window->PanelR->text(), QStringLiteral("操作员： 张三"));
        window->reject();
    }
}

TEST_P(BillFindWindowTest, CriteriaStayWhileTheNodeChangesAndTitlesToggle)
{
    // Stands in for the modal run of the dialog: it fills in numbers 1 to 3, confirms, and returns
    // the result that the browser would have got from the user.
    TFrmBlurQue::Runner = [](TFrmBlurQue &dialog) {
        dialog.show();
        dialog.Edit3->setText(QStringLiteral("1"));
        dialog.Edit4->setText(QStringLiteral("3"));
        dialog.PanOk->click();
        return dialog.result();
    };
    auto window = openBrowser(BillFindAll);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("单据查询"));
    EXPECT_EQ(window->PanelTitle->text(), QStringLiteral("单据查询"));
    EXPECT_EQ(window->List()->recordCount(), 9);
    EXPECT_EQ(window->ColumnTitles().first(), QStringLiteral("日期▼"));
    window->PanelOrd->click();
    const QStringList root = numbers(*window);
    // The range drops XSD 4 and 5 from the nine bills.
    EXPECT_EQ(root.size(), 7);
    choose(*window, QStringLiteral("销售单"));
    // Without the kept criteria, XSD 4 and 5 would be listed here too.
    EXPECT_EQ(numbers(*window), (QStringList{"XSD 1", "XSD 2", "XSD 3"}));
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("当前单据： 销售单"));
    choose(*window, QStringLiteral("All"));
    EXPECT_EQ(numbers(*window), root);
    window->PanelFur->click();
    // PanelFur drops the criteria, so the full nine are back.
    EXPECT_EQ(window->List()->recordCount(), 9);

    const int numberColumn = 2;
    QStringList marks;
    // The first click on a new column gives ▲, and further clicks on it switch between the two
    // marks.
    for (int click = 0; click < 3; ++click) {
        window->DBGridTitleClick(numberColumn);
        const QStringList titles = window->ColumnTitles();
        marks << titles.at(numberColumn);
        // Exactly one mark over all titles: the date column, which had ▼ at the start, must lose
        // it.
        EXPECT_EQ(titles.join(QString()).count(QStringLiteral("▲")) + titles.join(QString()).count(QStringLiteral("▼")), 1);
    }
    EXPECT_EQ(marks, (QStringList{"单据编号▲", "单据编号▼", "单据编号▲"}));
    window->reject();
}

TEST_P(BillFindWindowTest, SplitBillIsListedOnceAndOpensTheJoinWindowWithItsKind)
{
    QStringList opened;
    // The callback opens no window. It records the hand-over at the moment the browser asks for
    // the window, before anything can change it.
    WindowRegistry::registerWindow(QStringLiteral("TFrmJoin"), [&opened] {
        opened << MenuHandOver.BillListType << QString::number(MenuHandOver.BillOpenMode)
               << QString::number(MenuHandOver.BillListNo);
    });
    auto window = openBrowser(BillFindAll);
    choose(*window, QStringLiteral("货品拆分单"));
    // The split has three rows in its table, one for the upper and two for the lower half, but
    // makes one line in the list.
    ASSERT_EQ(numbers(*window), QStringList{QStringLiteral("SPCFDA 1")});
    EXPECT_EQ(window->Grid()->model()->index(0, 1).data().toString(), QStringLiteral("SPCFDA"));
    window->PanelShowClick();
    // The list shows SPCFDA, but the window is asked for with the kind SPCFD, followed by the open
    // mode and the number.
    EXPECT_EQ(opened, (QStringList{"SPCFD", "1", "1"}));

    // The list prints under its key and mode with the node's name.
    QStringList printed;
    // The print globals are read inside the callback, because that is when the print window would
    // use them.
    WindowRegistry::registerWindow(QStringLiteral("TFrmBasePrint"), [&printed] {
        printed << FormKind << QString::number(FormMode) << BasePrintRequest.ReportSubtitle
                << QString::number(PrintGrid != nullptr);
    });
    window->PanelPrintClick();
    // TearDown does not know this name, so it is removed here.
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmBasePrint"));
    EXPECT_EQ(printed, (QStringList{"List", "20", "货品拆分单", "1"}));
    window->reject();
}

TEST_P(BillFindWindowTest, HeadChangeOfAFormalBillGoesThroughTheDialog)
{
    // The dialog starts on the choice that includes the clerk. Switching to RadioButton2 locks the
    // clerk field, so only the two texts may change.
    TFrmBlurQue::Runner = [](TFrmBlurQue &dialog) {
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改单据"));
        EXPECT_TRUE(dialog.RadioButton1->isChecked());
        EXPECT_EQ(dialog.Edit9->text(), QStringLiteral("李明"));
        dialog.RadioButton2->click();
        EXPECT_FALSE(dialog.Edit9->isEnabled());
        dialog.Edit10->setText(QStringLiteral("改过的摘要"));
        dialog.Edit11->setText(QStringLiteral("补充"));
        dialog.PanOk->click();
        return dialog.result();
    };
    auto window = openBrowser(BillFindFormal);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("红字冲销"));
    EXPECT_TRUE(window->PanelRed->isVisibleTo(window.get()));
    EXPECT_FALSE(window->PanelCopy->isVisibleTo(window.get()));
    // Number 1 also belongs to a plan, a receipt and the split, so the kind is chosen before the
    // row is located by number.
    choose(*window, QStringLiteral("销售单"));
    ASSERT_TRUE(window->List()->locate(QStringLiteral("ListNo"), 1));
    window->PanelEditClick();
    // The clerk must still be li, which shows that the text-only choice left it alone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListNo = 1 AND UnitSign = 0 AND "
                                   "Docket = '改过的摘要' AND AddSay = '补充' AND Clerk = 'li'")),
              1);
    // The list is still on the edited bill after the change.
    EXPECT_EQ(window->List()->fieldByName(QStringLiteral("ListNo")).asInteger(), 1);
    window->reject();
}

TEST_P(BillFindWindowTest, ReversalFromTheBrowserAsksTheSummaryAndRefusesTwice)
{
    // Joins the three arguments, so the docket 2024-03-05XSD1 found below proves what the browser
    // passed and that the answer was stored.
    TFrmBillFind::AskReversalSummary = [](const QString &date, const QString &kind, const QString &number) {
        return std::optional<QString>(date + kind + number);
    };
    auto window = openBrowser(BillFindFormal);
    choose(*window, QStringLiteral("销售单"));
    ASSERT_TRUE(window->List()->locate(QStringLiteral("ListNo"), 1));
    window->PanelRedClick();
    // This finds the red copy, which points back to bill 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE RedNo = 1 AND Docket = '2024-03-05XSD1'")), 1);
    // Located again, because the reversal added a bill and the cursor need not be on the original
    // any more.
    ASSERT_TRUE(window->List()->locate(QStringLiteral("ListNo"), 1));
    EXPECT_NE(window->List()->fieldByName(QStringLiteral("RedNo")).asInteger(), 0);
    // The refusal is a message that needs an answer, so one is queued before the second attempt.
    platform::PromptSeam::queueAnswer(1);
    window->PanelRedClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("本单据已经被冲销，不能被再次冲销！"));
    // TearDown clears only Runner, so this static hook is reset here.
    TFrmBillFind::AskReversalSummary = {};
    window->reject();
}

TEST_P(BillFindWindowTest, CriteriaDialogLayouts)
{
    // With query mode 1 the form mode decides whether the category box is shown; with 0 the
    // FormKind selects one of the warning layouts, where the number range is disabled and the
    // clerk label asks for a ware code.
    const struct {
        int queryMode;
        int formMode;
        const char *formKind;
        bool category;
        bool numbers;
        const char *clerkLabel;
    } cases[] = {
        {1, 20, "", true, true, "经手人"},
        {1, 21, "", false, true, "经手人"},
        {0, 0, "ValidWarn", false, false, "货品编码"},
        {0, 0, "MaxMinWarn", false, false, "货品编码"},
        // A warning key left behind by another window: the registration list
        // still gets the bill criteria.
        {1, 31, "ValidWarn", false, true, "经手人"},
    };
    for (const auto &c : cases) {
        // The request is shared by the dialogs, so values left by the previous case would change
        // the next layout.
        ClearBillCriteriaRequest();
        BillCriteriaRequest.QueryMode = c.queryMode;
        FormMode = c.formMode;
        FormKind = QString::fromLatin1(c.formKind);
        TFrmBlurQue dialog;
        dialog.show();
        EXPECT_EQ(!dialog.ComboBox1->isHidden(), c.category) << c.formKind;
        EXPECT_EQ(dialog.GroupNumber->isEnabled(), c.numbers) << c.formKind;
        EXPECT_EQ(dialog.Label5->text(), QString::fromUtf8(c.clerkLabel)) << c.formKind;
        EXPECT_EQ(dialog.EdtUnit->isHidden(), FormKind == QLatin1String("MaxMinWarn")) << c.formKind;
        dialog.Edit1->setText(QStringLiteral("2024-01-01"));
        dialog.Edit5->setText(QStringLiteral("A0"));
        dialog.ComboBox1->setCurrentIndex(1);
        // PanDelClick asks before it clears the fields.
        platform::PromptSeam::queueAnswer(1);
        dialog.PanDelClick();
        EXPECT_TRUE(dialog.Edit1->text().isEmpty() && dialog.Edit5->text().isEmpty()) << c.formKind;
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), 1) << "the category keeps its choice";
        dialog.Edit2->setText(QStringLiteral("2024-12-31"));
        if (c.queryMode == 1)
            platform::PromptSeam::queueAnswer(1); // only the end date: refused
        dialog.PanOkClick();
        // With bill criteria an end date alone is refused and the dialog stays open; the warning
        // layouts accept it.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.queryMode == 0) << c.formKind;
    }
    FormKind.clear();

    // A range never runs backwards: a From date after the To date is the To
    // date, a To date before the From date the From date.
    ClearBillCriteriaRequest();
    FormMode = 20;
    TFrmBlurQue range;
    range.show();
    range.Edit2->setText(QStringLiteral("2024-03-10"));
    // PickDate takes its date from the prompt. April 1 lies after the To date of March 10, so the
    // field gets March 10.
    platform::PromptSeam::queueAnswer(QStringLiteral("2024-04-01"));
    range.PickDate(range.Edit1);
    EXPECT_EQ(range.Edit1->text(), QStringLiteral("2024-03-10"));
    range.Edit1->setText(QStringLiteral("2024-03-05"));
    platform::PromptSeam::queueAnswer(QStringLiteral("2024-03-01"));
    range.PickDate(range.Edit2);
    EXPECT_EQ(range.Edit2->text(), QStringLiteral("2024-03-05"));

    // A head change of a bill without clerk offers only the texts; a picked
    // clerk is forgotten when the choice changes.
    ClearBillCriteriaRequest();
    // The cleared request has no clerk, and that is what disables RadioButton1 in the first
    // dialog.
    BillCriteriaRequest.QueryMode = 2;
    BillCriteriaRequest.HeadDocket = QStringLiteral("d");
    TFrmBlurQue noClerk;
    noClerk.show();
    EXPECT_FALSE(noClerk.RadioButton1->isEnabled());
    EXPECT_TRUE(noClerk.Edit10->isEnabled());
    BillCriteriaRequest.HeadClerk = QStringLiteral("李明");
    FormKind = QStringLiteral("MaxMinWarn"); // left behind: the head change stays one
    TFrmBlurQue withClerk;
    withClerk.show();
    EXPECT_EQ(withClerk.windowTitle(), QStringLiteral("修改单据"));
    // Set directly, as if wang had been picked from the staff list.
    withClerk.PickedClerk = QStringLiteral("wang");
    withClerk.RadioButton2->click();
    withClerk.PanOkClick();
    // The clerk is emptied on confirming, so neither 李明 nor the picked wang is applied, while the
    // docket passes through unchanged.
    EXPECT_TRUE(BillCriteriaRequest.HeadClerk.isEmpty());
    EXPECT_EQ(BillCriteriaRequest.HeadDocket, QStringLiteral("d"));
    FormKind.clear();
}

TEST_P(BillFindWindowTest, PictureOfTheBillQuery)
{
    // The macro returns from the test, so on PostgreSQL nothing below it runs.
    if (db().isPostgres())
        GTEST_SKIP() << "one picture is enough";
    BusinessHistoryFlag = 0;
    auto window = openBrowser(BillFindAll);
    EXPECT_EQ(window->PanelTitle->text(), QStringLiteral("经营历程"));
    window->resize(1000, 560);
    // In this list number 2 belongs only to the draft XSD 2, so the row is certain without
    // choosing a kind.
    ASSERT_TRUE(window->List()->locate(QStringLiteral("ListNo"), 2));
    window->Grid()->selectRow(window->List()->recNo());
    // Lets pending layout and paint events run, so that the picture shows the resized window with
    // its selected row.
    QApplication::processEvents();
    // The name is fixed, so a new run replaces the picture of the last one in the temporary
    // directory.
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("bill-browser-mode20.png"));
    EXPECT_TRUE(window->grab().save(path));
    BusinessHistoryFlag = -1;
    window->reject();
}

// Runs the cases once per backend, so the expected lists and titles above must hold for both.
INSTANTIATE_ON_BOTH_BACKENDS(BillFindWindowTest);
