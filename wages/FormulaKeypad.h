#pragma once

// The formula editor's keypad: it lets only well-formed arithmetic over the
// run's numeric items be typed, and keeps the formula in two forms at once,
// with display names (× ÷) for the user and with column names (* /) for the
// calculation.

#include <QString>

namespace wages {

class FormulaKeypad
{
public:
    // Each returns false when the key is refused (nothing changes then).
    bool digit(int value);
    bool point();
    // "+", "-", "×" or "÷" (also "*" and "/").
    bool sign(QChar key);
    bool openParenthesis();
    bool closeParenthesis();
    bool item(const QString &displayName, const QString &columnName);
    // A key of the keypad by its caption: "0".."9", ".", "+", "-", "×", "÷", "(", ")".
    bool press(const QString &key);

    void clear();
    // Shows a saved formula; the next key starts a new one.
    void load(const QString &display, const QString &column);

    QString display() const { return m_display; }
    QString column() const { return m_column; }
    bool isEmpty() const { return m_display.isEmpty(); }
    // Not ending with an operator and no parenthesis left open.
    bool isComplete() const { return !isEmpty() && m_operatorPending == 0 && m_depth == 0; }

private:
    void startAfresh();
    void append(const QString &display, const QString &column);
    bool numberEmpty() const { return m_zeros == 0 && m_digits == 0 && m_points == 0; }
    void resetNumber(int value);

    QString m_display;
    QString m_column;
    int m_item = 0;
    int m_operatorPending = 0;
    int m_parenthesisRun = 0;
    int m_depth = 0;
    int m_zeros = 0;
    int m_digits = 0;
    int m_points = 0;
    bool m_loaded = false;
};

} // namespace wages
