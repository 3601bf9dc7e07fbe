/*
 * Opens the administration windows through the main window's menu, first as the administrator and
 * then as an operator who lacks one right. The fixture registers the windows and shows a main
 * window on top of the administrator session. Since a modal window blocks the call that opened it,
 * a timer armed beforehand closes it from inside its own event loop and reports its name.
 */
#include "AdminFixture.h"

#include "admin/RegisterAdmin.h"
#include "core/MainMenuItems.h"
#include "core/UntMain.h"
#include "core/WindowRegistry.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

namespace {

class AdminMenuTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        RegisterAdminWindows();
        FrmMain = CreateMainWindow();
        FrmMain->show();
    }
    void TearDown() override
    {
        // The main window goes while the data module still exists; the base TearDown deletes that.
        delete FrmMain;
        FrmMain = nullptr;
        for (const QString &name : WindowRegistry::registeredClasses())
            WindowRegistry::unregisterWindow(name);
        AdminTest::TearDown();
    }

    // Closes the next modal window that comes up and tells its name.
    static std::shared_ptr<QString> closeNextModal()
    {
        // The name is shared because the timer writes it after this function has returned. It
        // stays empty if no dialog turns up.
        auto name = std::make_shared<QString>();
        auto *timer = new QTimer;
        auto elapsed = std::make_shared<QElapsedTimer>();
        elapsed->start();
        QObject::connect(timer, &QTimer::timeout, [timer, name, elapsed] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Polled every 10 ms. After 10,000 ms the timer stops and deletes itself even without
            // a dialog.
            if (dialog || elapsed->elapsed() > 10000) {
                timer->stop();
                timer->deleteLater();
                if (dialog) {
                    *name = dialog->objectName();
                    dialog->reject();
                }
            }
        });
        timer->start(10);
        return name;
    }
};

} // namespace

TEST_P(AdminMenuTest, TheSystemMenuOpensEveryAdministrationWindow)
{
    FrmMain->ApplyRightsToMenu();
    const struct
    {
        int menuNo;
        const char *window;
    } items[] = { { 1101, "FrmSysActive" }, { 1102, "FrmSysRebuild" }, { 1104, "FrmChangeInfo" },
        { 1105, "FrmChangePass" }, { 1106, "FrmChangeInfo" }, { 1107, "FrmSetParam" }, { 1108, "FrmSetSys" },
        { 1110, "FrmSetForm" }, { 1111, "FrmSetRange" } };
    for (const auto &item : items) {
        QAction *action = FrmMain->menuItem(item.menuNo);
        ASSERT_TRUE(action) << item.menuNo;
        EXPECT_TRUE(action->isEnabled()) << item.menuNo;
        // Must be armed before trigger(), which returns only once the modal window is closed.
        const auto opened = closeNextModal();
        action->trigger();
        EXPECT_EQ(*opened, QLatin1String(item.window)) << item.menuNo;
    }
}

TEST_P(AdminMenuTest, AnOperatorWithoutTheRightNeitherSeesNorOpensIt)
{
    addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw"));
    // Item 1202 in UserRange governs menu number 1102; the two numberings differ.
    dm().exec(QStringLiteral("UPDATE UserRange SET UseFlag = 0 WHERE UserCode = 'zhang' AND ItemCode = '1202'"));
    logIn(QStringLiteral("zhang"), QStringLiteral("张三"));
    EXPECT_FALSE(FrmMain->menuItem(1102)->isVisible());
    FrmMain->MiClick(1102);
    answer({ 1 });
    // The result is true even though the right is missing, so the refusal shows only in the prompt
    // text.
    EXPECT_TRUE(WindowRegistry::openWindow(QStringLiteral("TFrmSysRebuild")));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("您没有使用此功能的权限！") });
    EXPECT_TRUE(FrmMain->menuItem(1108)->isVisible());
}

INSTANTIATE_ON_BOTH_BACKENDS(AdminMenuTest);
