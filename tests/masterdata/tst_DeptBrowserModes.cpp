/*
 * Checks how the list window TFrmDept behaves around its rows: sorting by title clicks, the row
 * that becomes current after a stop or a deletion, the limits at a branch, and switching lists in
 * the tree. The tests set the globals FormKind and CurrentUnitSign before building a window, since
 * the window takes its list and its rights from them. The fixture supplies three departments and
 * small readers for titles, cells and the current code, so that the checks compare what the grid
 * shows with what the database holds.
 */
#include "masterdata/FlatListModel.h"
#include "masterdata/UntDept.h"

#include "tests/masterdata/ListWindowTest.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class DeptBrowserModesTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // The names are not in the order of the codes, so sorting by one column gives another
        // sequence than sorting by the other.
        db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '乙部'), ('02', '甲部'), "
                                 "('03', '丙部')"));
    }
    static QString title(TFrmDept &browser, int column)
    {
        return browser.DBGrid1->model()->headerData(column, Qt::Horizontal).toString();
    }
    static QString cell(TFrmDept &browser, int row, int column)
    {
        return browser.DBGrid1->model()->index(row, column).data().toString();
    }
    static QString currentCode(TFrmDept &browser) { return browser.ListDataSet()->field(1).asString(); }
};

TEST_P(DeptBrowserModesTest, TitlesSortBothWaysAndStoppingKeepsOrderAndRow)
{
    FormKind = QStringLiteral("Dept");
    TFrmDept browser;
    showActive(&browser);
    EXPECT_EQ(cell(browser, 0, 1), QStringLiteral("01"));
    // The list opens sorted by code ascending, so the first click on that title already turns it
    // round: 03 comes to the top and the title gets ▼. The second click brings 01 back with ▲.
    browser.DBGrid1TitleClick(1);
    EXPECT_EQ(cell(browser, 0, 1), QStringLiteral("03"));
    EXPECT_EQ(title(browser, 1), QStringLiteral("部门编码▼"));
    browser.DBGrid1TitleClick(1);
    EXPECT_EQ(cell(browser, 0, 1), QStringLiteral("01"));
    EXPECT_EQ(title(browser, 1), QStringLiteral("部门编码▲"));
    // A different column starts ascending whatever the last direction was, and the old title loses
    // its mark.
    browser.DBGrid1TitleClick(2);
    EXPECT_EQ(title(browser, 1), QStringLiteral("部门编码"));
    EXPECT_EQ(title(browser, 2), QStringLiteral("部门名称▲"));
    // Column 0 holds the stop mark and does not sort, so a click there leaves the order by name as
    // it was.
    browser.DBGrid1TitleClick(0);
    EXPECT_EQ(title(browser, 2), QStringLiteral("部门名称▲"));
    const QString order = browser.OrderClause();
    browser.ListDataSet()->moveTo(1);
    // The code is read from the grid instead of being written down, because the place of each
    // Chinese name in the sort depends on the collation of the database.
    const QString code = currentCode(browser);
    click(browser.PanStop);
    EXPECT_EQ(currentCode(browser), code);
    EXPECT_EQ(browser.OrderClause(), order);
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM DeptFile WHERE DeptCode = ?"), { code }), 1);
    // The stop state appears in column 0 as a picture, not as text, which is why the decoration is
    // present while the cell text is empty.
    EXPECT_EQ(browser.DBGrid1->model()->index(1, 0).data(Qt::DecorationRole).isNull(), false);
    EXPECT_TRUE(cell(browser, 1, 0).isEmpty());
    // A double click with 0 acts on the stop flag of the current row, here taking it from 1 back
    // to 0.
    browser.DBGrid1DblClick(0);
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM DeptFile WHERE DeptCode = ?"), { code }), 0);
}

TEST_P(DeptBrowserModesTest, DeletingMovesToThePrecedingRowOrTheNewFirstOne)
{
    FormKind = QStringLiteral("Dept");
    TFrmDept browser;
    showActive(&browser);
    // Row 2 is 03, and deleting it moves to the row before, 02. Then 01 is deleted from the first
    // place, where no row precedes it, so the new first row, again 02, becomes current. Answer 1
    // confirms and 2 declines, so the last attempt leaves one department.
    browser.ListDataSet()->moveTo(2);
    answer({ 1 });
    click(browser.PanDelete);
    EXPECT_EQ(currentCode(browser), QStringLiteral("02"));
    browser.ListDataSet()->first();
    answer({ 1 });
    click(browser.PanDelete);
    EXPECT_EQ(currentCode(browser), QStringLiteral("02"));
    answer({ 2 });
    click(browser.PanDelete);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DeptFile")), 1);
}

