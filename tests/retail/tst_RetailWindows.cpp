/*
 * Drives the retail counter window and the retail order list as a cashier would, then checks the
 * shown totals, the prompts, the stored rows and the printed bytes. A typical test prepares wares
 * or options, opens a window, types or scans lines, posts, and reads the result back from the
 * window, from DM's queries or straight from the database. Prompts are scripted: answers go into
 * PromptSeam before the action that asks for them, and the texts shown pile up in order for
 * comparison. Options such as SysOption, ZeroRule and FormKind are globals, so they are set before
 * the step that depends on them.
 */
#include "tests/retail/CounterFixture.h"

#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/KvQuery.h"
#include "core/MainMenuParameters.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/text/GbkText.h"
#include "retail/RetailCollection.h"
#include "retail/UntRetail.h"
#include "retail/UntRetailFind.h"
#include "retail/UntRetailList.h"
#include "retail/UntTabooInfo.h"
#include "tests/fixtures/TestDataModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace retailtests {
namespace {

TEST_P(RetailWindows, LinesTakeTheRetailPriceLessTheRateTakenOff)
{
    TFrmRetail &w = open();
    EXPECT_EQ(w.EdtListNo->text(), QStringLiteral("LS_PC0000000001"));
    EXPECT_EQ(w.EdtPSName->text(), QStringLiteral("张三"));
    // W3 comes to 12.50 a unit after its rate, so two make 25. The numeric Amount, its text with
    // the currency sign and the window's total are checked apart, because each is a separate
    // output of the same line.
    typeLine("W3", 2);
    EXPECT_DOUBLE_EQ(DM->QryPosOrderItems.value(QStringLiteral("Amount")).toDouble(), 25);
    EXPECT_EQ(
        DM->QryPosOrderItems.value(QStringLiteral("AmountText")).toString(), CurrencySymbol + QStringLiteral("25.00"));
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("25.00"));
    w.NewItemLine();
    // Typing the ware alone already prices the line for one unit, 11.25. Changing the quantity to
    // 3 then has to rework the amount to 33.75, giving 25 + 33.75 = 58.75 for the order.
    typeCell("Cargoid", QStringLiteral("W4"));
    EXPECT_DOUBLE_EQ(DM->QryPosOrderItems.value(QStringLiteral("Amount")).toDouble(), 11.25);
    EXPECT_DOUBLE_EQ(DM->QryPosOrderItems.value(QStringLiteral("Disprice")).toDouble(), 11.25);
    typeCell("Quantity", 3);
    EXPECT_DOUBLE_EQ(DM->QryPosOrderItems.value(QStringLiteral("Amount")).toDouble(), 33.75);
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("58.75"));
    w.EdtOrderDiscount->setText(QStringLiteral("95"));
    // Setting the text from code does not leave the field, so the exit handler is called by hand
    // to apply the discount. 95 means 95 percent of the total is paid: 58.75 × 0.95 = 55.8125,
    // shown as 55.81.
    w.EdtOrderDiscountExit();
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("55.81"));
    w.EdtSSubTotal->setText(QStringLiteral("60"));
    grab(w, "retail-counter-mid-sale");
    // The lines are still unsaved here, so leaving the window asks a question; the answer is
    // queued in advance for the moment the window closes after the test body.
    PromptSeam::queueAnswer(1);
}

TEST_P(RetailWindows, AStoppedWareIsClearedWhenItsCellIsLeft)
{
    db().exec(QStringLiteral("UPDATE WareFile SET StopFlag = 1 WHERE WareCode = 'W2'"));
    TFrmRetail &w = open();
    typeCell("Cargoid", QStringLiteral("W2"));
    platform::DataSetModel *model = w.GridModel();
    // Moving the current cell from Cargoid to Quantity is what leaves the ware cell and triggers
    // the check. The result is read from the work table, so it proves the stored line was cleared
    // and not just its display. A null and an empty Cargoid both pass, since Qt compares a null
    // QString as equal to an empty one.
    w.DBGridItem->setCurrentIndex(model->index(0, model->columnOf(QStringLiteral("Quantity"))));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Cargoid FROM %1").arg(w.WorkTables().items)).toString(), QString());
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("0.00"));
    PromptSeam::queueAnswer(1);
}

