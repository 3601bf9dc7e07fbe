/*
 * Keeps the tax brackets in CessFile joined and rising while levels are added, changed or deleted.
 * Adding and changing read the chain inside a transaction, test the typed values against it, write
 * the row together with the limit it shares with a neighbour, and then recompute the quick
 * deductions. Refusals are returned before the first write, so a refused input leaves the table as
 * it was. An empty result means there was no refusal.
 */
#include "wages/CessBrackets.h"

using platform::Currency;

namespace wages {

namespace {

const QString UpperAboveLower = QStringLiteral("应纳税所得额上限应该大于应纳税所得额下限！");
const QString RateBelowNext = QStringLiteral("税率应该小于下一级税率！");
const QString RateAbovePrevious = QStringLiteral("税率应该大于上一级税率！");
const QString UpperBelowNext = QStringLiteral("应纳税所得额上限应该小于下一级应纳税所得额上限！");
const QString UpperAbovePrevious = QStringLiteral("应纳税所得额上限应该大于上一级应纳税所得额上限！");

// An absent limit becomes a null variant, which is stored as SQL NULL and read back by
// ReadCessBrackets as an open top.
QVariant upperValue(const std::optional<Currency> &upper)
{
    return upper ? upper->toVariant() : QVariant();
}

// Blank and non-numeric text both give no value, so the callers answer both with the same refusal.
std::optional<double> rateOf(const QString &text)
{
    bool ok = false;
    const double rate = text.trimmed().toDouble(&ok);
    if (text.trimmed().isEmpty() || !ok)
        return std::nullopt;
    return rate;
}

BracketRefusal refuse(const QString &message, BracketBox box)
{
    return BracketRefusal { message, box };
}

// Tests the level below first, then the level above, and returns the first conflict found. A chain
// of one bracket has no neighbour to conflict with.
std::optional<BracketRefusal> neighbourRefusal(const QList<CessBracket> &chain, int index, double rate, Currency upper)
{
    const int n = static_cast<int>(chain.size());
    if (n < 2)
        return std::nullopt;
    const bool top = index == n - 1;
    if (index > 0) {
        const CessBracket &previous = chain.at(index - 1);
        // The negated comparison refuses an equal rate as well as a lower one.
        if (!(rate > previous.rate))
            return refuse(RateAbovePrevious, BracketBox::Rate);
        // An upper limit of 0 on the top level means open, so it is not compared with the limit
        // below.
        const bool checkUpper = !top || !upper.isZero();
        if (checkUpper && !(upper > previous.upper.value_or(Currency())))
            return refuse(UpperAbovePrevious, BracketBox::Upper);
    }
    if (!top) {
        const CessBracket &next = chain.at(index + 1);
        if (!(rate < next.rate))
            return refuse(RateBelowNext, BracketBox::Rate);
        // An open top above has no limit to stay under; its missing value would otherwise count as
        // 0 and refuse every positive limit.
        const bool nextOpenTop = index + 1 == n - 1 && !next.upper;
        if (!nextOpenTop && !(upper < next.upper.value_or(Currency())))
            return refuse(UpperBelowNext, BracketBox::Upper);
    }
    return std::nullopt;
}

} // namespace

// The order by CessCode matters: callers take list neighbours as adjacent levels and the last
// entry as the top.
QList<CessBracket> ReadCessBrackets(platform::db::Connection &db)
{
    QList<CessBracket> brackets;
    for (const auto &row : db.select(
             QStringLiteral("SELECT CessCode, LevelMin, LevelMax, Cess, SpeedNum FROM CessFile ORDER BY CessCode"))) {
        CessBracket bracket;
        bracket.level = row.value(0).toInt();
        bracket.lower = Currency::fromVariant(row.value(1));
        if (!row.value(2).isNull())
            bracket.upper = Currency::fromVariant(row.value(2));
        bracket.rate = row.value(3).toDouble();
        bracket.quickDeduction = Currency::fromVariant(row.value(4));
        brackets.append(bracket);
    }
    return brackets;
}

// An empty chain gets the struct defaults: level 1, lower limit 0, rate 5. Above an open level 2
// that starts at 3000 with rate 10, the proposal is level 3 from 3001 at rate 15; had level 2
// ended at 8000, it would start at 8000.
BracketProposal ProposeNewBracket(const QList<CessBracket> &brackets)
{
    if (brackets.isEmpty())
        return {};
    const CessBracket &top = brackets.last();
    BracketProposal proposal;
    proposal.level = top.level + 1;
    proposal.lower = top.upper ? *top.upper : top.lower + Currency::fromInt(1);
    proposal.rate = top.rate + 5;
    return proposal;
}

std::optional<BracketRefusal> AddCessBracket(platform::db::Connection &db, const BracketInput &input)
{
    platform::db::Transaction transaction(db);
    const QList<CessBracket> chain = ReadCessBrackets(db);
    const std::optional<double> rate = rateOf(input.rateText);
    if (!rate)
        return refuse(QStringLiteral("税率值不能为空，请填写！"), BracketBox::Rate);
    // The first bracket has no rate below it to exceed, so it is measured against 0 instead.
    if (chain.isEmpty() && !(*rate > 0))
        return refuse(QStringLiteral("税率应该大于0！"), BracketBox::Rate);
    if (!chain.isEmpty() && !(*rate > chain.last().rate))
        return refuse(QStringLiteral("税率应该大于上级税率！"), BracketBox::Rate);
    const BracketProposal proposal = ProposeNewBracket(chain);
    if (!input.upper.isZero() && !(input.upper > proposal.lower))
        return refuse(UpperAboveLower, BracketBox::Upper);
    // The former top now ends where the new bracket starts. This has to be written before the
    // recomputation, which reads that limit.
    if (!chain.isEmpty())
        db.exec(QStringLiteral("UPDATE CessFile SET LevelMax = ? WHERE CessCode = ?"),
            { proposal.lower.toVariant(), chain.last().level });
    const std::optional<Currency> upper = input.upper.isZero() ? std::nullopt : std::optional(input.upper);
    db.exec(
        QStringLiteral("INSERT INTO CessFile (CessCode, LevelMin, LevelMax, Cess, SpeedNum) VALUES (?, ?, ?, ?, 0)"),
        { proposal.level, proposal.lower.toVariant(), upperValue(upper), *rate });
    RecomputeQuickDeductions(db);
    transaction.commit();
    return std::nullopt;
}

std::optional<BracketRefusal> ChangeCessBracket(platform::db::Connection &db, int level, const BracketInput &input)
{
    platform::db::Transaction transaction(db);
    const QList<CessBracket> chain = ReadCessBrackets(db);
    int index = -1;
    for (int i = 0; i < chain.size(); ++i)
        if (chain.at(i).level == level)
            index = i;
    // A level that is not in the chain ends here with nothing written.
    if (index < 0)
        return std::nullopt;
    const std::optional<double> rate = rateOf(input.rateText);
    if (!rate)
        return refuse(QStringLiteral("税率值不能为空，请填写！"), BracketBox::Rate);
    const CessBracket &own = chain.at(index);
    const bool top = index == chain.size() - 1;
    // Only the top level may leave the limit at 0; for the others 0 fails this test.
    if ((!top || !input.upper.isZero()) && !(input.upper > own.lower))
        return refuse(UpperAboveLower, BracketBox::Upper);
    if (auto refusal = neighbourRefusal(chain, index, *rate, input.upper))
        return refusal;
    const std::optional<Currency> upper = top && input.upper.isZero() ? std::nullopt : std::optional(input.upper);
    db.exec(QStringLiteral("UPDATE CessFile SET LevelMin = ?, Cess = ?, LevelMax = ? WHERE CessCode = ?"),
        { own.lower.toVariant(), *rate, upperValue(upper), level });
    // The next level starts at the changed limit, so both rows must move together.
    if (!top)
        db.exec(QStringLiteral("UPDATE CessFile SET LevelMin = ? WHERE CessCode = ?"),
            { input.upper.toVariant(), chain.at(index + 1).level });
    RecomputeQuickDeductions(db);
    transaction.commit();
    return std::nullopt;
}

// Keeps a running sum and rewrites every level, since a change low in the chain shifts all those
// above. With limits 3000 and 12000 and rates 3, 10 and 20, the deductions are 0, 210 and 1410. It
// opens no transaction of its own, so callers run it after their writes and before the commit.
void RecomputeQuickDeductions(platform::db::Connection &db)
{
    const QList<CessBracket> chain = ReadCessBrackets(db);
    Currency quick;
    for (int i = 0; i < chain.size(); ++i) {
        if (i > 0) {
            const CessBracket &previous = chain.at(i - 1);
            quick += previous.upper.value_or(Currency()).multipliedBy(chain.at(i).rate - previous.rate).dividedBy(100);
        }
        db.exec(QStringLiteral("UPDATE CessFile SET SpeedNum = ? WHERE CessCode = ?"),
            { quick.toVariant(), chain.at(i).level });
    }
}

std::optional<QString> DeleteCessBracket(platform::db::Connection &db, int level)
{
    platform::db::Transaction transaction(db);
    const QVariant top = db.scalar(QStringLiteral("SELECT MAX(CessCode) FROM CessFile"));
    if (top.isNull())
        return std::nullopt;
    // A level's quick deduction depends only on the levels below it, so removing the top needs no
    // recomputation.
    if (top.toInt() != level)
        return QStringLiteral("应该从最后一级税率开始删除！");
    db.exec(QStringLiteral("DELETE FROM CessFile WHERE CessCode = ?"), { level });
    transaction.commit();
    return std::nullopt;
}

} // namespace wages
