#include "tests/fixtures/TestDatabase.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

using namespace testing_support;
using platform::db::DbError;

namespace {

class StatementCacheTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("CREATE TABLE Probe (Code VARCHAR(10) NOT NULL PRIMARY KEY, Numb INTEGER)"));
        for (int i = 1; i <= 5; ++i)
            db().exec(
                QStringLiteral("INSERT INTO Probe (Code, Numb) VALUES (?, ?)"), { QStringLiteral("C%1").arg(i), i });
    }

    QStringList codesAbove(int least)
    {
        QStringList codes;
        for (const auto &row :
            db().select(QStringLiteral("SELECT Code FROM Probe WHERE Numb > ? ORDER BY Code"), { least }))
            codes << row.value(0).toString();
        return codes;
    }
};

} // namespace

TEST_P(StatementCacheTest, OneStatementRunWithManyValuesGivesEachItsOwnRows)
{
    const quint64 preparedBefore = db().statementsPrepared();
    const struct
    {
        int least;
        QStringList codes;
    } cases[] = {
        { 0, { "C1", "C2", "C3", "C4", "C5" } },
        { 3, { "C4", "C5" } },
        { 5, {} },
        { 4, { "C5" } },
        { 0, { "C1", "C2", "C3", "C4", "C5" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(codesAbove(c.least), c.codes) << "above " << c.least;
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Numb FROM Probe WHERE Code = ?"), { QStringLiteral("C%1").arg(i) })
                      .toInt(),
            i);
        EXPECT_EQ(db().execAffected(QStringLiteral("UPDATE Probe SET Numb = Numb + ? WHERE Code = ?"),
                      { 10, QStringLiteral("C%1").arg(i) }),
            1);
    }
    EXPECT_EQ(codesAbove(14), (QStringList { "C5" }));
    // Three statement texts, each prepared once.
    EXPECT_EQ(db().statementsPrepared() - preparedBefore, 3u);
}

TEST_P(StatementCacheTest, FailedStatementLeavesTheCacheUsable)
{
    const QString insert = QStringLiteral("INSERT INTO Probe (Code, Numb) VALUES (?, ?)");
    EXPECT_THROW(db().exec(insert, { QStringLiteral("C1"), 9 }), DbError);
    db().exec(insert, { QStringLiteral("C6"), 6 });
    EXPECT_EQ(codesAbove(5), (QStringList { "C6" }));
    {
        // Inside a transaction too: after its rollback the same statements run.
        platform::db::Transaction transaction(db());
        db().exec(insert, { QStringLiteral("C7"), 7 });
        EXPECT_THROW(db().exec(insert, { QStringLiteral("C7"), 7 }), DbError);
    }
    EXPECT_EQ(codesAbove(5), (QStringList { "C6" }));
    db().exec(insert, { QStringLiteral("C7"), 7 });
    EXPECT_EQ(codesAbove(5), (QStringList { "C6", "C7" }));
}

TEST_P(StatementCacheTest, SchemaScriptAndReconnectPrepareAfresh)
{
    EXPECT_EQ(codesAbove(3), (QStringList { "C4", "C5" }));
    // The table is made again with other columns: a plan kept from before
    // would not fit it.
    db().execScript(QStringLiteral("DROP TABLE Probe;\nCREATE TABLE Probe (Numb INTEGER, Code VARCHAR(10), Extra "
                                   "VARCHAR(5));\nINSERT INTO Probe (Numb, Code) VALUES (9, 'Z9');\n"));
    EXPECT_EQ(codesAbove(3), (QStringList { "Z9" }));
    db().exec(QStringLiteral("DROP TABLE Probe"));
    db().exec(QStringLiteral("CREATE TABLE Probe (Code VARCHAR(10), Numb DOUBLE PRECISION)"));
    db().exec(QStringLiteral("INSERT INTO Probe (Code, Numb) VALUES (?, ?)"), { QStringLiteral("Y1"), 4.5 });
    EXPECT_EQ(codesAbove(3), (QStringList { "Y1" }));
}

// The statements that write a bill's rows go their own way on SQLite; what
// they store and hand back must be what the ordinary statements give, and a
// failure must keep its kind (a duplicate is no conflict to be repeated).
TEST_P(StatementCacheTest, RowValuesGiveWhatASelectGivesAndFailuresKeepTheirKind)
{
    db().exec(QStringLiteral("CREATE TABLE Written (Code VARCHAR(10) NOT NULL PRIMARY KEY, Numb INTEGER, "
                             "Amount NUMERIC(19,4), Rate DOUBLE PRECISION, Note VARCHAR(20))"));
    const QString insert = QStringLiteral("INSERT INTO Written (Code, Numb, Amount, Rate, Note) VALUES "
                                          "(?, ?, ?, ?, ?), (?, ?, ?, ?, ?) RETURNING Code, Numb, Amount, Rate, Note");
    const QVariantList values { QStringLiteral("A"), 7, QStringLiteral("2.5000"), 0.25,
        QStringLiteral("x") + QChar(0) + QStringLiteral("y"), QStringLiteral("B"), qlonglong(-3), QVariant(),
        QVariant(QMetaType::fromType<double>()), QString() };
    const std::vector<QVariantList> returned = db().rowValues(insert, values);
    const QString read = QStringLiteral("SELECT Code, Numb, Amount, Rate, Note FROM Written ORDER BY Code");
    const std::vector<QVariantList> again = db().rowValues(read, {});
    const platform::db::Rows selected = db().select(read);
    ASSERT_EQ(returned.size(), 2u);
    ASSERT_EQ(selected.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    for (size_t r = 0; r < selected.size(); ++r) {
        for (int c = 0; c < selected[r].count(); ++c) {
            const QVariant expected = selected[r].value(c);
            for (const QVariant &got : { returned[r].at(c), again[r].at(c) }) {
                EXPECT_EQ(got.isNull(), expected.isNull()) << "row " << r << " column " << c;
                if (expected.isNull())
                    continue;
                EXPECT_EQ(got.typeId(), expected.typeId()) << "row " << r << " column " << c;
                EXPECT_EQ(got.toString(), expected.toString()) << "row " << r << " column " << c;
            }
        }
    }
    EXPECT_EQ(selected[0].value(4).toString(), QStringLiteral("xy")) << "the NUL is not stored";
    EXPECT_EQ(selected[0].value(1).toInt(), 7);
    EXPECT_EQ(selected[1].value(1).toInt(), -3);
    try {
        db().rowValues(insert, values);
        ADD_FAILURE() << "a second row of the same code was stored";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::DuplicateKey) << error.message().toStdString();
    }
    QVariantList others = values;
    others[0] = QStringLiteral("C");
    others[5] = QStringLiteral("D");
    EXPECT_EQ(db().rowValues(insert, others).size(), 2u) << "the statement runs again after its failure";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Written")).toInt(), 4);
}

// The server ends the session (as a restart or an administrator would).
// An idle connection opens again at its next statement; a transaction that
// meets it fails as a whole, and the statement after it runs on a
// connection opened again, with its statements prepared afresh.
TEST_P(StatementCacheTest, LostConnectionReopensAtTheNextStatement)
{
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "an embedded file has no connection to lose";
    auto other = testDb().openAnotherConnection();
    const auto endSession = [&] {
        const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        other->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), { pid });
        // The server ends the backend on its own time.
        for (int i = 0;
             i < 500 && other->exists(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), { pid }); ++i)
            QThread::msleep(10);
    };
    EXPECT_EQ(codesAbove(3), (QStringList { "C4", "C5" }));
    const quint64 prepared = db().statementsPrepared();
    endSession();
    // The end of the session may still be on its way: then the statement
    // meets it and says so.
    try {
        EXPECT_EQ(codesAbove(3), (QStringList { "C4", "C5" }));
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::ConnectionLost) << error.message().toStdString();
    }
    EXPECT_EQ(codesAbove(3), (QStringList { "C4", "C5" }));
    EXPECT_GT(db().statementsPrepared(), prepared) << "prepared again on the new session";

    {
        platform::db::Transaction transaction(db());
        db().exec(QStringLiteral("INSERT INTO Probe (Code, Numb) VALUES (?, ?)"), { QStringLiteral("C8"), 8 });
        endSession();
        try {
            db().exec(QStringLiteral("INSERT INTO Probe (Code, Numb) VALUES (?, ?)"), { QStringLiteral("C9"), 9 });
            FAIL() << "a statement on an ended session went through";
        } catch (const DbError &error) {
            EXPECT_EQ(error.kind(), DbError::Kind::ConnectionLost) << error.message().toStdString();
        }
        // The rest of the transaction fails too, without a reconnect that
        // would go on outside it.
        EXPECT_THROW(codesAbove(3), DbError);
    }
    EXPECT_EQ(codesAbove(3), (QStringList { "C4", "C5" }));
}

