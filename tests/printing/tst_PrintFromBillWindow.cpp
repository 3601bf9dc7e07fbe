/*
 * Prints a stored bill the way a user does, by clicks on the bill window and the print dialog, and
 * reads the text of the resulting PDF. The fixture builds a program folder with the list templates
 * and a matching accounting period, then points the global settings at them. The test stores a
 * purchase as a branch, switches CurrentUnitSign to the head store and prints the same bill from a
 * viewing window.
 */
#include "tests/bills/tst_BillWindowFixture.h"
#include "tests/printing/PrintFixture.h"

#include "printing/UntPrint.h"

#include <QDirIterator>
#include <QTimer>

using namespace billwindows;

namespace {

// The print dialog as a bill window's 打印预览 opens it, with the bill
// templates beside the program.
class PrintFromBillWindow : public BillWindowTest
{
protected:
    void SetUp() override
    {
        // Comes first because the statements below need the database that the base fixture
        // provides.
        BillWindowTest::SetUp();
        RegisterPrintingWindows();
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/Report"));
        const QString templates = program.filePath(QStringLiteral("Report/ListReport"));
        QDir().mkpath(templates);
        QDirIterator files(built + QStringLiteral("/ListReport"), QDir::Files);
        while (files.hasNext()) {
            // next() gives the full path, so the bare file name is taken from it to build the
            // target.
            const QString file = files.next();
            QFile::copy(file, templates + QLatin1Char('/') + QFileInfo(file).fileName());
        }
        // The trailing slash matters, because file names are appended to ProgramDir directly.
        ProgramDir = program.path() + QLatin1Char('/');
        PeriodYear = 2024;
        PeriodNumber = 5;
        // Deleting first leaves exactly one row for the period, even if the database already had
        // one.
        db().exec(QStringLiteral("DELETE FROM PeriodSet WHERE PeriodYear = 2024 AND PeriodNumber = 5"));
        db().exec(QStringLiteral("INSERT INTO PeriodSet (PeriodYear, PeriodNumber, FirstDate, EndDate) "
                                 "VALUES (2024, 5, '2024-05-01', '2024-05-31')"));
    }

    void TearDown() override
    {
        // A failed ASSERT can leave the test while the unit is still 1; resetting the global here
        // keeps that from reaching the next test.
        CurrentUnitSign = 0;
        BillWindowTest::TearDown();
    }

    // 打印预览 clicked on the window; the dialog previews into a PDF file
    // and closes. Returns the PDF's text, or the message the dialog gave.
    QString printFrom(TFrmBillBase &window)
    {
        const QString pdf = out.filePath(QStringLiteral("bill.pdf"));
        QString said;
        // Queued before the click, because the click does not return while the dialog is open. The
        // timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            TFrmPrint *dialog = FrmPrint;
            if (!dialog) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            PromptSeam::queueAnswer(pdf);
            QTest::mouseClick(dialog->Panel2, Qt::LeftButton);
            if (!QFile::exists(pdf)) {
                // With no message shown the index is -1, and value() gives an empty string instead
                // of failing.
                said = PromptSeam::shownTexts().value(PromptSeam::shownTexts().size() - 1);
            }
            dialog->close();
        });
        QTest::mouseClick(window.Panel13, Qt::LeftButton);
        return QFile::exists(pdf) ? printtest::pdfText(pdf) : said;
    }

    QTemporaryDir program;
    QTemporaryDir out;
};

TEST_P(PrintFromBillWindow, ABranchsBillViewedAtTheHeadStorePrintsFromItsWindow)
{
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, FullName, EasyName, DeleteFlag) "
                             "SELECT 1, '城东分店', '城东', 0 WHERE NOT EXISTS "
                             "(SELECT 1 FROM EnterpriseShop WHERE EnterpriseID = 1)"));
    // The branch stores its purchase.
    CurrentUnitSign = 1;
    {
        // Opened after CurrentUnitSign became 1, so that the purchase is stored for the branch.
        auto branch = openWindow(QStringLiteral("JHD"));
        fillHead(*branch);
        typeLine(*branch, "A02", 6, "5.5");
        branch->Pane80->click();
        ASSERT_FALSE(branch->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM StockFade WHERE UnitSign = 1 AND ListNo = 1")).toInt(), 1);

    // The head store views it from the bill browser and prints it.
    CurrentUnitSign = 0;
    // Built directly and not through openWindow, so the fields that say which bill to view must be
    // set before show().
    auto window = std::make_unique<TFrmStockFade>();
    window->BillListType = QStringLiteral("JHD");
    window->BillOpenMode = BillModeView;
    window->BillListNo = 1;
    // The bill's unit is 1 while the current unit is 0, which is the situation under test.
    window->BillUnitSign = 1;
    window->show();
    ASSERT_EQ(window->Lines().recordCount(), 1);
    const QString printed = printFrom(*window);
    EXPECT_TRUE(printed.contains(QStringLiteral("JHD0000000001"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("维生素C片"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("城东分店"))) << printed.toStdString();
    EXPECT_EQ(window->Lines().recordCount(), 1) << "the window keeps its lines";
    window->Panel9->click();
}

INSTANTIATE_ON_BOTH_BACKENDS(PrintFromBillWindow);

} // namespace
