#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The fields a condition may use: caption shown, column, and type
// ("ftChar", "ftNumber" or "ftDate"), one entry per position where all three
// comma-separated lists have an item.
struct TKvQueryField
{
    QString caption;
    QString column;
    QString type;
};
QList<TKvQueryField> KvQueryFields(const QString &captions, const QString &names, const QString &types);

// One grid row as the user left it: captions of field, operator and
// connector, and the typed value.
struct TKvQueryRow
{
    QString field;
    QString op;
    QString value;
    QString join;
    bool isEmpty() const { return field.isEmpty() && op.isEmpty() && value.isEmpty() && join.isEmpty(); }
};

// Operator and connector captions in the order of their lists.
const QStringList &KvQueryOperatorCaptions();
const QStringList &KvQueryJoinCaptions();

struct TKvQueryResult
{
    QString condition;   // "?" placeholders, one per row
    QVariantList values; // their values in row order
    QString error;       // the message of the first invalid row; empty when valid
};

// Builds the condition from the rows up to the last one that is not empty;
// an empty grid gives an empty condition. Text matched with "相似" or
// "不相似" is compared without regard to letter case, on either backend.
TKvQueryResult BuildKvQueryCondition(const QList<TKvQueryField> &fields, const QList<TKvQueryRow> &rows);
