#pragma once

#include <QString>

#include <functional>

// The pocket calculator behind the pop-up: its display is the target field
// itself, so every change of the display is handed to writeBack at once.
class TMiniCalcEngine
{
public:
    enum class Operation { None, Add, Sub, Multi, Div };

    // Called with the new display text whenever it changes.
    std::function<void(const QString &)> writeBack;

    // Takes the field's text as the starting value: empty, "INF", "NAN" and
    // text that is no number count as 0; the value is rewritten in the
    // general number format and written back.
    void start(const QString &fieldText);

    void digit(int value);
    void point();
    void changeSign();
    void backSpace();
    void clear();
    void operate(Operation operation);
    // Returns true when the calculator is to close (always, after equals).
    bool equals();

    QString display() const { return m_display; }
    bool hasPoint() const { return m_hasPoint; }
    // Empties the display without writing it back (on closing).
    void forgetDisplay() { m_display.clear(); }

private:
    void setDisplay(const QString &text);
    void startEntry();
    void resetNonNumber();
    double displayValue() const;
    void compute();

    QString m_display = QStringLiteral("0");
    double m_first = 0;
    double m_second = 0;
    Operation m_pending = Operation::None;
    Operation m_last = Operation::None;
    bool m_newEntry = false;
    bool m_hasPoint = false;
    bool m_fresh = false;
    bool m_closeOnEquals = false;
};
