/*
 * Calculates the depreciation of asset cards for one month and posts it. DepreciatePeriod adds the
 * missing balance rows, gathers the work of other periods, and fills a DepreciationCard from each
 * row not yet posted. PeriodDepreciation then works out the amount from that card alone, without
 * the database, and the run writes it to both FixedBalance and FixedCard in one transaction. Work
 * entered through SetPeriodWork has to be there before the posting, because a posted row no longer
 * accepts it.
 */
#include "wages/Depreciation.h"

#include "platform/app/AppError.h"

#include <QHash>

#include <cmath>

using platform::Currency;
using platform::db::Connection;

namespace wages {

namespace {

// Key of the lock that keeps two calculations of one period apart on a
// server; on the embedded database the write transaction does that.
constexpr int DepreciationLockKey = 7151903;

// The defaulted comparison goes by member order, so year must stay declared before month.
struct YearMonth
{
    int year = 0;
    int month = 0;
    auto operator<=>(const YearMonth &) const = default;
};

// Reads fixed positions, so 2024-03-15 gives 2024 and 3. An empty date gives 0 and 0, which sorts
// before any real month.
YearMonth yearMonthOf(const QString &date)
{
    const QString text = date.trimmed();
    return { text.left(4).toInt(), text.mid(5, 2).toInt() };
}

// Whole years of use completed before this month.
int completedYears(const YearMonth &begin, const YearMonth &now)
{
    // Depreciation starts the month after use begins, so the start month itself still belongs to
    // the old year: from 2020-03, 2021-03 gives 0 and 2021-04 gives 1.
    return now.year - begin.year - (now.month <= begin.month ? 1 : 0);
}

// A NaN or infinite result throws here, before DepreciatePeriod reaches its commit.
Currency roundedMoney(double value, int decimals)
{
    if (!std::isfinite(value))
        throw platform::AppError(QStringLiteral("EInvalidOp"), QStringLiteral("折旧额不是有效的数值！"));
    return Currency::fromDouble(platform::roundDecimal(value, decimals));
}

// numerator / denominator of a money amount, rounded once at decimals.
Currency exactQuotient(Currency amount, platform::WideInt factor, platform::WideInt divisor, int decimals)
{
    // The step is the number of raw units in the smallest posted amount, 100 when decimals is two
    // fewer than Currency::Decimals. Putting it into the divisor means a single rounding;
    // multiplying by it afterwards returns to raw units.
    platform::WideInt step = 1;
    for (int i = decimals; i < Currency::Decimals; ++i)
        step *= 10;
    const platform::WideInt units = platform::divideRounded(platform::WideInt(amount.raw()) * factor, divisor * step);
    return Currency::fromRaw(static_cast<std::int64_t>(units * step));
}

// From the month after the start of use, reduced or not; a reduced card's
// last month is the month of its reduction.
bool inWindow(const DepreciationCard &card, const YearMonth &now)
{
    const YearMonth begin = yearMonthOf(card.beginDate);
    if (!(begin < now))
        return false;
    if (card.alterType == 1)
        return true;
    const YearMonth cut = yearMonthOf(card.cutDate);
    if (now < cut)
        return true;
    if (now > cut)
        return false;
    QString start = card.beginDate;
    if (card.method == DepMethod::UnitsOfWork && card.fDate < start)
        start = card.fDate;
    return yearMonthOf(start) != cut;
}

// Work-based cards end when the prior work reaches the total, whatever the date. The others run
// through the start month useAge years later: 2020-03 with 5 years is charged from 2020-04 to
// 2025-03, which is 60 months.
bool inLife(const DepreciationCard &card, const YearMonth &now)
{
    if (card.method == DepMethod::UnitsOfWork)
        return card.priorWork < card.totalWork;
    const YearMonth begin = yearMonthOf(card.beginDate);
    return now <= YearMonth { begin.year + card.useAge, begin.month };
}

} // namespace

// Any other code becomes Unknown, which DepreciationUndefined reports, so such a card is listed by
// the run instead of being charged.
DepMethod DepMethodOf(const QString &stored)
{
    const QString code = stored.trimmed();
    if (code == QLatin1String("1"))
        return DepMethod::None;
    if (code == QLatin1String("2"))
        return DepMethod::StraightLine;
    if (code == QLatin1String("3"))
        return DepMethod::UnitsOfWork;
    if (code == QLatin1String("4"))
        return DepMethod::DoubleDeclining;
    if (code == QLatin1String("5"))
        return DepMethod::SumOfYears;
    return DepMethod::Unknown;
}

// The order is fixed: DepMethodCode derives the stored code from the position, and DepMethodOf
// reads the same codes back.
const QStringList &DepMethodNames()
{
    static const QStringList names { QStringLiteral("不计提折旧"), QStringLiteral("平均年限法"),
        QStringLiteral("工作量法"), QStringLiteral("双倍余额递减法"), QStringLiteral("年数总和法") };
    return names;
}

QString DepMethodCode(const QString &name)
{
    const int at = DepMethodNames().indexOf(name.trimmed());
    return at < 0 ? QString() : QString::number(at + 1);
}

// These limits protect the divisions by useAge in PeriodDepreciation. Double declining needs at
// least 2 years because its last two are calculated separately.
bool DepreciationUndefined(const DepreciationCard &card)
{
    switch (card.method) {
    case DepMethod::StraightLine:
    case DepMethod::SumOfYears:
        return card.useAge <= 0;
    case DepMethod::DoubleDeclining:
        return card.useAge <= 1;
    case DepMethod::None:
    case DepMethod::UnitsOfWork:
        return false;
    case DepMethod::Unknown:
        return true;
    }
    return true;
}

// No value means that nothing is due for this month. The undefined check must stay ahead of the
// formulas, which divide by the years of use.
std::optional<Currency> PeriodDepreciation(const DepreciationCard &card, int year, int period, int moneyDecimals)
{
    if (card.method == DepMethod::None || DepreciationUndefined(card))
        return std::nullopt;
    const YearMonth now { year, period };
    if (!inWindow(card, now) || !inLife(card, now))
        return std::nullopt;
    const Currency base = card.alterDep - card.netWorth + card.clearCost;
    const int n = card.useAge;
    const YearMonth begin = yearMonthOf(card.beginDate);
    switch (card.method) {
    case DepMethod::StraightLine:
        // A base of 12000 over 5 years gives 12000 / 60 = 200 a month.
        return exactQuotient(base, 1, platform::WideInt(12) * n, moneyDecimals);
    case DepMethod::UnitsOfWork: {
        double work = card.nowWork;
        // Work beyond the total is not charged: with a total of 1000, prior work of 950 and 80
        // now, 50 counts.
        if (work + card.priorWork > card.totalWork)
            work = card.totalWork - card.priorWork;
        return roundedMoney(base.toDouble() / card.totalWork * work, moneyDecimals);
    }
    case DepMethod::DoubleDeclining: {
        // The share of the value left after each year, 0.6 for 5 years.
        double rate = 1.0 - 2.0 / n;
        if (rate == 0)
            rate = 1;
        const double bookValue = (card.alterDep + card.clearCost).toDouble();
        // The last two years spread what is left above netWorth evenly over 24 months. With 5
        // years, a value of 10000 and netWorth 400, three years leave 2160, so each month takes
        // 1760 / 24 = 73.33. Before that netWorth is not deducted; the second year takes 10000 x
        // 0.6 x 2 / 60 = 200 a month.
        if (now > YearMonth { begin.year + n - 2, begin.month })
            return roundedMoney((std::pow(rate, n - 2) * bookValue - card.netWorth.toDouble()) / 24.0, moneyDecimals);
        const int k = completedYears(begin, now);
        return roundedMoney(std::pow(rate, k) * bookValue * 2.0 / (12.0 * n), moneyDecimals);
    }
    case DepMethod::SumOfYears: {
        const int k = completedYears(begin, now);
        // Each year weighs its remaining years against the sum 1 to n. A base of 18000 over 5
        // years gives 500 a month in the first year and 100 in the fifth.
        return exactQuotient(base, platform::WideInt(2) * (n - k), platform::WideInt(n) * (n + 1) * 12, moneyDecimals);
    }
    case DepMethod::None:
    case DepMethod::Unknown:
        break;
    }
    return std::nullopt;
}

// Cards that already have a row for the period are left out, so a repeated call adds nothing.
void AddPeriodBalances(Connection &db, int year, int period)
{
    // A card never reduced has no reduction month to differ from.
    db.exec(QStringLiteral(
                "INSERT INTO FixedBalance (FixedYear, FixedPeriod, FixedCardID) SELECT ?, ?, c.FixedCardID "
                "FROM FixedCard c WHERE SUBSTR(COALESCE(c.FDate, ''), 1, 7) <> SUBSTR(COALESCE(c.CUTDate, '0'), 1, 7) "
                "AND c.State = '1' AND c.DepMethod <> '1' AND NOT EXISTS (SELECT 1 FROM FixedBalance b "
                "WHERE b.FixedCardID = c.FixedCardID AND b.FixedYear = ? AND b.FixedPeriod = ?)"),
        { year, period, year, period });
}

DepreciationRun DepreciatePeriod(Connection &db, int year, int period, int moneyDecimals)
{
    DepreciationRun run;
    platform::db::Transaction transaction(db);
    // The second key is unique to the period, 202403 for March 2024, so different periods do not
    // block each other. The lock comes before any row is read and ends with the transaction.
    if (db.isPostgres())
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), { DepreciationLockKey, year * 100 + period });
    AddPeriodBalances(db, year, period);
    QHash<int, double> priorWork;
    db.read(QStringLiteral("SELECT b.FixedCardID, SUM(COALESCE(b.NowWork, 0)) FROM FixedBalance b "
                           "INNER JOIN FixedCard c ON c.FixedCardID = b.FixedCardID WHERE c.DepMethod = '3' "
                           "AND NOT (b.FixedYear = ? AND b.FixedPeriod = ?) GROUP BY b.FixedCardID"),
        { year, period }, [&](QSqlQuery &q) {
            while (q.next())
                priorWork.insert(q.value(0).toInt(), q.value(1).toDouble());
        });
    const auto rows = db.select(
        QStringLiteral("SELECT b.FixedCardID, c.FixedCardCode, c.AlterType, c.DepMethod, c.FDate, c.CUTDate, "
                       "c.BeginDate, c.AddDeprection, c.AlterDep, c.TotalWork, c.UseAge, c.NetWorth, c.ClearCost, "
                       "b.NowDeprection, b.NowWork FROM FixedBalance b INNER JOIN FixedCard c "
                       "ON b.FixedCardID = c.FixedCardID WHERE b.FixedPeriod = ? AND b.FixedYear = ? "
                       "AND c.DepMethod <> '1' ORDER BY b.FixedCardID DESC"),
        { period, year });
    for (const auto &row : rows) {
        // An amount already posted is skipped, so a repeated run does not add it to AddDeprection
        // twice.
        if (!Currency::fromVariant(row.value(13)).isZero())
            continue;
        const int cardId = row.value(0).toInt();
        DepreciationCard card;
        card.alterType = row.value(2).toInt();
        card.method = DepMethodOf(row.value(3).toString());
        card.fDate = row.value(4).toString();
        card.cutDate = row.value(5).toString();
        card.beginDate = row.value(6).toString();
        card.alterDep = Currency::fromVariant(row.value(8));
        card.totalWork = row.value(9).toDouble();
        card.useAge = row.value(10).toInt();
        card.netWorth = Currency::fromVariant(row.value(11));
        card.clearCost = Currency::fromVariant(row.value(12));
        card.nowWork = row.value(14).toDouble();
        card.priorWork = priorWork.value(cardId);
        // The card code goes back to the caller and the run carries on with the other cards.
        if (DepreciationUndefined(card)) {
            run.undefinedCards.append(row.value(1).toString().trimmed());
            continue;
        }
        const std::optional<Currency> d = PeriodDepreciation(card, year, period, moneyDecimals);
        if (!d || d->isZero())
            continue;
        db.exec(QStringLiteral("UPDATE FixedBalance SET NowDeprection = ? "
                               "WHERE FixedCardID = ? AND FixedPeriod = ? AND FixedYear = ?"),
            { d->toVariant(), cardId, period, year });
        // The card's two totals move by the same amount in opposite directions: posting 200 raises
        // AddDeprection by 200 and lowers CutAlterDep by 200.
        const Currency accumulated = Currency::fromVariant(row.value(7)) + *d;
        db.exec(QStringLiteral("UPDATE FixedCard SET AddDeprection = ?, CutAlterDep = COALESCE(CutAlterDep, 0) - ? "
                               "WHERE FixedCardID = ?"),
            { accumulated.toVariant(), d->toVariant(), cardId });
        ++run.posted;
    }
    transaction.commit();
    return run;
}

// Stores whole, non-negative work, so -12.7 becomes 12. The UPDATE matches no row once
// depreciation is posted.
double SetPeriodWork(Connection &db, int year, int period, int cardId, double work)
{
    // The posted depreciation was worked out from this work, and later
    // periods count it as prior work.
    db.exec(QStringLiteral("UPDATE FixedBalance SET NowWork = ? WHERE FixedCardID = ? AND FixedYear = ? "
                           "AND FixedPeriod = ? AND COALESCE(NowDeprection, 0) = 0"),
        { std::floor(std::fabs(work)), cardId, year, period });
    // Reads the stored value back, so the caller gets the old work when the update did not apply.
    return db
        .scalar(QStringLiteral("SELECT COALESCE(NowWork, 0) FROM FixedBalance WHERE FixedCardID = ? "
                               "AND FixedYear = ? AND FixedPeriod = ?"),
            { cardId, year, period })
        .toDouble();
}

} // namespace wages
