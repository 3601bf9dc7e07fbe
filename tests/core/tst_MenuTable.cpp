/*
 * Checks the table behind the main menu and the parameters that its items carry. The first test
 * walks the whole table for rules of structure, such as unique numbers, existing parents and a
 * window class that suits the kind of item. The second looks up chosen items by number, applies
 * their parameters and reads the outcome from MenuHandOver, FormMode and FormKind, which are
 * shared globals that keep their values from one item to the next.
 */
#include "core/MainMenuItems.h"
#include "core/MainMenuParameters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

TEST(MenuTable, EveryItemIsWellFormed)
{
    QSet<int> numbers;
    int topMenus = 0;
    for (const MenuItemEntry &item : MainMenuItems()) {
        const std::string name = "Mi" + std::to_string(item.number) + " " + item.caption.toStdString();
        // Separators leave the loop before their number is recorded, so they need an existing
        // parent but no number of their own.
        if (item.special == MenuSpecial::Separator) {
            EXPECT_TRUE(FindMenuItem(item.parent)) << "separator in Mi" << item.parent;
            continue;
        }
        EXPECT_FALSE(numbers.contains(item.number)) << name;
        numbers.insert(item.number);
        if (item.parent < 0) {
            ++topMenus;
            EXPECT_EQ(item.number % 100, 0) << name;
            EXPECT_EQ(item.special, MenuSpecial::Menu) << name;
            EXPECT_TRUE(item.caption.contains(QRegularExpression(QStringLiteral("&[A-Z]$")))) << name;
        } else {
            const MenuItemEntry *parent = FindMenuItem(item.parent);
            // Must stop the test on a missing parent, because the next check dereferences it.
            ASSERT_TRUE(parent) << name;
            EXPECT_EQ(parent->special, MenuSpecial::Menu) << name;
            // The last ancestor must carry a top menu's number. A chain that ended halfway, say at
            // 817, would give 17 here and fail.
            EXPECT_EQ(MenuAncestors(item.number).last() % 100, 0) << name;
        }
        EXPECT_TRUE(ApplyMenuParameters(item.parameters).isEmpty()) << name;
        const bool opensWindow = !item.windowClass.isEmpty();
        if (item.special == MenuSpecial::Menu || item.special == MenuSpecial::Exit || item.special == MenuSpecial::Help)
            EXPECT_FALSE(opensWindow) << name;
        else
            EXPECT_TRUE(item.windowClass.startsWith(QLatin1String("TFrm"))) << name;
        if (!item.logContent.isEmpty())
            EXPECT_TRUE(item.logContent.startsWith(QLatin1Char('<'))) << name;
        // Comparing the two conditions checks both directions: an AskFirst item needs a question,
        // and an item of another kind must not have one.
        EXPECT_EQ(item.special == MenuSpecial::AskFirst, !item.question.isEmpty()) << name;
    }
    EXPECT_EQ(topMenus, 13);
}

TEST(MenuTable, CommandsHandTheirWindowTheGivenParameters)
{
    struct Case
    {
        int number;
        const char *windowClass;
        const char *billListType;
        int formMode;
        const char *formKind;
    } cases[] = {
        {4, "TFrmStockFade", "JHD", -1, nullptr},      {7, "TFrmBorrowLoan", "QHDJD", -1, nullptr},
        {8, "TFrmBillDispose", "", 30, nullptr},       {205, "TFrmJoin", "SPZZD", -1, nullptr},
        {512, "TFrmSellFade", "JCZXSD", -1, nullptr},  {621, "TFrmIncomeCost", "FYZQCD", -1, nullptr},
        {803, "TFrmBillFind", "", 20, nullptr},        {817, "TFrmFixedMethod", "", 12, nullptr},
        {827, "TFrmStoragestatus", "", -1, "Storagestatus"}, {1003, "TFrmDept", "", -1, "Personnel"},
        {1014, "TFrmCess", "", -1, "Cess"},
    };
    for (const Case &c : cases) {
        const MenuItemEntry *item = FindMenuItem(c.number);
        ASSERT_TRUE(item) << c.number;
        EXPECT_EQ(item->windowClass, QLatin1String(c.windowClass)) << c.number;
        // These start values show whether an item sets a mode or kind at all: item 4 must leave
        // the -1, item 8 must turn it into 30. MenuHandOver is deliberately not reset, so item 8
        // also proves that applying parameters clears the "QHDJD" left by item 7.
        FormMode = -1;
        FormKind.clear();
        ApplyMenuParameters(item->parameters);
        EXPECT_EQ(MenuHandOver.BillListType, QLatin1String(c.billListType)) << c.number;
        EXPECT_EQ(FormMode, c.formMode) << c.number;
        // A null formKind makes an empty QLatin1String, which equals the cleared FormKind.
        EXPECT_EQ(FormKind, QLatin1String(c.formKind)) << c.number;
    }
    ApplyMenuParameters(FindMenuItem(931)->parameters);
    EXPECT_EQ(MenuHandOver.NotebookPage, 1);
    EXPECT_EQ(MenuHandOver.GspType, QLatin1String("MTR"));
    EXPECT_EQ(MenuHandOver.GspTitle, QStringLiteral("养护设备使用记录"));
    ApplyMenuParameters(FindMenuItem(919)->parameters);
    EXPECT_EQ(MenuHandOver.GspTitle, QStringLiteral("购入进口药品验证申请表")) << "title differs from the caption";
    ApplyMenuParameters(FindMenuItem(302)->parameters);
    EXPECT_EQ(MenuHandOver.RetailOrderKind, QLatin1String("DisRetail"));
    EXPECT_EQ(FormKind, QLatin1String("DisRetail"));
}
