/*
 * Tests the approval, feedback, verification and return notice windows by typing into them,
 * clicking, and comparing the fields with the stored rows. Lookup lists would wait for a user, so
 * the fixture installs a runner that handles them: it copies the rows into listed, lets the next
 * function in picks choose one and confirms it. A test therefore queues a pick before the action
 * that opens a list, and TearDown reports picks that were not used. GspVerifyWindows builds on the
 * same fixture and adds shop details, partners and return bills.
 */
#include "gsp/UntGSPExamApprove.h"
#include "gsp/UntGSPVerifyTest.h"
#include "tests/gsp/GspFixture.h"

#include "core/CodeField.h"
#include "core/KvLookUpDialog.h"
#include "core/KvQuery.h"
#include "core/UntColor.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// ISO text such as 2024-03-05, compared directly with the stored dates. It is the real calendar
// day, not the fixture's LoginDate.
QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// No type is passed here; the record prefix follows from the window class and its kind. For
// TFrmGSPExamApprove, kind 0 gives MEA, 1 gives NMA and 3 gives TFB; for TFrmGSPVerifyTest, kinds
// 0, 1 and 2 give IVT, OVT and BWI.
template <typename Window> std::unique_ptr<Window> openForm(int kind, const char *title)
{
    auto window = std::make_unique<Window>();
    window->GspKind = kind;
    window->GspTitle = QString::fromUtf8(title);
    window->resize(1000, 720);
    window->show();
    return window;
}

// Holds the queue of expected lists and the rows of the last one shown. Each list that opens takes
// one entry from the queue, so a list too many and a list too few both fail the test.
class GspFormWindows : public GspTest
{
protected:
    void SetUp() override
    {
        GspTest::SetUp();
        ApplyColorScheme(0, 0);
        db().exec(QStringLiteral("UPDATE WareFile SET Standard = '0.25g*24粒', Unit = '盒' WHERE WareCode = '01001'"));
        // Stands in for the modal run of a lookup dialog, and its return value is the dialog's
        // result code. The lambda captures this, so it must not stay installed once the fixture is
        // gone.
        SetKvModalRunner([this](QDialog &dialog) {
            EXPECT_FALSE(picks.isEmpty()) << "a list opened that the test did not expect";
            // EXPECT_FALSE records the failure but does not leave the function, so an empty queue
            // has to be turned away here before takeFirst() is reached.
            if (picks.isEmpty())
                return int(QDialog::Rejected);
            dialog.show();
            // A cast to a reference throws std::bad_cast when some other dialog arrives, so an
            // unexpected type cannot pass unnoticed.
            auto &list = dynamic_cast<TFormLookUpDialog &>(dialog);
            // A list that opens in its often-used mode is switched over before its rows are read,
            // so that the pick chooses from what is shown after the switch.
            if (list.OftenMode())
                list.PanAllClick();
            // The pick leaves the queue before it runs, so it serves exactly one list. The rows of
            // the previous list are dropped as well, which is why listed describes only the latest
            // one.
            const auto pick = picks.takeFirst();
            listed.clear();
            for (int row = 0; row < list.DsLookUp->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < list.DsLookUp->columnCount(); ++column)
                    cells << list.CellText(row, column);
                listed << cells;
            }
            // A negative row means that nothing suitable was found, and the dialog ends as if it
            // had been cancelled.
            const int row = pick(listed);
            if (row < 0)
                return int(QDialog::Rejected);
            // The chosen row has to be the current one before the confirm click, because the click
            // is not told which row is meant.
            list.DBGridLookUp->setCurrentIndex(list.DsLookUp->index(row, 0));
            list.PanConfirmClick();
            return list.result();
        });
    }
    void TearDown() override
    {
        // The runner is removed first because it points into this object; the base class takes
        // down the data module and database last.
        SetKvModalRunner({});
        EXPECT_TRUE(picks.isEmpty()) << "an expected list never opened";
        GspTest::TearDown();
    }
    // The next list picks the first row whose cells hold all of texts.
    void pickRowWith(QStringList texts)
    {
        // The texts are captured by value, since the function runs only later, when the list opens
        // and the argument is long gone.
        picks.append([texts](const QList<QStringList> &rows) {
            for (int row = 0; row < rows.size(); ++row) {
                bool all = true;
                // contains() compares whole cells, so 12 matches a cell that reads 12 but not one
                // that reads 0000000012. If several rows fit, the first one wins.
                for (const QString &text : texts)
                    all = all && rows.at(row).contains(text);
                if (all)
                    return row;
            }
            // The failure names the wanted texts, and the -1 below makes the runner cancel the
            // dialog instead of confirming a wrong row.
            ADD_FAILURE() << "no listed row holds " << texts.join(QLatin1Char(' ')).toStdString();
            return -1;
        });
    }
    // One column of the last list shown, for checking what was offered and not only what was
    // picked. A row that is too short gives an empty text.
    QStringList listedColumn(int column) const
    {
        QStringList cells;
        for (const QStringList &row : listed)
            cells << row.value(column);
        return cells;
    }

    // One function for each expected list, in the order of opening. It receives the rows as text
    // and returns a row index, or a negative number to cancel.
    QList<std::function<int(const QList<QStringList> &)>> picks;
    // Cell texts of the latest list, filled by the runner just before the pick is asked and kept
    // for the test to inspect.
    QList<QStringList> listed;
};

// Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
void grab(QWidget &window, const char *name)
{
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The loss amount is derived from two fields, so the test empties and refills each factor in turn
// before it saves and then loads the record.
TEST_P(GspFormWindows, TheLossAmountIsQuantityTimesUnitPriceAndRecomputedOnLoad)
{
    auto window = openForm<TFrmGSPExamApprove>(1, "不合格商品报损审批表");
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("NMA0000000001"));
    window->EnterText(QStringLiteral("CorpName"), QStringLiteral("城东药库"));
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01001"));
    EXPECT_EQ(window->Edit(QStringLiteral("WareCode"))->text(), QStringLiteral("阿莫西林胶囊"));
    // The retail price of 4.2 is proposed as unit price and shown with the two decimals set by the
    // fixture.
    EXPECT_EQ(window->Edit(QStringLiteral("StockPay"))->text(), QStringLiteral("4.20")) << "the retail price";
    EXPECT_EQ(window->Edit(QStringLiteral("ValidDate"))->text(), QStringLiteral("24个月"));
    // The quantity is still missing, and a price alone gives an empty amount rather than zero.
    EXPECT_EQ(window->Edit(QStringLiteral("NormalOutPay"))->text(), QString());
    window->EnterText(QStringLiteral("WareNumb"), QStringLiteral("3"));
    window->EnterText(QStringLiteral("StockPay"), QStringLiteral("2.5"));
    // 3 times 2.5 gives 7.50. The field is disabled as well, so the amount changes only through
    // its factors.
    EXPECT_EQ(window->Edit(QStringLiteral("NormalOutPay"))->text(), QStringLiteral("7.50"));
    EXPECT_FALSE(window->Edit(QStringLiteral("NormalOutPay"))->isEnabled());
    // Without a price the amount must go empty and not keep the earlier 7.50; the same is tried
    // with the quantity below.
    window->EnterText(QStringLiteral("StockPay"), QString());
    EXPECT_EQ(window->Edit(QStringLiteral("NormalOutPay"))->text(), QString());
    window->EnterText(QStringLiteral("StockPay"), QStringLiteral("2.5"));
    window->EnterText(QStringLiteral("WareNumb"), QString());
    EXPECT_EQ(window->Edit(QStringLiteral("NormalOutPay"))->text(), QString());
    window->EnterText(QStringLiteral("WareNumb"), QStringLiteral("3"));
    window->EnterText(QStringLiteral("ApplyCause"), QStringLiteral("胶囊受潮粘连，检验不合格（附检验报告）"));
    window->EnterText(QStringLiteral("LossType"), QStringLiteral("质量报损"));
    window->EnterText(QStringLiteral("BatchNumb"), QStringLiteral("230815"));
    window->EnterText(QStringLiteral("StorageManSign"), QStringLiteral("王立"));
    window->EnterText(QStringLiteral("PersonSign"), QStringLiteral("张敏"));
    window->EnterText(QStringLiteral("MassIdea"), QStringLiteral("同意报损，按不合格品销毁"));
    grab(*window, "gsp-loss-approval");
    window->ClickAdd();
    // The columns are read as numbers, so this checks the stored values apart from the two-decimal
    // display.
    const auto rows = db().select(QStringLiteral("SELECT WareNumb, StockPay, NormalOutPay, GspType FROM sExamApprove"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows.front().value(0).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(rows.front().value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(rows.front().value(2).toDouble(), 7.5);
    EXPECT_EQ(rows.front().value(3).toString(), QStringLiteral("NMA"));

    // The stored amount is never read: a loaded record shows it recomputed.
    db().exec(QStringLiteral("UPDATE sExamApprove SET NormalOutPay = 99"));
    window->LoadRecord(QStringLiteral("NMA0000000001"), 0);
    EXPECT_EQ(window->State(), GspState::Viewing);
    EXPECT_EQ(window->Edit(QStringLiteral("StockPay"))->text(), QStringLiteral("2.50"));
    // Again 3 times 2.5; showing 99 here would mean that the planted column had been read.
    EXPECT_EQ(window->Edit(QStringLiteral("NormalOutPay"))->text(), QStringLiteral("7.50"));
}

// A new record takes its shelf-life text from the ware, while a stored one keeps its own text
// through loading and through a change of ware.
TEST_P(GspFormWindows, ANewApprovalProposesTheShelfLifeALoadedOneKeepsItsText)
{
    auto window = openForm<TFrmGSPExamApprove>(0, "商品经营审批表");
    answer({ 1 });
    window->ClickAdd();
    // The whole list is compared, so exactly one prompt may have appeared; the count below shows
    // that the refused click stored nothing.
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("请您输入货品编码！") });
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sExamApprove")).toInt(), 0);
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01001"));
    EXPECT_EQ(window->Edit(QStringLiteral("WareCode"))->text(), QStringLiteral("01001")) << "the code stays shown";
    EXPECT_EQ(window->Edit(QStringLiteral("WareName"))->text(), QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(window->Edit(QStringLiteral("ValidDate"))->text(), QStringLiteral("24个月"));
    window->EnterText(QStringLiteral("TradePrice"), QStringLiteral("5"));
    window->ClickAdd();
    // A text that could not come from the ware: its UsefulLife of 24 gives 24个月. Seeing 两年 after
    // the load therefore proves that the stored text is shown.
    db().exec(QStringLiteral("UPDATE sExamApprove SET ValidDate = '两年' WHERE GspNo = 'MEA0000000001'"));
    window->LoadRecord(QStringLiteral("MEA0000000001"), 0);
    EXPECT_EQ(window->Edit(QStringLiteral("ValidDate"))->text(), QStringLiteral("两年"));
    EXPECT_EQ(window->Edit(QStringLiteral("TradePrice"))->text(), QStringLiteral("5.00"));
    window->ClickEdit();
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01002"));
    // The newly typed ware has a UsefulLife of 36, so a fresh proposal would have put 36个月 here.
    EXPECT_EQ(window->Edit(QStringLiteral("ValidDate"))->text(), QStringLiteral("两年"));
    window->ClickEdit();
    const auto rows = db().select(QStringLiteral("SELECT WareCode, ValidDate, SendFlag FROM sExamApprove"));
    // Still one row, so the edit changed the stored record instead of adding another.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("01002"));
    EXPECT_EQ(rows.front().value(1).toString(), QStringLiteral("两年"));
    EXPECT_EQ(rows.front().value(2).toInt(), 0);
}

TEST_P(GspFormWindows, ATransferFeedbackNeedsItsContentAndStoresLevelA)
{
    auto window = openForm<TFrmGSPExamApprove>(3, "信息传递反馈单");
    // A new feedback starts at level A without any input; the first record is saved with that
    // preset to show that it is stored too.
    EXPECT_EQ(window->FieldText(QStringLiteral("InforLevel")), QStringLiteral("A"));
    answer({ 1 });
    window->ClickOk();
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("请您输入信息内容及要求！") });
    // A refused ClickOk must leave the window open, or the text typed so far would be lost.
    EXPECT_TRUE(window->isVisible());
    window->EnterText(QStringLiteral("InforContent"), QStringLiteral("近期到货的维生素C片外包装破损率偏高"));
    window->EnterText(QStringLiteral("PersonnelCode"), QStringLiteral("P01"));
    window->ClickAdd();
    window->EnterText(QStringLiteral("InforContent"), QStringLiteral("第二条"));
    window->EnterText(QStringLiteral("InforLevel"), QStringLiteral("C"));
    window->ClickAdd();
    const auto rows
        = db().select(QStringLiteral("SELECT GspNo, InforLevel, PersonnelCode FROM sTransferFeedback ORDER BY GspNo"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0).value(1).toString(), QStringLiteral("A"));
    EXPECT_EQ(rows.at(0).value(2).toString(), QStringLiteral("P01"));
    EXPECT_EQ(rows.at(1).value(1).toString(), QStringLiteral("C"));
    // The second record is loaded because its level C differs from the preset A, so the value must
    // have come from the row.
    window->LoadRecord(QStringLiteral("TFB0000000002"), 0);
    EXPECT_EQ(window->FieldText(QStringLiteral("InforLevel")), QStringLiteral("C"));
}

