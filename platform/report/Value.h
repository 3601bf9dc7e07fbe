#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform::report {

// A value inside a report expression. Numbers are decimal with four places
// (the precision of money), so totals add up exactly.
class Value
{
public:
    enum class Type { Null, Number, Text, Date };

    Value() = default;
    static Value number(Currency number);
    static Value number(std::int64_t whole) { return number(Currency::fromInt(whole)); }
    static Value text(const QString &text);
    static Value date(const QDate &date);
    // Database and data-set values: numbers, texts, dates; null stays null.
    static Value fromVariant(const QVariant &value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    // Null and empty text count as 0; other text must read as a number, or
    // ConvertError is raised.
    Currency toNumber() const;
    // A date value, or a text holding "YYYY-MM-DD" (with or without a time).
    QDate toDate() const;
    // Plain text: numbers without trailing zeros, dates as "YYYY-MM-DD".
    QString toText() const;
    QVariant toVariant() const;

    // Equal as numbers when both are numbers, as dates when both are dates,
    // otherwise as texts.
    bool operator==(const Value &other) const;

private:
    Type m_type = Type::Null;
    Currency m_number;
    QString m_text;
    QDate m_date;
};

} // namespace platform::report
