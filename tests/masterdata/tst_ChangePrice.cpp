/*
 * Drives the price-change window through its grid, combo boxes and buttons and checks what lands
 * in the database. The window works on a scratch table of its own: entered or picked wares are
 * listed there, a formula rewrites the chosen rows there, and saving carries the list over to
 * WareFile. The tests read both places, through listed() and stored(), to tell a price that was
 * merely calculated from one that was saved. Replies to questions are queued before the click that
 * raises them, and recorded texts are cleared before the next question is checked.
 */
#include "masterdata/RegisterMasterDataLists.h"
#include "masterdata/UntChangePrice.h"

#include "core/KvLookUpDialog.h"
#include "tests/masterdata/ListWindowTest.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

using platform::Currency;

namespace {

// Builds the amount from text, so a value such as 1.1 does not pass through a binary
// floating-point literal.
Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

class ChangePriceTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        addWare(QStringLiteral("01"), QStringLiteral("西药"), 0);
        // Less 6, the buying prices 8, 4 and 15 give 2, -2 and 9, so the middle ware is the one
        // the subtraction test sees refused.
        addPricedWare("01001", "8", "10");
        addPricedWare("01002", "4", "20");
        addPricedWare("01003", "15", "5");
    }
    // The retail amount is also stored as TradePrice and Price1, so a target that no formula has
    // reached still shows it.
    void addPricedWare(const char *code, const char *buy, const char *retail)
    {
        addWare(QString::fromLatin1(code), QStringLiteral("药") + QString::fromLatin1(code));
        db().exec(QStringLiteral("UPDATE WareFile SET BuyPrice = ?, RetailPrice = ?, TradePrice = ?, Price1 = ? "
                                 "WHERE WareCode = ?"),
            { QString::fromLatin1(buy), QString::fromLatin1(retail), QString::fromLatin1(retail),
                QString::fromLatin1(retail), QString::fromLatin1(code) });
    }
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the code
    // is bound.
    Currency stored(const char *code, const char *column)
    {
        return Currency::fromVariant(
            db().scalar(QStringLiteral("SELECT %1 FROM WareFile WHERE WareCode = ?").arg(QString::fromLatin1(column)),
                { QString::fromLatin1(code) }));
    }
    // Reads the window's scratch table, so it can be used only while that table exists.
    Currency listed(TFrmChangePrice &window, const char *code, const char *column)
    {
        return Currency::fromVariant(db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE WareCode = ?")
                                                     .arg(QString::fromLatin1(column), window.TempTableName()),
            { QString::fromLatin1(code) }));
    }
    // Types the codes into new rows of the grid, as the user does.
    static void enterWares(TFrmChangePrice &window, std::initializer_list<const char *> codes)
    {
        for (const char *code : codes) {
            // The new row becomes the current one, which is why its number is read after this
            // call.
            window.AppendRow();
            auto *model = window.DBGrid1->model();
            const int row = window.DBGrid1->currentIndex().row();
            EXPECT_TRUE(model->setData(model->index(row, 0), QString::fromLatin1(code))) << code;
        }
        // Focus must be in the grid first; otherwise moving it to PanExecute would not count as
        // leaving the grid.
        window.DBGrid1->setFocus();
        window.PanExecute->setFocus(); // leaving the grid writes the last row
    }
    // Row numbers count from 0. Select without Clear adds each row to those chosen before, as
    // clicking with Ctrl held does.
    static void choose(TFrmChangePrice &window, std::initializer_list<int> rows)
    {
        window.DBGrid1->clearSelection();
        for (const int row : rows)
            window.DBGrid1->selectionModel()->select(
                window.DBGrid1->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The numbers are combo positions. As the tests use them, base 0 is the buying price and 1 the
    // retail price; operations 0 to 3 are plus, minus, times and divide; target 0 is BuyPrice, 2
    // TradePrice and 3 Price1.
    static void setFormula(TFrmChangePrice &window, int base, int operation, const QString &value, int target)
    {
        window.Base.combo->setCurrentIndex(base);
        window.Operation.combo->setCurrentIndex(operation);
        type(window.EditValue, value);
        window.Target.combo->setCurrentIndex(target);
    }
};

TEST_P(ChangePriceTest, RetailTimesOnePointOneGoesIntoTheFirstSalesPriceOfTheChosenWaresAndIsSaved)
{
    auto window = std::make_unique<TFrmChangePrice>();
    showActive(window.get());
    // Kept because the table is looked for by this name again after the window has closed.
    const QString scratch = window->TempTableName();
    EXPECT_TRUE(db().tableExists(scratch));
    EXPECT_EQ(window->EditValue->text(), QStringLiteral("0.00"));
    EXPECT_EQ(window->Base.mirror->text(), QStringLiteral("买入价"));
    enterWares(*window, { "01001", "01002", "01003" });
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(scratch)), 3);
    choose(*window, { 0, 1 });
    setFormula(*window, 1, 2, QStringLiteral("1.1"), 3);
    click(window->PanExecute);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(listed(*window, "01001", "Price1"), money("11"));
    EXPECT_EQ(listed(*window, "01002", "Price1"), money("22"));
    EXPECT_EQ(listed(*window, "01003", "Price1"), money("5"));
    // The result 10 * 1.1 = 11 has reached the scratch table alone; WareFile holds the old 10
    // until the save is confirmed.
    EXPECT_EQ(stored("01001", "Price1"), money("10"));

    answer({ 1 });
    click(window->PanSave);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("真的更新表格中所有货品的价格吗？") });
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("01001", "Price1"), money("11"));
    EXPECT_EQ(stored("01002", "Price1"), money("22"));
    EXPECT_EQ(stored("01003", "Price1"), money("5"));
    EXPECT_EQ(stored("01002", "BuyPrice"), money("4"));
    EXPECT_FALSE(db().tableExists(scratch));
}

