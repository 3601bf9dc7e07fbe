/*
 * Fills the stock transfer window and the branch distribution list with sample data, checks their
 * totals, headings and order, and renders each one to an image. The images are tested just for
 * being there; grab can also write them to a folder so that a person can judge the layout.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/RegistrationList.h"
#include "bills/UntBillDispose.h"
#include "bills/UntBorrowLoan.h"
#include "core/AccountSetPeriods.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/UntColor.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>

using namespace billwindows;

namespace {

class StockMoveScreenTest : public BillWindowTest
{
protected:
    // One fixed colour scheme is applied before a test opens its windows, so the pictures do not
    // depend on an earlier choice.
    void SetUp() override
    {
        BillWindowTest::SetUp();
        ApplyColorScheme(0, 0);
    }

    // Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
    static QImage grab(QWidget &window, const char *name)
    {
        // Pending layout and paint events are handled first. Otherwise the picture could show the
        // window before its last resize or edit has taken effect.
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
        // An unset variable reads as an empty string, and then nothing is written to disk.
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        return image;
    }
};

} // namespace

TEST_P(StockMoveScreenTest, ATransferShowsBothRoomsAndItsValues)
{
    FormTypeFlags = QStringLiteral("CD");
    {
        // The purchase puts 120 A01 and 60 A02 into room 01, enough to cover the 30 and 12
        // transferred below.
        auto purchase = openWindow(QStringLiteral("JHD"));
        fillHead(*purchase);
        typeLine(*purchase, "A01", 120, "12.8");
        typeLine(*purchase, "A02", 60, "5.5");
        purchase->Pane80->click();
        ASSERT_FALSE(purchase->isVisible());
    }
    auto window = openBill<TFrmBorrowLoan>(QStringLiteral("YJDBD"));
    window->resize(1140, 520);
    typeCode(window->StoragePair, QStringLiteral("01"));
    typeCode(window->CameStoragePair, QStringLiteral("02"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    window->Edit_Docket->setText(QStringLiteral("二号库补充常用药"));
    for (const auto &[ware, quantity] : { std::pair { "A01", 30.0 }, std::pair { "A02", 12.0 } }) {
        // F41Click adds a line, and recNo then gives the row to type into. The last move to Remark
        // leaves the quantity cell, so the figure is taken over.
        window->F41Click();
        const int row = window->Lines().recNo();
        typeCell(*window, row, "WareCode", QString::fromLatin1(ware));
        typeCell(*window, row, "Numb", quantity);
        goToCell(*window, row, "Remark");
    }
    window->Lines().first();
    // The exit handler is called directly, as if the focus had left the grid, before the totals
    // are read.
    window->DBGrid1Exit();
    goToCell(*window, 0, "Numb");
    // Typing up to Remark may have scrolled the grid sideways, so it is put back to show the first
    // columns in the picture.
    window->DBGrid1->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("42"));
    // No price is typed in the transfer; the purchase prices give 30 at 12.8 = 384 plus 12 at 5.5
    // = 66, together 450.
    EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("450.00"));
    EXPECT_EQ(window->Edit_CameStorageName->text(), QStringLiteral("二号库"));
    EXPECT_FALSE(window->Edit_MoneyType->isVisible());
    const QImage image = grab(*window, "stock-transfer");
    ASSERT_FALSE(image.isNull());
    // The transfer has not been saved, so closing brings up a question, and answer 1 lets the
    // window go.
    answer(1);
    window->Panel9->click();
}

TEST_P(StockMoveScreenTest, TheDistributionListShowsItsBranchTree)
{
    CreateYearPeriods(db(), QStringLiteral("2024"));
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, JoinFlag, FullName, EasyName, "
                             "DeleteFlag) VALUES (1, 0, 0, '城东分店', '城东', 0), (2, 0, 0, '城西分店', '城西', 0)"));
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID) "
                             "VALUES ('wang', '王五', 'D01', 1), ('zhao', '赵六', 'D01', 2)"));
    int number = 0;
    // Three requisitions from two branches are numbered 1 to 3 in date order. In these rows
    // UnitSign holds the branch's id, which the list turns into the branch name.
    for (const auto &[shop, clerk, date, docket] : { std::tuple { 1, "wang", "2024-05-02", "王五要货" },
             std::tuple { 2, "zhao", "2024-05-03", "赵六要货" }, std::tuple { 1, "wang", "2024-05-05", "王五要货" } })
        db().exec(QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, WareCode, Numb, UnitSign, Lsbz, Sign, "
                                 "ComeStorageCode, Clerk, Docket, Lister, HappenDate, ListDocPre) "
                                 "VALUES ('YHD', ?, 'A01', 10, ?, 1, '', '02', ?, ?, '张三', ?, '')"),
            { ++number, shop, QString::fromLatin1(clerk), QString::fromUtf8(docket), QString::fromLatin1(date) });
    // The window's constructor takes no argument. It learns which list to show from this global,
    // so it must be set before the window is created.
    FormMode = BranchRequisitions;
    TFrmBillDispose window;
    window.show();
    window.resize(820, 460);
    EXPECT_EQ(window.List().recordCount(), 3);
    EXPECT_EQ(window.TreeView->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(window.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("日期▼"));
    // The list is sorted by date with the newest on top, so row 0 is requisition 3 of 2024-05-05,
    // which belongs to branch 1.
    EXPECT_EQ(window.DBGrid1->model()->index(0, 2).data().toString(), QStringLiteral("0000000003"));
    EXPECT_EQ(window.DBGrid1->model()->index(0, 8).data().toString(), QStringLiteral("城东分店"));
    const QImage image = grab(window, "branch-distribution");
    ASSERT_FALSE(image.isNull());
}

INSTANTIATE_ON_BOTH_BACKENDS(StockMoveScreenTest);
