/*
 * Exports a branch's bills from one account set, imports them into another and checks the counters
 * that number new lines and bills. A counter must rise to the highest imported value but must not
 * fall back when it is already higher. The bills go from the branch's tables into files and from
 * there into the working set, and both sets need their TableInfo rows ticked for the same folder.
 */
#include "admin/DataExchange.h"

#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange;
using platform::db::Connection;
using testing_support::TestDatabase;

namespace {

class ImportCountersTest : public testing_support::DatabaseTest
{
protected:
    // Collects messages and agrees to each question. The list is captured by pointer, so it must
    // outlive the returned Prompts.
    static Prompts silent(QStringList *messages)
    {
        return { [messages](const QString &text) { messages->append(text); }, [](const QString &) { return true; },
            {} };
    }

    // Ticks the bill tables of the exchange for files in folder.
    static void tickBills(Connection &db, const QString &folder)
    {
        // Clears the ticks first, so the three codes below are the whole exchange.
        db.exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 0"));
        for (const char *code : { "0201", "0202", "0204" }) {
            SetTableFile(db, QString::fromLatin1(code), QDir(folder).filePath(QString::fromLatin1(code) + ".txt"));
            db.exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 1 WHERE ItemCode = ?"), { QString::fromLatin1(code) });
        }
    }

    int counter(const char *sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }
};

} // namespace

// A branch's posted bills brought in: the next line id and each kind's next
// number lie past them, while a counter already further on stays.
TEST_P(ImportCountersTest, CountersMovePastTheImportedRowsInTheImportsTransaction)
{
    // Uses the same backend as the working set, so each backend is tested with its own files.
    TestDatabase branch(GetParam());
    Connection &from = branch.accountSet();
    from.exec(QStringLiteral("INSERT INTO StockFade (Id, ListType, ListNo, HappenDate, WareCode, Numb, Lsbz) VALUES "
                             "(7, 'JHD', 4, '2024-03-05', 'Y1', 10, 1), (8, 'JHD', 4, '2024-03-05', 'Y2', 5, 1), "
                             "(9, 'JHTHD', 2, '2024-03-06', 'Y1', 1, 1)"));
    from.exec(QStringLiteral("INSERT INTO SellFade (Id, ListType, ListNo, HappenDate, WareCode, Numb, Lsbz) VALUES "
                             "(12, 'XSD', 3, '2024-03-07', 'Y1', 2, 1)"));
    // SPCFDA and SPCFDB are two kinds of line under the same number 6, and the check below expects
    // them in one counter, SPCFD.
    from.exec(QStringLiteral("INSERT INTO BorrowLoan (Id, ListType, ListNo, HappenDate, WareCode, Numb, Lsbz) VALUES "
                             "(11, 'SPCFDA', 6, '2024-03-07', 'Y1', 1, 1), (0, 'SPCFDB', 6, '2024-03-07', 'Y3', 1, 1)"));
    QTemporaryDir files;
    tickBills(from, files.path());
    QStringList messages;
    ExportTables(from, { QStringLiteral("branch"), QStringLiteral("op"), { 2024, QDate(2000, 1, 1), QDate(2099, 12, 31), false, 1, 12 } },
        silent(&messages));

    // The working set already numbered its sales further than the branch.
    db().exec(QStringLiteral("UPDATE DocSet SET MaxNo = 9 WHERE ListType = 'XSD'"));
    // The paths must name the folder the branch exported to, since the import takes its files from
    // this set's TableInfo.
    tickBills(db(), files.path());
    ASSERT_TRUE(ImportTables(db(), silent(&messages))) << messages.join(u'\n').toStdString();

    // The highest line id over all three tables counts: 9, 12 and 11 give 12.
    EXPECT_EQ(counter("SELECT MaxId FROM TBLpm"), 12);
    struct Row
    {
        const char *kind;
        int maxNo;
    };
    // JHD, JHTHD and SPCFD rise to the imported numbers. XSD keeps its 9 although the branch
    // brings 3, and XSTHD stays at 0 because no such bill was imported.
    for (const Row &row : { Row { "JHD", 4 }, Row { "JHTHD", 2 }, Row { "XSD", 9 }, Row { "SPCFD", 6 }, Row { "XSTHD", 0 } })
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT MaxNo FROM DocSet WHERE ListType = ?"), { QString::fromLatin1(row.kind) })
                      .toInt(),
            row.maxNo)
            << row.kind;
}

INSTANTIATE_ON_BOTH_BACKENDS(ImportCountersTest);
