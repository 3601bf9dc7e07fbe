/*
 * Drives the modal lookup list through its real widgets on a test database filled with five wares.
 * A test queues steps first and then executes the lookup; the runner installed by the fixture
 * shows the opened dialog, takes the next step from the queue and hands the step's return value
 * back as the modal result. The test then compares the picked value, the prompt texts and
 * sometimes the database rows. Data module, prompts, window registry, FormKind and CurrentRights
 * are global state, so what a test changes there must be put back before the next one.
 */
#include "core/AccountSetConnection.h"
#include "core/KvLookUp.h"
#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "core/KvQueryDialog.h"
#include "core/MainMenuParameters.h"
#include "core/RecordDialogMode.h"
#include "core/Rights.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDataModule.h"
#include "tests/fixtures/TestDatabase.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using platform::PromptSeam;
using namespace testing_support;

namespace {

using Step = std::function<int(TFormLookUpDialog &)>;

// Fixture holding the lookup definition, the base statement and the queue of steps. A test adjusts
// single fields of lookUp before it runs the lookup; GoogleTest builds a new fixture object per
// test, so such changes do not carry over.
class KvLookUpTest : public DatabaseTest
{
protected:
    // The base class goes first because the data module and the ware rows both use the database it
    // prepares.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Several tests compare the complete list of shown prompts, so texts left over from an
        // earlier test would make them fail.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        // release() gives up the smart pointer's ownership; the global DM then owns the module
        // until TearDown deletes it.
        DM = OpenTestDataModule(testDb()).release();
        struct Ware
        {
            const char *code;
            const char *name;
            int detail;
            const char *spell;
        };
        // Code 01 has detail 0 and acts as a category, the others can be picked. Both 0103 and
        // 0104 contain 50, but just 0103 contains 50%, so a percent sign taken as a wildcard would
        // wrongly find both.
        const Ware wares[] = {
            { "01", "中成药", 0, "ZCY" },
            { "0101", "阿莫西林", 1, "AMXL" },
            { "0102", "板蓝根颗粒", 1, "BLGKL" },
            { "0103", "O'Neil 50%强效", 1, "ONQX" },
            { "0104", "50强效", 1, "QX" },
        };
        for (const Ware &w : wares)
            addWare(QString::fromLatin1(w.code), QString::fromUtf8(w.name), w.detail, QString::fromLatin1(w.spell));

        // The comma lists are matched by position: the second name goes with the second caption
        // and the second type. The search lists have an order of their own, so their captions
        // follow SearchFieldNames and not FieldNames.
        lookUp.AssignField = QStringLiteral("WareCode");
        lookUp.FormName = QStringLiteral("Ware");
        lookUp.Caption = QStringLiteral("货品编码表");
        lookUp.FieldNames = QStringLiteral("WareCode,WareName,ToSpell");
        lookUp.FieldCaptions = QStringLiteral("货品编码,货品名称,拼音编码");
        lookUp.FieldTypes = QStringLiteral("ftChar,ftChar,ftChar");
        lookUp.SearchFieldNames = QStringLiteral("WareCode,ToSpell,WareName");
        lookUp.SearchFieldCaptions = QStringLiteral("货品编码,拼音编码,货品名称");
        // Says that the statement already has a Where, as Base does. A test that passes a
        // statement without one has to set this to false.
        lookUp.ExistWhere = true;
        lookUp.FlagFieldName = QStringLiteral("DetailFlag");
        lookUp.KeyFieldName = QStringLiteral("WareCode");
        // Captions decide which buttons are visible. BtnCheckAll is not set here, so the button
        // for it stays hidden until the multi-pick test gives it a caption.
        lookUp.BtnAll = QStringLiteral("查找全部");
        lookUp.BtnOften = QStringLiteral("查找常用");
        lookUp.BtnGood = QStringLiteral("条件查询");
        lookUp.BtnAdd = QStringLiteral("新增");
        lookUp.BtnEdit = QStringLiteral("修改");
        lookUp.BtnConfirm = QStringLiteral("确定");
        lookUp.BtnExit = QStringLiteral("退出");