TEST_P(StatementCacheTest, QueryHandedOutStaysReadableWhileOthersRun)
{
    QSqlQuery rows = db().exec(QStringLiteral("SELECT Code FROM Probe WHERE Numb > ? ORDER BY Code"), { 0 });
    QStringList codes;
    while (rows.next()) {
        codes << rows.value(0).toString();
        // The same statement text run meanwhile gets a statement of its own.
        EXPECT_EQ(codesAbove(4), (QStringList { "C5" }));
    }
    EXPECT_EQ(codes, (QStringList { "C1", "C2", "C3", "C4", "C5" }));
}

INSTANTIATE_ON_BOTH_BACKENDS(StatementCacheTest);

// Waits for a server are bounded: one that accepts and never answers fails
// the connect within its timeout, a statement that runs too long ends as a
// lost connection within the statement timeout.
TEST(ServerLimits, ServerThatNeverAnswersFailsWithinTheConnectTimeout)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ServerSettings settings;
    settings.serverName = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    settings.limits.connectTimeout = 2;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_THROW(platform::db::Connection::openMaster(settings), DbError);
    EXPECT_LT(elapsed.elapsed(), 6000);
}

TEST(ServerLimits, StatementTimeoutEndsAStatementThatNeverFinishes)
{
    if (qEnvironmentVariableIsEmpty("RUVA_TEST_PGHOST"))
        GTEST_SKIP() << "no PostgreSQL server";
    QTemporaryDir folder;
    ServerSettings settings = testServerSettings(Backend::Postgres, folder.path());
    settings.limits.statementTimeout = 1;
    auto db = platform::db::Connection::openServer(settings);
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        db->exec(QStringLiteral("SELECT pg_sleep(?)"), { 30 });
        FAIL() << "the statement ran to its end";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::ConnectionLost) << error.message().toStdString();
    }
    EXPECT_LT(elapsed.elapsed(), 10000);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ?"), { 1 }).toInt(), 1);
}

