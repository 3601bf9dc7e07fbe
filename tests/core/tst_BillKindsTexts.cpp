/*
 * Checks the functions that turn stored field values into text for grids and lists. Those called
 * through t take a value and a display flag, and many of them answer differently when the flag is
 * off, so several tests ask for both. The plain tests pass their values straight in and need no
 * database. The lookup test uses BillEngineTestBase, because its functions read a record's name
 * through a connection, and it is instantiated for both backends.
 */
#include "core/AccountSettings.h"
#include "core/BillKinds.h"
#include "core/TextHelpers.h"
#include "tests/core/tst_BillTestData.h"

using namespace billtest;

namespace {

// Forwards to the function under test and fills in the display flag, so a call without a third
// argument asks for the displayed text. It fits functions of one value and a flag; those that also
// need a prefix, further amounts or a connection are called directly.
QString t(QString (*event)(const QVariant &, bool), const QVariant &value, bool display = true)
{
    return event(value, display);
}

class BillKindsTextsTest : public BillEngineTestBase
{
};

} // namespace

TEST(BillKindsTexts, BillNumbersArePaddedAndZeroShowsEmptyInTheLists)
{
    // Numbers are filled with zeros to ten digits, so 123 becomes 0000000123. Zero counts as no
    // number and gives an empty text.
    EXPECT_EQ(t(QryBillFindListNoGetText, 123), QLatin1String("0000000123"));
    EXPECT_EQ(t(QryBillFindListNoGetText, 0), QString());
    EXPECT_EQ(t(QryBillFindListNoGetText, 123, false), QString());
    EXPECT_EQ(t(QryStorageListListNoGetText, QStringLiteral("0")), QString());
    // Unlike the two lists above, this one writes zero out with its ten digits.
    EXPECT_EQ(t(QryShowCollectListNoGetText, 0), QLatin1String("0000000000"));
    // The prefix stands directly before the ten digits: LS_PC1 and 7 give LS_PC1 followed by
    // 0000000007. When the number is zero or null, the prefix is dropped as well.
    EXPECT_EQ(QryRetailFindOrderNameGetText(7, QStringLiteral("LS_PC1"), true), QLatin1String("LS_PC10000000007"));
    EXPECT_EQ(QryRetailFindOrderNameGetText(0, QStringLiteral("LS_PC1"), true), QString());
    EXPECT_EQ(QryRetailFindOrderNameGetText(QString(), QStringLiteral("LS_PC1"), true), QString());
}

TEST(BillKindsTexts, FixedCodesShowTheirNamesOnlyForDisplay)
{
    // An empty name marks a code that has no name, such as period 13 or price method 4. An empty
    // code must stay apart from 0: price method 0 has a name, an empty one has none.
    struct Row
    {
        QString (*event)(const QVariant &, bool);
        const char *code;
        const char *name;
    } rows[] = {
        {QrySubjectKindGetText, "E", "存货"},           {QrySubjectKindGetText, "G", ""},
        {QrySubjectPropertiyGetText, "D", "成本"},      {QrySubjectDirectionFlagGetText, "-1", "贷"},
        {QryWarePriceMethodGetText, "3", "个别计价"},   {QryWarePriceMethodGetText, "0", "移动加权"},
        {QryWarePriceMethodGetText, "", ""},            {QryWarePriceMethodGetText, "4", ""},
        {QryTracePeriodNumberGetText, "0", "期初"},
        {QryTracePeriodNumberGetText, "12", "十二月"},  {QryTracePeriodNumberGetText, "13", ""},
        {QryInOutModeKindGetText, "C", "支票"},         {TblFixedMethFixedMethodTypeGetText, "1", "增加"},
        {TblFixedMethFixedMethodTypeGetText, "0", "减少"}, {TblFixedMethFixedMethodTypeGetText, "2", ""},
        {QryVoucherTypeVTypePropertyGetText, "A", "记账"}, {QryVoucherTypeVTypePropertyGetText, "BA", "现金收款"},
        {QryVoucherTypeVTypePropertyGetText, "CB", "银行付款"}, {QryVoucherTypeVTypePropertyGetText, "C", "付款"},
        {QryVoucherTypeVTypePropertyGetText, "D", "转账"}, {QryVoucherTypeVTypePropertyGetText, "E", ""},
        {QryVoucherTypeVTypePropertyGetText, "", ""},
    };
    for (const Row &row : rows) {
        // Qt compares a null string and an empty one as equal, so an empty name in the table
        // matches whichever of the two comes back.
        EXPECT_EQ(t(row.event, QString::fromLatin1(row.code)), QString::fromUtf8(row.name)) << row.code;
        EXPECT_EQ(t(row.event, QString::fromLatin1(row.code), false), QString()) << row.code;
    }
}

