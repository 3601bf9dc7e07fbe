#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// Conversions and comparisons of field values. Values keep the form the
// database gave them (PostgreSQL NUMERIC as exact text, SQLite NUMERIC as a
// double, integers as 64-bit numbers); these helpers compare and show them
// the same way whatever the form.
namespace platform::fieldvalues {

enum class ValueClass { Any, Integer, Float, Boolean, Text, Date, DateTime, Bytes };

ValueClass classOf(QMetaType::Type type);
// The whole-number variant types (not the character types).
bool isWholeNumberType(int typeId);
// The whole-number and floating-point variant types: a plain number, neither
// money, truth value nor text.
bool isPlainNumberType(int typeId);
bool isNumeric(ValueClass valueClass);

// The value as a field of this type holds it; throws ConvertError naming the
// text when it is not a value of that type. An empty text is null for every
// type but text.
QVariant convertForField(const QVariant &value, QMetaType::Type type);

bool isNullValue(const QVariant &value);
bool sameValue(const QVariant &a, const QVariant &b, QMetaType::Type type);
// Order for sorting: null first, numbers by value, texts by code point.
int compareValues(const QVariant &a, const QVariant &b, QMetaType::Type type);
// Equal texts for equal values, for hashing lookups.
QString keyText(const QVariant &value, QMetaType::Type type);

// Plain text of a value: numbers without trailing zeros ("2.675", "3"),
// dates as "YYYY-MM-DD", null as empty.
QString plainText(const QVariant &value, QMetaType::Type type);
// Text of a number with a display format such as "0.00", "#,##0.00" or "0.";
// rounds half away from zero. Non-numbers and an empty format give plainText.
QString formattedText(const QVariant &value, QMetaType::Type type, const QString &format);

// Whole number and decimal readings shared by the typed accessors.
qint64 toInteger(const QVariant &value);
double toFloat(const QVariant &value);
bool toBoolean(const QVariant &value);

} // namespace platform::fieldvalues
