/*
 * Takes the ware browser through the life of a category and a ware: creating both in dialogs,
 * finding the ware by spelling, renaming it, and refusing changes once it is in use. A second test
 * covers the picture pane. Codes are nested, each level adding its segment to the parent's code:
 * 01, then 0101, then the ware 0101001. Handlers for modal dialogs are set before the menu call
 * that opens them, and the first test is one sequence in which later steps rely on the rows made
 * earlier.
 */
#include "MasterWindowFixture.h"

#include "core/KvLookUp.h"
#include "core/KvLookUpDialog.h"
#include "core/MainMenuParameters.h"
#include "masterdata/PicturePane.h"
#include "masterdata/UntWare.h"
#include "masterdata/UntWareInfo.h"
#include "masterdata/UntWareKind.h"
#include "platform/dataset/DataSet.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

using namespace masterdata;
using platform::Currency;

namespace {

class WareBrowserTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        // Tables of later subsystems that keep a copy of a ware's name.
        if (!db().tableExists(QStringLiteral("MaxMinWarn")))
            db().exec(QStringLiteral("CREATE TABLE MaxMinWarn (WareCode VARCHAR(24), WareName VARCHAR(100), "
                                     "StoreRoomCode VARCHAR(24), StoreRoomName VARCHAR(30))"));
        if (!db().tableExists(QStringLiteral("Taboo"))) {
            db().exec(QStringLiteral("CREATE TABLE Taboo (Item INTEGER, Content VARCHAR(100), WareList VARCHAR(500))"));
            db().exec(QStringLiteral("CREATE TABLE TabooList (Item INTEGER, WareCode VARCHAR(24))"));
        }
        // FormKind is a global, set here so that it is in place before a test constructs its
        // browser.
        FormKind = QStringLiteral("Ware");
    }

    static QStringList treeTexts(const TFrmWare &browser)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(browser.TreeView); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }

    // Adds a category below the selected one. The segment is only the new part of the code, so the
    // caller must have the intended parent selected.
    void newCategory(TFrmWare &browser, const QString &segment, const QString &name)
    {
        whenModal<TFrmWareKind>([segment, name](TFrmWareKind *dialog) {
            type(dialog->EdtCode, segment);
            type(dialog->EdtName, name);
            QTest::mouseClick(dialog->PanOk, Qt::LeftButton);
        });
        browser.MenuNewLevelClick();
    }

    // Searches the ware table by spelling code and returns the WareCode of the confirmed row, the
    // field named in AssignField. It expects exactly one hit, so the initials passed in must be
    // unique among the wares that are not stopped.
    static QString pickByPinyin(const QString &initials)
    {
        TKvLookUp lookUp;
        lookUp.AssignField = QStringLiteral("WareCode");
        lookUp.Caption = QStringLiteral("货品编码表");
        lookUp.FieldNames = QStringLiteral("WareCode,WareName,Unit");
        lookUp.FieldCaptions = QStringLiteral("货品编码,货品名称,货品单位");
        lookUp.SearchFieldNames = QStringLiteral("WareCode,WareName,ToSpell");
        lookUp.SearchFieldCaptions = QStringLiteral("货品编码,货品名称,拼音码");
        lookUp.ExistWhere = true;
        lookUp.FlagFieldName = QStringLiteral("DetailFlag");
        lookUp.BtnAll = QStringLiteral("查找全部");
        lookUp.BtnConfirm = QStringLiteral("确定");
        lookUp.BtnExit = QStringLiteral("退出");
        // The value -1 remains if the dialog never ran, so that case fails the check below instead
        // of passing as an empty search.
        int found = -1;
        // Taking found by reference works because Execute returns only after the modal dialog has
        // closed, while the variable still exists.
        whenModal<TFormLookUpDialog>([initials, &found](TFormLookUpDialog *dialog) {
            // The search field is chosen by its caption, so the test does not depend on the order
            // of the entries.
            dialog->ComboBoxItem->setCurrentIndex(dialog->ComboBoxItem->findText(QStringLiteral("拼音码")));
            dialog->EdtValue->setText(initials);
            dialog->PanAllClick();
            found = dialog->QryLookUp->recordCount();
            dialog->PanConfirmClick();
        });
        QString result;
        lookUp.Execute({},
            QStringLiteral("SELECT DetailFlag,WareCode,WareName,Unit,ToSpell FROM WareFile WHERE StopFlag = 0"), {}, {},
            result);
        EXPECT_EQ(found, 1);
        return result;
    }
};