TEST_P(GspFormWindows, DeletingAsksAndRemovesOnlyThatKindNumberAndShop)
{
    // Four rows that differ in one part of the key each: against the first, the second has another
    // kind, the third another shop and the fourth another number. A delete that leaves out one of
    // these conditions would remove a second row.
    for (const char *row : { "('MEA', 'MEA0000000001', 0)", "('NMA', 'MEA0000000001', 0)",
             "('MEA', 'MEA0000000001', 1)", "('MEA', 'MEA0000000002', 0)" })
        db().exec(
            QStringLiteral("INSERT INTO sExamApprove (GspType, GspNo, UnitSign) VALUES ") + QString::fromLatin1(row));
    db().exec(QStringLiteral("UPDATE sExamApprove SET WareCode = '01001', HappenDate = '2024-02-01'"));
    auto window = openForm<TFrmGSPExamApprove>(0, "商品经营审批表");
    window->LoadRecord(QStringLiteral("MEA0000000001"), 0);
    // Answer 2 declines the prompt: all four rows stay and the record is still being viewed.
    answer({ 2 });
    window->ClickDel();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sExamApprove")).toInt(), 4);
    EXPECT_EQ(window->State(), GspState::Viewing);
    answer({ 1 });
    window->ClickDel();
    // Index 1 is the second prompt, because the declined one was shown first and the texts
    // accumulate.
    EXPECT_EQ(shownTexts().value(1), QStringLiteral("您真的决定删除这条记录吗？"));
    // Kind, number and shop are joined into one text for each row, so MEA, MEA0000000001 and shop
    // 1 give MEAMEA00000000011, and the ordering makes the comparison stable.
    const auto rows = db().select(
        QStringLiteral("SELECT GspType || GspNo || CAST(UnitSign AS VARCHAR(4)) FROM sExamApprove ORDER BY 1"));
    QStringList left;
    for (const auto &row : rows)
        left << row.value(0).toString();
    EXPECT_EQ(left,
        (QStringList { QStringLiteral("MEAMEA00000000011"), QStringLiteral("MEAMEA00000000020"),
            QStringLiteral("NMAMEA00000000010") }));
    EXPECT_EQ(window->State(), GspState::New);
    // MEA0000000002 is still stored for this shop, so the next number is 3 and the deleted number
    // 1 is not given out again.
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("MEA0000000003"));
    // A picked record deleted meanwhile leaves the window as it was.
    window->EnterText(QStringLiteral("CorpName"), QStringLiteral("省医药公司"));
    window->LoadRecord(QStringLiteral("MEA0000000001"), 0);
    EXPECT_EQ(window->State(), GspState::New);
    EXPECT_EQ(window->CurrentNumber(), QStringLiteral("MEA0000000003"));
    // This text was typed but not saved; it would be gone if the failed load had cleared the form
    // first.
    EXPECT_EQ(window->FieldText(QStringLiteral("CorpName")), QStringLiteral("省医药公司"));
}

