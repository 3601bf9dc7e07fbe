// The list export of a grid of 10 columns: 10,000 and 100,000 rows written to
// an .xlsx file. Reports the time per run and the export's own peak memory
// (kB above the resident size before it; the peak is reset through
// /proc/self/clear_refs), which stays the same for ten times the rows
// because the rows stream to disk.

#include "printing/SheetExport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Rows made up on request, so the grid itself holds nothing.
class GeneratedRows : public QAbstractTableModel
{
public:
    explicit GeneratedRows(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex & = {}) const override { return m_rows; }
    int columnCount(const QModelIndex & = {}) const override { return 10; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("货品%1-%2").arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QStringLiteral("列%1").arg(section + 1);
    }

private:
    int m_rows;
};

long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_ListSheetExport(benchmark::State &state)
{
    GeneratedRows rows(int(state.range(0)));
    QTableView grid;
    grid.setModel(&rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    long peak = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKilobytes("VmRSS:");
        WriteListSheet(path, &grid, QStringLiteral("库存状况"));
        peak = statusKilobytes("VmHWM:") - before;
    }
    state.counters["export_peak_kB"] = double(peak);
    state.counters["file_kB"] = double(QFile(path).size() / 1024);
}

BENCHMARK(BM_ListSheetExport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