        SetKvModalRunner([this](QDialog &dialog) {
            EXPECT_FALSE(steps.isEmpty()) << "a dialog opened that the test did not expect";
            // EXPECT_FALSE records a failure but does not return, and takeFirst() must not be
            // called on an empty list. Rejecting lets the lookup end as if cancelled.
            if (steps.isEmpty())
                return int(QDialog::Rejected);
            dialog.show();
            dialog.activateWindow();
            // Key clicks and focus changes in the steps need an active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // The step leaves the queue before it runs, because it may open a second dialog
            // itself. That nested call comes back into this runner and must find its own step at
            // the front.
            const auto step = steps.takeFirst();
            const int result = step(dialog);
            return result;
        });
    }

    void TearDown() override
    {
        // The runner captured this fixture, so it must not outlive the test.
        SetKvModalRunner({});
        // The stand-in record dialog captured this test's locals.
        WindowRegistry::registerWindow(QStringLiteral("TFrmWareInfo"), [] {});
        // Deleted before the base class tears down the database the module was opened on.
        delete DM;
        DM = nullptr;
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        DatabaseTest::TearDown();
    }

    // Values are bound, so the quote in O'Neil needs no escaping. StopFlag is not given; the rows
    // show up under Base because the column defaults to 0.
    void addWare(const QString &code, const QString &name, int detail, const QString &spell)
    {
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, ToSpell) VALUES (?, ?, ?, ?)"),
            { code, name, detail, spell });
    }

    // Steps run in order, one per modal dialog the lookup opens.
    void expectLookUp(std::function<int(TFormLookUpDialog &)> step)
    {
        // The step is copied into the queue since it runs long after this call returns. The cast
        // is to a reference, so a dialog of another type throws std::bad_cast instead of running
        // the step on the wrong object.
        steps.append([step](QDialog &dialog) { return step(dynamic_cast<TFormLookUpDialog &>(dialog)); });
    }
    void expectQuery(std::function<int(TFrmQueryDialog &)> step)
    {
        steps.append([step](QDialog &dialog) { return step(dynamic_cast<TFrmQueryDialog &>(dialog)); });
    }

    // Executes the lookup with Base and returns what it wrote. The result starts empty, so getting
    // the initial value back after a cancel proves that the lookup wrote it. Steps left in the
    // queue mean that fewer dialogs opened than the test expected.
    QString run(const QString &initial = QStringLiteral("initial"), const QString &often = {},
        const QVariantList &oftenParams = {}, const QString &recordDialog = {})
    {
        QString result;
        lookUp.Execute(initial, Base, often, recordDialog, result, {}, oftenParams);
        EXPECT_TRUE(steps.isEmpty()) << "an expected dialog never opened";
        return result;
    }

    // The item is chosen first because the value box is disabled while no search field is
    // selected, and a disabled box takes no keys. Typing instead of setText() sends the text
    // through the box's own key filter, and Return starts the search.
    static void searchFor(TFormLookUpDialog &dialog, const QString &caption, const QString &value)
    {
        dialog.ComboBoxItem->setCurrentIndex(dialog.ComboBoxItem->findText(caption));
        dialog.EdtValue->clear();
        QTest::keyClicks(dialog.EdtValue, value);
        QTest::keyClick(dialog.EdtValue, Qt::Key_Return);
    }

    // Reads the first column as the grid displays it, in row order, so comparisons also check the
    // sorting.
    static QStringList listedCodes(TFormLookUpDialog &dialog)
    {
        QStringList codes;
        for (int row = 0; row < dialog.DsLookUp->rowCount(); ++row)
            codes << dialog.CellText(row, 0);
        return codes;
    }

    // ASSERT_GE leaves just this helper when the code is not listed; the calling step goes on with
    // the row that was current before.
    static void moveToCode(TFormLookUpDialog &dialog, const QString &code)
    {
        const int row = listedCodes(dialog).indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        dialog.DBGridLookUp->setCurrentIndex(dialog.DsLookUp->index(row, 0));
    }

    // Ends inside a Where clause, so an often condition starting with "And" can follow it
    // directly.
    const QString Base = QStringLiteral("Select WareCode,WareName,ToSpell,DetailFlag From WareFile Where StopFlag = 0");
    TKvLookUp lookUp;
    QList<std::function<int(QDialog &)>> steps;
};

} // namespace

