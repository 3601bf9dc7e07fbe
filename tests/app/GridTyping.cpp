/*
 * Plays a user's mouse and keyboard on grids and edit fields, and reads back what cells hold. A
 * row and a field name become a model index through the grid's DataSetModel; clicks go to that
 * cell's place in the viewport, while keys go to whichever widget has the focus at that moment.
 * Each click or key then runs the event queue, so the next step meets the state the last one left.
 */
#include "tests/app/GridTyping.h"

#include "bills/UntBillBase.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace road {

namespace {

// Null when the grid shows another kind of model, a proxy included: the cast looks only at the
// model set on the grid.
const platform::DataSetModel *modelOf(const QTableView *grid)
{
    return qobject_cast<const platform::DataSetModel *>(grid->model());
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Lets queued work (the grid's returns to a refused row, a driver's answer)
// run before the next key.
void settle()
{
    // An event handled in one round may queue another, hence more than one round. No time is
    // waited for, so work due on a later timer may still be pending.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

const char *leaveName(Leave how)
{
    switch (how) {
    case Leave::Tab:
        return "Tab";
    case Leave::Enter:
        return "Enter";
    case Leave::Click:
        return "click";
    case Leave::RowChange:
        return "row change";
    }
    return "?";
}

QModelIndex cellOf(const QTableView *grid, int row, const QString &field)
{
    const platform::DataSetModel *model = modelOf(grid);
    if (!model)
        return {};
    const int column = model->columnOf(field);
    return column < 0 ? QModelIndex() : model->index(row, column);
}

QString cellValue(const QTableView *grid, int row, const QString &field)
{
    const QModelIndex cell = cellOf(grid, row, field);
    // A cell the grid lacks and an empty cell both read as an empty text.
    return cell.isValid() ? cell.data(Qt::EditRole).toString() : QString();
}

int rowOfBill(const QTableView *grid, const QString &kind, int number)
{
    // The first match from the top wins. Only the cell's text is trimmed, so kind must come
    // without padding.
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (cellValue(grid, row, QStringLiteral("ListType")).trimmed() == kind
            && cellValue(grid, row, QStringLiteral("ListNo")).toInt() == number)
            return row;
    }
    return -1;
}

QString fieldOfColumn(const QTableView *grid, int column)
{
    const platform::DataSetModel *model = modelOf(grid);
    if (!model || column < 0 || column >= model->columns().size())
        return {};
    return model->columns().at(column).fieldName;
}

void activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    settle();
}

// A message window that closed leaves no window active on the offscreen
// platform; a desktop gives the activation back to the window below.
static void backToWindowOf(QWidget *widget)
{
    if (QApplication::activeWindow() != widget->window())
        activate(widget->window());
}

void clickCell(QTableView *grid, const QModelIndex &cell)
{
    backToWindowOf(grid);
    // Scrolling comes first because visualRect() depends on the current scroll position; a cell
    // out of view would be missed.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    settle();
}

void clickCell(QTableView *grid, int row, const QString &field)
{
    clickCell(grid, cellOf(grid, row, field));
}

void doubleClickCell(QTableView *grid, const QModelIndex &cell)
{
    backToWindowOf(grid);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    settle();
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = focused();
        // With no widget focused, the rest of the text is dropped.
        if (!target)
            return;
        if (c.unicode() < 0x80) {
            QTest::keyClicks(target, QString(c));
        } else {
            // A character of the input method: a key event carrying its text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // The press may have moved the focus, for instance into an editor it opened, so the
            // release goes to the widget focused now.
            QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
        }
        settle();
    }
}

void pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget *target = focused())
        QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

void typeIntoField(QLineEdit *field, const QString &text)
{
    // A code edit lies under its name edit until the name edit is clicked.
    QWidget *shown = field;
    // Siblings share their parent's coordinates, so overlapping geometries find the visible edit
    // that covers the hidden one.
    if (!field->isVisible() && field->parentWidget()) {
        for (QLineEdit *sibling : field->parentWidget()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
            if (sibling->isVisible() && sibling->geometry().intersects(field->geometry()))
                shown = sibling;
        }
    }
    backToWindowOf(shown);
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
    settle();
    // With the old content selected, the first typed character replaces it.
    if (focused() == field)
        field->selectAll();
    typeText(text);
}

void leaveCell(QTableView *grid, Leave how)
{
    const QModelIndex current = grid->currentIndex();
    switch (how) {
    case Leave::Tab:
        pressKey(Qt::Key_Tab);
        return;
    case Leave::Enter:
        pressKey(Qt::Key_Return);
        return;
    case Leave::Click: {
        const int columns = grid->model()->columnCount();
        // Column 3 goes to 2 and column 0 to 1; in a grid of one column min(1, 0) gives 0, so the
        // same cell is clicked.
        const int next = current.column() > 0 ? current.column() - 1 : std::min(1, columns - 1);
        clickCell(grid, grid->model()->index(current.row(), next));
        return;
    }
    case Leave::RowChange:
        if (grid->model()->rowCount() > 1) {
            // Row 4 goes to 3 and row 0 to 1, which exists because there is more than one row.
            const int other = current.row() > 0 ? current.row() - 1 : current.row() + 1;
            clickCell(grid, grid->model()->index(other, current.column()));
        } else {
            pressKey(Qt::Key_Down);
        }
        return;
    }
}

void typeBillHead(TFrmBillBase &bill, const QString &partner, const QString &room)
{
    for (QLineEdit *code : { bill.Edit_Unit, bill.Edit_Storage }) {
        // The parent is asked because the edit itself may be hidden under its name edit, a case
        // typeIntoField() handles.
        if (!code->parentWidget()->isVisible())
            continue;
        typeIntoField(code, code == bill.Edit_Unit ? partner : room);
        pressKey(Qt::Key_Tab);
    }
}

} // namespace road