TEST_P(RetailWindows, TheRoundOffRuleRoundsTheTotalAndTheChangeFollows)
{
    ZeroRule = QStringLiteral("Y;0.5;0.4");
    ZeroRuleOn = true;
    // Each case is one ware sold singly against 20 received. W5 at 12.70 goes up to 13.00, so the
    // round-off is 12.70 - 13.00 = -0.30 and the change 7.00; W6 at 12.30 goes down to 12.00,
    // giving 0.30 and 8.00. The two signs keep a swapped subtraction from passing.
    struct Case
    {
        const char *ware;
        const char *total;
        const char *roundOff;
        const char *change;
    } cases[] = { { "W5", "13.00", "-0.30", "7.00" }, { "W6", "12.00", "0.30", "8.00" } };
    for (const Case &c : cases) {
        TFrmRetail &w = open();
        typeLine(c.ware, 1);
        w.EdtSSubTotal->setText(QStringLiteral("20"));
        EXPECT_EQ(w.EdtAmountSum->text(), QString::fromLatin1(c.total)) << c.ware;
        EXPECT_EQ(w.EdtDelSubTotal->text(), QString::fromLatin1(c.roundOff)) << c.ware;
        EXPECT_EQ(w.EdtZSubTotal->text(), QString::fromLatin1(c.change)) << c.ware;
        w.ReceiptPrintOn = false;
        w.PnlPostClick();
        EXPECT_TRUE(w.Saved()) << c.ware;
    }
    // A stored order shows its round-off as change + total - received.
    const int number = count(QStringLiteral("SELECT MIN(OrderLinkNo) FROM PosOrder"));
    // The lowest number belongs to the W5 order, posted first. Its round-off is worked out again
    // as 7.00 + 12.70 - 20.00 = -0.30, which comes out right only with the total before rounding.
    FormKind = QStringLiteral("RetailFind");
    window = std::make_unique<TFrmRetail>();
    // A stored order is opened by filling these fields between construction and show(), so open()
    // is not used. The window then offers the order for reading only, which is why posting has to
    // be disabled.
    window->RetailViewMode = 1;
    window->RetailOrderPrefix = QStringLiteral("LS_PC");
    window->RetailOrderLinkNo = window->RetailOrderName = number;
    window->show();
    EXPECT_EQ(window->EdtDelSubTotal->text(), QStringLiteral("-0.30"));
    EXPECT_EQ(window->EdtZSubTotal->text(), QStringLiteral("7.00"));
    EXPECT_FALSE(window->PnlPost->isEnabled());
    EXPECT_EQ(DM->QryPosOrderItems.recordCount(), 1);
}

