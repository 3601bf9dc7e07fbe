/*
 * Runs the wage windows without a user: prompts are scripted, and the globals the windows read
 * (data module, user, decimals, form mode) are set to known values for each test. SetUp and
 * TearDown own that shared state. The helpers queue prompt answers, pick list entries, walk the
 * whole wizard to build a run, and enter rows through the data module's dataset.
 */
#pragma once

#include "WagesFixture.h"

#include "wages/RegisterWages.h"
#include "wages/UntNewWages.h"

#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDataModule.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

// The wage windows on the offscreen platform over the test's account set.
class WagesWindowTest : public WagesTest
{
protected:
    void SetUp() override
    {
        WagesTest::SetUp();
        // The seam is static and outlives a single test, so leftovers are cleared before scripting
        // is switched on.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        // release() hands ownership to the raw global, so TearDown has to delete it.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserCode = QStringLiteral("guanliyuan");
        CurrentUserName = QStringLiteral("管理员");
        AccountSetName = testDb().accountSetName();
        SetDecimalFormats(2, 2);
        MoneyLen = 2;
        CurrentUnitSign = 0;
        RegisterWages();
    }

    void TearDown() override
    {
        // The module works on the test's database, so it goes before the base class tears that
        // down; the null keeps the global from dangling.
        delete DM;
        DM = nullptr;
        platform::PromptSeam::reset();
        WagesTest::TearDown();
    }

    // Queue the answers before the action that prompts, in the order in which the prompts will
    // appear.
    static void answer(std::initializer_list<int> answers)
    {
        for (const int a : answers)
            platform::PromptSeam::queueAnswer(a);
    }

    static void choose(QListWidget *list, const QString &text)
    {
        // Without an exact match value(0) is a null pointer and the list ends up with no current
        // item, so a misspelt text shows up only in later steps.
        list->setCurrentItem(list->findItems(text, Qt::MatchExactly).value(0));
    }

    // Screenshots go to WAGES_SCREENSHOTS when it names a folder.
    static void snapshot(QWidget &window, const char *name)
    {
        const QString folder = qEnvironmentVariable("WAGES_SCREENSHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    // Walks all wizard pages: name, three chosen items, then one formula for 应付工资. Returns the id
    // of the stored run, looked up by its name, or 0 if none was saved.
    int buildRunWithTheWizard()
    {
        // The mode must be in place before the wizard is constructed.
        FormMode = 3;
        TFrmNewWages wizard;
        wizard.show();
        wizard.EdtName->setText(QStringLiteral("十二月工资"));
        wizard.PanNextClick();
        for (const char *item : { "基本工资", "奖金", "应付工资" }) {
            // MoveRight acts on the current entry, so each item is selected first. All three are
            // needed later: two as operands and one as the formula's target.
            choose(wizard.ListAvailable, QString::fromUtf8(item));
            wizard.MoveRight();
        }
        wizard.PanNextClick();
        EXPECT_EQ(wizard.Pages->currentIndex(), 2);
        // The target is chosen before the formula is keyed in, and the formula is saved before the
        // wizard is confirmed.
        wizard.ComboBoxTarget->setCurrentText(QStringLiteral("应付工资"));
        choose(wizard.ListOperands, QStringLiteral("基本工资"));
        wizard.OperandChosen();
        wizard.KeyClick(QStringLiteral("+"));
        choose(wizard.ListOperands, QStringLiteral("奖金"));
        wizard.OperandChosen();
        EXPECT_EQ(wizard.LabFormula->text(), QStringLiteral("基本工资+奖金"));
        snapshot(wizard, "formula-page");
        wizard.SaveFormula();
        EXPECT_EQ(wizard.ListFormulas->count(), 1);
        wizard.PanOkClick();
        EXPECT_FALSE(wizard.isVisible());
        return db()
            .scalar(QStringLiteral("SELECT WagesListID FROM WagesList WHERE WagesListName = ?"),
                { QStringLiteral("十二月工资") })
            .toInt();
    }

    // Goes through the dataset instead of SQL, so whatever the dataset does on append and post is
    // part of the test. The row is written at post().
    void enterRow(const char *dept, const char *person, int basic, int prize)
    {
        platform::DataSet &rows = DM->QryWagesIn;
        rows.append();
        rows.setValue(QStringLiteral("DeptCode"), QString::fromLatin1(dept));
        rows.setValue(QStringLiteral("PersonnelCode"), QString::fromLatin1(person));
        rows.setValue(QStringLiteral("BasicWages"), basic);
        rows.setValue(QStringLiteral("Prize"), prize);
        rows.post();
    }
};

// A condition that no dialog would make, to see it kept.
inline SqlCondition FilterConditionForTest()
{
    // The bound value is no department of the fixture, so this condition cannot be mistaken for
    // one a test built from real codes.
    SqlCondition kept;
    kept.add(QStringLiteral("DeptCode = ?"), { QStringLiteral("kept") });
    return kept;
}
