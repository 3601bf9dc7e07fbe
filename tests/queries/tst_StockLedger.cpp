/*
 * Checks the stock ledger of one ware and the stock status window against lines written straight
 * into the purchase and sale tables. A test inserts its lines first, then either calls the ledger
 * query itself or logs in, opens a window and reads back what the grid, tree, title and picture
 * pane show. The tests share global state: the option flags, the prompt seam and the data module
 * pointer DM. The fixture resets the flags and the seam around a test, while a test that logs in
 * deletes DM itself once its window is gone.
 */
#include "core/AccountSettings.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"
#include "masterdata/PictureFit.h"
#include "masterdata/PicturePane.h"
#include "platform/dataset/DataSet.h"
#include "platform/money/Currency.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/StockLedger.h"
#include "queries/UntStorageList.h"
#include "queries/UntStoragestatus.h"
#include "tests/fixtures/TestDataModule.h"
#include "tests/fixtures/TestDatabase.h"

#include "core/UntColor.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using platform::Currency;

namespace {

// Starts a test with category 01, its two wares 0101 and 0102, and the rooms A and B, but with no
// stock. Quantities come from line(), and logIn() is left to the tests that open a window, because
// the query test needs the database alone.
class StockLedgerTest : public testing_support::DatabaseTest
{
protected:
    // The base SetUp goes first because db() is used below it. SysOption is global, so it is
    // cleared here and again in TearDown; otherwise a flag such as SysOption[13] would reach the
    // next test. With the seam scripted, a prompt takes a queued answer instead of waiting for a
    // user.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        SysOption.fill(false);
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod) VALUES "
                                 "('01', '抗生素', 0, '0'), ('0101', '阿莫西林', 1, '0'), ('0102', '头孢', 1, '0')"));
        db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES "
                                 "('A', '一号库', 1), ('B', '二号库', 1)"));
    }

    void TearDown() override
    {
        SysOption.fill(false);
        platform::PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    // The data module and login of a workstation that opens the window.
    void logIn()
    {
        // release() hands the module from its smart pointer to the raw global DM, so nothing frees
        // it automatically. A test that calls logIn() ends with delete DM and sets the pointer
        // back to null.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserCode = QStringLiteral("guanliyuan");
        CurrentUserName = QStringLiteral("管理员");
        AccountSetName = testDb().accountSetName();
    }

    // A ware package photo as a JPEG file in the test's folder; its path.
    QString packagePicture(const QString &name, const QString &caption)
    {
        // The size matters to the callers: the picture test passes 240 by 320 to FitPicture as the
        // source size when it works out the expected geometry.
        QImage image(240, 320, QImage::Format_RGB32);
        image.fill(QColor(236, 240, 244));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient box(0, 60, 0, 290);
        box.setColorAt(0, QColor(255, 255, 255));
        box.setColorAt(1, QColor(214, 222, 232));
        painter.setPen(QPen(QColor(150, 160, 175), 2));
        painter.setBrush(box);
        painter.drawRoundedRect(QRectF(34, 50, 172, 240), 6, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(24, 110, 170));
        painter.drawRect(QRectF(35, 80, 170, 56));
        painter.setBrush(QColor(210, 60, 50));
        painter.drawRect(QRectF(35, 230, 170, 12));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(35, 80, 170, 56), Qt::AlignCenter, caption);
        painter.setPen(QColor(60, 70, 90));
        font.setPixelSize(14);
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(QRectF(35, 150, 170, 70), Qt::AlignCenter, QStringLiteral("0.25g × 24粒\n口服"));
        // Painting is finished before the image is written to disk.
        painter.end();
        const QString path = testDb().folder() + QLatin1Char('/') + name;
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a QString.
        EXPECT_TRUE(image.save(path, "JPG", 92));
        return path;
    }

    // A posted purchase (in) or sale (out) line of ware 0101.
    void line(int id, const char *kind, const char *date, double numb, const char *amount, const char *room = "A",
        const char *ware = "0101")
    {
        // The kind picks both the table and the money columns. "JHD" goes to StockFade with the
        // amount in both payment columns and a cost of 0; any other kind goes to SellFade with the
        // amount as Cost and payments of 0.
        const bool in = QLatin1String(kind) == QLatin1String("JHD");
        db().exec(
            QStringLiteral("INSERT INTO %1 (Id, ListType, ListNo, HappenDate, WareCode, StorageCode, Numb, "
                           "PaymentForGoods, PaymentAndTax, AgioSum, Cost, Sign, Lsbz, UnitSign) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '1', 1, 0)")
                .arg(in ? QStringLiteral("StockFade") : QStringLiteral("SellFade")),
            { id, QString::fromLatin1(kind), id, QString::fromLatin1(date), QString::fromLatin1(ware),
                QString::fromLatin1(room), numb, in ? QVariant(QString::fromLatin1(amount)) : QVariant(0),
                in ? QVariant(QString::fromLatin1(amount)) : QVariant(0),
                in ? QVariant(0) : QVariant(QString::fromLatin1(amount)) });
    }
};