TEST_P(KvLookUpTest, SearchByCodeAndByPinyinInitialsThenPick)
{
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("货品编码表"));
        EXPECT_EQ(dialog.PanAll->text(), QStringLiteral("查找全部(&F)"));
        EXPECT_FALSE(dialog.PanChecktAll->isVisible()) << "an empty caption hides its button";
        // No search field is chosen when the dialog opens, so there is nothing a value could apply
        // to.
        EXPECT_FALSE(dialog.EdtValue->isEnabled());
        EXPECT_EQ(listedCodes(dialog), (QStringList { "01", "0101", "0102", "0103", "0104" }));
        // Lower-case blg finds the stored BLGKL, so the search ignores case.
        searchFor(dialog, QStringLiteral("拼音编码"), QStringLiteral("blg"));
        EXPECT_EQ(listedCodes(dialog), QStringList { "0102" });
        QTest::mouseClick(dialog.PanConfirm, Qt::LeftButton);
        // The runner does not start a modal loop; the result set by the click is read from the
        // dialog and passed on.
        return dialog.result();
    });
    EXPECT_EQ(run(), QStringLiteral("0102"));

    expectLookUp([](TFormLookUpDialog &dialog) {
        searchFor(dialog, QStringLiteral("货品编码"), QStringLiteral("0101"));
        EXPECT_EQ(listedCodes(dialog), QStringList { "0101" });
        // Return in the grid confirms the current row, which after this search is the single
        // match.
        QTest::keyClick(dialog.DBGridLookUp, Qt::Key_Return);
        return dialog.result();
    });
    EXPECT_EQ(run(), QStringLiteral("0101"));
}

TEST_P(KvLookUpTest, CancelKeepsTheInitialValue)
{
    expectLookUp([](TFormLookUpDialog &dialog) {
        QTest::keyClick(dialog.DBGridLookUp, Qt::Key_Escape);
        return dialog.result();
    });
    EXPECT_EQ(run(QStringLiteral("0104")), QStringLiteral("0104"));
}

TEST_P(KvLookUpTest, SearchTextIsMatchedLiterallyAndNeverBecomesSql)
{
    expectLookUp([](TFormLookUpDialog &dialog) {
        struct Case
        {
            const char *text;
            QStringList codes;
        };
        // Wildcards and quotes must be plain text. As a LIKE wildcard, "_" would find all five
        // names, yet no name contains an underscore, so the list is empty. The blanks in the OR
        // text are refused while typing, and what remains is found in no name.
        const Case cases[] = {
            { "50%", { "0103" } },
            { "o'neil", { "0103" } },
            { "50", { "0103", "0104" } },
            { "x' OR '1'='1", {} },
            { "_", {} },
            { "\\", {} },
        };
        for (const Case &c : cases) {
            searchFor(dialog, QStringLiteral("货品名称"), QString::fromUtf8(c.text));
            EXPECT_EQ(listedCodes(dialog), c.codes) << c.text;
        }
        dialog.EdtValue->clear();
        QTest::keyClicks(dialog.EdtValue, QStringLiteral("a b\"c|d"));
        EXPECT_EQ(dialog.EdtValue->text(), QStringLiteral("abcd")) << "blank, double quote and bar refused";
        return int(QDialog::Rejected);
    });
    run();
    // The five rows from SetUp are still there, so none of the typed texts changed the table.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM WareFile")).toInt(), 5);
}

TEST_P(KvLookUpTest, SearchWithoutValueAsksForOne)
{
    expectLookUp([](TFormLookUpDialog &dialog) {
        // Entry 0 of the box stands for no search field, and going back to it further down
        // disables the value box again. Entry 1 is the first real field.
        dialog.ComboBoxItem->setCurrentIndex(1);
        // The scripted answer has to be queued before the click, since the prompt is shown and
        // answered inside it.
        PromptSeam::queueAnswer(1);
        dialog.PanAllClick();
        EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("请先定义查找内容！") });
        // The refused search leaves the list as it was.
        EXPECT_EQ(listedCodes(dialog).size(), 5);
        dialog.ComboBoxItem->setCurrentIndex(0);
        EXPECT_FALSE(dialog.EdtValue->isEnabled());
        return int(QDialog::Rejected);
    });
    run();
}