TEST_P(RetailWindows, SavingRefusesWhatCannotBeStored)
{
    TFrmRetail &w = open();
    typeLine("W1", 1);
    // The received amount is still empty, so the first post stops at the zero check. With 9
    // entered against a total of 10 the second post stops at the next one, which shows that the
    // checks run one after another.
    PromptSeam::queueAnswer(1);
    w.PnlPostClick();
    w.EdtSSubTotal->setText(QStringLiteral("9"));
    PromptSeam::queueAnswer(1);
    w.PnlPostClick();
    typeCell("Quantity", 0);
    // This single post shows two messages, so it needs two answers. The texts are compared as one
    // exact list, which fixes both their number and their order over all three attempts.
    PromptSeam::queueAnswer(1);
    PromptSeam::queueAnswer(1);
    w.PnlPostClick();
    EXPECT_EQ(PromptSeam::shownTexts(),
        QStringList({ QStringLiteral("实收金额不能为零！"), QStringLiteral("实收金额不能小于合计金额！"),
            QStringLiteral("货品编码不能为空！"), QStringLiteral("数量不能为空！") }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 0);
    EXPECT_FALSE(w.Saved());
    PromptSeam::queueAnswer(1); // leave without saving
}

// The counter room gives what it holds less what the counter sold and the
// collection has not yet taken: the lines show it, and a sale beyond it is
// refused when it is stored, its lines kept for the cashier to mend.
// A cell keeps a few pixels of its column on either side of its text.
int cellWidthFor(const QTableView *grid, const QString &text)
{
    // Measuring with the grid's own font keeps the check valid whatever font the machine supplies;
    // a fixed pixel count would not. The 6 pixels stand for the margins around the text.
    return grid->fontMetrics().horizontalAdvance(text) + 6;
}

// The counter shows a ware's name, form, size and maker whole, however long,
// on the line it was typed on and on the next.
TEST_P(RetailWindows, TheCounterShowsNamesSizesAndMakersWhole)
{
    const QString name = QStringLiteral("复方氨酚烷胺胶囊");
    const QString size = QStringLiteral("0.25g×24粒/盒");
    const QString maker = QStringLiteral("哈药集团制药总厂");
    db().exec(QStringLiteral("UPDATE WareFile SET ShortName = ?, Standard = ?, Home = ? WHERE WareCode = 'W5'"),
        { name, size, maker });
    TFrmRetail &w = open();
    // W1 takes the first row so that the long texts land on row 1, the row read below. A column
    // fitted only to the first line would fail the width check.
    typeLine("W1", 1);
    w.NewItemLine();
    typeLine("W5", 2);
    // Pending events are run before the widths are read, so that any column sizing left to the
    // event loop has taken place.
    QCoreApplication::processEvents();
    platform::DataSetModel *model = w.GridModel();
    const struct
    {
        const char *field;
        QString text;
    } cells[] = { { "ShortName", name }, { "Standard", size }, { "Home", maker } };
    for (const auto &cell : cells) {
        const int column = model->columnOf(QString::fromLatin1(cell.field));
        EXPECT_EQ(model->index(1, column).data().toString(), cell.text);
        EXPECT_GE(w.DBGridItem->columnWidth(column), cellWidthFor(w.DBGridItem, cell.text)) << cell.field;
    }
    PromptSeam::queueAnswer(1);
}

TEST_P(RetailWindows, ASaleBeyondTheCounterRoomIsRefusedAndKeptAsTyped)
{
    db().exec(QStringLiteral("UPDATE TblNearCost SET Numb = 5 WHERE WareCode = 'W1' AND StorageCode = '0_Shop'"));
    // Five in the room less the two of this uncollected order leave 3, the figure the line has to
    // show and the refusal has to name. Typing 4 goes one beyond it.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 2 } });
    TFrmRetail &w = open();
    typeLine("W1", 4);
    const int available = w.GridModel()->columnOf(QStringLiteral("Available"));
    EXPECT_EQ(w.GridModel()->data(w.GridModel()->index(0, available)).toString(), QStringLiteral("3"));
    // 40 covers 4 × 10 exactly, so the amount checks pass and the room is the only reason left to
    // refuse.
    w.EdtSSubTotal->setText(QStringLiteral("40"));
    PromptSeam::queueAnswer(1);
    w.PnlPostClick();
    EXPECT_EQ(PromptSeam::shownTexts(),
        QStringList({ QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：3\nW1 阿莫西林胶囊") }));
    // The one order counted is the sale stored during setup; the refused one added nothing. Its
    // line is still in the work table, so the later post succeeds without retyping anything.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Cargoid = 'W1'").arg(w.WorkTables().items)), 1);
    // Where the shop lets moving-average wares go below zero, it is stored.
    SysOption[6] = true;
    w.PnlPostClick();
    EXPECT_TRUE(w.Saved());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 2);
}

// A scan is held to the counter room as a typed line is: each scanned unit
// of a ware counts against what the room can still give, and the one beyond
// it is refused and set to nothing while the total keeps the lines sold.
TEST_P(RetailWindows, AScanBeyondTheCounterRoomIsRefusedAndTheTotalKeepsTheRest)
{
    db().exec(QStringLiteral("UPDATE TblNearCost SET Numb = 3 WHERE WareCode = 'W1' AND StorageCode = '0_Shop'"));
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    TFrmRetail &w = open();
    // W2 goes first so that the total holds a line the later refusal must not touch. The room has
    // 3 - 1 = 2 of W1 left, and the two scans of it use that up without a prompt.
    scan("W2");
    scan("W1");
    scan("W1");
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty()) << PromptSeam::shownTexts().join(u'|').toStdString();
    const int available = w.GridModel()->columnOf(QStringLiteral("Available"));
    EXPECT_EQ(w.GridModel()->data(w.GridModel()->index(1, available)).toString(), QStringLiteral("2"));
    // W2 at 5 less 10 %, and two of W1 at 10.
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("24.50"));
    // The refused scan shows two messages, first the room and then the missing ware code, so two
    // answers have to be waiting before it starts.
    PromptSeam::queueAnswer(1);
    PromptSeam::queueAnswer(1);
    scan("W1");
    EXPECT_EQ(PromptSeam::shownTexts(),
        QStringList({ QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：2\nW1 阿莫西林胶囊"),
            QStringLiteral("货品编码不能为空！") }));
    EXPECT_DOUBLE_EQ(
        number(QStringLiteral("SELECT Quantity FROM %1 WHERE OrderItemNo = 4").arg(w.WorkTables().items)), 0);
    // Three accepted scans leave three filled lines and an empty one. The refused scan falls on
    // that fourth line and no further line is opened, so the count stays at 4.
    EXPECT_EQ(DM->QryPosOrderItems.recordCount(), 4);
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("24.50"));
    // Where the shop lets moving-average wares go below zero, the scan stays.
    SysOption[6] = true;
    // The refused line is last, so the query is moved there before deleting. The deletion asks for
    // confirmation, which makes the third text; the scan after it asks nothing. Four filled lines
    // and an empty one give 5 records, and 24.50 + 10 = 34.50.
    DM->QryPosOrderItems.last();
    PromptSeam::queueAnswer(1);
    w.DeleteItemLine();
    scan("W1");
    EXPECT_EQ(PromptSeam::shownTexts().size(), 3);
    EXPECT_EQ(DM->QryPosOrderItems.recordCount(), 5);
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("34.50"));
    PromptSeam::queueAnswer(1);
}