// Row 0 gives 8 - 6 = 2 and is kept. Row 1 would give 4 - 6 = -2 and is refused, and the run ends
// there, so row 2 keeps its 5 although 15 - 6 = 9 would be a usable price.
TEST_P(ChangePriceTest, ARefusedSubtractionKeepsTheRowsBeforeItAndLeavesTheRest)
{
    TFrmChangePrice window;
    showActive(&window);
    enterWares(window, { "01001", "01002", "01003" }); // buying prices 8, 4, 15
    choose(window, { 0, 1, 2 });
    setFormula(window, 0, 1, QStringLiteral("6"), 2);
    answer({ 1 });
    click(window.PanExecute);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("买入价、零售价和批发价不能为零\r请修改公式！") });
    EXPECT_EQ(listed(window, "01001", "TradePrice"), money("2"));
    EXPECT_EQ(listed(window, "01002", "TradePrice"), money("20"));
    EXPECT_EQ(listed(window, "01003", "TradePrice"), money("5"));

    resetPrompts();
    answer({ 1 });
    setFormula(window, 1, 3, QStringLiteral("0"), 3);
    click(window.PanExecute);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("价格不能除以零，\r请修改公式！") });
    // The divisor is still 0, yet the message is about the missing choice, so an empty selection
    // is reported ahead of a bad formula.
    window.DBGrid1->clearSelection();
    resetPrompts();
    answer({ 1 });
    click(window.PanExecute);
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("您还没有选择货品，\r请用鼠标结合Ctrl键\r选择货品！") });
}

TEST_P(ChangePriceTest, ExitingWritesNothingAndThePickerOffersOnlyWaresNotInTheList)
{
    auto window = std::make_unique<TFrmChangePrice>();
    showActive(window.get());
    const QString scratch = window->TempTableName();
    enterWares(*window, { "01001" });
    QStringList offered;
    // The handler has to be in place before AddWares brings up the picker. The cast is unchecked,
    // so that picker must be the dialog the handler receives.
    driveDialogs({ [&offered](QDialog &dialog) {
        auto &pickList = static_cast<TFormLookUpDialog &>(dialog);
        pickList.PanAllClick();
        for (int row = 0; row < pickList.QryLookUp->recordCount(); ++row)
            offered << pickList.CellText(row, 0);
        pickList.PanChecktAllClick();
        pickList.PanConfirmClick();
    } });
    window->AddWares();
    EXPECT_EQ(offered, (QStringList { QStringLiteral("01002"), QStringLiteral("01003") }));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(scratch)), 3);
    // A picked ware arrives with its prices, as a typed one does.
    EXPECT_EQ(listed(*window, "01003", "BuyPrice"), money("15"));

    choose(*window, { 0, 1, 2 });
    // Buying price plus 1 back into the buying price: 15 becomes 16 in the list, and leaving by
    // PanExit drops that change with the scratch table.
    setFormula(*window, 0, 0, QStringLiteral("1"), 0);
    click(window->PanExecute);
    EXPECT_EQ(listed(*window, "01003", "BuyPrice"), money("16"));
    click(window->PanExit);
    EXPECT_EQ(stored("01003", "BuyPrice"), money("15"));
    EXPECT_FALSE(db().tableExists(scratch));
}

TEST_P(ChangePriceTest, ClearingAndDeletingRowsTouchOnlyTheWorkList)
{
    TFrmChangePrice window;
    showActive(&window);
    enterWares(window, { "01001", "01002", "01003" });
    // Index 1 makes 01002 the current row, and DeleteRow goes by the current row.
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(1, 3));
    answer({ 1 });
    window.DeleteRow();
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("真的删除吗？") });
    EXPECT_EQ(codes(window.TempTableName(), QStringLiteral("WareCode")),
        (QStringList { QStringLiteral("01001"), QStringLiteral("01003") }));
    // After the deletion the row before the removed one is current.
    EXPECT_EQ(dm->QryChangePrice.fieldByName(QStringLiteral("WareCode")).asString(), QStringLiteral("01001"));
    // An unfinished row without a code goes without a question.
    window.AppendRow();
    window.DeleteRow();
    EXPECT_EQ(dm->QryChangePrice.recordCount(), 2);
    click(window.PanClear);
    EXPECT_EQ(dm->QryChangePrice.recordCount(), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM WareFile WHERE DetailFlag = 1")), 3);
}

TEST_P(ChangePriceTest, AnEmptiedValueBecomesZeroAndABranchNeverOpensTheWindow)
{
    {
        // The block ends this window before the branch case begins.
        TFrmChangePrice window;
        showActive(&window);
        window.EditValue->setFocus();
        window.EditValue->selectAll();
        QTest::keyClick(window.EditValue, Qt::Key_Backspace);
        EXPECT_EQ(window.EditValue->text(), QStringLiteral("0"));
        // Moving the focus away is what turns the bare 0 into the form with two decimals.
        window.PanExit->setFocus();
        EXPECT_EQ(window.EditValue->text(), QStringLiteral("0.00"));
    }
    RegisterMasterDataLists();
    CurrentUnitSign = 1;
    // The call returns true although no window comes up, so the null FrmChangePrice is the check
    // that tells.
    EXPECT_TRUE(WindowRegistry::openWindow(QStringLiteral("TFrmChangePrice")));
    EXPECT_EQ(FrmChangePrice, nullptr);
}

INSTANTIATE_ON_BOTH_BACKENDS(ChangePriceTest);

} // namespace