TEST_P(KvLookUpTest, CategoriesCannotBePickedOrChanged)
{
    // Replaces the record dialog with an opener that fails the test, so an edit that gets past the
    // category check is noticed.
    WindowRegistry::registerWindow(QStringLiteral("TFrmWareInfo"), [] { ADD_FAILURE() << "no dialog for a category"; });
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_EQ(dialog.CellColorEntry(0, 1), 17) << "a category row is drawn in entry 17";
        moveToCode(dialog, QStringLiteral("01"));
        PromptSeam::queueAnswer(1);
        dialog.PanConfirmClick();
        PromptSeam::queueAnswer(1);
        dialog.PanEditClick();
        // No code contains zz, so the list is empty and the next confirm has no row at all. It is
        // refused with the same text as a category.
        searchFor(dialog, QStringLiteral("货品编码"), QStringLiteral("zz"));
        PromptSeam::queueAnswer(1);
        dialog.PanConfirmClick();
        // Shown texts pile up over the whole step: confirm on 01, edit on 01, then confirm on the
        // empty list.
        EXPECT_EQ(PromptSeam::shownTexts(),
            (QStringList { QStringLiteral("此字段的值不是最明细！"),
                QStringLiteral("此字段的值不是最明细,不允许修改！"), QStringLiteral("此字段的值不是最明细！") }));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(run(QStringLiteral("initial"), {}, {}, QStringLiteral("TFrmWareInfo")), QStringLiteral("initial"));
}

