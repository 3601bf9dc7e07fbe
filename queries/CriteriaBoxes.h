#pragma once

// The input rules the criteria dialogs share for their boxes.

#include <QString>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QDialog;
class QLineEdit;
class QWidget;
class TKvPanel;
class TMiniCalc;

// The from and to boxes of a date range, read-only: the button beside a box,
// a double-click on it or F5 in it opens the date picker. A cancelled pick
// changes nothing.
void SetUpDateRange(
    QLineEdit *from, QLineEdit *to, QAbstractButton *fromButton = nullptr, QAbstractButton *toButton = nullptr);
// Picks the date of one box of the range; the range never runs backwards: a
// from-date after the to-date becomes the to-date, a to-date before the
// from-date the from-date.
void PickRangeDate(QLineEdit *box, QLineEdit *from, QLineEdit *to);
// What a box of the range takes of a picked date.
QString DateInRange(bool fromBox, const QString &picked, const QString &from, const QString &to);

// A box of digits (FilterEditKey mode 2) or signed decimals (mode 3), with
// no context menu and the Insert key swallowed.
void SetUpNumberBox(QLineEdit *box, int keyMode);
// A bound of a range of sums: a signed-decimal box that is rounded half-up
// when left (FormatDecimalText kind 1 quantities, 2 money) and opens the
// pop-up calculator under it on a double-click. A box the user empties stays
// empty, so it sets no bound.
void SetUpAmountBox(QLineEdit *box, int kind, TMiniCalc *calculator);
// A name box: the workstation's input-method choice, and CheckIllegalChars
// on every change (a pasted illegal character clears it).
void SetUpNameBox(QLineEdit *box);
// Every key typed into a box of the dialog drops the double quote, question
// mark, vertical bar and apostrophe (FilterIllegalChar).
void DropIllegalCharsInBoxes(QWidget *dialog);

// The 确 定 / 退 出 / 清 除 buttons of a criteria dialog, right-aligned in a
// row added to layout; clearSecond puts 清 除 before 退 出. 确 定 runs ok under
// the global error handler, 退 出 rejects the dialog.
struct CriteriaButtons
{
    TKvPanel *ok = nullptr;
    TKvPanel *cancel = nullptr;
    TKvPanel *clear = nullptr;
};
CriteriaButtons AddCriteriaButtons(
    QDialog *dialog, QBoxLayout *layout, bool clearSecond, std::function<void()> ok, std::function<void()> clear);

// The bill-state choice of a criteria window: a read-only box showing the
// state and a narrow drop-down beside it ("全部单据", "正式单据", "草稿"); a
// double-click on the box or Alt+Down in it opens the list, Down moves to it.
// changed runs with the chosen index after the box shows it.
void SetUpBillStateBox(QLineEdit *box, QComboBox *states, std::function<void(int)> changed = {});