// Only the first of the three rows matches both the window's kind and shop 0. The second has
// another kind and the third another shop, and both name ware 01002, so either one slipping
// through would show up.
TEST_P(GspFormWindows, OftenUsedListsHoldWhatTheKindsRecordsOfTheShopName)
{
    db().exec(QStringLiteral("INSERT INTO sExamApprove (GspType, GspNo, UnitSign, WareCode) VALUES "
                             "('MEA', 'MEA0000000001', 0, '01001'), ('NMA', 'NMA0000000001', 0, '01002'), "
                             "('MEA', 'MEA0000000001', 1, '01002')"));
    auto window = openForm<TFrmGSPExamApprove>(0, "商品经营审批表");
    const CodeLookup &lookup = window->CodeField(QStringLiteral("WareCode"))->lookup();
    // The often part is appended to the base statement and its parameters are appended in the same
    // order, because the placeholders are filled by position.
    const auto rows = db().select(lookup.baseSql + lookup.often, lookup.baseParams + lookup.oftenParams);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(QStringLiteral("WareCode")).toString(), QStringLiteral("01001"));
}

// Adds two partners and two return bills to the form fixture. Both bills carry the number 12 but
// belong to different shops and customers, so a window that goes by the number alone would pick up
// the wrong data.
class GspVerifyWindows : public GspFormWindows
{
protected:
    void SetUp() override
    {
        GspFormWindows::SetUp();
        // These globals must be set before a window opens, because a new import application shows
        // the name and phone at once.
        ShopFullName = QStringLiteral("仁和医药总店");
        ShopAddress = QStringLiteral("人民路1号");
        ShopPhone = QStringLiteral("0311-1234567");
        // C01 has DealerFlag 0 and C02 has 1, while the update below makes both of them customers.
        // Only C02 is therefore accepted where a supplier is asked for.
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag, DealerFlag) VALUES "
                                 "('C01', '康宁诊所', 1, 0), ('C02', '安泰药房', 1, 1)"));
        db().exec(QStringLiteral("UPDATE CorpFile SET CustomerFlag = 1"));
        // The same ware appears on two lines of this bill, so its returned quantity is 3 + 2 = 5.
        addReturnLine(0, 12, "C01", "P01", "01001", 3);
        addReturnLine(0, 12, "C01", "P01", "01001", 2);
        addReturnLine(0, 12, "C01", "P01", "01002", 1);
        addReturnLine(1, 12, "C02", "P02", "01002", 7);
    }
    // Inserts one line of a return bill; calls with the same shop and number add lines to the same
    // bill. The values follow the order of the placeholders, so the shop is passed first but bound
    // last.
    void addReturnLine(int shop, int number, const char *unit, const char *clerk, const char *ware, double numb)
    {
        db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, Clerk, WareCode, Numb, "
                                 "Lsbz, UnitSign) VALUES ('XSTHD', ?, '2024-03-05', ?, ?, ?, ?, 1, ?)"),
            { number, QString::fromLatin1(unit), QString::fromLatin1(clerk), QString::fromLatin1(ware), numb, shop });
    }
};

