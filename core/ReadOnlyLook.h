#pragma once

class QLineEdit;

// A field that takes no typing looks it: while it is read-only or disabled
// it has the window's background instead of an entry field's, and disabled
// text is grey, whatever colour scheme the window applies later.
void KeepReadOnlyLook(QLineEdit *edit);
