#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/BillGridDelegate.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>

using namespace billwindows;

namespace {

class BillScreenTest : public BillWindowTest
{
protected:
    void SetUp() override
    {
        BillWindowTest::SetUp();
        ApplyColorScheme(0, 0);
    }

    // Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
    static QImage grab(QWidget &window, const char *name)
    {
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
    db().exec(QStringLiteral("UPDATE WareFile SET Cess = 0.13"));
    auto window = openWindow(QStringLiteral("JHD"));
    window->resize(1100, 560);
    fillHead(*window);
    window->Edit_Docket->setText(QStringLiteral("五月第一批常用药补货"));
    typeLine(*window, "A01", 120, "12.8");
    typeLine(*window, "A02", 60, "5.5");
    typeLine(*window, "L01", 25, "18.6");
    window->Lines().first();
    window->ShowTotals();
    window->Edit_MoneySum->setText(window->Edit_SumMoney->text());
    window->DBGrid1->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();

    EXPECT_EQ(window->Edit_SumNum->text(), QStringLiteral("205"));
    EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("2331.00"));
    const QImage image = grab(*window, "purchase-bill");
    ASSERT_FALSE(image.isNull());
    // A looked-up column is drawn in the read-only colour, a typed one is not.
    const QRect nameCell = window->DBGrid1->visualRect(window->GridModel()->index(1, columnOf(*window, "WareName")));
    const QRect quantityCell = window->DBGrid1->visualRect(window->GridModel()->index(1, columnOf(*window, "Numb")));
    const QPoint origin = window->DBGrid1->viewport()->mapTo(window.get(), QPoint(0, 0));
    const qreal scale = image.devicePixelRatio();
    const auto pixel = [&](const QRect &cell) {
        const QPoint at = origin + cell.topLeft() + QPoint(3, 3);
        return image.pixelColor(QPoint(int(at.x() * scale), int(at.y() * scale)));
    };
    EXPECT_EQ(pixel(nameCell), TBillGridDelegate::readOnlyColor());
    EXPECT_NE(pixel(quantityCell), TBillGridDelegate::readOnlyColor());
    EXPECT_EQ(window->DBGrid1->columnWidth(0), BillGridColumnWidth);
    QStyleOptionViewItem option;
    const QModelIndex price = window->GridModel()->index(0, columnOf(*window, "ExTaxPrice"));
    static_cast<TBillGridDelegate *>(window->DBGrid1->itemDelegate())->initStyleOption(&option, price);
    EXPECT_EQ(option.text, QStringLiteral("￥12.80"));
    EXPECT_EQ(TBillGridDelegate::moneyText(QStringLiteral("0")), QString()) << "zero shows nothing";
    EXPECT_EQ(window->GridModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("货品编码"));
    answer(1);
    window->Panel9->click();
}

INSTANTIATE_ON_BOTH_BACKENDS(BillScreenTest);
