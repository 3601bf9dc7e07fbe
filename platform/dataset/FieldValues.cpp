#include "platform/dataset/FieldValues.h"

#include "platform/app/AppError.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace platform::fieldvalues {

namespace {

bool isCurrency(const QVariant &value)
{
    return value.typeId() == qMetaTypeId<Currency>();
}

bool holdsNumber(const QVariant &value)
{
    return isPlainNumberType(value.typeId()) || value.typeId() == QMetaType::Bool || isCurrency(value);
}

// "2.6750" -> "2.675", "3.0000" -> "3", "-0.50" -> "-0.5".
QString withoutTrailingZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString doubleText(double value)
{
    return withoutTrailingZeros(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

QString numberText(const QVariant &value)
{
    if (isCurrency(value))
        return withoutTrailingZeros(value.value<Currency>().toString());
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(value.toDouble());
    case QMetaType::QString:
        return withoutTrailingZeros(value.toString().trimmed());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

[[noreturn]] void notValid(const QVariant &value, const char *what)
{
    throw ConvertError(QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), QLatin1String(what)));
}

QString groupThousands(const QString &text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString body = negative ? text.mid(1) : text;
    const int point = body.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? body : body.left(point);
    const QString rest = point < 0 ? QString() : body.mid(point);
    for (int i = integer.size() - 3; i > 0; i -= 3)
        integer.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + integer + rest;
}

} // namespace

bool isWholeNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isPlainNumberType(int typeId)
{
    return isWholeNumberType(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float;
}

ValueClass classOf(QMetaType::Type type)
{
    if (isWholeNumberType(type))
        return ValueClass::Integer;
    switch (type) {
    case QMetaType::Char:
    case QMetaType::UChar:
        return ValueClass::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueClass::Float;
    case QMetaType::Bool:
        return ValueClass::Boolean;
    case QMetaType::QString:
        return ValueClass::Text;
    case QMetaType::QDate:
        return ValueClass::Date;
    case QMetaType::QDateTime:
        return ValueClass::DateTime;
    case QMetaType::QByteArray:
        return ValueClass::Bytes;
    default:
        if (type == qMetaTypeId<Currency>())
            return ValueClass::Float;
        return ValueClass::Any;
    }
}

bool isNumeric(ValueClass valueClass)
{
    return valueClass == ValueClass::Integer || valueClass == ValueClass::Float;
}

bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

qint64 toInteger(const QVariant &value)
{
    if (isNullValue(value))
        return 0;
    if (isCurrency(value))
        return value.value<Currency>().rounded(0).raw() / Currency::Scale;
    bool ok = false;
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float) {
        const qint64 whole = value.toLongLong(&ok);
        if (ok)
            return whole;
    }
    const double number = value.toDouble(&ok);
    if (!ok)
        notValid(value, "integer");
    return std::llround(number);
}

double toFloat(const QVariant &value)
{
    if (isNullValue(value))
        return 0.0;
    if (isCurrency(value))
        return value.value<Currency>().toDouble();
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString
        ? value.toString().trimmed().remove(QLatin1Char(',')).toDouble(&ok)
        : value.toDouble(&ok);
    if (!ok)
        notValid(value, "floating point");
    return number;
}

bool toBoolean(const QVariant &value)
{
    if (isNullValue(value))
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("t") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("f") || text == QLatin1String("no")
            || text.isEmpty())
            return false;
    }
    return toFloat(value) != 0.0;
}

