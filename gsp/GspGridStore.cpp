/*
 * Moves a register's records as whole sets of lines between its table and a scratch copy.
 * CreateGspScratch comes first, since the other scratch functions need the name it hands back. A
 * load empties the scratch and fills it from the table; a save stamps the record's shared values
 * onto every scratch line and then copies the lines back. Saving, loading and deleting each open
 * their own Transaction and commit last, so their steps take effect together.
 */
#include "gsp/GspGridStore.h"

#include "core/TableDefinition.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "gsp/GspNumbering.h"
#include "platform/app/AppError.h"
#include "platform/db/Connection.h"

#include <QSqlRecord>

using platform::db::Connection;
using platform::db::Transaction;

namespace {

// The scratch name is made by CreateTempTable; quoting keeps it one name.
QString quoted(const QString &scratch)
{
    return platform::db::Dialect::quoteIdentifier(scratch);
}

// "SET GspType = ?, GspNo = ?, ..." over every scratch line, with its values.
void stampScratch(Connection &db, const GspRegister &reg, const QString &scratch, const GspRecordStamp &stamp,
    const GspHeadValues &head)
{
    QStringList sets;
    QVariantList values;
    if (reg.byType) {
        sets << QStringLiteral("GspType = ?");
        values << reg.code;
    }
    sets << QStringLiteral("GspNo = ?") << QStringLiteral("HappenDate = ?") << QStringLiteral("GspLister = ?")
         << QStringLiteral("UnitSign = ?") << QStringLiteral("SendFlag = 0");
    // Values are bound by position, so they must stand in the order of the columns above. An empty
    // date or lister is bound as a null QVariant, not as an empty string.
    values << stamp.number << (stamp.happenDate.isEmpty() ? QVariant() : QVariant(stamp.happenDate))
           << (stamp.lister.isEmpty() ? QVariant() : QVariant(stamp.lister)) << stamp.shop;
    for (const GspHeadValue &value : head) {
        sets << value.column + QStringLiteral(" = ?");
        values << value.value;
    }
    db.exec(QStringLiteral("UPDATE %1 SET %2").arg(quoted(scratch), sets.join(QStringLiteral(", "))), values);
}

// The column list leaves the identity out, so the table numbers the lines itself, also those of an
// edited record. ORDER BY the scratch identity hands them over in the order they were entered.
void copyScratchIntoTable(Connection &db, const GspRegister &reg, const QString &scratch)
{
    const QString columns = GspStoredColumns(db, reg).join(QStringLiteral(", "));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                .arg(reg.table, columns, quoted(scratch), reg.identity));
}

void deleteStored(Connection &db, const GspRegister &reg, const QString &number, int shop)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(reg.table, GspRecordCondition(reg)),
        GspRecordValues(reg, number, shop));
}

} // namespace

void CreateGspScratch(Connection &db, const GspRegister &reg, QString &scratch, const QString &computerName)
{
    const QString definition = TableDefinitionText(reg.table);
    if (definition.isEmpty())
        throw platform::DatabaseError(QStringLiteral("%1: no definition in the schema").arg(reg.table));
    const QString text = db.dialect().expandSchemaPlaceholders(definition);
    if (computerName.isEmpty())
        CreateTempTable(db, reg.table, text, scratch);
    else
        CreateTempTable(db, reg.table, text, scratch, computerName);
}

QString GspScratchSql(const GspRegister &reg, const QString &scratch)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(quoted(scratch), reg.identity);
}

QStringList GspStoredColumns(Connection &db, const GspRegister &reg)
{
    // WHERE 1 = 0 fetches no row but still yields the column names, so the list follows the table
    // as it is in the database.
    const QSqlRecord record = db.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(reg.table)).record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(reg.identity, Qt::CaseInsensitive) != 0)
            columns << record.fieldName(i);
    }
    return columns;
}

int GspScratchLineCount(Connection &db, const QString &scratch)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(scratch))).toInt();
}

void ClearGspScratch(Connection &db, const QString &scratch)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(scratch)));
}

QString SaveNewGspRecord(Connection &db, const GspRegister &reg, const QString &scratch, int shop,
    const QString &lister, const QString &saveDate, const GspHeadValues &head)
{
    Transaction transaction(db);
    // Tested before the numbering, so an empty scratch takes neither the lock nor a number.
    if (GspScratchLineCount(db, scratch) == 0) {
        transaction.commit();
        return {};
    }
    // Lock first, then read the next number: the other way round, another save could work out the
    // same number in between.
    LockGspNumbering(db, reg);
    GspRecordStamp stamp { NextGspNo(db, reg, shop), shop, saveDate, lister };
    stampScratch(db, reg, scratch, stamp, head);
    copyScratchIntoTable(db, reg, scratch);
    ClearGspScratch(db, scratch);
    transaction.commit();
    return stamp.number;
}

void SaveEditedGspRecord(Connection &db, const GspRegister &reg, const QString &scratch, const GspRecordStamp &record,
    const GspHeadValues &head)
{
    Transaction transaction(db);
    // The old lines go before the copy, because the new ones carry the same number and shop and
    // the delete would match them too. The scratch keeps its lines, so the window can go on
    // showing the record.
    deleteStored(db, reg, record.number, record.shop);
    stampScratch(db, reg, scratch, record, head);
    copyScratchIntoTable(db, reg, scratch);
    transaction.commit();
}

int LoadGspRecord(Connection &db, const GspRegister &reg, const QString &scratch, const QString &number, int shop)
{
    Transaction transaction(db);
    ClearGspScratch(db, scratch);
    const QString columns = GspStoredColumns(db, reg).join(QStringLiteral(", "));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 ORDER BY %5")
                .arg(quoted(scratch), columns, reg.table, GspRecordCondition(reg), reg.identity),
        GspRecordValues(reg, number, shop));
    // The scratch was empty before the copy, so this counts just the record's lines; 0 means no
    // stored line matched.
    const int lines = GspScratchLineCount(db, scratch);
    transaction.commit();
    return lines;
}

void DeleteGspRecord(Connection &db, const GspRegister &reg, const QString &scratch, const QString &number, int shop)
{
    Transaction transaction(db);
    deleteStored(db, reg, number, shop);
    ClearGspScratch(db, scratch);
    transaction.commit();
}

GspRecordStamp ParseGspPick(const QString &picked)
{
    QStringList parts;
    // Parts are read by position, and value() gives an empty string for a missing one: "12,3"
    // yields number 12, shop 3 and no date or lister. A shop that is not a number becomes 0.
    SplitString(picked, QLatin1Char(','), parts);
    GspRecordStamp stamp;
    stamp.number = parts.value(0).trimmed();
    stamp.shop = parts.value(1).trimmed().toInt();
    stamp.happenDate = parts.value(2).trimmed();
    stamp.lister = parts.value(3).trimmed();
    return stamp;
}
