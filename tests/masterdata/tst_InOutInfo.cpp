/*
 * Drives the entry dialog for payment methods and income items through its widgets and checks what
 * reaches InOutFile and SubjectFile. FormKind, EditMode and EditKeyValue are globals that tell the
 * dialog which list, action and record to open, so each test sets them before building it. The
 * subjects seeded in SetUp are what the typed subject codes are looked up in.
 */
#include "masterdata/UntInOutInfo.h"

#include "tests/masterdata/ListWindowTest.h"

#include <QComboBox>
#include <QGroupBox>

#include <gtest/gtest.h>

namespace {

class InOutInfoTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // Subject 10 has DetailFlag 0, which makes it the one that must be turned down.
        db().exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode, SubjectName, DetailFlag) VALUES "
                                 "('1001', '现金', 1), ('1002', '银行存款', 1), ('10', '货币资金', 0)"));
    }
};

TEST_P(InOutInfoTest, APaymentMethodTakesAKindAndOnlyARunningDetailSubject)
{
    FormKind = QStringLiteral("InOutMode");
    EditMode = QStringLiteral("New");
    TFrmInOutInfo dialog;
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增收支方式"));
    EXPECT_FALSE(dialog.GroupReMark->isVisible());
    EXPECT_EQ(dialog.GroupSubject->title(), QStringLiteral(" 对应科目及属性 "));
    EXPECT_EQ(dialog.Kind.mirror->text(), QStringLiteral("现金"));
    type(dialog.EditCode, QStringLiteral("ZP"));
    type(dialog.EditName, QStringLiteral("支票"));
    type(dialog.EditSubject, QStringLiteral("10"));
    // Moving the focus away triggers the lookup. Code 10 is not a detail subject, so the edit is
    // emptied; 1002 is replaced by its name, although the code is what gets saved.
    dialog.EditName->setFocus();
    EXPECT_TRUE(dialog.EditSubject->text().isEmpty());
    type(dialog.EditSubject, QStringLiteral("1002"));
    dialog.EditName->setFocus();
    EXPECT_EQ(dialog.EditSubject->text(), QStringLiteral("银行存款"));
    dialog.Kind.combo->setCurrentIndex(2);
    // Qt does not emit activated when the index is set from code, so the test emits it as a user's
    // choice would. Index 2 is stored as C.
    emit dialog.Kind.combo->activated(2);
    click(dialog.PanelOk);
    EXPECT_FALSE(dialog.isVisible());
    const auto row = db().select(QStringLiteral("SELECT SubjectCode, Kind FROM InOutFile WHERE InOutType = 'InOutMode' "
                                                "AND InOutCode = 'ZP'"));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.front().value(0).toString(), QStringLiteral("1002"));
    EXPECT_EQ(row.front().value(1).toString(), QStringLiteral("C"));
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM SubjectFile WHERE SubjectCode = '1002'")), 1);
}

TEST_P(InOutInfoTest, AnUnknownKindIsKeptAndAUsedItemKeepsItsCode)
{
    // Code X exists in both lists, so the IncomeCost row below must lock the income item and leave
    // the payment method free.
    db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode, Kind) VALUES "
                             "('InOutMode', 'X', '转账', '1002', 'Z'), ('Income', 'X', '利息', '1001', NULL)"));
    db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, Subject) VALUES ('QTSRD', 1, 'X')"));
    FormKind = QStringLiteral("InOutMode");
    EditMode = QStringLiteral("Edit");
    EditKeyValue = QStringLiteral("X");
    {
        TFrmInOutInfo dialog;
        showActive(&dialog);
        // Kind Z has no text to show, and an untouched save must write Z back instead of blanking
        // it.
        EXPECT_TRUE(dialog.Kind.mirror->text().isEmpty());
        EXPECT_TRUE(dialog.EditCode->isEnabled());
        click(dialog.PanelOk);
        EXPECT_EQ(
            text(QStringLiteral("SELECT Kind FROM InOutFile WHERE InOutType = 'InOutMode'")), QStringLiteral("Z"));
    }
    FormKind = QStringLiteral("Income");
    EditMode = QStringLiteral("Edit");
    TFrmInOutInfo dialog;
    // Queued before showing, since the warning comes up while the dialog opens.
    answer({ 1 });
    showActive(&dialog);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("该收入信息已经被单据引用，\r不能改变收入编码！") });
    EXPECT_FALSE(dialog.EditCode->isEnabled());
    type(dialog.EditName, QStringLiteral("存款利息"));
    // This button saves the edit and then turns the same dialog into a blank new entry, which
    // unlocks the code again.
    click(dialog.PanelNew);
    EXPECT_EQ(
        text(QStringLiteral("SELECT InOutName FROM InOutFile WHERE InOutType = 'Income'")), QStringLiteral("存款利息"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增收入"));
    EXPECT_TRUE(dialog.EditCode->isEnabled());
    EXPECT_TRUE(dialog.EditName->text().isEmpty());
}

INSTANTIATE_ON_BOTH_BACKENDS(InOutInfoTest);

} // namespace
