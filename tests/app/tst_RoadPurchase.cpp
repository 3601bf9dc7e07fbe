/*
 * Runs the whole program through one purchase, from login to print preview, and then checks what
 * reached the database. Handlers are registered on the driver under window class names before
 * runProgram() starts, and they do their work inside that call. The main window's handler opens
 * the ware list, a store-room dialog and the bill; the bill's handler goes on to printing, and the
 * print window's to the preview. Locals captured by reference carry the bill number, the total and
 * the preview flag out to the checks after the run.
 */
#include "tests/app/RoadFixture.h"

#include "app/RegisterSubsystems.h"
#include "bills/CodeNamePair.h"
#include "bills/UntStockFade.h"
#include "printing/UntPrint.h"
#include "core/KvPanel.h"
#include "core/RecordDialogMode.h"
#include "core/UntChooseAccount.h"
#include "core/UntLogin.h"
#include "core/UntMain.h"
#include "core/UntStartup.h"
#include "core/WindowRegistry.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

// Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
void screenshot(QWidget *window, const char *name)
{
    // The window is drawn even when no folder is set, so each call also checks that it can be
    // rendered at all.
    const QImage image = window->grab().toImage();
    EXPECT_FALSE(image.isNull()) << name;
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Setting the text moves no focus, so exit() is called by hand in place of the user leaving the
// field. showCode() comes first, so that the text goes in while the pair shows its code.
void typeCode(TCodeNamePair *pair, const QString &code)
{
    pair->showCode();
    pair->code()->setText(code);
    pair->exit();
}

// A line typed as a user types it: the ware code, then the quantity and the
// price, each cell left for the next.
void typeLine(TFrmStockFade &window, const QString &ware, double quantity, const QString &price)
{
    platform::DataSetModel *model = window.GridModel();
    // The record number serves directly as the model row. It is read once, before any cell is
    // written, so that all three values land on the same line.
    const int row = window.Lines().recNo();
    for (const auto &[field, value] : std::initializer_list<std::pair<const char *, QVariant>> {
             { "WareCode", ware }, { "Numb", quantity }, { "ExTaxPrice", price } }) {
        // Columns are looked up by field name, so the test does not depend on their order in the
        // grid.
        const QModelIndex cell = model->index(row, model->columnOf(QString::fromLatin1(field)));
        // The cell is made current before it is written; moving to the next one is what leaves it,
        // as a user's Tab would.
        window.DBGrid1->setCurrentIndex(cell);
        model->setData(cell, value);
    }
    // The loop leaves a cell only by moving to the next, so the price, which comes last, needs
    // this extra move.
    window.DBGrid1->setCurrentIndex(model->index(row, model->columnOf(QStringLiteral("PaymentAndTax"))));
}

class RoadPurchaseTest : public road::RoadTestBase
{
protected:
    void SetUp() override
    {
        RoadTestBase::SetUp();
        // What the shop entered in its master files before its first purchase.
        platform::db::Connection &db = program->accountSet();
        db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                               "VALUES ('S01', '华东医药供应站', 1, 0, 1)"));
        // Inserted before the store room, which names zhang as its keeper; the bill later takes
        // him as its clerk too.
        db.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) "
                               "VALUES ('zhang', '张三', 0)"));
        db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, Keeper, DetailFlag) "
                               "VALUES ('01', '中心库', 'zhang', 1)"));
        // The purchase prices match those typed into the bill: 3 at 10 and 4 at 5.5 give 30 + 22 =
        // 52 before tax. The test does not fix the total with tax; it compares the stored amount
        // with the one on the form.
        db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Standard, Type, Unit, Home, "
                               "BuyPrice, TradePrice, PriceMethod, Cess, AgioRate, UsefulLife) VALUES "
                               "('A01', '阿莫西林胶囊', 1, '0.25g*24粒', '胶囊剂', '盒', '华北制药', 10, 12, '0', 0.17, 0, 24), "
                               "('A02', '维生素C片', 1, '0.1g*100片', '片剂', '瓶', '华北制药', 5.5, 6, '0', 0.17, 0, 24)"));
    }
};

} // namespace

