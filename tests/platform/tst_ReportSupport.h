/*
 * Runs command-line PDF tools on a written file and hands its page count or text to the report
 * tests. Both readers go through runPdfTool(), which returns a failure as text instead of
 * throwing, so the message shows up in a failed comparison.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The PDF tools of poppler-utils read what the report output wrote,
// independently of Qt.
inline QString runPdfTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished() is also false when the tool could not be started, so a missing tool ends
    // here too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString &path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runPdfTool(QStringLiteral("pdfinfo"), {path}));
    // A failed run has no "Pages:" line and gives -1, which no real page count can equal.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString pdfText(const QString &path)
{
    return runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}
