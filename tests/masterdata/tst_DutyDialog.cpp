/*
 * Checks how a duty dialog's form kind and mode decide what its two edits accept, how they are
 * formatted and when OK is refused. One plain test calls the two rule functions over a table. The
 * parameterised tests then drive a real TFrmDuty by typing and clicking, so the same rules are
 * seen through the widgets. FormKind is shared global state, set before each dialog is built,
 * while DutyDialogMode is set on the object before it is shown.
 */
#include "masterdata/UntDuty.h"

#include "tests/masterdata/ListWindowTest.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(DutyDialogRules, TheModeFollowsFormKindAndTheLimitModesWantUpperAboveLower)
{
    struct Case
    {
        const char *formKind;
        const char *mode;
        const char *upper;
        const char *lower;
        DutyDialogKind kind;
        const char *refusal;
    };
    // An empty refusal means the pair is accepted. Equal limits such as 5 and 5 are refused, yet 0
    // and 0 pass, also when written 0.00, so two zeros are exempt from the comparison. Search and
    // Plain accept 1 over 2 because they do not compare at all.
    const Case cases[] = {
        { "CashBankWarn", "MaxMin", "0", "0", DutyDialogKind::AmountLimits, "" },
        { "CashBankWarn", "MaxMin", "0", "5", DutyDialogKind::AmountLimits,
            "上限金额应该大于下限金额，\r请重新填写！" },
        { "CashBankWarn", "MaxMin", "5", "5", DutyDialogKind::AmountLimits,
            "上限金额应该大于下限金额，\r请重新填写！" },
        { "CashBankWarn", "MaxMin", "6", "5", DutyDialogKind::AmountLimits, "" },
        { "MaxMinWarn", "", "2", "3", DutyDialogKind::StockLimits, "上限数量应该大于下限数量，\r请重新填写！" },
        { "MaxMinWarn", "Find", "0.00", "0.00", DutyDialogKind::StockLimits, "" },
        { "CashBankWarn", "Find", "1", "2", DutyDialogKind::Search, "" },
        { "Personnel", "MaxMin", "1", "2", DutyDialogKind::Plain, "" },
    };
    for (const Case &c : cases) {
        const DutyDialogKind kind = DutyDialogKindOf(QString::fromLatin1(c.formKind), QString::fromLatin1(c.mode));
        EXPECT_EQ(kind, c.kind) << c.formKind << "/" << c.mode;
        const auto refusal = DutyLimitRefusal(kind, QString::fromLatin1(c.upper), QString::fromLatin1(c.lower));
        EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.refusal)) << c.upper << " " << c.lower;
    }
}

class DutyDialogTest : public ListWindowTest
{
};

TEST_P(DutyDialogTest, KeysAndFormattingFollowTheMode)
{
    struct Case
    {
        const char *formKind;
        const char *mode;
        const char *typedUpper;
        const char *shownUpper; // after leaving the edit
        const char *typedLower;
        const char *shownLower;
    };
    // Find strips the minus and the point from the upper edit, so 10-0.1a becomes 1001a, but
    // leaves the lower edit alone. Limit modes drop letters and show two decimals: 3.456 becomes
    // 3.46 and an empty edit 0.00. The plain kind trims the upper text and formats just the lower
    // one.
    const Case cases[] = {
        { "CashBankWarn", "Find", "10-0.1a", "1001a", "现金-.", "现金-." },
        { "CashBankWarn", "MaxMin", "12.5x", "12.50", "", "0.00" },
        { "MaxMinWarn", "", "7", "7.00", "3.456", "3.46" },
        { "Personnel", "", " 出纳 ", "出纳", "800", "800.00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        FormKind = QString::fromLatin1(c.formKind);
        TFrmDuty dialog;
        dialog.DutyDialogMode = QString::fromLatin1(c.mode);
        showActive(&dialog);
        type(dialog.EditName, QString::fromUtf8(c.typedUpper));
        type(dialog.EditBegining, QString::fromUtf8(c.typedLower));
        click(dialog.PanelOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.EditName->text(), QString::fromUtf8(c.shownUpper));
        EXPECT_EQ(dialog.EditBegining->text(), QString::fromUtf8(c.shownLower));
    }
}

TEST_P(DutyDialogTest, ARefusedLimitKeepsTheDialogOpenAndCancelGivesNoOK)
{
    FormKind = QStringLiteral("CashBankWarn");
    TFrmDuty dialog;
    dialog.DutyDialogMode = QStringLiteral("MaxMin");
    showActive(&dialog);
    type(dialog.EditName, QStringLiteral("5"));
    type(dialog.EditBegining, QStringLiteral("5"));
    // The reply is queued first because the refusal prompt appears while the click is being
    // handled.
    answer({ 1 });
    click(dialog.PanelOk);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("上限金额应该大于下限金额，\r请重新填写！") });
    EXPECT_TRUE(dialog.isVisible());
    // The refusal does not undo the formatting that took place on leaving the edit.
    EXPECT_EQ(dialog.EditBegining->text(), QStringLiteral("5.00"));
    click(dialog.PanelCancel);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // One field: the lower edit comes back as it was.
    FormKind.clear();
    // With the lower row hidden its edit must stay empty; it is not turned into 0.00 as an empty
    // limit is.
    TFrmDuty single;
    single.HideLowerRow();
    showActive(&single);
    type(single.EditName, QStringLiteral("名片盒"));
    click(single.PanelOk);
    EXPECT_EQ(single.result(), QDialog::Accepted);
    EXPECT_TRUE(single.EditBegining->text().isEmpty());
}

INSTANTIATE_ON_BOTH_BACKENDS(DutyDialogTest);

} // namespace
