/*
 * Parses typed whole numbers that must fit an int and builds the refusal text.
 */
#include "core/NumberField.h"

#include <limits>

std::optional<int> IntegerFieldValue(const QString &typed)
{
    bool ok = false;
    // Read as 64 bits, so 3000000000 parses and then fails the range check; empty text fails here.
    const qlonglong value = typed.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QString IntegerFieldRefusal(const QString &fieldName)
{
    return QStringLiteral("【%1】的数值超出范围，请重新输入！").arg(fieldName);
}
