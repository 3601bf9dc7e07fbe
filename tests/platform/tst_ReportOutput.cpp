/*
 * Sends one small two-column report to a PDF file, a QPrinter and a screen image, and checks what
 * comes out. Each test builds its own Fixture, which fills the rows, parses the template and binds
 * the two, then calls prepare() for the paginated document that the outputs take as input. PDF
 * results are read back with outside tools, so page counts and text are judged from the file
 * itself. Screen results are judged by counting dark pixels in chosen areas.
 */
#include "platform/report/Engine.h"
#include "platform/report/Renderer.h"
#include "platform/report/TemplateFile.h"
#include "tst_ReportSupport.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Six rows of 30 mm per 100 mm page (80 mm of body): two per page.
const char *const Rows = R"(report-template 1
title "出库单"
paper custom 100 100 portrait
margins 10 10 10 10
default-font "Noto Sans CJK SC" 10
band page-header 10
  text "Head"
    at 0 0 80 10
    content "[Title] 第[Page]页/共[TotalPages]页"
    font "Noto Serif CJK SC" 12 bold
    align center middle
band master-data 30
  source "Rows"
  text "Name"
    at 0 0 50 10
    content "[Rows.Name]"
    border left top right bottom 0.2
    shrink
  text "Code"
    at 50 0 30 10
    content "[Rows.Code]"
    font "Noto Sans Mono CJK SC" 9
    align right middle
  frame "Box"
    at 0 12 80 15
    width 0.3
  line "Rule"
    from 0 28 to 80 28
    width 0.2 dashed
  text "Wrapped"
    at 0 12 80 15
    content "[Rows.Name]：这是一段很长的中文说明文字，用来检查自动换行是否会在框内正常折行而不溢出。"
    wrap
)";

// The report is given the address of rows, so rows is declared first: members are destroyed in
// reverse order and the data outlives the report.
struct Fixture
{
    MemoryDataSource rows{{QStringLiteral("Name"), QStringLiteral("Code")}};
    Report report;

    Fixture()
    {
        // The third name has 21 full-width characters, about 74 mm at 10 pt, so it cannot fit the
        // 50 mm cell at its normal size and puts the shrink setting to work.
        const QStringList names = {QStringLiteral("阿莫西林胶囊"), QStringLiteral("板蓝根颗粒"),
                                   QStringLiteral("一个非常非常长而且放不进这个格子的货品名称"), QStringLiteral("维C"),
                                   QStringLiteral("人参"), QStringLiteral("Aspirin 100mg")};
        // Codes are padded to six digits: i = 5 gives WX000006, the last row's code, which the PDF
        // test looks for.
        for (int i = 0; i < names.size(); ++i)
            rows.addRow({names.at(i), QStringLiteral("WX%1").arg(i + 1, 6, 10, QLatin1Char('0'))});
        report.setDefinition(readTemplate(QString::fromUtf8(Rows)));
        report.bind(QStringLiteral("Rows"), &rows);
    }
};

} // namespace