TEST_P(StockLedgerTest, TheLedgerRunsByLineIdFromTheBalanceBroughtForward)
{
    line(1, "JHD", "2024-02-10", 10, "10.01");
    line(2, "XSD", "2024-03-05", 4, "4");
    line(3, "XSD", "2024-03-06", 6, "6"); // back to 0 with 0.01 left
    line(4, "JHD", "2024-03-20", 5, "5");
    line(5, "XSD", "2024-03-02", 1, "1"); // entered later, dated earlier
    line(6, "XSD", "2024-04-02", 1, "1"); // after the range
    line(7, "JHD", "2024-03-03", 9, "9", "B");
    const LineRounding rounding { 2, 2 };
    const QList<StockLedgerRow> rows = StockLedgerRows(db(), QStringLiteral("0101"), QStringLiteral("A"),
        QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), rounding);
    ASSERT_EQ(rows.size(), 6);
    // The balance brought forward is dated the day before the range starts, which is 29 February
    // in the leap year 2024.
    EXPECT_EQ(rows[0].happenDate, QStringLiteral("2024-02-29"));
    EXPECT_EQ(rows[0].leaveNumb, 10);
    EXPECT_EQ(rows[0].leaveSum, Currency::fromString(QStringLiteral("10.01")));
    QList<int> ids;
    for (const StockLedgerRow &row : rows.mid(1, 4))
        ids << row.id;
    EXPECT_EQ(ids, (QList<int> { 2, 3, 4, 5 }));
    EXPECT_EQ(rows[2].leaveNumb, 0);
    EXPECT_EQ(rows[2].leaveSum, Currency()) << "a balance at 0 shows no amount";
    EXPECT_EQ(rows[3].leaveSum, Currency::fromString(QStringLiteral("5.01"))) << "the 0.01 goes on";
    EXPECT_EQ(rows[4].leaveNumb, 4);
    EXPECT_EQ(rows[5].pxh, 3);
    // The last row totals the issues within the range, 4 + 6 + 1 = 11, and leaves out the sale of
    // 2 April.
    EXPECT_EQ(rows[5].outNumb, 11);
    EXPECT_EQ(rows[5].outSum, Currency::fromInt(11));
}

