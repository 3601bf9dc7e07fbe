/*
 * Keeps the return ledgers in sBackAccount in step with the bill tables and lets one ledger be
 * edited in a scratch table. BuildReturnLedger matches stored lines to bill lines through
 * SourceANo, then deletes, updates and inserts only the differences. For editing,
 * CreateReturnLedgerScratch makes the table, CopyReturnLedger fills it and SaveReturnLedger
 * replaces the stored ledger with its rows. Each of the three writes to ledger or scratch rows
 * runs in its own transaction.
 */
#include "gsp/ReturnLedger.h"

#include "core/SampleTables.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "platform/app/AppError.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSqlQuery>

#include <cmath>

using platform::db::Connection;
using platform::db::Transaction;

namespace {

// First key of the rebuild locks; the second names kind and shop.
constexpr int RebuildLockGroup = 7151927;

// ID is left out, so copied rows do not carry their old identity. SourceANo must stay in, or a
// saved ledger would lose its link to the bill lines.
const QString Columns = QStringLiteral("GspType, GspNo, HappenDate, GspLister, WareCode, BackCause, AcceptResult, "
                                       "DisposeResult, DeptManage, WritePerson, Remark, SendFlag, UnitSign, RedNo, "
                                       "CorpCode, BatchNumb, Numb, SourceANo");

// The posted lines of the kind's bills of a shop (S is the bill table).
QString sourceCondition()
{
    // Binds the shop, then the kind. The length of at least 7 ensures that year and month can be
    // cut from the date.
    return QStringLiteral("S.UnitSign = ? AND S.ListType = ? AND S.Lsbz = 1 AND COALESCE(S.Sign, '') NOT LIKE '%D%' "
                          "AND S.HappenDate IS NOT NULL AND LENGTH(S.HappenDate) >= 7");
}

// The ledger number from the bill date, in SQL that both backends run.
QString ledgerNoSql()
{
    // A JHTHD bill dated 2024-03-15 gives "JHTHD0000202403". This must agree with ReturnLedgerNo,
    // which builds the same number in C++.
    return QStringLiteral(
        "CAST(? AS VARCHAR(10)) || '0000' || SUBSTR(S.HappenDate, 1, 4) || SUBSTR(S.HappenDate, 6, 2)");
}

QString redNoSql()
{
    // A zero is stored as NULL, so both forms of "no number" compare as equal in a later rebuild.
    return QStringLiteral("CASE WHEN S.RedNo IS NULL OR S.RedNo = 0 THEN NULL ELSE S.RedNo END");
}

void lockRebuild(Connection &db, const QString &kind, int shop)
{
    if (!db.isPostgres())
        return;
    const QByteArray digest
        = QCryptographicHash::hash((kind + QLatin1Char('/') + QString::number(shop)).toUtf8(), QCryptographicHash::Md5);
    // The first four digest bytes form an unsigned key, so widening it to 64 bits leaves the lock
    // group in the upper half intact.
    quint32 key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 8) | static_cast<quint8>(digest[i]);
    db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"),
        { (static_cast<qint64>(RebuildLockGroup) << 32) | static_cast<qint64>(key) });
}

// Lines written per statement, keyed by their ids.
constexpr qsizetype Chunk = 500;

// "?,?,…" for the ids from first on (at most Chunk), their values into values.
QString idMarks(const QList<qint64> &ids, qsizetype first, QVariantList &values)
{
    // Limits the values bound per statement: 1200 ids go out as 500, 500 and 200 when the caller
    // advances by Chunk.
    QStringList marks;
    for (qsizetype i = first; i < ids.size() && i < first + Chunk; ++i) {
        marks << QStringLiteral("?");
        values << ids.at(i);
    }
    return marks.join(QLatin1Char(','));
}

// The bill columns of a ledger line: GspNo, HappenDate, GspLister,
// CorpCode, WareCode, BatchNumb, Numb, RedNo.
struct LedgerLine
{
    qint64 id = 0;
    // The order is shared by both selects and the update. Positions 0 to 5 are compared as text, 6
    // and 7 as numbers.
    QVariant values[8];
};

LedgerLine lineOf(const QSqlQuery &query, int first, qint64 id)
{
    // Takes eight consecutive columns from first on: the ledger select has two columns before
    // them, the bill select one.
    LedgerLine line;
    line.id = id;
    for (int i = 0; i < 8; ++i)
        line.values[i] = query.value(first + i);
    return line;
}

bool sameText(const QVariant &a, const QVariant &b)
{
    // NULL and an empty text count as different; surrounding blanks do not.
    return a.isNull() == b.isNull() && a.toString().trimmed() == b.toString().trimmed();
}

