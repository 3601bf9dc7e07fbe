#include "gsp/ReturnLedger.h"

#include "core/SampleTables.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "platform/app/AppError.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>

#include <cmath>

using platform::db::Connection;
using platform::db::Transaction;

namespace {

// First key of the rebuild locks; the second names kind and shop.
constexpr int RebuildLockGroup = 7151927;

const QString Columns = QStringLiteral("GspType, GspNo, HappenDate, GspLister, WareCode, BackCause, AcceptResult, "
                                       "DisposeResult, DeptManage, WritePerson, Remark, SendFlag, UnitSign, RedNo, "
                                       "CorpCode, BatchNumb, Numb, SourceANo");

// The posted lines of the kind's bills of a shop (S is the bill table).
QString sourceCondition()
{
    return QStringLiteral("S.UnitSign = ? AND S.ListType = ? AND S.Lsbz = 1 AND COALESCE(S.Sign, '') NOT LIKE '%D%' "
                          "AND S.HappenDate IS NOT NULL AND LENGTH(S.HappenDate) >= 7");
}

// The ledger number from the bill date, in SQL that both backends run.
QString ledgerNoSql()
{
    return QStringLiteral(
        "CAST(? AS VARCHAR(10)) || '0000' || SUBSTR(S.HappenDate, 1, 4) || SUBSTR(S.HappenDate, 6, 2)");
}

QString redNoSql()
{
    return QStringLiteral("CASE WHEN S.RedNo IS NULL OR S.RedNo = 0 THEN NULL ELSE S.RedNo END");
}

void lockRebuild(Connection &db, const QString &kind, int shop)
{
    if (!db.isPostgres())
        return;
    const QByteArray digest
        = QCryptographicHash::hash((kind + QLatin1Char('/') + QString::number(shop)).toUtf8(), QCryptographicHash::Md5);
    quint32 key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 8) | static_cast<quint8>(digest[i]);
    db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"),
        { (static_cast<qint64>(RebuildLockGroup) << 32) | static_cast<qint64>(key) });
}

bool sameText(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && a.toString().trimmed() == b.toString().trimmed();
}

bool sameNumber(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && (a.isNull() || std::fabs(a.toDouble() - b.toDouble()) < 1e-9);
}

} // namespace

QString ReturnBillTable(const QString &kind)
{
    if (kind == QLatin1String("JHTHD"))
        return QStringLiteral("StockFade");
    if (kind == QLatin1String("XSTHD"))
        return QStringLiteral("SellFade");
    throw platform::AppError(QStringLiteral("EGspKind"), QStringLiteral("未知的退货台帐类型“%1”！").arg(kind));
}

QString ReturnLedgerNo(const QString &kind, const QDate &billDate)
{
    QString digits;
    PadNumber10(QString::number(billDate.year() * 100 + billDate.month()), digits);
    return kind + digits;
}

ReturnLedgerChanges BuildReturnLedger(Connection &db, const QString &kind, int shop)
{
    const QString bills = ReturnBillTable(kind);
    ReturnLedgerChanges changes;
    Transaction transaction(db);
    lockRebuild(db, kind, shop);

    changes.dropped = db.execAffected(
        QStringLiteral("DELETE FROM sBackAccount WHERE GspType = ? AND UnitSign = ? AND (SourceANo IS NULL OR NOT "
                       "EXISTS (SELECT 1 FROM %1 S WHERE S.ANo = sBackAccount.SourceANo AND %2))")
            .arg(bills, sourceCondition()),
        { kind, shop, shop, kind });

    // Lines whose bill line changed since (a corrected date, partner, quantity).
    const platform::db::Rows stale = db.select(
        QStringLiteral("SELECT B.ID, %1, S.HappenDate, S.Lister, S.Unit, S.WareCode, S.BatchNumb, S.Numb, %2, "
                       "B.GspNo, B.HappenDate, B.GspLister, B.CorpCode, B.WareCode, B.BatchNumb, B.Numb, B.RedNo "
                       "FROM sBackAccount B JOIN %3 S ON S.ANo = B.SourceANo WHERE B.GspType = ? AND B.UnitSign = ? "
                       "AND %4")
            .arg(ledgerNoSql(), redNoSql(), bills, sourceCondition()),
        { kind, kind, shop, shop, kind });
    for (const platform::db::Row &row : stale) {
        bool same = true;
        for (int i = 1; i <= 7 && same; ++i)
            same = i == 7 ? sameNumber(row.value(i), row.value(i + 8)) : sameText(row.value(i), row.value(i + 8));
        same = same && sameNumber(row.value(8), row.value(16));
        if (same)
            continue;
        db.exec(QStringLiteral("UPDATE sBackAccount SET GspNo = ?, HappenDate = ?, GspLister = ?, CorpCode = ?, "
                               "WareCode = ?, BatchNumb = ?, Numb = ?, RedNo = ? WHERE ID = ?"),
            { row.value(1), row.value(2), row.value(3), row.value(4), row.value(5), row.value(6), row.value(7),
                row.value(8), row.value(0) });
        ++changes.refreshed;
    }

    changes.inserted = db.execAffected(
        QStringLiteral("INSERT INTO sBackAccount (GspType, GspNo, HappenDate, GspLister, WareCode, SendFlag, UnitSign, "
                       "RedNo, CorpCode, BatchNumb, Numb, SourceANo) SELECT ?, %1, S.HappenDate, S.Lister, S.WareCode, "
                       "0, S.UnitSign, %2, S.Unit, S.BatchNumb, S.Numb, S.ANo FROM %3 S WHERE %4 AND NOT EXISTS "
                       "(SELECT 1 FROM sBackAccount B WHERE B.GspType = ? AND B.UnitSign = ? AND B.SourceANo = S.ANo) "
                       "ORDER BY S.HappenDate, S.ANo")
            .arg(ledgerNoSql(), redNoSql(), bills, sourceCondition()),
        { kind, kind, shop, kind, kind, shop });
    transaction.commit();
    return changes;
}

QString NewestReturnLedger(Connection &db, const QString &kind, int shop)
{
    const QVariant newest = db.scalar(
        QStringLiteral("SELECT MAX(GspNo) FROM sBackAccount WHERE GspType = ? AND UnitSign = ?"), { kind, shop });
    return newest.isNull() ? QString() : newest.toString();
}

void CreateReturnLedgerScratch(Connection &db, QString &scratch)
{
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
    const QString table = platform::db::Dialect::quoteIdentifier(CheckedTempTableName(scratch));
    Transaction transaction(db);
    if (!db.exists(QStringLiteral("SELECT 1 FROM sBackAccount WHERE GspType = ? AND GspNo = ? AND UnitSign = ?"),
            { kind, number, shop }))
        return 0;
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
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
    copied.replace(QLatin1String("SendFlag"), QLatin1String("2"));
    Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM sBackAccount WHERE GspType = ? AND GspNo = ? AND UnitSign = ?"),
        { kind, number, shop });
    db.exec(QStringLiteral("INSERT INTO sBackAccount (%1) SELECT %2 FROM %3 ORDER BY ID").arg(Columns, copied, table));
    transaction.commit();
}
