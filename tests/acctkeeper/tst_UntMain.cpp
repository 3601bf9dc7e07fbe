/*
 * Drives the service's main window and its dialogs with clicks and keys, then checks the result in
 * the master database, in the account set itself and in the files on disk. The pattern is the same
 * throughout: queue the answers for the coming prompts, register what to do inside the modal
 * dialog, and only then start the action that opens it. Answers are used in the order they were
 * queued, and the list of shown texts at the end proves which prompts came and in what order.
 * Account sets are created for real, so an open connection to one affects what the windows can do
 * with it.
 */
#include "PreviousBuildSet.h"
#include "ServiceTestSupport.h"

#include "acctkeeper/AccountCheck.h"
#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/LogModel.h"
#include "acctkeeper/UntMain.h"
#include "acctkeeper/UntNewAccount.h"
#include "acctkeeper/UntSetAccount.h"
#include "core/AccountSetConnection.h"
#include "core/GlobalSettings.h"
#include "platform/db/SchemaVersion.h"
#include "core/KvPanel.h"
#include "platform/security/PasswordHash.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace acctkeeper;
using acctkeeper_test::ServiceWindowTest;

namespace {

// Gives the tests a way to open an account set as a workstation would, and helpers that click
// entries by their text.
class ServiceMainWindowTest : public ServiceWindowTest
{
protected:
    // Opens a new connection each time and hands it to the caller, who decides how long the set is
    // in use. In a one-line use such as connect(name)->connection().exec(...) it closes at the end
    // of the statement, so it cannot block a later restore or delete. A set that no longer exists
    // makes it throw.
    std::unique_ptr<AccountSetConnection> connect(const QString &name)
    {
        std::unique_ptr<AccountSetConnection> connection;
        ConnectAccountSet(connection, settings(), master(), name);
        return connection;
    }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    static void clickTreeEntry(TFrmMain &main, const QString &caption)
    {
        // The search is recursive because the actions sit below the group entries, and a search of
        // the top level alone would miss them.
        const auto items = main.TreeViewConfig->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        const QRect rect = main.TreeViewConfig->visualItemRect(items.first());
        // Item views receive mouse events on their viewport, and visualItemRect is given in
        // viewport coordinates, so the click goes there and not to the tree itself.
        QTest::mouseClick(main.TreeViewConfig->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static void clickListItem(QListWidget *list, const QString &text)
    {
        // The text must match in full. Entries of the account list include the version, so callers
        // have to pass the name and the version together.
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }
};

} // namespace

TEST_P(ServiceMainWindowTest, CreateBackUpChangeRestoreAndDeleteThroughTheWindows)
{
    const QString name = newName("win");
    const QString setFolder = folder(QStringLiteral("sets"));
    TFrmMain main;
    main.show();
    EXPECT_TRUE(main.accountNames().isEmpty());
    // Page 1 is the resting page of the notebook. It changes to page 0 while the wizard is open
    // and must be back on 1 once an action ends, whether the action succeeded or not.
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);

