#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace acctkeeper {

// The key handling every service window runs first: Enter moves to the next
// control (a grid gets Tab; a focused button keeps Enter so that it clicks),
// Esc closes the window unless a combo box has its list down. True when the
// key was used up.
bool CommonFormKeyDown(QWidget *form, QKeyEvent *event);

// Key preview: every key pressed anywhere in form goes to formKeyDown (the
// window's own handler, true when it used the key) and then, unless used,
// to CommonFormKeyDown; the window's own keys (Enter on a tree) come first.
void installFormKeys(QWidget *form, std::function<bool(QKeyEvent *)> formKeyDown = {});

// Typed or pasted characters out of dropped never reach the edit.
void dropCharacters(QLineEdit *edit, const QString &dropped);

} // namespace acctkeeper
