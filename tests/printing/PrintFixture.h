/*
 * Gives tests of the print dialog a seeded database, a temporary program folder and scripted
 * prompts, and reads the PDFs they produce back as text or page counts. SetUp fills the tables and
 * points the program's globals at the fixture's own members. A test then stores rows with addBill,
 * opens the dialog with openDialog, and clicks through previewToPdf or previewMessage, which queue
 * the prompt's answer before the click. Prompts and globals are shared by the whole process, so
 * each test starts by resetting the prompts, and TearDown fails a test that left an answer unused.
 */
#pragma once

#include "core/BillWindow.h"
#include "core/UntGlobal.h"
#include "printing/UntPrint.h"

#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"
#include "tests/fixtures/TestDataModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace printtest {

// Columns and parameters come from the same map, which iterates in key order, so they line up
// however the caller listed them: {Numb: 5, Code: "A"} becomes (Code,Numb) VALUES (?,?) with "A",
// 5. Values are bound, but table and column names are pasted in unquoted, so they must be plain
// identifiers. The map needs at least one entry.
inline void insertRow(platform::db::Connection &db, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        marks << QStringLiteral("?");
        params << it.value();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
}

// A tool that cannot start, runs over 30 seconds or exits with another code than 0 gives a marker
// such as "<pdfinfo failed>" instead of output, so a failed comparison in the test names the tool.
// Error output is not returned.
inline QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The final "-" sends the text to standard output, where runTool picks it up; -layout keeps cells
// of one printed row on one line.
inline QString pdfText(const QString &path)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// A line "Pages: 2" gives 2. The failure marker of runTool holds no such line, so a missing tool
// or an unreadable file gives -1 and not 0.
inline int pdfPages(const QString &path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The texts of the message boxes shown so far.
inline QStringList shownMessageTexts()
{
    QStringList texts;
    for (const platform::PromptSeam::Shown &s : platform::PromptSeam::shown()) {
        if (s.kind == QLatin1String("msgbox"))
            texts << s.text;
    }
    return texts;
}

// The calling bill window, as far as the print dialog reads it.
class FakeBillWindow : public IBillWindow
{
};

// The data module on the test's account set after a login at the head
// store in March 2024, a program folder holding the bill templates, and a
// partner, a store room, staff and three wares.
class PrintTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the data module and the inserts below work on its database.
        DatabaseTest::SetUp();
        dm = testing_support::OpenTestDataModule(testDb());
        // DM only borrows the module; dm owns it, and TearDown clears DM before destroying it.
        DM = dm.get();
        AccountSetName = testDb().accountSetName();
        CurrentUnitSign = 0;
        CurrentUserName = QStringLiteral("张会计");
        ShopFullName = QStringLiteral("康宁医药有限公司");
        PeriodYear = 2024;
        PeriodNumber = 3;
        PrintDesignRight = false;
        PrintFormat.clear();
        PrintGrid = nullptr;
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);

        // The templates as the build puts them beside the program.
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/Report"));
        // Goes one level deep: folders directly under Report and the files directly in them. Each
        // target folder is made first, since QFile::copy creates none. Without a built Report
        // folder the loop does nothing, and the program folder stays empty.
        QDirIterator folders(built, QDir::Dirs | QDir::NoDotAndDotDot);
        while (folders.hasNext()) {
            const QString folder = QFileInfo(folders.next()).fileName();
            const QString relative = QStringLiteral("Report/") + folder;
            QDir().mkpath(program.filePath(relative));
            QDir source(built + QLatin1Char('/') + folder);
            for (const QString &name : source.entryList(QDir::Files))
                QFile::copy(source.filePath(name), program.filePath(relative + QLatin1Char('/') + name));
        }
        // QTemporaryDir::path() has no slash at its end, so it is added here.
        ProgramDir = program.path() + QLatin1Char('/');

        platform::db::Connection &c = db();
        // PeriodYear and PeriodNumber above select this March period; the April one after it gives
        // a bill dated 2024-04-02 a period of its own.
        insertRow(c, QStringLiteral("PeriodSet"), {{QStringLiteral("PeriodYear"), 2024}, {QStringLiteral("PeriodNumber"), 3},
                                                  {QStringLiteral("FirstDate"), QStringLiteral("2024-03-01")},
                                                  {QStringLiteral("EndDate"), QStringLiteral("2024-03-31")}});
        insertRow(c, QStringLiteral("PeriodSet"), {{QStringLiteral("PeriodYear"), 2024}, {QStringLiteral("PeriodNumber"), 4},
                                                  {QStringLiteral("FirstDate"), QStringLiteral("2024-04-01")},
                                                  {QStringLiteral("EndDate"), QStringLiteral("2024-04-30")}});
        // G01, store room 01, D1 and P1 are the codes addBill writes into its rows, so a change
        // here must be made there too.
        insertRow(c, QStringLiteral("CorpFile"),
                  {{QStringLiteral("CorpCode"), QStringLiteral("G01")}, {QStringLiteral("CorpName"), QStringLiteral("华北制药供应站")},
                   {QStringLiteral("Address"), QStringLiteral("石家庄和平路1号")}, {QStringLiteral("Tel"), QStringLiteral("0311-1234567")},
                   {QStringLiteral("Bank"), QStringLiteral("工商银行")}, {QStringLiteral("Accounts"), QStringLiteral("6222001")},
                   {QStringLiteral("TaxNo"), QStringLiteral("130100999")}, {QStringLiteral("DetailFlag"), 1}});
        insertRow(c, QStringLiteral("StoreRoomFile"), {{QStringLiteral("StoreRoomCode"), QStringLiteral("01")},
                                                      {QStringLiteral("StoreRoomName"), QStringLiteral("中心库")},
                                                      {QStringLiteral("DetailFlag"), 1}});
        insertRow(c, QStringLiteral("StoreRoomFile"), {{QStringLiteral("StoreRoomCode"), QStringLiteral("02")},
                                                      {QStringLiteral("StoreRoomName"), QStringLiteral("门市库")},
                                                      {QStringLiteral("DetailFlag"), 1}});
        insertRow(c, QStringLiteral("DeptFile"), {{QStringLiteral("DeptCode"), QStringLiteral("D1")},
                                                 {QStringLiteral("DeptName"), QStringLiteral("采购部")}});
        insertRow(c, QStringLiteral("PersonnelFile"), {{QStringLiteral("PersonnelCode"), QStringLiteral("P1")},
                                                      {QStringLiteral("PersonnelName"), QStringLiteral("李采购")}});
        // Code, name, standard and price. Names and standards hold Chinese text and go through
        // fromUtf8; codes and prices must stay ASCII for QLatin1String. The one price fills all
        // three price columns, so W001 has 2.5 as trade, retail and buying price.
        const char *wares[][4] = {{"W001", "阿莫西林胶囊", "0.25g*24粒", "2.5"},
                                  {"W002", "板蓝根颗粒", "10g*20袋", "8"},
                                  {"W003", "复方甘草片", "100片", "3.2"}};
        for (const auto &w : wares)
            insertRow(c, QStringLiteral("WareFile"),
                      {{QStringLiteral("WareCode"), QLatin1String(w[0])}, {QStringLiteral("WareName"), QString::fromUtf8(w[1])},
                       {QStringLiteral("Standard"), QString::fromUtf8(w[2])}, {QStringLiteral("Unit"), QStringLiteral("盒")},
                       {QStringLiteral("TradePrice"), QLatin1String(w[3])}, {QStringLiteral("RetailPrice"), QLatin1String(w[3])},
                       {QStringLiteral("BuyPrice"), QLatin1String(w[3])}, {QStringLiteral("DetailFlag"), 1}});
        FrmStockFade = &window;
    }

    void TearDown() override
    {
        // Read before the reset, and reported only once everything is taken down.
        const bool answersLeft = platform::PromptSeam::hasAnswers();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        FrmStockFade = nullptr;
        FrmJoin = nullptr;
        PrintListType.clear();
        // The global goes before the module it points to, and the module before the base takes
        // down the database.
        DM = nullptr;
        dm.reset();
        DatabaseTest::TearDown();
        EXPECT_FALSE(answersLeft) << "a queued answer was never asked for";
    }

    // Nothing is computed from these: the amount is stored as written, so a test gives 10 at "2.5"
    // its "25" itself. Price and amount are text, which keeps them free of binary rounding here.
    struct Line
    {
        const char *ware;
        double numb;
        const char *price;
        const char *amount;
    };

    // A stored purchase-side bill: every line repeats the head.
    void addBill(const QString &table, const QString &kind, int number, const QString &sign, const QString &date,
                 std::initializer_list<Line> lines, int shop = 0, const QVariantMap &more = {})
    {
        // An empty list of lines stores nothing, not even a head.
        for (const Line &l : lines) {
            QVariantMap row = {{QStringLiteral("ListType"), kind},
                               {QStringLiteral("ListNo"), number},
                               {QStringLiteral("ListDocPre"), kind},
                               {QStringLiteral("UnitSign"), shop},
                               {QStringLiteral("HappenDate"), date},
                               {QStringLiteral("Unit"), QStringLiteral("G01")},
                               {QStringLiteral("Dept"), QStringLiteral("D1")},
                               {QStringLiteral("Clerk"), QStringLiteral("P1")},
                               {QStringLiteral("Lister"), QStringLiteral("张会计")},
                               {QStringLiteral("Sign"), sign},
                               {QStringLiteral("Lsbz"), 1},
                               {QStringLiteral("WareCode"), QLatin1String(l.ware)},
                               {QStringLiteral("Numb"), l.numb}};
            // BorrowLoan gets a price and one amount. Other tables also get store room 01, and the
            // same amount in three columns with AgioSum 0: an amount of "25" becomes 25 in
            // PaymentForGoods, PaymentAndTax and AgioMoney.
            if (table == QLatin1String("BorrowLoan")) {
                row.insert(QStringLiteral("Price"), QLatin1String(l.price));
                row.insert(QStringLiteral("PaymentAndTax"), QLatin1String(l.amount));
            } else {
                row.insert(QStringLiteral("StorageCode"), QStringLiteral("01"));
                row.insert(QStringLiteral("ExTaxPrice"), QLatin1String(l.price));
                row.insert(QStringLiteral("PaymentForGoods"), QLatin1String(l.amount));
                row.insert(QStringLiteral("PaymentAndTax"), QLatin1String(l.amount));
                row.insert(QStringLiteral("AgioMoney"), QLatin1String(l.amount));
                row.insert(QStringLiteral("AgioSum"), QStringLiteral("0"));
            }
            // Applied last, so an entry replaces the default of the same name or adds a column:
            // StorageCode "02" moves every line of the bill to the second store room.
            for (auto it = more.cbegin(); it != more.cend(); ++it)
                row.insert(it.key(), it.value());
            insertRow(db(), table, row);
        }
    }

    // The dialog as a bill window's print button opens it.
    std::unique_ptr<TFrmPrint> openDialog(const QString &kind, int billNo, const QString &format = {})
    {
        // The globals and the window's fields are set before the dialog is built, so they are in
        // place from its constructor on. Leaving out the format clears one set by an earlier call.
        PrintListType = kind;
        PrintFormat = format;
        window.BillListType = kind;
        window.BillListNo = billNo;
        auto dialog = std::make_unique<TFrmPrint>();
        // FrmPrint does not own the dialog; the caller does, and must keep the returned pointer
        // while the dialog is in use.
        FrmPrint = dialog.get();
        dialog->show();
        return dialog;
    }

    // Previews into a PDF file, which is returned.
    QString previewToPdf(TFrmPrint &dialog)
    {
        // Numbered print1.pdf, print2.pdf and so on, so a second preview in a test leaves the
        // first file readable. The path is returned whether or not a file was written.
        const QString path = out.filePath(QStringLiteral("print%1.pdf").arg(++m_pdfs));
        // Queued first, because mouseClick delivers the click before it returns and the prompt
        // comes up inside it.
        platform::PromptSeam::queueAnswer(path);
        QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        return path;
    }

    // Previews expecting a message box instead; returns its text.
    QString previewMessage(TFrmPrint &dialog)
    {
        // If the click brings up no prompt, this answer stays queued and TearDown fails the test.
        // The returned text is the last one recorded, so it may then come from an earlier prompt.
        platform::PromptSeam::queueAnswer(1);
        QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        const QStringList shown = platform::PromptSeam::shownTexts();
        return shown.isEmpty() ? QString() : shown.last();
    }

    std::unique_ptr<TDM> dm;
    // FrmStockFade points here from SetUp to TearDown; openDialog writes the bill's kind and
    // number into it.
    FakeBillWindow window;
    QTemporaryDir program;
    QTemporaryDir out;

private:
    // Starts at 0 for each test, as GoogleTest builds a new fixture object every time; the
    // temporary folders are new for the same reason.
    int m_pdfs = 0;
};

} // namespace printtest