TEST_P(RetailWindows, AScannedOrderCountsWithPlusAndMinusAndSaves)
{
    TFrmRetail &w = open();
    scan("W1");
    auto quantityOfFirstLine = [this] {
        return number(QStringLiteral("SELECT Quantity FROM %1 WHERE OrderItemNo = 1").arg(window->WorkTables().items));
    };
    EXPECT_DOUBLE_EQ(quantityOfFirstLine(), 1);
    EXPECT_EQ(DM->QryPosOrderItems.recordCount(), 2);
    // The keys go to the barcode field, where the cashier's focus stays while scanning. Plus and
    // minus have to change the scanned line and not the empty one after it.
    QTest::keyClick(w.EdtBarCode, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(quantityOfFirstLine(), 2);
    QTest::keyClick(w.EdtBarCode, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(quantityOfFirstLine(), 1);
    QTest::keyClick(w.EdtBarCode, Qt::Key_Plus);
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("20.00"));
    w.EdtSSubTotal->setText(QStringLiteral("50"));
    // Stores the order and starts the next one, which is why the number has moved on to 0000000002
    // below. Just one item row may be stored: the empty line left by the scan is dropped. The
    // change is 50 - 20 = 30.
    w.PnlNewClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrderItems")), 1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ZSubTotal FROM PosOrder")), 30);
    // The receipt went to the port, from the stored order.
    const QByteArray receipt = printed();
    EXPECT_TRUE(receipt.contains("LS_PC0000000001"));
    EXPECT_TRUE(receipt.contains(platform::text::toGbk(QStringLiteral("阿莫西林胶囊"))));
    EXPECT_EQ(w.EdtListNo->text(), QStringLiteral("LS_PC0000000002"));
    PromptSeam::queueAnswer(1);
}

