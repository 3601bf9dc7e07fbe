/*
 * Checks the return ledger, which is derived from posted return lines: BuildReturnLedger copies
 * them from StockFade or SellFade into sBackAccount, one ledger per month of the bill date, and
 * each ledger line remembers its source line in SourceANo. The first tests call the ledger
 * functions directly; the later ones open the window, which builds the ledger by itself on
 * opening. Texts typed into a ledger exist only there, so much of the checking is about rebuilds
 * and saves keeping them. Editing goes through a scratch table, as with the other records.
 */
#include "gsp/ReturnLedger.h"
#include "gsp/UntGSPBackAccount.h"
#include "tests/gsp/GspFixture.h"

#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "core/KvQuery.h"
#include "core/PrintRequest.h"
#include "core/TempTable.h"
#include "core/UntColor.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GspReturnLedger : public GspTest
{
protected:
    // The colour scheme is applied here because one test compares line colours with ColorPalette.
    // S01 is the unit of the bills made by addLine(), so the grid can show its name.
    void SetUp() override
    {
        GspTest::SetUp();
        ApplyColorScheme(0, 0);
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag, DealerFlag) VALUES "
                                 "('S01', '华北制药集团', 1, 1)"));
    }
    // The modal runner is global. Clearing it keeps a runner set by one test from answering the
    // dialogs of the next.
    void TearDown() override
    {
        SetKvModalRunner({});
        GspTest::TearDown();
    }
    // A posted return line; returns its ANo.
    int addLine(const char *table, const char *kind, int number, const char *date, const char *ware, double numb,
        int shop = 0, const char *sign = "", int posted = 1, int redNo = 0)
    {
        // Unit, batch and lister are the same for all lines made here. The defaults describe a
        // line that belongs in the ledger: no sign, posted, head store, not a reversal.
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, HappenDate, Unit, WareCode, BatchNumb, Numb, "
                                 "Lister, Sign, Lsbz, UnitSign, RedNo) VALUES (?, ?, ?, 'S01', ?, '240101', ?, "
                                 "'P01', ?, ?, ?, ?)")
                      .arg(QString::fromLatin1(table)),
            { QString::fromLatin1(kind), number, QString::fromLatin1(date), QString::fromLatin1(ware), numb,
                QString::fromLatin1(sign), posted, shop, redNo });
        // Reads the number of the line just inserted; this holds because ANo grows and the test is
        // the only writer.
        return db().scalar(QStringLiteral("SELECT MAX(ANo) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }
    int addPurchaseReturn(int number, const char *date, const char *ware, double numb, int redNo = 0)
    {
        return addLine("StockFade", "JHTHD", number, date, ware, numb, 0, "", 1, redNo);
    }
    int ledgerLines(const char *number, int shop = 0)
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sBackAccount WHERE GspNo = ? AND UnitSign = ?"),
                { QString::fromLatin1(number), shop })
            .toInt();
    }
    // Reads a single value; the tests join several columns in the SQL to compare them at once.
    QString text(const char *sql) { return db().scalar(QString::fromUtf8(sql)).toString(); }
};

TEST(ReturnLedgerNo, TheMonthOfTheBillDateNumbersTheLedger)
{
    const struct
    {
        // Year and month form the serial, padded to ten digits after the kind: March 2024 gives
        // 202403 and so 0000202403. The day plays no part, as the 31st and the 1st show.
        const char *kind;
        QDate date;
        const char *number;
    } cases[] = { { "JHTHD", QDate(2024, 3, 31), "JHTHD0000202403" },
        { "XSTHD", QDate(1999, 12, 1), "XSTHD0000199912" }, { "JHTHD", QDate(2025, 1, 1), "JHTHD0000202501" } };
    for (const auto &c : cases)
        EXPECT_EQ(ReturnLedgerNo(QString::fromLatin1(c.kind), c.date), QString::fromLatin1(c.number)) << c.number;
}

