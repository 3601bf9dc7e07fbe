#pragma once

// Reads the cells of an exported workbook back, as the spreadsheet program
// would see them: "A11" -> text.

#include "tests/printing/PrintFixture.h"

#include <QMap>
#include <QRegularExpression>

namespace printtest {

inline QString columnName(int column)
{
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

inline QString cellName(int row, int column)
{
    return columnName(column) + QString::number(row);
}

// Text cells as their text, number cells as the number written; numbers,
// when given, collects the names of the number cells.
inline QMap<QString, QString> sheetCells(const QString &path, QStringList *numbers = nullptr)
{
    const QString xml = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    QMap<QString, QString> cells;
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+\\d+)\"([^>]*?)(?:/>|>(.*?)</c>)"));
    static const QRegularExpression text(QStringLiteral("<t[^>]*>(.*?)</t>"));
    static const QRegularExpression number(QStringLiteral("<v>(.*?)</v>"));
    QRegularExpressionMatchIterator it = cell.globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const bool isText = m.captured(2).contains(QLatin1String("t=\""));
        QString value = isText ? text.match(m.captured(3)).captured(1) : number.match(m.captured(3)).captured(1);
        if (!isText && numbers && !value.isEmpty())
            *numbers << m.captured(1);
        value.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        if (!value.isEmpty())
            cells.insert(m.captured(1), value);
    }
    return cells;
}

// The rows that hold any cell.
inline QList<int> filledRows(const QMap<QString, QString> &cells)
{
    QList<int> rows;
    static const QRegularExpression digits(QStringLiteral("\\d+$"));
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const int row = digits.match(it.key()).captured(0).toInt();
        if (!rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace printtest
