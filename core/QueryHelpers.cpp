/*
 * Assembles short SQL statements from text pieces and runs them on the given connection. Field
 * names, table names and conditions go into the statement as they are; only the parameter lists
 * are bound, in the order of their question marks. The functions that answer through a result
 * argument leave it empty when nothing is found. MarkCodeUsed builds on QueryUpdate, the other
 * functions stand alone.
 */
#include "core/QueryHelpers.h"

#include "core/TextHelpers.h"

#include "platform/app/AppError.h"

#include <QSqlField>

namespace {

// The caller passes the condition without the word Where. A blank one yields no clause at all, so
// QueryUpdate then changes every row of the table.
QString whereClause(const QString &condition)
{
    return condition.trimmed().isEmpty() ? QString() : QStringLiteral(" Where ") + condition;
}

// The same number reads as the same text on both backends: SQLite gives a
// double (binary noise removed here), PostgreSQL the exact numeric text with
// its scale's trailing zeros (removed here).
QString valueText(const QVariant &value, QMetaType columnType)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return GeneralNumberText(value.toDouble());
    QString text = value.toString();
    // Only text from a numeric column is trimmed, so a code such as "1.50" in a text column stays
    // whole. "12.500" becomes "12.5" and "12.000" becomes "12"; the test for a point keeps "100"
    // from losing its zeros.
    if (columnType.id() == QMetaType::Double && value.typeId() == QMetaType::QString && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

platform::db::Rows QuerySelect(platform::db::Connection &db, const QString &fields, const QString &table,
                               const QString &condition, const QVariantList &params)
{
    return db.select(QStringLiteral("Select ") + fields + QStringLiteral(" From ") + table + whereClause(condition),
                     params);
}

// Question marks in setText come before those of the condition, so params must list the values in
// that order.
void QueryUpdate(platform::db::Connection &db, const QString &setText, const QString &table,
                 const QString &condition, const QVariantList &params)
{
    db.exec(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + setText + whereClause(condition), params);
}

// Takes the first row only; no row and a null value both give an empty result. The result must not
// be the same string as another argument, since it is emptied before the statement is built.
void QueryFieldValue(platform::db::Connection &db, const QString &field, const QString &table,
                     const QString &condition, QString &result, const QVariantList &params)
{
    // Read in place, so that the statement stays prepared for the next call.
    result.clear();
    db.read(QStringLiteral("Select ") + field + QStringLiteral(" From ") + table + whereClause(condition), params,
        [&result](QSqlQuery &query) {
            if (query.next())
                result = valueText(query.value(0), query.record().field(0).metaType());
        });
}

int QueryMaxValue(platform::db::Connection &db, const QString &table, const QString &field,
                  const QString &condition, const QVariantList &params)
{
    const QVariant value = db.scalar(QStringLiteral("Select Max(") + field + QStringLiteral(") From ") + table
                                         + whereClause(condition),
                                     params);
    // Max() over no rows is null and is reported as 0, which cannot be told from a stored maximum
    // of 0.
    if (!value.isValid() || value.isNull())
        return 0;
    return value.toInt();
}

// extraCondition is appended directly and so must begin with " And". On success the result is the
// caller's own value, not the text read from the table.
void LookupCode(platform::db::Connection &db, const QString &table, const QString &field, const QString &value,
                const QString &extraCondition, QString &result, const QVariantList &extraParams)
{
    const bool found = db.exists(QStringLiteral("Select ") + field + QStringLiteral(" From ") + table
                                     + QStringLiteral(" Where ") + field + QStringLiteral(" = ?") + extraCondition,
                                 QVariantList{value} + extraParams);
    result = found ? value : QString();
}

// Blank input looks up 0. " 007 " is searched as the number 7, but the result keeps the trimmed
// text "007". Text that is no number throws ConvertError and leaves the result untouched.
void LookupNumCode(platform::db::Connection &db, const QString &table, const QString &field, const QString &value,
                   const QString &extraCondition, QString &result, const QVariantList &extraParams)
{
    const QString text = value.trimmed().isEmpty() ? QStringLiteral("0") : value.trimmed();
    bool ok = false;
    // Whole numbers are tried first so that long codes are bound exactly; a double would lose
    // digits beyond about 15.
    QVariant number = text.toLongLong(&ok);
    if (!ok) {
        number = text.toDouble(&ok);
        if (!ok)
            throw platform::ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    }
    const bool found = db.exists(QStringLiteral("Select ") + field + QStringLiteral(" From ") + table
                                     + QStringLiteral(" Where ") + field + QStringLiteral(" = ?") + extraCondition,
                                 QVariantList{number} + extraParams);
    result = found ? text : QString();
}

// Returns whether checkView holds the code, not whether a master row was changed. An unused code
// leaves UsedFlag as it is; the flag is never set back here.
bool MarkCodeUsed(platform::db::Connection &db, const QString &checkView, const QString &masterTable,
                  const QString &codeField, const QString &codeValue, const QString &extraCondition,
                  const QVariantList &extraParams)
{
    const bool used = db.exists(QStringLiteral("Select ") + codeField + QStringLiteral(" From ") + checkView
                                    + QStringLiteral(" Where ") + codeField + QStringLiteral(" = ?"),
                                {codeValue});
    if (!used)
        return false;
    QString condition = codeField + QStringLiteral(" = ?");
    // The brackets keep an Or inside the extra condition from reaching rows of other codes. Unlike
    // in LookupCode, the condition is passed without a leading And.
    if (!extraCondition.trimmed().isEmpty())
        condition += QStringLiteral(" And (") + extraCondition + QLatin1Char(')');
    QueryUpdate(db, QStringLiteral("UsedFlag = 1"), masterTable, condition, QVariantList{codeValue} + extraParams);
    return true;
}
