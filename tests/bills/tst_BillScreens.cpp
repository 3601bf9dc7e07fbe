/*
 * Renders bill windows filled with sample data and checks their footers, cell texts, colours and
 * price menus against values worked out from that data. A test that needs special prices or stock
 * writes them to the database first, then opens the window, types or appends the lines and lets
 * pending events run before it takes the picture. Totals are compared as the text the user sees,
 * decimals included. At the end an answer is queued and the window is closed through Panel9. The
 * pictures themselves are compared with nothing; apart from two sampled pixels they need only
 * exist.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/BillGridDelegate.h"
#include "bills/UntIndent.h"
#include "bills/UntJoin.h"
#include "bills/UntPlan.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

using namespace billwindows;

namespace {

class BillScreenTest : public BillWindowTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it builds the database and the data module. The colour
        // scheme is then applied anew, so a test does not depend on what an earlier one left in
        // the process.
        BillWindowTest::SetUp();
        ApplyColorScheme(0, 0);
    }

    // Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
    static QImage grab(QWidget &window, const char *name)
    {
        // The window is drawn whether or not a folder is named, so the painting code runs in an
        // ordinary test run too. The folder has to exist already, as QImage::save() does not
        // create it.
        const QImage image = window.grab().toImage();
        const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        return image;
    }
};

} // namespace

TEST_P(BillScreenTest, PurchaseBillRendersItsHeadLinesAndComputedColumns)
{
    // The seeded wares carry a rate of 0.17. The new one is stored before the window opens, so it
    // is in place when the lines are typed.
    db().exec(QStringLiteral("UPDATE WareFile SET Cess = 0.13"));
    auto window = openWindow(QStringLiteral("JHD"));
    window->resize(1100, 560);
    fillHead(*window);
    window->Edit_Docket->setText(QStringLiteral("五月第一批常用药补货"));
    typeLine(*window, "A01", 120, "12.8");
    typeLine(*window, "A02", 60, "5.5");
    typeLine(*window, "L01", 25, "18.6");
    // Puts the dataset on the first line; the cells whose colours are sampled below lie in the
    // second.
    window->Lines().first();
    window->ShowTotals();
    window->Edit_MoneySum->setText(window->Edit_SumMoney->text());
    // Typing has moved the current cell to the right and may have scrolled the grid. Without
    // scrolling back, the left columns could be missing from the picture and the sampled cells
    // could lie outside it.
    window->DBGrid1->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();

    // 120 + 60 + 25 = 205 pieces; 120 × 12.8 + 60 × 5.5 + 25 × 18.6 = 1536 + 330 + 465 = 2331.00.
    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("205"));
    EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("2331.00"));
    const QImage image = grab(*window, "purchase-bill");
    ASSERT_FALSE(image.isNull());
    // A looked-up column is drawn in the read-only colour, a typed one is not.
    const QRect nameCell = window->DBGrid1->visualRect(window->GridModel()->index(1, columnOf(*window, "WareName")));
    const QRect quantityCell = window->DBGrid1->visualRect(window->GridModel()->index(1, columnOf(*window, "Numb")));
    // visualRect() counts from the grid's viewport and the picture from the window's corner, so
    // this offset has to be added to a cell's position.
    const QPoint origin = window->DBGrid1->viewport()->mapTo(window.get(), QPoint(0, 0));
    // The picture is held in device pixels while widget positions are logical. At a ratio of 2,
    // the point (50, 100) is found at (100, 200).
    const qreal scale = image.devicePixelRatio();
    const auto pixel = [&](const QRect &cell) {
        // Three pixels in from the cell's corner, so that the background is read and not a grid
        // line.
        const QPoint at = origin + cell.topLeft() + QPoint(3, 3);
        return image.pixelColor(QPoint(int(at.x() * scale), int(at.y() * scale)));
    };
    EXPECT_EQ(pixel(nameCell), TBillGridDelegate::readOnlyColor());
    EXPECT_NE(pixel(quantityCell), TBillGridDelegate::readOnlyColor());
    EXPECT_EQ(window->DBGrid1->columnWidth(0), BillGridColumnWidth);
    QStyleOptionViewItem option;
    const QModelIndex price = window->GridModel()->index(0, columnOf(*window, "ExTaxPrice"));
    // initStyleOption() fills in the text the delegate is going to draw, so the money format can
    // be checked without reading it from the picture. The static_cast is unchecked and relies on
    // the grid using a TBillGridDelegate.
    static_cast<TBillGridDelegate *>(window->DBGrid1->itemDelegate())->initStyleOption(&option, price);
    EXPECT_EQ(option.text, QStringLiteral("￥12.80"));
    EXPECT_EQ(TBillGridDelegate::moneyText(QStringLiteral("0")), QString()) << "zero shows nothing";
    EXPECT_EQ(window->GridModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("货品编码"));
    // The answer has to be in the queue before the click, because a prompt raised by the click
    // takes it while the click is still running.
    answer(1);
    window->Panel9->click();
}

TEST_P(BillScreenTest, SalesBillRendersWithItsPriceMenuOpen)
{
    // Gives the menu distinct prices to show. The buying and trade prices stay as insertWare()
    // stored them.
    db().exec(QStringLiteral("UPDATE WareFile SET Price1 = 12.5, Price2 = 11.8, RetailPrice = 16.9"));
    SysOption[6] = true;
    auto window = openBill<TFrmSellFade>(QStringLiteral("XSD"));
    window->resize(1100, 560);
    fillHead(*window, QStringLiteral("C01"));
    typeCode(window->InoutPair, QStringLiteral("01"));
    typeLine(*window, "A01", 40, "15");
    typeLine(*window, "A02", 24, "7.2");
    window->DBGrid1Exit();
    window->DBGrid1->horizontalScrollBar()->setValue(0);
    // Row 1 holds A02, so the menu is expected to show that ware's prices and not those of A01.
    const QRect cell = window->DBGrid1->visualRect(window->GridModel()->index(1, 1));
    // The signal is emitted by hand instead of sending a mouse event, with the position in
    // viewport coordinates as visualRect() gives it. The handler must return while the menu is
    // still open, or the checks below would not be reached in time.
    emit window->DBGrid1->customContextMenuRequested(cell.center());
    QApplication::processEvents();
    ASSERT_TRUE(window->PopupMenu1->isVisible());
    // 40 × 15 + 24 × 7.2 = 600 + 172.8 = 772.80.
    EXPECT_EQ(window->Edit_MoneySum->text(), QStringLiteral("772.80"));

    // The menu is a window of its own: it is drawn onto the bill where it
    // stands.
    QImage image = window->grab().toImage();
    // The menu's position is a screen position and has to be turned into one inside the window. No
    // scaling is needed here, unlike in the purchase test, because QPainter takes the image's
    // pixel ratio into account.
    const QPoint at = window->mapFromGlobal(window->PopupMenu1->pos());
    QPainter painter(&image);
    painter.drawImage(at, window->PopupMenu1->grab().toImage());
    // Painting must be finished before the image is saved or used further.
    painter.end();
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(QStringLiteral("sales-bill-price-menu.png")));
    ASSERT_FALSE(image.isNull());
    QStringList shown;
    // Hidden entries and separators stay in actions(), so they are skipped to compare just what
    // the user can read.
    for (QAction *item : window->PopupMenu1->actions()) {
        if (item->isVisible() && !item->isSeparator())
            shown << item->text();
    }
    // A02 was seeded with 5.5 as both its buying and its trade price, hence 5.50 twice. The other
    // three prices come from the UPDATE at the top.
    EXPECT_EQ(shown,
        QStringList({ QStringLiteral("新增(F4)"), QStringLiteral("删除(F3)"), QStringLiteral("买入价:5.50"),
            QStringLiteral("零售价:16.90"), QStringLiteral("标准批发价:5.50"), QStringLiteral("一级销售价:12.50"),
            QStringLiteral("二级销售价:11.80") }));
    window->PopupMenu1->close();
    answer(1);
    window->Panel9->click();
}

TEST_P(BillScreenTest, ReceiptRendersItsAccountsAndTotal)
{
    FormTypeFlags = QStringLiteral("CD");
    auto window = openBill<TFrmGetpayment>(QStringLiteral("SKD"));
    window->resize(900, 480);
    typeCode(window->UnitPair, QStringLiteral("C01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    window->Edit_Docket->setText(QStringLiteral("五月货款回笼"));
    // std::tuple deduces const char * from the literals whatever their length, so both entries
    // have one type and the braces can form a list to loop over.
    for (const auto &[account, amount, remark] : { std::tuple { "01", "1200", "门店交款" },
             std::tuple { "02", "3650.5", "转帐支票 No.0032" } }) {
        window->F41Click();
        const int row = window->Lines().recNo();
        typeCell(*window, row, "InOutMode", QString::fromLatin1(account));
        typeCell(*window, row, "PaymentAndTax", QString::fromLatin1(amount));
        typeCell(*window, row, "Remark", QString::fromUtf8(remark));
        // Going back to the first column leaves Remark, so that column's exit runs as well before
        // the next line is begun.
        goToCell(*window, row, "InOutMode");
    }
    window->DBGrid1Exit();
    QApplication::processEvents();
    // 1200 + 3650.5 = 4850.50. The cell checked next shows the name looked up for account 02 on
    // the second line.
    EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("4850.50"));
    EXPECT_EQ(window->GridModel()->index(1, 1).data().toString(), QStringLiteral("银行存款"));
    const QImage image = grab(*window, "receipt-bill");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(window->DBGrid1->columnWidth(2), 151);
    answer(1);
    window->Panel9->click();
}

TEST_P(BillScreenTest, SalesOrderRendersWithItsPriceMenuOpen)
{
    db().exec(QStringLiteral("UPDATE WareFile SET Price1 = 12.5, Price2 = 11.8, RetailPrice = 16.9"));
    auto window = openBill<TFrmIndent>(QStringLiteral("XSDD"));
    window->resize(1100, 560);
    typeCode(window->UnitPair, QStringLiteral("C01"));
    typeCode(window->ClerkPair, QStringLiteral("li"));
    window->Edit_Docket->setText(QStringLiteral("仁和大药房六月订货"));
    typeLine(*window, "A01", 40, "15");
    typeLine(*window, "A02", 24, "7.2");
    // Leaves the grid before the footer is read, as a user would who turns to another field.
    window->DBGrid1Exit();
    window->DBGrid1->horizontalScrollBar()->setValue(0);
    const QRect cell = window->DBGrid1->visualRect(window->GridModel()->index(1, 1));
    emit window->DBGrid1->customContextMenuRequested(cell.center());
    QApplication::processEvents();
    ASSERT_TRUE(window->PopupMenu1->isVisible());
    EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("772.80"));
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    // The menu is a separate top-level window and is missing from the window's own picture, so it
    // is painted in at its place.
    painter.drawImage(window->mapFromGlobal(window->PopupMenu1->pos()), window->PopupMenu1->grab().toImage());
    painter.end();
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(QStringLiteral("sales-order-price-menu.png")));
    ASSERT_FALSE(image.isNull());
    window->PopupMenu1->close();
    answer(1);
    window->Panel9->click();
}

TEST_P(BillScreenTest, GeneratedPurchasePlanRendersItsSuggestions)
{
    // One upper limit for the whole ware, while the stock inserted next is spread over rooms; the
    // expected total depends on both.
    db().exec(QStringLiteral("UPDATE WareFile SET MaxNumber = 200, MinNumber = 20"));
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES ('A01', '01', 46), "
                             "('A02', '01', 120), ('A02', '02', 30), ('L01', '01', 12)"));
    db().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, HappenDate, WareCode, IncTaxPrice, Unit, Clerk, "
                             "Sign, UnitSign, Lsbz) VALUES ('JHD', 1, '2024-04-01', 'A01', 11.7, 'S01', 'zhang', '1', 0, 1)"));
    auto window = openBill<TFrmPlan>(QStringLiteral("CGJHD"));
    window->resize(1180, 560);
    typeCode(window->DeptPair, QStringLiteral("D01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    for (const char *ware : { "A01", "A02", "L01" }) {
        window->F41Click();
        typeCell(*window, window->Lines().recNo(), "WareCode", QString::fromLatin1(ware));
        // Leaving the ware column runs its exit, which typeCell() alone does not do. No quantity
        // is typed, since the plan is to suggest it.
        goToCell(*window, window->Lines().recNo(), "FactNumber");
    }
    window->Panel11->click();
    window->DBGrid1->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    // Each suggestion fills the stock of both rooms together up to 200: A01 200 − 46 = 154, A02
    // 200 − (120 + 30) = 50, L01 200 − 12 = 188, in total 392.
    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("392"));
    const QImage image = grab(*window, "purchase-plan-generated");
    ASSERT_FALSE(image.isNull());
    answer(1);
    window->Panel9->click();
}

TEST_P(BillScreenTest, AssemblyBillRendersItsGoodsAboveItsParts)
{
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('A01', '01', 60, 10, 600), ('A02', '01', 80, 5.5, 440)"));
    auto window = openBill<TFrmJoin>(QStringLiteral("SPZZD"));
    window->resize(1100, 620);
    typeCode(window->DeptPair, QStringLiteral("D01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    window->Edit_AddSay->setText(QStringLiteral("常用药组合装"));
    // Appends a line straight to a dataset instead of typing it in a grid. The room's field is a
    // parameter because goods coming in use ComeStorageCode and parts going out use
    // OutStorageCode. post() completes the line, so the next append() starts clean.
    const auto typeHalf = [&](platform::DataSet &lines, const char *ware, const char *roomField, double quantity) {
        lines.append();
        lines.setValue(QStringLiteral("WareCode"), QString::fromLatin1(ware));
        lines.setValue(QString::fromLatin1(roomField), QStringLiteral("01"));
        lines.setValue(QStringLiteral("BatchNumb"), QStringLiteral("240501"));
        lines.setValue(QStringLiteral("Numb"), quantity);
        lines.post();
    };
    // These are the shared line datasets that the window displays, so it must be open before they
    // are filled.
    typeHalf(BillLineDatasets().QryJoinA, "A01", "ComeStorageCode", 10);
    typeHalf(BillLineDatasets().QryJoinB, "A01", "OutStorageCode", 10);
    typeHalf(BillLineDatasets().QryJoinB, "A02", "OutStorageCode", 20);
    window->DBGrid1Exit();
    QApplication::processEvents();
    // 10 of A01 at the stored cost of 10 make 100.00. If the parts were counted instead, the
    // quantity would be 10 + 20 = 30.
    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("10")) << "the footer shows the assembled goods";
    EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("100.00"));
    EXPECT_EQ(window->GridModel(1)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("组件名称"));
    QStyleOptionViewItem option;
    // The line holds the code 01, and the delegate is expected to turn it into the room's name
    // when it draws the cell.
    const QModelIndex room = window->GridModel(1)->index(0, window->GridModel(1)->columnOf(QStringLiteral("OutStorageCode")));
    static_cast<TBillGridDelegate *>(window->DBGrid2->itemDelegate())->initStyleOption(&option, room);
    EXPECT_EQ(option.text, QStringLiteral("中心库")) << "a room is shown by its name";
    const QImage image = grab(*window, "assembly-bill");
    ASSERT_FALSE(image.isNull());
    answer(1);
    window->Panel9->click();
}

INSTANTIATE_ON_BOTH_BACKENDS(BillScreenTest);