TEST_P(KvLookUpTest, RecordDialogAddsAMissingWareAndFormKindComesBack)
{
    // A recognisable value that the lookup has to put back after it has set FormKind to Ware for
    // the record dialog.
    FormKind = QStringLiteral("Before");
    int opened = 0;
    // Stands in for the record dialog. The lookup passes the mode and key in the globals EditMode
    // and EditKeyValue; for a new record the key starts empty and the opener writes the added code
    // back.
    WindowRegistry::registerWindow(QStringLiteral("TFrmWareInfo"), [&] {
        ++opened;
        EXPECT_EQ(FormKind, QStringLiteral("Ware"));
        if (EditMode == QLatin1String("New")) {
            EXPECT_EQ(EditKeyValue, QString());
            addWare(QStringLiteral("0109"), QStringLiteral("新加的药"), 1, QStringLiteral("XJDY"));
            EditKeyValue = QStringLiteral("0109");
        } else {
            EXPECT_EQ(EditMode, QStringLiteral("Edit"));
            EXPECT_EQ(EditKeyValue, QStringLiteral("0101"));
            db().exec(QStringLiteral("UPDATE WareFile SET WareName = ? WHERE WareCode = ?"),
                { QStringLiteral("阿莫西林胶囊"), QStringLiteral("0101") });
        }
    });
    expectLookUp([](TFormLookUpDialog &dialog) {
        QTest::mouseClick(dialog.PanAdd, Qt::LeftButton);
        EXPECT_EQ(FormKind, QStringLiteral("Before"));
        EXPECT_TRUE(listedCodes(dialog).contains(QStringLiteral("0109")));
        moveToCode(dialog, QStringLiteral("0101"));
        QTest::mouseClick(dialog.PanEdit, Qt::LeftButton);
        EXPECT_EQ(FormKind, QStringLiteral("Before"));
        // The row is looked up again so that the check does not depend on where the grid stands
        // after the edit.
        moveToCode(dialog, QStringLiteral("0101"));
        EXPECT_EQ(dialog.CellText(dialog.DBGridLookUp->currentIndex().row(), 1), QStringLiteral("阿莫西林胶囊"));
        moveToCode(dialog, QStringLiteral("0109"));
        // visualRect() gives viewport coordinates, so the mouse events below go to the viewport
        // and not to the view.
        const QPoint cell = dialog.DBGridLookUp->visualRect(dialog.DBGridLookUp->currentIndex()).center();
        // The view compares a double click with the index pressed before it, so a plain click on
        // the same cell comes first.
        QTest::mouseClick(dialog.DBGridLookUp->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(dialog.DBGridLookUp->viewport(), Qt::LeftButton, {}, cell);
        return dialog.result();
    });
    EXPECT_EQ(run(QString(), {}, {}, QStringLiteral("TFrmWareInfo")), QStringLiteral("0109"));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(FormKind, QStringLiteral("Before"));
}

// An operator who may not open the ware browser may not add or change wares
// through a bill's ware lookup either.
TEST_P(KvLookUpTest, RecordButtonsFollowTheRightOfTheMasterFilesBrowser)
{
    // Gives the operator a row for the menu items with Flag2 0 or 1, switched off at first. The
    // next statement turns on those with MenuNo 0 and 4, which does not include the right to
    // change wares.
    db().exec(
        QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo, ListFlag) "
                       "SELECT 'zhang', ItemCode, ItemName, 0, MenuNo, 0 FROM ReGroup WHERE Flag2 = 0 OR Flag2 = 1"));
    db().exec(QStringLiteral("UPDATE UserRange SET UseFlag = 1 WHERE UserCode = 'zhang' AND MenuNo IN (0, 4)"));
    CurrentRights.loadSwitches(db());
    CurrentRights.loadOperator(db(), QStringLiteral("zhang"));
    int opened = 0;
    WindowRegistry::registerWindow(QStringLiteral("TFrmWareInfo"), [&] { ++opened; });
    const int waresBefore = db().scalar(QStringLiteral("SELECT COUNT(*) FROM WareFile")).toInt();
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_FALSE(dialog.PanAdd->isEnabled());
        EXPECT_FALSE(dialog.PanEdit->isEnabled());
        // Calling the handlers directly goes round the disabled buttons and shows that they check
        // the right themselves. Both calls show a prompt, hence two queued answers.
        PromptSeam::queueAnswer(1);
        dialog.PanAddClick();
        moveToCode(dialog, QStringLiteral("0101"));
        PromptSeam::queueAnswer(1);
        dialog.PanEditClick();
        return int(QDialog::Rejected);
    });
    run(QString(), {}, {}, QStringLiteral("TFrmWareInfo"));
    // CurrentRights is global and TearDown does not touch it, so the operator's rights would
    // otherwise reach the next test.
    CurrentRights = MenuRights();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(PromptSeam::shownTexts(),
        QStringList({ QStringLiteral("你没有此项操作的权限！"), QStringLiteral("你没有此项操作的权限！") }));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM WareFile")).toInt(), waresBefore);
}

TEST_P(KvLookUpTest, OftenConditionFiltersUntilAllIsAsked)
{
    // This sale row makes 0102 the one ware the often condition finds.
    db().exec(
        QStringLiteral("INSERT INTO SellFade (ListType, ListNo, WareCode, UnitSign) VALUES ('XSD', 1, '0102', 0)"));
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_TRUE(dialog.OftenMode());
        EXPECT_EQ(listedCodes(dialog), QStringList { "0102" });
        QTest::mouseClick(dialog.PanAll, Qt::LeftButton);
        EXPECT_FALSE(dialog.OftenMode());
        EXPECT_EQ(listedCodes(dialog).size(), 5);
        // 010 is part of the codes 0101 to 0104 but not of 01, which leaves four of the five rows.
        searchFor(dialog, QStringLiteral("货品编码"), QStringLiteral("010"));
        EXPECT_EQ(listedCodes(dialog).size(), 4);
        QTest::mouseClick(dialog.PanOften, Qt::LeftButton);
        EXPECT_EQ(listedCodes(dialog), QStringList { "0102" }) << "often mode keeps the search condition too";
        return int(QDialog::Rejected);
    });
    // The placeholder in the condition is filled from the list after it, here UnitSign 0.
    run(QString(), QStringLiteral("And WareCode In (Select WareCode From SellFade Where UnitSign = ?)"), { 0 });
}

