#include "tests/bills/JoinWindowFixture.h"
#include "tests/printing/SheetReader.h"

#include "bills/UntBorrowLoan.h"
#include "bills/UntIndent.h"
#include "bills/UntPlan.h"
#include "bills/UntTrust.h"
#include "printing/BillPrintKinds.h"

#include "printing/SheetExport.h"

#include "core/UntHelp.h"

#include "platform/app/QtTranslation.h"
#include "platform/sheet/SheetWriter.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

using namespace billwindows;
using printtest::cellName;
using printtest::filledRows;
using printtest::sheetCells;

namespace {

// Keys that carry Chinese text, as an input method hands them over.
void typeText(QWidget *widget, const QString &text)
{
    // Sends one key event per character with the text attached and Key_unknown as the key, since
    // Chinese characters have no key code of their own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class SheetExportTest : public JoinWindowTest
{
protected:
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Removed with its files when the fixture is destroyed, so file names need to be unique only
    // within one test.
    QTemporaryDir dir;
};

// A window of a bill kind, as far as the export reads it: named labels and
// edits, and its grids over plain models.
struct StandInWindow
{
    // Must stay the first member: the grids are created with it as parent, and it deletes them.
    // Members are destroyed in reverse order, so the grid pointers need no delete.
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

    static void fill(QStandardItemModel &model, int columns, int rows)
    {
        // Set before the titles, because the model refuses header data for a column it does not
        // have. It also gives a grid of 0 rows its titles.
        model.setColumnCount(columns);
        for (int c = 0; c < columns; ++c)
            model.setHeaderData(c, Qt::Horizontal, QStringLiteral("列%1").arg(c + 1));
        for (int r = 0; r < rows; ++r) {
            QList<QStandardItem *> items;
            // Each text names its own place, such as r2c8 for row 2, column 8, so a shifted cell
            // shows in the comparison. The model takes over the items with appendRow.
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
    // Leaving the grid for the summary totals the lines.
    window->activateWindow();
    QTest::mouseClick(window->Edit_Docket, Qt::LeftButton);
    window->Edit_Docket->setFocus();
    typeText(window->Edit_Docket, QStringLiteral("三月补货"));
    // Remembered because an export that walked the dataset could leave it on another record; it is
    // compared after the sheet is written.
    const int before = window->Lines().recNo();
    // Hidden for the first export, so that the cell for the source must stay empty; it is shown
    // again for the second one.
    window->PnlSource->hide();

    WriteBillSheet(path("jhd.xlsx"), QStringLiteral("JHD"), window->DBGrid1, nullptr, QStringLiteral("打印"));
    QStringList numbers;
    const QMap<QString, QString> cells = sheetCells(path("jhd.xlsx"), &numbers);
    EXPECT_EQ(window->Lines().recNo(), before) << "the export does not move the grid";

    int columns = 0;
    auto *header = window->DBGrid1->horizontalHeader();
    // Hidden sections count 0, because the sheet has columns only for what the grid shows.
    for (int c = 0; c < window->GridModel()->columnCount(); ++c)
        columns += header->isSectionHidden(c) ? 0 : 1;
    // Whole-number division: 9 visible columns would put the middle in column 4. The lower limit
    // of 1 keeps the column valid for a very narrow grid.
    const int mid = std::max(1, columns / 2);
    EXPECT_EQ(cells.value(QStringLiteral("A1")), ShopFullName);
    EXPECT_EQ(cells.value(QStringLiteral("A2")), window->Label1->text());
    // Each caption with the value of its own field, as the window shows them.
    EXPECT_EQ(cells.value(cellName(5, 1)), QStringLiteral("销货单位：华东医药供应站"));
    EXPECT_EQ(cells.value(cellName(7, 1)), QStringLiteral("部    门：") + window->Edit_DeptName->text());
    EXPECT_EQ(cells.value(cellName(7, mid)), QStringLiteral("业 务 员：张三"));
    EXPECT_EQ(cells.value(cellName(9, 1)), QStringLiteral("摘    要：三月补货"));
    // The footing: the totals as the window shows them.
    EXPECT_EQ(cells.value(cellName(17, mid)), QStringLiteral("数量合计：") + window->Edit_SumNum->text());
    EXPECT_EQ(cells.value(cellName(18, mid)), QStringLiteral("金额合计：") + window->Edit_SumMoney->text());
    EXPECT_EQ(cells.value(cellName(19, mid)), QStringLiteral("制 单 人：") + CurrentUserName);
    // Quantities are numbers the spreadsheet counts with; codes stay text.
    const int quantity = int(window->DBGrid1->horizontalHeader()->visualIndex(columnOf(*window, "Numb"))) + 1;
    // visualIndex() starts at 0 and sheet columns at 1, hence the added 1. It also counts hidden
    // sections, so the result is the sheet column only while no hidden one stands before it.
    const int code = int(window->DBGrid1->horizontalHeader()->visualIndex(columnOf(*window, "WareCode"))) + 1;
    // numbers lists the cells stored as numbers, which the text in cells alone cannot tell. Row 12
    // is the first record, the line of 10 pieces of A01.
    EXPECT_TRUE(numbers.contains(cellName(12, quantity))) << cells.value(cellName(12, quantity)).toStdString();
    EXPECT_EQ(cells.value(cellName(12, quantity)), QStringLiteral("10"));
    EXPECT_FALSE(numbers.contains(cellName(12, code)));
    EXPECT_EQ(cells.value(cellName(12, code)), QStringLiteral("A01"));
    EXPECT_EQ(cells.value(cellName(2, mid)), QString()) << "the source panel is hidden";
    for (int c = 1; c <= columns; ++c)
        EXPECT_FALSE(cells.value(cellName(11, c)).isEmpty()) << "title of column " << c;
    EXPECT_TRUE(cells.values().contains(QStringLiteral("阿莫西林胶囊")));
    // Three lines fill rows 12 to 14 under the titles in row 11. Rows 15 and 16 stay blank, the
    // footing begins in 17, and the closing line in 21 is the last filled row.
    const QList<int> rows = filledRows(cells);
    for (int row : { 12, 13, 14 })
        EXPECT_TRUE(rows.contains(row)) << row;
    EXPECT_FALSE(rows.contains(15));
    EXPECT_FALSE(rows.contains(16));
    EXPECT_EQ(rows.value(rows.indexOf(14) + 1), 17) << "the footing starts two rows after the records";
    EXPECT_EQ(cells.value(QStringLiteral("A21")), QStringLiteral("【Solvanta】"));
    EXPECT_EQ(cells.value(cellName(21, mid)), QStringLiteral("打印日期:") + LoginDate);
    EXPECT_EQ(cells.value(cellName(21, columns)), QStringLiteral("打印人:") + CurrentUserName);
    EXPECT_EQ(rows.last(), 21);

    // With a source the panel's caption and kind fill (2, mid), joined by
    // the full-width colon.
    window->PnlSource->show();
    WriteBillSheet(path("jhd2.xlsx"), QStringLiteral("JHD"), window->DBGrid1, nullptr, QStringLiteral("打印"));
    EXPECT_EQ(sheetCells(path("jhd2.xlsx")).value(cellName(2, mid)),
        window->PnlSource->text() + QStringLiteral("：") + window->PnlSType->text());
}

TEST_P(SheetExportTest, SevenColumnsPutTheMiddleInColumnThree)
{
    StandInWindow w;
    StandInWindow::fill(w.upper, 8, 2);
    // The index starts at 0, so this hides 列5. Of eight columns seven remain, and 7 / 2 gives
    // column 3, which is C.
    w.grid->setColumnHidden(4, true);
    WriteBillSheet(path("yhd.xlsx"), QStringLiteral("YHD"), w.grid, nullptr, QStringLiteral("打印"));
    const QMap<QString, QString> cells = sheetCells(path("yhd.xlsx"));
    // Stock movements: titles in row 10, records 11-12, footing 15, closing 18.
    EXPECT_EQ(cells.value(QStringLiteral("D10")), QStringLiteral("列4"));
    EXPECT_EQ(cells.value(QStringLiteral("E10")), QStringLiteral("列6")) << "the hidden column is left out";
    // The eighth grid column lands in G, the seventh sheet column, because the hidden one leaves
    // no gap.
    EXPECT_EQ(cells.value(QStringLiteral("G12")), QStringLiteral("r2c8"));
    EXPECT_EQ(cells.value(QStringLiteral("C18")), QStringLiteral("打印日期:") + LoginDate);
    EXPECT_EQ(cells.value(QStringLiteral("G18")), QStringLiteral("打印人:") + CurrentUserName);
    // With seven columns written, nothing may appear in an eighth.
    EXPECT_FALSE(cells.contains(QStringLiteral("H10")));
}

// Every kind group from its real window, with nothing but a remark and a
// summary typed: the date, the number, the summary, the remark, the money
// total and the lister each next to its own caption.
TEST_P(SheetExportTest, EveryKindGroupPairsEachCaptionWithItsOwnField)
{
    // The column is kept as a name because the middle is known only after the window is open and
    // its visible columns are counted.
    enum At { First, Mid };
    struct Cell
    {
        int row; // heading: the sheet row; footing: rows after the footing row
        At at;
    };
    struct Case
    {
        const char *kind;
        // A function and not a window, so that each bill opens when its turn comes and is closed
        // before the next.
        std::function<std::unique_ptr<TFrmBillBase>()> open;
        int headerSize;
        Cell docket;
        Cell addSay;
        Cell sumMoney;
        Cell lister;
    };
    // The openers return pointers to different window classes. Releasing them and wrapping the
    // result as TFrmBillBase gives the cases one common type, and the new pointer takes over
    // ownership.
    const auto window = [](auto *typed) { return std::unique_ptr<TFrmBillBase>(typed); };
    const Case cases[] = {
        { "CGJHD", [&] { return window(openBill<TFrmPlan>(QStringLiteral("CGJHD")).release()); }, 4, { 8, First },
            { 8, Mid }, { 0, Mid }, { 1, Mid } },
        { "XSD", [&] { return window(openBill<TFrmSellFade>(QStringLiteral("XSD")).release()); }, 5, { 9, First },
            { 9, Mid }, { 1, Mid }, { 2, Mid } },
        { "YBFYD", [&] { return window(openBill<TFrmIncomeCost>(QStringLiteral("YBFYD")).release()); }, 4, { 8, First },
            { 8, Mid }, { 1, Mid }, { 2, Mid } },
        { "CGDD", [&] { return window(openBill<TFrmIndent>(QStringLiteral("CGDD")).release()); }, 4, { 8, First },
            { 8, Mid }, { 0, Mid }, { 1, Mid } },
        { "SKD", [&] { return window(openBill<TFrmGetpayment>(QStringLiteral("SKD")).release()); }, 4, { 8, First },
            { 8, Mid }, { 0, Mid }, { 1, Mid } },
        { "WTDXD", [&] { return window(openBill<TFrmTrust>(QStringLiteral("WTDXD")).release()); }, 5, { 9, First },
            { 9, Mid }, { 1, Mid }, { 2, Mid } },
        { "JHD", [&] { return window(openWindow(QStringLiteral("JHD")).release()); }, 5, { 9, First }, { 9, Mid },
            { 1, Mid }, { 2, Mid } },
        { "BSD", [&] { return window(openBill<TFrmBorrowLoan>(QStringLiteral("BSD")).release()); }, 4, { 8, First },
            { 8, Mid }, { 0, Mid }, { 1, Mid } },
    };
    for (const Case &c : cases) {
        std::unique_ptr<TFrmBillBase> bill = c.open();
        const QString kind = QString::fromLatin1(c.kind);
        // The two texts differ, so a summary and a remark that changed places would fail the
        // checks below.
        for (const auto &[edit, text] : { std::pair { bill->Edit_Docket, QStringLiteral("甲摘要") },
                 std::pair { bill->Edit_AddSay, QStringLiteral("乙备注") } }) {
            QTest::mouseClick(edit, Qt::LeftButton);
            typeText(edit, text);
        }
        const QString file = path(c.kind) + QStringLiteral(".xlsx");
        WriteBillSheet(file, kind, bill->DBGrid1, nullptr, QStringLiteral("打印"));
        const QMap<QString, QString> cells = sheetCells(file);
        int columns = 0;
        for (int section = 0; section < bill->GridModel()->columnCount(); ++section)
            columns += bill->DBGrid1->horizontalHeader()->isSectionHidden(section) ? 0 : 1;
        // A narrow grid still keeps its middle cells apart from the first column.
        const int mid = std::max(2, columns / 2);
        // Heading cells pass 0 as firstRow, so their row is already the sheet row. Footing cells
        // pass the footing row: { 1, Mid } then means one row below it, in the middle column.
        const auto at
            = [&](Cell cell, int firstRow) { return cellName(firstRow + cell.row, cell.at == First ? 1 : mid); };
        // Records, heading rows, one title row and 8 more. For the purchase of three lines above
        // this is 3 + 5 + 1 + 8 = 17, the row its footing was found in.
        const int footing = bill->GridModel()->rowCount() + c.headerSize + 1 + 8;
        const QString kindName = BillPrintTitle(kind);
        EXPECT_EQ(cells.value(cellName(2, 1)), bill->Label1->text()) << c.kind;
        EXPECT_EQ(cells.value(cellName(3, 1)), QStringLiteral("日  期") + bill->Edit_Date->text()) << c.kind;
        EXPECT_EQ(cells.value(cellName(3, mid)), QStringLiteral("单  号") + bill->Edit_ListNo->text()) << c.kind;
        EXPECT_EQ(cells.value(at(c.docket, 0)), bill->Label6->text() + QStringLiteral("甲摘要")) << c.kind;
        EXPECT_EQ(cells.value(at(c.addSay, 0)), bill->Label8->text() + QStringLiteral("乙备注")) << c.kind;
        // Some kinds may not show a money total, and then the cell must be empty too. isVisibleTo
        // asks about the field within its window, whether or not the window itself is on screen.
        const QString money = bill->Edit_SumMoney->isVisibleTo(bill.get())
            ? QStringLiteral("金额合计：") + bill->Edit_SumMoney->text()
            : QString();
        EXPECT_EQ(cells.value(at(c.sumMoney, footing)), money) << c.kind << " " << kindName.toStdString();
        EXPECT_EQ(cells.value(at(c.lister, footing)), QStringLiteral("制 单 人：") + CurrentUserName) << c.kind;
        // The full-width colon is EF BC 9A in UTF-8. Finding the first two as characters of their
        // own would mean that a caption was read as Latin-1.
        for (const QString &text : cells.values())
            EXPECT_FALSE(text.contains(QChar(0xEF)) || text.contains(QChar(0xBC)))
                << c.kind << ": " << text.toStdString();
        answer(1); // closing with a typed head asks
        bill->close();
    }
}

TEST_P(SheetExportTest, ASplitBillExportsBothGridsFromItsWindow)
{
    // Both goods are put in stock before the window opens, 20 of each, which is more than the 4
    // and 1 typed into the first grid.
    receiveGoods("A01", 20, "10");
    receiveGoods("A02", 20, "5.5");
    auto window = openJoin("SPCFD");
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    // The second argument picks the half: two lines go into the first grid and three into the
    // second. Unequal counts make it visible if the grids are exchanged or cut short.
    typeHalfLine(*window, 0, "A01", "01", 4);
    typeHalfLine(*window, 0, "A02", "01", 1);
    typeHalfLine(*window, 1, "A02", "02", 6);
    typeHalfLine(*window, 1, "A01", "02", 2);
    typeHalfLine(*window, 1, "L01", "02", 1);
    WriteBillSheet(
        path("spcfd.xlsx"), QStringLiteral("SPCFD"), window->DBGrid1, window->DBGrid2, QStringLiteral("打印"));
    const QMap<QString, QString> cells = sheetCells(path("spcfd.xlsx"));
    // The first grid's visible columns settle the middle used for the heading checked below.
    int columns = 0;
    for (int section = 0; section < window->GridModel(0)->columnCount(); ++section)
        columns += window->DBGrid1->horizontalHeader()->isSectionHidden(section) ? 0 : 1;
    const int mid = std::max(1, columns / 2);
    // Titles of the first grid in row 8, its lines in 9 and 10, the divider
    // in 12, the second grid from 13, the footing from 20.
    EXPECT_FALSE(cells.value(QStringLiteral("A8")).isEmpty());
    EXPECT_TRUE(cells.values().contains(QStringLiteral("A01")));
    EXPECT_EQ(cells.value(QStringLiteral("A12")), window->Label2->text());
    EXPECT_FALSE(cells.value(QStringLiteral("A13")).isEmpty());
    // The second grid's titles are in 13, so its three lines take 14 to 16 and row 17 is blank.
    EXPECT_TRUE(filledRows(cells).contains(16));
    EXPECT_FALSE(filledRows(cells).contains(17));
    EXPECT_EQ(cells.value(cellName(5, mid)), QStringLiteral("业 务 员：张三"));
    EXPECT_EQ(cells.value(cellName(20, 1)), QStringLiteral("数量合计：") + window->Edit_SumNum->text());
    // Three rows below the footing in row 20, where the purchase sheet has its closing line four
    // rows below.
    EXPECT_EQ(cells.value(QStringLiteral("A23")), QStringLiteral("【Solvanta】"));
    answer(1);
    window->close();
}

TEST_P(SheetExportTest, AnEmptyGridStillGetsHeadingTitlesAndFooting)
{
    auto window = openWindow(QStringLiteral("JHD"));
    WriteBillSheet(path("empty.xlsx"), QStringLiteral("JHD"), window->DBGrid1, nullptr, QStringLiteral("打印"));
    QMap<QString, QString> cells = sheetCells(path("empty.xlsx"));
    EXPECT_EQ(cells.value(QStringLiteral("A2")), window->Label1->text());
    EXPECT_FALSE(cells.value(QStringLiteral("A11")).isEmpty());
    // Without records the footing row is 0 + 5 + 1 + 8 = 14, and the closing line follows in 18.
    // Only the caption is compared, so the test does not depend on the value after it.
    EXPECT_TRUE(cells.value(QStringLiteral("A14")).startsWith(window->Label15->text()));
    EXPECT_EQ(cells.value(QStringLiteral("A18")), QStringLiteral("【Solvanta】"));

    StandInWindow w;
    // Four titles and no rows. A list has a shorter heading than a bill, so its titles are in row
    // 4 and its closing line in row 8.
    StandInWindow::fill(w.upper, 4, 0);
    WriteListSheet(path("list.xlsx"), w.grid, QStringLiteral("销售状况打印"));
    cells = sheetCells(path("list.xlsx"));
    EXPECT_EQ(cells.value(QStringLiteral("B1")), ShopFullName);
    EXPECT_EQ(cells.value(QStringLiteral("B2")), QStringLiteral("销售状况打印"));
    EXPECT_EQ(cells.value(QStringLiteral("A4")), QStringLiteral("列1"));
    EXPECT_EQ(cells.value(QStringLiteral("A8")), QStringLiteral("【Solvanta】"));
}

TEST_P(SheetExportTest, AListWritesItsNumbersAsNumbersInTheirShownDecimals)
{
    QStandardItemModel model(2, 3);
    // One column of text made of digits and two of real numbers, so the type of the value, not its
    // look, has to decide how a cell is written. The 0 checks that a zero is written as a number
    // and not left blank.
    const QVariant values[2][3] = { { QStringLiteral("0001"), 12.5, 3 }, { QStringLiteral("0002"), 1234.0, 0 } };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            model.setData(model.index(r, c), values[r][c]);
    QTableView grid;
    grid.setModel(&model);
    WriteListSheet(path("numbers.xlsx"), &grid, QStringLiteral("库存状况"));
    QStringList numbers;
    const QMap<QString, QString> cells = sheetCells(path("numbers.xlsx"), &numbers);
    // The titles take row 4, so the two records are in rows 5 and 6.
    EXPECT_EQ(cells.value(QStringLiteral("A5")), QStringLiteral("0001"));
    EXPECT_FALSE(numbers.contains(QStringLiteral("A5"))) << "a code that looks like a number stays text";
    for (const char *cell : { "B5", "C5", "B6", "C6" })
        EXPECT_TRUE(numbers.contains(QLatin1String(cell))) << cell;
    EXPECT_EQ(cells.value(QStringLiteral("B5")), QStringLiteral("12.5"));
    // 1234.0 has no decimals to show, so it must read back without a point.
    EXPECT_EQ(cells.value(QStringLiteral("B6")), QStringLiteral("1234"));
}

TEST_P(SheetExportTest, TheExportAsksWhereToSaveSaysWhereItWentAndOpensIt)
{
    StandInWindow w;
    StandInWindow::fill(w.upper, 3, 1);
    QList<QUrl> opened;
    // Replaces the opener for the whole program, so the export starts no other application and the
    // test can see which file it wanted to open. The lambda refers to the local list, so it has to
    // be replaced before the test ends.
    SetDesktopUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const QString chosen = path("库存");
    // Both answers are queued ahead, in the order the export asks, because the call returns only
    // after the last prompt.
    PromptSeam::queueAnswer(chosen); // the file dialog
    answer(1); // where it went
    const QString written = ExportListSheet(w.grid, QStringLiteral("库存状况"));
    // The chosen name has no extension, so this also checks that .xlsx is added and that the
    // returned path is the completed one.
    EXPECT_EQ(written, chosen + QStringLiteral(".xlsx"));
    EXPECT_EQ(opened, QList<QUrl>({ QUrl::fromLocalFile(written) }));
    EXPECT_EQ(shownMessages().value(shownMessages().size() - 1),
        QStringLiteral("电子表格已保存到：") + QDir::toNativeSeparators(written));
    EXPECT_EQ(sheetCells(written).value(QStringLiteral("A5")), QStringLiteral("r1c1"));

    // Cancelled: nothing is written, nothing opens.
    PromptSeam::queueAnswer(QString());
    EXPECT_TRUE(ExportListSheet(w.grid, QStringLiteral("库存状况")).isEmpty());
    // Still the one address from the first export.
    EXPECT_EQ(opened.size(), 1);

    // No program for spreadsheets: the file is there and the user was told.
    SetDesktopUrlOpener([](const QUrl &) { return false; });
    PromptSeam::queueAnswer(path("second"));
    answer(1);
    // The path is returned although the opener said no, because the file had already been written.
    EXPECT_TRUE(QFile::exists(ExportListSheet(w.grid, QStringLiteral("库存状况"))));
    // Leaves an opener that refers to nothing in this test.
    SetDesktopUrlOpener([](const QUrl &) { return true; });
}

// Qt's own file dialog, as the user sees it, suggests the bill's name.
TEST_P(SheetExportTest, TheSaveDialogSuggestsTheBillsName)
{
    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 2, "10");
    const QString expected
        = BillPrintTitle(QStringLiteral("JHD")) + window->Edit_ListNo->text() + QStringLiteral(".xlsx");
    QString suggested;
    // As the program shows it: with Qt's own texts in Chinese.
    platform::InstallQtChineseTranslation();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Switches the queued answers off, so that the real dialog opens.
    PromptSeam::setScripted(false);
    // Started before the export, which blocks in the dialog until the timer's function rejects it.
    // The delay gives the dialog time to appear.
    QTimer::singleShot(200, [&] {
        // Gives null when no modal widget is open or when it is of another class, and both are
        // reported as a missing dialog.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog";
            return;
        }
        // selectedFiles() gives full paths, and only the name is compared because the folder
        // depends on the machine.
        suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        const QImage shot = dialog->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(QStringLiteral("sheet-export-save-dialog.png")));
        // Ends the blocked call as a cancelled export, so it returns an empty path and no file is
        // written.
        dialog->reject();
    });
    EXPECT_TRUE(ExportBillSheet(QStringLiteral("JHD"), window->DBGrid1, nullptr, QStringLiteral("打印")).isEmpty());
    // Has to come before the window is closed, because closing a bill with a typed head asks, and
    // that question is answered from the queue.
    PromptSeam::setScripted(true);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(suggested, expected);
    answer(1);
    window->close();
}

// Needs no database or window, so it is a plain TEST and runs once, outside the parameters of the
// suite above.
TEST(SheetWriter, RefusesARowAboveTheLastAndReportsAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    platform::sheet::SheetWriter sheet(dir.filePath(QStringLiteral("a.xlsx")), QStringLiteral("a[b]:c"));
    sheet.writeText(3, 1, QStringLiteral("x"));
    // A second cell in the same row is accepted; it is going back from row 3 to row 2 that throws.
    sheet.writeText(3, 2, QStringLiteral("y"));
    EXPECT_THROW(sheet.writeText(2, 1, QStringLiteral("z")), platform::sheet::SheetError);
    // The refused cell does not spoil the writer: the rows before it can still be closed into a
    // file.
    sheet.close();
    // Square brackets and the colon are not allowed in a sheet name, so they are dropped.
    EXPECT_EQ(platform::sheet::SheetNameOf(QStringLiteral("a[b]:c")), QStringLiteral("abc"));

    platform::sheet::SheetWriter unwritable(QStringLiteral("/nonexistent-folder/b.xlsx"), QStringLiteral("b"));
    // Neither the constructor nor the first cell reports the missing folder. The error comes from
    // close(), so a caller has to close the writer itself to learn whether the file was written.
    unwritable.writeText(1, 1, QStringLiteral("x"));
    EXPECT_THROW(unwritable.close(), platform::sheet::SheetError);
}

INSTANTIATE_ON_BOTH_BACKENDS(SheetExportTest);
