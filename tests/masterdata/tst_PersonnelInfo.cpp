/*
 * Drives the staff dialog TFrmPersonnelInfo the way a user would, by typing, clicking and picking
 * list entries, and then compares what the widgets show with what the database holds. The dialog
 * takes its task from the shared variables EditMode and EditKeyValue, so these are set before it
 * is built. Answers to message boxes and steps for nested dialogs are queued before the action
 * that opens them. Between phases resetPrompts empties the list of shown texts, which lets a later
 * check compare that list as a whole.
 */
#include "masterdata/PicturePane.h"
#include "masterdata/UntDuty.h"
#include "masterdata/UntPersonnelInfo.h"

#include "tests/masterdata/ListWindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

// The rows added here give the dialog something to offer in each list: one department, two duties,
// one tax basis, and two shops of which one is flagged as deleted. The helpers turn a user's
// gesture into the signals the dialog listens to.
class PersonnelInfoTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('D1', '采购部')"));
        db().exec(QStringLiteral("INSERT INTO DutyFile (DutyName) VALUES ('经理')"));
        db().exec(QStringLiteral("INSERT INTO DutyFile (DutyName) VALUES ('会计')"));
        db().exec(QStringLiteral("INSERT INTO TaxBasicFile (TaxBasicName, TaxBegining) VALUES ('本地', 800)"));
        db().exec(
            QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, FullName, DeleteFlag) VALUES (1, '一分店', 0)"));
        db().exec(
            QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, FullName, DeleteFlag) VALUES (2, '旧店', 1)"));
    }
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // sent by hand. Without it the dialog would not run an entry's command.
    static void pick(MirrorCombo &list, int index)
    {
        list.combo->setCurrentIndex(index);
        emit list.combo->activated(index);
    }
    // Fills the three fields that a save insists on. The department is typed as its code D1; after
    // it is resolved the field shows the name 采购部 instead.
    static void enterPerson(TFrmPersonnelInfo &dialog, const QString &code, const QString &name)
    {
        type(dialog.EditCode, code);
        type(dialog.EditName, name);
        type(dialog.EditDept, QStringLiteral("D1"));
    }
    // The two-field dialog of a duty or tax-basis command: its texts, then OK.
    static DialogStep dutyDialog(const QString &upper, const QString &lower = QString())
    {
        // The texts are captured by value because the step runs later, after dutyDialog has
        // returned. The cast is unchecked, so this step may be queued only for an action that
        // opens a TFrmDuty. An empty lower text leaves the threshold field as the dialog filled
        // it.
        return [upper, lower](QDialog &dialog) {
            auto &duty = static_cast<TFrmDuty &>(dialog);
            type(duty.EditName, upper);
            if (!lower.isEmpty())
                type(duty.EditBegining, lower);
            click(duty.PanelOk);
        };
    }
};

