#pragma once

// What the database benchmarks share: their scratch account set, their skip
// without a server and their run. Header-only so that each benchmark stays
// one source file.

#include "platform/db/DatabaseAdmin.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

// A fresh account set named prefix_<pid>, on SQLite in a temporary folder or
// on the PostgreSQL server RUVA_TEST_PGHOST names; dropped at the end.
struct ScratchAccountSet
{
    QTemporaryDir folder;
    platform::db::ServerSettings settings;
    QString name;
    std::unique_ptr<platform::db::Connection> db;

    ScratchAccountSet(const QString &prefix, bool postgres)
        : name(QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid()))
    {
        settings.dataDir = folder.path();
        if (postgres) {
            settings.serverName = qEnvironmentVariable("RUVA_TEST_PGHOST") + QLatin1Char(':')
                + qEnvironmentVariable("RUVA_TEST_PGPORT", QStringLiteral("5432"));
            settings.user = qEnvironmentVariable("RUVA_TEST_PGUSER", QStringLiteral("postgres"));
        } else {
            settings.serverName = QStringLiteral("(local)");
        }
        platform::db::DatabaseAdmin::createAccountSet(settings, name);
        db = platform::db::Connection::openDatabase(settings, name);
    }

    ~ScratchAccountSet()
    {
        db.reset();
        platform::db::DatabaseAdmin::dropDatabase(settings, name);
    }

    ScratchAccountSet(const ScratchAccountSet &) = delete;
    ScratchAccountSet &operator=(const ScratchAccountSet &) = delete;
};

// True, with the run marked skipped, when a PostgreSQL run has no server.
inline bool SkipWithoutServer(benchmark::State &state, bool postgres)
{
    if (!postgres || !qEnvironmentVariable("RUVA_TEST_PGHOST").isEmpty())
        return false;
    state.SkipWithError("no PostgreSQL server (RUVA_TEST_PGHOST)");
    return true;
}

// The benchmarks named on the command line, under a core application.
inline int RunBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