TEST_P(GspReturnLedger, ABuildMakesOneLedgerPerMonthFromThePostedReturnLinesOfTheShop)
{
    // These three lines qualify, two in February and one in March. The five after them differ from
    // a good line by sign, posting, shop, kind or table, so each one tests a single condition of
    // the build.
    addPurchaseReturn(1, "2024-02-10", "01001", 4);
    addPurchaseReturn(1, "2024-02-10", "01002", 1);
    addPurchaseReturn(2, "2024-03-05", "01001", 2.5);
    addLine("StockFade", "JHTHD", 3, "2024-03-06", "01001", 9, 0, "D", 1); // a draft
    addLine("StockFade", "JHTHD", 4, "2024-03-06", "01001", 9, 0, "", 0); // not saved
    addLine("StockFade", "JHTHD", 5, "2024-03-06", "01001", 9, 1); // another shop
    addLine("StockFade", "JHD", 6, "2024-03-06", "01001", 9); // a purchase
    addLine("SellFade", "XSTHD", 7, "2024-03-06", "01001", 9); // a sales return
    // The first figure counts new lines. Nothing was in the ledger before, so the other two are
    // zero.
    EXPECT_EQ(BuildReturnLedger(db(), QStringLiteral("JHTHD"), 0), (ReturnLedgerChanges { 3, 0, 0 }));
    EXPECT_EQ(ledgerLines("JHTHD0000202402"), 2);
    EXPECT_EQ(ledgerLines("JHTHD0000202403"), 1);
    EXPECT_EQ(NewestReturnLedger(db(), QStringLiteral("JHTHD"), 0), QStringLiteral("JHTHD0000202403"));
    const auto rows = db().select(QStringLiteral(
        "SELECT HappenDate, GspLister, CorpCode, WareCode, BatchNumb, Numb, RedNo, SendFlag FROM sBackAccount "
        "WHERE GspNo = 'JHTHD0000202403'"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rows.front().value(1).toString(), QStringLiteral("P01"));
    EXPECT_EQ(rows.front().value(2).toString(), QStringLiteral("S01"));
    EXPECT_EQ(rows.front().value(3).toString(), QStringLiteral("01001"));
    EXPECT_EQ(rows.front().value(4).toString(), QStringLiteral("240101"));
    EXPECT_DOUBLE_EQ(rows.front().value(5).toDouble(), 2.5) << "a part quantity stays whole";
    // The source line has RedNo 0, for no reversed bill, and the ledger stores that as NULL.
    EXPECT_TRUE(rows.front().value(6).isNull());
    // Shop 1 has a posted return in StockFade, but this build was for shop 0, so shop 1 still has
    // no ledger.
    EXPECT_EQ(NewestReturnLedger(db(), QStringLiteral("JHTHD"), 1), QString());
    // The kind also chooses the source table: for XSTHD the line comes from SellFade.
    EXPECT_EQ(BuildReturnLedger(db(), QStringLiteral("XSTHD"), 0), (ReturnLedgerChanges { 1, 0, 0 }));
}

TEST_P(GspReturnLedger, ARebuildKeepsTheTypedTextsRefreshesChangedLinesAndDropsGoneOnes)
{
    // The returned ANo values are kept, because the ledger lines are found by their source line
    // later on.
    const int kept = addPurchaseReturn(1, "2024-03-05", "01001", 4);
    const int gone = addPurchaseReturn(2, "2024-03-06", "01002", 1);
    const int reversed = addPurchaseReturn(3, "2024-03-07", "01002", -1, 2);
    BuildReturnLedger(db(), QStringLiteral("JHTHD"), 0);
    // Stands for what a user types and saves. The next build must neither overwrite these texts
    // nor count the line as changed.
    db().exec(QStringLiteral("UPDATE sBackAccount SET BackCause = '破损', WritePerson = 'P02', SendFlag = 2 WHERE "
                             "SourceANo = ?"),
        { kept });
    EXPECT_EQ(BuildReturnLedger(db(), QStringLiteral("JHTHD"), 0), (ReturnLedgerChanges {})) << "nothing new";
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT RedNo FROM sBackAccount WHERE SourceANo = ?"), { reversed }).toInt(), 2);

    // The new date moves the line from the March ledger to the April one. It is matched by its
    // source line and not by ledger number, so the typed texts move along with it.
    db().exec(QStringLiteral("UPDATE StockFade SET Numb = 6, HappenDate = '2024-04-01' WHERE ANo = ?"), { kept });
    db().exec(QStringLiteral("DELETE FROM StockFade WHERE ANo = ?"), { gone });
    // Nothing is new, one line is refreshed and one is dropped. Of the three lines two remain.
    EXPECT_EQ(BuildReturnLedger(db(), QStringLiteral("JHTHD"), 0), (ReturnLedgerChanges { 0, 1, 1 }));
    const auto rows = db().select(
        QStringLiteral("SELECT GspNo, Numb, BackCause, WritePerson FROM sBackAccount WHERE SourceANo = ?"), { kept });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("JHTHD0000202404"));
    EXPECT_DOUBLE_EQ(rows.front().value(1).toDouble(), 6);
    EXPECT_EQ(rows.front().value(2).toString(), QStringLiteral("破损"));
    EXPECT_EQ(rows.front().value(3).toString(), QStringLiteral("P02"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sBackAccount")).toInt(), 2);
}

TEST_P(GspReturnLedger, AFailedSaveKeepsTheStoredLedger)
{
    addPurchaseReturn(1, "2024-03-05", "01001", 4);
    BuildReturnLedger(db(), QStringLiteral("JHTHD"), 0);
    QString scratch;
    CreateReturnLedgerScratch(db(), scratch);
    // Copies the stored ledger into the scratch and returns the number of lines, here the single
    // one.
    EXPECT_EQ(CopyReturnLedger(db(), QStringLiteral("JHTHD"), QStringLiteral("JHTHD0000202403"), 0, scratch), 1);
    db().exec(QStringLiteral("UPDATE %1 SET BackCause = '过期'").arg(scratch));
    SaveReturnLedger(db(), QStringLiteral("JHTHD"), QStringLiteral("JHTHD0000202403"), 0, scratch);
    // Text and flag are joined into one value: the typed text followed by 2, the flag which the
    // save sets.
    EXPECT_EQ(text("SELECT BackCause || CAST(SendFlag AS VARCHAR(2)) FROM sBackAccount"), QStringLiteral("过期2"));
    DropTempTable(db(), scratch);
    // The scratch was just dropped, so this save must fail. The stored line checked next has to
    // survive, even if the save had begun to remove the old ledger.
    EXPECT_ANY_THROW(SaveReturnLedger(db(), QStringLiteral("JHTHD"), QStringLiteral("JHTHD0000202403"), 0, scratch));
    EXPECT_EQ(ledgerLines("JHTHD0000202403"), 1);
}

// Kind 0 is the ledger of purchase returns, 1 that of sales returns. Kind and type must be set
// before show(), because the ledger of that type is built and loaded when the window opens.
std::unique_ptr<TFrmGSPBackAccount> openLedger(int kind)
{
    auto window = std::make_unique<TFrmGSPBackAccount>();
    window->GspKind = kind;
    window->GspTitle = kind == 0 ? QStringLiteral("进货商品退货登记台帐") : QStringLiteral("销售退回商品台帐");
    window->GspType = kind == 0 ? QStringLiteral("JHTHD") : QStringLiteral("XSTHD");
    window->resize(1100, 520);
    window->show();
    return window;
}

// Writes through the grid's model, as a cell editor would. A read-only cell makes setData return
// false, and the check then names the column.
void setCell(TFrmGSPBackAccount &window, int row, int column, const QString &value)
{
    QAbstractItemModel *model = window.DBGrid1->model();
    EXPECT_TRUE(model->setData(model->index(row, column), value)) << column;
}

TEST_P(GspReturnLedger, TheWindowShowsTheNewestLedgerAndKeepsTypedTextsAcrossRebuilds)
{
    addPurchaseReturn(1, "2024-02-10", "01001", 4);
    addPurchaseReturn(2, "2024-03-05", "01001", 2);
    {
        // The inner block destroys the first window before another return is added, so the second
        // window has to get the texts from the database.
        auto window = openLedger(0);
        // The test has not called the build itself. Opening the window made both ledgers and chose
        // March, the newer month.
        EXPECT_EQ(window->CurrentNumber(), QStringLiteral("JHTHD0000202403"));
        EXPECT_EQ(window->Lines().recordCount(), 1);
        // The ledger stores the codes; the names of the unit and the ware are looked up for
        // display.
        EXPECT_EQ(window->DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("华北制药集团"));
        EXPECT_EQ(window->DBGrid1->model()->index(0, 3).data().toString(), QStringLiteral("阿莫西林胶囊"));
        EXPECT_TRUE(window->DBGrid1->isColumnHidden(12)) << "no department head on purchase returns";
        EXPECT_FALSE(window->DBGrid1->isColumnHidden(10));
        // Values taken from the bills cannot be edited in the grid. The texts in columns 9 to 11
        // below can, once the edit has started.
        EXPECT_FALSE(window->DBGrid1->model()->flags(window->DBGrid1->model()->index(0, 6)) & Qt::ItemIsEditable);
        window->ClickEdit();
        EXPECT_EQ(window->State(), GspState::Editing);
        setCell(*window, 0, 9, QStringLiteral("包装破损"));
        setCell(*window, 0, 10, QStringLiteral("外箱受潮"));
        setCell(*window, 0, 11, QStringLiteral("退回供货单位"));
        window->ClickEdit();
        EXPECT_EQ(window->State(), GspState::Viewing);
        EXPECT_EQ(text("SELECT BackCause || AcceptResult || DisposeResult || CAST(SendFlag AS VARCHAR(2)) FROM "
                       "sBackAccount WHERE GspNo = 'JHTHD0000202403'"),
            QStringLiteral("包装破损外箱受潮退回供货单位2"));

        // The grid never gains nor loses a line.
        window->Lines().last();
        window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(0, 9));
        // Down on the last line and Ctrl+Delete are the keys by which a data grid commonly appends
        // and deletes. Here the lines mirror the bills, so both must do nothing.
        QTest::keyClick(window->DBGrid1, Qt::Key_Down);
        QTest::keyClick(window->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(window->Lines().recordCount(), 1);
        window->close();
    }
    addPurchaseReturn(3, "2024-03-20", "01002", 1);
    auto window = openLedger(0);
    // The print dialog's number range, built from the prefix and a 10-digit
    // serial, finds the shown month's lines.
    GspPrintOrder order = window->PrintOrder();
    order.shownNumber = window->CurrentNumber();
    FillGspPrintRequest(order);
    // JHTHD0000202403 without its kind and leading zeros leaves 202403. Padding it to ten digits
    // and putting the prefix in front has to give back the stored number exactly.
    EXPECT_EQ(GspPrintNo, QStringLiteral("202403"));
    QString serial;
    PadNumber10(GspPrintNo, serial);
    // Both ends of the range are the same number, so the query returns one month: the two March
    // lines, not the February one.
    EXPECT_EQ(db().select(order.sql + QStringLiteral(" AND GspNo >= ? AND GspNo <= ? AND UnitSign = ? ORDER BY GspNo"),
                      { GspPrintPrefix + serial, GspPrintPrefix + serial, 0 })
                  .size(),
        2u);
    EXPECT_EQ(window->Lines().recordCount(), 2);
    EXPECT_EQ(window->DBGrid1->model()->index(0, 9).data().toString(), QStringLiteral("包装破损"));
    EXPECT_EQ(window->DBGrid1->model()->index(1, 2).data().toString(), QStringLiteral("01002"));
}

TEST_P(GspReturnLedger, AReversedBillsLinesDrawInTheReversalColour)
{
    db().exec(QStringLiteral("UPDATE WareFile SET Standard = '0.25g*24粒', Unit = '盒'"));
    addPurchaseReturn(1, "2024-03-05", "01001", -2, 1);
    addPurchaseReturn(2, "2024-03-06", "01002", 6);
    addPurchaseReturn(3, "2024-03-12", "01001", 12);
    // Building before the window opens gives the update below its lines. The window builds again
    // on opening and keeps the texts.
    BuildReturnLedger(db(), QStringLiteral("JHTHD"), 0);
    db().exec(QStringLiteral("UPDATE sBackAccount SET BackCause = '近效期', AcceptResult = '外观合格', "
                             "DisposeResult = '已退供货方', WritePerson = '张敏' WHERE Numb > 0"));
    auto window = openLedger(0);
    window->resize(1280, 420);
    ASSERT_EQ(window->Lines().recordCount(), 3);
    EXPECT_TRUE(window->ShowsReversal()) << "the first line is reversed";
    // The first line comes from the bill with quantity -2 and a RedNo. The next one is an ordinary
    // return and must have another colour.
    EXPECT_EQ(window->LineTextColor(0), ColorPalette[33]);
    EXPECT_NE(window->LineTextColor(1), ColorPalette[33]);
    QApplication::processEvents();
    // A picture is saved only when this variable names a folder. The checks above do not depend on
    // it.
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(QStringLiteral("gsp-return-ledger.png")));
}

TEST_P(GspReturnLedger, AShopWithoutReturnsOpensEmptyAndPicksAnotherShopsLedger)
{
    addLine("SellFade", "XSTHD", 1, "2024-03-05", "01001", 2);
    // Built for the head store only. The branch window opened below builds for its own shop and
    // finds no returns.
    BuildReturnLedger(db(), QStringLiteral("XSTHD"), 0); // the head store's window was opened before
    CurrentUnitSign = 1;
    auto window = openLedger(1);
    EXPECT_EQ(window->Lines().recordCount(), 0);
    EXPECT_FALSE(window->PnlEdit->isEnabled());
    // The reverse of the purchase window: columns 10 and 11 are hidden and the department head in
    // column 12 is shown.
    EXPECT_TRUE(window->DBGrid1->isColumnHidden(10));
    EXPECT_TRUE(window->DBGrid1->isColumnHidden(11));
    EXPECT_FALSE(window->DBGrid1->isColumnHidden(12));
    EXPECT_FALSE(window->PnlAdd->isVisible());
    GspPrintOrder order = window->PrintOrder();
    order.shownNumber = window->CurrentNumber();
    FillGspPrintRequest(order);
    // With no ledger on show there is no number to strip, and the print number falls back to 0.
    EXPECT_EQ(GspPrintNo, QStringLiteral("0"));
    EXPECT_EQ(GspPrintFile, QStringLiteral("GSPbackaccount_XSTHD.frf"));
    // The runner takes the place of the modal loop, so it must be set before ClickFind(). The cast
    // to a reference throws if another dialog comes up. The list must offer one ledger, the head
    // store's, which is picked and confirmed.
    SetKvModalRunner([](QDialog &dialog) {
        auto &list = dynamic_cast<TFormLookUpDialog &>(dialog);
        list.show();
        EXPECT_EQ(list.DsLookUp->rowCount(), 1);
        list.DBGridLookUp->setCurrentIndex(list.DsLookUp->index(0, 0));
        list.PanConfirmClick();
        return list.result();
    });
    window->ClickFind();
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("XSTHD0000202403"));
    // The window now shows a ledger of shop 0 while the user is still in shop 1, hence the label
    // with the shop's name.
    EXPECT_EQ(window->CurrentShop(), 0);
    EXPECT_TRUE(window->LblShop->isVisible());
    EXPECT_TRUE(window->LblShop->text().startsWith(QStringLiteral("（店名：")));
    EXPECT_TRUE(window->PnlEdit->isEnabled());
    EXPECT_EQ(window->Lines().recordCount(), 1);

    // A ledger gone meanwhile leaves the window as it was.
    window->LoadLedger(QStringLiteral("XSTHD0000209912"), 0);
    // The number asked for is not stored. The load must notice that before it replaces anything,
    // so the old number and its line are still there.
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("XSTHD0000202403"));
    EXPECT_EQ(window->Lines().recordCount(), 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(GspReturnLedger);

} // namespace
