/*
 * Drives the preview window with clicks, key presses and zoom choices, and checks the page shown,
 * the button states and the PDFs it writes. Most tests use Preview, which opens a three-page
 * document with prompts in scripted mode, so an answer must be queued before the action that asks
 * for it. Widgets are found by object name, which ties these tests to the names set in the window.
 * Saved and printed files are read back with outside tools.
 */
#include "platform/prompt/PromptSeam.h"
#include "platform/report/Engine.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/TemplateFile.h"
#include "tst_ReportSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Seven rows, three to an A5 page: three pages.
PreparedDocument sevenRows()
{
    // The rows and the report are gone when this function returns, so the prepared document has to
    // stand on its own.
    MemoryDataSource rows({QStringLiteral("Name")});
    for (int i = 1; i <= 7; ++i)
        rows.addRow({QStringLiteral("第%1行").arg(i)});
    // A5 is 210 mm high, which leaves 190 mm between the margins: three bands of 60 mm fit, a
    // fourth does not. The seven rows split 3 + 3 + 1.
    Report report(readTemplate(QStringLiteral(R"(report-template 1
title "预览"
paper A5 portrait
margins 10 10 10 10
band master-data 60
  source "Rows"
  text "Name"
    at 0 0 100 10
    content "[Rows.Name]"
)")));
    report.bind(QStringLiteral("Rows"), &rows);
    return report.prepare();
}

struct Preview
{
    PreviewWindow window{sevenRows()};

    Preview()
    {
        // The reset drops what an earlier test left behind, and scripted mode is on before the
        // window is shown or any button is clicked.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        window.show();
    }
    // Scripted mode is switched on again after the reset, so that a later test does not open a
    // real dialog and wait for a user.
    ~Preview() { platform::PromptSeam::reset(); platform::PromptSeam::setScripted(true); }

    // findChild() gives null for an unknown name and the callers use the result directly, so the
    // name must match the window's exactly.
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); }
    QString pageLabel() { return window.findChild<QLabel *>(QStringLiteral("PageLabel"))->text(); }
    // Measures the rendered page, not the label, which a layout may stretch beyond its picture.
    QSize pageSize() { return window.findChild<QLabel *>(QStringLiteral("Page"))->pixmap().size(); }
    // A caption that is not in the list ends this helper but not the calling test, since ASSERT_GE
    // only returns from the function it stands in.
    void chooseZoom(const QString &caption)
    {
        auto *zoom = window.findChild<QComboBox *>(QStringLiteral("Zoom"));
        const int index = zoom->findText(caption);
        ASSERT_GE(index, 0);
        zoom->setCurrentIndex(index);
        // Qt emits activated() only for a choice made by the user, so setCurrentIndex() alone
        // would not send it.
        emit zoom->activated(index);
    }
};

} // namespace

TEST(ReportPreview, ButtonsAndKeysTurnThePages)
{
    Preview p;
    ASSERT_EQ(p.window.pageCount(), 3);
    EXPECT_EQ(p.pageLabel(), QStringLiteral("第 1 页 / 共 3 页"));
    EXPECT_FALSE(p.button("First")->isEnabled());
    EXPECT_FALSE(p.button("Prior")->isEnabled());

    // A null button means that the key is pressed instead. The page is the expected index after
    // the step, counted from 0.
    struct Step
    {
        const char *button; // or a key
        int key;
        int page;
    };
    // Each step starts from the page the one before it reached, so their order matters. PageDown
    // on the last page must stay at index 2.
    const Step steps[] = {
        {"Next", 0, 1}, {"Next", 0, 2}, {nullptr, Qt::Key_PageDown, 2}, {"Prior", 0, 1}, {nullptr, Qt::Key_Home, 0},
        {nullptr, Qt::Key_End, 2},      {nullptr, Qt::Key_PageUp, 1},  {"First", 0, 0},  {"Last", 0, 2},
    };
    for (const Step &step : steps) {
        if (step.button)
            QTest::mouseClick(p.button(step.button), Qt::LeftButton);
        else
            QTest::keyClick(&p.window, Qt::Key(step.key));
        EXPECT_EQ(p.window.currentPage(), step.page) << (step.button ? step.button : "key");
    }
    // The label counts from 1 while currentPage() counts from 0, so index 2 reads as page 3.
    EXPECT_EQ(p.pageLabel(), QStringLiteral("第 3 页 / 共 3 页"));
    EXPECT_FALSE(p.button("Next")->isEnabled());
    EXPECT_FALSE(p.button("Last")->isEnabled());
    EXPECT_TRUE(p.button("First")->isEnabled());
}

