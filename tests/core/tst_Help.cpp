/*
 * Exercises the help window, the About dialog and the wait notice through their real widgets, with
 * simulated clicks and keys. The help tests share the global HelpFile path and the window returned
 * by HelpWindow(), so their fixture points the path at a temporary folder and deletes the window
 * after each test. Pages are written first, a request opens one, and the viewer's address, title
 * and buttons are then checked. Message boxes go through PromptSeam in scripted mode, which lets a
 * test queue an answer and read back the texts shown.
 */
#include "core/KvPanel.h"
#include "core/UntAbout.h"
#include "core/UntHelp.h"
#include "core/UntPrintProgress.h"

#include "platform/help/HelpViewer.h"
#include "platform/prompt/PromptSeam.h"

#include <QDir>
#include <QFile>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using platform::PromptSeam;

namespace {

class HelpTest : public ::testing::Test
{
protected:
    // Only the path is set here; the folder does not exist until install() runs, so a test that
    // skips install() sees a machine without help. The trailing slash matters because page names
    // are appended to HelpFile directly.
    void SetUp() override
    {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        HelpFile = dir.path() + QStringLiteral("/Help/");
    }
    void TearDown() override
    {
        // The window is reached through a global function and would otherwise carry its page and
        // history into the next test. Deleting a null pointer is allowed, so a test that opened
        // nothing needs no check.
        delete HelpWindow();
        HelpFile.clear();
        PromptSeam::reset();
    }
    // Writes pages whose title is their file name.
    void install(const QStringList &pages)
    {
        QDir().mkpath(HelpFile);
        for (const QString &page : pages) {
            QFile file(HelpFile + page);
            // A failed ASSERT returns from install() only; the calling test goes on with the pages
            // written so far.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // One arg() call fills both %1 marks, so the title and the body show the file name.
            // Every page links to 709.html, which is where followFirstLink() leads from any of
            // them.
            file.write(QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p>"
                                      "<p><a href=\"709.html\">709</a></p></body></html>")
                           .arg(page)
                           .toUtf8());
        }
    }
    // Tab selects a page's first link, Enter follows it, as a reader does.
    static void followFirstLink(QTextBrowser *browser)
    {
        browser->setFocus();
        // The search for links starts at the cursor, so going back to the top makes Tab pick the
        // first link even after an earlier call selected one.
        browser->moveCursor(QTextCursor::Start);
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
    }
    // QUrl comparison includes the fragment, so a page equal to this one was also opened without a
    // fragment.
    QUrl page(const char *name) const { return QUrl::fromLocalFile(HelpFile + QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(HelpTest, Requests_ShowTheirPageInTheHelpWindow)
{
    install({ QStringLiteral("index.html"), QStringLiteral("709.html") });
    struct Case
    {
        int command;
        const char *data;
        const char *page;
        const char *fragment;
    };
    // A number with a page of its own opens that page: "709" gives 709.html. "12" has no 12.html
    // here, so the index opens at fragment 12, and a keyword likewise becomes a fragment of the
    // index. An unknown command with empty data opens the plain index.
    const Case cases[] = {
        { HelpContextCommand, "709", "709.html", "" },
        { HelpContextPopup, "709", "709.html", "" },
        { HelpContextCommand, "12", "index.html", "12" },
        { HelpKey, "进货单", "index.html", "进货单" },
        { 99, "", "index.html", "" },
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(TUseHTMLHelp().ApplicationHelp(c.command, QString::fromUtf8(c.data)));
        ASSERT_NE(HelpWindow(), nullptr) << c.command;
        EXPECT_TRUE(HelpWindow()->isVisible()) << c.command;
        // toLocalFile() leaves the fragment out, which is why the next line checks it separately.
        EXPECT_EQ(HelpWindow()->currentPage().toLocalFile(), HelpFile + QString::fromLatin1(c.page)) << c.command;
        EXPECT_EQ(HelpWindow()->currentPage().fragment(), QString::fromUtf8(c.fragment)) << c.command;
        EXPECT_EQ(HelpWindow()->pageTitle(), QString::fromLatin1(c.page)) << c.command;
    }
    // The index pane keeps the plain index address even though some requests above opened the
    // index with a fragment on the page side.
    EXPECT_EQ(HelpWindow()->Index->source(), page("index.html"));
    EXPECT_TRUE(TUseHTMLHelp().ApplicationHelp(HelpQuit, QString()));
    EXPECT_FALSE(HelpWindow()->isVisible());
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
}

TEST_F(HelpTest, LinksOfThePageAndOfTheIndexOpenInTheWindowAndBackReturns)
{
    install({ QStringLiteral("index.html"), QStringLiteral("709.html"), QStringLiteral("710.html") });
    HelpContext(710);
    platform::HelpViewer *viewer = HelpWindow();
    ASSERT_NE(viewer, nullptr);
    // The first page opened has nothing before it, so Back becomes usable only after a link is
    // followed.
    EXPECT_FALSE(viewer->BtnBack->isEnabled());
    followFirstLink(viewer->Page);
    EXPECT_EQ(viewer->currentPage(), page("709.html"));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("709.html"));
    ASSERT_TRUE(viewer->BtnBack->isEnabled());
    viewer->BtnBack->click();
    EXPECT_EQ(viewer->currentPage(), page("710.html"));
    // The index opens its links on the page side and stays the index.
    followFirstLink(viewer->Index);
    EXPECT_EQ(viewer->currentPage(), page("709.html"));
    EXPECT_EQ(viewer->Index->source(), page("index.html"));
    viewer->BtnContents->click();
    EXPECT_EQ(viewer->currentPage(), page("index.html"));
}

// F1 clicks the window's help button like Alt+H; a window without one
// answers with the context it was given; other windows leave F1 alone.
TEST_F(HelpTest, FOne_AsksTheWindowsHelp)
{
    install({ QStringLiteral("index.html"), QStringLiteral("709.html"), QStringLiteral("710.html") });
    InstallHelpKey();
    int clicks = 0;
    QDialog withButton;
    auto *help = new TKvPanel(QStringLiteral("帮 助(&H)"), &withButton);
    auto *edit = new QLineEdit(&withButton);
    // The lambda changes a local by reference. clicks is declared before the dialog that owns the
    // button, so it outlives every possible click.
    QObject::connect(help, &QPushButton::clicked, [&] {
        ++clicks;
        HelpContext(709);
    });
    withButton.show();
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(clicks, 1);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->currentPage(), page("709.html"));
    // Closing only hides the window; it must be hidden here so that the check after the next F1
    // can tell whether that key opened it again.
    HelpWindow()->close();

    help->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(HelpWindow()->isVisible());

    // The button is still disabled, so this F1 is answered from the context number 710 instead of
    // a click.
    SetWindowHelpContext(&withButton, 710);
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_TRUE(HelpWindow()->isVisible());
    EXPECT_EQ(HelpWindow()->currentPage(), page("710.html"));
}

TEST_F(HelpTest, NoHelpInstalled_SaysSo)
{
    // install() is not called, so no page can be found. The answer is queued before the request
    // because the message appears during the call.
    PromptSeam::queueAnswer(1);
    HelpContext(709);
    EXPECT_TRUE(!HelpWindow() || !HelpWindow()->isVisible());
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("没有安装帮助文件，无法显示帮助！") });
}

