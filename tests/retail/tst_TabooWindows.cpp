/*
 * Drives the record, list and filter dialogs by calling their click handlers directly, against a
 * database opened afresh for each test. The fixture puts a test data module behind the global DM,
 * which the tests then read to see the rows and the cursor the dialogs work on. Prompts are
 * answered from a queue, so an answer has to be queued before the click that asks for it, and the
 * texts shown are read back by position.
 */
#include "tests/retail/RetailFixture.h"

#include "core/KvPanel.h"
#include "core/KvQuery.h"
#include "core/MainMenuParameters.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSetModel.h"
#include "retail/UntRetailFind.h"
#include "retail/UntTaboo.h"
#include "retail/UntTabooInfo.h"
#include "tests/fixtures/TestDataModule.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace retailtests {
namespace {

class TabooWindows : public RetailTest
{
protected:
    void SetUp() override
    {
        RetailTest::SetUp();
        // A dialog run through this hook fails the test and is rejected at once, so the test does
        // not hang waiting for a user.
        SetKvModalRunner([](QDialog &dialog) {
            ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            return int(QDialog::Rejected);
        });
        // release() gives up the owning pointer, so TearDown has to delete the module itself.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        AccountSetName = testDb().accountSetName();
        CurrentUserName = QStringLiteral("张三");
    }

    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        SetKvModalRunner({});
        RetailTest::TearDown();
    }

    // A ware typed into a new row of the record's grid.
    static void typeWare(TFrmTabooInfo &dialog, const char *code)
    {
        dialog.AddWareRow();
        platform::DataSetModel *model = dialog.GridModel();
        // recNo() serves as the model row, so the cell can be looked up only after AddWareRow has
        // moved the cursor to the new row.
        const QModelIndex cell = model->index(DM->QryTabooList.recNo(), model->columnOf(QStringLiteral("WareCode")));
        model->setData(cell, QString::fromLatin1(code));
        // The post is needed only while the row is still being edited. A SilentAbort means the row
        // was refused; the caller's row count shows the result.
        if (DM->QryTabooList.isEditing()) {
            try {
                DM->QryTabooList.post();
            } catch (const platform::SilentAbort &) {
            }
        }
    }
};

TEST_P(TabooWindows, ARecordIsKeptWithItsWaresAndATypedRepeatIsCleared)
{
    TFrmTabooInfo dialog;
    dialog.TabooMode = QStringLiteral("New");
    dialog.show();
    EXPECT_EQ(dialog.LblCode->text(), QStringLiteral("1"));
    PromptSeam::queueAnswer(1);
    dialog.PanelOkClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(0), QStringLiteral("禁忌原因不能为空，请填写！"));
    dialog.MemContent->setPlainText(QStringLiteral("同服减效"));
    PromptSeam::queueAnswer(1);
    dialog.PanelOkClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(1), QStringLiteral("禁忌货品列表不能为空，请填写货品！"));
    typeWare(dialog, "W1");
    typeWare(dialog, "W2");
    typeWare(dialog, "W1"); // already listed
    typeWare(dialog, "NONE"); // no such ware
    // Of the four codes typed, W1 and W2 stay; the second W1 and NONE leave no row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(dialog.TabooWorkTable)), 2);
    dialog.PanelOkClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TabooList WHERE Item = 1")), 2);
    // The text was entered without a line end, yet it is stored with one CR LF after it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Content FROM Taboo WHERE Item = 1")).toString(),
        QStringLiteral("同服减效\r\n"));
}

TEST_P(TabooWindows, TheListDeletesARecordAfterItsQuestion)
{
    db().exec(
        QStringLiteral("INSERT INTO Taboo (Item, Content, WareList) VALUES (1, 'a', 'W1 x,'), (2, 'b', 'W2 y,')"));
    db().exec(QStringLiteral("INSERT INTO TabooList (Item, WareCode) VALUES (1, 'W1'), (2, 'W2')"));
    TFrmTaboo list;
    list.show();
    EXPECT_TRUE(list.PanelEdit->isEnabled());
    // Moves to Item 2, so the later check that Item 1 remains proves the current record was
    // deleted.
    DM->QryGeneral.last();
    // Answer 2 declines and both records stay; answer 1 further down confirms.
    PromptSeam::queueAnswer(2);
    list.PanelDelClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Taboo")), 2);
    PromptSeam::queueAnswer(1);
    list.PanelDelClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Taboo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TabooList")), 1);
    EXPECT_EQ(DM->QryGeneral.value(QStringLiteral("Item")).toInt(), 1);
    // Printing waits for the list print dialog.
    EXPECT_FALSE(list.PanelPrint->isEnabled());
}

TEST_P(TabooWindows, TheFilterDialogRefusesATailWithoutAHead)
{
    TFrmRetailFind dialog;
    dialog.show();
    dialog.Edit4->setText(QStringLiteral("5"));
    PromptSeam::queueAnswer(1);
    dialog.PanOkClick();
    EXPECT_EQ(PromptSeam::shownTexts().value(0), QStringLiteral("请您输入起始单据编号！"));
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    dialog.Edit3->setText(QStringLiteral("2"));
    dialog.RbtIsCol->setChecked(true);
    dialog.PanOkClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // Head 2 and tail 5 arrive in that order as 64-bit numbers.
    EXPECT_EQ(LastRetailFind.where.values, (QVariantList { 1, 2LL, 5LL, 0 }));
}

INSTANTIATE_ON_BOTH_BACKENDS(TabooWindows);

} // namespace
} // namespace retailtests