// Opens the ledger window on one purchase and one sale, and checks that the codes JHD and XSD
// appear as bill names, that bill numbers are padded to ten digits, and that the first three
// columns are wide enough for their text.
TEST_P(StockLedgerTest, TheLedgerWindowNamesItsBillsAndShowsWholeDates)
{
    line(1, "JHD", "2024-02-10", 10, "10");
    line(2, "XSD", "2024-03-05", 4, "4");
    logIn();
    {
        TFrmStorageList ledger;
        ledger.ShowLedger(
            QStringLiteral("0101"), QStringLiteral("A"), QStringLiteral("2024-02-01"), QStringLiteral("2024-03-31"));
        ledger.show();
        QTableView *grid = ledger.DBGrid;
        QStringList kinds;
        QStringList numbers;
        int billRow = -1;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString kind = grid->model()->index(row, 1).data().toString();
            if (kind.isEmpty())
                continue; // the balance brought forward and the totals
            // Keeps the first row that has a kind. The value stays at -1 if there is none, which
            // the ASSERT further down catches before the row is used as an index.
            billRow = billRow < 0 ? row : billRow;
            kinds << kind;
            numbers << grid->model()->index(row, 2).data().toString();
        }
        EXPECT_EQ(kinds, (QStringList { QStringLiteral("进货单"), QStringLiteral("销售单") }));
        EXPECT_EQ(numbers, (QStringList { QStringLiteral("0000000001"), QStringLiteral("0000000002") }));
        ASSERT_GE(billRow, 0);
        const QFontMetrics metrics(grid->font());
        for (int column = 0; column < 3; ++column) {
            const QString widest = grid->model()->index(billRow, column).data().toString();
            // The text is measured in the grid's own font, and the column must be strictly wider
            // than it, so a column of exactly the text's width fails as well.
            EXPECT_GT(grid->columnWidth(column), metrics.horizontalAdvance(widest))
                << column << " cuts " << widest.toStdString();
        }
        ledger.reject();
    }
    // The window lives in the inner block so that it is destroyed before the data module it reads
    // from.
    delete DM;
    DM = nullptr;
}

// Room A holds 10 - 4 = 6 of ware 0101 and room B holds 3 of ware 0102. The test follows the list
// through a room filter and back, then sends Ctrl+0 twice, first declining the rebuild and then
// accepting it.
TEST_P(StockLedgerTest, TheStatusWindowListsTheCategoryAndRebuildsOnCtrl0)
{
    line(1, "JHD", "2024-03-01", 10, "20");
    line(2, "XSD", "2024-03-02", 4, "8");
    line(3, "JHD", "2024-03-03", 3, "9", "B", "0102");
    logIn();
    {
        TFrmStoragestatus window;
        ASSERT_TRUE(window.FormShow());
        window.show();
        // Ware pictures are off: no picture panel, the tree has the left side.
        EXPECT_EQ(window.PanelShow, nullptr);
        EXPECT_EQ(window.findChild<masterdata::PicturePane *>(), nullptr);
        platform::DataSet *rows = &DM->QryStatus;
        EXPECT_EQ(rows->recordCount(), 2);
        // The single child is category 01; the two wares are rows of the list and not nodes of the
        // tree.
        ASSERT_EQ(window.TreeView->topLevelItem(0)->childCount(), 1);
        // A ware with lines in other rooms only leaves the list.
        window.ChooseRoom(QStringLiteral("B"));
        ASSERT_EQ(rows->recordCount(), 1);
        EXPECT_EQ(rows->value(QStringLiteral("WareCode")).toString(), QStringLiteral("0102"));
        EXPECT_TRUE(window.PanelGridTitle->text().endsWith(QStringLiteral("仓库：B二号库")));
        window.ChooseRoom(QString());
        EXPECT_EQ(rows->recordCount(), 2);

        platform::PromptSeam::queueAnswer(2); // declined: nothing happens
        // sendEvent delivers the key at once, so the effects can be checked on the next line and
        // the event object can live on the stack and be sent again.
        QKeyEvent ctrl0(QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier);
        QApplication::sendEvent(&window, &ctrl0);
        // TblNearCost starts empty because line() writes bill rows without posting them. A count
        // of 0 therefore shows that the declined rebuild wrote nothing.
        EXPECT_EQ(DM->accountSet().scalar(QStringLiteral("SELECT COUNT(*) FROM TblNearCost")).toInt(), 0);
        // The first answer accepts the question. The second is for the completion message, which
        // goes through the same seam and is the last text shown.
        platform::PromptSeam::queueAnswer(1);
        platform::PromptSeam::queueAnswer(1);
        QApplication::sendEvent(&window, &ctrl0);
        EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("库存维护完毕！"));
        // The rebuild derives the stock from the bill lines: 6 in room A plus 3 in room B.
        EXPECT_EQ(DM->accountSet().scalar(QStringLiteral("SELECT SUM(Numb) FROM TblNearCost")).toDouble(), 9);
        window.reject();
    }
    delete DM;
    DM = nullptr;
}

