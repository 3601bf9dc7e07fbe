/*
 * Shows the login and the main window, then checks two things on each: that the captions fit their
 * labels and that the picture has enough colours. The login comes first, on a connected account
 * set without a session; the main window needs the state that loginAs leaves. The main window is
 * drawn twice, before and after a category is chosen, because the labels of a hidden page are not
 * checked.
 */
#include "core/UntChooseAccount.h"
#include "core/UntMain.h"
#include "tests/core/tst_MainFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>

namespace {

// The login and the main window rendered to PNG files beside the test
// program ("screens/"), for a look at the finished windows.
class MainScreensTest : public CoreWindowTest
{
protected:
    static QString screenFile(const QString &name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
        // mkpath also succeeds when the folder exists, so repeated runs write over the same
        // pictures.
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name + QStringLiteral(".png");
    }
    // Saves the window and checks that it shows more than a plain surface.
    static void saveAndCheck(QWidget &window, const QString &name)
    {
        const QImage image = window.grab().toImage();
        ASSERT_TRUE(image.save(screenFile(name)));
        QSet<QRgb> colours;
        // Every third pixel in both directions is enough for the count: a picture of 800 by 600
        // gives 267 * 200 = 53400 samples. At least 21 different colours must be among them.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20) << name.toStdString() << " looks empty";
    }
    // No label shows a text wider than itself.
    static void expectNoClippedCaption(QWidget &window)
    {
        for (QLabel *label : window.findChildren<QLabel *>()) {
            // Labels on hidden pages and empty labels are passed over, and a label with word wrap
            // may hold a text longer than its width.
            if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap())
                continue;
            // The "&" only marks the shortcut key and is not drawn, so it must not count. text()
            // returns a copy, so the label keeps its caption. One pixel of tolerance is left.
            const int needed = label->fontMetrics().horizontalAdvance(label->text().remove(QLatin1Char('&')));
            EXPECT_LE(needed, label->width() + 1) << label->objectName().toStdString() << " "
                                                  << label->text().toStdString();
        }
    }
};

} // namespace

TEST_P(MainScreensTest, LoginAndMainWindowRenderWithReadableCaptions)
{
    if (GetParam() != testing_support::Backend::Sqlite)
        GTEST_SKIP() << "the pictures do not depend on the backend";
    connectTestSet();
    {
        // The block ends the login window before the session is set and the main window is
        // created.
        TFrmLogin login;
        showActive(&login);
        login.EdtUserEnter();
        login.EdtUser->setText(QStringLiteral("guanliyuan"));
        login.EdtUserExit();
        expectNoClippedCaption(login);
        saveAndCheck(login, QStringLiteral("login"));
    }
    loginAs(QStringLiteral("guanliyuan"), QStringLiteral("管理员"));
    TFrmMain *main = CreateMainWindow();
    showActive(main);
    expectNoClippedCaption(*main);
    saveAndCheck(*main, QStringLiteral("main"));
    main->findChild<QLabel *>(QStringLiteral("Image3"))->setProperty("dummy", 0);
    // Only the release of the button is sent, without a press before it. sendEvent returns after
    // the event is handled, so the page can be checked directly.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(main->findChild<QLabel *>(QStringLiteral("Image3")), &press);
    EXPECT_TRUE(main->Notebook1->isVisibleTo(main));
    EXPECT_EQ(main->Notebook1->currentIndex(), 1);
    expectNoClippedCaption(*main);
    saveAndCheck(*main, QStringLiteral("main-purchase"));
    delete main;
}

INSTANTIATE_ON_BOTH_BACKENDS(MainScreensTest);
