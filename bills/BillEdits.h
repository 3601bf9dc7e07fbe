#pragma once

class QKeyEvent;
class QLineEdit;
class QWidget;

// Keeps what is typed or pasted into edit within maxBytes GBK bytes (a
// Chinese character counts two), the way the texts are stored.
void LimitGbkBytes(QLineEdit *edit, int maxBytes);

// A key press on a form that types a character no text may hold: the form
// uses the key up so that it reaches no edit.
bool SwallowsIllegalChar(QWidget *form, const QKeyEvent *event);
