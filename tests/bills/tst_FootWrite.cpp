/*
 * Runs the TFrmFootWrite dialog in four of its modes: 0 stores a partner's limits, 1 and 2 write
 * settlement numbers, and 5 edits the summary of a reversal. A test fills the dialog's public
 * fields, shows it, clicks PanOk or PanCancel, and then reads back the tables or the dialog's own
 * fields. The seeded rows belong to two workstations, which shows whether a write stays with one
 * ComputerName or reaches both. FormMode and MoneyLen are settings outside the dialog that change
 * what it compares and how it formats money, so they have to be set before the step that depends
 * on them.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/UntFootWrite.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace billwindows;

namespace {

class FootWriteTest : public BillWindowTest
{
protected:
    void SetUp() override
    {
        // IF NOT EXISTS keeps an existing table with its rows, and the tests compare complete row
        // lists. The seeding below therefore counts on both tables starting empty.
        BillWindowTest::SetUp();
        // The partner-ledger result rows of the queries subsystem, as far as
        // the dialog writes them.
        db().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ComeGoList (UnitSign INTEGER, ListType VARCHAR(10), "
                                 "ListNo INTEGER, FootNo VARCHAR(12), WlSign VARCHAR(1), SelectedSign SMALLINT, "
                                 "UnitCode VARCHAR(24), ComputerName VARCHAR(60))"));
        db().exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS ComeGoAssay (UnitCode VARCHAR(24), AccountRec NUMERIC(19,4), "
                           "AccountPay NUMERIC(19,4), RecUpLim NUMERIC(19,4), PayUpLim NUMERIC(19,4), "
                           "RecFull SMALLINT, PayFull SMALLINT, ComputerName VARCHAR(60))"));
        db().exec(QStringLiteral(
            "INSERT INTO ComeGoList (UnitSign, ListType, ListNo, FootNo, WlSign, SelectedSign, "
            "UnitCode, ComputerName) VALUES "
            "(0, 'XSD', 1, 'F1', '1', 1, 'C01', 'TESTPC'), (0, 'XSD', 2, '', '1', 1, 'C01', 'TESTPC'), "
            "(0, 'JHD', 3, 'P7', '2', 0, 'S01', 'TESTPC'), (0, 'XSD', 4, '', '1', 1, 'C01', 'OTHERPC')"));
        // Both rows start at 5, a value that no test stores, so a row that was missed cannot pass
        // as updated.
        db().exec(QStringLiteral("INSERT INTO ComeGoAssay (UnitCode, RecUpLim, PayUpLim, ComputerName) VALUES "
                                 "('C01', 5, 5, 'TESTPC'), ('C01', 5, 5, 'OTHERPC')"));
        FormMode = 3; // the receivable reconciliation
    }

    // The constructor takes no arguments, so mode and texts must be in place before show(). What a
    // text means depends on the mode: in mode 0 the first two are the limits and the fourth is the
    // partner code, in mode 1 they are the number and the bill type, and in mode 5 they are date,
    // type and number.
    std::unique_ptr<TFrmFootWrite> open(int mode, const QString &text1 = {}, const QString &text2 = {},
        const QString &text3 = {}, const QString &text4 = {}, int listNo = 0)
    {
        auto dialog = std::make_unique<TFrmFootWrite>();
        dialog->FootWriteMode = mode;
        dialog->FootWriteText1 = text1;
        dialog->FootWriteText2 = text2;
        dialog->FootWriteText3 = text3;
        dialog->FootWriteText4 = text4;
        dialog->FootWriteListNo = listNo;
        dialog->show();
        return dialog;
    }

    // Returns the numbers in ListNo order, so a result is compared by position. A line without a
    // number stays in the list as an empty string.
    QStringList footNumbers(const char *computer = "TESTPC")
    {
        QStringList numbers;
        for (const auto &row : db().select(QStringLiteral("SELECT FootNo FROM ComeGoList WHERE ComputerName = ? "
                                                          "ORDER BY ListNo"),
                 { QString::fromLatin1(computer) }))
            numbers << row.value(0).toString();
        return numbers;
    }
};

} // namespace

TEST_P(FootWriteTest, LimitsShowNoLimitAsZeroAndStoreAnEmptyLimitAsZero)
{
    // The text for "no limit" is not a number and appears as 0.00, while 1500 gets its two
    // decimals.
    auto dialog = open(0, QStringLiteral("不限制"), QStringLiteral("1500"), {}, QStringLiteral("C01"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置往来限额"));
    EXPECT_FALSE(dialog->Panel2->isVisible());
    EXPECT_TRUE(dialog->Panel3->isVisible());
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog->Edit3->text(), QStringLiteral("1500.00"));
    dialog->Edit2->setText(QStringLiteral("800.5"));
    dialog->Edit3->clear();
    dialog->PanOk->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Sorting by ComputerName puts OTHERPC in rows[0] and TESTPC, the workstation in use, in
    // rows[1].
    const auto rows
        = db().select(QStringLiteral("SELECT RecUpLim, PayUpLim, ComputerName FROM ComeGoAssay ORDER BY ComputerName"));
    EXPECT_EQ(
        platform::Currency::fromVariant(rows[1].value(0)), platform::Currency::fromString(QStringLiteral("800.5")));
    EXPECT_EQ(platform::Currency::fromVariant(rows[1].value(1)), platform::Currency());
    EXPECT_EQ(
        platform::Currency::fromVariant(rows[0].value(0)), platform::Currency::fromString(QStringLiteral("800.5")))
        << "another workstation's rows show the partner's limit too";
    // The limit is also kept in ComeGoLimit by partner code, apart from the result rows of a
    // workstation.
    EXPECT_EQ(platform::Currency::fromVariant(
                  db().scalar(QStringLiteral("SELECT RecUpLim FROM ComeGoLimit WHERE UnitCode = 'C01'"))),
        platform::Currency::fromString(QStringLiteral("800.5")));
}

TEST_P(FootWriteTest, LimitsFollowTheMoneyDecimalsAsShownAndAsTyped)
{
    // With three decimals 1500 must read 1500.000. The value is set before the dialog opens
    // because the first texts are formatted on opening.
    MoneyLen = 3;
    auto dialog = open(0, QStringLiteral("1500"), QStringLiteral("不限制"), {}, QStringLiteral("C01"));
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("1500.000"));
    EXPECT_EQ(dialog->Edit3->text(), QStringLiteral("0.000"));
    // Tab moves the focus reliably only in an active window, and the typed amount is checked in
    // its formatted form after the field has been left.
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->Edit2->setFocus();
    // Selecting the old text makes the typed 12.5 replace 1500.000 instead of being inserted into
    // it.
    dialog->Edit2->selectAll();
    QTest::keyClicks(dialog->Edit2, QStringLiteral("12.5"));
    QTest::keyClick(dialog->Edit2, Qt::Key_Tab);
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("12.500"));
    // Puts back the two decimals that the other tests expect in their texts.
    MoneyLen = 2;
}

TEST_P(FootWriteTest, SettlementNumbersOfOneLineAndOfTheTickedLines)
{
    {
        // Mode 1 addresses a single line by type and number, here XSD 1, which already carries F1.
        auto dialog = open(1, QStringLiteral("F1"), QStringLiteral("XSD"), {}, {}, 1);
        EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("F1"));
        EXPECT_EQ(dialog->Label1->text(), QStringLiteral("当前行的结算号修改为："));
        dialog->PanOk->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << "an unchanged number writes nothing";
        EXPECT_EQ(footNumbers(), (QStringList { QStringLiteral("F1"), QString(), QStringLiteral("P7") }));
    }
    {
        auto dialog = open(2);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("手工调整"));
        EXPECT_EQ(dialog->Label1->text(), QStringLiteral("结果符合勾对条件，请输入结算号："));
        dialog->Edit1->setText(QStringLiteral("F1"));
        answer(1);
        dialog->PanOk->click();
        EXPECT_EQ(shownMessages().last(), QStringLiteral("对不起，您输入的结算号重复！请重新输入！"));
        EXPECT_TRUE(dialog->isVisible());
        // Only the receivable lines are compared while the receivables are reconciled.
        dialog->Edit1->setText(QStringLiteral("P7"));
        dialog->PanOk->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(footNumbers(), (QStringList { QStringLiteral("P7"), QStringLiteral("P7"), QStringLiteral("P7") }));
    // The line of OTHERPC is ticked too and still has no number, so this write is limited to the
    // own workstation.
    EXPECT_EQ(footNumbers("OTHERPC"), QStringList { QString() });
}

TEST_P(FootWriteTest, ReversalProposesItsSummaryAndHandsTheEditedOneBack)
{
    auto dialog = open(5, QStringLiteral("2005-03-01"), QStringLiteral("JHD"), QStringLiteral("12"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("红字反冲"));
    EXPECT_TRUE(dialog->Panel4->isVisible());
    // The proposal is built from the three texts: the date as given, 12 padded to ten digits, and
    // JHD turned into the name of the bill.
    EXPECT_EQ(dialog->Edit4->text(), QStringLiteral("红字反冲2005-03-01的0000000012号进货单"));
    // The blanks at both ends are there to show that the summary is trimmed before it is handed
    // back in FootWriteText4.
    dialog->Edit4->setText(QStringLiteral("  冲销错开的进货单 "));
    dialog->PanOk->click();
    EXPECT_EQ(dialog->FootWriteText4, QStringLiteral("冲销错开的进货单"));
    auto cancelled = open(5, QStringLiteral("2005-03-01"), QStringLiteral("JHD"), QStringLiteral("12"));
    cancelled->PanCancel->click();
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
}

INSTANTIATE_ON_BOTH_BACKENDS(FootWriteTest);