QVariant convertForField(const QVariant &value, QMetaType::Type type)
{
    const ValueClass target = classOf(type);
    if (isNullValue(value))
        return QVariant();
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
    if (emptyText && target != ValueClass::Text && target != ValueClass::Any)
        return QVariant();
    switch (target) {
    case ValueClass::Any:
        return value;
    case ValueClass::Integer: {
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 whole = value.toString().trimmed().toLongLong(&ok);
            if (!ok)
                notValid(value, "integer");
            return whole;
        }
        return toInteger(value);
    }
    case ValueClass::Float:
        // Money keeps its exact decimal text; other numbers become doubles.
        if (isCurrency(value))
            return value.value<Currency>().toString();
        return toFloat(value);
    case ValueClass::Boolean:
        return toBoolean(value);
    case ValueClass::Text:
        if (isCurrency(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return numberText(value);
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        return value.toString();
    case ValueClass::Date: {
        const QDate date = value.typeId() == QMetaType::QDate
            ? value.toDate()
            : QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
        if (!date.isValid())
            notValid(value, "date");
        return date;
    }
    case ValueClass::DateTime: {
        const QDateTime time = value.typeId() == QMetaType::QDateTime
            ? value.toDateTime()
            : QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!time.isValid())
            notValid(value, "date and time");
        return time;
    }
    case ValueClass::Bytes:
        return value.toByteArray();
    }
    return value;
}

bool sameValue(const QVariant &a, const QVariant &b, QMetaType::Type type)
{
    const bool aNull = isNullValue(a);
    const bool bNull = isNullValue(b);
    if (aNull || bNull)
        return aNull && bNull;
    if (isNumeric(classOf(type)) || (holdsNumber(a) && holdsNumber(b))) {
        bool okA = false;
        bool okB = false;
        const double x = isCurrency(a) ? a.value<Currency>().toDouble() : a.toDouble(&okA);
        const double y = isCurrency(b) ? b.value<Currency>().toDouble() : b.toDouble(&okB);
        if ((okA || isCurrency(a)) && (okB || isCurrency(b)))
            return x == y;
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return plainText(a, type) == plainText(b, type);
}

int compareValues(const QVariant &a, const QVariant &b, QMetaType::Type type)
{
    const bool aNull = isNullValue(a);
    const bool bNull = isNullValue(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (isNumeric(classOf(type)) || (holdsNumber(a) && holdsNumber(b))) {
        bool okA = false;
        bool okB = false;
        const double x = isCurrency(a) ? a.value<Currency>().toDouble() : a.toDouble(&okA);
        const double y = isCurrency(b) ? b.value<Currency>().toDouble() : b.toDouble(&okB);
        if ((okA || isCurrency(a)) && (okB || isCurrency(b)))
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return plainText(a, type).compare(plainText(b, type));
}

QString keyText(const QVariant &value, QMetaType::Type type)
{
    if (isNullValue(value))
        return QString();
    if (isNumeric(classOf(type)) || holdsNumber(value))
        return numberText(value);
    return value.toString();
}

QString plainText(const QVariant &value, QMetaType::Type type)
{
    if (isNullValue(value))
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (holdsNumber(value) || (classOf(type) == ValueClass::Float && value.typeId() == QMetaType::QString))
        return numberText(value);
    return value.toString();
}

QString formattedText(const QVariant &value, QMetaType::Type type, const QString &format)
{
    if (isNullValue(value) || format.isEmpty())
        return plainText(value, type);
    if (!isNumeric(classOf(type)) && !holdsNumber(value))
        return plainText(value, type);
    const int point = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0) {
        for (int i = point + 1; i < format.size(); ++i) {
            if (format.at(i) == QLatin1Char('0') || format.at(i) == QLatin1Char('#'))
                ++decimals;
        }
    }
    const bool grouped = format.left(point < 0 ? format.size() : point).contains(QLatin1Char(','));
    QString text;
    try {
        if (decimals <= Currency::Decimals && !(value.typeId() == QMetaType::Double))
            text = Currency::fromVariant(value).toString(decimals);
        else
            text = QString::number(roundDecimal(toFloat(value), decimals), 'f', decimals);
    } catch (const ConvertError &) {
        return plainText(value, type);
    }
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text = text.mid(1);
    return grouped ? groupThousands(text) : text;
}

} // namespace platform::fieldvalues
