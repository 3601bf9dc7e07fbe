/*
 * Turns a template name into a relative path below Report/, so BaseReport\BaseKCSP.frf becomes
 * Report/BaseReport/BaseKCSP.rpt.
 */
#include "printing/ReportTemplates.h"

#include <QStringList>

QString ReportFileExtension()
{
    return QStringLiteral(".rpt");
}

QString ReportTemplateFile(const QString &name)
{
    QString relative = name.trimmed();
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char(':')))
        return {};
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    }
    // Only a dot after the last slash starts an extension, so a dot in a folder name is kept; with
    // neither character both indexes are -1 and nothing is cut.
    const int dot = relative.lastIndexOf(QLatin1Char('.'));
    if (dot > relative.lastIndexOf(QLatin1Char('/')))
        relative.truncate(dot);
    return QStringLiteral("Report/") + relative + ReportFileExtension();
}
