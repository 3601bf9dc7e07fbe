#include "tests/bills/tst_BillWindowFixture.h"
#include "tests/printing/SheetReader.h"

#include "printing/SheetExport.h"

#include "core/UntHelp.h"

#include "platform/sheet/SheetWriter.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace billwindows;
using printtest::cellName;
using printtest::filledRows;
using printtest::sheetCells;

namespace {

class SheetExportTest : public BillWindowTest
{
protected:
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

// A window of a bill kind, as far as the export reads it: named labels and
// edits, and its grids over plain models.
struct StandInWindow
{
    QWidget window;
    QStandardItemModel upper;
    QStandardItemModel lower;
    QTableView *grid = new QTableView(&window);
    QTableView *secondGrid = new QTableView(&window);

    StandInWindow()
    {
        grid->setModel(&upper);
        secondGrid->setModel(&lower);
    }

    void label(const char *name, const QString &text)
    {
        auto *l = new QLabel(text, &window);
        l->setObjectName(QLatin1String(name));
    }

    static void fill(QStandardItemModel &model, int columns, int rows)
    {
        model.setColumnCount(columns);
        for (int c = 0; c < columns; ++c)
            model.setHeaderData(c, Qt::Horizontal, QStringLiteral("列%1").arg(c + 1));
        for (int r = 0; r < rows; ++r) {
            QList<QStandardItem *> items;
            for (int c = 0; c < columns; ++c)
                items << new QStandardItem(QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1));
            model.appendRow(items);
        }
    }
};

} // namespace

TEST_P(SheetExportTest, APurchaseOfThreeLinesFromThePurchaseWindow)
{
    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 10, "10");
    typeLine(*window, "A02", 4, "5.5");
    typeLine(*window, "L01", 2, "8");
    window->Edit_Docket->setText(QStringLiteral("三月补货"));
    const int before = window->Lines().recNo();
    window->PnlSource->hide();

    WriteBillSheet(path("jhd.xlsx"), QStringLiteral("JHD"), window->DBGrid1, nullptr, QStringLiteral("打印"));
    const QMap<QString, QString> cells = sheetCells(path("jhd.xlsx"));
    EXPECT_EQ(window->Lines().recNo(), before) << "the export does not move the grid";

    int columns = 0;
    auto *header = window->DBGrid1->horizontalHeader();
    for (int c = 0; c < window->GridModel()->columnCount(); ++c)
        columns += header->isSectionHidden(c) ? 0 : 1;
    const int mid = std::max(1, columns / 2);
    EXPECT_EQ(cells.value(QStringLiteral("A1")), ShopFullName);
    EXPECT_EQ(cells.value(QStringLiteral("A2")), window->Label1->text());
    EXPECT_TRUE(cells.value(cellName(5, 1)).endsWith(QStringLiteral("华东医药供应站")));
    EXPECT_TRUE(cells.value(cellName(9, 1)).endsWith(QStringLiteral("三月补货")));
    EXPECT_EQ(cells.value(cellName(2, mid)), QString()) << "the source panel is hidden";
    for (int c = 1; c <= columns; ++c)
        EXPECT_FALSE(cells.value(cellName(11, c)).isEmpty()) << "title of column " << c;
    EXPECT_TRUE(cells.values().contains(QStringLiteral("阿莫西林胶囊")));
    const QList<int> rows = filledRows(cells);
    for (int row : {12, 13, 14})
        EXPECT_TRUE(rows.contains(row)) << row;
    EXPECT_FALSE(rows.contains(15));
    EXPECT_FALSE(rows.contains(16));
    EXPECT_EQ(rows.value(rows.indexOf(14) + 1), 17) << "the footing starts two rows after the records";
    EXPECT_EQ(cells.value(QStringLiteral("A21")), QStringLiteral("【Solvanta】"));
    EXPECT_EQ(cells.value(cellName(21, mid)), QStringLiteral("打印日期:") + LoginDate);
    EXPECT_EQ(cells.value(cellName(21, columns)), QStringLiteral("打印人:") + CurrentUserName);
    EXPECT_EQ(rows.last(), 21);

    // With a source the panel's caption and kind fill (2, mid).
    window->PnlSource->show();
    WriteBillSheet(path("jhd2.xlsx"), QStringLiteral("JHD"), window->DBGrid1, nullptr, QStringLiteral("打印"));
    EXPECT_FALSE(sheetCells(path("jhd2.xlsx")).value(cellName(2, mid)).isEmpty());
}

TEST_P(SheetExportTest, SevenColumnsPutTheMiddleInColumnThree)
{
    StandInWindow w;
    StandInWindow::fill(w.upper, 8, 2);
    w.grid->setColumnHidden(4, true);
    w.label("Label1", QStringLiteral("要货单"));
    WriteBillSheet(path("yhd.xlsx"), QStringLiteral("YHD"), w.grid, nullptr, QStringLiteral("打印"));
    const QMap<QString, QString> cells = sheetCells(path("yhd.xlsx"));
    // Stock movements: titles in row 10, records 11-12, footing 15, closing 18.
    EXPECT_EQ(cells.value(QStringLiteral("D10")), QStringLiteral("列4"));
    EXPECT_EQ(cells.value(QStringLiteral("E10")), QStringLiteral("列6")) << "the hidden column is left out";
    EXPECT_EQ(cells.value(QStringLiteral("G12")), QStringLiteral("r2c8"));
    EXPECT_EQ(cells.value(QStringLiteral("C18")), QStringLiteral("打印日期:") + LoginDate);
    EXPECT_EQ(cells.value(QStringLiteral("G18")), QStringLiteral("打印人:") + CurrentUserName);
    EXPECT_FALSE(cells.contains(QStringLiteral("H10")));
}

