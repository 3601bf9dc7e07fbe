/*
 * Lists, sums and deletes the opening cards of a fixed-asset subject and stores their sum as the
 * subject's entry in Initializtion. Opening cards are the FixedCard rows with Init = 1; they reach
 * their subject through FixedList.FixedAccount. Deleting a card does not touch the stored sum, so
 * WriteOpeningFixedTotal has to run afterwards to bring the entry up to date.
 */
#include "masterdata/OpeningFixed.h"

using platform::Currency;
using platform::db::Connection;

namespace masterdata {

QString OpeningFixedCardsSql()
{
    return QStringLiteral("SELECT c.FixedCardCode, c.FixedCode, f.FixedName, c.FDate, p.PersonnelName "
                          "FROM FixedCard c INNER JOIN FixedList f ON c.FixedCode = f.FixedCode "
                          "INNER JOIN PersonnelFile p ON c.UserID = p.PersonnelCode "
                          "WHERE c.Init = 1 AND f.FixedAccount = ? ORDER BY c.FixedCardCode");
}

Currency OpeningFixedTotal(Connection &db, const QString &subject)
{
    // SUM over no rows is NULL; COALESCE turns that into 0, so a subject without opening cards has
    // a total of zero.
    return Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(c.AlterDep), 0) FROM FixedCard c INNER JOIN FixedList f "
                                 "ON c.FixedCode = f.FixedCode WHERE c.Init = 1 AND f.FixedAccount = ?"),
            { subject }));
}

Currency WriteOpeningFixedTotal(Connection &db, const QString &subject)
{
    platform::db::Transaction transaction(db);
    const Currency total = OpeningFixedTotal(db, subject);
    const int updated = db.execAffected(
        QStringLiteral("UPDATE Initializtion SET Qian = ?, CorpCode = '' WHERE Type = 'FixedAssets' AND Code = ?"),
        { total.toVariant(), subject });
    // No row was updated, so the subject has no entry yet. Updating first and inserting only then
    // keeps a repeated call from adding a second row.
    if (updated == 0)
        db.exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Qian) "
                               "VALUES ('FixedAssets', ?, '', '', ?)"),
            { subject, total.toVariant() });
    transaction.commit();
    return total;
}

void DeleteOpeningFixedCard(Connection &db, const QString &cardCode)
{
    // The Init condition leaves a card alone that has the same code but is not an opening card.
    db.exec(QStringLiteral("DELETE FROM FixedCard WHERE FixedCardCode = ? AND Init = 1"), { cardCode.trimmed() });
}

} // namespace masterdata