    // Registered before RunAccountAction(2), because that call does not return until the wizard is
    // closed. Everything in this block runs while the call is still waiting.
    onModal<TFrmNewAccount>([&](TFrmNewAccount &w) {
        EXPECT_EQ(main.NotebookConfig->currentIndex(), 0);
        EXPECT_EQ(w.EditServer->text(), QLatin1String("10.1.2.3"));
        w.EditName->clear();
        QTest::keyClicks(w.EditName, name);
        // The folder prompt opened by the button takes its answer from the queue, so the answer
        // must be there before the click. The date further down works the same way.
        answer(setFolder);
        w.BtnPath->click();
        click(w.PanNext);
        w.BtnSign->click();
        // Choosing the sign also sets the currency name, which is why the set is later expected to
        // hold 美元 although nobody typed it.
        clickListItem(w.ListSign, QStringLiteral("$"));
        click(w.PanNext);
        QTest::keyClicks(w.EditPassword, QStringLiteral("pw1"));
        QTest::keyClicks(w.EditPasswordAgain, QStringLiteral("pw1"));
        click(w.PanNext);
        answer(QStringLiteral("2024-03-05"));
        w.BtnDate->click();
        click(w.PanNext);
        EXPECT_EQ(w.currentPage(), 4);
        QAbstractButton *wholesale = w.KindButtons->button(1);
        // The click lands 8 pixels from the left edge at half height. The centre of a wide button
        // could lie beyond its mark and caption, where a click may not count.
        QTest::mouseClick(wholesale, Qt::LeftButton, {}, QPoint(8, wholesale->height() / 2));
        click(w.PanFinish);
        EXPECT_FALSE(w.isVisible());
    });
    main.RunAccountAction(2);
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);
    EXPECT_EQ(main.accountNames(), QStringList{name});
    // The plain name is kept in the item's user data, because the visible text has the version
    // added to it.
    EXPECT_EQ(main.ListBoxAccount->currentItem()->data(Qt::UserRole).toString(), name);
    EXPECT_EQ(main.ListBoxAccount->currentItem()->text(),
              QStringLiteral("%1（版本 %2）").arg(name).arg(platform::db::SchemaVersion::buildVersion()))
        << "the list shows the version the set was made with";
    {
        // The inner block closes this connection before the backup, restore and delete steps. Left
        // open, it would make the later delete fail as "in use".
        auto set = connect(name);
        auto &db = set->connection();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT MoneyName || '/' || MoneySign || '/' || FirstDate FROM SysData")).toString(),
                  QStringLiteral("美元/$/2024-03-05"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT EnterpriseKind FROM SysData")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PeriodSet WHERE PeriodYear = 2024")).toInt(), 12);
        // Twelve periods for 2024 and twelve in all show that only the year of the picked date was
        // filled, not also the year of the date the wizard opened with.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PeriodSet")).toInt(), 12);
        // The password is stored as a hash, so it cannot be compared with the typed text and has
        // to go through the verifier.
        const QString hash = db.scalar(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'guanliyuan'"))
                                 .toString();
        EXPECT_TRUE(platform::security::verifyPassword(QStringLiteral("pw1"), hash));
    }
    EXPECT_EQ(findAccount(master(), name)->path, setFolder);

    // A quote, a semicolon and two dashes in the folder name would end or cut short a statement
    // that pasted the path in as bare text. The backup and the restore both have to get through
    // with this path.
    const QString backups = folder(QStringLiteral("bk it's; --"));
    const QString file = backupFilePath(backups, name, QDate::currentDate());
    answer(1);
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("备份帐套"));
        // The dialog opens with the set selected in the list and the backup folder from the
        // settings, so only the folder is replaced here.
        EXPECT_EQ(d.EditBackupName->text(), name);
        EXPECT_EQ(d.EditBackupPath->text(), dm().service().backupDir());
        d.EditBackupPath->setText(backups);
        click(d.PanOk);
    });
    main.RunAccountAction(4);
    EXPECT_TRUE(QFileInfo::exists(file));

    // Changed after the backup was taken, so the restore has something to undo. Without this the
    // check for 美元 would pass even if the restore did nothing.
    connect(name)->connection().exec(QStringLiteral("UPDATE SysData SET MoneyName = 'changed'"));

    // Two prompts follow, so two answers are queued in their order: the file for the file prompt,
    // then 1 for the success message.
    answer(file);
    answer(1);
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("恢复帐套"));
        EXPECT_EQ(d.EditRestoreName->text(), name);
        d.BtnRestoreFile->click();
        EXPECT_EQ(d.EditRestoreFile->text(), file);
        click(d.PanOk);
    });
    clickTreeEntry(main, QStringLiteral("恢复帐套"));
    // The action number stays set after the action has ended, so it shows that the click on the
    // tree entry led to action 5.
    EXPECT_EQ(main.runningAction(), 5);
    EXPECT_EQ(connect(name)->connection().scalar(QStringLiteral("SELECT MoneyName FROM SysData")).toString(),
              QStringLiteral("美元"));

    {
        // This connection plays a workstation that has the set open. The delete must then be
        // refused with both the list entry and the registry row kept. The end of the block closes
        // the connection, and the same delete succeeds afterwards.
        auto workstation = connect(name);
        answer(1);
        onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
            EXPECT_EQ(d.EditDeleteName->text(), name);
            click(d.PanOk);
        });
        main.RunAccountAction(3);
        EXPECT_EQ(main.accountNames(), QStringList{name});
        EXPECT_TRUE(findAccount(master(), name));
    }
    answer(1);
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
        // The name is entered in upper case to show that the set is found whatever the case of the
        // letters.
        d.EditDeleteName->setText(name.toUpper());
        click(d.PanOk);
    });
    main.RunAccountAction(3);
    EXPECT_TRUE(main.accountNames().isEmpty());
    EXPECT_FALSE(findAccount(master(), name));
    // The registry row was checked just before. This shows that the database of the set is gone as
    // well.
    EXPECT_THROW(connect(name), platform::db::DbError);
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);
    EXPECT_FALSE(FrmProgress()->isVisible());

    // Seven prompts for the seven answers queued: folder and date from the wizard, one for the
    // backup, file and result for the restore, and one for each delete. Creating a set therefore
    // ends without a message of its own.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("设置帐套备份目录"), GetTodayText(),
                                    QStringLiteral("帐套备份成功！"), QStringLiteral("恢复帐套"),
                                    QStringLiteral("帐套恢复成功！"), QStringLiteral("不能删除此帐套，此帐套正在使用！"),
                                    QStringLiteral("帐套删除成功！")}));
}