TEST_P(SheetExportTest, ASplitBillExportsBothGrids)
{
    StandInWindow w;
    StandInWindow::fill(w.upper, 4, 2);
    StandInWindow::fill(w.lower, 4, 3);
    w.label("Label1", QStringLiteral("货品拆分单"));
    w.label("Label2", QStringLiteral("－－－拆分为以下货品－－－"));
    w.label("Label8", QStringLiteral("摘要："));
    w.label("Label12", QStringLiteral("数量合计："));
    WriteBillSheet(path("spcfd.xlsx"), QStringLiteral("SPCFD"), w.grid, w.secondGrid, QStringLiteral("打印"));
    const QMap<QString, QString> cells = sheetCells(path("spcfd.xlsx"));
    EXPECT_EQ(cells.value(QStringLiteral("A8")), QStringLiteral("列1"));
    EXPECT_EQ(cells.value(QStringLiteral("A9")), QStringLiteral("r1c1"));
    EXPECT_EQ(cells.value(QStringLiteral("A10")), QStringLiteral("r2c1"));
    EXPECT_EQ(cells.value(QStringLiteral("A12")), QStringLiteral("－－－拆分为以下货品－－－"));
    EXPECT_EQ(cells.value(QStringLiteral("A13")), QStringLiteral("列1"));
    EXPECT_EQ(cells.value(QStringLiteral("A14")), QStringLiteral("r1c1"));
    EXPECT_EQ(cells.value(QStringLiteral("A16")), QStringLiteral("r3c1"));
    EXPECT_EQ(cells.value(QStringLiteral("A20")), QStringLiteral("数量合计："));
    EXPECT_EQ(cells.value(QStringLiteral("A23")), QStringLiteral("【Solvanta】"));
    EXPECT_EQ(cells.value(QStringLiteral("D23")), QStringLiteral("打印人:") + CurrentUserName);
}

TEST_P(SheetExportTest, AnEmptyGridStillGetsHeadingTitlesAndFooting)
{
    StandInWindow w;
    StandInWindow::fill(w.upper, 4, 0);
    w.label("Label1", QStringLiteral("进货单"));
    w.label("Label15", QStringLiteral("结算方式："));
    WriteBillSheet(path("empty.xlsx"), QStringLiteral("JHD"), w.grid, nullptr, QStringLiteral("打印"));
    QMap<QString, QString> cells = sheetCells(path("empty.xlsx"));
    EXPECT_EQ(cells.value(QStringLiteral("A2")), QStringLiteral("进货单"));
    EXPECT_EQ(cells.value(QStringLiteral("A11")), QStringLiteral("列1"));
    EXPECT_EQ(cells.value(QStringLiteral("A14")), QStringLiteral("结算方式："));
    EXPECT_EQ(cells.value(QStringLiteral("A18")), QStringLiteral("【Solvanta】"));

    WriteListSheet(path("list.xlsx"), w.grid, QStringLiteral("销售状况打印"));
    cells = sheetCells(path("list.xlsx"));
    EXPECT_EQ(cells.value(QStringLiteral("B1")), ShopFullName);
    EXPECT_EQ(cells.value(QStringLiteral("B2")), QStringLiteral("销售状况打印"));
    EXPECT_EQ(cells.value(QStringLiteral("A4")), QStringLiteral("列1"));
    EXPECT_EQ(cells.value(QStringLiteral("A8")), QStringLiteral("【Solvanta】"));
}

TEST_P(SheetExportTest, TheFileOpensInTheDesktopProgramOrItsPathIsTold)
{
    StandInWindow w;
    StandInWindow::fill(w.upper, 3, 1);
    QUrl opened;
    SetHelpUrlOpener([&](const QUrl &url) {
        opened = url;
        return true;
    });
    const QString written = ExportListSheet(w.grid, QStringLiteral("库存状况"));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(opened, QUrl::fromLocalFile(written));
    EXPECT_TRUE(written.startsWith(QDir::tempPath()));
    EXPECT_EQ(sheetCells(written).value(QStringLiteral("A5")), QStringLiteral("r1c1"));
    QFile::remove(written);

    SetHelpUrlOpener([](const QUrl &) { return false; });
    answer(1);
    const QString unopened = ExportListSheet(w.grid, QStringLiteral("库存状况"));
    ASSERT_FALSE(shownMessages().isEmpty());
    EXPECT_TRUE(shownMessages().last().contains(unopened));
    QFile::remove(unopened);
    SetHelpUrlOpener([](const QUrl &) { return true; });
}

TEST(SheetWriter, RefusesARowAboveTheLastAndReportsAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    platform::sheet::SheetWriter sheet(dir.filePath(QStringLiteral("a.xlsx")), QStringLiteral("a[b]:c"));
    sheet.writeText(3, 1, QStringLiteral("x"));
    sheet.writeText(3, 2, QStringLiteral("y"));
    EXPECT_THROW(sheet.writeText(2, 1, QStringLiteral("z")), platform::sheet::SheetError);
    sheet.close();
    EXPECT_EQ(platform::sheet::SheetNameOf(QStringLiteral("a[b]:c")), QStringLiteral("abc"));

    platform::sheet::SheetWriter unwritable(QStringLiteral("/nonexistent-folder/b.xlsx"), QStringLiteral("b"));
    unwritable.writeText(1, 1, QStringLiteral("x"));
    EXPECT_THROW(unwritable.close(), platform::sheet::SheetError);
}

INSTANTIATE_ON_BOTH_BACKENDS(SheetExportTest);