bool sameNumber(const QVariant &a, const QVariant &b)
{
    // Two NULLs are equal. The tolerance keeps rounding noise, such as 0.1 + 0.2 against 0.3, from
    // causing an update.
    return a.isNull() == b.isNull() && (a.isNull() || std::fabs(a.toDouble() - b.toDouble()) < 1e-9);
}

bool sameLine(const LedgerLine &a, const LedgerLine &b)
{
    for (int i = 0; i < 6; ++i) {
        if (!sameText(a.values[i], b.values[i]))
            return false;
    }
    return sameNumber(a.values[6], b.values[6]) && sameNumber(a.values[7], b.values[7]);
}

} // namespace

QString ReturnBillTable(const QString &kind)
{
    // The name returned here is spliced into SQL, so only these two kinds are accepted.
    if (kind == QLatin1String("JHTHD"))
        return QStringLiteral("StockFade");
    if (kind == QLatin1String("XSTHD"))
        return QStringLiteral("SellFade");
    throw platform::AppError(QStringLiteral("EGspKind"), QStringLiteral("未知的退货台帐类型“%1”！").arg(kind));
}

QString ReturnLedgerNo(const QString &kind, const QDate &billDate)
{
    QString digits;
    // March 2024 becomes 2024 * 100 + 3 = 202403, padded to "0000202403". All bills of one month
    // therefore share one ledger.
    PadNumber10(QString::number(billDate.year() * 100 + billDate.month()), digits);
    return kind + digits;
}

ReturnLedgerChanges BuildReturnLedger(Connection &db, const QString &kind, int shop)
{
    const QString bills = ReturnBillTable(kind);
    ReturnLedgerChanges changes;
    Transaction transaction(db);
    // Taken before the first read: two rebuilds of the same ledger could otherwise both find a
    // bill line missing and insert it twice.
    lockRebuild(db, kind, shop);

    // Two plain reads matched here rather than a join, so the plan never
    // depends on the statistics of a ledger table that has just grown.
    QHash<qint64, LedgerLine> stored;
    QList<qint64> gone;
    db.read(QStringLiteral("SELECT ID, SourceANo, GspNo, HappenDate, GspLister, CorpCode, WareCode, BatchNumb, Numb, "
                           "RedNo FROM sBackAccount WHERE GspType = ? AND UnitSign = ?"),
        { kind, shop }, [&](QSqlQuery &query) {
            while (query.next()) {
                const qint64 id = query.value(0).toLongLong();
                // A ledger line without a source cannot be matched to a bill, so it is dropped.
                if (query.value(1).isNull()) {
                    gone << id;
                    continue;
                }
                stored.insert(query.value(1).toLongLong(), lineOf(query, 2, id));
            }
        });
    QList<LedgerLine> stale;
    QList<qint64> added;
    // Binds the kind for the ledger number, then shop and kind for the condition. The column order
    // after ANo must be that of LedgerLine.
    db.read(QStringLiteral("SELECT S.ANo, %1, S.HappenDate, S.Lister, S.Unit, S.WareCode, S.BatchNumb, S.Numb, %2 "
                           "FROM %3 S WHERE %4")
                .arg(ledgerNoSql(), redNoSql(), bills, sourceCondition()),
        { kind, shop, kind }, [&](QSqlQuery &query) {
            while (query.next()) {
                const auto found = stored.find(query.value(0).toLongLong());
                if (found == stored.end()) {
                    added << query.value(0).toLongLong();
                    continue;
                }
                // The fresh values take over the stored id, which the update needs to find its
                // row.
                const LedgerLine fresh = lineOf(query, 1, found->id);
                if (!sameLine(fresh, *found))
                    stale << fresh;
                // Matched lines leave the map, so what remains after the loop has no qualifying
                // bill line any more.
                stored.erase(found);
            }
        });
    // These lines go too, for example when their bill was deleted or no longer meets
    // sourceCondition.
    for (const LedgerLine &line : std::as_const(stored))
        gone << line.id;

    for (qsizetype first = 0; first < gone.size(); first += Chunk) {
        QVariantList ids;
        const QString marks = idMarks(gone, first, ids);
        changes.dropped += db.execAffected(QStringLiteral("DELETE FROM sBackAccount WHERE ID IN (%1)").arg(marks), ids);
    }
    // Only the columns taken from the bill are written. BackCause, DisposeResult, Remark and the
    // other columns of the ledger itself keep their content.
    for (const LedgerLine &line : std::as_const(stale)) {
        db.exec(QStringLiteral("UPDATE sBackAccount SET GspNo = ?, HappenDate = ?, GspLister = ?, CorpCode = ?, "
                               "WareCode = ?, BatchNumb = ?, Numb = ?, RedNo = ? WHERE ID = ?"),
            { line.values[0], line.values[1], line.values[2], line.values[3], line.values[4], line.values[5],
                line.values[6], line.values[7], line.id });
        ++changes.refreshed;
    }
    for (qsizetype first = 0; first < added.size(); first += Chunk) {
        // The kind is bound twice, for GspType and inside the ledger number; the ids follow
        // because their marks come last.
        QVariantList params { kind, kind };
        QVariantList ids;
        const QString marks = idMarks(added, first, ids);
        // The ids already passed sourceCondition in the read above, so they alone select the rows
        // here. Columns not listed are left to the table's defaults.
        changes.inserted += db.execAffected(
            QStringLiteral("INSERT INTO sBackAccount (GspType, GspNo, HappenDate, GspLister, WareCode, SendFlag, "
                           "UnitSign, RedNo, CorpCode, BatchNumb, Numb, SourceANo) SELECT ?, %1, S.HappenDate, "
                           "S.Lister, S.WareCode, 0, S.UnitSign, %2, S.Unit, S.BatchNumb, S.Numb, S.ANo FROM %3 S "
                           "WHERE S.ANo IN (%4) ORDER BY S.HappenDate, S.ANo")
                .arg(ledgerNoSql(), redNoSql(), bills, marks),
            params + ids);
    }
    transaction.commit();
    return changes;
}

