// The first preview of a one-page purchase bill after start-up against the
// same preview prepared again, in one run: loading the template, preparing
// the document and painting its page as the preview window shows it. The
// three steps are timed apart (template_ms, prepare_ms, paint_ms) so a slow
// first preview shows where its time goes.

#include "platform/report/DataSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Renderer.h"
#include "platform/report/TemplateFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QString templatePath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../bin/Report/ListReport/StockFadeJHDA.rpt"));
}

platform::report::MemoryDataSource oneBill()
{
    platform::report::MemoryDataSource lines(
        {QStringLiteral("UnitSign"), QStringLiteral("ListNo"), QStringLiteral("HappenDate"), QStringLiteral("WareCode"),
         QStringLiteral("WareName"), QStringLiteral("Standard"), QStringLiteral("CountUnit"), QStringLiteral("BatchNumb"),
         QStringLiteral("Numb"), QStringLiteral("ExTaxPrice"), QStringLiteral("PaymentAndTax"), QStringLiteral("Docket")});
    for (int line = 1; line <= 3; ++line)
        lines.addRow({0, 7, QStringLiteral("2024-03-05"), QStringLiteral("W00%1").arg(line),
                      QStringLiteral("阿莫西林胶囊 %1").arg(line), QStringLiteral("0.25g*24粒"), QStringLiteral("盒"),
                      QStringLiteral("20240301"), 10.0 + line, 2.5, 2.5 * (10 + line), QStringLiteral("三月补货")});
    return lines;
}

class FixedTexts : public platform::report::ReportEvents
{
public:
    std::optional<QVariant> variable(const QString &name) override { return QStringLiteral("%1文本").arg(name); }
    std::optional<QString> customFormat(const QString &, const platform::report::Value &) override
    {
        return QStringLiteral("壹佰元整");
    }
};

// One preview: template, prepare, paint of the first page at screen size.
void preview(benchmark::State &state)
{
    QElapsedTimer clock;
    double templateMs = 0, prepareMs = 0, paintMs = 0, pdfMs = 0;
    for (auto _ : state) {
        clock.start();
        platform::report::Report report(platform::report::loadTemplate(templatePath()));
        templateMs = clock.nsecsElapsed() / 1e6;
        platform::report::MemoryDataSource lines = oneBill();
        FixedTexts texts;
        report.bind(QStringLiteral("Lines"), &lines);
        report.setEvents(&texts);
        clock.start();
        const platform::report::PreparedDocument document = report.prepare();
        prepareMs = clock.nsecsElapsed() / 1e6;
        clock.start();
        const QImage page = platform::report::renderPage(document, 0, 96 / 25.4);
        benchmark::DoNotOptimize(page.constBits());
        paintMs = clock.nsecsElapsed() / 1e6;
        clock.start();
        platform::report::writePdf(document, QDir::temp().filePath(QStringLiteral("bench-preview.pdf")));
        pdfMs = clock.nsecsElapsed() / 1e6;
    }
    state.counters["template_ms"] = templateMs;
    state.counters["prepare_ms"] = prepareMs;
    state.counters["paint_ms"] = paintMs;
    state.counters["pdf_ms"] = pdfMs;
}

// Registered in this order and run once each: the first is the first
// preview of the process.
void BM_FirstPreview(benchmark::State &state)
{
    preview(state);
}
void BM_LaterPreview(benchmark::State &state)
{
    preview(state);
}

BENCHMARK(BM_FirstPreview)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LaterPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
