/*
 * Checks how a broken database file is reported, using a master database kept as a file in a
 * temporary folder. The helpers build the settings, overwrite parts of the file and turn a failed
 * opening into its error kind. Damage may show at opening or only when a statement reaches the bad
 * pages; either way the error has to name the database and must differ from the one for a missing
 * file.
 */
#include "platform/db/DatabaseAdmin.h"
#include "tests/fixtures/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace testing_support;
using platform::db::DbError;

namespace {

// Copies the folder's path only. The QTemporaryDir has to outlive the use of the settings, since
// it deletes the folder when it is destroyed.
ServerSettings embeddedIn(const QTemporaryDir &folder)
{
    ServerSettings settings;
    settings.serverName = QStringLiteral("(local)");
    settings.dataDir = folder.path();
    return settings;
}

// ReadWrite creates a missing file and does not truncate an existing one, so bytes outside the
// written range stay. The damage test depends on this to keep the start of the file.
void writeFile(const QString &path, const QByteArray &bytes, qint64 at = 0)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(at);
    file.write(bytes);
}

DbError::Kind openingFails(const ServerSettings &settings)
{
    try {
        platform::db::Connection::openMaster(settings);
    } catch (const DbError &error) {
        if (error.kind() == DbError::Kind::Damaged)
            EXPECT_EQ(error.databaseName(), settings.masterName);
        return error.kind();
    }
    // FAIL cannot be used in a function that returns a value, so the failure is recorded here and
    // some kind is returned.
    ADD_FAILURE() << "a damaged file opened";
    return DbError::Kind::Other;
}

} // namespace

// The same path goes through three states: an empty file, 8192 bytes of noise, and no file. The
// first two count as damaged; only the last is missing.
TEST(DamagedFile, GarbageOrEmptyFileIsDamagedNotMissing)
{
    QTemporaryDir folder;
    const ServerSettings settings = embeddedIn(folder);
    writeFile(settings.masterFile(), QByteArray());
    EXPECT_EQ(openingFails(settings), DbError::Kind::Damaged);
    writeFile(settings.masterFile(), QByteArray(8192, 'x'));
    EXPECT_EQ(openingFails(settings), DbError::Kind::Damaged);
    QFile::remove(settings.masterFile());
    EXPECT_EQ(openingFails(settings), DbError::Kind::Missing);
}

TEST(DamagedFile, NewFilesAreNeverEmpty)
{
    QTemporaryDir folder;
    const ServerSettings settings = embeddedIn(folder);
    platform::db::DatabaseAdmin::createMasterIfMissing(settings);
    EXPECT_GT(QFile(settings.masterFile()).size(), 0);
    EXPECT_NO_THROW(platform::db::Connection::openMaster(settings));
}

// A file damaged behind the program's back: the first statement that reads
// the damaged pages says so, naming the database.
TEST(DamagedFile, StatementOnDamagedPagesReportsDamage)
{
    QTemporaryDir folder;
    const ServerSettings settings = embeddedIn(folder);
    platform::db::DatabaseAdmin::createMasterIfMissing(settings);
    {
        // The inner scope closes this connection before the file is overwritten.
        auto db = platform::db::Connection::openMaster(settings);
        db->exec(QStringLiteral("CREATE TABLE Probe (Code VARCHAR(10), Note VARCHAR(200))"));
        // 200 rows of about 150 characters come to some 30,000 bytes, well past the first 4096, so
        // the table has pages in the part that is overwritten.
        for (int i = 0; i < 200; ++i)
            db->exec(QStringLiteral("INSERT INTO Probe (Code, Note) VALUES (?, ?)"),
                     {QString::number(i), QString(150, QLatin1Char('n'))});
    }
    // The schema page stays; the table's pages become noise.
    writeFile(settings.masterFile(), QByteArray(QFile(settings.masterFile()).size() - 4096, '\xA5'), 4096);
    // Opening still has to succeed, because the first 4096 bytes were left as they were.
    auto db = platform::db::Connection::openMaster(settings);
    try {
        // The condition on Note makes the statement read the table's own rows, and those lie in
        // the overwritten pages.
        db->select(QStringLiteral("SELECT Code FROM Probe WHERE Note <> ?"), {QString()});
        FAIL() << "damaged pages were read";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Damaged) << error.message().toStdString();
        EXPECT_EQ(error.databaseName(), settings.masterName);
    }
}