class AboutTest : public ::testing::Test
{
protected:
    // The dialog must be the active window before Alt shortcuts are sent to it. If activation
    // fails, the ASSERT keeps the test body from running.
    void SetUp() override
    {
        about.show();
        about.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    }
    // Takes capital letters A to Z only, since the key is computed as an offset from Key_A: 'V' is
    // 21 places on and gives Key_V. The focus is looked up again for each letter because a key may
    // move it.
    void altKeys(const char *letters)
    {
        for (const char *c = letters; *c; ++c)
            QTest::keyClick(about.focusWidget() ? about.focusWidget() : &about,
                static_cast<Qt::Key>(Qt::Key_A + (*c - 'A')), Qt::AltModifier);
    }
    void escape() { QTest::keyClick(about.focusWidget() ? about.focusWidget() : &about, Qt::Key_Escape); }

    TFrmAbout about;
};

TEST_F(AboutTest, ShowsTitleAndMemory)
{
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于Veltaro医药版管理软件 V1.0"));
    EXPECT_EQ(about.LabTitle->text(), QStringLiteral("Veltaro医药版管理软件 V1.0"));
    EXPECT_GT(PhysicalMemoryKb(), 0);
    EXPECT_EQ(about.LabMemory->text(), QStringLiteral("Windows 可用物理内存： %1 KB").arg(PhysicalMemoryKb()));
    EXPECT_EQ(about.PanOk->text(), QStringLiteral("确定(&O)"));
}

