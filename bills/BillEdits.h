#pragma once

class QLineEdit;

// Keeps what is typed or pasted into edit within maxBytes GBK bytes (a
// Chinese character counts two), the way the texts are stored.
void LimitGbkBytes(QLineEdit *edit, int maxBytes);
