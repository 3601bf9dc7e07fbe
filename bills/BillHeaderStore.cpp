/*
 * Builds the SQL pieces for writing the head that all rows of a bill share, and reads that head
 * and the highest bill number back. The overloads for one kind wrap it in a list and forward, so
 * the queries themselves stand once, in the list overloads. KindsCondition and KindsParams must
 * get the same list, because the values bind to the question marks by position.
 */
#include "bills/BillHeaderStore.h"

#include "core/QueryHelpers.h"

#include <QStringList>

BillHeader BillHeaderOf(const HeaderAssignments &columns)
{
    QStringList sets;
    BillHeader header;
    for (const auto &[column, value] : columns) {
        sets << column + QStringLiteral(" = ?");
        header.params << value;
        // The source number is bound like any other column and also kept as an int; text that is
        // no number gives 0 there.
        if (column == QLatin1String("SourceNo"))
            header.sourceNo = value.toInt();
    }
    header.assignments = sets.join(QStringLiteral(", "));
    return header;
}

std::optional<platform::db::Row> ReadBillHeader(platform::db::Connection &db, const QString &table,
    const QString &columns, int unitSign, const QString &kind, int number)
{
    return ReadBillHeader(db, table, columns, unitSign, QStringList { kind }, number);
}

int ReadBillMaxNo(platform::db::Connection &db, const QString &table, int unitSign, const QString &kind)
{
    return ReadBillMaxNo(db, table, unitSign, QStringList { kind });
}

QString KindsCondition(const QStringList &kinds)
{
    // One kind gives a plain comparison; two give "ListType IN (?, ?)".
    if (kinds.size() == 1)
        return QStringLiteral("ListType = ?");
    QStringList marks;
    for (qsizetype i = 0; i < kinds.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("ListType IN (%1)").arg(marks.join(QStringLiteral(", ")));
}

QVariantList KindsParams(const QStringList &kinds)
{
    QVariantList params;
    for (const QString &kind : kinds)
        params << kind;
    return params;
}

std::optional<platform::db::Row> ReadBillHeader(platform::db::Connection &db, const QString &table,
    const QString &columns, int unitSign, const QStringList &kinds, int number)
{
    // The values follow the question marks: shop, then each kind, then number. The row with the
    // lowest ANo comes first and stands for the bill.
    const auto rows = QuerySelect(db, columns, table,
        QStringLiteral("UnitSign = ? AND %1 AND ListNo = ? ORDER BY ANo").arg(KindsCondition(kinds)),
        QVariantList { unitSign } + KindsParams(kinds) + QVariantList { number });
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

int ReadBillMaxNo(platform::db::Connection &db, const QString &table, int unitSign, const QStringList &kinds)
{
    return QueryMaxValue(db, table, QStringLiteral("ListNo"),
        QStringLiteral("UnitSign = ? AND %1").arg(KindsCondition(kinds)), QVariantList { unitSign } + KindsParams(kinds));
}

QString SignFormat(const QString &sign)
{
    // "D1" gives "1", "1" gives "1", and a lone "D" or a blank sign gives an empty text.
    const QString trimmed = sign.trimmed();
    if (trimmed.startsWith(QLatin1Char('D')))
        return trimmed.mid(1, 1);
    return trimmed.left(1);
}

QString BillDocPrefix(platform::db::Connection &db, const QString &kind)
{
    return db.scalar(QStringLiteral("SELECT DocPre FROM DocSet WHERE ListType = ?"), { kind }).toString().trimmed();
}