TEST_P(RetailWindows, ADeclinedQuestionStoresAndPrintsNothing)
{
    SysOption[16] = true;
    db().exec(QStringLiteral("UPDATE WareFile SET SingleMax = 1 WHERE WareCode = 'W1'"));
    TFrmRetail &w = open();
    typeLine("W1", 3);
    w.EdtSSubTotal->setText(QStringLiteral("30"));
    // Answer 2 declines. Three units exceed the limit of 1 set above, and the question has to come
    // before both storing and printing, so that a refusal leaves no trace of either.
    PromptSeam::queueAnswer(2);
    w.PnlPostClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(0), QStringLiteral("药品【阿莫西林】销售量超过最大剂量!是否继续？"));
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 0);
    PromptSeam::queueAnswer(1);
}

// A device that is missing and a receipt file that cannot be made each say
// so once, and the order is stored all the same.
TEST_P(RetailWindows, AMissingPrinterOrAnUnwritableFileSaysSoOnceAndTheOrderIsStored)
{
    // The capture file stands where a folder would have to be.
    const QString unwritable = dir.filePath(QStringLiteral("receipt/receipts.txt"));
    // Each case pairs a receipt port that cannot be written with the message it must give. The two
    // differ because a missing device is reported as a printer fault, while a file path is named
    // in the text.
    const struct
    {
        QString port;
        QString message;
    } cases[] = {
        { QStringLiteral("/dev/ruvavazudu-no-printer"), QStringLiteral("打印机没有准备好！") },
        { unwritable, QStringLiteral("小票文件“%1”无法写入，单据已保存！").arg(unwritable) },
    };
    int orders = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        // Clearing the log on each turn leaves only this turn's texts, so comparing against a
        // one-item list proves the message came exactly once.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        QFile ini(IniFileName);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The port has to be in the file, and the file closed, before the window is opened and
        // used. Opening with WriteOnly empties the file first, so the port of the previous turn
        // does not linger.
        ini.write("[SetReceipt]\nPort=" + QFile::encodeName(c.port) + "\n");
        ini.close();
        TFrmRetail &w = open();
        typeLine("W1", 1);
        w.EdtSSubTotal->setText(QStringLiteral("10"));
        PromptSeam::queueAnswer(1);
        w.PnlPostClick();
        EXPECT_EQ(PromptSeam::shownTexts(), QStringList({ c.message }));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), ++orders);
        EXPECT_TRUE(w.Saved());
    }
    // Opening a missing path for writing could create an ordinary file under that name; this makes
    // sure the missing device was not replaced by one.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/ruvavazudu-no-printer")));
}

// A port that names a file not made yet: the first receipt creates it and
// the second follows it, both whole and in the order they were printed.
TEST_P(RetailWindows, ReceiptsToANewFileAreAppendedInOrder)
{
    const QString file = dir.filePath(QStringLiteral("receipts.prn"));
    ASSERT_FALSE(QFile::exists(file));
    QFile ini(IniFileName);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SetReceipt]\nPort=" + QFile::encodeName(file) + "\n");
    ini.close();
    // The two sales differ in ware, name and order number, so that each receipt can be told from
    // the other by its content. 20 received covers either price.
    const struct
    {
        const char *ware;
        const char *name;
        const char *number;
    } sales[] = { { "W1", "阿莫西林胶囊", "LS_PC0000000001" }, { "W4", "感冒灵颗粒", "LS_PC0000000002" } };
    QList<qsizetype> sizes;
    for (const auto &sale : sales) {
        TFrmRetail &w = open();
        typeLine(sale.ware, 1);
        w.EdtSSubTotal->setText(QStringLiteral("20"));
        w.PnlPostClick();
        EXPECT_TRUE(w.Saved()) << sale.number;
        // The size after each sale marks where its receipt ends. A new QFileInfo is built each
        // time because one object keeps the size it first read.
        sizes << QFileInfo(file).size();
    }
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty()) << PromptSeam::shownTexts().join(QLatin1Char('\n')).toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_GT(sizes.at(0), 0);
    EXPECT_GT(sizes.at(1), sizes.at(0)) << "the second receipt did not overwrite the first";
    EXPECT_EQ(bytes.size(), sizes.at(1));
    // The first size is the cut: the bytes before it are the first receipt and the rest the
    // second. Matching the same opening bytes and five closing line feeds on both halves shows
    // that neither was cut short or mixed with the other.
    const QByteArray first = bytes.left(sizes.at(0));
    const QByteArray second = bytes.mid(sizes.at(0));
    const QByteArray receipts[] = { first, second };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sales[i].number);
        EXPECT_TRUE(receipts[i].startsWith("\x1B\x40"));
        EXPECT_TRUE(receipts[i].endsWith(QByteArray(5, '\n')));
        EXPECT_TRUE(receipts[i].contains(sales[i].number));
        // With two sales, 1 - i is the index of the other one, so each receipt is also checked for
        // not holding the other's number.
        EXPECT_FALSE(receipts[i].contains(sales[1 - i].number));
        EXPECT_TRUE(receipts[i].contains(platform::text::toGbk(QString::fromUtf8(sales[i].name))));
    }
}

