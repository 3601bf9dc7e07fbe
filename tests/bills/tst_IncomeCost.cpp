/*
 * Covers the TFrmIncomeCost window, whose head fields and checks depend on the bill kind. Most
 * tests type item lines, save through Pane80 and read the IncomeCost rows back, while the head
 * rules are also tested directly through IncomeCostHeadFault. The kinds differ in whether they
 * show a partner, an account block or the number of a deferred bill. For kinds with an account the
 * paid amount follows the total of the lines, and for an amortisation the lines depend on the
 * chosen deferred bill, so that number has to be entered before them.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/IncomeCostKinds.h"
#include "core/KvPanel.h"

#include <QLabel>

using namespace billwindows;

namespace {

class IncomeCostTest : public BillWindowTest
{
protected:
    std::unique_ptr<TFrmIncomeCost> openIncome(const char *kind, int mode = BillModeNew, int number = 0)
    {
        return openBill<TFrmIncomeCost>(QString::fromLatin1(kind), mode, number);
    }

    // Works like typing by hand: the new line is current after F41Click, and moving to Remark
    // leaves the amount cell so that its value is taken over.
    static void typeItemLine(TFrmBillBase &window, const char *item, const char *amount)
    {
        window.F41Click();
        const int row = window.Lines().recNo();
        typeCell(window, row, "Subject", QString::fromLatin1(item));
        typeCell(window, row, "PaymentAndTax", QString::fromLatin1(amount));
        goToCell(window, row, "Remark");
    }

    QString incomeColumn(const char *kind, int number, const char *column)
    {
        return columnIn("IncomeCost", kind, number, column);
    }

    // Inserts a DTFYFSD bill of 1200 for an amortisation to refer to. With an empty sign and redNo
    // 0 it can be chosen. A sign of "D" makes it a draft, and a redNo other than 0 marks it as
    // reversed.
    void deferredBill(int number, const char *sign, int redNo = 0)
    {
        db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, Subject, PaymentAndTax, UnitSign, Lsbz, "
                                 "Sign, RedNo, Clerk) VALUES ('DTFYFSD', ?, '01', 1200, 0, 1, ?, ?, 'zhang')"),
            { number, QString::fromLatin1(sign), redNo });
    }
};

} // namespace

TEST_P(IncomeCostTest, AnExpensePaidFromAnAccountIsSavedAsDraftAndModified)
{
    {
        auto window = openIncome("YBFYD");
        EXPECT_EQ(window->windowTitle(), QStringLiteral("一般费用单"));
        EXPECT_EQ(window->Label2->text(), QStringLiteral("收费单位："));
        EXPECT_EQ(window->Label15->text(), QStringLiteral("付款帐户："));
        EXPECT_EQ(window->GridModel()->columns().first().title, QStringLiteral("费用编码"));
        EXPECT_FALSE(window->Edit_SourceNo->isVisible());
        typeCode(window->UnitPair, QStringLiteral("S01"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeCode(window->InoutPair, QStringLiteral("02"));
        typeItemLine(*window, "F01", "80");
        typeItemLine(*window, "F02", "40");
        // Leaving the grid writes the total to the paid amount as well, here 80 + 40 = 120.00.
        window->DBGrid1Exit();
        EXPECT_EQ(window->Edit_MoneySum->text(), QStringLiteral("120.00")) << "the total is paid";

        // An account is named by now, so a paid amount of 0 is refused even though the lines add
        // up to 120.
        window->Edit_MoneySum->setText(QStringLiteral("0"));
        answer(1);
        window->Pane80->click();
        EXPECT_EQ(shownMessages().last(), QStringLiteral("请输入金额！"));
        EXPECT_TRUE(window->isVisible());

        // Leaving the grid once more replaces the 0 with the total of the lines. The save below
        // would otherwise be refused again.
        window->DBGrid1Exit();
        window->CheckBox_Sign->setChecked(true);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(rowsIn("IncomeCost", "YBFYD", 1), 2);
    EXPECT_EQ(incomeColumn("YBFYD", 1, "Sign"), QStringLiteral("D"));
    EXPECT_EQ(incomeColumn("YBFYD", 1, "Unit"), QStringLiteral("S01"));
    EXPECT_EQ(incomeColumn("YBFYD", 1, "InOutCode"), QStringLiteral("02"));
    // The stored MoneySum is the amount of the whole bill, 120, not the 80 or 40 of a line.
    EXPECT_EQ(incomeColumn("YBFYD", 1, "MoneySum").toDouble(), 120);
    EXPECT_EQ(incomeColumn("YBFYD", 1, "Docket"), QStringLiteral("张三发生办公费等"));

    {
        // Saving without a change has to rewrite the same bill: the counter stays at 1 and the two
        // rows are not doubled.
        auto window = openIncome("YBFYD", BillModeModify, 1);
        EXPECT_EQ(window->Edit_SumMoney->text(), QStringLiteral("120.00"));
        EXPECT_EQ(window->Edit_InoutName->text(), QStringLiteral("银行存款"));
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(docSetMaxNo(35), 1);
    EXPECT_EQ(rowsIn("IncomeCost", "YBFYD", 1), 2);
    db().exec(QStringLiteral("UPDATE IncomeCost SET Sign = '' WHERE ListType = 'YBFYD' AND ListNo = 1"));
    EXPECT_EQ(incomeColumn("YBFYD", 1, "Sign"), QString());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TblNearCost")).toInt(), 0) << "no stock moves";
}

TEST_P(IncomeCostTest, TheHeadChecksOfTheKinds)
{
    // One set of head values with the expected message, where an empty fault means that the head
    // is accepted.
    struct Case
    {
        const char *kind;
        int sourceNo;
        const char *amount;
        const char *account;
        const char *fault;
    } cases[] = {
        { "XJFYD", 0, "", "", "请输入帐户！" }, // cash expenses always name their account
        { "XJFYD", 0, "30", "01", "" }, { "YBFYD", 0, "30", "", "请输入帐户！" }, { "YBFYD", 0, "", "", "" },
        { "QTSRD", 0, "0", "01", "请输入金额！" }, { "DTFYTXD", 0, "", "", "待摊费用单号不能为空！" },
        { "DTFYTXD", 3, "", "", "" }, { "YSZKZJD", 0, "30", "", "" }, // no account block
    };
    for (const Case &c : cases) {
        const IncomeCostKind *kind = IncomeCostKindOf(QString::fromLatin1(c.kind));
        // ASSERT ends the test here on an unknown kind, since the pointer is dereferenced in the
        // next statement.
        ASSERT_NE(kind, nullptr) << c.kind;
        EXPECT_EQ(
            IncomeCostHeadFault(*kind, { c.sourceNo, QString::fromLatin1(c.amount), QString::fromLatin1(c.account) }),
            QString::fromUtf8(c.fault))
            << c.kind << " " << c.amount << " " << c.account;
    }
    // SKD is a money bill, so the lookup finds no income or expense kind and returns null.
    EXPECT_EQ(IncomeCostKindOf(QStringLiteral("SKD")), nullptr);
}

TEST_P(IncomeCostTest, ACashExpenseWithoutAccountIsRefusedAndItsAmountIsTheTotal)
{
    auto window = openIncome("XJFYD");
    EXPECT_FALSE(window->Edit_Unit->isVisible()) << "a cash expense names no partner";
    EXPECT_TRUE(window->Edit_MoneySum->isReadOnly());
    // The amount field is read-only for this kind, so the 25 that is stored in the end can only
    // come from this line.
    typeItemLine(*window, "F01", "25");
    answer(1);
    window->Pane80->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("请输入帐户！"));
    // The window stayed open with its line after the refusal, so naming the account is enough to
    // save.
    typeCode(window->InoutPair, QStringLiteral("01"));
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(incomeColumn("XJFYD", 1, "MoneySum").toDouble(), 25);
}

TEST_P(IncomeCostTest, AReceivableIncreaseWithoutAccountBlockStoresNoAccountAndProposesItsSummary)
{
    auto window = openIncome("YSZKZJD");
    EXPECT_EQ(window->Label2->text(), QStringLiteral("付款单位："));
    EXPECT_FALSE(window->Edit_InoutCode->isVisible());
    typeCode(window->UnitPair, QStringLiteral("C01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    // S01 is an item code here and resolves to rental income. In other tests the same code is
    // typed as a partner.
    typeItemLine(*window, "S01", "300");
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("InOutName")).asString(), QStringLiteral("租金收入"));
    window->Edit_MoneySum->setText(QStringLiteral("5")); // hidden: never stored
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(incomeColumn("YSZKZJD", 1, "Docket"), QStringLiteral("张三取得租金收入等增加应收"));
    EXPECT_EQ(incomeColumn("YSZKZJD", 1, "InOutCode"), QString());
    // An empty column also converts to 0, so this check accepts either and rules out the 5 set
    // above.
    EXPECT_EQ(incomeColumn("YSZKZJD", 1, "MoneySum").toDouble(), 0);
}

TEST_P(IncomeCostTest, AnAmortisationNamesOnlyAFormalDeferredBillAndANewOneDropsTheLines)
{
    // Bills 1 and 5 are formal, 2 is a draft and 3 is reversed. Number 4 appears only as the RedNo
    // of bill 3.
    deferredBill(1, "");
    deferredBill(2, "D");
    deferredBill(3, "", 4);
    deferredBill(5, "");
    auto window = openIncome("DTFYTXD");
    EXPECT_TRUE(window->Edit_SourceNo->isVisible());
    EXPECT_EQ(window->LblSNo->text(), QStringLiteral("待摊单号："));
    answer(1);
    // Entering the grid before a deferred bill is chosen brings up the message, as the lines
    // belong to that bill.
    window->DBGrid1Enter();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("待摊费用发生单号不能为空！"));
    // A draft, a reversed bill and a number that does not exist are treated alike: the field is
    // emptied.
    for (const char *refused : { "2", "3", "9" }) {
        window->Edit_SourceNo->setText(QString::fromLatin1(refused));
        window->Edit_SourceNoExit();
        EXPECT_EQ(window->Edit_SourceNo->text(), QString()) << refused;
    }
    window->Edit_SourceNo->setText(QStringLiteral("1"));
    window->Edit_SourceNoExit();
    EXPECT_EQ(window->Edit_SourceNo->text(), QStringLiteral("0000000001"));
    typeItemLine(*window, "F01", "100");
    // Going from bill 1 to bill 5 must remove the line typed for bill 1. It is typed again below,
    // because the bill would otherwise have no line to save.
    window->Edit_SourceNo->setText(QStringLiteral("5"));
    window->Edit_SourceNoExit();
    EXPECT_EQ(lineCount(*window), 0) << "lines typed for another deferred bill are dropped";
    typeItemLine(*window, "F01", "100");
    window->Pane80->click();
    ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    // The field shows the number with ten digits, but the stored value is the plain 5.
    EXPECT_EQ(incomeColumn("DTFYTXD", 1, "SourceNo"), QStringLiteral("5"));
    EXPECT_EQ(incomeColumn("DTFYTXD", 1, "InOutCode"), QString());
}

TEST_P(IncomeCostTest, AnUnknownKindIsRefusedWhenShown)
{
    // The message comes up while the window is being shown, so its answer has to be ready before
    // openIncome.
    answer(1);
    auto window = openIncome("SKD");
    EXPECT_EQ(shownMessages().last(), QStringLiteral("单据类型不正确！"));
}

INSTANTIATE_ON_BOTH_BACKENDS(IncomeCostTest);
