/*
 * Checks that a quantity still being typed in a grid cell reaches the bill's lines when a key ends
 * the edit: F4 for a new line, Down to leave the row. Both tests prepare their lines through the
 * inherited helpers and then type into a real cell editor, since typeCell() writes straight to the
 * model and would bypass it. The result is read back from the window's dataset.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include <QAbstractItemView>

using namespace billwindows;

namespace {

class BillGridKeysTest : public BillWindowTest
{
protected:
    // Opens the cell's editor and types into it without leaving the cell.
    static QWidget *typeIntoOpenEditor(TFrmStockFade &window, int row, const char *field, const QString &text)
    {
        goToCell(window, row, field);
        window.DBGrid1->edit(window.DBGrid1->currentIndex());
        // The editor is found by keyboard focus, which needs an active window; openBill() asks for
        // that before it returns.
        QWidget *editor = QApplication::focusWidget();
        EXPECT_TRUE(editor && editor->parentWidget() == window.DBGrid1->viewport()) << "no editor opened";
        QTest::keyClicks(editor, text);
        return editor;
    }
};

} // namespace

TEST_P(BillGridKeysTest, NewLineKeyWithAnOpenEditorKeepsWhatWasTyped)
{
    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    window->F41Click();
    const int row = window->Lines().recNo();
    typeCell(*window, row, "WareCode", QStringLiteral("A01"));
    QWidget *editor = typeIntoOpenEditor(*window, row, "Numb", QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_F4);

    // One stored line and the one F4 has begun: lineCount() gives 1 + 1 = 2.
    ASSERT_EQ(lineCount(*window), 2);
    DataSet &lines = window->Lines();
    lines.first();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("WareCode")).asString(), QStringLiteral("A01"));
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("Numb")).asFloat(), 3);
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty()) << PromptSeam::shownTexts().join(QLatin1Char('|')).toStdString();
}

TEST_P(BillGridKeysTest, MovingOffTheRowWithAnOpenEditorKeepsTheTypedQuantity)
{
    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 2, "10");
    typeLine(*window, "A02", 3, "5.5");
    QWidget *editor = typeIntoOpenEditor(*window, 0, "Numb", QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Down);

    DataSet &lines = window->Lines();
    // The key has left the row, so the line is looked up by its ware. Its 2 must have become 7,
    // not 27: the typed digit replaces the old text.
    ASSERT_TRUE(lines.locate(QStringLiteral("WareCode"), QStringLiteral("A01")));
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("Numb")).asFloat(), 7);
}

INSTANTIATE_ON_BOTH_BACKENDS(BillGridKeysTest);