// The list shows each set's version; 升级 asks, backs the set up and brings
// it to the build's version.
TEST_P(ServiceMainWindowTest, TheListShowsVersionsAndUpgradesAnOlderSet)
{
    const QString name = newName("up");
    // Makes a set whose stored version is 0, so the list has something older than the build to
    // show.
    acctkeeper_test::makePreviousBuildSet(settings(), master(), input(name, folder(QStringLiteral("sets"))));
    TFrmMain main;
    main.show();
    const QString before = QStringLiteral("%1（版本 0）").arg(name);
    clickListItem(main.ListBoxAccount, before);
    // One answer agrees to the upgrade, the other closes the report. The question must name the
    // backup folder, since the set is saved there before it is changed.
    answer(1);
    answer(1);
    click(main.PanUpgrade);
    const int build = platform::db::SchemaVersion::buildVersion();
    EXPECT_EQ(main.ListBoxAccount->currentItem()->text(), QStringLiteral("%1（版本 %2）").arg(name).arg(build));
    EXPECT_EQ(main.accountNames(), QStringList{name});
    const QStringList messages = shown();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(dm().service().backupDir())) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("帐套【%1】已从版本 0 升级到版本 %2！").arg(name).arg(build)))
        << messages[1].toStdString();
    // Read from the set itself, because the list text alone would not prove that the database was
    // changed.
    EXPECT_EQ(platform::db::SchemaVersion::storedVersion(connect(name)->connection()), build);
}