TEST_F(AboutTest, HiddenFigure_ShowsAfterTheSequenceAndEscapeReturns)
{
    altKeys("VLT");
    ASSERT_TRUE(about.figureShown());
    EXPECT_FALSE(about.PanOk->isVisible());
    EXPECT_TRUE(about.Timer1->isActive());
    const double angle = about.turningAngle();
    // A one millisecond interval shortens the wait; qWaitFor() runs the event loop so the timer
    // can fire.
    about.Timer1->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.turningAngle() > angle; }));
    // Several ticks may pass before the check, so only whole steps are required: three ticks add
    // 0.75, with remainder 0. 0.25 is exact in binary, so the remainder can be compared with zero.
    EXPECT_DOUBLE_EQ(std::fmod(about.turningAngle() - angle, 0.25), 0.0);

    // The first Escape only puts the figure away and stops its timer; the second one closes the
    // dialog.
    escape();
    EXPECT_FALSE(about.figureShown());
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.PanOk->isVisible());
    EXPECT_FALSE(about.Timer1->isActive());
    escape();
    EXPECT_FALSE(about.isVisible());
}

// The stray letter is not merely skipped: the full sequence typed afterwards on the same dialog
// does not show the figure either.
TEST_F(AboutTest, HiddenFigure_AStrayLetterKeepsItHidden)
{
    altKeys("VXLT");
    EXPECT_FALSE(about.figureShown());
    altKeys("VLT");
    EXPECT_FALSE(about.figureShown());
}

TEST_F(AboutTest, AltO_Closes)
{
    QTest::keyClick(about.focusWidget() ? about.focusWidget() : &about, Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(WaitNotice, ShowsTheTextAndDisablesTheOwnerWhileTheWorkRuns)
{
    QWidget owner;
    owner.show();
    {
        // The notice works by scope: its constructor shows the form and disables the owner, and
        // leaving the block undoes both.
        TWaitNotice notice(&owner, QStringLiteral("正在查询，请稍等..."));
        ASSERT_NE(FrmPrintProgress, nullptr);
        EXPECT_TRUE(FrmPrintProgress->isVisible());
        EXPECT_EQ(FrmPrintProgress->windowTitle(), QStringLiteral("系统提示"));
        EXPECT_EQ(FrmPrintProgress->LabHint->text(), QStringLiteral("正在查询，请稍等..."));
        EXPECT_EQ(FrmPrintProgress->pos(), QPoint(280, 260));
        EXPECT_TRUE(FrmPrintProgress->Animate1->running());
        EXPECT_FALSE(owner.isEnabled());
    }
    EXPECT_FALSE(FrmPrintProgress->isVisible());
    EXPECT_FALSE(FrmPrintProgress->Animate1->running());
    EXPECT_TRUE(owner.isEnabled());
    // The form outlives the notice, hidden. It is deleted here and the global pointer cleared so
    // that nothing later uses a dead window.
    delete FrmPrintProgress;
    FrmPrintProgress = nullptr;
}

} // namespace
