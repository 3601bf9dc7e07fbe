// Preparing and writing to PDF a period of purchase bills through the
// program's purchase template: 20 lines a bill, 250 and 500 bills. Reports
// the time per run and the peak resident memory (kB) after it, so a run of
// twice the bills shows what the memory grows by.

#include "platform/dataset/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Renderer.h"
#include "platform/report/TemplateFile.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Builds made-up bill lines in a data set, binds them to a report template and measures how long
// preparing the document and writing it as a PDF take together. Filling the data, loading the
// template and binding happen once per run before the timed loop, so they don't count in the time.
// The loop then prepares a new document from the same report and overwrites one PDF in a temporary
// folder. The application object must exist before the benchmarks run, because the template is
// looked up relative to the program's own folder.
QString templatePath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../bin/Report/ListReport/StockFadeJHDA.rpt"));
}

void fill(platform::DataSet &lines, int bills)
{
    // Names and types are matched by position, twelve of each, so a field added to one list needs
    // its type at the same place in the other.
    lines.defineFields({QStringLiteral("UnitSign"), QStringLiteral("ListNo"), QStringLiteral("HappenDate"),
                        QStringLiteral("WareCode"), QStringLiteral("WareName"), QStringLiteral("Standard"),
                        QStringLiteral("CountUnit"), QStringLiteral("BatchNumb"), QStringLiteral("Numb"),
                        QStringLiteral("ExTaxPrice"), QStringLiteral("PaymentAndTax"), QStringLiteral("Docket")},
                       {QMetaType::Int, QMetaType::Int, QMetaType::QString, QMetaType::QString, QMetaType::QString,
                        QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::Double,
                        QMetaType::Double, QMetaType::Double, QMetaType::QString});
    for (int bill = 1; bill <= bills; ++bill) {
        for (int line = 1; line <= 20; ++line) {
            lines.append();
            lines.setValue(QStringLiteral("UnitSign"), 0);
            lines.setValue(QStringLiteral("ListNo"), bill);
            lines.setValue(QStringLiteral("HappenDate"), QStringLiteral("2024-03-05"));
            lines.setValue(QStringLiteral("WareCode"), QStringLiteral("W%1").arg(line, 4, 10, QLatin1Char('0')));
            lines.setValue(QStringLiteral("WareName"), QStringLiteral("阿莫西林胶囊 %1").arg(line));
            lines.setValue(QStringLiteral("Standard"), QStringLiteral("0.25g*24粒"));
            lines.setValue(QStringLiteral("CountUnit"), QStringLiteral("盒"));
            lines.setValue(QStringLiteral("BatchNumb"), QStringLiteral("20240301"));
            lines.setValue(QStringLiteral("Numb"), 10.0 + line);
            lines.setValue(QStringLiteral("ExTaxPrice"), 2.5);
            lines.setValue(QStringLiteral("PaymentAndTax"), 2.5 * (10 + line));
            lines.post();
        }
    }
    // Moves back from the last row appended to the first one.
    lines.first();
}

// The texts the bill dialog's variables would give, without the database.
class FixedTexts : public platform::report::ReportEvents
{
public:
    std::optional<QVariant> variable(const QString &name) override
    {
        // Builds the text from the name itself, so each variable gets a non-empty value that can
        // be told apart on the page.
        return QStringLiteral("%1文本").arg(name);
    }
    std::optional<QString> customFormat(const QString &, const platform::report::Value &) override
    {
        return QStringLiteral("壹仟贰佰叁拾肆元伍角整");
    }
};

long peakKilobytes()
{
    // The value is a high-water mark of the whole process: it can rise or stay, but it doesn't
    // fall when memory is freed.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_PrepareAndWritePdf(benchmark::State &state)
{
    const int bills = int(state.range(0));
    platform::DataSet lines(QStringLiteral("Lines"));
    fill(lines, bills);
    platform::report::Report report(platform::report::loadTemplate(templatePath()));
    platform::report::DataSetSource source(lines);
    FixedTexts texts;
    // Source and texts are handed over by address, so both must stay alive for as long as
    // prepare() is called.
    report.bind(QStringLiteral("Lines"), &source);
    report.setEvents(&texts);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const platform::report::PreparedDocument document = report.prepare();
        pages = document.pageCount();
        if (!platform::report::writePdf(document, dir.filePath(QStringLiteral("bills.pdf"))))
            state.SkipWithError("the PDF could not be written");
    }
    state.counters["pages"] = pages;
    state.counters["peak_kB"] = double(peakKilobytes());
}

// The smaller size has to run first. The peak never falls, so after a run of 500 bills the run of
// 250 would report at least the larger peak.
BENCHMARK(BM_PrepareAndWritePdf)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while the application object is constructed, so this must be
    // set before it. It lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