TEST_P(RoadPurchaseTest, AFirstPurchaseIsSavedPostedPagedBackAndPreviewed)
{
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    // The first posting of a set that is not activated yet asks once.
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    logInAsAdministrator(driver);
    // These outlive the handlers that capture them, because every handler runs within runProgram()
    // below.
    QString savedNumber;
    QString moneySum;
    bool previewed = false;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        screenshot(main, "road-main-window");
        main->menuItem(1011)->trigger(); // 库存货品
        // The store-room dialog as the browser's 新增 opens it: the driver
        // checks that it is whole and closes it.
        EditMode = QStringLiteral("New");
        EditKeyValue.clear();
        WindowRegistry::openWindow(QStringLiteral("TFrmSRoomInfo"));
        main->menuItem(4)->trigger(); // 进货单
        // Queued before close(), since the question comes up while close() is still running.
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    driver.onWindow(QStringLiteral("TFrmWare"), [](QWidget *window) {
        screenshot(window, "road-ware-list");
        window->close();
    });
    driver.onWindow(QStringLiteral("TFrmStockFade"), [&](QWidget *window) {
        auto *bill = static_cast<TFrmStockFade *>(window);
        typeCode(bill->UnitPair, QStringLiteral("S01"));
        typeCode(bill->StoragePair, QStringLiteral("01"));
        typeCode(bill->ClerkPair, QStringLiteral("zhang"));
        bill->DBGrid1->setFocus(); // entering the grid starts the first line
        typeLine(*bill, QStringLiteral("A01"), 3, QStringLiteral("10"));
        // F4 separates the two lines: typeLine() reads the record number afresh, so A02 goes to
        // the line that is current after the key. The record count of 2 further down depends on
        // this.
        QTest::keyClick(bill->DBGrid1, Qt::Key_F4);
        typeLine(*bill, QStringLiteral("A02"), 4, QStringLiteral("5.5"));
        bill->Edit_InoutCode->setFocus(); // leaving the grid: the paid amount follows the total
        typeCode(bill->InoutPair, QStringLiteral("01"));
        // Both are read before Panel8 is clicked, because the same window then shows a new bill
        // with its own number and total.
        moneySum = bill->Edit_MoneySum->text();
        savedNumber = bill->Edit_ListNo->text();
        bill->Panel8->click(); // 新 增: saved, and a new bill is started
        // On the new bill, F5 on the ware column opens the ware lookup, which
        // the driver checks (no button cuts its caption) and closes.
        bill->DBGrid1->setFocus();
        bill->DBGrid1->setCurrentIndex(
            bill->GridModel()->index(bill->Lines().recNo(), bill->GridModel()->columnOf(QStringLiteral("WareCode"))));
        QTest::keyClick(bill->DBGrid1, Qt::Key_F5);
        // Checked straight after the key press, so the lookup must have been opened and closed
        // again before keyClick() returns.
        EXPECT_TRUE(driver.closedWindows.contains(QStringLiteral("TFormLookUpDialog")));
        bill->Panel7->click(); // back to the bill just saved
        screenshot(bill, "road-purchase-bill");
        // The same number and two lines show that the saved bill is on the form again, not the new
        // one.
        EXPECT_EQ(bill->Edit_ListNo->text(), savedNumber);
        EXPECT_EQ(bill->Lines().recordCount(), 2);
        bill->Panel13->click(); // 打印预览
        bill->close();
    });
    driver.onWindow(QStringLiteral("TFrmPrint"), [](QWidget *window) {
        static_cast<TFrmPrint *>(window)->Panel2->click(); // 打印预览
        window->close();
    });
    driver.onWindow(QStringLiteral("platform::report::PreviewWindow"), [&](QWidget *window) {
        // Expectations inside a handler are silently skipped if its window never appears. This
        // flag, checked after the run, makes a missing preview a failure.
        previewed = true;
        screenshot(window, "road-purchase-preview");
        // Qt's own file dialog, which the driver closes, speaks Chinese.
        if (auto *savePdf = window->findChild<QAbstractButton *>(QStringLiteral("SavePdf")))
            savePdf->click();
        // A missing SavePdf button only skips the click above; this check is what turns it into a
        // failure.
        EXPECT_TRUE(driver.closedWindows.contains(QStringLiteral("QFileDialog")));
        window->close();
    });

    // The log may already hold entries, so only growth from this point counts, and only that part
    // is printed on failure.
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_TRUE(previewed);

    platform::db::Connection &db = program->accountSet();
    // The shown number is the list type JHD followed by the list number padded to ten digits, so
    // it stands for ListNo 1 in the queries below.
    EXPECT_EQ(savedNumber, QStringLiteral("JHD0000000001"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFade WHERE ListType = 'JHD' AND ListNo = 1 "
                                       "AND Lsbz = 1")).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFade WHERE ListType = 'JHD' AND ListNo <> 1"))
                  .toInt(), 0) << "the new bill that was started is not stored";
    const double paid = db.scalar(QStringLiteral("SELECT MAX(MoneySum) FROM StockFade WHERE ListType = 'JHD'")).toDouble();
    EXPECT_GT(paid, 0);
    EXPECT_DOUBLE_EQ(paid, moneySum.remove(QLatin1Char(',')).remove(QChar(0xFFE5)).toDouble());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MAX(InOutCode) FROM StockFade WHERE ListType = 'JHD'")).toString(),
              QStringLiteral("01"));
    // The stock must have grown by exactly the typed quantities, in the store room chosen on the
    // bill.
    for (const auto &[ware, quantity] : { std::pair { "A01", 3.0 }, std::pair { "A02", 4.0 } })
        EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT SUM(Numb) FROM TblNearCost WHERE WareCode = ? "
                                                  "AND StorageCode = '01'"), { QString::fromLatin1(ware) })
                             .toDouble(),
                         quantity)
            << ware;
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadPurchaseTest);