TEST_P(GspVerifyWindows, AnImportApplicationStoresTheHeadStoreAndToday)
{
    auto window = openForm<TFrmGSPVerifyTest>(0, "购入进口药品验证申请表");
    EXPECT_EQ(window->Edit(QStringLiteral("VerifyUnit"))->text(), QStringLiteral("仁和医药总店"));
    EXPECT_EQ(window->Edit(QStringLiteral("ShopPhone"))->text(), QStringLiteral("0311-1234567"));
    // The refusal for the missing drug raises one prompt, which needs its answer in advance.
    answer({ 1 });
    window->ClickAdd();
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("请您输入药品编码！") });
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01001"));
    window->EnterText(QStringLiteral("CorpCode"), QStringLiteral("C01"));
    // C01 exists in the partner file but is not flagged as a dealer, so the supplier field drops
    // the code as if it were unknown.
    EXPECT_EQ(window->FieldText(QStringLiteral("CorpCode")), QString()) << "a customer is no supplier";
    window->EnterText(QStringLiteral("CorpCode"), QStringLiteral("C02"));
    window->ClickAdd();
    // After saving, the window stands on a new application, and that one proposes the head store's
    // name again.
    EXPECT_EQ(window->Edit(QStringLiteral("VerifyUnit"))->text(), QStringLiteral("仁和医药总店"));
    const auto rows = db().select(QStringLiteral("SELECT VerifyUnit, GiveDate, CorpCode, GspType FROM sVerifyTest"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("仁和医药总店"));
    // The giving date was not entered; the window supplied the current day.
    EXPECT_EQ(rows.front().value(1).toString(), today());
    EXPECT_EQ(rows.front().value(2).toString(), QStringLiteral("C02"));
    EXPECT_EQ(rows.front().value(3).toString(), QStringLiteral("IVT"));

    // An edit dates the application and its giving anew.
    db().exec(QStringLiteral("UPDATE sVerifyTest SET GiveDate = '2024-01-02', HappenDate = '2024-01-02'"));
    window->LoadRecord(QStringLiteral("IVT0000000001"), 0);
    window->ClickEdit();
    window->EnterText(QStringLiteral("Remark"), QStringLiteral("海关检验合格"));
    window->ClickEdit();
    // The three columns are joined so that one comparison covers them: both dates must have moved
    // from 2024-01-02 to today, followed by the new remark.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GiveDate || HappenDate || Remark FROM sVerifyTest")).toString(),
        today() + today() + QStringLiteral("海关检验合格"));
}

