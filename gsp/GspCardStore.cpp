/*
 * Reads and writes the cards of the GSP registers. A save builds its SQL from the column names it
 * is given and binds the values as parameters, so the two lists must grow in step. Item rows
 * travel between the item table and a scratch table: loading copies them into the scratch, saving
 * copies them back under the card's number and shop. The scratch has to be created before either
 * copy. Writing functions open a transaction first and commit last, so an exception on the way
 * skips the commit.
 */
#include "gsp/GspCardStore.h"

#include "core/SampleTables.h"
#include "core/TempTable.h"
#include "gsp/GspNumbering.h"
#include "platform/app/AppError.h"
#include "platform/db/Connection.h"

#include <QSqlRecord>

using platform::db::Connection;
using platform::db::Transaction;

namespace {

QString quoted(const QString &scratch)
{
    // A table name cannot be bound as a parameter and goes into the SQL text itself, hence the
    // quoting.
    return platform::db::Dialect::quoteIdentifier(scratch);
}

QVariant stored(const GspCardValue &column)
{
    // Without keepEmpty a text is trimmed and "  " becomes NULL, while numbers and null values
    // pass unchanged. With keepEmpty a text that is not empty keeps its blanks, and a null value
    // becomes an empty text as well.
    const QVariant &value = column.value;
    // An empty but not null text, which the drivers would bind as NULL.
    if (column.keepEmpty)
        return value.toString().isEmpty() ? QVariant(QStringLiteral("")) : value;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return value;
}

bool hasColumn(const GspCardValues &values, const QString &column)
{
    // Compares without regard to case, as SQL does with plain column names; otherwise "happendate"
    // in the values would lead to the same column being listed twice in the INSERT.
    for (const GspCardValue &value : values) {
        if (value.column.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void writeItems(Connection &db, const GspCardItems &items, const QString &number, int shop)
{
    // The column list is used twice, for the target and for the source, so both sides match by
    // name and not by position. Number and shop come from the caller; whatever the scratch holds
    // in those columns is ignored, which lets rows be saved under a new number.
    const QString columns = GspItemColumns(db, items.table).join(QStringLiteral(", "));
    db.exec(QStringLiteral("INSERT INTO %1 (GspNo, EnterpriseID, %2) SELECT ?, ?, %2 FROM %3 ORDER BY GspItem")
                .arg(items.table, columns, quoted(items.scratch)),
        { number, shop });
}

void deleteItems(Connection &db, const QString &itemTable, const QString &number, int shop)
{
    // A card is identified by number and shop together, so both must match.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE GspNo = ? AND EnterpriseID = ?").arg(itemTable), { number, shop });
}

} // namespace

QString GspItemTable(const GspRegister &reg)
{
    if (reg.code == QLatin1String("GCF"))
        return QStringLiteral("sGaugeCheckFileItem");
    if (reg.code == QLatin1String("UKF"))
        return QStringLiteral("sUpkeepFileItem");
    return {};
}

QString SaveNewGspCard(Connection &db, const GspRegister &reg, const GspCardValues &values, int shop,
    const QString &lister, const QString &saveDate, const std::optional<GspCardItems> &items)
{
    Transaction transaction(db);
    // The lock has to come before the number is read: otherwise two simultaneous saves could both
    // be given the same next number.
    LockGspNumbering(db, reg);
    const QString number = NextGspNo(db, reg, shop);
    QStringList columns;
    QVariantList params;
    // A register kept by type carries its code in GspType, which tells its records from others in
    // the table.
    if (reg.byType) {
        columns << QStringLiteral("GspType");
        params << reg.code;
    }
    columns << QStringLiteral("GspNo");
    params << number;
    for (const GspCardValue &value : values) {
        columns << value.column;
        params << stored(value);
    }
    // Falls back to the save date only when the card has no HappenDate value of its own; a given
    // but empty one is still written as NULL.
    if (!hasColumn(values, QStringLiteral("HappenDate"))) {
        columns << QStringLiteral("HappenDate");
        params << saveDate;
    }
    columns << QStringLiteral("GspLister") << reg.shopColumn;
    params << lister << shop;
    QStringList marks;
    // One mark for each column. With a register by type, two values and no HappenDate among them,
    // the columns are GspType, GspNo, the two values, HappenDate, GspLister and the shop: seven
    // marks for seven params.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(reg.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        params);
    if (items)
        writeItems(db, *items, number, shop);
    transaction.commit();
    return number;
}

void SaveEditedGspCard(Connection &db, const GspRegister &reg, const QString &number, int shop,
    const GspCardValues &values, const std::optional<GspCardItems> &items)
{
    Transaction transaction(db);
    QStringList sets;
    QVariantList params;
    for (const GspCardValue &value : values) {
        sets << value.column + QStringLiteral(" = ?");
        params << stored(value);
    }
    // A literal without a parameter; it also keeps the SET list from being empty when no values
    // are given. The params of the condition follow those of the values, as their question marks
    // do in the statement.
    sets << QStringLiteral("SendFlag = 0");
    params << GspRecordValues(reg, number, shop);
    const int changed = db.execAffected(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                            .arg(reg.table, sets.join(QStringLiteral(", ")), GspRecordCondition(reg)),
        params);
    // No affected row means the card is gone. Throwing here, before the items are touched, keeps
    // item rows from being written for a card without a head.
    if (changed == 0)
        throw platform::AppError(
            QStringLiteral("EGspRecord"), QStringLiteral("记录“%1”已被删除，不能保存修改！").arg(number));
    if (items) {
        // The old rows must go first; in the other order the delete would take the new rows as
        // well.
        deleteItems(db, items->table, number, shop);
        writeItems(db, *items, number, shop);
    }
    transaction.commit();
}

void DeleteGspCard(Connection &db, const GspRegister &reg, const QString &number, int shop)
{
    Transaction transaction(db);
    // The number of deleted rows is not checked, so deleting a card that is already gone passes
    // without an error.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(reg.table, GspRecordCondition(reg)),
        GspRecordValues(reg, number, shop));
    const QString itemTable = GspItemTable(reg);
    if (!itemTable.isEmpty())
        deleteItems(db, itemTable, number, shop);
    transaction.commit();
}

std::optional<QVariantMap> LoadGspCard(
    Connection &db, const GspRegister &reg, const QString &number, int shop, const QStringList &columns)
{
    const platform::db::Rows rows
        = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(columns.join(QStringLiteral(", ")), reg.table, GspRecordCondition(reg)),
            GspRecordValues(reg, number, shop));
    if (rows.empty())
        return std::nullopt;
    QVariantMap row;
    // The keys are the column names as the caller spelled them, not as the database reports them,
    // so the caller can look values up with its own spelling.
    for (int i = 0; i < rows.front().count(); ++i)
        row.insert(columns.value(i), rows.front().value(i));
    return row;
}

void CreateGspItemScratch(Connection &db, const QString &itemTable, QString &scratch)
{
    // The scratch is made from the definition in the schema; without one an exception is thrown
    // before anything is created.
    const QString definition = SampleTableDefinition(db.dialect(), itemTable);
    if (definition.isEmpty())
        throw platform::DatabaseError(QStringLiteral("%1: no definition in the schema").arg(itemTable));
    CreateTempTable(db, itemTable, definition, scratch);
}

QStringList GspItemColumns(Connection &db, const QString &itemTable)
{
    // The condition is never true, so the query brings no rows but still describes the columns.
    const QSqlRecord record = db.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(itemTable)).record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // Number and shop are supplied by the copying statements themselves; listing them here
        // would name them twice there. GspItem is used for the order only and is not copied.
        if (name.compare(QLatin1String("GspNo"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("EnterpriseID"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("GspItem"), Qt::CaseInsensitive) != 0)
            columns << name;
    }
    return columns;
}

void LoadGspCardItems(Connection &db, const GspCardItems &items, const QString &number, int shop)
{
    Transaction transaction(db);
    // Rows of the card shown before must go, or they would be saved with this one. For a card
    // without items the scratch ends up empty.
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(items.scratch)));
    const QString columns = GspItemColumns(db, items.table).join(QStringLiteral(", "));
    db.exec(QStringLiteral(
                "INSERT INTO %1 (%2, GspNo, EnterpriseID) SELECT %2, GspNo, EnterpriseID FROM %3 WHERE GspNo = ? "
                "AND EnterpriseID = ? ORDER BY GspItem")
                .arg(quoted(items.scratch), columns, items.table),
        { number, shop });
    transaction.commit();
}
