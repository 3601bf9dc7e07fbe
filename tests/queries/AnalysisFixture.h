/*
 * Gives each test built on it a fresh two-period account set. SetUp runs the base fixture first,
 * so that a database exists, then scripts the prompts, clears the report criteria, fixes the
 * decimals and inserts the master data and ten document lines through insertLine. TearDown undoes
 * the shared state in reverse order, because prompts and criteria live outside the test object and
 * would leak into the next test.
 */
#pragma once

// An account set with two periods of sales and purchases: a sale, a return,
// a consignment settlement, a draft, and a reversed sale with its red copy.

#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/ReportCriteria.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/fixtures/TestDataModule.h"

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace
// beside QString. The quotes make an empty text visible in a failure message.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace analysis_tests {

using platform::db::Connection;

inline void ResetReportCriteria()
{
    ClearReportCriteria();
}

// One document with a single line. insertLine reads docket as UTF-8 and the other strings as
// Latin-1, so only docket may hold Chinese text.
struct Line
{
    const char *table;
    const char *kind;
    int number;
    const char *date;
    const char *ware;
    // Negative in a red copy. For zero, insertLine stores zero prices instead of dividing.
    double numb;
    double amount; // without tax; tax is a tenth of it
    const char *sign;
    const char *docket;
    // The total of the line, not a unit cost: 60 for 10 pieces is stored with a CostPrice of 6.
    double cost;
};

class AnalysisTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        ResetReportCriteria();
        NumberLen = 2;
        MoneyLen = 2;
        SetDecimalFormats(2, 2);
        db().exec(QStringLiteral("DELETE FROM PeriodSet"));
        db().exec(QStringLiteral("INSERT INTO PeriodSet (PeriodYear, PeriodNumber, FirstDate, EndDate) VALUES "
                                 "(2005, 3, '2005-03-01', '2005-03-31'), (2005, 4, '2005-04-01', '2005-04-30')"));
        // The code B%1 and the name 维C_片 contain the LIKE wildcards % and _, so a filter that does
        // not escape them can match too much.
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES "
                                 "('A01', '阿莫西林胶囊', 1), ('B%1', '维C_片', 1)"));
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES ('C01', '仁和大药房', 1)"));
        // XSD 5 and XSD 6 cancel out, 3 and -3 pieces for 30 and -30. Only XSD 3 carries the sign
        // D1. A change of any figure here moves the totals that tests derive from the set.
        const Line lines[] = {
            {"SellFade", "XSD", 1, "2005-03-05", "A01", 10, 100, "1", "首批", 60},
            {"SellFade", "XSD", 2, "2005-04-02", "A01", 5, 55, "1", "", 30},
            {"SellFade", "XSTHD", 1, "2005-04-03", "A01", 2, 20, "1", "", 12},
            {"Trust", "WTJSD", 1, "2005-04-04", "A01", 1, 11, "1", "", 6},
            {"SellFade", "XSD", 3, "2005-04-05", "A01", 100, 1000, "D1", "草稿", 600},
            {"SellFade", "XSD", 4, "2005-04-06", "B%1", 7, 70, "1", "100%'_", 40},
            {"SellFade", "XSD", 5, "2005-04-07", "B%1", 3, 30, "1", "", 20},
            {"SellFade", "XSD", 6, "2005-04-07", "B%1", -3, -30, "1", "", -20},
            {"StockFade", "JHD", 1, "2005-03-02", "A01", 20, 120, "1", "", 120},
            {"StockFade", "JHTHD", 1, "2005-04-02", "A01", 4, 24, "1", "", 24},
        };
        for (const Line &line : lines)
            insertLine(line);
    }

    void TearDown() override
    {
        ResetReportCriteria();
        platform::PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    void insertLine(const Line &l)
    {
        // A table name cannot be a bound parameter, so it is put in with arg; the values are
        // bound, which lets the quote in a docket through. XSD 1 with amount 100 for 10 pieces
        // gets price 10, tax 10 and 110 with tax.
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, HappenDate, Unit, Clerk, WareCode, Numb, "
                                 "ExTaxPrice, PaymentForGoods, Tax, PaymentAndTax, CostPrice, Cost, Sign, Docket, "
                                 "UnitSign, Lsbz) VALUES (?, ?, ?, 'C01', 'li', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1)")
                      .arg(QString::fromLatin1(l.table)),
                  {QString::fromLatin1(l.kind), l.number, QString::fromLatin1(l.date), QString::fromLatin1(l.ware),
                   l.numb, l.numb == 0 ? 0.0 : l.amount / l.numb, l.amount, l.amount / 10, l.amount * 1.1,
                   l.numb == 0 ? 0.0 : l.cost / l.numb, l.cost, QString::fromLatin1(l.sign),
                   QString::fromUtf8(l.docket)});
    }
};

} // namespace analysis_tests