// Nothing used often yet: the list opens with every record instead of an
// empty page, and "没有可选的记录" is kept for a list that has none.
TEST_P(KvLookUpTest, AnEmptyOftenListOpensWithEveryRecordAndSaysWhyAListIsEmpty)
{
    const QString often = QStringLiteral("And WareCode In (Select WareCode From SellFade Where UnitSign = ?)");
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_FALSE(dialog.OftenMode());
        EXPECT_EQ(listedCodes(dialog).size(), 5);
        EXPECT_TRUE(dialog.LabEmpty->isHidden());
        searchFor(dialog, QStringLiteral("货品编码"), QStringLiteral("zz"));
        EXPECT_FALSE(dialog.LabEmpty->isHidden());
        EXPECT_EQ(dialog.LabEmpty->text(), QStringLiteral("没有符合条件的记录。"));
        // The search for zz is still in force, so the often list is empty because of the condition
        // and the text stays the same.
        QTest::mouseClick(dialog.PanOften, Qt::LeftButton);
        EXPECT_EQ(dialog.LabEmpty->text(), QStringLiteral("没有符合条件的记录。"));
        return int(QDialog::Rejected);
    });
    run(QString(), often, { 0 });

    // Base wants StopFlag 0, so now even the full list is empty. Falling back to it would gain
    // nothing, and the dialog stays in often mode.
    db().exec(QStringLiteral("UPDATE WareFile SET StopFlag = 1"));
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_TRUE(dialog.OftenMode());
        EXPECT_FALSE(dialog.LabEmpty->isHidden());
        EXPECT_EQ(dialog.LabEmpty->text(), QStringLiteral("没有可选的记录，可按“新增”添加。"));
        return int(QDialog::Rejected);
    });
    run(QString(), often, { 0 }, QStringLiteral("TFrmWareInfo"));
}

// A record added through 新增 is listed and current at once, although it is
// not among the often-used ones.
TEST_P(KvLookUpTest, ARecordAddedFromAnOftenListIsShownAndCurrent)
{
    db().exec(
        QStringLiteral("INSERT INTO SellFade (ListType, ListNo, WareCode, UnitSign) VALUES ('XSD', 1, '0102', 0)"));
    // This opener leaves EditKeyValue alone, unlike the one in the test that adds and edits a
    // ware. The added record still has to become current.
    WindowRegistry::registerWindow(QStringLiteral("TFrmWareInfo"),
        [&] { addWare(QStringLiteral("0109"), QStringLiteral("新加的药"), 1, QStringLiteral("XJDY")); });
    expectLookUp([](TFormLookUpDialog &dialog) {
        EXPECT_TRUE(dialog.OftenMode());
        EXPECT_EQ(listedCodes(dialog), QStringList { "0102" });
        QTest::mouseClick(dialog.PanAdd, Qt::LeftButton);
        // 0109 has no sale row, so it can be listed only because the often condition no longer
        // applies.
        EXPECT_TRUE(listedCodes(dialog).contains(QStringLiteral("0109")));
        // Return picks the current row without moving to it first, which proves that the new
        // record is current.
        QTest::keyClick(dialog.DBGridLookUp, Qt::Key_Return);
        return dialog.result();
    });
    EXPECT_EQ(run(QString(), QStringLiteral("And WareCode In (Select WareCode From SellFade Where UnitSign = ?)"),
                  { 0 }, QStringLiteral("TFrmWareInfo")),
        QStringLiteral("0109"));
}