// Follows one new record from its defaults through a refused code to "save and new", and then
// looks at what the next record inherits.
TEST_P(PersonnelInfoTest, ANewRecordStartsWithTheFirstShopDutyAndBasisAndDefaultDates)
{
    EditMode = QStringLiteral("New");
    TFrmPersonnelInfo dialog;
    showActive(&dialog);
    // The expected dates are worked out from GetTodayText, so the test does not bring in a second
    // source for the current day.
    const QDate today = ParseDateText(GetTodayText()).value();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增员工"));
    EXPECT_EQ(dialog.Shop.mirror->text(), QStringLiteral("总店"));
    EXPECT_EQ(dialog.Shop.combo->count(), 2); // the deleted shop is not offered
    EXPECT_EQ(dialog.Duty.mirror->text(), QStringLiteral("经理"));
    EXPECT_EQ(dialog.TaxBasic.mirror->text(), QStringLiteral("本地:800.00元起"));
    EXPECT_FALSE(dialog.TaxBasic.combo->isEnabled());
    EXPECT_EQ(dialog.EditEmployDate->text(), DateText(today));
    EXPECT_EQ(dialog.EditBirthday->text(), DateText(today.addYears(-20)));
    EXPECT_TRUE(dialog.RadioMale->isChecked());

    // Only the code is filled in, yet the message is about the code and not the missing name, so
    // the reserved code is checked first. This refusal also empties the field, which is why a full
    // person is entered afterwards.
    answer({ 1 });
    type(dialog.EditCode, QStringLiteral("guanliyuan"));
    click(dialog.PanelOk);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("该编码被管理员占用，请重新录入！"));
    EXPECT_TRUE(dialog.EditCode->text().isEmpty());
    resetPrompts();

    enterPerson(dialog, QStringLiteral("P1"), QStringLiteral("张三"));
    // The duty list begins with commands: entry 0 adds, 1 changes and 2 deletes. Real duties come
    // further down, and index 5 lands on 会计.
    pick(dialog.Duty, 5);
    // Ticking the box only enables the basis list. The basis 本地 was already preselected, so the
    // save below succeeds without a pick.
    dialog.CheckTax->click();
    EXPECT_TRUE(dialog.TaxBasic.combo->isEnabled());
    dialog.RadioFemale->click();
    pick(dialog.Shop, 1);
    // Saves and stays open for the next person. The code just saved is handed back through
    // EditKeyValue, while the code field is emptied.
    click(dialog.PanelNew);
    EXPECT_EQ(EditKeyValue, QStringLiteral("P1"));
    const auto row = db().select(QStringLiteral("SELECT DeptCode, DutyCode, Tax, TaxBasicCode, Sex, EnterpriseID, "
                                                "EmployDate FROM PersonnelFile WHERE PersonnelCode = 'P1'"));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.front().value(0).toString(), QStringLiteral("D1"));
    // Duty and basis codes are looked up by query because SetUp inserts those rows without giving
    // a code.
    EXPECT_EQ(
        row.front().value(1).toInt(), number(QStringLiteral("SELECT DutyCode FROM DutyFile WHERE DutyName = '会计'")));
    EXPECT_EQ(row.front().value(2).toInt(), 1);
    EXPECT_EQ(row.front().value(3).toInt(), number(QStringLiteral("SELECT TaxBasicCode FROM TaxBasicFile")));
    EXPECT_EQ(row.front().value(4).toInt(), 0);
    EXPECT_EQ(row.front().value(5).toInt(), 1);
    EXPECT_EQ(row.front().value(6).toString(), DateText(today));
    // Saving a person also marks the department as used, in a different table from the record
    // itself.
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM DeptFile WHERE DeptCode = 'D1'")), 1);

    // The next record keeps department, sex, tax box and duty.
    EXPECT_TRUE(dialog.EditCode->text().isEmpty());
    // D1 was typed, but the field shows the resolved department name, and this carries over to the
    // next record.
    EXPECT_EQ(dialog.EditDept->text(), QStringLiteral("采购部"));
    EXPECT_TRUE(dialog.RadioFemale->isChecked());
    EXPECT_TRUE(dialog.CheckTax->isChecked());
    EXPECT_EQ(dialog.Duty.mirror->text(), QStringLiteral("会计"));
    // The shop is not carried over: entry 1 was picked for P1, and the list is back on 总店.
    EXPECT_EQ(dialog.Shop.mirror->text(), QStringLiteral("总店"));
}