TEST_P(DeptBrowserModesTest, ABranchOnlyViewsItsOwnStaffAndATransferredPersonStaysStopped)
{
    // At unit 1 the row of 001 drops out, leaving 101 in row 0 and 102 in row 1. 101 is both moved
    // and stopped, 102 neither, so the two rows show both states of the stop button.
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID, Sex, "
                             "MoveFlag, StopFlag) VALUES ('001', '总店甲', '01', 0, 1, 0, 0), "
                             "('101', '分店乙', '01', 1, 0, 1, 1), ('102', '分店丙', '02', 1, 1, 0, 0)"));
    CurrentUnitSign = 1;
    FormKind = QStringLiteral("Personnel");
    TFrmDept browser;
    showActive(&browser);
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("基础信息—【员工档案】"));
    EXPECT_EQ(browser.ListDataSet()->recordCount(), 2);
    EXPECT_FALSE(browser.PanAdd->isEnabled());
    EXPECT_FALSE(browser.PanDelete->isEnabled());
    EXPECT_EQ(browser.PanEdit->text(), QStringLiteral("查看(&M)"));
    EXPECT_EQ(browser.N2->text(), QStringLiteral("查看员工(&E)"));
    // Sex is stored as 0 or 1 and DeptCode as 01, but the grid shows 女, 男 and the name of the
    // department.
    EXPECT_EQ(cell(browser, 0, 6), QStringLiteral("女"));
    EXPECT_EQ(cell(browser, 1, 6), QStringLiteral("男"));
    EXPECT_EQ(cell(browser, 0, 4), QStringLiteral("乙部"));
    EXPECT_EQ(browser.DBGrid1->model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), ColorPalette[32]);
    EXPECT_FALSE(browser.PanStop->isEnabled());
    answer({ 1 });
    // A double click does not go through the disabled stop button, so this path needs a refusal of
    // its own, and the flag must stay at 1.
    browser.DBGrid1DblClick(0);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("该记录员工已经被调动，\r不允许取消停用！") });
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM PersonnelFile WHERE PersonnelCode = '101'")), 1);
    // Stopping works at a branch too.
    browser.ListDataSet()->moveTo(1);
    // The stop button was disabled for 101, so the window has to be brought in line with 102
    // before the button can take a click.
    browser.ShowCurrentRow();
    click(browser.PanStop);
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM PersonnelFile WHERE PersonnelCode = '102'")), 1);
}

TEST_P(DeptBrowserModesTest, ADoubleClickOnAnEmptyListAddsAtTheHeadStoreOnly)
{
    FormKind = QStringLiteral("Brief");
    {
        // The block destroys the first window before the branch window is built. Its dialog is
        // left through PanelExit, so the list is still empty for the second half.
        TFrmDept browser;
        showActive(&browser);
        bool opened = false;
        driveDialogs({ [&opened](QDialog &dialog) {
            opened = dialog.objectName() == QLatin1String("FrmBriefInfo")
                && dialog.windowTitle() == QStringLiteral("新增摘要");
            click(child<QWidget>(&dialog, QStringLiteral("PanelExit")));
        } });
        QTest::mouseDClick(browser.DBGrid1->viewport(), Qt::LeftButton);
        EXPECT_TRUE(opened);
    }
    CurrentUnitSign = 1;
    TFrmDept branch;
    showActive(&branch);
    // No dialog step is supplied, since a double click at a branch must not open the entry dialog.
    driveDialogs({});
    QTest::mouseDClick(branch.DBGrid1->viewport(), Qt::LeftButton);
    EXPECT_FALSE(branch.PanAdd->isEnabled());
}

TEST_P(DeptBrowserModesTest, TheTreeSwitchesListsAndCodedColumnsShowTheirTexts)
{
    // The two rows store the codes BA and C. Column 3 has to show the texts for them, 现金收款 and 支票,
    // rather than the codes.
    db().exec(QStringLiteral("INSERT INTO VoucherTypeFile (VTypeCode, VTypeName, VTypeProperty) VALUES "
                             "('S', '现金收款凭证', 'BA')"));
    db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, Kind) VALUES "
                             "('InOutMode', 'Z', '支票', 'C')"));
    FormKind = QStringLiteral("Money");
    TFrmDept browser;
    showActive(&browser);
    EXPECT_EQ(browser.ListDataSet()->recordCount(), 0);
    EXPECT_EQ(browser.StatusRow->text(), QStringLiteral("当前币种： 无"));
    const struct
    {
        int node;
        const char *kind;
        const char *shown;
    } lists[] = { { 7, "VoucherType", "现金收款" }, { 6, "InOutMode", "支票" } };
    // The node numbers are zero-based positions below the first tree item, so a new list in the
    // tree can shift them. Selecting a node must change the global FormKind as well as the grid.
    for (const auto &list : lists) {
        browser.TreeView->setCurrentItem(browser.TreeView->topLevelItem(0)->child(list.node));
        EXPECT_EQ(FormKind, QString::fromLatin1(list.kind));
        EXPECT_EQ(cell(browser, 0, 3), QString::fromUtf8(list.shown)) << list.kind;
    }
    // The top item stands for no list of its own; selecting it falls back to the departments.
    browser.TreeView->setCurrentItem(browser.TreeView->topLevelItem(0));
    EXPECT_EQ(FormKind, QStringLiteral("Dept"));
    EXPECT_EQ(browser.StatusTable->text(), QStringLiteral("当前基础表： 部门档案"));
    browser.close();
    EXPECT_EQ(FormKind, QStringLiteral("Dept"));
    EXPECT_EQ(MasterBrowserOpen, 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(DeptBrowserModesTest);

} // namespace
