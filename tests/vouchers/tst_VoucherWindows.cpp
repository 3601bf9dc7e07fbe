/*
 * Runs the voucher windows against a test database: the conversion wizard, the browser, the
 * classification list and its filter dialog. The fixture fills the globals the windows work with,
 * each test writes bills or voucher rows with SQL, then sets fields, calls handlers or clicks
 * buttons and compares widget texts and table counts. Messages go through PromptSeam in scripted
 * mode, so a click returns with its message text instead of waiting for a user. The windows share
 * DM and the colour scheme, so SetUp has to run before one is built, and windows open side by side
 * work on the same DM queries.
 */
#include "tests/vouchers/VoucherFixture.h"

#include "core/AccountSettings.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/UntColor.h"
#include "core/WindowRegistry.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/RedReversal.h"
#include "tests/fixtures/TestDataModule.h"
#include "vouchers/UntCreateVoucher.h"
#include "vouchers/UntQueryVoucher.h"
#include "vouchers/UntSetVoucherType.h"
#include "vouchers/UntUpdateVoucher.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace voucher_tests;
using platform::PromptSeam;

namespace {

class VoucherWindows : public VoucherTest
{
protected:
    // The base SetUp comes first because testDb() and db() are used from here on. Everything set
    // below is global and outlives a test, so each test starts by setting it again.
    void SetUp() override
    {
        VoucherTest::SetUp();
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        ApplyColorScheme(0, 0);
        // release() gives up the smart pointer's ownership to the raw global; TearDown has to
        // delete it.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrencySymbol = QStringLiteral("￥");
        AccountSetName = testDb().accountSetName();
        PeriodYear = 2024;
        PeriodNumber = 3;
        CurrentUserCode = QStringLiteral("zhang");
        // Two names hold 张 and two codes begin with zhang, so a test that selects by lister can
        // tell a name match from a code match.
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName) VALUES ('zhang', '张三'), "
                                 "('li', '李四'), ('zhangli', '张丽')"));
        // The classification test picks its type by combo box position: index 1 has to be type 02.
        db().exec(QStringLiteral("INSERT INTO VoucherTypeFile (VTypeCode, VTypeName, VTypeProperty) VALUES "
                                 "('01', '记账凭证', 'A'), ('02', '收款凭证', 'B')"));
        db().exec(
            QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES ('A01', '阿莫西林胶囊', 1)"));
    }

    // DM was opened on testDb(), so it goes before the base class takes the database down. The
    // null keeps the global from pointing at a deleted object.
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        PromptSeam::reset();
        VoucherTest::TearDown();
    }

    // The amounts agree with each other: 10 pieces at 10 make 100, plus 17 tax makes 117. Tests
    // rely on 117 for both voucher sums, so change these values together.
    void addSale(int listNo)
    {
        addRow("XSD", listNo,
            { { "WareCode", "A01" }, { "StorageCode", "R1" }, { "ExTaxPrice", 10 }, { "Numb", 10 },
                { "PaymentForGoods", 100 }, { "Tax", 17 }, { "PaymentAndTax", 117 }, { "Cost", 60 }, { "Sign", "3" },
                { "InOutCode", "01" }, { "MoneySum", 117 }, { "Docket", "销售阿莫西林胶囊" } });
    }

    // A voucher row written straight, for the browser and classification.
    void addVoucherRow(int voucherNo, const char *date, const char *lister, double debit, double credit)
    {
        // The bill number and the voucher number are the same value. Calling this twice with one
        // number gives two lines of one voucher, for example a debit of 10 and a credit of 10.
        db().exec(QStringLiteral("INSERT INTO Voucher (ListType, ListNo, VoucherNo, ADate, Summary, SubjectCode, "
                                 "DebitMoney, CreditMoney, Lister, ATableName) VALUES "
                                 "('YBFYD', ?, ?, ?, '摘要', '1001', ?, ?, ?, 'InComeCost')"),
            { voucherNo, voucherNo, QString::fromLatin1(date), debit, credit, QString::fromLatin1(lister) });
    }

    // Clicks the button, answering a message it shows; returns that message.
    // The icon of the last message a click showed.
    QString lastIcon;

    QString click(QPushButton *button)
    {
        // Starting from a reset keeps messages of earlier steps out of the result. Scripted mode
        // is set again after every reset, and the answer has to be queued before the click, since
        // the message appears during it.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        PromptSeam::queueAnswer(1);
        button->click();
        // Texts and icon are read before the reset below. With several messages the last one
        // counts; with none, both the result and lastIcon are empty.
        const QStringList texts = PromptSeam::shownTexts();
        lastIcon = PromptSeam::shown().isEmpty() ? QString() : PromptSeam::shown().last().detail;
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        return texts.isEmpty() ? QString() : texts.last();
    }

    // Writes a picture only when the environment variable names a folder, so an ordinary run
    // leaves no files behind.
    static void save(QWidget &window, const char *name)
    {
        const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
};