namespace {

// Three 4 KiB blocks of the file overwritten, away from its header, as a
// failing disk leaves it.
void overwriteBlocks(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Whole blocks only. With the minimum of 8 the damaged blocks are 2, 4 and 6; with 40 they are
    // 10, 20 and 30. Block 0 holds the header and is not hit, so the file still looks like a
    // database when it is opened.
    const qint64 blocks = file.size() / 4096;
    // Fewer blocks could make two positions fall together or reach block 0: with 3 blocks the
    // result would be 0, 1 and 2.
    ASSERT_GE(blocks, 8);
    for (const qint64 block : { blocks / 4, blocks / 2, blocks * 3 / 4 }) {
        file.seek(block * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
}

QByteArray bytesOf(const QString &path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file. The caller
    // therefore first makes sure that the good backup exists.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A damaged file is found before it spreads: the check on demand names it,
// a backup is refused and the good backup stays, and a damaged backup is not
// restored over the set.
TEST_P(ServiceMainWindowTest, ADamagedFileIsCheckedRefusedForBackupAndNotRestored)
{
    if (!settings().isEmbedded())
        GTEST_SKIP() << "a server keeps its own checks";
    const QString name = newName("dm");
    createAccountSet(settings(), master(), input(name, folder(QStringLiteral("sets"))));
    const QString setFile = AccountSetConnection::sqliteFileOf(settings(), master(), name);
    const QString backups = folder(QStringLiteral("bk"));
    // The name is made from the set and the day, so the second backup in this test aims at the
    // same file. That is what puts the good backup at risk.
    const QString good = backupFilePath(backups, name, QDate::currentDate());
    TFrmMain main;
    main.show();
    const auto clickSet = [&] {
        clickListItem(main.ListBoxAccount,
                      QStringLiteral("%1（版本 %2）").arg(name).arg(platform::db::SchemaVersion::buildVersion()));
    };
    const auto backUp = [&] {
        onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
            d.EditBackupName->setText(name);
            d.EditBackupPath->setText(backups);
            click(d.PanOk);
        });
        main.RunAccountAction(4);
    };
    clickSet();
    answer(1);
    click(main.PanCheck);
    answer(1);
    backUp();
    ASSERT_TRUE(QFileInfo::exists(good));
    // Kept in memory while the set is still whole, to compare with the file after the refused
    // backup.
    const QByteArray goodBytes = bytesOf(good);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("帐套【%1】检查完毕，数据文件完好！").arg(name),
                                    QStringLiteral("帐套备份成功！")}));

    // A second copy of the good backup, damaged, to restore from.
    const QString damagedBackup = backups + QStringLiteral("/damaged.dat");
    // The copy is made before either file is damaged, so one good backup remains for the last
    // step.
    ASSERT_TRUE(QFile::copy(good, damagedBackup));
    overwriteBlocks(damagedBackup);
    overwriteBlocks(setFile);
    // Read after the damage. The set must keep exactly these bytes, which shows that the refused
    // restore did not touch it.
    const QByteArray damagedSet = bytesOf(setFile);

    clickSet();
    answer(1);
    click(main.PanCheck);
    // One answer is enough although today's backup file already exists. The damage is found before
    // the question about overwriting, so the refusal is the only prompt.
    answer(1);
    backUp();
    answer(1);
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
        d.EditRestoreName->setText(name);
        d.EditRestoreFile->setText(damagedBackup);
        click(d.PanOk);
    });
    main.RunAccountAction(5);
    // The first two messages belong to the check and the backup of the undamaged set and were
    // compared above.
    const QStringList messages = shown().mid(2);
    ASSERT_EQ(messages.size(), 3) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("帐套【%1】的数据文件已损坏，请用备份恢复！\n").arg(name)))
        << messages[0].toStdString();
    // The text must be longer than its fixed first line, so the findings have to follow it.
    EXPECT_GT(messages[0].size(), QStringLiteral("帐套【%1】的数据文件已损坏，请用备份恢复！\n").arg(name).size())
        << "the check's findings are listed";
    EXPECT_TRUE(messages[1].startsWith(
        QStringLiteral("帐套【%1】的数据文件已损坏，不能备份，原有的备份文件没有被覆盖！").arg(name)))
        << messages[1].toStdString();
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("备份文件 %1 已损坏，不能用它恢复，帐套保持原样！").arg(damagedBackup)))
        << messages[2].toStdString();
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole content of both files.
    EXPECT_TRUE(bytesOf(good) == goodBytes) << "the good backup stays";
    EXPECT_TRUE(bytesOf(setFile) == damagedSet) << "the set is not replaced";

    // The restore's own check refuses the damaged copy too, when asked directly.
    const auto account = findAccount(master(), name);
    // Called without the dialog, so a caller that skips the window is still stopped by an
    // exception and the set keeps its bytes.
    EXPECT_THROW(restoreAccountSet(settings(), master(), *account, damagedBackup), platform::AppError);
    EXPECT_TRUE(bytesOf(setFile) == damagedSet);
    // The good backup brings the set back whole.
    restoreAccountSet(settings(), master(), *account, good);
    // An empty result means that no damage was found.
    EXPECT_TRUE(accountSetDamage(settings(), master(), name).isEmpty());
}

