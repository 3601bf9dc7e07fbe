/*
 * Reads and writes the bill number prefixes in DocSet and the grid columns in FormSet, and
 * composes and tests the form type text. Values are bound as parameters; the one name put into SQL
 * text comes from stateColumn, which allows four formats.
 */
#include "admin/BillLayouts.h"

#include "core/AccountSettings.h"
#include "platform/app/AppError.h"
#include "platform/text/GbkText.h"

using platform::db::Connection;
using platform::db::Transaction;

namespace {

// Format 2 gives "State2"; anything outside 1 to 4 throws before a statement is built.
QString stateColumn(int format)
{
    if (format < 1 || format > 4)
        throw platform::AppError(QStringLiteral("EConvertError"), QStringLiteral("no grid format %1").arg(format));
    return QStringLiteral("State%1").arg(format);
}

} // namespace

QList<DocPrefixRow> ReadDocPrefixRows(Connection &db)
{
    QList<DocPrefixRow> rows;
    for (const auto &row : db.select(QStringLiteral("SELECT Id, DocType, DocPre FROM DocSet ORDER BY Id")))
        rows.append({ row.value(0).toInt(), row.value(1).toString(), row.value(2).toString().trimmed() });
    return rows;
}

void SaveDocPrefixes(Connection &db, const QHash<int, QString> &prefixes)
{
    if (!prefixes.isEmpty()) {
        Transaction transaction(db);
        for (auto it = prefixes.begin(); it != prefixes.end(); ++it)
            db.exec(QStringLiteral("UPDATE DocSet SET DocPre = ? WHERE Id = ?"),
                { platform::text::gbkLeft(it.value().trimmed(), MaxDocPrefixBytes), it.key() });
        transaction.commit();
    }
    // Runs after the commit, and for an empty hash too, so the prefixes are read again from what
    // is stored.
    ReadDocPrefixes(db);
}

QList<LayoutRow> ReadLayoutRows(Connection &db, QChar family, int format)
{
    QList<LayoutRow> rows;
    const QString sql = QStringLiteral("SELECT Id, ItemName, DisplayName, %1, NoModify FROM FormSet "
                                       "WHERE Mark LIKE ? AND Mark LIKE ? ORDER BY Id")
                            .arg(stateColumn(format));
    // Mark must match both patterns: family A in format 2 binds "%A%" and "%2%".
    for (const auto &row :
        db.select(sql, { QStringLiteral("%") + family + QStringLiteral("%"), QStringLiteral("%%1%").arg(format) }))
        rows.append({ row.value(0).toInt(), row.value(1).toString(), row.value(2).toString(), row.value(3).toInt() != 0,
            row.value(4).toInt() != 0 });
    return rows;
}

bool SetLayoutShown(Connection &db, int id, int format, bool shown)
{
    return db.execAffected(
               QStringLiteral("UPDATE FormSet SET %1 = ? WHERE Id = ? AND NoModify = 0").arg(stateColumn(format)),
               { shown ? 1 : 0, id })
        > 0;
}

// One DisplayName serves all four formats, and NoModify does not hold it back. The text is cut to
// 30 GBK bytes, which is fifteen Chinese characters.
void RenameLayoutColumn(Connection &db, int id, const QString &displayName)
{
    db.exec(QStringLiteral("UPDATE FormSet SET DisplayName = ? WHERE Id = ?"),
        { platform::text::gbkLeft(displayName.trimmed(), 30), id });
}

// Signs "2" and "3" with a production date but no remark give "A2B3C0". An empty sign adds
// nothing, which shortens the text.
QString ComposeFormType(const QString &orderSign, const QString &billSign, bool productionDate, bool remark)
{
    return QStringLiteral("A") + orderSign.left(1) + QStringLiteral("B") + billSign.left(1)
        + (productionDate ? QStringLiteral("C") : QStringLiteral("0"))
        + (remark ? QStringLiteral("D") : QStringLiteral("0"));
}

// Expects the two flags alone, such as "C0"; the whole "A2B3C0" would be tested at its "A".
bool UsesProductionDate(const QString &formTypeFlags)
{
    return formTypeFlags.size() >= 1 && formTypeFlags.at(0) == QLatin1Char('C');
}

bool UsesRemark(const QString &formTypeFlags)
{
    return formTypeFlags.size() >= 2 && formTypeFlags.at(1) == QLatin1Char('D');
}