TEST(BillKindsTexts, FlagsAndPrefixes)
{
    EXPECT_EQ(t(QryPersonnelSexGetText, 1), QStringLiteral("男"));
    EXPECT_EQ(t(QryPersonnelSexGetText, 0), QStringLiteral("女"));
    EXPECT_EQ(t(QryCorpDealerFlagGetText, 1), QStringLiteral("是"));
    EXPECT_EQ(t(QryCorpDealerFlagGetText, 1, false), QString());
    // Here the name comes back even with display off, unlike the dealer flag above. The text x,
    // which is no code, gives 男, while an empty value stays empty.
    EXPECT_EQ(t(QryGSPHealthExamSexGetText, QStringLiteral("0"), false), QStringLiteral("女"));
    EXPECT_EQ(t(QryGSPHealthExamSexGetText, QStringLiteral("x")), QStringLiteral("男"));
    EXPECT_EQ(t(QryGSPHealthExamSexGetText, QString()), QString());
    // The ending TH tells a return from a sale. With display off, the raw prefix comes back
    // instead of a name.
    EXPECT_EQ(t(QryRetailFindPreFixGetText, QStringLiteral("LS_PC1TH")), QStringLiteral("零售退货单"));
    EXPECT_EQ(t(QryRetailFindPreFixGetText, QStringLiteral("LS_PC1")), QStringLiteral("零售单"));
    EXPECT_EQ(t(QryRetailFindPreFixGetText, QStringLiteral("LS_PC1TH"), false), QStringLiteral("LS_PC1TH"));
}

TEST(BillKindsTexts, PricesAndQuantitiesWithTheirDecimals)
{
    // The decimals and the currency sign are globals, so they are set before the first call.
    // Different lengths show which one a function uses: 2.5 as a quantity gives 2.500, 12.5 as
    // money gives 12.50.
    MoneyLen = 2;
    NumberLen = 3;
    CurrencySymbol = QStringLiteral("￥");
    const auto money = [](const char *text) { return QVariant::fromValue(Currency::fromString(QString::fromLatin1(text))); };
    EXPECT_EQ(t(LinePriceGetText, money("0")), QString());
    EXPECT_EQ(t(LinePriceGetText, money("12.5")), QStringLiteral("￥12.50"));
    EXPECT_EQ(t(LinePriceGetText, 12.5, false), QLatin1String("12.5"));
    // This price keeps its sign and decimals with display off, where LinePriceGetText gives the
    // bare 12.5.
    EXPECT_EQ(t(QryPosOrderItemsPriceGetText, money("3"), false), QStringLiteral("￥3.00"));
    EXPECT_EQ(t(QryStorageListaComeNumbGetText, 0.0), QString());
    EXPECT_EQ(t(QryStorageListaComeNumbGetText, 0.0, false), QLatin1String("0.000"));
    EXPECT_EQ(t(QryStorageListaComeNumbGetText, 2.5), QLatin1String("2.500"));
    // The amount is built from text, not from a double, which would hold slightly less than 2.675
    // and could round down to 2.67.
    EXPECT_EQ(t(QryStorageListaComePriceGetText, money("2.675")), QLatin1String("2.68"));
    // The first amount is shown as long as one of the other two is not zero. With both at zero the
    // display is empty, though the undisplayed text is still 5.00; with 0, 0 and 1 it is 0.00.
    EXPECT_EQ(QryCashBankWarnMaxMoneyGetText(money("5"), money("0"), money("0"), true), QString());
    EXPECT_EQ(QryCashBankWarnMaxMoneyGetText(money("5"), money("0"), money("0"), false), QLatin1String("5.00"));
    EXPECT_EQ(QryCashBankWarnMaxMoneyGetText(money("0"), money("0"), money("1"), true), QLatin1String("0.00"));
}

TEST_P(BillKindsTextsTest, CodesShowTheNamesOfTheirRecords)
{
    insertRow(db(), QStringLiteral("StoreRoomFile"),
              {{QStringLiteral("StoreRoomCode"), QStringLiteral("01")}, {QStringLiteral("StoreRoomName"), QStringLiteral("总仓")}});
    insertRow(db(), QStringLiteral("CorpFile"),
              {{QStringLiteral("CorpCode"), QStringLiteral("0101")}, {QStringLiteral("CorpName"), QStringLiteral("Supplier")}});
    EXPECT_EQ(StoreRoomNameGetText(db(), QStringLiteral("01"), true), QStringLiteral("总仓"));
    // With display off, the code itself comes back, not the name.
    EXPECT_EQ(StoreRoomNameGetText(db(), QStringLiteral("01"), false), QStringLiteral("01"));
    EXPECT_EQ(CorpNameGetText(db(), QStringLiteral("0101"), true), QStringLiteral("Supplier"));
    // A partner that is no longer in the file shows no name.
    EXPECT_EQ(CorpNameGetText(db(), QStringLiteral("' OR '1'='1"), true), QString());
    EXPECT_EQ(PersonnelNameGetText(db(), QStringLiteral("nobody"), true), QString());
}

INSTANTIATE_ON_BOTH_BACKENDS(BillKindsTextsTest);
