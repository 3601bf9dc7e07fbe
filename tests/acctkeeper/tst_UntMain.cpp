#include "ServiceTestSupport.h"

#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/LogModel.h"
#include "acctkeeper/UntMain.h"
#include "acctkeeper/UntNewAccount.h"
#include "acctkeeper/UntSetAccount.h"
#include "core/AccountSetConnection.h"
#include "core/GlobalSettings.h"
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

class ServiceMainWindowTest : public ServiceWindowTest
{
protected:
    std::unique_ptr<AccountSetConnection> connect(const QString &name)
    {
        std::unique_ptr<AccountSetConnection> connection;
        ConnectAccountSet(connection, settings(), master(), name);
        return connection;
    }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    static void clickTreeEntry(TFrmMain &main, const QString &caption)
    {
        const auto items = main.TreeViewConfig->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        const QRect rect = main.TreeViewConfig->visualItemRect(items.first());
        QTest::mouseClick(main.TreeViewConfig->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static void clickListItem(QListWidget *list, const QString &text)
    {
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
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);

    onModal<TFrmNewAccount>([&](TFrmNewAccount &w) {
        EXPECT_EQ(main.NotebookConfig->currentIndex(), 0);
        EXPECT_EQ(w.EditServer->text(), QLatin1String("10.1.2.3"));
        w.EditName->clear();
        QTest::keyClicks(w.EditName, name);
        answer(setFolder);
        w.BtnPath->click();
        click(w.PanNext);
        w.BtnSign->click();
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
        QTest::mouseClick(wholesale, Qt::LeftButton, {}, QPoint(8, wholesale->height() / 2));
        click(w.PanFinish);
        EXPECT_FALSE(w.isVisible());
    });
    main.RunAccountAction(2);
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);
    EXPECT_EQ(main.accountNames(), QStringList{name});
    EXPECT_EQ(main.ListBoxAccount->currentItem()->text(), name);
    {
        auto set = connect(name);
        auto &db = set->connection();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT MoneyName || '/' || MoneySign || '/' || FirstDate FROM SysData")).toString(),
                  QStringLiteral("美元/$/2024-03-05"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT EnterpriseKind FROM SysData")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PeriodSet WHERE PeriodYear = 2024")).toInt(), 12);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PeriodSet")).toInt(), 12);
        const QString hash = db.scalar(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'guanliyuan'"))
                                 .toString();
        EXPECT_TRUE(platform::security::verifyPassword(QStringLiteral("pw1"), hash));
    }
    EXPECT_EQ(findAccount(master(), name)->path, setFolder);

    const QString backups = folder(QStringLiteral("bk it's; --"));
    const QString file = backupFilePath(backups, name, QDate::currentDate());
    answer(1);
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("备份帐套"));
        EXPECT_EQ(d.EditBackupName->text(), name);
        EXPECT_EQ(d.EditBackupPath->text(), dm().service().backupDir());
        d.EditBackupPath->setText(backups);
        click(d.PanOk);
    });
    main.RunAccountAction(4);
    EXPECT_TRUE(QFileInfo::exists(file));

    connect(name)->connection().exec(QStringLiteral("UPDATE SysData SET MoneyName = 'changed'"));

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
    EXPECT_EQ(main.runningAction(), 5);
    EXPECT_EQ(connect(name)->connection().scalar(QStringLiteral("SELECT MoneyName FROM SysData")).toString(),
              QStringLiteral("美元"));

    {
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
        d.EditDeleteName->setText(name.toUpper());
        click(d.PanOk);
    });
    main.RunAccountAction(3);
    EXPECT_TRUE(main.accountNames().isEmpty());
    EXPECT_FALSE(findAccount(master(), name));
    EXPECT_THROW(connect(name), platform::db::DbError);
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);
    EXPECT_FALSE(FrmProgress()->isVisible());

    EXPECT_EQ(shown(), (QStringList{QStringLiteral("设置帐套备份目录"), GetTodayText(),
                                    QStringLiteral("帐套备份成功！"), QStringLiteral("恢复帐套"),
                                    QStringLiteral("帐套恢复成功！"), QStringLiteral("不能删除此帐套，此帐套正在使用！"),
                                    QStringLiteral("帐套删除成功！")}));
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
    file.write("SQLite format 3 and nothing else");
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
    EXPECT_EQ(shown(), QStringList{QStringLiteral("帐套恢复失败！")});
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
    onModal<TFrmSetAccount>([&](TFrmSetAccount &d) { click(d.PanCancel); });
    main.RunAccountAction(3);
    EXPECT_TRUE(findAccount(master(), name));
    EXPECT_EQ(main.NotebookConfig->currentIndex(), 1);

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
    QApplication::setActiveWindow(&main);
    main.TreeViewConfig->setFocus();
    answer(2);
    QTest::keyClick(main.TreeViewConfig, Qt::Key_Escape);
    EXPECT_TRUE(main.isVisible());
    answer(1);
    main.RunAccountAction(7);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("你真的要退出系统吗?"), QStringLiteral("你真的要退出系统吗?")}));
}

INSTANTIATE_ON_BOTH_BACKENDS(ServiceMainWindowTest);