QString NewestReturnLedger(Connection &db, const QString &kind, int shop)
{
    // Prefix and width are the same within a kind, so the largest text is the latest month:
    // "JHTHD0000202403" sorts after "JHTHD0000202312".
    const QVariant newest = db.scalar(
        QStringLiteral("SELECT MAX(GspNo) FROM sBackAccount WHERE GspType = ? AND UnitSign = ?"), { kind, shop });
    return newest.isNull() ? QString() : newest.toString();
}

void CreateReturnLedgerScratch(Connection &db, QString &scratch)
{
    // The scratch table is created from the schema's own definition of sBackAccount, so its
    // columns match those in Columns.
    const QString definition = SampleTableDefinition(db.dialect(), QStringLiteral("sBackAccount"));
    if (definition.isEmpty())
        throw platform::DatabaseError(QStringLiteral("sBackAccount: no definition in the schema"));
    CreateTempTable(db, QStringLiteral("sBackAccount"), definition, scratch);
}

QString ReturnLedgerColumns()
{
    return Columns;
}

int CopyReturnLedger(Connection &db, const QString &kind, const QString &number, int shop, const QString &scratch)
{
    // A table name cannot be bound, so it is checked and quoted before it enters the SQL.
    const QString table = platform::db::Dialect::quoteIdentifier(CheckedTempTableName(scratch));
    Transaction transaction(db);
    // Tested before the delete, so an unknown ledger returns 0 and the scratch rows stay as they
    // were.
    if (!db.exists(QStringLiteral("SELECT 1 FROM sBackAccount WHERE GspType = ? AND GspNo = ? AND UnitSign = ?"),
            { kind, number, shop }))
        return 0;
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    // Rows are inserted by date; SaveReturnLedger later reads them back by ID to keep that order.
    const int copied = db.execAffected(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM sBackAccount WHERE GspType = ? AND GspNo = ? AND "
                       "UnitSign = ? ORDER BY HappenDate, ID")
            .arg(table, Columns),
        { kind, number, shop });
    transaction.commit();
    return copied;
}

void SaveReturnLedger(Connection &db, const QString &kind, const QString &number, int shop, const QString &scratch)
{
    const QString table = platform::db::Dialect::quoteIdentifier(CheckedTempTableName(scratch));
    QString copied = Columns;
    // Replaces the column by the constant 2 in the select list only, so every saved line gets
    // SendFlag 2 whatever the scratch row holds.
    copied.replace(QLatin1String("SendFlag"), QLatin1String("2"));
    Transaction transaction(db);
    // The old lines are deleted and written anew, so they do not keep their IDs. Kind, number and
    // shop select only what is deleted; the new rows take theirs from the scratch table, which
    // must therefore hold this same ledger. An empty scratch table leaves the ledger without
    // lines.
    db.exec(QStringLiteral("DELETE FROM sBackAccount WHERE GspType = ? AND GspNo = ? AND UnitSign = ?"),
        { kind, number, shop });
    db.exec(QStringLiteral("INSERT INTO sBackAccount (%1) SELECT %2 FROM %3 ORDER BY ID").arg(Columns, copied, table));
    transaction.commit();
}
