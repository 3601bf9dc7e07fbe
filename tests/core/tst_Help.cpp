#include "core/KvPanel.h"
#include "core/UntAbout.h"
#include "core/UntHelp.h"
#include "core/UntPrintProgress.h"

#include "platform/prompt/PromptSeam.h"

#include <QDir>
#include <QFile>
#include <QLabel>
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
    void SetUp() override
    {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        SetHelpUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        HelpFile = dir.path() + QStringLiteral("/Help/");
    }
    void TearDown() override
    {
        SetHelpUrlOpener([](const QUrl &) { return false; });
        HelpFile.clear();
        PromptSeam::reset();
    }
    void install(const QStringList &pages)
    {
        QDir().mkpath(HelpFile);
        for (const QString &page : pages) {
            QFile file(HelpFile + page);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QTemporaryDir dir;
    QList<QUrl> opened;
};

TEST_F(HelpTest, Requests_OpenTheirPage)
{
    install({ QStringLiteral("index.html"), QStringLiteral("709.html") });
    struct Case
    {
        int command;
        const char *data;
        const char *page;
        const char *fragment;
    };
    const Case cases[] = {
        { HelpContextCommand, "709", "709.html", "" },
        { HelpContextPopup, "709", "709.html", "" },
        { HelpContextCommand, "12", "index.html", "12" },
        { HelpKey, "进货单", "index.html", "进货单" },
        { 99, "", "index.html", "" },
    };
    for (const Case &c : cases) {
        opened.clear();
        EXPECT_TRUE(TUseHTMLHelp().ApplicationHelp(c.command, QString::fromUtf8(c.data)));
        ASSERT_EQ(opened.size(), 1) << c.command;
        EXPECT_EQ(opened.first().toLocalFile(), HelpFile + QString::fromLatin1(c.page)) << c.command;
        EXPECT_EQ(opened.first().fragment(), QString::fromUtf8(c.fragment)) << c.command;
    }
    opened.clear();
    EXPECT_TRUE(TUseHTMLHelp().ApplicationHelp(HelpQuit, QString()));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
}

TEST_F(HelpTest, NoHelpInstalled_SaysSo)
{
    PromptSeam::queueAnswer(1);
    HelpContext(709);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("没有安装帮助文件，无法显示帮助！") });
}

class AboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        about.show();
        about.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    }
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
    about.Timer1->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.turningAngle() > angle; }));
    EXPECT_DOUBLE_EQ(std::fmod(about.turningAngle() - angle, 0.25), 0.0);

    escape();
    EXPECT_FALSE(about.figureShown());
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.PanOk->isVisible());
    EXPECT_FALSE(about.Timer1->isActive());
    escape();
    EXPECT_FALSE(about.isVisible());
}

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
    delete FrmPrintProgress;
    FrmPrintProgress = nullptr;
}

} // namespace
