/*
 * Prints a report from a DataSet filled in memory and checks that DataSetSource gives the engine
 * the rows left by the filter, in order, while the data set's own current row moves along. An
 * event listener reads the data set directly at each row, and one printed variable gets its value
 * the same way, so a source that walked the rows without moving the data set would give wrong
 * names.
 */
#include "platform/dataset/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/TemplateFile.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Notes, at each row event, the row the data set itself stands on.
class Follower : public ReportEvents
{
public:
    explicit Follower(platform::DataSet &lines) : m_lines(lines) {}
    QStringList seen;

    void firstRow(const QString &) override { note(); }
    void nextRow(const QString &) override { note(); }
    // Answers WARE in any letter case from the row the data set stands on. For other names nullopt
    // says that this listener does not know them.
    std::optional<QVariant> variable(const QString &name) override
    {
        if (name.compare(QLatin1String("WARE"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return m_lines.value(QStringLiteral("WareName"));
    }

private:
    void note() { seen << m_lines.value(QStringLiteral("WareName")).toString(); }
    platform::DataSet &m_lines;
};

} // namespace

TEST(ReportDataSet, PrintsTheRowsTheDataSetShowsWithItsCurrentRowFollowing)
{
    // The fields are defined by hand and the rows appended in code, so no database is involved.
    platform::DataSet lines(QStringLiteral("TblLines"));
    lines.defineFields({QStringLiteral("ListNo"), QStringLiteral("WareName"), QStringLiteral("Numb")},
                       {QMetaType::Int, QMetaType::QString, QMetaType::Double});
    const struct
    {
        int listNo;
        const char *ware;
        // A quantity of 0, as for 丙, makes the filter below drop the row.
        double numb;
    } rows[] = {{1, "甲", 2}, {1, "乙", 3}, {2, "丙", 0}, {2, "丁", 4}, {3, "戊", 5}};
    for (const auto &r : rows) {
        lines.append();
        lines.setValue(QStringLiteral("ListNo"), r.listNo);
        lines.setValue(QStringLiteral("WareName"), QString::fromUtf8(r.ware));
        lines.setValue(QStringLiteral("Numb"), r.numb);
        lines.post();
    }
    // Lines with no quantity are not printed; the group ends where the
    // next shown row has another number.
    lines.setFilter([](const platform::DataSet &ds) { return ds.value(QStringLiteral("Numb")).toDouble() != 0; });

    Report report(readTemplate(QStringLiteral(R"(report-template 1
band group-header 5
  group "Bill" key "Lines.ListNo"
  text "No"
    at 0 0 40 5
    content "单[Lines.ListNo]"
band master-data 5
  source "Lines"
  text "Ware"
    at 0 0 40 5
    content "[WARE] [Lines.Numb]"
band group-footer 5
  group "Bill"
  text "Sum"
    at 0 0 40 5
    content "[SUM(Lines.Numb)]"
)")));
    // The source works on the data set given here; it, the data set and the listener must stay
    // alive until prepare() has returned.
    DataSetSource source(lines);
    Follower follower(lines);
    report.bind(QStringLiteral("Lines"), &source);
    report.setEvents(&follower);
    const PreparedDocument document = report.prepare();

    // 丙 is missing: the second group begins with 丁 at once, and no event is sent for the hidden
    // row.
    EXPECT_EQ(follower.seen, (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丁"),
                                          QStringLiteral("戊")}));
    // The sums start anew with each group: 2 + 3 = 5 for number 1, then 4 and 5 for the groups
    // with one shown row each. A quantity prints without decimals when it has none.
    EXPECT_EQ(document.pageTexts(0),
              (QStringList{QStringLiteral("单1"), QStringLiteral("甲 2"), QStringLiteral("乙 3"), QStringLiteral("5"),
                           QStringLiteral("单2"), QStringLiteral("丁 4"), QStringLiteral("4"), QStringLiteral("单3"),
                           QStringLiteral("戊 5"), QStringLiteral("5")}));
    // Field names are found in any letter case, while fieldNames() gives them as they were defined
    // and in that order.
    EXPECT_TRUE(source.hasField(QStringLiteral("numb")));
    EXPECT_EQ(source.fieldNames(),
              (QStringList{QStringLiteral("ListNo"), QStringLiteral("WareName"), QStringLiteral("Numb")}));
}
