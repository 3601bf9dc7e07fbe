#pragma once

// Overtype entry in an edit that always holds a full date "YYYY-MM-DD"; the
// caret always selects exactly one character.

#include <QChar>
#include <QString>

class QLineEdit;

struct DateEditState
{
    QString text;
    int caret = 0;
};

// A typed character at the caret; the key is always used up.
void DateEditTypeChar(DateEditState &state, QChar key);
// Left, Right, Delete and Backspace move or clear; other keys change nothing.
void DateEditMoveKey(DateEditState &state, int key);

void DateEditKeyPress(QLineEdit *edit, QChar &key);
void DateEditKeyDown(QLineEdit *edit, int &key);
// Makes edit a date edit: typed characters and the caret keys take the rules
// above; Tab, Enter, Esc and function keys pass on.
void InstallDateEdit(QLineEdit *edit);

// True when the edit's text is a date; otherwise says so, puts today's date
// in the edit and returns false.
bool CheckDateText(QLineEdit *edit);