// Stands in for a bill window: notes what it was asked to show.
struct OpenedBill
{
    // Values are copied out of MenuHandOver at the moment of opening, because the next opening
    // overwrites that global.
    QString window, kind;
    int listNo = 0, mode = 0;
};

} // namespace

// Walks the wizard from page 0 to page 3 with two sales and converts only bill 2. ASSERT on the
// page index stops the test early, since the later checks read widgets of that page.
TEST_P(VoucherWindows, WizardTicksChecksSlotsAndConverts)
{
    addSale(1);
    addSale(2);
    TFrmCreateVoucher wizard;
    wizard.show();
    EXPECT_EQ(wizard.ListBoxNames->count(), 42);
    EXPECT_EQ(wizard.KindListType, QStringLiteral("XSD"));
    EXPECT_EQ(wizard.PickCount, 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE State = 1")), 0); // opening clears ticks

    wizard.PanNextClick();
    ASSERT_EQ(wizard.NotebookVoucher->currentIndex(), 1);
    click(wizard.PanAll);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE State = 1")), 2);
    // A double click on the date toggles nothing; on the tick it clears bill 1.
    wizard.DBGridVoucher->setCurrentIndex(wizard.DBGridVoucher->model()->index(0, 2));
    wizard.TickBills(2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE State = 1")), 2);
    // The handler goes by the grid's current cell: column 0 holds the tick, so State of the first
    // row turns from 1 to 0, while column 2 above left both bills ticked.
    wizard.DBGridVoucher->setCurrentIndex(wizard.DBGridVoucher->model()->index(0, 0));
    wizard.TickBills(2);
    EXPECT_EQ(number(QStringLiteral("SELECT State FROM SellFade WHERE ListNo = 1")), 0);

    wizard.PanNextClick();
    ASSERT_EQ(wizard.NotebookVoucher->currentIndex(), 2);
    // isVisibleTo asks about visibility relative to the wizard, so the answer does not depend on
    // whether the wizard itself is on screen.
    EXPECT_TRUE(wizard.SlotEdits[6]->isVisibleTo(&wizard));
    EXPECT_FALSE(wizard.SlotEdits[7]->isVisibleTo(&wizard));
    EXPECT_EQ(wizard.SlotLabels[2]->text(), QStringLiteral("销售收入"));
    EXPECT_EQ(wizard.SlotEdits[2]->text(), QStringLiteral("主营业务收入"));
    wizard.PanNextClick();
    ASSERT_EQ(wizard.NotebookVoucher->currentIndex(), 3);
    // The same button pages forward and, on the last page, starts the conversion; only its caption
    // changes.
    EXPECT_EQ(wizard.PanNext->text(), QStringLiteral("完成(&F)"));
    EXPECT_EQ(click(wizard.PanNext), QStringLiteral("凭证已生成完毕！"));
    EXPECT_EQ(lastIcon, QStringLiteral("I")) << "a done job is information, not a warning";
    // Only bill 2 was ticked, yet two voucher numbers result: one sale gives two vouchers.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT VoucherNo) FROM Voucher")), 2);
    EXPECT_EQ(wizard.PickCount, 1); // bill 1 was not ticked
}

TEST_P(VoucherWindows, WizardOffersTheRedCopyOfAReversalAndConvertsItAsTheNegation)
{
    addSale(1);
    // addSale writes the row directly, so the number counter is set by hand. With MaxNo at 1 the
    // reversal takes 2 as the number of the red copy.
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 1 WHERE ListType = 'XSD'"));
    // The original has to be converted before it is reversed, both to take it off the wizard's
    // list and to have entries to compare with at the end.
    ASSERT_TRUE(convert("XSD").ok);
    const ReversalOutcome reversal
        = ReverseBill(db(), { QStringLiteral("XSD"), 1, 0, QStringLiteral("SellFade") }, QStringLiteral("红字反冲"));
    ASSERT_TRUE(reversal.refusal.isEmpty()) << reversal.refusal.toStdString();
    ASSERT_EQ(reversal.redNumber, 2);

    TFrmCreateVoucher wizard;
    wizard.show();
    EXPECT_EQ(wizard.KindListType, QStringLiteral("XSD"));
    EXPECT_EQ(wizard.PickCount, 1) << "the red copy is offered, the converted bill is not";
    wizard.PanNextClick();
    click(wizard.PanAll);
    wizard.PanNextClick();
    wizard.PanNextClick();
    ASSERT_EQ(wizard.NotebookVoucher->currentIndex(), 3);
    EXPECT_EQ(click(wizard.PanNext), QStringLiteral("凭证已生成完毕！"));
    EXPECT_EQ(wizard.PickCount, 0);
    // Counts the red copy's rows that are not marked as converted, so a single row left behind
    // fails the test.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListNo = 2 AND CreateFlag <> 1")), 0);

    std::vector<Entry> negated = entries("XSD", 1);
    // Two empty lists would compare equal below and prove nothing.
    ASSERT_FALSE(negated.empty());
    // Amounts are texts, so each goes through Currency to be negated and written back in
    // Currency's own format; 117 turns into -117 and the lists can be compared entry by entry.
    for (Entry &entry : negated)
        entry.amount = (-Currency::fromString(entry.amount)).toString();
    EXPECT_EQ(entries("XSD", 2), negated);
}

TEST_P(VoucherWindows, WizardRefusesAnEmptySlotAndReportsAFailedRun)
{
    addSale(1);
    // The unreadable date makes this bill fail in conversion, while bill 1 before it is sound.
    addRow("XSD", 2, { { "HappenDate", "bad" }, { "PaymentAndTax", 1 } });
    TFrmCreateVoucher wizard;
    wizard.show();
    wizard.PanNextClick();
    click(wizard.PanAll);
    wizard.PanNextClick();
    wizard.SlotEdits[0]->clear();
    EXPECT_EQ(click(wizard.PanSave), QStringLiteral("科目编码不能为空！"));
    wizard.SlotEdits[0]->setText(QStringLiteral("9999")); // no such subject: the slot empties
    // Setting the text from code does not make the field lose focus, so the exit handler is called
    // by hand. It looks up the typed code and puts the subject's name in its place.
    wizard.SlotEditExit(0);
    EXPECT_EQ(wizard.SlotCodes[0], QString());
    wizard.SlotEdits[0]->setText(QStringLiteral("1131"));
    wizard.SlotEditExit(0);
    EXPECT_EQ(wizard.SlotEdits[0]->text(), QStringLiteral("应收帐款"));
    wizard.PanNextClick();
    ASSERT_EQ(wizard.NotebookVoucher->currentIndex(), 3);
    // Only the start of the message is compared: it has to name bill 2, while the reason after it
    // may vary.
    EXPECT_TRUE(click(wizard.PanNext).startsWith(QStringLiteral("生成凭证失败：销售单0000000002")));
    // The run is all or nothing: bill 1 could be converted, but the failure of bill 2 leaves no
    // voucher, and both bills stay on offer.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(wizard.PickCount, 2);
}

TEST_P(VoucherWindows, SourceBillsOpenInTheWindowOfTheirTag)
{
    std::vector<OpenedBill> opened;
    for (const char *name : { "TFrmIncomeCost", "TFrmJoin" }) {
        const QString window = QString::fromLatin1(name);
        // The handler holds opened by reference and the window name by value, because the name
        // ends with the loop pass. It may only be called while opened exists.
        WindowRegistry::registerWindow(window, [&opened, window] {
            opened.push_back({ window, MenuHandOver.BillListType, MenuHandOver.BillListNo, MenuHandOver.BillOpenMode });
        });
    }
    // InComeCost leads to TFrmIncomeCost, while under NoRule the bill kind SPZZD leads to
    // TFrmJoin. Tags are case sensitive: incomecost finds no window and returns false.
    EXPECT_TRUE(TFrmCreateVoucher::ShowSourceBill(QStringLiteral("InComeCost"), QStringLiteral("YBFYD"), 4));
    EXPECT_TRUE(TFrmCreateVoucher::ShowSourceBill(QStringLiteral("NoRule"), QStringLiteral("SPZZD"), 5));
    EXPECT_FALSE(TFrmCreateVoucher::ShowSourceBill(QStringLiteral("incomecost"), QStringLiteral("YBFYD"), 4));
    db().exec(QStringLiteral("INSERT INTO Voucher (ListType, ListNo, VoucherNo, DebitMoney, ATableName) "
                             "VALUES ('SPZZD', 5, 1, 1, 'NoRule')"));
    {
        TFrmQueryVoucher browser;
        browser.show();
        click(browser.PanListShow);
    }
    // Unregistering comes before the ASSERT, which would leave the test at once and keep handlers
    // that refer to a dead vector.
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmIncomeCost"));
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmJoin"));
    // Two direct calls and one from the browser's button make three; the refused call opened
    // nothing.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].window, QStringLiteral("TFrmIncomeCost"));
    EXPECT_EQ(opened[0].kind, QStringLiteral("YBFYD"));
    EXPECT_EQ(opened[0].listNo, 4);
    EXPECT_EQ(opened[0].mode, 1);
    EXPECT_EQ(opened[1].window, QStringLiteral("TFrmJoin"));
    EXPECT_EQ(opened[1].kind, QStringLiteral("SPZZD"));
    EXPECT_EQ(opened[2].window, QStringLiteral("TFrmJoin"));
    EXPECT_EQ(opened[2].listNo, 5);
}

// With an empty Voucher table the number fields show ten zeros, and paging and opening the bill
// each answer with their own message.
TEST_P(VoucherWindows, BrowserWithoutVouchersShowsZerosAndRefusesToPage)
{
    TFrmQueryVoucher browser;
    browser.show();
    EXPECT_EQ(browser.EdtVoucherNo->text(), QStringLiteral("0000000000"));
    EXPECT_EQ(browser.LabListNo->text(), QStringLiteral("业务号：0000000000"));
    EXPECT_EQ(browser.PanDebitSum->text(), QStringLiteral("￥0.00"));
    EXPECT_EQ(click(browser.PanPre), QStringLiteral("没有凭证可查询！"));
    EXPECT_EQ(click(browser.PanNext), QStringLiteral("没有凭证可查询！"));
    EXPECT_EQ(click(browser.PanListShow), QStringLiteral("没有单据可查询！"));
}

TEST_P(VoucherWindows, BrowserOpenedAtAVoucherPagesByOneAndShowsBothSums)
{
    for (int voucher = 1; voucher <= 20; ++voucher)
        addVoucherRow(voucher, "2024-03-05", "zhang", 10, 0), addVoucherRow(voucher, "2024-03-05", "zhang", 0, 10);
    // Voucher 16 now has 10 debit against 10 + 5 = 15 credit, so a browser that showed one sum in
    // both places would be caught.
    addVoucherRow(16, "2024-03-05", "zhang", 0, 5); // made unbalanced
    TFrmQueryVoucher browser;
    // The mode and the number are set before show(), as opening then loads voucher 17 and keeps
    // that number.
    browser.VoucherOpenMode = 1;
    browser.EdtVoucherNo->setText(QStringLiteral("0000000017"));
    browser.show();
    EXPECT_EQ(browser.EdtVoucherNo->text(), QStringLiteral("0000000017"));
    EXPECT_EQ(browser.MaxVoucherNo, 20);
    click(browser.PanPre);
    EXPECT_EQ(browser.EdtVoucherNo->text(), QStringLiteral("0000000016"));
    EXPECT_EQ(browser.PanDebitSum->text(), QStringLiteral("￥10.00"));
    EXPECT_EQ(browser.PanCreditSum->text(), QStringLiteral("￥15.00"));
    // The amount in words follows the debit sum, 10, and not the credit sum, 15.
    EXPECT_EQ(browser.PanMoneySum->text(), QStringLiteral("  合计：壹拾元整"));
    // Paging starts from the number in the edit field. 20 equals MaxVoucherNo, so Next is refused;
    // 1 is refused by Previous in the same way.
    browser.EdtVoucherNo->setText(QStringLiteral("0000000020"));
    EXPECT_EQ(click(browser.PanNext), QStringLiteral("已到最后一张凭证！"));
    browser.EdtVoucherNo->setText(QStringLiteral("0000000001"));
    EXPECT_EQ(click(browser.PanPre), QStringLiteral("已到第一张凭证！"));
}

TEST_P(VoucherWindows, BrowserShowsASalesVoucherAsAPaperVoucher)
{
    db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES ('C01', '仁和大药房', 1)"));
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('D1', '销售部')"));
    // R1 is the StorageCode addSale writes; without this row the warehouse label would have no
    // name to show.
    db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName) VALUES ('R1', '一号库')"));
    addSale(1);
    ASSERT_TRUE(convert("XSD").ok);
    db().exec(QStringLiteral("UPDATE Voucher SET VoucherTypeCode = '01'"));
    TFrmQueryVoucher browser;
    browser.VoucherOpenMode = 1;
    browser.EdtVoucherNo->setText(QStringLiteral("0000000001"));
    browser.resize(760, 560);
    browser.show();
    EXPECT_EQ(browser.LabListType->text(), QStringLiteral("单据类型：销售单"));
    EXPECT_EQ(browser.EdtVoucherType->text(), QStringLiteral("记账凭证"));
    EXPECT_EQ(browser.LabCorp->text(), QStringLiteral("往来单位：仁和大药房"));
    EXPECT_EQ(browser.LabInOut->text(), QStringLiteral("支付方式：现金"));
    EXPECT_EQ(browser.PanDebitSum->text(), QStringLiteral("￥117.00"));
    EXPECT_EQ(browser.PanCreditSum->text(), QStringLiteral("￥117.00"));
    EXPECT_EQ(browser.DBGridVoucher->model()->rowCount(), 3);
    // Goods and warehouse belong to a single line, so the last of the three lines is made current
    // before its details are asked for.
    browser.DBGridVoucher->setCurrentIndex(browser.DBGridVoucher->model()->index(2, 0));
    browser.ShowLineDetail();
    EXPECT_EQ(browser.LabWare->text(), QStringLiteral("货品：阿莫西林胶囊"));
    EXPECT_EQ(browser.LabStoreRoom->text(), QStringLiteral("仓库：一号库"));
    save(browser, "voucher-browser");
}

// Two windows stand in for two workstations. Ticks are stored in VoucherTick under the computer
// name, so Computer has to be set before a list is loaded or ticked.
TEST_P(VoucherWindows, ClassificationTicksBelongToTheirWorkstation)
{
    for (int voucher = 1; voucher <= 3; ++voucher)
        addVoucherRow(voucher, "2024-03-05", "zhang", 1, 0);
    TFrmUpdateVoucher first;
    first.Computer = QStringLiteral("WS-A");
    first.LoadVoucherList(VoucherListMode::Untyped);
    click(first.PanAll);
    TFrmUpdateVoucher second;
    second.Computer = QStringLiteral("WS-B");
    second.LoadVoucherList(VoucherListMode::Untyped);
    // Loading the list in the second window left the first one's three ticks in place.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM VoucherTick WHERE ComputerName = 'WS-A'")), 3);
    second.DBGridVoucher->setCurrentIndex(second.DBGridVoucher->model()->index(0, 0));
    second.ToggleCurrent();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM VoucherTick WHERE ComputerName = 'WS-B'")), 1);

    second.ComboBoxVoucherType->setCurrentIndex(1);
    click(second.PanUpdate);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VoucherTypeCode FROM Voucher WHERE VoucherNo = 1")).toString(),
        QStringLiteral("02"));
    // Three untyped vouchers less voucher 1 leave two. The count is read from the query in DM that
    // both windows use.
    EXPECT_EQ(DM->QryUpdateVoucher.recordCount(), 2);
    // The first window's ticks still include voucher 1, so its type changes from 02 to 01: the
    // later update wins.
    click(first.PanUpdate);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherTypeCode = '01'")), 3);
    first.LoadVoucherList(VoucherListMode::Untyped);
    EXPECT_EQ(DM->QryUpdateVoucher.recordCount(), 0);
    // Each update used up its own ticks, so neither workstation leaves one behind.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM VoucherTick")), 0);
}

