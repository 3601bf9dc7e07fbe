/*
 * Builds a complete program folder with its databases and takes them away again. The constructor
 * works in a fixed order: program files, ini file, master database, then the account set, which is
 * registered in that master. The settings and the creation input are kept, so that the set can be
 * made again later and the test can open its own connection to it. The destructor drops what lies
 * on a server. AddOperator works on such a connection and gives a test an operator with chosen
 * rights.
 */
#include "tests/app/RoadProgram.h"

#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/ServiceData.h"

#include "platform/db/DatabaseAdmin.h"
#include "platform/security/PasswordHash.h"

#include "tests/acctkeeper/PreviousBuildSet.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace road {

namespace {

namespace admin = platform::db::DatabaseAdmin;

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The rest of the path keeps its leading slash: from "/p/Images", the file
        // "/p/Images/a/b.bmp" goes to the target folder plus "/a/b.bmp".
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// The counter's receipts go to a file of the program folder: the machine's
// own serial port is no printer, and tests running at once would fight over it.
void writeIni(const QString &path, const platform::db::ServerSettings &settings, const QString &receiptFile)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[SetService]\r\nServerName=%1\r\nServerIp=\r\nuser=%2\r\npasswrod=%3\r\n"
                              "[SetColor]\r\nProjectFlag=0\r\n[SetFormType]\r\nFormType=A1B1C0D0\r\n"
                              "[SetReceipt]\r\nPort=%4\r\n")
                   .arg(settings.serverName, settings.user, settings.password, receiptFile)
                   .toUtf8());
}

} // namespace

RoadProgram::RoadProgram(platform::db::Backend backend)
    : m_settings(testing_support::testServerSettings(backend, QString()))
{
    for (const char *part : { "Images", "Sound", "Report", "Backup", "Help" })
        copyFolder(QStringLiteral(PROGRAM_DIR "/") + QLatin1String(part), folder() + QLatin1String(part));
    m_settings.dataDir = folder() + QStringLiteral("Data");
    QDir().mkpath(m_settings.dataDir);
    const QString receiptFile = folder() + QStringLiteral("receipt.txt");
    QFile receipt(receiptFile);
    EXPECT_TRUE(receipt.open(QIODevice::WriteOnly));
    receipt.close();
    writeIni(folder() + QStringLiteral("Marlex.ini"), m_settings, receiptFile);
    if (backend == platform::db::Backend::Postgres) {
        // The administrator's one-time "createdb master" on a new server.
        m_settings.masterName = testing_support::uniqueDatabaseName("roadmaster");
        admin::createEmptyDatabase(m_settings, m_settings.masterName);
    }

    acctkeeper::TDM service({}, m_settings);
    // ASSERT macros return from the function and cannot be used in a constructor, so a failure is
    // thrown and no half-built program reaches the test.
    if (acctkeeper::prepareService(service) != acctkeeper::StartupOutcome::Ready)
        throw std::runtime_error("the account-set service could not prepare the master database");
    // Databases on a Postgres server share one name space, so the name must be unique there.
    // Otherwise the set is made with this object's own Data folder, and a fixed name will do.
    m_accountSet = backend == platform::db::Backend::Postgres ? testing_support::uniqueDatabaseName("road")
                                                              : QStringLiteral("road");
    acctkeeper::NewAccountInput input;
    input.name = m_accountSet;
    input.folder = m_settings.dataDir;
    input.currencyName = QStringLiteral("人民币");
    input.currencySign = QStringLiteral("RMB");
    input.adminName = QStringLiteral("管理员");
    input.password = AdminPassword;
    input.passwordAgain = AdminPassword;
    // The year of today, so that the login date lies in a period.
    input.startDate = QStringLiteral("%1-01-01").arg(QDate::currentDate().year());
    // An empty answer means the input is accepted. The check needs the prepared master and comes
    // before anything is created.
    const QString problem = acctkeeper::newAccountProblem(input, service.master());
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    acctkeeper::createAccountSet(m_settings, service.master(), input);
    m_input = input;
}

void RoadProgram::remakeAsPreviousBuild()
{
    // Postgres refuses to drop a database that still has a session, so the test's own connection
    // goes first. A reference got from accountSet() earlier is dead after this.
    m_accountSetConnection.reset();
    const auto master = platform::db::Connection::openMaster(m_settings);
    const QString file = m_settings.isEmbedded() ? acctkeeper::newAccountSetFile(m_settings, m_input) : QString();
    admin::dropDatabase(m_settings, m_accountSet, file);
    acctkeeper::unregisterAccount(*master, m_accountSet);
    acctkeeper_test::makePreviousBuildSet(m_settings, *master, m_input);
}

RoadProgram::~RoadProgram()
{
    m_accountSetConnection.reset();
    // An embedded database needs no drop by name: its data folder lies in the temporary folder,
    // which goes with m_dir.
    if (m_settings.isEmbedded())
        return;
    // An exception leaving a destructor would end the process, so a failed drop is swallowed.
    try {
        admin::dropDatabase(m_settings, m_accountSet);
        admin::dropDatabase(m_settings, m_settings.masterName);
    } catch (const std::exception &) {
    }
}

platform::db::Connection &RoadProgram::accountSet()
{
    // Opened at the first call and then kept. The Path registered in the master replaces dataDir
    // in a copy of the settings, so m_settings stays as it was; an empty Path keeps the default
    // folder.
    if (!m_accountSetConnection) {
        const auto master = platform::db::Connection::openMaster(m_settings);
        const QString path
            = master->scalar(QStringLiteral("SELECT Path FROM Accinfo WHERE AccountName = ?"), { m_accountSet })
                  .toString();
        platform::db::ServerSettings where = m_settings;
        if (!path.isEmpty())
            where.dataDir = path;
        m_accountSetConnection = platform::db::Connection::openDatabase(where, m_accountSet);
    }
    return *m_accountSetConnection;
}

qint64 RoadProgram::errorLogSize() const
{
    return QFileInfo(folder() + QStringLiteral("Error.log")).size();
}

QString RoadProgram::errorLogTail(qint64 from) const
{
    QFile file(folder() + QStringLiteral("Error.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The offset is in bytes, as errorLogSize() gives it: with 120 noted earlier and 200 now, the
    // last 80 bytes are returned.
    file.seek(from);
    return QString::fromUtf8(file.readAll());
}

void AddOperator(platform::db::Connection &accountSet, const QString &code, const QString &name,
    const QString &password, const QList<int> &menuNumbers)
{
    accountSet.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, UserFlag, StopFlag, "
                                   "EnterpriseID, APassWord) VALUES (?, ?, 1, 0, 0, ?)"),
        { code, name, platform::security::hashPassword(password) });
    // The function rows are first copied with UseFlag 0, and the loop below turns on the given
    // numbers. A number without a copied row changes nothing, and an empty list leaves the
    // operator with no right turned on.
    accountSet.exec(
        QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo, ListFlag) "
                       "SELECT ?, ItemCode, ItemName, 0, MenuNo, 0 FROM ReGroup WHERE Flag2 = 0 OR Flag2 = 1"),
        { code });
    for (int number : menuNumbers)
        accountSet.exec(
            QStringLiteral("UPDATE UserRange SET UseFlag = 1 WHERE UserCode = ? AND MenuNo = ?"), { code, number });
}

} // namespace road