// Runs the add, change and delete commands that sit at the top of the duty and tax basis lists,
// including the refusals. It ends with the case where no basis is left to choose.
TEST_P(PersonnelInfoTest, DutiesAndTaxBasesAreKeptFromTheirLists)
{
    EditMode = QStringLiteral("New");
    TFrmPersonnelInfo dialog;
    showActive(&dialog);
    // The steps are queued before the pick, because the duty dialog opens during that call.
    driveDialogs({ dutyDialog(QStringLiteral("出纳")) });
    pick(dialog.Duty, 0);
    EXPECT_EQ(dialog.Duty.mirror->text(), QStringLiteral("出纳"));
    EXPECT_EQ(dialog.ChosenDutyCode().toInt(),
        number(QStringLiteral("SELECT DutyCode FROM DutyFile WHERE DutyName = '出纳'")));

    answer({ 1 });
    driveDialogs({ dutyDialog(QStringLiteral("出纳")) });
    // Entry 1 opens the same dialog for the chosen duty. Entering its unchanged name 出纳 is refused
    // as a duplicate, and the list goes back to showing the duty instead of the command's text.
    pick(dialog.Duty, 1);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("已经存在完全相同的职务类别，请重新录入！") });
    EXPECT_EQ(dialog.Duty.mirror->text(), QStringLiteral("出纳"));

    resetPrompts();
    driveDialogs({ dutyDialog(QStringLiteral("外籍"), QStringLiteral("4800")) });
    pick(dialog.TaxBasic, 0);
    EXPECT_EQ(dialog.TaxBasic.mirror->text(), QStringLiteral("外籍:4800.00元起"));
    // Compared as a number, so the way a backend writes out the amount does not matter.
    EXPECT_EQ(
        text(QStringLiteral("SELECT TaxBegining FROM TaxBasicFile WHERE TaxBasicName = '外籍'")).toDouble(), 4800.0);

    // Person X is written straight into the table to put the duty in use. The open dialog still
    // refuses the deletion, so use is looked up when the command runs and not when the dialog
    // opens.
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DutyCode) SELECT 'X', '用', "
                             "DutyCode FROM DutyFile WHERE DutyName = '出纳'"));
    answer({ 1 });
    pick(dialog.Duty, 2);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("该职务类别已经被使用，不能删除！") });
    db().exec(QStringLiteral("DELETE FROM PersonnelFile WHERE PersonnelCode = 'X'"));
    resetPrompts();
    // With X gone the same command asks for confirmation, and answer 1 agrees to it. The selection
    // then falls back to 经理.
    answer({ 1 });
    pick(dialog.Duty, 2);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("真的想删除【出纳】？") });
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DutyFile WHERE DutyName = '出纳'")), 0);
    EXPECT_EQ(dialog.Duty.mirror->text(), QStringLiteral("经理"));

    // A taxed person needs a basis; unticked the basis is stored as 0.
    resetPrompts();
    enterPerson(dialog, QStringLiteral("P2"), QStringLiteral("李四"));
    dialog.CheckTax->click();
    // Two confirmed deletions remove both 外籍 and 本地, so the list has no basis left. The third
    // answer belongs to the refusal that PanelOk then shows for a taxed person.
    answer({ 1 });
    pick(dialog.TaxBasic, 2);
    answer({ 1 });
    pick(dialog.TaxBasic, 2);
    answer({ 1 });
    click(dialog.PanelOk);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("扣税基准不能为空，请点击选择！"));
    dialog.CheckTax->click();
    click(dialog.PanelOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(number(QStringLiteral("SELECT TaxBasicCode FROM PersonnelFile WHERE PersonnelCode = 'P2'")), 0);
}

// P1 is named as clerk in a sales line and is therefore in use; P2 carries the transfer flag. The
// first may still be edited in part, the second not at all.
TEST_P(PersonnelInfoTest, AUsedPersonKeepsCodeNameAndDepartmentAndATransferredOneIsOnlyShown)
{
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID) "
                             "VALUES ('P1', '张三', 'D1', 0), ('P2', '王五', 'D1', 1)"));
    db().exec(QStringLiteral("UPDATE PersonnelFile SET MoveFlag = 1, StopFlag = 1 WHERE PersonnelCode = 'P2'"));
    db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, WareCode, Clerk) VALUES ('XSD', 1, 'W', 'P1')"));
    EditMode = QStringLiteral("Edit");
    EditKeyValue = QStringLiteral("P1");
    {
        TFrmPersonnelInfo dialog;
        // Queued before the dialog is shown, since the notice appears while it opens.
        answer({ 1 });
        showActive(&dialog);
        EXPECT_EQ(
            shownTexts(), QStringList { QStringLiteral("该员工信息已经被单据引用，\r不能改变员工编码姓名和部门！") });
        EXPECT_FALSE(dialog.EditCode->isEnabled());
        EXPECT_FALSE(dialog.EditName->isEnabled());
        EXPECT_FALSE(dialog.EditDept->isEnabled());
        EXPECT_FALSE(dialog.Shop.combo->isEnabled());
        EXPECT_TRUE(dialog.EditTel->isEnabled());
        EXPECT_EQ(dialog.EditDept->text(), QStringLiteral("采购部"));
        // Opening the dialog has already stored the used flag; nothing has been saved at this
        // point.
        EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM PersonnelFile WHERE PersonnelCode = 'P1'")), 1);
        // The letter is dropped from the phone number: 0755-1a2 is stored as 0755-12.
        type(dialog.EditTel, QStringLiteral("0755-1a2"));
        click(dialog.PanelOk);
        EXPECT_EQ(text(QStringLiteral("SELECT Tel FROM PersonnelFile WHERE PersonnelCode = 'P1'")),
            QStringLiteral("0755-12"));
    }
    resetPrompts();
    // Both variables are shared and a save writes to EditKeyValue, so the second dialog gets its
    // task afresh.
    EditMode = QStringLiteral("Edit");
    EditKeyValue = QStringLiteral("P2");
    TFrmPersonnelInfo dialog;
    answer({ 1 });
    showActive(&dialog);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("该记录员工已经被调动，\r不能改变员工资料！") });
    EXPECT_FALSE(dialog.PanelOk->isEnabled());
    EXPECT_FALSE(dialog.EditTel->isEnabled());
    EXPECT_EQ(dialog.Shop.mirror->text(), QStringLiteral("一分店"));
}

