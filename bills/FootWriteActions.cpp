#include "bills/FootWriteActions.h"

#include "core/BillKinds.h"
#include "core/TextHelpers.h"

void WritePartnerLimits(platform::db::Connection &db, const QString &computerName, const QString &unitCode,
    platform::Currency receivable, platform::Currency payable)
{
    db.exec(QStringLiteral("UPDATE ComeGoAssay SET RecUpLim = ?, PayUpLim = ? WHERE UnitCode = ? AND ComputerName = ?"),
        { receivable.toVariant(), payable.toVariant(), unitCode, computerName });
}

bool SettlementNumberUsed(
    platform::db::Connection &db, const QString &computerName, const QString &number, bool receivable)
{
    return db.exists(QStringLiteral("SELECT 1 FROM ComeGoList WHERE FootNo = ? AND WlSign = ? AND ComputerName = ?"),
        { number, receivable ? QStringLiteral("1") : QStringLiteral("2"), computerName });
}

void WriteTickedSettlement(
    platform::db::Connection &db, const QString &computerName, int unitSign, const QString &number)
{
    db.exec(
        QStringLiteral("UPDATE ComeGoList SET FootNo = ? WHERE UnitSign = ? AND SelectedSign = 1 AND ComputerName = ?"),
        { number, unitSign, computerName });
}

void WriteLineSettlement(platform::db::Connection &db, const QString &computerName, int unitSign,
    const QString &listType, int listNo, const QString &number)
{
    db.exec(QStringLiteral("UPDATE ComeGoList SET FootNo = ? WHERE UnitSign = ? AND ListType = ? AND ListNo = ? "
                           "AND ComputerName = ?"),
        { number, unitSign, listType, listNo, computerName });
}

QString ReversalSummary(const QString &date, const QString &kind, const QString &number)
{
    QString padded;
    PadNumber10(number.trimmed(), padded);
    return QStringLiteral("红字反冲") + date + QStringLiteral("的") + padded + QStringLiteral("号")
        + BillTypeName(kind);
}