TEST(ReportOutput, PdfHoldsEveryPageAndItsChineseText)
{
    Fixture f;
    const PreparedDocument document = f.report.prepare();
    // The 10 mm page header leaves 70 mm of the body, still room for two rows of 30 mm, so six
    // rows take three pages.
    ASSERT_EQ(document.pageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(writePdf(document, path));
    EXPECT_EQ(pdfPageCount(path), 3);
    const QString text = pdfText(path);
    // The first page's heading already has to carry the total, so [TotalPages] must be known
    // before page 1 is final. The code and the Latin name come from the last row, on page 3.
    for (const char *expected : {"出库单 第1页/共3页", "出库单 第3页/共3页", "阿莫西林胶囊", "WX000006", "Aspirin 100mg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The page has the template's paper size: 100 x 100 mm is 283.46 pt a side, which Qt writes in whole points.
    const QString info = runPdfTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QLatin1String("283 x 283 pts"))) << info.toStdString();
}

TEST(ReportOutput, PrinterPrintsTheChosenPageRange)
{
    Fixture f;
    const PreparedDocument document = f.report.prepare();
    QTemporaryDir dir;
    // Page numbers in from and to count from 1. The last two fields are the expected page count
    // and the heading of the first page printed.
    struct Case
    {
        QPrinter::PrintRange range;
        int from;
        int to;
        int pages;
        const char *firstHead;
    };
    // The range 3 to 9 runs past the end of the three-page document and must yield page 3 alone.
    const Case cases[] = {
        {QPrinter::AllPages, 0, 0, 3, "第1页"},
        {QPrinter::PageRange, 2, 3, 2, "第2页"},
        {QPrinter::PageRange, 3, 9, 1, "第3页"},
    };
    for (const Case &c : cases) {
        // The range is part of the name (p0-0, p2-3, p3-9), so no case can read the output of an
        // earlier one.
        const QString path = dir.filePath(QStringLiteral("p%1-%2.pdf").arg(c.from).arg(c.to));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPrintRange(c.range);
        if (c.range == QPrinter::PageRange)
            printer.setFromTo(c.from, c.to);
        ASSERT_TRUE(printDocument(document, printer));
        EXPECT_EQ(pdfPageCount(path), c.pages) << c.from << "-" << c.to;
        const QString text = pdfText(path);
        // No row text contains 第, so its first occurrence belongs to the first heading printed.
        // Comparing positions shows that printing began at that page; a plain search would also
        // pass if earlier pages came before it.
        EXPECT_EQ(text.indexOf(QString::fromUtf8(c.firstHead)), text.indexOf(QStringLiteral("第"))) << c.firstHead;
    }
}

TEST(ReportOutput, UnwritablePdfIsReportedNotCrashed)
{
    Fixture f;
    const PreparedDocument document = f.report.prepare();
    EXPECT_FALSE(writePdf(document, QStringLiteral("/nonexistent-folder/x.pdf")));
    // A document without pages counts as a failure as well, so callers get false rather than an
    // empty file reported as written.
    EXPECT_FALSE(writePdf(PreparedDocument(), QStringLiteral("/tmp/empty.pdf")));
}

TEST(ReportOutput, ScreenPagesShowChineseAndFixedWidthText)
{
    Fixture f;
    const PreparedDocument document = f.report.prepare();
    for (const double dotsPerMm : {1.0, 4.0, 12.0}) {
        const QImage image = renderPage(document, 0, dotsPerMm);
        // The size is asserted before any pixel is read, because inkIn() turns millimetres into
        // coordinates that must lie inside the image.
        ASSERT_EQ(image.width(), qRound(100 * dotsPerMm));
        ASSERT_EQ(image.height(), qRound(100 * dotsPerMm));
        // Ink inside the name cell of the first row, none in the right margin.
        auto inkIn = [&](const QRectF &mm) {
            int dark = 0;
            for (int y = int(mm.top() * dotsPerMm); y < int(mm.bottom() * dotsPerMm); ++y)
                for (int x = int(mm.left() * dotsPerMm); x < int(mm.right() * dotsPerMm); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            return dark;
        };
        // Margin and page header put the first row at 20 mm from the top, and the name cell spans
        // 10 to 60 mm across. The sampled area stays 1 to 2 mm inside, so the cell's border cannot
        // pass for text.
        EXPECT_GT(inkIn(QRectF(12, 21, 46, 8)), 0) << dotsPerMm;
        EXPECT_GT(inkIn(QRectF(62, 21, 27, 8)), 0) << dotsPerMm;
        // The body ends at 90 mm, where the frame's right edge lies. Starting at 91 mm keeps the
        // thickness of that line out of the count.
        EXPECT_EQ(inkIn(QRectF(91, 0, 9, 100)), 0) << dotsPerMm;
    }
    // Pages are numbered from 0 here, so 7 is beyond the last page and gives a null image.
    EXPECT_TRUE(renderPage(document, 7, 4).isNull());
}