// Each date field is checked when it is left, and a wrong date is replaced as well as reported.
TEST_P(PersonnelInfoTest, DatesAreCorrectedWhenLeft)
{
    EditMode = QStringLiteral("New");
    TFrmPersonnelInfo dialog;
    showActive(&dialog);
    const QDate today = ParseDateText(GetTodayText()).value();
    answer({ 1 });
    dialog.EditEmployDate->setFocus();
    dialog.EditEmployDate->setText(DateText(today.addDays(1)));
    // Qt does not emit editingFinished for setText, so leaving the field is imitated here.
    emit dialog.EditEmployDate->editingFinished();
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("雇佣日期不能大于当前日期！") });
    EXPECT_EQ(dialog.EditEmployDate->text(), DateText(today));
    resetPrompts();
    answer({ 1 });
    dialog.EditBirthday->setText(DateText(today.addDays(-1)));
    // The employment date is changed without a signal, so only the birthday check runs. Yesterday
    // lies after 2020-05-01, and the replacement is twenty years before the employment date,
    // 2000-05-01, not twenty years before today.
    dialog.EditEmployDate->setText(QStringLiteral("2020-05-01"));
    emit dialog.EditBirthday->editingFinished();
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("生日不能大于雇佣日期！") });
    EXPECT_EQ(dialog.EditBirthday->text(), QStringLiteral("2000-05-01"));
}

TEST_P(PersonnelInfoTest, WithStaffPicturesOnAPhotoIsChosenAndRemoved)
{
    // Set before the dialog is built, so that the photo pane is there when it opens.
    SysOption[14] = true;
    const QString picture = testDb().folder() + QStringLiteral("/staff.bmp");
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A real bitmap is written because the pane has to load it before hasPicture can hold.
    ASSERT_TRUE(image.save(picture));
    EditMode = QStringLiteral("New");
    TFrmPersonnelInfo dialog;
    showActive(&dialog);
    EXPECT_TRUE(dialog.Photo->isVisible());
    EXPECT_EQ(dialog.Photo->note(), QStringLiteral("该员工没有照片。"));
    // The queued path stands for the user's choice in the file prompt that F6 opens.
    platform::PromptSeam::queueAnswer(picture);
    press(&dialog, Qt::Key_F6);
    EXPECT_EQ(dialog.PhotoPath(), picture);
    EXPECT_TRUE(dialog.Photo->hasPicture());
    enterPerson(dialog, QStringLiteral("P1"), QStringLiteral("张三"));
    click(dialog.PanelNew);
    EXPECT_EQ(text(QStringLiteral("SELECT ImagePath FROM PersonnelFile WHERE PersonnelCode = 'P1'")), picture);
    // The photo belongs to the saved person, so the next record starts without one. It is chosen
    // again below to give Ctrl+D something to remove.
    EXPECT_TRUE(dialog.PhotoPath().isEmpty());
    platform::PromptSeam::queueAnswer(picture);
    press(&dialog, Qt::Key_F6);
    press(&dialog, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(dialog.PhotoPath().isEmpty());
    EXPECT_FALSE(dialog.Photo->hasPicture());
}

// GoogleTest runs a TEST_P body only for the parameters given by an instantiation, so this line
// must stay for the tests above to run.
INSTANTIATE_ON_BOTH_BACKENDS(PersonnelInfoTest);

} // namespace