TEST_P(ServiceMainWindowTest, SecondBackupOfTheDayAsksBeforeItReplacesTheFile)
{
    const QString name = newName("bk");
    createAccountSet(settings(), master(), input(name, folder(QStringLiteral("sets"))));
    TFrmMain main;
    main.show();
    const QString backups = folder(QStringLiteral("bk"));
    const auto backUp = [&] {
        onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
            d.EditBackupName->setText(name);
            d.EditBackupPath->setText(backups);
            click(d.PanOk);
        });
        main.RunAccountAction(4);
    };
    // The three runs need 1, 1 and 2 answers: the success message, then a refusal that ends the
    // run without another message, then consent followed by the success message. That makes the
    // four texts expected below.
    answer(1);
    backUp();
    answer(2); // "退出": the file stays as it is
    backUp();
    answer(1);
    answer(1);
    backUp();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("帐套备份成功！"), QStringLiteral("备份文件已存在是否覆盖？"),
                                    QStringLiteral("备份文件已存在是否覆盖？"), QStringLiteral("帐套备份成功！")}));
}

TEST_P(ServiceMainWindowTest, FailedRestoreIsReportedAndLeavesTheSet)
{
    const QString name = newName("rs");
    createAccountSet(settings(), master(), input(name, folder(QStringLiteral("sets"))));
    const QString junk = folder(QStringLiteral("bk")) + QStringLiteral("/") + name + QStringLiteral("_2024-03-05.dat");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file starts with the words of an SQLite header but has no pages behind them, so a look
    // at its first characters is not enough to refuse it.
    file.write("SQLite format 3 and nothing else");
    // Closed before the restore, so the bytes are on disk and the file is no longer held open.
    file.close();
    TFrmMain main;
    main.show();
    answer(1);
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
        d.EditRestoreName->setText(name);
        d.EditRestoreFile->setText(junk);
        click(d.PanOk);
    });
    main.RunAccountAction(5);
    // An embedded backup is checked before anything is replaced, and named.
    ASSERT_EQ(shown().size(), 1);
    if (settings().isEmbedded())
        EXPECT_TRUE(shown().first().startsWith(QStringLiteral("备份文件 %1 已损坏，不能用它恢复，帐套保持原样！").arg(junk)))
            << shown().first().toStdString();
    else
        EXPECT_EQ(shown().first(), QStringLiteral("帐套恢复失败！"));
    // The set must still open and hold the value it was created with, on both backends.
    EXPECT_EQ(connect(name)->connection().scalar(QStringLiteral("SELECT MoneyName FROM SysData")).toString(),
              QStringLiteral("美元"));
}

TEST_P(ServiceMainWindowTest, CancelledDialogRunsNothingAndGroupEntriesDoNothing)
{
    const QString name = newName("cx");
    createAccountSet(settings(), master(), input(name, folder(QStringLiteral("sets"))));
    TFrmMain main;
    main.show();
    EXPECT_EQ(main.accountNames(), QStringList{name});
    // No answer is queued, because a cancelled delete must not show a message. The empty list of
    // texts at the end confirms it.
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) { click(d.PanCancel); });
    main.RunAccountAction(3);
    EXPECT_TRUE(findAccount(master(), name));
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);

    // Sets the action number to a known value. The group entries must leave it at 1, whereas an
    // entry with an action would change it.
    main.RunAccountAction(1);
    for (const char *group : {"帐套管理", "日志浏览", "系统服务"}) {
        clickTreeEntry(main, QString::fromUtf8(group));
        EXPECT_EQ(main.runningAction(), 1) << group;
        EXPECT_EQ(main.NotebookConfig->currentIndex(), 1) << group;
    }
    EXPECT_TRUE(shown().isEmpty());
}

TEST_P(ServiceMainWindowTest, EscAsksBeforeTheProgramEnds)
{
    TFrmMain main;
    main.show();
    // The window is made active and the tree given the focus so that Esc arrives as it would from
    // a user, at a child widget and not at the window itself.
    QApplication::setActiveWindow(&main);
    main.TreeViewConfig->setFocus();
    // Answer 2 keeps the window open and answer 1 closes it. Esc and action 7 must ask the same
    // question, which is why the text is expected twice.
    answer(2);
    QTest::keyClick(main.TreeViewConfig, Qt::Key_Escape);
    EXPECT_TRUE(main.isVisible());
    answer(1);
    main.RunAccountAction(7);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("你真的要退出系统吗?"), QStringLiteral("你真的要退出系统吗?")}));
}

INSTANTIATE_ON_BOTH_BACKENDS(ServiceMainWindowTest);