TEST_P(RetailWindows, AnIncompatibleOrderShowsItsRecordBeforeTheQuestion)
{
    SysOption[15] = true;
    // One record names both wares, so the order becomes incompatible only when W1 and W2 are sold
    // together.
    db().exec(QStringLiteral("INSERT INTO Taboo (Item, Content, WareList) VALUES (1, '同服减效', '')"));
    db().exec(QStringLiteral("INSERT INTO TabooList (Item, WareCode) VALUES (1, 'W1'), (1, 'W2')"));
    QStringList shownRecords;
    // Stands in for the modal loop, which would otherwise block the test. The dialog is really
    // shown so that its fields are filled, its title, code and content are joined into one string,
    // and it returns Rejected at once.
    SetKvModalRunner([&shownRecords](QDialog &dialog) {
        dialog.show();
        if (auto *record = qobject_cast<TFrmTabooInfo *>(&dialog))
            shownRecords << record->windowTitle() + record->LblCode->text() + record->MemContent->toPlainText();
        return int(QDialog::Rejected);
    });
    TFrmRetail &w = open();
    typeLine("W1", 1);
    w.NewItemLine();
    typeLine("W2", 1);
    w.EdtSSubTotal->setText(QStringLiteral("20"));
    PromptSeam::queueAnswer(2);
    w.PnlPostClick();
    EXPECT_EQ(shownRecords, QStringList({ QStringLiteral("显示配伍禁忌1同服减效") }));
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList({ QStringLiteral("存在配伍禁忌,是否继续新增?") }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 0);
    // The first post was declined and left the lines in place. Posting the same order again with
    // answer 1 shows that the warning can be overruled and does not forbid the sale.
    PromptSeam::queueAnswer(1);
    w.PnlPostClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 1);
}

TEST_P(RetailWindows, FTwelveSwitchesTheReceiptOffAndOnAgain)
{
    TFrmRetail &w = open();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("小票打印状态：不打印"));
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("小票打印状态：打印"));
    PromptSeam::queueAnswer(1);
}

TEST_P(RetailWindows, AReturnOrderShowsItsRefundAndTakesTheReturnPrefix)
{
    TFrmRetail &w = open("DisRetail");
    EXPECT_EQ(w.EdtListNo->text(), QStringLiteral("LS_PCTH0000000001"));
    typeLine("W1", 2);
    // A return needs no received amount: the field that holds the change in a sale holds the
    // refund here, 2 × 10.
    EXPECT_EQ(w.EdtZSubTotal->text(), QStringLiteral("20.00"));
    w.ReceiptPrintOn = false;
    w.PnlPostClick();
    // count() hands back the single value the query yields, so this reads the stored style itself,
    // 1 for a return, and is not a number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT OrderStyle FROM PosOrder WHERE PreFix = 'LS_PCTH'")), 1);
}

