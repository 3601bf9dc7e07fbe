#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desk calculator without its window: display, operands, memory, tax
// rate and the paper tape. Every key is one call; the window shows what the
// engine holds afterwards. Refusals leave their text in message() for the
// window to show.
class DeskCalcEngine
{
public:
    enum class Operation { None, Add, Sub, Multi, Div };

    static constexpr int TapeCells = 25;

    // The state of a fresh showing, with value on the display.
    void start(long double value);

    void digit(int value);
    void point();
    void changeSign();
    void operate(Operation operation);
    void equals();
    void clear();
    void clearEntry();
    void memoryStore();
    void memoryAdd();
    void memoryRecall();
    void memoryClear();
    void backSpace();
    void setTaxRate();
    void taxAmount();
    void priceWithoutTax();
    void priceWithTax();

    QString display() const { return m_display; }
    long double displayValue() const;
    long double a() const { return m_a; }
    long double b() const { return m_b; }
    bool memoryShown() const { return m_memoryShown; }
    long double memory() const { return m_memory; }
    long double taxRate() const { return m_rate; }
    QString rateText() const { return m_rateText; }
    const QStringList &tape() const { return m_tape; }
    int currentLine() const { return m_current; }
    QString hint() const { return m_hint; }
    // The refusal of the last key, empty when it was accepted; the window
    // shows it once and clears it.
    QString message() const { return m_message; }
    void clearMessage() { m_message.clear(); }

    // The number a double click on that tape line hands back, if any.
    static std::optional<long double> tapeLineValue(const QString &line);

    // Shortest general text of up to 15 significant digits.
    static QString generalText(long double value);
    // Two decimals; amounts beyond twelve digits in exponent form.
    static QString fixedText(long double value);
    static QString separatorLine();

private:
    bool refuseLongDisplay();
    void beginEntry();
    void showResult(long double value);
    void addLine(const QString &line);
    void addGroupGap();
    void endTaxKey();
    void addTaxLines(const QStringList &lines);
    QString signOf(Operation operation) const;
    QString operandLine(long double value) const;

    QString m_display;
    bool m_newEntry = true;
    bool m_point = false;
    Operation m_pending = Operation::None;
    Operation m_last = Operation::None;
    long double m_a = 0;
    long double m_b = 0;
    long double m_memory = 0;
    bool m_memoryShown = false;
    long double m_rate = 17;
    QString m_rateText;
    QStringList m_tape;
    int m_current = -1;
    QString m_hint;
    QString m_message;
};
