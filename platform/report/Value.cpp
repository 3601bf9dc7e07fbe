/*
 * Builds tagged values and converts them between numbers, texts, dates and QVariant. A factory
 * sets the type tag together with the one field that goes with it, and the conversions look at the
 * tag before they read a field. toText also serves two other methods: it compares values of
 * different types and fills in the error message of toNumber.
 */
#include "platform/report/Value.h"

#include "platform/app/AppError.h"

#include <QDateTime>

namespace platform::report {

Value Value::number(Currency number)
{
    Value v;
    v.m_type = Type::Number;
    v.m_number = number;
    return v;
}

Value Value::text(const QString &text)
{
    Value v;
    v.m_type = Type::Text;
    v.m_text = text;
    return v;
}

Value Value::date(const QDate &date)
{
    // An invalid date becomes null, so a value tagged Date always holds a valid one.
    if (!date.isValid())
        return {};
    Value v;
    v.m_type = Type::Date;
    v.m_date = date;
    return v;
}

Value Value::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return number(Currency::fromVariant(value));
    case QMetaType::Bool:
        return number(value.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QDateTime:
        // The time of day is dropped here.
        return date(value.toDateTime().date());
    default:
        // A custom metatype gets its id at run time, so it cannot be a case label above.
        if (value.typeId() == qMetaTypeId<Currency>())
            return number(value.value<Currency>());
        return text(value.toString());
    }
}

Currency Value::toNumber() const
{
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Number:
        return m_number;
    case Type::Text:
        if (m_text.trimmed().isEmpty())
            return {};
        return Currency::fromString(m_text);
    case Type::Date:
        break;
    }
    throw ConvertError(QStringLiteral("the date %1 is not a number").arg(toText()));
}

QDate Value::toDate() const
{
    if (m_type == Type::Date)
        return m_date;
    // Ten characters cover the date part: "2024-03-05 14:30" gives 2024-03-05. Text that does not
    // parse gives an invalid QDate, not an error.
    if (m_type == Type::Text)
        return QDate::fromString(m_text.left(10), Qt::ISODate);
    return {};
}

QString Value::toText() const
{
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Number: {
        QString text = m_number.toString(Currency::Decimals);
        // The decimal point stops this loop, so zeros of the whole part survive: 100.0000 becomes
        // "100." and then "100", and 12.5000 becomes "12.5".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    case Type::Text:
        return m_text;
    case Type::Date:
        return m_date.toString(Qt::ISODate);
    }
    return {};
}

QVariant Value::toVariant() const
{
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Number:
        return QVariant::fromValue(m_number);
    case Type::Text:
        return m_text;
    case Type::Date:
        return m_date;
    }
    return {};
}

bool Value::operator==(const Value &other) const
{
    if (m_type == Type::Number && other.m_type == Type::Number)
        return m_number == other.m_number;
    if (m_type == Type::Date && other.m_type == Type::Date)
        return m_date == other.m_date;
    // Null equals only null. Without this test it would equal an empty text, since both read as
    // "".
    if (m_type == Type::Null || other.m_type == Type::Null)
        return m_type == other.m_type;
    // The number 5 equals the text "5" but not "5.0", because only the spelling is compared.
    return toText() == other.toText();
}

} // namespace platform::report
