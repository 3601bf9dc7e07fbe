/*
 * Runs the checks of a bill's head and the wording of its summary through tables of cases, without
 * a window or a database. Each test walks its table and compares the returned text with the
 * expected one; an empty text means that nothing is lacking, or that the kind has no summary. The
 * checks report a single fault, so a case that lacks two things settles which one is said first.
 */
#include "bills/BillHeadRules.h"

#include <gtest/gtest.h>

TEST(BillHeadRules, TheFirstThingThePurchaseHeadLacksIsSaid)
{
    struct Case
    {
        const char *name;
        // Filled by position: kind, room, number of the source bill, amount, account. A room of
        // one space counts as empty, and " 38 " counts as an amount while "0.00" does not.
        PurchaseHeadEntry head;
        const char *fault;
    } cases[] = {
        { "complete purchase", { "JHD", "01", 0, "", "" }, "" },
        { "purchase without room", { "JHD", " ", 0, "", "" }, "收货仓库不能为空！" },
        { "room before the account", { "JHD", "", 0, "5", "" }, "收货仓库不能为空！" },
        { "direct shipment needs no room", { "ZYJHD", "", 0, "", "" }, "" },
        { "converted borrowing needs no room", { "JRZJHD", "", 7, "", "" }, "" },
        { "return without its purchase", { "JHTHD", "01", 0, "", "" }, "进货单号不能为空！" },
        { "return of a purchase", { "JHTHD", "01", 3, "", "" }, "" },
        { "conversion without its borrowing", { "JRZJHD", "", 0, "", "" }, "借入单号不能为空！" },
        { "amount without account", { "JHD", "01", 0, " 38 ", "" }, "请输入帐户！" },
        { "account without amount", { "JHD", "01", 0, "", "01" }, "请输入金额！" },
        { "a zero amount is none", { "JHD", "01", 0, "0.00", "01" }, "请输入金额！" },
        { "amount and account", { "JHD", "01", 0, "38", " 01" }, "" },
        { "a zero amount needs no account", { "JHD", "01", 0, "0", "" }, "" },
    };
    for (const Case &c : cases) {
        // EXPECT_EQ lets the loop go on, so one run names each failing case. Null and empty
        // QStrings compare equal, so either one passes for "no fault".
        EXPECT_EQ(PurchaseHeadFault(c.head), QString::fromUtf8(c.fault)) << c.name;
    }
}

TEST(BillHeadRules, TheSalesHeadNeedsItsRoomAndPairsAmountWithAccount)
{
    struct Case
    {
        const char *kind;
        const char *room;
        const char *amount;
        const char *account;
        const char *fault;
    } cases[] = {
        { "XSD", "01", "", "", "" },
        { "XSD", "", "", "", "仓库不能为空！" },
        { "XSTHD", " ", "5", "01", "仓库不能为空！" },
        { "ZYXSD", "", "", "", "" },
        { "JCZXSD", "", "12.5", "", "请输入帐户！" },
        { "XSD", "01", "0", "01", "请输入金额！" },
        { "XSD", "01", "12.5", "01", "" },
    };
    // JCZXSD without a room gets the message about the account, which shows that this kind, like
    // ZYXSD, is let off the room. An amount of 0 beside an account counts as a missing amount.
    for (const Case &c : cases) {
        EXPECT_EQ(SalesHeadFault(QString::fromLatin1(c.kind), QString::fromLatin1(c.room),
                      QString::fromLatin1(c.amount), QString::fromLatin1(c.account)),
            QString::fromUtf8(c.fault))
            << c.kind << " " << c.room << " " << c.amount << " " << c.account;
    }
}

TEST(BillHeadRules, TheSummaryNamesTheClerkAndTheFirstWareOrItemByKind)
{
    struct Case
    {
        const char *kind;
        const char *docket;
    } cases[] = {
        { "JHD", "张三采购货品阿莫西林等" },
        { "ZYJHD", "张三直运采购货品阿莫西林等" },
        { "JHTHD", "张三进货的货品阿莫西林等退货" },
        { "JRZJHD", "张三借入的货品阿莫西林等转进货" },
        { "XSD", "张三销售货品阿莫西林等" },
        { "XSTHD", "张三销售的货品阿莫西林等退货" },
        { "JCZXSD", "张三借出的货品阿莫西林等转销售" },
        { "FKD", "张三支付阿莫西林等" },
        { "YSZKZJD", "张三取得阿莫西林等增加应收" },
        { "TXCKZZD", "张三提现、存款、转帐阿莫西林等" },
        { "FYZQCD", "张三发生阿莫西林等转期初" },
        { "CGDD", "张三采购货品阿莫西林等" },
        { "XSDD", "张三销售货品阿莫西林等" },
        { "PDD", "" },
    };
    // PDD has no sentence and must give an empty text, while the orders CGDD and XSDD share the
    // wording of JHD and XSD.
    for (const Case &c : cases) {
        EXPECT_EQ(BillDocket(QString::fromLatin1(c.kind), QStringLiteral("张三"), QStringLiteral("阿莫西林")),
            QString::fromUtf8(c.docket))
            << c.kind;
    }
}
