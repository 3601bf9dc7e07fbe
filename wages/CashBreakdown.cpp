/*
 * Splits each wage row's amount of one run into counts per denomination; SplitIntoDenominations
 * checks all names first, builds one UPDATE and fills it per row from SplitAmount.
 */
#include "wages/CashBreakdown.h"

#include "wages/WagesItems.h"

#include "platform/app/AppError.h"

using platform::Currency;

namespace wages {

// With 10000, 5000 and 1000 fen, 38650 fen gives 3, 1 and 3, and 650 stays over.
QList<int> SplitAmount(Currency amount, const QList<int> &denominationFen)
{
    std::int64_t rest = amount.rounded(2).raw() / (Currency::Scale / 100);
    QList<int> counts;
    for (const int value : denominationFen) {
        // A zero count still goes in, so the counts stay aligned with the denominations; the test
        // also prevents division by zero.
        if (rest == 0 || value <= 0) {
            counts.append(0);
            continue;
        }
        counts.append(static_cast<int>(rest / value));
        rest %= value;
    }
    return counts;
}

void SplitIntoDenominations(
    platform::db::Connection &db, int runId, const QString &itemColumn, const QList<int> &denominationFen)
{
    // The column name becomes part of the SQL text and cannot be bound, so it must pass this check
    // first.
    if (!IsNumericColumn(itemColumn))
        throw platform::DatabaseError(QStringLiteral("配款项目不正确：") + itemColumn);
    QString update = QStringLiteral("UPDATE Wages SET ");
    for (int i = 0; i < denominationFen.size(); ++i) {
        const auto denomination = DenominationOfFen(denominationFen.at(i));
        if (!denomination)
            throw platform::DatabaseError(QStringLiteral("没有这种面值：%1").arg(denominationFen.at(i)));
        update += (i ? QStringLiteral(", ") : QString()) + QLatin1String(denomination->column) + QStringLiteral(" = ?");
    }
    update += QStringLiteral(" WHERE WagesID = ?");
    if (denominationFen.isEmpty())
        return;

    platform::db::Transaction transaction(db);
    const auto rows = db.select(
        QStringLiteral("SELECT WagesID, %1 FROM Wages WHERE WagesListID = ? ORDER BY WagesID").arg(itemColumn),
        { runId });
    // Values follow the placeholder order: the counts, then WagesID for the WHERE.
    for (const auto &row : rows) {
        QVariantList values;
        for (const int count : SplitAmount(Currency::fromVariant(row.value(1)), denominationFen))
            values.append(count);
        values.append(row.value(0));
        db.exec(update, values);
    }
    transaction.commit();
}

} // namespace wages