TEST_P(GspVerifyWindows, AnOutOfTownApplicationStoresEmptyImportColumns)
{
    auto window = openForm<TFrmGSPVerifyTest>(1, "购入外地药品验证申请表");
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01002"));
    window->ClickOk();
    // A comparison with NULL is never true in SQL, so a count of 1 proves that these columns hold
    // empty strings. VerifyUnit is among them, although the import kind fills it with the store's
    // name.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sVerifyTest WHERE GspType = 'OVT' AND CorpCode = '' "
                                         "AND RegName = '' AND ReportBook = '' AND VerifyUnit = ''"))
                  .toInt(),
        1);
}

// Walks through a notice made from a bill: the pick fills the head, the ware list offers only that
// bill's wares, and the notice survives loading and editing. The second half repeats the pick with
// the branch's bill of the same number.
TEST_P(GspVerifyWindows, APickedReturnBillFillsTheNoticeFromItsOwnShop)
{
    auto window = openForm<TFrmGSPVerifyTest>(2, "销售退货通知单");
    // Two bills numbered 12 are stored, so the customer code is what tells them apart in the list.
    pickRowWith({ QStringLiteral("12"), QStringLiteral("C01") });
    window->PickReturnBill();
    // The bill number 12 is shown padded with zeros to ten digits.
    EXPECT_EQ(window->Edit(QStringLiteral("ListNo"))->text(), QStringLiteral("0000000012"));
    EXPECT_EQ(window->Edit(QStringLiteral("UnitCode"))->text(), QStringLiteral("康宁诊所"));
    // FieldText() gives the code that is stored, while the edit itself shows the name belonging to
    // it.
    EXPECT_EQ(window->FieldText(QStringLiteral("WritePerson")), QStringLiteral("P01"));
    EXPECT_EQ(window->Edit(QStringLiteral("WritePerson"))->text(), QStringLiteral("张敏"));
    pickRowWith({ QStringLiteral("01001") });
    window->CodeField(QStringLiteral("WareCode"))->openLookup();
    // The bill has three lines but only two wares; 01001 is offered once, and its quantity is the
    // sum of its lines, 3 + 2 = 5.00.
    EXPECT_EQ(listedColumn(0), (QStringList { QStringLiteral("01001"), QStringLiteral("01002") }));
    EXPECT_EQ(window->Edit(QStringLiteral("WareNumb"))->text(), QStringLiteral("5.00"));
    window->ClickAdd();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ListNo || UnitCode || WritePerson FROM sBackWareInform")).toString(),
        QStringLiteral("0000000012C01P01"));
    // A customer that is no supplier stays the requesting unit of the stored notice.
    window->LoadRecord(QStringLiteral("BWI0000000001"), 0);
    EXPECT_EQ(window->Edit(QStringLiteral("UnitCode"))->text(), QStringLiteral("康宁诊所"));
    // The edit is opened and stored without any change, so the bill number, unit and shop must
    // come out exactly as they went in.
    window->ClickEdit();
    window->ClickEdit();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ListNo || UnitCode || CAST(UnitSign AS VARCHAR(4)) FROM "
                                         "sBackWareInform"))
                  .toString(),
        QStringLiteral("0000000012C010"));
    window->ClickAdd();

    // The branch's bill 12 is another bill.
    pickRowWith({ QStringLiteral("12"), QStringLiteral("C02") });
    window->PickReturnBill();
    // The working shop is still 0; the window remembers the shop of the picked bill separately,
    // and the ware list and quantity below depend on it.
    EXPECT_EQ(window->PickedBillShop(), 1);
    EXPECT_EQ(window->Edit(QStringLiteral("UnitCode"))->text(), QStringLiteral("安泰药房"));
    EXPECT_EQ(window->Edit(QStringLiteral("WritePerson"))->text(), QStringLiteral("李强"));
    pickRowWith({ QStringLiteral("01002") });
    window->CodeField(QStringLiteral("WareCode"))->openLookup();
    // Shop 0's bill 12 also holds 01002, with quantity 1. Seeing this ware alone with 7.00 shows
    // that the lines came from the branch's bill.
    EXPECT_EQ(listedColumn(0), QStringList { QStringLiteral("01002") });
    EXPECT_EQ(window->Edit(QStringLiteral("WareNumb"))->text(), QStringLiteral("7.00"));
}

