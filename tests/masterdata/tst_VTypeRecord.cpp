/*
 * Checks the rules for voucher types without a window: first the conversion between the kind
 * controls and the property code, then checking, saving and loading against a database. A property
 * carries both the code and the name, so the name stored for a type follows from its kind. The
 * database test starts from one saved type, J, and judges each candidate against it.
 */
#include "masterdata/VoucherTypeRecord.h"

#include "tests/masterdata/MasterdataFixture.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

TEST(VTypeProperty, KindControlsGiveTheCodeAndNameAndBack)
{
    struct Case
    {
        VoucherKind kind;
        bool ticked;
        CashOrBank cashOrBank;
        const char *code;
        const char *name;
        const char *listText;
    };
    // Some rows hold settings that must be ignored: a general voucher with cash ticked still gives
    // A, and a payment with bank chosen but no tick gives C, not CB.
    const Case cases[] = {
        { VoucherKind::General, true, CashOrBank::Cash, "A", "记帐凭证", "记账" },
        { VoucherKind::Receipt, false, CashOrBank::None, "B", "收款凭证", "收款" },
        { VoucherKind::Receipt, true, CashOrBank::Cash, "BA", "现金收款凭证", "现金收款" },
        { VoucherKind::Receipt, true, CashOrBank::Bank, "BB", "银行收款凭证", "银行收款" },
        { VoucherKind::Payment, false, CashOrBank::Bank, "C", "付款凭证", "付款" },
        { VoucherKind::Payment, true, CashOrBank::Cash, "CA", "现金付款凭证", "现金付款" },
        { VoucherKind::Payment, true, CashOrBank::Bank, "CB", "银行付款凭证", "银行付款" },
        { VoucherKind::Transfer, false, CashOrBank::None, "D", "转帐凭证", "转账" },
    };
    for (const Case &c : cases) {
        const VoucherProperty property = VoucherPropertyOf(c.kind, c.ticked, c.cashOrBank);
        EXPECT_EQ(property.code, QString::fromLatin1(c.code));
        EXPECT_EQ(property.name, QString::fromUtf8(c.name)) << c.code;
        // The list text is more than the name without its ending: the name writes 帐 where the list
        // writes 账, so the two are compared separately.
        EXPECT_EQ(QryVoucherTypeVTypePropertyGetText(property.code), QString::fromUtf8(c.listText)) << c.code;
        VoucherControls controls;
        ASSERT_TRUE(VoucherControlsOf(property.code, controls)) << c.code;
        // The round trip compares codes and not controls, because a code cannot carry ignored
        // settings: A does not tell that cash was ticked.
        EXPECT_EQ(VoucherPropertyOf(controls.kind, controls.cashBankTicked, controls.cashOrBank).code, property.code);
    }
    VoucherControls controls;
    EXPECT_FALSE(VoucherControlsOf(QStringLiteral("X"), controls));
    EXPECT_TRUE(QryVoucherTypeVTypePropertyGetText(QStringLiteral("X")).isEmpty());
    EXPECT_TRUE(QryVoucherTypeVTypePropertyGetText(QString()).isEmpty());
}

class VTypeRecordTest : public MasterdataTest
{
};

TEST_P(VTypeRecordTest, AKindHoldsOneTypeAndAnUnchangedTypeSavesAgain)
{
    const VoucherProperty general = VoucherPropertyOf(VoucherKind::General, false, CashOrBank::None);
    SaveVoucherType(db(), RecordMode::New, QString(), { QStringLiteral("J"), general });
    struct Case
    {
        const char *name;
        RecordMode mode;
        const char *editKey;
        const char *code;
        VoucherProperty property;
        const char *message;
    };
    // A clash in either the kind or the code is refused, with the same message. In Edit mode the
    // row named by editKey does not count as a duplicate of itself, so saving J unchanged passes.
    const Case cases[] = {
        { "empty code", RecordMode::New, "", " ", general, "凭证类别编码不能为空，请填写！" },
        { "same kind, new code", RecordMode::New, "", "J2", general, "已经存在相同的凭证类别！" },
        { "same code, other kind", RecordMode::New, "", "J",
            VoucherPropertyOf(VoucherKind::Transfer, false, CashOrBank::None), "已经存在相同的凭证类别！" },
        { "unchanged", RecordMode::Edit, "J", "J", general, "" },
        { "new kind", RecordMode::New, "", "S", VoucherPropertyOf(VoucherKind::Receipt, true, CashOrBank::Bank), "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RefusalResult refusal = CheckVoucherType(
            db(), c.mode, QString::fromLatin1(c.editKey), { QString::fromLatin1(c.code), c.property });
        // No refusal is turned into an empty text, which matches the empty message of the accepted
        // cases.
        EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromUtf8(c.message));
    }
    // The third argument finds the existing row and the record supplies its new contents, so J
    // becomes Z in place. Afterwards J can no longer be loaded.
    SaveVoucherType(db(), RecordMode::Edit, QStringLiteral("J"),
        { QStringLiteral("Z"), VoucherPropertyOf(VoucherKind::Payment, true, CashOrBank::Bank) });
    const auto loaded = LoadVoucherType(db(), QStringLiteral("Z"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->property, QStringLiteral("CB"));
    EXPECT_EQ(loaded->name, QStringLiteral("银行付款凭证"));
    EXPECT_FALSE(LoadVoucherType(db(), QStringLiteral("J")));
}

INSTANTIATE_ON_BOTH_BACKENDS(VTypeRecordTest);

} // namespace
