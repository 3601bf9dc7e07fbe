/*
 * Operates the voucher type dialog through its controls, once for a new type and once for a type
 * already in use. The globals EditMode and EditKeyValue tell the dialog what to do and are set
 * before it is constructed. The kind buttons, the cash/bank tick box and its two buttons together
 * give a property code and a name, which are stored in VoucherTypeFile.
 */
#include "masterdata/UntVTypeInfo.h"

#include "tests/masterdata/ListWindowTest.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class VTypeInfoTest : public ListWindowTest
{
};

TEST_P(VTypeInfoTest, TheKindControlsGiveThePropertyAndANewTypeKeepsTheLastKind)
{
    EditMode = QStringLiteral("New");
    TFrmVTypeInfo dialog;
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增凭证类别"));
    EXPECT_EQ(dialog.EditName->text(), QStringLiteral("记帐凭证"));
    EXPECT_FALSE(dialog.CheckCashBank->isEnabled());
    EXPECT_FALSE(dialog.RadioCash->isEnabled());

    click(dialog.RadioReceipt);
    EXPECT_EQ(dialog.Property().code, QStringLiteral("B"));
    click(dialog.CheckCashBank);
    // Ticking the box selects cash by itself, so the code never lacks its second letter here: B
    // for receipt plus A for cash gives BA.
    EXPECT_TRUE(dialog.RadioCash->isChecked());
    EXPECT_EQ(dialog.Property().code, QStringLiteral("BA"));
    click(dialog.RadioPayment);
    click(dialog.RadioBank);
    EXPECT_EQ(dialog.Property().code, QStringLiteral("CB"));
    EXPECT_EQ(dialog.EditName->text(), QStringLiteral("银行付款凭证"));
    // Taking the tick away drops the second letter, CB to C, and disables the cash and bank
    // buttons.
    click(dialog.CheckCashBank);
    EXPECT_EQ(dialog.Property().code, QStringLiteral("C"));
    EXPECT_FALSE(dialog.RadioBank->isEnabled());
    click(dialog.CheckCashBank);
    click(dialog.RadioBank);

    type(dialog.EditCode, QStringLiteral("FY"));
    // PanelNew saves and keeps the dialog open with an empty code, whereas PanelOk closes it after
    // a successful save.
    click(dialog.PanelNew);
    EXPECT_EQ(
        text(QStringLiteral("SELECT VTypeProperty FROM VoucherTypeFile WHERE VTypeCode = 'FY'")), QStringLiteral("CB"));
    EXPECT_EQ(text(QStringLiteral("SELECT VTypeName FROM VoucherTypeFile WHERE VTypeCode = 'FY'")),
        QStringLiteral("银行付款凭证"));
    EXPECT_TRUE(dialog.EditCode->text().isEmpty());
    EXPECT_EQ(dialog.Property().code, QStringLiteral("CB"));

    // The kind stays, so the next type of it is a duplicate.
    type(dialog.EditCode, QStringLiteral("FY2"));
    answer({ 1 });
    click(dialog.PanelOk);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("已经存在相同的凭证类别！") });
    EXPECT_TRUE(dialog.isVisible());
    // No transfer type exists yet, so changing the kind is enough for the same code FY2 to be
    // accepted.
    click(dialog.RadioTransfer);
    click(dialog.PanelOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(text(QStringLiteral("SELECT VTypeName FROM VoucherTypeFile WHERE VTypeCode = 'FY2'")),
        QStringLiteral("转帐凭证"));
}

TEST_P(VTypeInfoTest, AUsedTypeKeepsItsCodeButMayChangeItsKind)
{
    db().exec(QStringLiteral("INSERT INTO VoucherTypeFile (VTypeCode, VTypeName, VTypeProperty, UsedFlag) VALUES "
                             "('S', '现金收款凭证', 'BA', 1)"));
    EditMode = QStringLiteral("Edit");
    EditKeyValue = QStringLiteral("S");
    TFrmVTypeInfo dialog;
    // The notice about the locked code appears while the dialog opens, so its reply is queued
    // before showing it.
    answer({ 1 });
    showActive(&dialog);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("该凭证类别已经被单据引用，\r不能改变凭证类别编码！") });
    EXPECT_FALSE(dialog.EditCode->isEnabled());
    EXPECT_TRUE(dialog.RadioReceipt->isChecked());
    EXPECT_TRUE(dialog.CheckCashBank->isChecked());
    EXPECT_TRUE(dialog.RadioCash->isChecked());
    click(dialog.RadioBank);
    click(dialog.PanelOk);
    EXPECT_EQ(
        text(QStringLiteral("SELECT VTypeProperty FROM VoucherTypeFile WHERE VTypeCode = 'S'")), QStringLiteral("BB"));
}

INSTANTIATE_ON_BOTH_BACKENDS(VTypeInfoTest);

} // namespace