// The server process of the connection freezes (its host still answers, so
// neither keepalives nor the server's own timeout end the wait): the
// statement ends on the client within the statement timeout and five
// seconds as a lost connection, a transaction meeting it fails as a whole,
// and the next statement after it runs on a connection opened again.
TEST(ServerLimits, StatementOnAFrozenServerProcessEndsWithinItsDeadline)
{
    if (qEnvironmentVariableIsEmpty("RUVA_TEST_PGHOST"))
        GTEST_SKIP() << "no PostgreSQL server";
    QTemporaryDir folder;
    ServerSettings settings = testServerSettings(Backend::Postgres, folder.path());
    settings.limits.statementTimeout = 1;
    auto db = platform::db::Connection::openServer(settings);
    const auto frozenStatement = [&](const std::function<void()> &statement) {
        const pid_t server = pid_t(db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        ASSERT_EQ(::kill(server, SIGSTOP), 0);
        QElapsedTimer elapsed;
        elapsed.start();
        try {
            statement();
            ADD_FAILURE() << "a frozen server answered";
        } catch (const DbError &error) {
            EXPECT_EQ(error.kind(), DbError::Kind::ConnectionLost) << error.message().toStdString();
        }
        ::kill(server, SIGCONT);
        EXPECT_GE(elapsed.elapsed(), 5000) << "the server's own timeout has its chance first";
        EXPECT_LT(elapsed.elapsed(), 7500);
    };
    frozenStatement([&] { db->scalar(QStringLiteral("SELECT ?"), { 1 }); });
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ?"), { 2 }).toInt(), 2);

    {
        platform::db::Transaction transaction(*db);
        frozenStatement([&] { db->exec(QStringLiteral("SELECT 1")); });
        EXPECT_THROW(db->scalar(QStringLiteral("SELECT ?"), { 3 }), DbError) << "the transaction is gone";
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ?"), { 4 }).toInt(), 4);
}
