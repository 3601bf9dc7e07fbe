/*
 * Writes the twelve periods of a year and finds the period that holds a date. The lookups share
 * periodRowOf(), which compares dates as text, so they agree on which period wins.
 */
#include "core/AccountSetPeriods.h"

#include "platform/app/AppError.h"

#include <QDate>
#include <QRegularExpression>

using platform::db::Connection;
using platform::db::Transaction;

void CreateYearPeriods(Connection &db, const QString &year)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString text = year.trimmed();
    const int value = text.toInt();
    // The pattern rejects signs and short numbers that toInt() would accept, and the range rejects
    // texts such as "0999" and "3001". Surrounding blanks are allowed.
    if (!fourDigits.match(text).hasMatch() || value < 1000 || value > 3000)
        throw platform::ConvertError(QStringLiteral("'%1' is not a valid year").arg(year));

    // The old periods are deleted in the same transaction as the inserts, so a year is not left
    // with only some of its months.
    Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM PeriodSet WHERE PeriodYear = ?"), {value});
    for (int month = 1; month <= 12; ++month) {
        const QDate first(value, month, 1);
        // The month's own length gives the last day: February ends on 2024-02-29 but on
        // 2023-02-28.
        const QDate last(value, month, first.daysInMonth());
        db.exec(QStringLiteral("INSERT INTO PeriodSet (PeriodYear, PeriodNumber, FirstDate, EndDate) VALUES (?, ?, ?, ?)"),
                {value, month, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    }
    transaction.commit();
}

std::optional<int> FindPeriodNumber(Connection &db, const QString &date)
{
    const auto period = FindPeriod(db, date);
    return period ? std::optional<int>(period->number) : std::nullopt;
}

namespace {

// Edited periods may overlap; the earliest period that holds the date wins.
std::optional<platform::db::Row> periodRowOf(Connection &db, const QString &date)
{
    // Zero-padded "YYYY-MM-DD" texts sort like dates, but "2024-3-5" would not. Cutting off the
    // time keeps "2024-03-31 23:59:59" inside a period that ends on 2024-03-31; uncut, it would
    // compare as later.
    const QString day = date.left(10);
    const auto rows = db.select(QStringLiteral(
        "SELECT FirstDate, EndDate, PeriodNumber, PeriodYear FROM PeriodSet ORDER BY PeriodYear, PeriodNumber"));
    for (const auto &row : rows) {
        const QString first = row.value(0).toString().left(10);
        const QString end = row.value(1).toString().left(10);
        if (day >= first && day <= end)
            return row;
    }
    return std::nullopt;
}

} // namespace

std::optional<AccountingPeriod> FindPeriod(Connection &db, const QString &date)
{
    const auto row = periodRowOf(db, date);
    if (!row)
        return std::nullopt;
    // The indexes follow the column order of the SELECT in periodRowOf(), where the number comes
    // before the year.
    return AccountingPeriod{row->value(3).toInt(), row->value(2).toInt()};
}

std::optional<AccountingPeriodDates> FindPeriodDates(Connection &db, const QString &date)
{
    const auto row = periodRowOf(db, date);
    if (!row)
        return std::nullopt;
    return AccountingPeriodDates{row->value(0).toString().left(10).trimmed(), row->value(1).toString().left(10).trimmed()};
}

int CountYearPeriods(Connection &db, int year)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM PeriodSet WHERE PeriodYear = ?"), {year}).toInt();
}
