/*
 * Keeps sets of wares that must not be sold together, as a Taboo row with the reason and TabooList
 * rows for the wares. A set is edited in a scratch copy of TabooList, and SaveTaboo replaces the
 * stored wares from that copy in one transaction. The copy must be created first and dropped by
 * the caller afterwards.
 */
#include "retail/TabooRecords.h"

#include "core/SampleTables.h"
#include "core/TempTable.h"

namespace retail {

using platform::db::Connection;
using platform::db::Transaction;

int NextTabooItem(Connection &db)
{
    const QVariant max = db.scalar(QStringLiteral("SELECT MAX(Item) FROM Taboo"));
    return (max.isNull() ? 0 : max.toInt()) + 1;
}

QString CreateTabooWorkTable(Connection &db, int item)
{
    QString work;
    CreateTempTable(
        db, QStringLiteral("TabooList"), SampleTableDefinition(db.dialect(), QStringLiteral("TabooList")), work);
    RefillTabooWorkTable(db, work, item);
    return work;
}

// Emptying first lets one work table serve record after record; an item without stored wares
// leaves it empty.
void RefillTabooWorkTable(Connection &db, const QString &workTable, int item)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(CheckedTempTableName(workTable)));
    db.exec(QStringLiteral("INSERT INTO %1 (Item, WareCode) SELECT Item, WareCode FROM TabooList WHERE Item = ?")
                .arg(workTable),
        { item });
}

void DropTabooWorkTable(Connection &db, const QString &workTable)
{
    DropTempTable(db, workTable);
}

// A code missing from WareFile still appears, followed by an empty name. The text ends with a
// comma.
QString TabooWareListText(Connection &db, const QString &workTable)
{
    QString text;
    for (const auto &r : db.select(QStringLiteral("SELECT t.WareCode, w.WareName FROM %1 t LEFT JOIN WareFile w "
                                                  "ON w.WareCode = t.WareCode ORDER BY t.WareCode")
                                       .arg(CheckedTempTableName(workTable))))
        text += r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString().trimmed() + QLatin1Char(',');
    return text;
}

int SaveTaboo(Connection &db, TabooSaveMode mode, int item, const QString &content, const QString &workTable)
{
    const QString work = CheckedTempTableName(workTable);
    Transaction transaction(db);
    const QString wareList = TabooWareListText(db, work);
    if (mode == TabooSaveMode::New) {
        // Numbered inside the transaction, so the result may differ from a number shown earlier;
        // the item passed in is ignored for a new record.
        item = NextTabooItem(db);
        db.exec(QStringLiteral("INSERT INTO Taboo (Item, Content, WareList) VALUES (?, ?, ?)"),
            { item, content, wareList });
    } else {
        // No matching row means the record was deleted meanwhile. Returning here keeps its wares
        // from being stored again without a reason.
        if (db.execAffected(QStringLiteral("UPDATE Taboo SET Content = ?, WareList = ? WHERE Item = ?"),
                { content, wareList, item })
            == 0)
            return 0;
        db.exec(QStringLiteral("DELETE FROM TabooList WHERE Item = ?"), { item });
    }
    // DISTINCT and the WHERE drop repeated and blank entries of the dialog. The cast gives the
    // bound number a type, which PostgreSQL would otherwise take as text in a select list.
    db.exec(
        QStringLiteral("INSERT INTO TabooList (Item, WareCode) SELECT DISTINCT CAST(? AS INTEGER), WareCode FROM %1 "
                       "WHERE WareCode <> ''")
            .arg(work),
        { item });
    // Gives the work rows the saved number, which for a new record was not known before.
    db.exec(QStringLiteral("UPDATE %1 SET Item = ?").arg(work), { item });
    transaction.commit();
    return item;
}

void DeleteTaboo(Connection &db, int item)
{
    Transaction transaction(db);
    // Both deletes share a transaction, since FindTaboo searches TabooList and would still report
    // leftover wares, with an empty reason.
    db.exec(QStringLiteral("DELETE FROM TabooList WHERE Item = ?"), { item });
    db.exec(QStringLiteral("DELETE FROM Taboo WHERE Item = ?"), { item });
    transaction.commit();
}

} // namespace retail
