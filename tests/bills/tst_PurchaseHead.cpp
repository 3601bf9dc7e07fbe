/*
 * Checks the two pieces of logic behind a purchase bill's head without a window or database: the
 * message for the first missing entry, and the summary text built from clerk and ware. An empty
 * result means nothing is missing, or that the kind has no summary.
 */
#include "bills/PurchaseHead.h"

#include <gtest/gtest.h>

TEST(PurchaseHead, TheFirstThingTheHeadLacksIsSaid)
{
    struct Case
    {
        const char *name;
        // Filled by position: kind, room, source number, amount, account. Amount and account are
        // raw text, so blanks around them are ignored, a room of one blank counts as missing, and
        // 0.00 counts as no amount.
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
        EXPECT_EQ(PurchaseHeadFault(c.head), QString::fromUtf8(c.fault)) << c.name;
    }
}

// A sales kind yields an empty summary here, because only the purchase kinds have a wording.
TEST(PurchaseHead, TheSummaryNamesTheClerkAndTheFirstWareByKind)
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
        { "XSD", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PurchaseDocket(QString::fromLatin1(c.kind), QStringLiteral("张三"), QStringLiteral("阿莫西林")),
            QString::fromUtf8(c.docket))
            << c.kind;
    }
}
