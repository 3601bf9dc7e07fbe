/*
 * Brings an account set from its stored schema version to that of the last upgrade step. The set
 * is opened, held alone and backed up, and only then do the scripts, the rebuilt views, the
 * derived rows and the new version number go in as one transaction. Any refusal or failure handled
 * on the way comes back as a message in the result. Log entries go to the master database after
 * the transaction has ended, so they do not depend on its outcome.
 */
#include "acctkeeper/AccountUpgrade.h"

#include "acctkeeper/AccountActions.h"
#include "core/AccountSetConnection.h"
#include "core/OperationLog.h"
#include "core/ParcelDrawReplay.h"
#include "platform/system/MachineInfo.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <exception>

namespace acctkeeper {

namespace version = platform::db::SchemaVersion;
using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// The work a step needs beyond its script, by step number.
std::function<void(Connection &)> workAfterStep(int number)
{
    if (number == 1)
        return [](Connection &db) { DeriveParcelDraws(db); };
    // An empty function means the script is all there is; upgradeAccountSet tests for it before
    // calling.
    return {};
}

// For "Main" at version 3 on 5 March 2024 the name is Main_2024-03-05_v3_before_upgrade.dat. A
// repeated attempt from the same version on the same day replaces the earlier copy.
QString upgradeBackupFile(const QString &folder, const QString &name, int from)
{
    // Its own name, so that no backup the administrator made is overwritten.
    return QDir(folder).filePath(QStringLiteral("%1_%2_v%3_before_upgrade.dat")
                                     .arg(name, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                                     .arg(from));
}

void logStep(Connection &master, const QString &account, const QString &content)
{
    const OperationLogRow row { account, QStringLiteral("acctkeeper"), platform::readMachineInfo().computerName,
        content };
    // The entry is opened and closed at once because it records something that has already
    // happened.
    const int id = BeginOperationLog(master, row, QDateTime::currentDateTime());
    EndOperationLog(master, id, QDateTime::currentDateTime());
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

std::vector<UpgradeStep> buildUpgradeSteps()
{
    std::vector<UpgradeStep> steps;
    for (const auto &step : version::upgradeSteps())
        steps.push_back({ step, workAfterStep(step.number) });
    return steps;
}

int accountSetVersion(const ServerSettings &settings, Connection &master, const QString &name)
{
    try {
        const auto account = AccountSetConnection::open(settings, master, name);
        return version::storedVersion(account->connection());
    } catch (const std::exception &) {
        // One set that cannot be opened or read gives -1 instead of an exception, so a caller
        // going through a list can carry on with the next.
        return -1;
    }
}

UpgradeResult upgradeAccountSet(const ServerSettings &settings, Connection &master, const RegisteredAccount &account,
                                const QString &backupFolder, const std::vector<UpgradeStep> &steps)
{
    // The last step is taken as the newest, so steps must be in ascending order of number. An
    // empty list gives 0.
    const int target = steps.empty() ? 0 : steps.back().step.number;
    std::unique_ptr<AccountSetConnection> set;
    try {
        set = AccountSetConnection::open(settings, master, account.name);
    } catch (const std::exception &error) {
        return { false, QStringLiteral("帐套【%1】无法打开，未升级：%2").arg(account.name, errorText(error)), {} };
    }
    Connection &db = set->connection();
    const int from = version::storedVersion(db);
    // With steps up to 3, a set at 3 is reported as current and one at 4 as newer than the
    // program; neither is touched.
    if (from >= target)
        return { false,
            from == target ? QStringLiteral("帐套【%1】已是最新版本（%2），无需升级！").arg(account.name).arg(from)
                           : QStringLiteral("帐套【%1】的数据版本（%2）比本程序（%3）新，不能升级！")
                                 .arg(account.name)
                                 .arg(from)
                                 .arg(target),
            {} };
    // Held before the backup is made, so no other workstation can change the set between the copy
    // and the upgrade. Each return below has to release it.
    if (!set->tryHoldAlone())
        return { false,
            QStringLiteral("其他工作站正在使用帐套【%1】，不能升级！\n正在使用本帐套的计算机：%2")
                .arg(account.name, set->otherHolders().join(QStringLiteral("、"))),
            {} };

    const QString backup = upgradeBackupFile(backupFolder, account.name, from);
    try {
        // Done before the transaction starts, so the copy holds the set at its old version.
        backupAccountSet(settings, master, account, backup);
    } catch (const std::exception &error) {
        set->releaseAlone();
        return { false, QStringLiteral("帐套【%1】备份失败，未升级：%2").arg(account.name, errorText(error)), {} };
    }

    QStringList done;
    // Declared outside the try block so that the handler can name the step that was running.
    QString current;
    try {
        platform::db::Transaction transaction(db);
        // Views go first because they can stand in the way of table changes; PostgreSQL, for one,
        // refuses to alter the type of a column that a view uses.
        version::dropViews(db);
        std::vector<const UpgradeStep *> run;
        for (const UpgradeStep &step : steps) {
            // A set at version 1 with steps 1, 2 and 3 runs only 2 and 3.
            if (step.step.number <= from)
                continue;
            current = step.step.name;
            db.execScript(step.step.script);
            // The pointers refer to elements of steps, which is not changed and outlives this
            // list.
            run.push_back(&step);
        }
        // Not a step, but a failure while the views are made again is reported under this name.
        current = QStringLiteral("views");
        version::recreateViews(db);
        // The derived rows are worked out on the build's tables and views.
        for (const UpgradeStep *step : run) {
            current = step->step.name;
            if (step->after)
                step->after(db);
            done << current;
        }
        // Written in the same transaction as the changes, so the stored version and the tables
        // cannot disagree after a failure.
        version::write(db, target);
        transaction.commit();
    } catch (const std::exception &error) {
        // The transaction object was destroyed on the way here without a commit. The steps in done
        // are therefore not logged, only the one that failed.
        set->releaseAlone();
        logStep(master, account.name, QStringLiteral("<升级失败>%1").arg(current));
        return { false,
            QStringLiteral("帐套【%1】升级步骤【%2】失败，帐套保持升级前的样子。\n升级前的备份在：%3\n%4")
                .arg(account.name, current, backup, errorText(error)),
            backup };
    }
    set->releaseAlone();
    // Logged only after the commit, so an entry for a step means that its changes were kept.
    for (const QString &step : done)
        logStep(master, account.name, QStringLiteral("<升级>%1").arg(step));
    return { true,
        QStringLiteral("帐套【%1】已从版本 %2 升级到版本 %3！\n升级前的备份在：%4")
            .arg(account.name)
            .arg(from)
            .arg(target)
            .arg(backup),
        backup };
}

} // namespace acctkeeper