TEST(ReportPreview, ZoomScalesThePageAndFitsItToTheWindow)
{
    Preview p;
    p.window.resize(800, 600);
    const double dotsPerMm = p.window.logicalDpiX() / 25.4;
    p.chooseZoom(QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(p.window.zoom(), 1.0);
    // The test works from the window's own resolution: at 96 dpi, A5 comes to 559 x 794 pixels at
    // 100%.
    EXPECT_EQ(p.pageSize(), QSize(qRound(148 * dotsPerMm), qRound(210 * dotsPerMm)));
    p.chooseZoom(QStringLiteral("200%"));
    EXPECT_EQ(p.pageSize(), QSize(qRound(296 * dotsPerMm), qRound(420 * dotsPerMm)));
    QTest::keyClick(&p.window, Qt::Key_Minus);
    // One step down from 200% goes to four fifths of it, not to the 100% chosen earlier.
    EXPECT_DOUBLE_EQ(p.window.zoom(), 1.6);

    p.chooseZoom(QStringLiteral("整页"));
    const QSize room = p.window.findChild<QLabel *>(QStringLiteral("Page"))->parentWidget()->size();
    EXPECT_LE(p.pageSize().height(), room.height());
    EXPECT_LE(p.pageSize().width(), room.width());
    p.chooseZoom(QStringLiteral("页宽"));
    // The bound is loose on purpose: the page may be up to 40 pixels narrower than the room
    // measured in whole-page mode.
    EXPECT_GT(p.pageSize().width(), room.width() - 40);
}

TEST(ReportPreview, SavesAsPdfAndPrintsEveryPage)
{
    Preview p;
    QTemporaryDir dir;
    // The chosen name has no extension; the window must add .pdf itself, as the next checks
    // expect.
    const QString chosen = dir.filePath(QStringLiteral("单据"));
    platform::PromptSeam::queueAnswer(chosen);
    QTest::mouseClick(p.button("SavePdf"), Qt::LeftButton);
    EXPECT_EQ(pdfPageCount(chosen + QStringLiteral(".pdf")), 3);
    // Row 7 is alone on the third page, so finding it shows that the last page was written with
    // its content.
    EXPECT_TRUE(pdfText(chosen + QStringLiteral(".pdf")).contains(QStringLiteral("第7行")));

    const QString printed = dir.filePath(QStringLiteral("printer.pdf"));
    // For printing, the scripted answer is a file path, and the printed pages are expected in that
    // file.
    platform::PromptSeam::queueAnswer(printed);
    QTest::mouseClick(p.button("Print"), Qt::LeftButton);
    EXPECT_EQ(pdfPageCount(printed), 3);

    // A place that cannot be written is said so, and nothing is claimed.
    platform::PromptSeam::queueAnswer(QStringLiteral("/nonexistent-folder/x.pdf"));
    // Answers are taken in order: the path first, then this one for the message about the failure.
    platform::PromptSeam::queueAnswer(1);
    EXPECT_FALSE(p.window.saveAsPdf());
    EXPECT_TRUE(platform::PromptSeam::shownTexts().last().startsWith(QStringLiteral("无法写入文件")));
}

TEST(ReportPreview, AnEmptyDocumentOffersNothingToPrint)
{
    PreviewWindow window{PreparedDocument()};
    window.show();
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("PageLabel"))->text(), QStringLiteral("第 0 页 / 共 0 页"));
    EXPECT_FALSE(window.findChild<QPushButton *>(QStringLiteral("Print"))->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton *>(QStringLiteral("SavePdf"))->isEnabled());
    // A disabled button does not stop a direct call, so the method has to refuse an empty document
    // by itself.
    EXPECT_FALSE(window.saveAsPdf());
}
