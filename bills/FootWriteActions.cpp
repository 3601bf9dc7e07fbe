/*
 * Writes partner limits and settlement numbers from a workstation's ledger into the tables that
 * outlast it. ComeGoList rows carry a ComputerName, so their updates are limited to one
 * workstation, while ComeGoFootNo and ComeGoLimit are keyed without it and shared. Each write
 * function changes both sides in one transaction, so the ledger and the shared table cannot drift
 * apart if one statement fails.
 */
#include "bills/FootWriteActions.h"

#include "core/BillKinds.h"
#include "core/TextHelpers.h"

namespace {

// Keeps the settlement numbers of the lines that meet the condition in the
// shared table, where the next ledger of any workstation finds them.
void keepSettlementNumbers(platform::db::Connection &db, const QString &condition, const QVariantList &values)
{
    // Several ledger lines can share one key; grouping makes them one row with the largest FootNo,
    // so each key is written once. An existing row gets the new number instead of a duplicate.
    db.exec(QStringLiteral("INSERT INTO ComeGoFootNo (UnitSign, WlSign, ListType, ListNo, UnitCode, FootNo) "
                           "SELECT UnitSign, WlSign, ListType, ListNo, UnitCode, MAX(FootNo) FROM ComeGoList WHERE ")
            + condition
            + QStringLiteral(" GROUP BY UnitSign, WlSign, ListType, ListNo, UnitCode "
                             "ON CONFLICT (UnitSign, WlSign, ListType, ListNo, UnitCode) "
                             "DO UPDATE SET FootNo = excluded.FootNo"),
        values);
}

} // namespace

void WritePartnerLimits(platform::db::Connection &db, const QString &computerName, const QString &unitCode,
    platform::Currency receivable, platform::Currency payable)
{
    // The limits belong to the partner: every workstation's totals show
    // them, and the next ledger reads them back.
    Q_UNUSED(computerName);
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO ComeGoLimit (UnitCode, RecUpLim, PayUpLim) VALUES (?, ?, ?) "
                           "ON CONFLICT (UnitCode) DO UPDATE SET RecUpLim = excluded.RecUpLim, "
                           "PayUpLim = excluded.PayUpLim"),
        { unitCode, receivable.toVariant(), payable.toVariant() });
    // This reaches the partner's rows of all workstations, but adds none where the partner is not
    // yet listed.
    db.exec(QStringLiteral("UPDATE ComeGoAssay SET RecUpLim = ?, PayUpLim = ? WHERE UnitCode = ?"),
        { receivable.toVariant(), payable.toVariant(), unitCode });
    transaction.commit();
}

bool SettlementNumberUsed(
    platform::db::Connection &db, const QString &computerName, const QString &number, bool receivable)
{
    // WlSign is "1" for receivable and "2" for payable, so the same number may be used once on
    // each side. Just this workstation's ledger is searched.
    return db.exists(QStringLiteral("SELECT 1 FROM ComeGoList WHERE FootNo = ? AND WlSign = ? AND ComputerName = ?"),
        { number, receivable ? QStringLiteral("1") : QStringLiteral("2"), computerName });
}

void WriteTickedSettlement(
    platform::db::Connection &db, const QString &computerName, int unitSign, const QString &number)
{
    const QString ticked = QStringLiteral("UnitSign = ? AND SelectedSign = 1 AND ComputerName = ?");
    platform::db::Transaction transaction(db);
    // The number is bound ahead of the condition's values because SET comes before WHERE.
    db.exec(QStringLiteral("UPDATE ComeGoList SET FootNo = ? WHERE ") + ticked, { number, unitSign, computerName });
    // Must follow the update, since it copies FootNo from the rows just changed.
    keepSettlementNumbers(db, ticked, { unitSign, computerName });
    transaction.commit();
}

void WriteLineSettlement(platform::db::Connection &db, const QString &computerName, int unitSign, bool receivable,
    const QString &unitCode, const QString &listType, int listNo, const QString &number)
{
    // The opening lines of every partner share kind '' and number 0.
    const QString line = QStringLiteral("UnitSign = ? AND WlSign = ? AND TRIM(UnitCode) = ? AND ListType = ? "
                                        "AND ListNo = ? AND ComputerName = ?");
    // The partner code is trimmed to match TRIM(UnitCode) in the condition. Kind and partner have
    // to arrive as text, because a comparison with NULL would match no line.
    const QVariantList key { unitSign, receivable ? QStringLiteral("1") : QStringLiteral("2"),
        NotNullText(unitCode.trimmed()), NotNullText(listType), listNo, computerName };
    platform::db::Transaction transaction(db);
    // The number goes in front of the key; the same key alone then selects the lines to keep.
    db.exec(QStringLiteral("UPDATE ComeGoList SET FootNo = ? WHERE ") + line, QVariantList { number } + key);
    keepSettlementNumbers(db, line, key);
    transaction.commit();
}

QString ReversalSummary(const QString &date, const QString &kind, const QString &number)
{
    // The number is trimmed before padding so that stray blanks do not count towards its width.
    QString padded;
    PadNumber10(number.trimmed(), padded);
    return QStringLiteral("红字反冲") + date + QStringLiteral("的") + padded + QStringLiteral("号")
        + BillTypeName(kind);
}
