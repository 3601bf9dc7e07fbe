/*
 * Starts several copies of the test program at once, lets each make scratch tables from one
 * template, and checks that no name came up twice. The worker test creates the tables and prints
 * each name as a "made" line; the parent test collects those lines from its workers into one set
 * and looks each name up in the database.
 */
#include "core/TempTable.h"
#include "tests/fixtures/WorkerProcess.h"

#include <QSet>

#include <cstdio>

using namespace testing_support;

namespace {

constexpr int TablesPerProgram = 60;
const QString Template
    = QStringLiteral("CREATE TABLE PosOrder (PreFix VARCHAR(20) NOT NULL, OrderLinkNo INTEGER NOT NULL, "
                     "CONSTRAINT PK_PosOrder PRIMARY KEY (PreFix, OrderLinkNo))");

class ScratchTablesTest : public DatabaseTest
{
};

} // namespace

// Started by the test below as a separate program on the same computer.
TEST(ScratchTableWorker, CreatesScratchTablesWhenStartedByAProcessTest)
{
    if (!runsAsWorker())
        GTEST_SKIP() << "runs only as a worker process of ScratchTablesTest";
    auto db = openWorkerAccountSet();
    for (int i = 0; i < TablesPerProgram; ++i) {
        QString name;
        CreateTempTable(*db, QStringLiteral("PosOrder"), Template, name, QStringLiteral("PC07"));
        std::printf("made %s\n", name.toUtf8().constData());
        std::fflush(stdout);
    }
}

// Programs on one computer making scratch tables of one kind in the same
// seconds each get tables of their own.
TEST_P(ScratchTablesTest, ProgramsOnOneComputerNeverShareAScratchName)
{
    constexpr int Programs = 4;
    std::vector<std::unique_ptr<QProcess>> programs;
    // The programs are started before any output is collected, so that their runs overlap.
    for (int i = 0; i < Programs; ++i)
        programs.push_back(startWorker(QStringLiteral("ScratchTableWorker.*"), workerEnvironment(testDb(), db())));
    QSet<QString> names;
    for (const auto &program : programs) {
        const QByteArrayList made = finishedWorkerLines(*program, "made ");
        EXPECT_EQ(made.size(), TablesPerProgram);
        for (const QByteArray &name : made)
            names.insert(QString::fromUtf8(name));
    }
    // A set drops duplicates: 4 programs with 60 tables each give 240 names only if none repeats.
    EXPECT_EQ(names.size(), Programs * TablesPerProgram);
    for (const QString &name : names)
        EXPECT_TRUE(db().tableExists(name)) << name.toStdString();
}

INSTANTIATE_ON_BOTH_BACKENDS(ScratchTablesTest);