// Adding and changing records is denied unless the list names the master
// file whose command governs its records and has a dialog for them.
TEST_P(KvLookUpTest, RecordButtonsAreDeniedWithoutADialogOrAGoverningCommand)
{
    int opened = 0;
    WindowRegistry::registerWindow(QStringLiteral("TFrmWareInfo"), [&] { ++opened; });
    struct Case
    {
        const char *formName;
        const char *dialog;
        bool allowed;
    };
    // One allowed case, then one fault at a time: no form name, an unknown form name, no dialog
    // name.
    const Case cases[] = {
        { "Ware", "TFrmWareInfo", true },
        { "", "TFrmWareInfo", false },
        { "NoSuchFile", "TFrmWareInfo", false },
        { "Ware", "", false },
    };
    for (const Case &c : cases) {
        lookUp.FormName = QString::fromLatin1(c.formName);
        // Capturing c by reference works because run() uses up the step within the same turn of
        // the loop.
        expectLookUp([&](TFormLookUpDialog &dialog) {
            EXPECT_EQ(dialog.PanAdd->isEnabled(), c.allowed) << c.formName << " " << c.dialog;
            EXPECT_EQ(dialog.PanEdit->isEnabled(), c.allowed) << c.formName << " " << c.dialog;
            // Runs for the second and third case, which have a dialog name but no right to use it.
            // They account for the two prompts expected after the loop.
            if (!c.allowed && *c.dialog) {
                PromptSeam::queueAnswer(1);
                dialog.PanAddClick();
            }
            return int(QDialog::Rejected);
        });
        run(QString(), {}, {}, QString::fromLatin1(c.dialog));
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(PromptSeam::shownTexts(),
        QStringList({ QStringLiteral("你没有此项操作的权限！"), QStringLiteral("你没有此项操作的权限！") }));
}

TEST_P(KvLookUpTest, TwoAssignFieldsComeBackJoined)
{
    // The values come back in the order of this list, joined with a comma.
    lookUp.AssignField = QStringLiteral("WareCode,WareName");
    expectLookUp([](TFormLookUpDialog &dialog) {
        moveToCode(dialog, QStringLiteral("0101"));
        dialog.PanConfirmClick();
        return dialog.result();
    });
    EXPECT_EQ(run(), QStringLiteral("0101,阿莫西林"));
}

TEST_P(KvLookUpTest, StatementWithoutWhereGetsOneForTheConditionDialogAndTheSearch)
{
    lookUp.ExistWhere = false;
    expectLookUp([](TFormLookUpDialog &dialog) {
        // Opens the condition dialog inside this step, so the step queued second by expectQuery
        // runs before this line returns.
        dialog.PanGoodClick();
        // Without a Where of its own the statement is wrapped as a subquery named q, and the
        // condition is put on the outside.
        EXPECT_TRUE(dialog.QryLookUp->sql().contains(QStringLiteral(") AS q WHERE LOWER(WareName) like LOWER(?)")))
            << dialog.QryLookUp->sql().toStdString();
        EXPECT_EQ(listedCodes(dialog), QStringList { "0102" });
        searchFor(dialog, QStringLiteral("货品编码"), QStringLiteral("0101"));
        EXPECT_TRUE(dialog.QryLookUp->sql().contains(QStringLiteral(") AS q WHERE LOWER(")))
            << dialog.QryLookUp->sql().toStdString();
        // The search replaces the condition from the dialog. Had both applied, nothing would be
        // listed, since the name of 0101 does not contain 板蓝.
        EXPECT_EQ(listedCodes(dialog), QStringList { "0101" });
        return int(QDialog::Rejected);
    });
    expectQuery([](TFrmQueryDialog &query) {
        // Fills the first grid row cell by cell: field in column 0, operator in column 1, value in
        // column 2. The condition reads "WareName like 板蓝", which fits 0102 alone.
        query.SGrdQuerySelectCell(0, 0);
        query.CBxFields->setCurrentIndex(query.CBxFields->findText(QStringLiteral("货品名称")));
        query.SGrdQuery->setFocus();
        query.SGrdQuerySelectCell(0, 1);
        query.CBxOperator->setCurrentIndex(query.CBxOperator->findText(QStringLiteral("相似")));
        query.SGrdQuery->setFocus();
        query.SGrdQuery->item(0, 2)->setText(QStringLiteral("板蓝"));
        query.BtnOkClick();
        return query.result();
    });
    QString result;
    lookUp.Execute(QString(), QStringLiteral("Select WareCode,WareName,ToSpell,DetailFlag From WareFile"), QString(),
        QString(), result);
    EXPECT_TRUE(steps.isEmpty());
}

TEST_P(KvLookUpTest, MultiPickAddsSelectedRowsInListOrder)
{
    lookUp.ExistMulti = true;
    // Without a flag field there are no categories, so 01 can be picked like the other rows and
    // the last check counts five.
    lookUp.FlagFieldName.clear();
    lookUp.BtnCheckAll = QStringLiteral("全部选定");
    expectLookUp([](TFormLookUpDialog &dialog) {
        auto *selection = dialog.DBGridLookUp->selectionModel();
        EXPECT_TRUE(selection->isRowSelected(0, QModelIndex())) << "the current row starts selected";
        // Row 0 is selected and takes entry 18. Unselected rows alternate: 10 for the even row 2,
        // 11 for the odd row 1.
        EXPECT_EQ(dialog.CellColorEntry(0, 0), 18);
        EXPECT_EQ(dialog.CellColorEntry(2, 0), 10);
        EXPECT_EQ(dialog.CellColorEntry(1, 0), 11);
        selection->clearSelection();
        dialog.PanConfirmClick();
        EXPECT_TRUE(dialog.isVisible()) << "nothing selected: the dialog stays";
        const auto rowSelection = QItemSelectionModel::Select | QItemSelectionModel::Rows;
        // Row 4 is selected before row 2, yet the result lists 0102 before 0104: the order follows
        // the list and not the selection. The entry "kept" shows that picks are appended to what
        // the caller passed in.
        selection->select(dialog.DsLookUp->index(4, 0), rowSelection);
        selection->select(dialog.DsLookUp->index(2, 0), rowSelection);
        dialog.PanConfirmClick();
        return dialog.result();
    });
    QStringList picked { QStringLiteral("kept") };
    lookUp.ExecuteMulti(picked, Base, QString(), QString());
    EXPECT_EQ(picked, (QStringList { "kept", "0102", "0104" }));

    expectLookUp([](TFormLookUpDialog &dialog) {
        QTest::mouseClick(dialog.PanChecktAll, Qt::LeftButton);
        dialog.PanConfirmClick();
        return dialog.result();
    });
    picked.clear();
    lookUp.ExecuteMulti(picked, Base, QString(), QString());
    EXPECT_EQ(picked.size(), 5);
}

TEST_P(KvLookUpTest, DisplayMapAndAdministratorMask)
{
    lookUp.AssignField = QStringLiteral("PersonnelCode");
    lookUp.FieldNames = QStringLiteral("PersonnelCode,PersonnelName,UserFlag");
    lookUp.FieldCaptions = QStringLiteral("人员编码,人员名称,操作员");
    lookUp.FlagFieldName.clear();
    lookUp.ExistDisplay = true;
    // CountIndex is the zero-based column to translate. FactText and DisplayText are matched by
    // position: 0 becomes 否 and 1 becomes 是, so UserFlag 0 of p1 shows as 否.
    lookUp.CountIndex = 2;
    lookUp.FactText = QStringLiteral("0,1");
    lookUp.DisplayText = QStringLiteral("否,是");
    lookUp.ExistSize = true;
    db().exec(
        QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, UserFlag) VALUES ('p1', '张三', 0)"));
    expectLookUp([](TFormLookUpDialog &dialog) {
        // The large size, widened only as far as the button captions need.
        EXPECT_EQ(dialog.height(), 394);
        EXPECT_GE(dialog.width(), 670);
        // A caption has the face's padding and frame beside it: 6 and 1 pixels on either side.
        for (TKvPanel *button : dialog.findChildren<TKvPanel *>())
            EXPECT_LE(
                button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) + 14, button->width())
                << button->text().toStdString();
        EXPECT_FALSE(dialog.EdtValue->isVisible());
        // Row 0 is a record that was in the table before p1 was added. Its code is masked, while
        // its other columns stay readable.
        EXPECT_EQ(dialog.CellText(0, 0), QStringLiteral("***********"));
        EXPECT_EQ(dialog.CellText(0, 2), QStringLiteral("是"));
        EXPECT_EQ(dialog.CellText(1, 0), QStringLiteral("p1"));
        EXPECT_EQ(dialog.CellText(1, 2), QStringLiteral("否"));
        return int(QDialog::Rejected);
    });
    QString result;
    lookUp.Execute(QString(), QStringLiteral("Select PersonnelCode,PersonnelName,UserFlag From PersonnelFile"),
        QString(), QString(), result);
}

INSTANTIATE_ON_BOTH_BACKENDS(KvLookUpTest);
