#include "queries/StockStatus.h"

#include "core/ReturnCost.h"
#include "core/StockLines.h"
#include "core/TempTable.h"

#include <algorithm>

using platform::db::Connection;

namespace {

QString rounded(const QString &expression, int decimals)
{
    return QStringLiteral("ROUND(CAST(%1 AS NUMERIC), %2)").arg(expression).arg(decimals);
}

} // namespace

QString CreateStatusTable(Connection &db)
{
    QString name;
    CreateTempTable(db, QStringLiteral("StorageStatus"),
        QStringLiteral("CREATE TABLE StorageStatus (WareCode VARCHAR(24) NOT NULL DEFAULT '' PRIMARY KEY, "
                       "StockNumb DOUBLE PRECISION, StockPrice DOUBLE PRECISION, StockSum NUMERIC(19,4), "
                       "UnitSign INTEGER)"),
        name);
    return name;
}

void FillStorageStatus(Connection &db, const QString &statusTable, const QString &roomPrefix,
    const LineRounding &rounding)
{
    const QString table = CheckedTempTableName(statusTable);
    const StockLinesStatement totals = StockTotalsSql(StockGrouping::Ware, roomPrefix);
    platform::db::Transaction transaction(db);
    // The totals are read, then written: a server reads the lines with its
    // parallel workers only for a plain read, never for INSERT ... SELECT.
    // Before statistics are gathered its planner would not use them and
    // might plan a sort of every line, spilled to disk by its default memory.
    if (db.isPostgres())
        db.exec(QStringLiteral("SELECT set_config('work_mem', '64MB', true), set_config('parallel_setup_cost', '0', true), "
                               "set_config('parallel_tuple_cost', '0', true), "
                               "set_config('min_parallel_table_scan_size', '0', true), "
                               "set_config('min_parallel_index_scan_size', '0', true)"));
    const auto rows = db.select(QStringLiteral("SELECT WareCode, %1, %2 FROM (")
                                        .arg(rounded(QStringLiteral("COALESCE(Numb, 0)"), rounding.numberLen),
                                            rounded(QStringLiteral("COALESCE(Cost, 0)"), rounding.moneyLen))
            + totals.sql + QStringLiteral(") S"),
        totals.values);
    db.exec(QStringLiteral("DELETE FROM ") + table);
    constexpr qsizetype RowsPerInsert = 500;
    for (qsizetype first = 0; first < qsizetype(rows.size()); first += RowsPerInsert) {
        const qsizetype count = std::min(RowsPerInsert, qsizetype(rows.size()) - first);
        QVariantList values;
        for (qsizetype i = first; i < first + count; ++i)
            values << rows[i].value(0) << rows[i].value(1) << rows[i].value(2);
        db.exec(QStringLiteral("INSERT INTO %1 (WareCode, StockNumb, StockPrice, StockSum) VALUES (?, ?, 0, ?)")
                        .arg(table)
                + QStringLiteral(", (?, ?, 0, ?)").repeated(count - 1),
            values);
    }
    db.exec(QStringLiteral("UPDATE %1 SET StockPrice = %2 WHERE StockNumb IS NOT NULL AND StockNumb <> 0")
                .arg(table, rounded(QStringLiteral("StockSum * 1.0 / StockNumb"), rounding.moneyLen)));
    transaction.commit();
}

void RebuildStockTables(Connection &db, const LineRounding &rounding)
{
    platform::db::Transaction transaction(db);
    // SQLite's write lock came with the transaction; PostgreSQL postings
    // wait for the table locks, and a second cost repair for the advisory
    // lock, both taken before any line is read.
    if (db.isPostgres()) {
        LockCostRepair(db);
        db.exec(QStringLiteral("LOCK TABLE TblNearCost, StorageBatchTbl IN EXCLUSIVE MODE"));
    }
    RecalcReturnCosts(db, rounding);

    const StockLinesStatement rooms = StockTotalsSql(StockGrouping::Room);
    db.exec(QStringLiteral("DELETE FROM TblNearCost"));
    db.exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                           "SELECT WareCode, StockCode, %1, 0, %2 FROM (")
                .arg(rounded(QStringLiteral("COALESCE(Numb, 0)"), rounding.numberLen),
                    rounded(QStringLiteral("COALESCE(Cost, 0)"), rounding.moneyLen))
            + rooms.sql + QStringLiteral(") S"),
        rooms.values);
    // Every row's unit cost is its value over its quantity, as the postings
    // keep it, whatever the ware's cost method.
    db.exec(QStringLiteral("UPDATE TblNearCost SET CostPrice = ROUND(CAST(Cost * 1.0 / Numb AS NUMERIC), 4) "
                           "WHERE Numb <> 0 AND Cost <> 0"));

    const StockLinesStatement batches = StockTotalsSql(StockGrouping::Batch);
    db.exec(QStringLiteral("DELETE FROM StorageBatchTbl"));
    db.exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, UsefulLife) "
                           "SELECT WareCode, StockCode, BatchNumb, ValidDate, %1, COALESCE(UsefulLife, 0) FROM (")
                .arg(rounded(QStringLiteral("COALESCE(Numb, 0)"), rounding.numberLen))
            + batches.sql + QStringLiteral(") S"),
        batches.values);
    transaction.commit();
}