TEST_P(RetailWindows, AReturnIsRefundedRoundedAndKeepsItsRefund)
{
    ZeroRule = QStringLiteral("Y;0.5;0.4");
    // The same ware, W6, is returned with the rule on and off, so that 12.00 against 12.30 can
    // come only from the switch.
    struct Case
    {
        const char *ware;
        double quantity;
        bool ruleOn;
        const char *refund;
    } cases[] = {
        { "W6", 1, true, "12.00" }, // 12.30
        { "W5", 1, true, "13.00" }, // 12.70
        { "W6", 1, false, "12.30" },
    };
    for (const Case &c : cases) {
        ZeroRuleOn = c.ruleOn;
        TFrmRetail &w = open("DisRetail");
        typeLine(c.ware, c.quantity);
        EXPECT_EQ(w.EdtZSubTotal->text(), QString::fromLatin1(c.refund)) << c.ware << c.ruleOn;
        w.ReceiptPrintOn = false;
        w.PnlPostClick();
        ASSERT_TRUE(w.Saved());
        // Each turn adds a return, so the highest number is the one just stored. The prefix is
        // part of the lookup because sales and returns are numbered separately.
        const int stored = count(QStringLiteral("SELECT MAX(OrderLinkNo) FROM PosOrder WHERE PreFix = 'LS_PCTH'"));
        const double refund = number(
            QStringLiteral("SELECT ZSubTotal FROM PosOrder WHERE PreFix = 'LS_PCTH' AND OrderLinkNo = ?"), { stored });
        EXPECT_EQ(QString::number(refund, 'f', 2), QString::fromLatin1(c.refund)) << c.ware << c.ruleOn;
        // The stored order shows the refund it was paid.
        FormKind = QStringLiteral("RetailFind");
        window = std::make_unique<TFrmRetail>();
        // Reopening a return needs its kind as well as its prefix and number; all are set before
        // show().
        window->RetailOrderKind = QStringLiteral("DisRetail");
        window->RetailViewMode = 1;
        window->RetailOrderPrefix = QStringLiteral("LS_PCTH");
        window->RetailOrderLinkNo = window->RetailOrderName = stored;
        window->show();
        EXPECT_EQ(window->EdtZSubTotal->text(), QString::fromLatin1(c.refund)) << c.ware << c.ruleOn;
        // The viewing window is destroyed before the next turn changes the rule and opens a new
        // one.
        window.reset();
    }
    ZeroRuleOn = false;
}

TEST_P(RetailWindows, TheListShowsTheCollectedBills)
{
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    // The second order belongs to another user and comes to 3 × 5 = 15, so the two differ in both
    // person and amount.
    storeOrder(db(), OrderStyle::Sale, { { "W2", 5, 3 } }, "li");
    FormKind = QStringLiteral("RetailCollect");
    auto list = std::make_unique<TFrmRetailList>();
    list->show();
    EXPECT_EQ(DM->QryRetailFind.recordCount(), 2);
    PromptSeam::queueAnswer(1);
    // One button serves the list's modes, and FormKind decides what it does: here it collects.
    // Afterwards no open order is left in the first query, and the second grid takes over with the
    // two bills.
    list->PanelShowClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(0), QStringLiteral("零售单汇总成功！"));
    EXPECT_EQ(DM->QryRetailFind.recordCount(), 0);
    EXPECT_TRUE(list->DBGrid2->isVisibleTo(list.get()));
    EXPECT_EQ(DM->QryShowCollect.recordCount(), 2);
    grab(*list, "retail-list-after-collection");
    PromptSeam::queueAnswer(1);
    list->PanelShowClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(1), QStringLiteral("没有零售单可以汇总！"));
    list.reset();

    // The found list sums its orders and tells returns by their style.
    LastRetailFind
        = { retail::RetailFilterCondition({ true, {}, {}, {}, {}, {}, {}, false }), QStringLiteral("零售单") };
    // The search is kept in a global that the list reads in this mode, so it has to be set before
    // the window is built. Collected orders remain stored, hence the sum of 10 + 15.
    FormKind = QStringLiteral("RetailFind");
    list = std::make_unique<TFrmRetailList>();
    list->show();
    EXPECT_EQ(list->LblTitle->text(), QStringLiteral("零售单查询"));
    EXPECT_EQ(list->LblPriceSum->text(), QStringLiteral("25.00"));
    EXPECT_EQ(DM->QryRetailFind.value(QStringLiteral("OrderKindName")).toString(), QStringLiteral("零售单"));
    EXPECT_EQ(DM->QryRetailFind.value(QStringLiteral("OrderNumberText")).toString(), QStringLiteral("LS_PC0000000001"));
    QCoreApplication::processEvents();
    const int number = list->ListModel()->columnOf(QStringLiteral("OrderNumberText"));
    EXPECT_GE(list->DBGrid1->columnWidth(number), cellWidthFor(list->DBGrid1, QStringLiteral("LS_PC0000000001")));

    // A title clicked twice sorts descending and says so.
    const int amount = list->ListModel()->columnOf(QStringLiteral("SubtotalText"));
    // The first click sorts ascending and the next one turns it round, so 15 comes before 10. A
    // third click turns it back, with the arrow in the title following.
    list->TitleClick(amount);
    list->TitleClick(amount);
    EXPECT_EQ(list->ListModel()->headerData(amount, Qt::Horizontal).toString(), QStringLiteral("金额▼"));
    DM->QryRetailFind.first();
    EXPECT_DOUBLE_EQ(DM->QryRetailFind.value(QStringLiteral("Subtotal")).toDouble(), 15);
    list->TitleClick(amount);
    EXPECT_EQ(list->ListModel()->headerData(amount, Qt::Horizontal).toString(), QStringLiteral("金额▲"));
}

