#include "platform/report/TemplateFile.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

// Every wage and asset list template the print dialog may load reads, and
// repeats its rows over the printed list: the data source "List", which the
// list print dialog binds.
TEST(WageTemplates, EveryTemplateReadsAndListsTheRows)
{
    const QDir report(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/Report")));
    QStringList files;
    for (const char *name : { "GZT", "GZFFB", "GRSDSSBB", "GZHZB", "PKB", "GZFFML", "GDZCQD", "GDZCBDQKYEB", "GDZCHZBA",
             "GDZCHZBB", "GDZCHZBC", "GDZCHZBD", "GDZCZJJSB", "GDZCLB", "GDZCLBJS" })
        files << report.filePath(QStringLiteral("FixedWageReport/%1.rpt").arg(QLatin1String(name)));
    files << report.filePath(QStringLiteral("BaseReport/BaseGRSDSSL.rpt"));
    files << report.filePath(QStringLiteral("FindReport/FindKHJGGZ.rpt"));
    for (const QString &file : files) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const platform::report::Template loaded = platform::report::loadTemplate(file);
        bool listsRows = false;
        for (const platform::report::Band &band : loaded.bands)
            listsRows = listsRows
                || (band.kind == platform::report::BandKind::MasterData && band.dataSource == QLatin1String("List"));
        EXPECT_TRUE(listsRows) << file.toStdString();
    }
}
