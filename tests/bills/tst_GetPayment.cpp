/*
 * Takes the TFrmGetpayment window from typed account lines to stored Getpayment rows, for the
 * kinds SKD, FKD and YSD. A line typed in the grid becomes one row, and the rows of a bill share
 * its number, partner, date and sign. The tests follow a draft through saving and modifying, then
 * check the refusals and the captions that change with the kind. FormTypeFlags decides whether the
 * remark column exists and has to be set before the window opens. A window that is no longer
 * visible after Pane80 has saved its bill, and one that stays open has shown a message.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "core/KvPanel.h"

#include <QHeaderView>
#include <QLabel>

using namespace billwindows;

namespace {

// The index given to docSetMaxNo for receipts. That counter holds the last number used, so 0 means
// that no receipt was saved.
constexpr int ReceiptCounter = 31;

class GetPaymentTest : public BillWindowTest
{
protected:
    std::unique_ptr<TFrmGetpayment> openMoney(const char *kind, int mode = BillModeNew, int number = 0)
    {
        return openBill<TFrmGetpayment>(QString::fromLatin1(kind), mode, number);
    }

    // A new line: F4, the account, its column left, the amount.
    static void typeAccountLine(TFrmBillBase &window, const char *account, const char *amount)
    {
        // The row number is read after F41Click because the new line is then the current one.
        // Going on to Remark leaves the amount cell, so this helper needs a layout that shows the
        // remark column.
        window.F41Click();
        const int row = window.Lines().recNo();
        typeCell(window, row, "InOutMode", QString::fromLatin1(account));
        typeCell(window, row, "PaymentAndTax", QString::fromLatin1(amount));
        goToCell(window, row, "Remark");
    }

    QString receiptColumn(int number, const char *column) { return columnIn("Getpayment", "SKD", number, column); }
};

} // namespace

TEST_P(GetPaymentTest, AReceiptToTwoAccountsIsOneDraftBillThatKeepsItsNumberWhenModified)
{
    // These flags give four columns, the remark among them. With "C0", used further down, there
    // are three.
    FormTypeFlags = QStringLiteral("CD");
    {
        auto window = openMoney("SKD");
        EXPECT_EQ(window->windowTitle(), QStringLiteral("收款单"));
        EXPECT_EQ(window->Label2->text(), QStringLiteral("付款单位："));
        EXPECT_FALSE(window->Edit_Storage->isVisible());
        EXPECT_FALSE(window->Edit_InoutCode->isVisible()) << "the accounts are the lines";
        EXPECT_EQ(window->GridModel()->columns().first().title, QStringLiteral("收入帐户编码"));
        EXPECT_EQ(window->GridModel()->columns().size(), 4);
        typeCode(window->UnitPair, QStringLiteral("S01"));
        EXPECT_EQ(window->Edit_UnitName->text(), QStringLiteral("华东医药供应站")) << "any partner pays";
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeAccountLine(*window, "01", "100");
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("InOutName")).asString(), QStringLiteral("现金"));
        EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("0")) << "a new bill shows 0 until the grid is left";
        typeAccountLine(*window, "02", "50");
        // Leaving the grid is what brings the total up to date: 100 + 50 gives 150.00, where the
        // field still showed 0 before.
        window->DBGrid1Exit();
        EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("150.00"));
        window->CheckBox_Sign->setChecked(true);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(rowsIn("Getpayment", "SKD", 1), 2);
    // Joining partner, date and sign and counting the distinct results gives 1 when both rows
    // carry the same head.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT Unit || HappenDate || Sign) FROM Getpayment "
                                         "WHERE ListType = 'SKD' AND ListNo = 1"))
                  .toInt(),
        1);
    EXPECT_EQ(receiptColumn(1, "Unit"), QStringLiteral("S01"));
    EXPECT_EQ(receiptColumn(1, "HappenDate"), QStringLiteral("2024-05-06"));
    EXPECT_EQ(receiptColumn(1, "Sign"), QStringLiteral("D")) << "a money bill has no grid format";
    // The summary is made of the clerk's name and one account name. It names account 02, the line
    // typed last, although 01 was typed first.
    EXPECT_EQ(receiptColumn(1, "Docket"), QStringLiteral("张三回款银行存款等"));
    EXPECT_EQ(docSetMaxNo(ReceiptCounter), 1);

    {
        // The bill browser opens the draft to post it: modify mode.
        auto window = openMoney("SKD", BillModeModify, 1);
        EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("150.00")) << "from the stored rows";
        EXPECT_EQ(window->Lines().recordCount(), 2);
        typeAccountLine(*window, "01", "20");
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(ReceiptCounter), 1) << "the counter stays";
    EXPECT_EQ(rowsIn("Getpayment", "SKD", 1), 3) << "the added line belongs to the bill";
    // A line added in modify mode must take the number of its bill. Without it the row would be
    // found under number 0.
    EXPECT_EQ(rowsIn("Getpayment", "SKD", 0), 0);
    EXPECT_EQ(receiptColumn(1, "Sign"), QStringLiteral("D"));
    // Emptying Sign by hand takes the draft mark off, so the window opened next meets a finished
    // first bill.
    db().exec(QStringLiteral("UPDATE Getpayment SET Sign = '' WHERE ListType = 'SKD' AND ListNo = 1"));
    EXPECT_EQ(receiptColumn(1, "Sign"), QString());

    auto window = openMoney("SKD");
    // The number offered is the counter plus one, here 1 + 1, written as the kind followed by ten
    // digits.
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("SKD0000000002"));
    EXPECT_EQ(window->Lines().recordCount(), 0) << "no line of the first bill comes back";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TblNearCost")).toInt(), 0) << "no stock moves";
}

TEST_P(GetPaymentTest, ALineNeedsItsAmountAndItsAccount)
{
    struct Case
    {
        const char *kind;
        const char *account;
        const char *amount;
        const char *message;
    } cases[] = {
        { "SKD", "01", "0", "第1行：金额不能为空！" }, { "FKD", "", "30", "第1行：支付方式编码不能为空！" },
        { "YSD", "", "30", "第1行：收入帐户编码不能为空！" },
        { "FKD", "09", "30", "第1行：支付方式编码不能为空！" }, // no such account
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.account + " " + c.amount);
        auto window = openMoney(c.kind);
        typeCode(window->UnitPair, QStringLiteral("C01"));
        window->F41Click();
        // An account that cannot be resolved may bring up a modal dialog, which would wait for a
        // user. The runner answers it with Rejected. All four cases meet this condition, as their
        // accounts are empty or start with 0.
        if (QString::fromLatin1(c.account).isEmpty() || c.account[0] == '0')
            SetKvModalRunner([](QDialog &) { return static_cast<int>(QDialog::Rejected); });
        typeCell(*window, 0, "InOutMode", QString::fromLatin1(c.account));
        typeCell(*window, 0, "PaymentAndTax", QString::fromLatin1(c.amount));
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        ASSERT_FALSE(shownMessages().isEmpty());
        EXPECT_EQ(shownMessages().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(rowsIn("Getpayment", c.kind), 0);
        // The refused line is still in the data set, so it is cancelled and the set closed before
        // the window goes away.
        window->Lines().cancel();
        window->Lines().close();
        // Clears the messages of this case so that last() cannot pick up an old one, then turns
        // scripted answers on again for the next case.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
    }
    // Four refused bills have used up no number.
    EXPECT_EQ(docSetMaxNo(ReceiptCounter), 0);
}

TEST_P(GetPaymentTest, ThePaymentHeadAndTheRemarkColumnFollowKindAndLayout)
{
    FormTypeFlags = QStringLiteral("C0");
    auto window = openMoney("FKD");
    EXPECT_EQ(window->Label2->text(), QStringLiteral("收款单位："));
    const auto columns = window->GridModel()->columns();
    ASSERT_EQ(columns.size(), 3) << "remarks off";
    EXPECT_EQ(columns.at(0).title, QStringLiteral("支付方式编码"));
    EXPECT_EQ(columns.at(1).title, QStringLiteral("支付方式名称"));
    // The bill has neither a partner nor a line at this point, and the message shown last is the
    // one about the partner.
    answer(1);
    window->Pane80->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("单位不能为空！"));
}

INSTANTIATE_ON_BOTH_BACKENDS(GetPaymentTest);