// Another counter collects the open orders after this list found them and
// before its own collection runs: 销货单汇总 then says nothing was left and
// makes no bill.
TEST_P(RetailWindows, ACollectionFindingNothingLeftSaysSo)
{
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Sale, { { "W2", 5, 3 } }, "li");
    FormKind = QStringLiteral("RetailCollect");
    auto list = std::make_unique<TFrmRetailList>();
    list->show();
    std::atomic<bool> marked = false;
    // The other counter needs its own connection, since its transaction has to compete with the
    // window's. The flag is raised after the update but before the commit, and the sleep holds the
    // transaction open while the click below runs, so the collection meets rows that are changed
    // but not yet committed.
    std::thread elsewhere([&] {
        auto other = testDb().openAnotherConnection();
        platform::db::Transaction transaction(*other);
        other->exec(QStringLiteral("UPDATE PosOrder SET IsCollect = 1 WHERE IsCollect = 0"));
        marked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        transaction.commit();
    });
    while (!marked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PromptSeam::queueAnswer(1);
    QTest::mouseClick(list->PanelShow, Qt::LeftButton);
    // Joined before the checks, so the other counter's work is finished and the flag the thread
    // refers to is still alive.
    elsewhere.join();
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("没有零售单可以汇总！") });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade")), 0);
    // The highest bill number must still be 0: a collection that finds nothing may not use one up.
    EXPECT_EQ(count(QStringLiteral("SELECT MaxNo FROM DocSet WHERE Id = 6")), 0);
    EXPECT_EQ(DM->QryRetailFind.recordCount(), 0) << "the list shows what is open now";
}

TEST_P(RetailWindows, TheCleanUpDeletesTheSelectedCollectedOrders)
{
    for (int i = 0; i < 3; ++i)
        storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    db().exec(QStringLiteral("UPDATE PosOrder SET IsCollect = 1"));
    FormKind = QStringLiteral("RetailClear");
    TFrmRetailList list;
    list.show();
    PromptSeam::queueAnswer(1);
    list.PanelShowClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(0), QStringLiteral("请选择所要清理的单据！"));
    auto *selection = list.DBGrid1->selectionModel();
    // Rows 0 and 2 leave a gap, so deleting the whole range instead of the selection would be
    // noticed. Select adds to what is already chosen, and Rows widens each cell to its full line.
    for (int row : { 0, 2 })
        selection->select(list.ListModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    PromptSeam::queueAnswer(1);
    list.PanelShowClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(1), QStringLiteral("是否要清理选择单据?"));
    // The query yields the number of the one order left, which has to be 2, the row that was not
    // selected.
    EXPECT_EQ(count(QStringLiteral("SELECT OrderLinkNo FROM PosOrder")), 2);
    EXPECT_EQ(DM->QryRetailFind.recordCount(), 1);
}

// A TEST_P body runs only through an instantiation. This one repeats each test above on both
// database backends, so SQL written in them has to be valid for both.
INSTANTIATE_ON_BOTH_BACKENDS(RetailWindows);

} // namespace
} // namespace retailtests
