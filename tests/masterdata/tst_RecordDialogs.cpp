/*
 * Tests the dialogs that edit a single ware, subject, partner or store room, mostly by filling
 * fields, pressing a button and reading the saved row. Codes are hierarchical: the key passed to a
 * dialog names the parent, the user types only the last segment, and the stored code is the two
 * joined. The mode, key, unit sign and option switches are shared variables, so they have to be
 * set before the step that reads them. Message boxes are answered from a queue filled beforehand,
 * and the shown texts are checked afterwards.
 */
#include "MasterWindowFixture.h"

#include "masterdata/PictureFit.h"
#include "masterdata/UntCorpInfo.h"
#include "masterdata/UntSRoomInfo.h"
#include "masterdata/UntSubjectInfo.h"
#include "masterdata/UntWare.h"
#include "masterdata/UntWareInfo.h"
#include "masterdata/PicturePane.h"
#include "core/MainMenuParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>

using namespace masterdata;

namespace {

// Each test starts with the ware categories 01 and, below it, 0101, which most ware tests use as
// the parent.
class RecordDialogTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        addWare(QStringLiteral("01"), QStringLiteral("西药"), 0);
        addWare(QStringLiteral("0101"), QStringLiteral("抗生素"), 0);
    }

    // Sets the mode and key on a dialog that is already built, so they must be in place before
    // show, where these dialogs pick them up. Waiting for exposure matters to the tests that move
    // the focus.
    template <typename Dialog>
    static void open(Dialog &dialog, const char *mode, const QString &key)
    {
        EditMode = QString::fromLatin1(mode);
        EditKeyValue = key;
        dialog.show();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Fills what a new ware needs to be saved. The prices are 5 because a zero retail price is
    // refused, and the segment is only the part after the category: 001 under 0101 becomes
    // 0101001.
    static void fillWare(TFrmWareInfo &dialog, const QString &segment, const QString &name)
    {
        type(dialog.EditCode, segment);
        type(dialog.EditWareName, name);
        type(dialog.EditUsefulLife, QStringLiteral("12"));
        for (QLineEdit *price : {dialog.EditBuyPrice, dialog.EditRetailPrice, dialog.EditTradePrice})
            type(price, QStringLiteral("5"));
    }
};

// Codes are right-aligned to five places, one more than the longest code 0101, so the colons line
// up. The segment length is that of the level below the chosen category: 2 characters below 01,
// but 3 below 0101.
TEST_P(RecordDialogTest, WareCategoryListLinesCodesUpAndSetsTheSegmentLength)
{
    TFrmWareInfo dialog;
    open(dialog, "New", QStringLiteral("0101^^^"));
    struct Row
    {
        int entry;
        const char *text;
        int segment;
    } rows[] = {
        {0, "  ALL : 不分类特殊货品", 2}, // "ALL" counts 3 of the longest category code, 4
        {1, "   01 : 西药", 2},
        {2, " 0101 : 抗生素", 3},
    };
    ASSERT_EQ(dialog.ParentCode.combo->count(), 3);
    EXPECT_EQ(dialog.ParentCode.combo->currentIndex(), 2); // preselected from the key
    EXPECT_EQ(dialog.segmentLength(), 3);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(dialog.ParentCode.combo->itemText(row.entry), QString::fromUtf8(row.text));
        // A code is put in first so that the last check can tell whether the choice emptied it.
        dialog.EditCode->setText(QStringLiteral("99"));
        dialog.ParentCode.combo->setCurrentIndex(row.entry);
        // The handler is called directly, since setCurrentIndex does not count as a user's choice.
        dialog.ComboBoxParentCodeChange();
        EXPECT_EQ(dialog.segmentLength(), row.segment);
        EXPECT_EQ(dialog.ParentCode.mirror->text(), QString::fromUtf8(row.text));
        // Choosing a category empties the code; "ALL" keeps it.
        EXPECT_EQ(dialog.EditCode->text().isEmpty(), row.entry != 0);
    }
}

