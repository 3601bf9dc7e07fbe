#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValues.h"

#include "platform/app/AppError.h"

namespace platform {

using namespace fieldvalues;

Field::Field(DataSet *dataSet, QString name, FieldKind kind, QMetaType::Type type)
    : m_dataSet(dataSet)
    , m_name(std::move(name))
    , m_kind(kind)
    , m_type(type)
{
}

QVariant Field::value() const
{
    const DataSet::Private &d = *m_dataSet->d;
    const RowData *row = d.readRow(*m_dataSet);
    return row ? d.valueIn(*this, *row) : QVariant();
}

QVariant Field::oldValue() const
{
    const DataSet::Private &d = *m_dataSet->d;
    if (m_kind != FieldKind::Data || m_column < 0)
        return value();
    if (d.readTarget)
        return d.readTarget->original.value(m_column);
    if (m_dataSet->state() == DataSetState::Insert || d.cur < 0 || d.cur >= int(d.visible.size()))
        return QVariant();
    return d.visible[d.cur]->original.value(m_column);
}

bool Field::isNull() const
{
    return isNullValue(value());
}

QString Field::asString() const
{
    return plainText(value(), m_type);
}

QString Field::displayText() const
{
    if (getText)
        return getText(value());
    return formattedText(value(), m_type, displayFormat);
}

int Field::asInteger() const
{
    return static_cast<int>(toInteger(value()));
}

double Field::asFloat() const
{
    return toFloat(value());
}

Currency Field::asCurrency() const
{
    return Currency::fromVariant(value());
}

bool Field::asBoolean() const
{
    return toBoolean(value());
}

QString Field::asDateText() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(Qt::ISODate);
    return v.toString();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

void Field::setValue(const QVariant &newValue)
{
    DataSet &owner = *m_dataSet;
    DataSet::Private &d = *owner.d;
    if (m_kind == FieldKind::Calculated && d.calcTarget) {
        d.calcTarget->calc[m_column] = convertForField(newValue, m_type);
        return;
    }
    if (m_kind != FieldKind::Data || readOnly || d.calcTarget || d.readTarget)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(displayName()));
    if (m_column < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(displayName()));
    owner.checkActive();
    const QVariant converted = convertForField(newValue, m_type);
    if (!owner.isEditing())
        owner.edit();
    QVariant &slot = d.buffer.values[m_column];
    const QVariant previous = slot;
    slot = converted;
    if (onValidate) {
        try {
            onValidate(*this);
        } catch (...) {
            if (owner.isEditing())
                d.buffer.values[m_column] = previous;
            throw;
        }
    }
    if (!owner.isEditing())
        return;
    d.modified = true;
    d.calculate(owner, d.buffer);
    owner.notifyRowChanged(d.cur);
    if (onChange)
        onChange(*this);
}

} // namespace platform