TEST_P(GspVerifyWindows, AnotherRequestingUnitUntiesTheNoticeFromItsBill)
{
    auto window = openForm<TFrmGSPVerifyTest>(2, "销售退货通知单");
    pickRowWith({ QStringLiteral("12"), QStringLiteral("C01") });
    window->PickReturnBill();
    // Typing the code gives the same summed quantity of 5.00 as choosing the ware from the list.
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01001"));
    EXPECT_EQ(window->Edit(QStringLiteral("WareNumb"))->text(), QStringLiteral("5.00"));
    pickRowWith({ QStringLiteral("C02") });
    window->CodeField(QStringLiteral("UnitCode"))->openLookup();
    // The bill belongs to C01, so choosing C02 as the unit cuts the tie. Number, clerk and ware
    // came from or depended on the bill and are cleared with it; the newly chosen unit stays.
    EXPECT_FALSE(window->BillPicked());
    EXPECT_EQ(window->Edit(QStringLiteral("ListNo"))->text(), QString());
    EXPECT_EQ(window->FieldText(QStringLiteral("WritePerson")), QString());
    EXPECT_EQ(window->FieldText(QStringLiteral("WareCode")), QString());
    EXPECT_EQ(window->FieldText(QStringLiteral("UnitCode")), QStringLiteral("C02"));
    // With no bill tied to the notice, a ware can be entered freely and the notice is saved
    // without a bill number.
    window->EnterText(QStringLiteral("WareCode"), QStringLiteral("01002"));
    window->ClickAdd();
    const auto rows = db().select(QStringLiteral("SELECT ListNo, UnitCode FROM sBackWareInform"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QString());
    EXPECT_EQ(rows.front().value(1).toString(), QStringLiteral("C02"));
}

TEST_P(GspVerifyWindows, ATypedBillNumberNamesABillOfTheWorkingShop)
{
    // Set before the window opens, so that the typed number is looked up in the branch; the base
    // fixture's TearDown puts it back to 0.
    CurrentUnitSign = 1;
    auto window = openForm<TFrmGSPVerifyTest>(2, "销售退货通知单");
    window->EnterText(QStringLiteral("ListNo"), QStringLiteral("12"));
    EXPECT_EQ(window->Edit(QStringLiteral("ListNo"))->text(), QStringLiteral("0000000012"));
    // Bill 12 of shop 1 belongs to C02; a lookup in shop 0 would have given C01.
    EXPECT_EQ(window->FieldText(QStringLiteral("UnitCode")), QStringLiteral("C02"));
    EXPECT_TRUE(window->BillPicked());
    // No bill 99 exists, so the typed number is cleared together with the unit taken from the
    // previous bill, and the window no longer counts a bill as picked.
    window->EnterText(QStringLiteral("ListNo"), QStringLiteral("99"));
    EXPECT_EQ(window->Edit(QStringLiteral("ListNo"))->text(), QString());
    EXPECT_EQ(window->FieldText(QStringLiteral("UnitCode")), QString());
    EXPECT_FALSE(window->BillPicked());
}

TEST_P(GspVerifyWindows, SendersAndHandlersComeFromTheWorkingShopsActiveStaff)
{
    // P02 moves to the branch and P03 is added with StopFlag set, which leaves P01 as the only
    // person to offer in shop 0.
    db().exec(QStringLiteral("UPDATE PersonnelFile SET EnterpriseID = 1 WHERE PersonnelCode = 'P02'"));
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, Sex, StopFlag) VALUES ('P03', "
                             "'赵刚', 0, 1)"));
    auto window = openForm<TFrmGSPVerifyTest>(0, "购入进口药品验证申请表");
    const CodeLookup &lookup = window->CodeField(QStringLiteral("GivePerson"))->lookup();
    const auto rows = db().select(lookup.baseSql, lookup.baseParams);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(QStringLiteral("PersonnelCode")).toString(), QStringLiteral("P01"));
    const CodeLookup &often = window->CodeField(QStringLiteral("AcceptPerson"))->lookup();
    // Only checks that the often-used statement runs on each backend with its joined parameters;
    // no applications are stored, so the rows themselves say nothing.
    EXPECT_NO_THROW(db().select(often.baseSql + often.often, often.baseParams + often.oftenParams));
}

INSTANTIATE_ON_BOTH_BACKENDS(GspFormWindows);
// The derived fixture is a test suite of its own and does not inherit the instantiation of
// GspFormWindows.
INSTANTIATE_ON_BOTH_BACKENDS(GspVerifyWindows);

} // namespace