// Checks that choosing and removing a picture keeps the pane, the stored path and the note in
// step.
TEST_P(RecordDialogTest, WithWarePicturesOnAPictureIsChosenAndRemoved)
{
    // Switched on before the dialog is built; the pane is a pointer and is checked for null before
    // use.
    SysOption[13] = true;
    const QString picture = testDb().folder() + QStringLiteral("/ware.bmp");
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    TFrmWareInfo dialog;
    open(dialog, "New", QStringLiteral("0101^^^"));
    ASSERT_NE(dialog.PicturePane, nullptr);
    EXPECT_EQ(dialog.PicturePane->note(), QStringLiteral("该货品没有图片。"));
    platform::PromptSeam::queueAnswer(picture);
    dialog.ChoosePicture();
    EXPECT_TRUE(dialog.pictureShown());
    EXPECT_EQ(dialog.imagePath(), picture);
    // The picture is fitted into the pane, so the expected geometry is computed from the pane's
    // current size and the 60 by 40 image.
    EXPECT_EQ(dialog.PicturePane->picture()->geometry(), FitPicture(dialog.PicturePane->size(), image.size()));
    dialog.RemovePicture();
    EXPECT_FALSE(dialog.pictureShown());
    EXPECT_TRUE(dialog.imagePath().isEmpty());
    EXPECT_EQ(dialog.PicturePane->note(), QStringLiteral("该货品没有图片。"));
}

