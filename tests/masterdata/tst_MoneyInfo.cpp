/*
 * Drives the currency and department dialogs by keyboard and mouse and checks both the messages
 * they raise and the rows they store. The dialogs take their mode, key and branch from shared
 * variables such as EditMode, EditKeyValue and CurrentUnitSign, so each test sets these before it
 * constructs a dialog. Replies to message boxes are queued with answer before the action that
 * raises them, and shownTexts then gives the messages in order.
 */
#include "masterdata/UntDeptInfo.h"
#include "masterdata/UntMoneyInfo.h"

#include "tests/masterdata/ListWindowTest.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class MoneyInfoTest : public ListWindowTest
{
protected:
    static QLineEdit *edit(QWidget *dialog, const char *name)
    {
        return child<QLineEdit>(dialog, QString::fromLatin1(name));
    }
};

TEST_P(MoneyInfoTest, TheBaseCurrencyCodeIsRefusedWhenLeftAndWhenSaved)
{
    EditMode = QStringLiteral("New");
    TFrmMoneyInfo dialog;
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增币种汇率"));
    // Two replies are needed: one for the refusal when the code field loses focus, one for the
    // refusal when saving.
    answer({ 1, 1 });
    type(edit(&dialog, "EditCode"), QStringLiteral("benweibi"));
    // Typing in the name field moves focus off the code, which triggers the check and empties the
    // code. That is why saving then complains about an empty code and not about the reserved one.
    type(edit(&dialog, "EditMoneyName"), QStringLiteral("本位币"));
    EXPECT_TRUE(edit(&dialog, "EditCode")->text().isEmpty());
    click(dialog.PanelOk);
    EXPECT_EQ(shownTexts(),
        (QStringList {
            QStringLiteral("该编码被本位币占用，请重新录入！"), QStringLiteral("币种编码不能为空，请填写！") }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.CheckFailed());
    // The table still has just the row it started with, so the refused save inserted nothing.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MoneyFile")), 1);
}

TEST_P(MoneyInfoTest, NewSavesAndStartsTheNextRowWhileACheckFailureStaysOnTheRow)
{
    db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7.1)"));
    // The browser is marked open and its query is live, so the save below can be seen to move the
    // query to the new row.
    MasterBrowserOpen = 1;
    dm->QryDept.setSql(
        QStringLiteral("SELECT StopFlag,MoneyCode,MoneyName,ExchRate FROM MoneyFile ORDER BY MoneyCode"));
    dm->QryDept.open();
    EditMode = QStringLiteral("New");
    TFrmMoneyInfo dialog;
    showActive(&dialog);
    type(edit(&dialog, "EditCode"), QStringLiteral("EUR"));
    // The code EUR is free, but the name already belongs to USD. Either one being taken is enough
    // to refuse the row.
    type(edit(&dialog, "EditMoneyName"), QStringLiteral("美元"));
    // The rate field drops the letter while typing, so 7.8a5 becomes 7.85.
    type(edit(&dialog, "EditExchRate"), QStringLiteral("7.8a5"));
    EXPECT_EQ(edit(&dialog, "EditExchRate")->text(), QStringLiteral("7.85"));
    answer({ 1 });
    click(dialog.PanelNew);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("已经存在相同的币种编码或名称，请重新录入！") });
    // A refused save keeps the typed values, so only the name has to be corrected.
    EXPECT_EQ(edit(&dialog, "EditCode")->text(), QStringLiteral("EUR"));

    type(edit(&dialog, "EditMoneyName"), QStringLiteral("欧元"));
    click(dialog.PanelNew);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(edit(&dialog, "EditCode")->text().isEmpty());
    // EditKeyValue holds the code just saved even though the code field is already blank for the
    // next row.
    EXPECT_EQ(EditKeyValue, QStringLiteral("EUR"));
    EXPECT_EQ(EditMode, QStringLiteral("New"));
    EXPECT_EQ(dm->QryDept.fieldByName(QStringLiteral("MoneyCode")).asString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT ExchRate FROM MoneyFile WHERE MoneyCode = 'EUR'")).toDouble(), 7.85);
    // A double click on the rate offers the pop-up calculator under it.
    QTest::mouseDClick(edit(&dialog, "EditExchRate"), Qt::LeftButton);
    QWidget *calculator = nullptr;
    // The calculator is a separate top-level window, not a child of the dialog, so it is looked up
    // by class name among all windows. Hidden ones are skipped.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("TFrmMiniCalc") && window->isVisible())
            calculator = window;
    }
    ASSERT_NE(calculator, nullptr);
    calculator->close();
    click(dialog.PanelExit);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_P(MoneyInfoTest, ACodeTheUseViewNamesOpensLockedAndOnlyItsNameChanges)
{
    db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7.1)"));
    // One sales line with MoneyType USD is enough to make the currency count as used.
    db().exec(
        QStringLiteral("INSERT INTO SellFade (ListType, ListNo, WareCode, MoneyType) VALUES ('XSD', 1, 'W', 'USD')"));
    EditMode = QStringLiteral("Edit");
    EditKeyValue = QStringLiteral("USD");
    TFrmMoneyInfo dialog;
    // The message appears while the dialog is opening, so the reply has to be queued before
    // showActive.
    answer({ 1 });
    showActive(&dialog);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("该币种信息已经被单据引用，\r不能改变币种编码！") });
    EXPECT_FALSE(edit(&dialog, "EditCode")->isEnabled());
    // Opening the dialog already stores the used flag, before anything is saved.
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM MoneyFile WHERE MoneyCode = 'USD'")), 1);
    EXPECT_EQ(edit(&dialog, "EditExchRate")->text(), QStringLiteral("7.1"));
    type(edit(&dialog, "EditMoneyName"), QStringLiteral("美金"));
    click(dialog.PanelOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(text(QStringLiteral("SELECT MoneyName FROM MoneyFile WHERE MoneyCode = 'USD'")), QStringLiteral("美金"));
}

TEST_P(MoneyInfoTest, ABranchOnlyViewsAndExitKeepsTheKey)
{
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '采购部')"));
    // A non-zero unit makes this a branch. The title still says edit, but the fields and both save
    // buttons are disabled.
    CurrentUnitSign = 1;
    EditMode = QStringLiteral("Edit");
    EditKeyValue = QStringLiteral("01");
    TFrmDeptInfo dialog;
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改部门信息"));
    EXPECT_EQ(edit(&dialog, "EditDeptName")->text(), QStringLiteral("采购部"));
    EXPECT_FALSE(edit(&dialog, "EditDeptName")->isEnabled());
    EXPECT_FALSE(dialog.PanelOk->isEnabled());
    EXPECT_FALSE(dialog.PanelNew->isEnabled());
    // The shortcuts are tried as well as the buttons, since a key handler could bypass a disabled
    // button.
    press(&dialog, Qt::Key_O, Qt::AltModifier);
    press(&dialog, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Saved());
    click(dialog.PanelExit);
    // Closing with PanelExit gives Accepted even with nothing saved, so callers must ask Saved()
    // to tell the difference.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(EditKeyValue, QStringLiteral("01"));
}

INSTANTIATE_ON_BOTH_BACKENDS(MoneyInfoTest);

} // namespace
