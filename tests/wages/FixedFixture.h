/*
 * Prepares a database for tests on fixed assets and lets them store cards and read results without
 * going through a window. SetUp writes the department and catalogue entry that each card refers
 * to, addCard returns the database id of the new card, and the reading helpers take that id.
 */
#pragma once

#include "platform/money/Currency.h"
#include "tests/fixtures/TestDatabase.h"

#include <QString>
#include <QVariant>

// An account set with a catalogue entry, a department and subjects, and a
// helper to store asset cards directly.
class FixedTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '财务部')"));
        // addCard writes the code A1 into each card, so this row has to exist under that code.
        db().exec(QStringLiteral("INSERT INTO FixedList (FixedCode, FixedName, DepreciationMethod, UseAge, "
                                 "FixedAccount, ClearAccount) VALUES ('A1', '货车', '2', 5, '1501', '1701')"));
    }

    // The defaults describe a card worth 120 with a life of one year; a test changes only the
    // fields it is about.
    struct Card
    {
        // The first four characters are also stored as the card's year, 2024 here, so a code has
        // to begin with one.
        const char *code = "2024000001";
        const char *method = "2";
        int useAge = 1;
        const char *beginDate = "2024-01-15";
        const char *fDate = "2024-01-15";
        const char *state = "1";
        int alterType = 1;
        // Null is stored as SQL NULL, meaning no date, and not as an empty text.
        const char *cutDate = nullptr;
        const char *alterDep = "120";
        const char *netWorth = "0";
        const char *clearCost = "0";
        double totalWork = 0;
        int init = 0;
    };

    int addCard(const Card &card)
    {
        // alterDep fills both StanMoney and AlterDep, while CutAlterDep gets alterDep plus
        // clearCost: 120 and 5 give 125.
        const platform::Currency alterDep = money(card.alterDep);
        const platform::Currency clearCost = money(card.clearCost);
        db().exec(QStringLiteral(
                      "INSERT INTO FixedCard (FixedCardCode, FCardYear, Period, AlterType, Init, FixedCode, State, "
                      "FDate, BeginDate, CUTDate, DeptCode, UserID, MoneyCode, ExchRate, StanMoney, AlterDep, "
                      "Deprection, AddDeprection, CutAlterDep, DepMethod, UseAge, TotalWork, NetWorth, ClearCost) "
                      "VALUES (?, ?, 1, ?, ?, 'A1', ?, ?, ?, ?, '01', 'guanliyuan', 'benweibi', 1, ?, ?, 0, 0, ?, "
                      "?, ?, ?, ?, ?)"),
            { QString::fromLatin1(card.code), QString::fromLatin1(card.code).left(4), card.alterType, card.init,
                QString::fromLatin1(card.state), QString::fromLatin1(card.fDate), QString::fromLatin1(card.beginDate),
                card.cutDate ? QVariant(QString::fromLatin1(card.cutDate)) : QVariant(QMetaType(QMetaType::QString)),
                alterDep.toVariant(), alterDep.toVariant(), (alterDep + clearCost).toVariant(),
                QString::fromLatin1(card.method), card.useAge, card.totalWork, money(card.netWorth).toVariant(),
                clearCost.toVariant() });
        // The id is looked up by card code, so a test with several cards has to give each its own
        // code.
        return db()
            .scalar(QStringLiteral("SELECT FixedCardID FROM FixedCard WHERE FixedCardCode = ?"),
                { QString::fromLatin1(card.code) })
            .toInt();
    }

    platform::Currency periodValue(int card, int year, int period)
    {
        return platform::Currency::fromVariant(
            db().scalar(QStringLiteral("SELECT NowDeprection FROM FixedBalance WHERE FixedCardID = ? AND FixedYear = ? "
                                       "AND FixedPeriod = ?"),
                { card, year, period }));
    }

    int balanceRows(int card)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM FixedBalance WHERE FixedCardID = ?"), { card }).toInt();
    }

    platform::Currency cardMoney(int card, const char *column)
    {
        // A placeholder can stand for a value but not for a column name, so the name is put into
        // the SQL text; pass only fixed names from the test.
        return platform::Currency::fromVariant(db().scalar(
            QStringLiteral("SELECT %1 FROM FixedCard WHERE FixedCardID = ?").arg(QLatin1String(column)), { card }));
    }

    // Amounts come as text so that decimals such as 0.10 do not pass through a binary double
    // first.
    static platform::Currency money(const char *text)
    {
        return platform::Currency::fromString(QString::fromLatin1(text));
    }
};