// A picture in a deep folder: its path is longer than the ware file keeps,
// and the save says so before anything is sent, on either backend.
TEST_P(RecordDialogTest, APicturePathLongerThanItsColumnIsRefusedNamingTheFieldAndItsLimit)
{
    SysOption[13] = true;
    QString folder = testDb().folder();
    // Each round adds 14 characters until the folder has at least 200. The file name adds 9 more,
    // so the path is over the limit of 200 however long the test folder's own path is.
    while (folder.size() < 200)
        folder += QStringLiteral("/deeper-folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picture = folder + QStringLiteral("/ware.bmp");
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    TFrmWareInfo dialog;
    open(dialog, "New", QStringLiteral("0101^^^"));
    fillWare(dialog, QStringLiteral("001"), QStringLiteral("头孢拉定胶囊"));
    platform::PromptSeam::queueAnswer(picture);
    dialog.ChoosePicture();
    ASSERT_TRUE(dialog.pictureShown());
    answer({1});
    // The save returns false and leaves the dialog open with its fields intact, so the second
    // attempt below only needs another picture.
    EXPECT_FALSE(dialog.PanelOKClick(true));
    EXPECT_EQ(shown().last(), QStringLiteral("“货品图片的文件路径”的内容过长，最多200个字符！"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode = '0101001'")));

    // The same picture from a shorter folder is saved.
    const QString near = testDb().folder() + QStringLiteral("/ware.bmp");
    ASSERT_TRUE(QFile::copy(picture, near));
    platform::PromptSeam::queueAnswer(near);
    // Choosing again replaces the long path without removing the first picture.
    dialog.ChoosePicture();
    EXPECT_TRUE(dialog.PanelOKClick(true));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ImagePath FROM WareFile WHERE WareCode = '0101001'")).toString(), near);
}

// Two kinds of refusal appear here: a value out of range is reset as soon as the field is left,
// while a missing price is reported only on saving.
TEST_P(RecordDialogTest, WareSaveRefusalsKeepTheDialogOpenOnTheFieldToMend)
{
    TFrmWareInfo dialog;
    open(dialog, "New", QStringLiteral("0101^^^"));
    fillWare(dialog, QStringLiteral("001"), QStringLiteral("头孢拉定胶囊"));
    // Used up by the message about the tax rate; the price refusal on saving needs an answer of
    // its own.
    answer({1});
    type(dialog.EditCess, QStringLiteral("120"));
    EXPECT_EQ(dialog.EditCess->text(), QStringLiteral("0")); // refused and reset
    // An emptied price turns into 0.00 when the field is left, without a message, and the save
    // then rejects the zero.
    type(dialog.EditRetailPrice, QString());
    EXPECT_EQ(dialog.EditRetailPrice->text(), QStringLiteral("0.00"));
    answer({1});
    EXPECT_FALSE(dialog.PanelOKClick(true));
    EXPECT_EQ(shown(), QStringList({"该数值范围【 0％ ～ 100％ 】，请重新填写！", "零售价不能是零，请填写！"}));
    // The price sits on another page, which has to be brought forward before the field can take
    // the focus.
    EXPECT_EQ(dialog.Pages->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), dialog.EditRetailPrice);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode = '0101001'")));
}

// The level below 0101 takes three characters and 0012 has four. The field accepts all four, so
// the user learns about the length instead of getting a shortened code.
TEST_P(RecordDialogTest, ACodeLongerThanItsLevelIsRefusedWithTheLengthNotCut)
{
    TFrmWareInfo dialog;
    open(dialog, "New", QStringLiteral("0101^^^"));
    fillWare(dialog, QStringLiteral("0012"), QStringLiteral("头孢拉定胶囊"));
    EXPECT_EQ(dialog.EditCode->text(), QStringLiteral("0012"));
    answer({1});
    EXPECT_FALSE(dialog.PanelOKClick(true));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains(QStringLiteral("3位字符"))) << shown().first().toStdString();
    // The query looks for any ware below 0101, so a row saved under a cut code would be found as
    // well.
    EXPECT_FALSE(db().exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode LIKE '0101%' AND DetailFlag = 1")));
}

// Saves one ware with "save and new" and a second with OK, and checks what carries over in
// between.
TEST_P(RecordDialogTest, SaveAndNewKeepsTheCategoryAndEveryFieldButNamesCodeAndRemark)
{
    // The lookup is opened before the wares exist, so finding them at the end shows that the saves
    // brought it up to date.
    DM->TblLookup.open();
    TFrmWareInfo dialog;
    open(dialog, "New", QStringLiteral("0101^^^"));
    fillWare(dialog, QStringLiteral("001"), QStringLiteral("头孢拉定胶囊"));
    type(dialog.EditHome, QStringLiteral("华北制药"));
    type(dialog.EditReMark, QStringLiteral("冷藏"));
    dialog.PanelNewClick();
    // The key holds the full code, category and segment together.
    EXPECT_EQ(EditKeyValue, QStringLiteral("0101001"));
    EXPECT_EQ(dialog.mode(), SaveMode::New);
    EXPECT_EQ(dialog.category(), QStringLiteral("0101"));
    EXPECT_EQ(dialog.segmentLength(), 3);
    // The short name is emptied too, although this test does not type one.
    for (QLineEdit *emptied : {dialog.EditCode, dialog.EditWareName, dialog.EditShortName, dialog.EditReMark})
        EXPECT_TRUE(emptied->text().isEmpty()) << emptied->objectName().toStdString();
    EXPECT_EQ(dialog.EditHome->text(), QStringLiteral("华北制药"));
    EXPECT_EQ(dialog.EditBuyPrice->text(), QStringLiteral("5.00"));

    fillWare(dialog, QStringLiteral("002"), QStringLiteral("头孢氨苄片"));
    QTest::mouseClick(dialog.PanelOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The first argument carries the filter along with the table name, which leaves out the two
    // categories.
    EXPECT_EQ(codes(QStringLiteral("WareFile WHERE DetailFlag = 1"), QStringLiteral("WareCode")),
              QStringList({"0101001", "0101002"}));
    // The bill lines' ware lookup sees both new wares.
    EXPECT_TRUE(DM->TblLookup.locate(QStringLiteral("WareCode"), QStringLiteral("0101002")));
    EXPECT_TRUE(DM->TblLookup.locate(QStringLiteral("WareCode"), QStringLiteral("0101001")));
}

// Opens a stored ware and saves it unchanged, once for each stored method. An unknown value, here
// 9, is shown as 移动加权 and becomes 0 on saving, so a plain OK can alter the row.
TEST_P(RecordDialogTest, AWareShowsAndKeepsTheCostMethodItIsStoredWith)
{
    struct Case
    {
        const char *stored;
        const char *shown;
        const char *saved;
    } cases[] = {
        { "1", "先进先出", "1" },
        { "2", "后进先出", "2" },
        { "3", "个别计价", "3" },
        { "9", "移动加权", "0" },
    };
    for (const Case &c : cases) {
        // Each round uses the same code, so the row of the previous round has to go first.
        db().exec(QStringLiteral("DELETE FROM WareFile WHERE WareCode = '0101001'"));
        db().exec(QStringLiteral(
                      "INSERT INTO WareFile (WareCode, WareName, ShortName, DetailFlag, UsefulLife, BuyPrice, "
                      "RetailPrice, TradePrice, PriceMethod) VALUES ('0101001', '头孢拉定胶囊', '头孢拉定', 1, 12, 5, "
                      "5, 5, ?)"),
            { QString::fromLatin1(c.stored) });
        TFrmWareInfo dialog;
        open(dialog, "Edit", QStringLiteral("0101001"));
        EXPECT_EQ(dialog.PriceMethod.combo->currentText(), QString::fromUtf8(c.shown)) << c.stored;
        QTest::mouseClick(dialog.PanelOK, Qt::LeftButton);
        // Trimmed so that padding added by the column does not affect the comparison.
        EXPECT_EQ(text(QStringLiteral("SELECT PriceMethod FROM WareFile WHERE WareCode = '0101001'")).trimmed(),
            QString::fromLatin1(c.saved))
            << c.stored;
    }
}

// The caller gets Accepted even when nothing was saved, so the result code alone does not prove a
// save. The unchanged EditKeyValue shows that no new record was written.
TEST_P(RecordDialogTest, LeftWithoutASaveTheDialogStillAnswersOkAndKeepsTheKey)
{
    TFrmWareInfo ware;
    open(ware, "New", QStringLiteral("01^^"));
    ware.reject(); // Esc and the close box
    EXPECT_EQ(ware.result(), QDialog::Accepted);
    EXPECT_EQ(EditKeyValue, QStringLiteral("01^^"));

    // The subject dialog is the exception: Esc cancels, "退出(&Q)" answers OK.
    TFrmSubjectInfo subject;
    open(subject, "New", QString());
    subject.reject();
    EXPECT_EQ(subject.result(), QDialog::Rejected);
    TFrmSubjectInfo again;
    open(again, "New", QString());
    QTest::mouseClick(again.PanelExit, Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

// The levels of 4, 2 and 2 characters make 1002, 100201 and 10020101 a chain of three subjects.
TEST_P(RecordDialogTest, SubjectDialogStoresTheGradeNameAndTheCurrencyOnlyWhenTicked)
{
    setLevels(CodedFile::Subject, {4, 2, 2});
    addRow(QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"),
           QStringLiteral("1002"), QStringLiteral("银行存款"), 0);
    addRow(QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"),
           QStringLiteral("100201"), QStringLiteral("工商银行"), 0);
    db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7)"));
    TFrmSubjectInfo dialog;
    // The parent is 100201, so typing 01 gives the new code 10020101.
    open(dialog, "New", QStringLiteral("100201^^"));
    EXPECT_EQ(dialog.Money.combo->count(), 1); // the base currency is never offered
    EXPECT_FALSE(dialog.Money.combo->isEnabled());
    type(dialog.EditCode, QStringLiteral("01"));
    type(dialog.EditSubjectName, QStringLiteral("基本户"));
    // Ticked and unticked again, to show that the currency offered in the meantime is not stored.
    dialog.CheckBoxMoney->setChecked(true);
    EXPECT_TRUE(dialog.Money.combo->isEnabled());
    dialog.CheckBoxMoney->setChecked(false);
    QTest::mouseClick(dialog.PanelOK, Qt::LeftButton);
    const auto rows = db().select(QStringLiteral("SELECT SubjectGradeName, MoneyCode, Kind, Propertiy, DirectionFlag "
                                                 "FROM SubjectFile WHERE SubjectCode = '10020101'"));
    ASSERT_EQ(rows.size(), 1u);
    // The grade name joins the names from the top subject down to the new one with slashes.
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("银行存款/工商银行/基本户"));
    EXPECT_EQ(rows.front().value(1).toString(), QString());
    // The test touches none of these three fields, so the values are what the dialog supplies for
    // them.
    EXPECT_EQ(rows.front().value(2).toString(), QStringLiteral("A"));
    EXPECT_EQ(rows.front().value(3).toString(), QStringLiteral("A"));
    EXPECT_EQ(rows.front().value(4).toInt(), 0);
}

// Follows the partner dialog's automatic changes to its own fields and then confirms them in the
// stored record.
TEST_P(RecordDialogTest, PartnerDialogFillsTheShortNameAndClearsTheCreditOfANonCustomer)
{
    setLevels(CodedFile::Corp, {2, 3});
    TFrmCorpInfo dialog;
    open(dialog, "New", QString());
    type(dialog.EditCode, QStringLiteral("01"));
    type(dialog.EditCorpName, QStringLiteral("Pharmacorp"));
    // The short name is filled from the name and cut to its first 8 characters: Pharmacorp becomes
    // Pharmaco.
    EXPECT_EQ(dialog.EditCorpShortName->text(), QStringLiteral("Pharmaco"));
    type(dialog.EditCreditMoney, QStringLiteral("3000"));
    EXPECT_EQ(dialog.EditCreditMoney->text(), QStringLiteral("3000.00"));
    // The box is ticked in a new record, so this click clears it. The credit drops to zero and is
    // locked, because only a customer may have one.
    dialog.CheckBoxCustomer->click();
    EXPECT_EQ(dialog.EditCreditMoney->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(dialog.EditCreditMoney->isEnabled());
    type(dialog.EditTel, QStringLiteral("0311-8a8"));
    EXPECT_EQ(dialog.EditTel->text(), QStringLiteral("0311-88")); // letters cannot be typed
    QTest::mouseClick(dialog.PanelOK, Qt::LeftButton);
    const auto stored = loadCorp(db(), QStringLiteral("01"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->creditMoney.isZero());
    EXPECT_FALSE(stored->customer);
    EXPECT_EQ(stored->tel, QStringLiteral("0311-88"));
}

// The keeper field shows a name but stands for a code. The test checks how it changes between the
// two as the focus enters and leaves.
TEST_P(RecordDialogTest, StoreRoomKeeperIsResolvedFromItsCodeAndMarkedUsed)
{
    setLevels(CodedFile::StoreRoom, {2, 2});
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, StopFlag) VALUES "
                             "('001', '张三', 0), ('002', '李四', 1)"));
    TFrmSRoomInfo dialog;
    open(dialog, "New", QString());
    type(dialog.EditCode, QStringLiteral("01"));
    type(dialog.EditStoreRoomName, QStringLiteral("一号@仓库#"));
    EXPECT_EQ(dialog.EditStoreRoomName->text(), QStringLiteral("一号仓库")); // separators cannot be typed

    struct Row
    {
        const char *typed;
        const char *shown;
        const char *keeper;
    } rows[] = {{"002", "", ""}, {"999", "", ""}, {"001", "张三", "001"}};
    // 002 has the stop flag and 999 does not exist; both are emptied on leaving. 001 is replaced
    // by the name 张三, and its code is kept apart in keeperCode.
    for (const Row &row : rows) {
        dialog.EditKeeper->setFocus();
        // Set after the field has the focus, because entering it puts the code back and would
        // overwrite the text.
        dialog.EditKeeper->setText(QString::fromLatin1(row.typed));
        // Moving the focus on is what makes the dialog resolve the typed code.
        dialog.EditReMark->setFocus();
        EXPECT_EQ(dialog.EditKeeper->text(), QString::fromUtf8(row.shown)) << row.typed;
        EXPECT_EQ(dialog.keeperCode(), QString::fromLatin1(row.keeper));
    }
    dialog.EditKeeper->setFocus();
    EXPECT_EQ(dialog.EditKeeper->text(), QStringLiteral("001")); // entering shows the code
    dialog.EditReMark->setFocus();
    QTest::mouseClick(dialog.PanelOK, Qt::LeftButton);
    // The row stores the code and not the name on show, and the save marks the person as used.
    EXPECT_EQ(text(QStringLiteral("SELECT Keeper FROM StoreRoomFile WHERE StoreRoomCode = '01'")), QStringLiteral("001"));
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM PersonnelFile WHERE PersonnelCode = '001'")), 1);
}

// At a branch the commands that add or delete are off, while the edit command stays on as a way to
// view a ware.
TEST_P(RecordDialogTest, ABranchOnlyViews)
{
    db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, ShortName, DetailFlag) "
                             "VALUES ('0101001', '板蓝根颗粒', '板蓝根', 1)"));
    // The unit sign and the form kind are set before the windows are built; the menu states are
    // read without showing the browser.
    CurrentUnitSign = 1;
    FormKind = QStringLiteral("Ware");
    {
        TFrmWare browser;
        EXPECT_FALSE(browser.MenuNew->isEnabled());
        EXPECT_FALSE(browser.MenuDel->isEnabled());
        EXPECT_FALSE(browser.MenuNewLevel->isEnabled());
        EXPECT_TRUE(browser.MenuEdit->isEnabled());
        EXPECT_EQ(browser.MenuEdit->text(), QStringLiteral("查看货品(&E)"));
    }
    TFrmWareInfo dialog;
    open(dialog, "Edit", QStringLiteral("0101001"));
    EXPECT_EQ(dialog.EditWareName->text(), QStringLiteral("板蓝根颗粒"));
    EXPECT_FALSE(dialog.PanelOK->isEnabled());
    EXPECT_FALSE(dialog.PanelNew->isEnabled());
    EXPECT_FALSE(dialog.GroupCode->isEnabled());
    EXPECT_TRUE(shown().isEmpty()); // no use check at a branch
    // The unit sign is shared by the whole program and not owned by the dialog, so the test puts
    // it back to 0.
    CurrentUnitSign = 0;
}

// Supplies the backends as test parameters; the TEST_P bodies above have nothing to run with
// otherwise.
INSTANTIATE_ON_BOTH_BACKENDS(RecordDialogTest);

} // namespace