// Walks the current row over a ware with a picture, one whose file is gone and one without a path,
// and checks the picture, note, tooltip and geometry after each move.
TEST_P(StockLedgerTest, WithPicturesOnTheCurrentWareShowsItsPictureOrWhyNot)
{
    db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod) VALUES "
                             "('0103', '罗红霉素', 1, '0')"));
    const QString shown = packagePicture(QStringLiteral("0101.jpg"), QStringLiteral("阿莫西林"));
    const QString deleted = packagePicture(QStringLiteral("0102.jpg"), QStringLiteral("头孢"));
    // The file is written and then removed, so ware 0102 keeps a well-formed path to a file that
    // no longer exists.
    ASSERT_TRUE(QFile::remove(deleted));
    db().exec(QStringLiteral("UPDATE WareFile SET ImagePath = ? WHERE WareCode = '0101'"), { shown });
    db().exec(QStringLiteral("UPDATE WareFile SET ImagePath = ? WHERE WareCode = '0102'"), { deleted });
    line(1, "JHD", "2024-03-01", 10, "20", "A", "0101");
    line(2, "JHD", "2024-03-01", 10, "20", "A", "0102");
    line(3, "JHD", "2024-03-01", 10, "20", "A", "0103");
    // This option turns the picture pane on. It is set before the window is built; with the flag
    // off, PanelShow stays null, as the previous test checks.
    SysOption[13] = true;
    logIn();
    const struct
    {
        const char *ware;
        bool picture;
        QString note;
        QString hint;
    } cases[] = {
        { "0101", true, QString(), QString() },
        { "0102", false, QStringLiteral("图片丢失或损坏！"), QStringLiteral("原图片路径：") + deleted },
        { "0103", false, QStringLiteral("该货品没有图片。"), QString() },
        { "0101", true, QString(), QString() }, // back from a note to the picture
    };
    {
        TFrmStoragestatus window;
        ASSERT_TRUE(window.FormShow());
        window.show();
        masterdata::PicturePane *pane = window.PanelShow;
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->isVisible());
        for (const auto &c : cases) {
            // locate() moves the current record, and the pane is expected to follow without
            // another call.
            ASSERT_TRUE(DM->QryStatus.locate(QStringLiteral("WareCode"), QString::fromLatin1(c.ware))) << c.ware;
            QLabel *picture = pane->picture();
            EXPECT_EQ(!picture->pixmap().isNull(), c.picture) << c.ware;
            EXPECT_EQ(pane->note(), c.note) << c.ware;
            EXPECT_EQ(picture->toolTip(), c.hint) << c.ware;
            // Without a picture the source is QSize(), an invalid size, so FitPicture is asked
            // where the note goes instead of how to scale an image.
            const QSize source = c.picture ? QSize(240, 320) : QSize();
            EXPECT_EQ(picture->geometry(), masterdata::FitPicture(pane->size(), source)) << c.ware;
        }
        // The picture follows the pane when the splitter or window resizes it.
        pane->resize(300, 120);
        // The last case left ware 0101 current, so the source is again the 240 by 320 photo.
        EXPECT_EQ(pane->picture()->geometry(), masterdata::FitPicture({ 300, 120 }, { 240, 320 }));
        window.reject();
    }
    delete DM;
    DM = nullptr;
}

// Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
TEST_P(StockLedgerTest, TheStatusWindowShowsItsCategoryTree)
{
    db().exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod) VALUES "
                       "('02', '维生素类', 0, '0'), ('0201', '维生素C片', 1, '0'), ('0202', '复合维生素B片', 1, '3'), "
                       "('03', '中成药', 0, '0'), ('0301', '板蓝根颗粒', 1, '1')"));
    db().exec(QStringLiteral("UPDATE WareFile SET WareName = '阿莫西林胶囊 0.25g' WHERE WareCode = '0101'"));
    db().exec(QStringLiteral("UPDATE WareFile SET WareName = '头孢氨苄片 0.125g' WHERE WareCode = '0102'"));
    // After these lines the stock is 120 - 35 = 85 of 0101, 80 of 0102, 200 - 48 = 152 of 0201, 60
    // of 0202 and 150 - 150 = 0 of 0301.
    const struct
    {
        int id;
        const char *kind;
        const char *date;
        double numb;
        const char *amount;
        const char *room;
        const char *ware;
    } lines[] = {
        { 1, "JHD", "2024-03-01", 120, "1560.00", "A", "0101" },
        { 2, "XSD", "2024-03-04", 35, "455.00", "A", "0101" },
        { 3, "JHD", "2024-03-02", 80, "736.00", "B", "0102" },
        { 4, "JHD", "2024-03-02", 200, "380.00", "A", "0201" },
        { 5, "XSD", "2024-03-06", 48, "91.20", "A", "0201" },
        { 6, "JHD", "2024-03-03", 60, "1014.00", "B", "0202" },
        { 7, "JHD", "2024-03-05", 150, "1725.00", "A", "0301" },
        { 8, "XSD", "2024-03-08", 150, "1725.00", "A", "0301" },
    };
    for (const auto &l : lines)
        line(l.id, l.kind, l.date, l.numb, l.amount, l.room, l.ware);
    db().exec(QStringLiteral("UPDATE WareFile SET ImagePath = ? WHERE WareCode = '0101'"),
        { packagePicture(QStringLiteral("0101.jpg"), QStringLiteral("阿莫西林胶囊")) });
    SysOption[13] = true;
    logIn();
    ApplyColorScheme(0, 0);
    // The program registers both windows the buttons open; the picture shows
    // the buttons as there, and nothing here opens them.
    const QStringList opened { QStringLiteral("TFrmStockFind"), QStringLiteral("TFrmBasePrint") };
    // The handlers are there to be found, and one that runs fails the test. The name is captured
    // by value, so the handler does not depend on the loop variable.
    for (const QString &name : opened)
        WindowRegistry::registerWindow(name, [name] { ADD_FAILURE() << name.toStdString() << " opened"; });
    {
        TFrmStoragestatus window;
        ASSERT_TRUE(window.FormShow());
        window.resize(980, 540);
        window.show();
        EXPECT_EQ(window.TreeView->topLevelItem(0)->childCount(), 3);
        // All five wares are listed, including 0301 with its stock of 0: a ware that has sold out
        // stays in the list.
        EXPECT_EQ(DM->QryStatus.recordCount(), 5);
        ASSERT_NE(window.PanelShow, nullptr);
        EXPECT_TRUE(window.PanelShow->hasPicture()) << "the first ware is current";
        // Pending layout and paint events are handled before the window is grabbed.
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        ASSERT_FALSE(image.isNull());
        const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QStringLiteral("stock-status.png")));
        window.reject();
    }
    // The registry outlives the test, so the failing handlers are taken out again for the tests
    // that follow.
    for (const QString &name : opened)
        WindowRegistry::unregisterWindow(name);
    delete DM;
    DM = nullptr;
}

// TEST_P bodies run only once the suite is instantiated, here for both database backends.
INSTANTIATE_ON_BOTH_BACKENDS(StockLedgerTest);

} // namespace
