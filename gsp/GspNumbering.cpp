/*
 * Hands out the next record number of a register and keeps concurrent saves apart. A save first
 * calls LockGspNumbering inside its transaction, then NextGspNo, and writes the record before that
 * transaction ends; in another order two saves could read the same maximum.
 */
#include "gsp/GspNumbering.h"

#include "core/TextHelpers.h"
#include "platform/app/AppError.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>

namespace {

constexpr qulonglong LargestSerial = 9999999999ULL;
// First key of the numbering locks; the second names table and kind.
constexpr int NumberingLockGroup = 7151926;

qulonglong serialOf(const QString &number, const QString &code, bool *ok)
{
    // The code is skipped by its length and not compared, so the caller must pass the code the
    // number was built with.
    return number.trimmed().mid(code.size(), 10).toULongLong(ok);
}

} // namespace

QString GspNoAfter(const QString &code, const QString &largest)
{
    bool ok = false;
    // Without an earlier number the serial counts from 0, so the first record gets 1.
    const qulonglong serial = largest.trimmed().isEmpty() ? 0 : serialOf(largest, code, &ok);
    if (serial >= LargestSerial)
        throw platform::AppError(
            QStringLiteral("EGspNumber"), QStringLiteral("“%1”的记录编号已用完，不能再新增记录！").arg(code));
    QString digits;
    PadNumber10(QString::number(serial + 1), digits);
    return code + digits;
}

QString NextGspNo(platform::db::Connection &db, const GspRegister &reg, int shop)
{
    // Table and column names cannot be bound, so they come from the register table. MAX compares
    // text, which gives the highest serial because serials are zero-padded to equal width.
    QString sql = QStringLiteral("SELECT MAX(GspNo) FROM %1 WHERE %2 = ?").arg(reg.table, reg.shopColumn);
    QVariantList values { shop };
    if (reg.byType) {
        sql += QStringLiteral(" AND GspType = ?");
        values << reg.code;
    }
    const QVariant largest = db.scalar(sql, values);
    return GspNoAfter(reg.code, largest.isNull() ? QString() : largest.toString());
}

void LockGspNumbering(platform::db::Connection &db, const GspRegister &reg)
{
    if (!db.isPostgres())
        return;
    // The shop is not part of the key, so saves of one kind wait for each other across shops.
    const QByteArray digest = QCryptographicHash::hash(
        (reg.table + QLatin1Char('/') + reg.code).toLower().toUtf8(), QCryptographicHash::Md5);
    const qint32 key = static_cast<qint32>((static_cast<quint32>(static_cast<quint8>(digest[0])) << 24)
        | (static_cast<quint32>(static_cast<quint8>(digest[1])) << 16)
        | (static_cast<quint32>(static_cast<quint8>(digest[2])) << 8)
        | static_cast<quint32>(static_cast<quint8>(digest[3])));
    // The unsigned cast stops a negative key from spreading sign bits over the group in the upper
    // half.
    const qint64 lockKey = (static_cast<qint64>(NumberingLockGroup) << 32) | static_cast<quint32>(key);
    db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), { lockKey });
}

QString GspPrintNumber(const QString &shownNumber, const QString &code)
{
    bool ok = false;
    const qulonglong serial = serialOf(shownNumber, code, &ok);
    return ok ? QString::number(serial) : QString();
}
