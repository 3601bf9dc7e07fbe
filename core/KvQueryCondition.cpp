/*
 * Turns the rows of the condition grid into SQL text with placeholders and a matching list of
 * values. KvQueryFields() splits the three field lists; the caption tables serve both the choices
 * offered and the way back from a chosen caption to its SQL word. BuildKvQueryCondition() then
 * checks the rows in order and stops at the first bad one with a message. Typed values go into the
 * value list and not into the text, which is put together from field columns and the SQL words of
 * the tables.
 */
#include "core/KvQueryCondition.h"

#include "core/GlobalSettings.h"
#include "core/SqlCondition.h"

namespace {

struct Mapping
{
    QString caption;
    QString sql;
};

// Captions are compared exactly by sqlOf(), trailing blank included, so a caption must reach the
// grid unchanged from this list. Trimming "小于等于 " on the way would make its row fail as having no
// operator.
const QList<Mapping> &operators()
{
    static const QList<Mapping> list = {
        {QStringLiteral("小于"), QStringLiteral("<")},        {QStringLiteral("小于等于 "), QStringLiteral("<= ")},
        {QStringLiteral("等于"), QStringLiteral("=")},        {QStringLiteral("大于等于"), QStringLiteral(">=")},
        {QStringLiteral("大于"), QStringLiteral(">")},        {QStringLiteral("相似"), QStringLiteral("like")},
        {QStringLiteral("不相似"), QStringLiteral("not like")},
    };
    return list;
}

const QList<Mapping> &joins()
{
    static const QList<Mapping> list = {
        {QStringLiteral("并且"), QStringLiteral("and")},
        {QStringLiteral("或者"), QStringLiteral("or")},
    };
    return list;
}

QString sqlOf(const QList<Mapping> &list, const QString &caption)
{
    for (const Mapping &m : list)
        if (m.caption == caption)
            return m.sql;
    return {};
}

QStringList captionsOf(const QList<Mapping> &list)
{
    QStringList captions;
    for (const Mapping &m : list)
        captions << m.caption;
    return captions;
}

QString rowMessage(int row, const QString &rest)
{
    return QStringLiteral("第") + QString::number(row) + QStringLiteral("行") + rest;
}

} // namespace

// The shortest list sets the limit, and the first position with neither caption nor name ends the
// fields, so three empty strings give none. Captions are not trimmed, since rows are matched to
// them by exact text.
QList<TKvQueryField> KvQueryFields(const QString &captions, const QString &names, const QString &types)
{
    const QStringList c = captions.split(QLatin1Char(','));
    const QStringList n = names.split(QLatin1Char(','));
    const QStringList t = types.split(QLatin1Char(','));
    QList<TKvQueryField> fields;
    for (int i = 0; i < c.size() && i < n.size() && i < t.size(); ++i) {
        if (c.at(i).isEmpty() && n.at(i).isEmpty())
            break;
        fields.append({c.at(i), n.at(i).trimmed(), t.at(i).trimmed()});
    }
    return fields;
}

const QStringList &KvQueryOperatorCaptions()
{
    static const QStringList captions = captionsOf(operators());
    return captions;
}

const QStringList &KvQueryJoinCaptions()
{
    static const QStringList captions = captionsOf(joins());
    return captions;
}

TKvQueryResult BuildKvQueryCondition(const QList<TKvQueryField> &fields, const QList<TKvQueryRow> &rows)
{
    TKvQueryResult result;
    int lastUsed = -1;
    // Empty rows after the last used one are ignored, but an empty row between used ones is an
    // error: with rows 1 and 3 filled, row 2 is reported for its missing field name.
    for (int i = 0; i < rows.size(); ++i)
        if (!rows.at(i).isEmpty())
            lastUsed = i;

    for (int i = 0; i <= lastUsed; ++i) {
        const TKvQueryRow &row = rows.at(i);
        const int number = i + 1;
        const TKvQueryField *field = nullptr;
        // There is no break, so of two fields with the same caption the later one is used.
        for (const TKvQueryField &f : fields)
            if (f.caption == row.field)
                field = &f;
        if (row.field.isEmpty() || !field) {
            result.error = rowMessage(number, QStringLiteral("[字段名称]不能为空！"));
            return result;
        }
        const QString op = sqlOf(operators(), row.op);
        if (row.op.trimmed().isEmpty() || op.isEmpty()) {
            result.error = rowMessage(number, QStringLiteral("[运算符]不能为空！"));
            return result;
        }
        // The trimmed copy serves the empty check and the number and date parsing; other values
        // are bound from row.value as typed.
        const QString value = row.value.trimmed();
        if (value.isEmpty()) {
            result.error = rowMessage(number, QStringLiteral("[值]不能为空！"));
            return result;
        }
        QVariant bound;
        // Whole numbers only: "12" binds 12, while "12.5" is reported as not matching the type.
        if (field->type == QLatin1String("ftNumber")) {
            bool ok = false;
            const qlonglong whole = value.toLongLong(&ok);
            if (!ok) {
                result.error = rowMessage(number, QStringLiteral("[值]与[字段类型]不匹配！"));
                return result;
            }
            bound = whole;
        } else if (field->type == QLatin1String("ftDate")) {
            const std::optional<QDate> date = ParseDateText(value);
            if (!date) {
                result.error = rowMessage(number, QStringLiteral("[值]与[字段类型]不匹配，日期请用YYYY-MM-DD格式！"));
                return result;
            }
            // Dates are stored as "YYYY-MM-DD" text, so the padded text
            // compares as the date does.
            bound = DateText(*date);
        } else {
            // Taken literally, with the escape the condition names, so a
            // backslash or "%" finds the same rows on either backend.
            const bool like = op.endsWith(QLatin1String("like"));
            bound = like ? ContainsPattern(row.value) : row.value;
        }
        // The last used row needs no connector, and one chosen there is dropped. Text "x" in B
        // with "相似" after A equal to 5 and "并且" gives "A=? and LOWER(B) like LOWER(?) ESCAPE '\'
        // ", each piece ending in a blank.
        const bool last = i == lastUsed;
        const QString join = sqlOf(joins(), row.join);
        if (!last && join.isEmpty()) {
            result.error = rowMessage(number, QStringLiteral("[连接符]不能为空！"));
            return result;
        }
        if (op.endsWith(QLatin1String("like")) && field->type == QLatin1String("ftChar"))
            result.condition += QStringLiteral("LOWER(") + field->column + QStringLiteral(") ") + op
                + QStringLiteral(" LOWER(?) ESCAPE '\\' ");
        else if (op.endsWith(QLatin1String("like")))
            result.condition += field->column + QLatin1Char(' ') + op + QStringLiteral(" ? ");
        else
            result.condition += field->column + op + QStringLiteral("? ");
        if (!last)
            result.condition += join + QLatin1Char(' ');
        // Appended once per row along with its one placeholder, which keeps values and "?" in
        // step. After an error in a later row these pieces are still in the result, so callers
        // must look at error first.
        result.values.append(bound);
    }
    return result;
}
