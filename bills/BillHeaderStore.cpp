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
    }
    header.assignments = sets.join(QStringLiteral(", "));
    return header;
}

std::optional<platform::db::Row> ReadBillHeader(platform::db::Connection &db, const QString &table,
    const QString &columns, int unitSign, const QString &kind, int number)
{
    const auto rows = QuerySelect(db, columns, table,
        QStringLiteral("UnitSign = ? AND ListType = ? AND ListNo = ? ORDER BY ANo"), { unitSign, kind, number });
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

int ReadBillMaxNo(platform::db::Connection &db, const QString &table, int unitSign, const QString &kind)
{
    return QueryMaxValue(
        db, table, QStringLiteral("ListNo"), QStringLiteral("UnitSign = ? AND ListType = ?"), { unitSign, kind });
}

QString SignFormat(const QString &sign)
{
    const QString trimmed = sign.trimmed();
    if (trimmed.startsWith(QLatin1Char('D')))
        return trimmed.mid(1, 1);
    return trimmed.left(1);
}

QString BillDocPrefix(platform::db::Connection &db, const QString &kind)
{
    return db.scalar(QStringLiteral("SELECT DocPre FROM DocSet WHERE ListType = ?"), { kind }).toString().trimmed();
}