TEST_P(WareBrowserTest, CategoryAndWareAreKeptFoundRenamedAndProtectedOnceUsed)
{
    TFrmWare browser;
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    EXPECT_EQ(MasterBrowserOpen, 1);

    newCategory(browser, QStringLiteral("01"), QStringLiteral("西药"));
    // The category just created is selected, so the same segment 01 now goes below it and gives
    // 0101.
    newCategory(browser, QStringLiteral("01"), QStringLiteral("抗生素"));
    EXPECT_EQ(treeTexts(browser), QStringList({ "ALL:所有货品", "01:西药", "0101:抗生素" }));
    EXPECT_EQ(browser.selectedCategory(), QStringLiteral("0101"));
    EXPECT_FALSE(browser.MenuNewLevel->isEnabled()); // level n-1 holds records only

    // A ware under 0101 with its seven prices, typed into the record dialog.
    whenModal<TFrmWareInfo>([](TFrmWareInfo *dialog) {
        // The dialog asks only for the ware's own three-digit segment; 001 below 0101 becomes
        // 0101001.
        EXPECT_EQ(dialog->segmentLength(), 3);
        type(dialog->EditCode, QStringLiteral("001"));
        type(dialog->EditWareName, QStringLiteral("阿莫西林胶囊"));
        // The short name is filled in from the full one without the dosage form 胶囊 at its end.
        EXPECT_EQ(dialog->EditShortName->text(), QStringLiteral("阿莫西林"));
        type(dialog->EditUsefulLife, QStringLiteral("24"));
        const std::pair<QLineEdit *, const char *> prices[] = {
            { dialog->EditBuyPrice, "10.5" },
            { dialog->EditRetailPrice, "15" },
            { dialog->EditTradePrice, "12.25" },
            { dialog->EditPrice1, "14" },
            { dialog->EditPrice2, "13.5" },
            { dialog->EditPrice3, "13" },
            { dialog->EditPrice4, "12.5" },
        };
        for (const auto &[field, price] : prices)
            type(field, QString::fromLatin1(price));
        EXPECT_EQ(dialog->EditBuyPrice->text(), QStringLiteral("10.50"));
        QTest::mouseClick(dialog->PanelOK, Qt::LeftButton);
    });
    browser.MenuNewClick();
    EXPECT_EQ(browser.currentCode(), QStringLiteral("0101001"));
    const auto rows = db().select(QStringLiteral("SELECT BuyPrice,RetailPrice,TradePrice,Price1,Price2,Price3,Price4,"
                                                 "ShortName,DetailFlag FROM WareFile WHERE WareCode = '0101001'"));
    // The check has to be fatal, because front() on an empty result would be undefined behaviour.
    ASSERT_EQ(rows.size(), 1u);
    const char *expected[] = { "10.5", "15", "12.25", "14", "13.5", "13", "12.5" };
    // The expected prices stand in the order of the selected columns. Comparing them as Currency
    // makes 10.5 and 10.50 equal, however a backend returns the number.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Currency::fromVariant(rows.front().value(i)), Currency::fromString(QString::fromLatin1(expected[i])))
            << i;
    EXPECT_EQ(rows.front().value(7).toString(), QStringLiteral("阿莫西林"));
    EXPECT_EQ(rows.front().value(8).toInt(), 1);

    // Found by its pinyin initials.
    EXPECT_EQ(pickByPinyin(QStringLiteral("AMX")), QStringLiteral("0101001"));

    // A new name reaches the list and every copy of it. A ware on the
    // incompatibility list is in use there: it keeps its code.
    db().exec(QStringLiteral("INSERT INTO MaxMinWarn (WareCode, WareName) VALUES ('0101001', '阿莫西林胶囊')"));
    db().exec(
        QStringLiteral("INSERT INTO Taboo (Item, Content, WareList) VALUES (1, '相克', '0101001 阿莫西林胶囊,')"));
    // This row is what puts the ware in use. The notice therefore appears before the record dialog
    // and needs the reply queued next.
    db().exec(QStringLiteral("INSERT INTO TabooList (Item, WareCode) VALUES (1, '0101001')"));
    answer({ 1 });
    whenModal<TFrmWareInfo>([](TFrmWareInfo *dialog) {
        EXPECT_FALSE(dialog->EditCode->isEnabled());
        // Only code and pricing method are locked for a used ware. The name can still change and
        // has to reach both MaxMinWarn and the text in Taboo.
        type(dialog->EditWareName, QStringLiteral("阿莫西林分散片"));
        QTest::mouseClick(dialog->PanelOK, Qt::LeftButton);
    });
    browser.MenuEditClick();
    EXPECT_EQ(shown().last(), QStringLiteral("该货品已经被使用，\r不能改变货品编码和计价方法！"));
    EXPECT_EQ(browser.list().fieldByName(QStringLiteral("WareName")).asString(), QStringLiteral("阿莫西林分散片"));
    EXPECT_EQ(text(QStringLiteral("SELECT WareName FROM MaxMinWarn WHERE WareCode = '0101001'")),
        QStringLiteral("阿莫西林分散片"));
    EXPECT_EQ(
        text(QStringLiteral("SELECT WareList FROM Taboo WHERE Item = 1")), QStringLiteral("0101001 阿莫西林分散片,"));

    // Once a bill line names it, it is neither deleted nor moved.
    addBillLine(QStringLiteral("0101001"));
    answer({ 1 });
    browser.MenuDelClick();
    EXPECT_EQ(shown().last(), QStringLiteral("该货品已经被单据引用，\r不允许删除！"));
    EXPECT_TRUE(db().exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode = '0101001'")));

    answer({ 1 });
    whenModal<TFrmWareInfo>([](TFrmWareInfo *dialog) {
        EXPECT_FALSE(dialog->EditCode->isEnabled());
        EXPECT_FALSE(dialog->PriceMethod.combo->isEnabled());
        // Leaving with PanelExit stores nothing, so the steps that follow still find the ware as
        // it was.
        QTest::mouseClick(dialog->PanelExit, Qt::LeftButton);
    });
    browser.MenuEditClick();
    EXPECT_EQ(shown().last(), QStringLiteral("该货品已经被使用，\r不能改变货品编码和计价方法！"));

    // The bill line names a ware two levels below 01, and that is enough to lock the category's
    // code while its name stays editable.
    ASSERT_TRUE(browser.SelectCategoryNode(QStringLiteral("01")));
    answer({ 1 });
    whenModal<TFrmWareKind>([](TFrmWareKind *dialog) {
        EXPECT_FALSE(dialog->EdtCode->isEnabled());
        type(dialog->EdtName, QStringLiteral("化学药"));
        QTest::mouseClick(dialog->PanOk, Qt::LeftButton);
    });
    browser.MenuEditLevelClick();
    EXPECT_EQ(shown().last(), QStringLiteral("当前分类下已经有货品被单据引用，不能再修改类别编码！"));
    // All three codes are as before, so renaming the category moved nothing below it.
    EXPECT_EQ(codes(QStringLiteral("WareFile"), QStringLiteral("WareCode")), QStringList({ "01", "0101", "0101001" }));
    EXPECT_EQ(text(QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = '01'")), QStringLiteral("化学药"));

    browser.close();
    // MasterBrowserOpen was 1 while the browser was shown and has to return to 0 on closing.
    EXPECT_EQ(MasterBrowserOpen, 0);
}

TEST_P(WareBrowserTest, WithWarePicturesOnTheCurrentWareShowsItsPictureOrWhyNot)
{
    // The option is set before the browser is constructed, and the test then requires the browser
    // to have a PicturePane.
    SysOption[13] = true;
    addWare(QStringLiteral("01"), QStringLiteral("西药"), 0);
    addWare(QStringLiteral("0101"), QStringLiteral("抗生素"), 0);
    const QString kept = testDb().folder() + QStringLiteral("/kept.bmp");
    // No file is ever written under this path, so it stands for a picture that was lost after its
    // path was stored.
    const QString gone = testDb().folder() + QStringLiteral("/gone.bmp");
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // If this image could not be saved, the first case would look just like the lost picture, so
    // the test stops here.
    ASSERT_TRUE(image.save(kept));
    // The cases are a path with a file, a path without one, and no path. Only the lost file gives
    // a hint, which shows the old path; a ware that never had a picture gets a note alone.
    const struct
    {
        const char *code;
        QString path;
        QString note;
        QString hint;
    } cases[] = {
        { "0101001", kept, QString(), QString() },
        { "0101002", gone, QStringLiteral("图片丢失或损坏！"), QStringLiteral("原图片路径：") + gone },
        { "0101003", QString(), QStringLiteral("该货品没有图片。"), QString() },
    };
    for (const auto &c : cases) {
        addWare(QString::fromLatin1(c.code), QStringLiteral("货品"));
        db().exec(QStringLiteral("UPDATE WareFile SET ImagePath = ? WHERE WareCode = ?"),
            { c.path, QString::fromLatin1(c.code) });
    }
    TFrmWare browser;
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // The pane is a pointer used in the loop below, so a missing one has to end the test here.
    ASSERT_NE(browser.PicturePane, nullptr);
    for (const auto &c : cases) {
        browser.GoToRecord(QString::fromLatin1(c.code));
        // The pane follows the current ware, so its contents mean nothing unless the browser
        // really stands on the requested record.
        ASSERT_EQ(browser.currentCode(), QString::fromLatin1(c.code));
        // An empty note in the table means that a picture is expected.
        EXPECT_EQ(browser.PicturePane->hasPicture(), c.note.isEmpty()) << c.code;
        EXPECT_EQ(browser.PicturePane->note(), c.note) << c.code;
        EXPECT_EQ(browser.PicturePane->picture()->toolTip(), c.hint) << c.code;
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(WareBrowserTest);

} // namespace
