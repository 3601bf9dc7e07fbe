/*
 * Checks the consignment windows in both directions: goods handed to a partner to sell and goods
 * taken in from one, with their returns and settlements. Returns and settlements draw on the
 * balance of the consignment they name, while stock changes when goods move and not when they are
 * settled. Bills are typed through the windows or, where just their existence matters, inserted by
 * trustRow. Settings such as SysOption and BillDefaultSign are shared globals that the tests set
 * before opening the window concerned.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/BillHeadRules.h"
#include "bills/UntTrust.h"
#include "core/KvPanel.h"

#include <QLabel>

using namespace billwindows;

namespace {

// Ids of the DocSet rows that hold the last number given out for these kinds of bill.
constexpr int ConsignOutCounter = 18;
constexpr int SettlementCounter = 49;

class TrustTest : public BillWindowTest
{
protected:
    // A posted purchase into room 01: 20 A01 at 10 (moving average).
    void receiveGoods()
    {
        auto window = openWindow(QStringLiteral("JHD"));
        fillHead(*window);
        typeLine(*window, "A01", 20, "10");
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // The defaults open a new bill. A stored one needs its number, and postDraft 1 opens a draft
    // so that saving posts it.
    std::unique_ptr<TFrmTrust> openTrust(const char *kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        return openBill<TFrmTrust>(QString::fromLatin1(kind), mode, number, postDraft);
    }

    // A return or settlement against a consignment, as the user types it.
    std::unique_ptr<TFrmTrust> againstConsignment(const char *kind, int sourceNo, const char *room = "01")
    {
        auto window = openTrust(kind);
        // A settlement moves no goods and hides its room box, so a room is typed just for the
        // other kinds.
        if (!IsConsignmentSettlement(QString::fromLatin1(kind)))
            typeCode(window->StoragePair, QString::fromLatin1(room));
        window->Edit_SourceNo->setText(QString::number(sourceNo));
        window->Edit_SourceNoExit();
        return window;
    }

    static void setQuantity(TFrmBillBase &window, int row, double quantity)
    {
        typeCell(window, row, "Numb", quantity);
        goToCell(window, row, "ExTaxPrice");
    }

    // The window closes after a successful save. If it is still open, the test prints the messages
    // that explain the refusal.
    void save(TFrmBillBase &window)
    {
        window.Pane80->click();
        ASSERT_FALSE(window.isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // Opens a stored draft and posts it as the draft posting does.
    void postDraft(const char *kind, int number)
    {
        auto window = openTrust(kind, BillModeModify, number, 1);
        save(*window);
    }

    QString trustColumn(const char *kind, int number, const char *column)
    {
        return columnIn("Trust", kind, number, column);
    }

    // Writes a consignment row past the window, so neither the stock ledger nor the number counter
    // changes. A test that needs them to match must set them itself. The amount follows from the
    // fixed price of 15.
    void trustRow(const char *kind, int number, int sourceNo, const char *ware, double quantity, const char *sign = "1")
    {
        db().exec(QStringLiteral("INSERT INTO Trust (ListType, ListNo, SourceNo, WareCode, Numb, UnitSign, Lsbz, Sign, "
                                 "Unit, Clerk, StorageCode, CostPrice, ExTaxPrice, PaymentAndTax, ListDocPre) "
                                 "VALUES (?, ?, ?, ?, ?, 0, 1, ?, 'C01', 'zhang', '01', 10, 15, ?, ?)"),
            { QString::fromLatin1(kind), number, sourceNo, QString::fromLatin1(ware), quantity,
                QString::fromLatin1(sign), quantity * 15, QString::fromLatin1(kind) });
    }
};

} // namespace

// The steps build on each other: 10 go out, 3 come back and 7 are settled, so nothing is left at
// the end. Changing one quantity changes the limits expected after it.
TEST_P(TrustTest, AConsignmentIsReturnedAndSettledAgainstOneBalance)
{
    receiveGoods();
    // The consignment becomes number 7, while its return and settlement start at 1, so a mix-up of
    // source number and own number would show.
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 6 WHERE Id = ?"), { ConsignOutCounter });
    {
        auto window = openTrust("WTDXD");
        EXPECT_EQ(window->windowTitle(), QStringLiteral("委托代销单"));
        EXPECT_EQ(window->Label2->text(), QStringLiteral("受托单位："));
        EXPECT_EQ(window->Label14->text(), QStringLiteral("发货仓库："));
        EXPECT_FALSE(window->Edit_SourceNo->isVisible());
        EXPECT_FALSE(window->Edit_InoutCode->isVisible());
        fillHead(*window, QStringLiteral("C01"));
        EXPECT_EQ(window->Edit_UnitName->text(), QStringLiteral("仁和大药房")) << "any partner may take goods";
        typeLine(*window, "A01", 10, "15");
        // The line's cost comes from the purchase at 10, independent of the 15 typed as the price.
        EXPECT_EQ(
            window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(10));
        window->CheckBox_Sign->setChecked(true);
        save(*window);
    }
    EXPECT_EQ(trustColumn("WTDXD", 7, "Sign"), QStringLiteral("D1"));
    EXPECT_EQ(trustColumn("WTDXD", 7, "Docket"), QStringLiteral("张三委托代销货品阿莫西林胶囊等"));
    EXPECT_EQ(ledgerQuantity("A01"), 20) << "a draft moves no stock";
    postDraft("WTDXD", 7);
    EXPECT_EQ(trustColumn("WTDXD", 7, "Sign"), QStringLiteral("1"));
    EXPECT_EQ(trustColumn("WTDXD", 7, "StorageCode"), QStringLiteral("01"));
    EXPECT_EQ(ledgerQuantity("A01"), 10);
    // 10 pieces at a cost of 10 remain, 100 in all. The price of 15 does not enter the ledger.
    EXPECT_EQ(ledgerCost("A01"), platform::Currency::fromInt(100)) << "the goods leave at their cost";

    {
        auto window = againstConsignment("WTDXTHD", 7);
        EXPECT_EQ(window->LblSNo->text(), QStringLiteral("委托单号："));
        EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("C01")) << "the head comes from the consignment";
        ASSERT_EQ(window->Lines().recordCount(), 1);
        EXPECT_EQ(
            window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(10));
        setQuantity(*window, 0, 3);
        save(*window);
    }
    EXPECT_EQ(trustColumn("WTDXTHD", 1, "SourceNo"), QStringLiteral("7"));
    // The 3 returned join the 10 in the room, making 13 at a cost of 130.
    EXPECT_EQ(ledgerQuantity("A01"), 13);
    EXPECT_EQ(ledgerCost("A01"), platform::Currency::fromInt(130)) << "the goods come back at their cost";

    {
        auto window = againstConsignment("WTJSD", 7);
        EXPECT_FALSE(window->Edit_Storage->isVisible()) << "a settlement moves no goods";
        EXPECT_TRUE(window->Edit_Poundage->isVisible());
        EXPECT_EQ(window->Label15->text(), QStringLiteral("收款帐户："));
        ASSERT_EQ(window->Lines().recordCount(), 1);
        // Of the 10 consigned, 3 have come back, so 7 can be settled and 8 is refused.
        answer(1);
        setQuantity(*window, 0, 8);
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可结算数量：7"));
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 0);
        setQuantity(*window, 0, 7);
        // Calling the exit handler stands for leaving the grid, after which the amount equals the
        // new total.
        window->DBGrid1Exit();
        EXPECT_EQ(window->Edit_MoneySum->text(), window->Edit_SumMoney->text()) << "the amount follows the total";
        window->Edit_MoneySum->setText(QStringLiteral("100"));
        // An amount above 0 needs an account, and none has been entered yet.
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("请输入帐户！"));
        typeCode(window->InoutPair, QStringLiteral("01"));
        window->Edit_Poundage->setText(QStringLiteral("2"));
        window->CheckBox_Sign->setChecked(true);
        save(*window);
    }
    EXPECT_EQ(trustColumn("WTJSD", 1, "Sign"), QStringLiteral("D1"));
    // The draft already holds all 7 that can be settled. If its own rows counted, 0 would be left
    // and posting it would be refused.
    postDraft("WTJSD", 1);
    EXPECT_EQ(docSetMaxNo(SettlementCounter), 1);
    EXPECT_EQ(trustColumn("WTJSD", 1, "Sign"), QStringLiteral("1")) << "its own rows do not count against it";
    EXPECT_EQ(trustColumn("WTJSD", 1, "Numb").toDouble(), 7);
    EXPECT_EQ(trustColumn("WTJSD", 1, "StorageCode"), QString());
    EXPECT_EQ(trustColumn("WTJSD", 1, "InOutCode"), QStringLiteral("01"));
    EXPECT_EQ(trustColumn("WTJSD", 1, "MoneySum").toDouble(), 100);
    EXPECT_EQ(trustColumn("WTJSD", 1, "Poundage").toDouble(), 2);
    EXPECT_EQ(ledgerQuantity("A01"), 13) << "a settlement moves no stock";

    {
        // 3 returned and 7 settled use up the 10, so even a single piece is refused.
        auto window = againstConsignment("WTDXTHD", 7);
        answer(1);
        setQuantity(*window, 0, 1);
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可退回数量：0"));
    }
}

TEST_P(TrustTest, TwoLinesOfOneWareTogetherStayWithinTheBalance)
{
    trustRow("STDXD", 4, 0, "A01", 10);
    // 10 taken in less 2 in the draft settlement leave 8. The first line takes 5, so the second
    // may have 3 and its 4 is refused.
    trustRow("STJSD", 1, 4, "A01", 2, "D1"); // a draft settlement counts too
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 4 WHERE Id = 19"));
    auto window = againstConsignment("STDXTHD", 4);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("委托单位："));
    EXPECT_EQ(window->Label14->text(), QStringLiteral("发货仓库："));
    ASSERT_EQ(window->Lines().recordCount(), 1);
    // trustRow booked no stock, so negative stock is allowed here. Otherwise the stock check could
    // refuse the line and hide the balance check under test.
    SysOption[6] = true;
    setQuantity(*window, 0, 5);
    answer(1);
    typeLine(*window, "A01", 4, "15");
    EXPECT_EQ(shownMessages().last(), QStringLiteral("可退出数量：3"));
}

TEST_P(TrustTest, AGoodsReturnToThePrincipalIsBoundByStock)
{
    trustRow("STDXD", 1, 0, "A01", 10);
    // The 2 returned are well within the consignment's 10. With negative stock forbidden and none
    // in the room, the stock check refuses them.
    SysOption[6] = false;
    auto window = againstConsignment("STDXTHD", 1);
    answer(1);
    setQuantity(*window, 0, 2);
    EXPECT_EQ(shownMessages().last(), QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：0"));
}

TEST_P(TrustTest, HeadChecksRefuseAndKeepWhatWasTyped)
{
    {
        auto window = openTrust("STDXD");
        typeCode(window->UnitPair, QStringLiteral("S01"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        // Partner and clerk are given but no room, so the room is what the save misses.
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("仓库不能为空！"));
        EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("S01"));
    }
    {
        auto window = openTrust("STJSD");
        EXPECT_EQ(window->Label15->text(), QStringLiteral("付款帐户："));
        EXPECT_EQ(window->Label16->text(), QStringLiteral("付款金额："));
        EXPECT_FALSE(window->Edit_Poundage->isVisible());
        typeCode(window->UnitPair, QStringLiteral("S01"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeCode(window->InoutPair, QStringLiteral("01"));
        // The account is filled in this time, so the refusal is about the amount of 0.
        window->Edit_MoneySum->setText(QStringLiteral("0"));
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QStringLiteral("请输入金额！"));
    }
    // The refused consignment did not use up a number.
    EXPECT_EQ(docSetMaxNo(19), 0);
}

TEST_P(TrustTest, GoodsConsignedOutLeaveFromABatchTheRoomHolds)
{
    // The batch is inserted without any ledger stock, so negative stock is allowed to keep the
    // stock check out of this test.
    SysOption[6] = true;
    db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, "
                             "UsefulLife) VALUES ('A01', '01', 'B2401', '2024-01-10', 6, 24)"));
    for (const char *kind : { "WTDXD", "STDXD" }) {
        SCOPED_TRACE(kind);
        auto window = openTrust(kind);
        fillHead(*window, QStringLiteral("C01"));
        // The quantity starts at 0, so the 6 expected at the end can come from nowhere but the
        // chosen batch.
        typeLine(*window, "A01", 0, "15");
        typeCell(*window, 0, "BatchNumb", QStringLiteral("X9"));
        goToCell(*window, 0, "ExTaxPrice");
        const bool out = QLatin1String(kind) == QLatin1String("WTDXD");
        // No batch X9 exists in the room. Goods going out lose the unknown batch number, while
        // goods coming in keep it.
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("BatchNumb")).asString().trimmed(),
            out ? QString() : QStringLiteral("X9"))
            << "goods taken in may bring a new batch";

        typeCell(*window, 0, "BatchNumb", QStringLiteral("B2401"));
        goToCell(*window, 0, "ExTaxPrice");
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 6) << "the batch's quantity";
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(TrustTest);

// This test belongs to the suite instantiated above. GoogleTest joins tests and instantiations
// when it starts, so their order in the file does not matter.
TEST_P(TrustTest, AStoredBillShowsInTheWorkstationsFormatAndAStoppedPartnerShowsEmpty)
{
    trustRow("WTDXD", 3, 0, "A01", 4, "2");
    const auto headTitles = [](TFrmBillBase &window) {
        QStringList titles;
        for (int column = 0; column < window.GridModel()->columnCount(); ++column)
            titles << window.GridModel()->headerData(column, Qt::Horizontal).toString();
        return titles;
    };
    {
        auto window = openTrust("WTDXD", BillModeView, 3);
        EXPECT_EQ(window->Edit_UnitName->text(), QStringLiteral("仁和大药房"));
        // The same stored row is opened twice. Its columns follow BillDefaultSign and not the Sign
        // 2 saved with the bill: no discount rate here, a tax rate once the setting is 3.
        const QStringList titles = headTitles(*window);
        EXPECT_FALSE(titles.contains(QStringLiteral("折扣率"))) << titles.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(titles.contains(QStringLiteral("单价")));
    }
    BillDefaultSign = QStringLiteral("3");
    db().exec(QStringLiteral("UPDATE CorpFile SET StopFlag = 1 WHERE CorpCode = 'C01'"));
    {
        auto window = openTrust("WTDXD", BillModeView, 3);
        EXPECT_TRUE(headTitles(*window).contains(QStringLiteral("税率")));
        // The stored row still names C01, but the lookup no longer accepts a stopped partner, so
        // both code and name stay blank.
        EXPECT_TRUE(window->Edit_Unit->text().isEmpty()) << "a partner stopped since the bill was stored";
        EXPECT_TRUE(window->Edit_UnitName->text().isEmpty());
    }
    // The setting is shared by the whole program, so it is put back for the tests that run
    // afterwards.
    BillDefaultSign = QStringLiteral("1");
}
