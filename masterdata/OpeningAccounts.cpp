/*
 * Reads, checks and writes the Initializtion rows that hold a code with one or two amounts, found
 * by Type and Code together. The type "OughtInOut" ties an entry to a partner in CorpFile, any
 * other type to a subject in SubjectFile. Saving does not look for duplicates itself, so
 * checkAmountEntry has to come first.
 */
#include "masterdata/OpeningAccounts.h"

using platform::Currency;
using platform::db::Connection;

namespace masterdata {

namespace {

bool isPartnerEntry(const QString &type)
{
    return type == QLatin1String("OughtInOut");
}

} // namespace

std::optional<AmountEntry> readAmountEntry(Connection &db, const QString &type, const QString &code)
{
    // Both queries return the name, Qian and MoneyOut in the same order, so the row is read below
    // without regard to the type.
    const QString sql = isPartnerEntry(type)
        ? QStringLiteral("SELECT c.CorpShortName, i.Qian, i.MoneyOut FROM Initializtion i "
                         "INNER JOIN CorpFile c ON c.CorpCode = i.Code WHERE i.Code = ? AND i.Type = ?")
        : QStringLiteral("SELECT j.SubjectName, i.Qian, i.MoneyOut FROM Initializtion i "
                         "INNER JOIN SubjectFile j ON j.SubjectCode = i.Code WHERE i.Code = ? AND i.Type = ?");
    const auto rows = db.select(sql, {code, type});
    if (rows.empty())
        return std::nullopt;
    const auto &row = rows.front();
    return AmountEntry{row.value(0).toString(), Currency::fromVariant(row.value(1)),
                       Currency::fromVariant(row.value(2))};
}

AmountEntryProblem checkAmountEntry(Connection &db, const QString &type, const QString &chosenCode, bool editing,
                                    const QString &entryCode)
{
    if (chosenCode.isEmpty())
        return AmountEntryProblem::NoCode;
    // This must precede the query, which would find the edited entry's own row. Editing 1001 and
    // keeping 1001 passes here; changing it to 1002 goes on to the lookup.
    if (editing && chosenCode == entryCode)
        return AmountEntryProblem::None;
    if (db.exists(QStringLiteral("SELECT 1 FROM Initializtion WHERE Type = ? AND Code = ?"), {type, chosenCode}))
        return AmountEntryProblem::Duplicate;
    return AmountEntryProblem::None;
}

void saveAmountEntry(Connection &db, const QString &type, const QString &chosenCode, bool editing,
                     const QString &entryCode, Currency amount, std::optional<Currency> moneyOut)
{
    // Without a second amount an empty QVariant is bound, not a zero.
    const QVariant payable = moneyOut ? moneyOut->toVariant() : QVariant();
    platform::db::Transaction transaction(db);
    // An entry another workstation deleted meanwhile is written anew.
    const int updated = editing
        ? db.execAffected(QStringLiteral("UPDATE Initializtion SET Type = ?, Code = ?, Qian = ?, MoneyOut = ?, "
                                         "StoreRoomCode = '', CorpCode = '' WHERE Code = ? AND Type = ?"),
                          {type, chosenCode, amount.toVariant(), payable, entryCode, type})
        : 0;
    // A new entry arrives with 0 as well, so one INSERT serves both cases.
    if (updated == 0)
        db.exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, Qian, MoneyOut, StoreRoomCode, CorpCode) "
                               "VALUES (?, ?, ?, ?, '', '')"),
                {type, chosenCode, amount.toVariant(), payable});
    // Only the chosen code is marked; when an edit moves the entry, the flag of the former code
    // stays as it is.
    if (isPartnerEntry(type))
        db.exec(QStringLiteral("UPDATE CorpFile SET UsedFlag = 1 WHERE CorpCode = ?"), {chosenCode});
    else
        db.exec(QStringLiteral("UPDATE SubjectFile SET UsedFlag = 1 WHERE SubjectCode = ?"), {chosenCode});
    transaction.commit();
}

QString subjectCurrencyName(Connection &db, const QString &subjectCode)
{
    // The inner join gives no row when the subject's MoneyCode has no match in MoneyFile.
    return db.scalar(QStringLiteral("SELECT m.MoneyName FROM SubjectFile j INNER JOIN MoneyFile m "
                                    "ON m.MoneyCode = j.MoneyCode WHERE j.SubjectCode = ?"),
                     {subjectCode})
        .toString()
        .trimmed();
}

} // namespace masterdata
