#pragma once

#include <QModelIndex>
#include <QString>

class QLineEdit;
class QTableView;
class QWidget;
class TFrmBillBase;

namespace road {

// A clerk's hands on a grid or a field: real mouse clicks at a cell's
// place and real key events to whatever widget has the focus.

// How a typed cell is left.
enum class Leave { Tab, Enter, Click, RowChange };
const char *leaveName(Leave how);

// The cell of grid showing field in row (invalid when the grid lacks it).
QModelIndex cellOf(const QTableView *grid, int row, const QString &field);
// What the cell holds, as its editor would show it.
QString cellValue(const QTableView *grid, int row, const QString &field);
// The row of a grid listing bills (ListType, ListNo) that shows the bill;
// -1 when none does.
int rowOfBill(const QTableView *grid, const QString &kind, int number);
// The field a column of the grid shows.
QString fieldOfColumn(const QTableView *grid, int column);

void clickCell(QTableView *grid, const QModelIndex &cell);
void clickCell(QTableView *grid, int row, const QString &field);
void doubleClickCell(QTableView *grid, const QModelIndex &cell);
// Keys typed one by one into the widget that has the focus when each
// arrives (the first key may open a cell editor that takes the rest).
void typeText(const QString &text);
void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the field and types text over what it holds.
void typeIntoField(QLineEdit *field, const QString &text);

// Leaves the cell the grid's current index stands on: Tab and Enter as
// keys, a click on the next column's cell of the row, and a row change by
// a click on another row (or Up/Down when the grid has a single line).
void leaveCell(QTableView *grid, Leave how);

// The focused widget's window, made active so keys reach it.
void activate(QWidget *window);

// The partner and the store room of a bill head, where the kind shows them,
// each typed and left by Tab.
void typeBillHead(TFrmBillBase &bill, const QString &partner, const QString &room);

} // namespace road