TEST_P(VoucherWindows, FilterRefusesBackwardRangesAndSelectsByNumberAndLister)
{
    TFrmSetVoucherType dialog;
    dialog.show();
    dialog.EdtStartDate->setText(QStringLiteral("2024-03-31"));
    dialog.EdtEndDate->setText(QStringLiteral("2024-03-01"));
    EXPECT_EQ(click(dialog.PanOk), QStringLiteral("起始日期不能大于终止日期！"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The backward dates have to go first, otherwise they would be refused again before the
    // numbers are looked at.
    click(dialog.PanClear);
    dialog.EdtStartNo->setText(QStringLiteral("20"));
    dialog.EdtEndNo->setText(QStringLiteral("10"));
    EXPECT_EQ(click(dialog.PanOk), QStringLiteral("起始凭证号不能大于终止凭证号！"));
    EXPECT_TRUE(dialog.isVisible());

    // Odd numbers go to zhang and even ones to li, ten vouchers each.
    for (int voucher = 1; voucher <= 20; ++voucher)
        addVoucherRow(voucher, "2024-03-05", voucher % 2 ? "zhang" : "li", 1, 0);
    // An empty start leaves the range open below, so 1 to 15 match. The count of 15 also shows
    // that numbers are compared as numbers: as text, 2 to 9 would sort after 15 and drop out.
    dialog.EdtStartNo->clear();
    dialog.EdtEndNo->setText(QStringLiteral("15"));
    click(dialog.PanOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    TFrmUpdateVoucher window;
    window.ApplyFilter(dialog.VoucherFilter);
    EXPECT_EQ(DM->QryUpdateVoucher.recordCount(), 15);
    click(window.PanAll);
    // Select all ticks what the filter lets through, 15 of the 20 vouchers.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM VoucherTick")), 15);

    TFrmSetVoucherType byLister;
    // The blanks are trimmed and 张 is matched as part of the name. It fits 张三 and 张丽, but only
    // zhang has vouchers, hence 10.
    byLister.EdtLister->setText(QStringLiteral(" 张 "));
    ASSERT_TRUE(byLister.BuildVoucherFilter());
    window.ApplyFilter(byLister.VoucherFilter);
    EXPECT_EQ(DM->QryUpdateVoucher.recordCount(), 10);
}

// Googletest expands parameterised tests when the run starts, so the TEST_P further down is
// covered as well.
INSTANTIATE_ON_BOTH_BACKENDS(VoucherWindows);

namespace {

// The colour a grid row is painted with, read one pixel inside its first cell.
QColor RowBackground(QTableView &grid, int row)
{
    // visualRect gives viewport coordinates, so the viewport is grabbed and not the whole grid,
    // whose headers would shift the pixel. The row has to be scrolled into view.
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    return shot.pixelColor(cell.left() + 1, cell.top() + 1);
}

} // namespace

TEST_P(VoucherWindows, TheVoucherWindowsTakeTheSchemeZebraRowsAndNameTheLister)
{
    // The scheme has to be in force before the windows are built, since the checks expect them to
    // open with its colours.
    ApplyColorScheme(0, 2);
    for (int listNo : { 1, 2, 3 })
        addSale(listNo);
    db().exec(QStringLiteral("UPDATE SellFade SET Lister = 'zhang' WHERE ListNo = 3"));
    {
        TFrmCreateVoucher wizard;
        wizard.show();
        EXPECT_EQ(wizard.palette().color(QPalette::Window), ColorPalette[1]);
        wizard.PanNextClick();
        QTableView &grid = *wizard.DBGridVoucher;
        ASSERT_EQ(grid.model()->rowCount(), 3);
        // The click makes row 0 current, so that rows 1 and 2 are painted without the selection
        // colour.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 3)).center());
        // ZebraCellColor counts rows from 1 and the model from 0: model row 1 is zebra row 2.
        EXPECT_EQ(RowBackground(grid, 1), ZebraCellColor(2, false));
        EXPECT_EQ(RowBackground(grid, 2), ZebraCellColor(3, false));
        // If both colours were equal, the two checks above could not tell striped rows from plain
        // ones.
        EXPECT_NE(ZebraCellColor(2, false), ZebraCellColor(3, false));
        EXPECT_EQ(grid.model()->index(2, 5).data().toString(), QStringLiteral("张三")) << "the lister by name";
        const QString number = QStringLiteral("0000000003");
        EXPECT_GT(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(number)) << "the number shows whole";
        save(wizard, "voucher-wizard-scheme");
    }
    // Two lines of one voucher, so that the browser has a second row to read the colour from.
    addVoucherRow(1, "2024-03-05", "zhang", 100, 0);
    addVoucherRow(1, "2024-03-05", "zhang", 0, 100);
    {
        TFrmQueryVoucher browser;
        browser.show();
        EXPECT_EQ(browser.palette().color(QPalette::Window), ColorPalette[1]);
        EXPECT_EQ(browser.LabLister->text(), QStringLiteral("制单：张三"));
        EXPECT_EQ(RowBackground(*browser.DBGridVoucher, 1), ZebraCellColor(2, false));
    }
    {
        TFrmUpdateVoucher classification;
        classification.show();
        EXPECT_EQ(classification.palette().color(QPalette::Window), ColorPalette[1]);
    }
    // Puts the global scheme back. A failed ASSERT skips this line, but SetUp applies the same
    // scheme before the next test.
    ApplyColorScheme(0, 0);
}
