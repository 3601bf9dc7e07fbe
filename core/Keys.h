#pragma once

// The keyboard conventions every window shares, and the key filters of
// entry fields.

#include <QChar>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// The shared key-down handling of a window, run before its controls see the
// key: Enter moves to the next control (a grid gets Tab instead, a memo keeps
// its line break), Esc closes the window unless a combo box's list is open,
// F9 opens the calculator (not in the account-set choice and login windows).
// Returns true when it used the key up; Enter is left to the control, so a
// focused button still clicks.
bool CommonFormKeyDown(QWidget *window, QKeyEvent *event);

// Gives the window key preview: every key pressed in it goes first to
// CommonFormKeyDown, then to formKeyDown (the window's own handler, which
// returns true when it used the key up).
void InstallFormKeyDown(QWidget *window, std::function<bool(QKeyEvent *)> formKeyDown = {});

// Moves the focus to the next control of the window in tab order.
void FocusNextControl(QWidget *window);

// The typed character filter of numeric and code fields; a refused character
// becomes the null character. Modes: 0 no blank, 1 unsigned decimal,
// 2 digits, 3 signed decimal, 4 names and codes. edit gives the caret for
// mode 3 (caret 0 when none is given).
void FilterEditKey(const QString &currentText, int mode, const QLineEdit *edit, QChar &key);
// Refuses the double quote, question mark, vertical bar and apostrophe.
void FilterIllegalChar(QWidget *sender, QChar &key);
// Refuses typed characters in edit by FilterEditKey with mode.
void InstallEditKeyFilter(QLineEdit *edit, int mode);
void InstallIllegalCharFilter(QWidget *control);

// True when the control's text holds none of the four illegal characters;
// otherwise says so, clears the text, focuses the control and returns false.
bool CheckIllegalChars(QWidget *control);

// Up or Down in an edit named "Edit" + X focuses the combo box named
// "ComboBox" + X of the window; with Alt its list drops down.
void EditKeyToCombo(QWidget *window, int key, Qt::KeyboardModifiers modifiers);

// A Chinese name or remark field follows the workstation's input-method
// choice: with NoChineseInputMethod the input method stays off in it.
void ApplyInputMethodChoice(QWidget *field);
// Removes blanks and control characters at both ends of an edit's text.
void TrimEdit(QWidget *control);
