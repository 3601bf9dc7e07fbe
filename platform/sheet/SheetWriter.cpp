/*
 * Writes one worksheet to an xlsx file through libxlsxwriter in its constant-memory mode. That
 * mode keeps only the current row in memory, so cells must arrive with row numbers that never go
 * down; both write methods check this first and record the row once the write succeeds. Rows and
 * columns count from 1 here and from 0 in the library. Call close to finish the file, because only
 * there is a failed save reported.
 */
#include "platform/sheet/SheetWriter.h"

#include <xlsxwriter.h>

#include <QHash>

namespace platform::sheet {

struct SheetWriter::Private
{
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *worksheet = nullptr;
    lxw_format *thin = nullptr;
    lxw_format *medium = nullptr;
    QByteArray sheetName;
    // Number formats by their pattern and border, made once per workbook.
    QHash<QPair<QString, int>, lxw_format *> numberFormats;

    // The workbook owns the returned format and frees it on closing, so the cache must not delete
    // it. An empty pattern leaves the general number format in place.
    lxw_format *numberFormat(const QString &pattern, Border border)
    {
        const QPair<QString, int> key { pattern, int(border) };
        if (lxw_format *made = numberFormats.value(key))
            return made;
        lxw_format *format = workbook_add_format(workbook);
        if (!pattern.isEmpty())
            format_set_num_format(format, pattern.toUtf8().constData());
        if (border != Border::None)
            format_set_border(format, border == Border::Thin ? LXW_BORDER_THIN : LXW_BORDER_MEDIUM);
        numberFormats.insert(key, format);
        return format;
    }
};

namespace {

QString failure(const QString &path, lxw_error error)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

QString SheetNameOf(const QString &wanted)
{
    QString name;
    for (const QChar c : wanted) {
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    }
    // Excel allows at most 31 characters. Trimming comes after the cut, which may itself leave a
    // space at the end. For example, "Sales [Q1/Q2]" becomes "Sales Q1Q2".
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

SheetWriter::SheetWriter(const QString &path, const QString &sheetName)
    : d(std::make_unique<Private>())
    , m_path(path)
{
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toLocal8Bit();
    d->workbook = workbook_new_opt(file.constData(), &options);
    if (!d->workbook)
        throw SheetError(path);
    d->sheetName = SheetNameOf(sheetName).toUtf8();
    d->worksheet = workbook_add_worksheet(d->workbook, d->sheetName.constData());
    d->thin = workbook_add_format(d->workbook);
    format_set_border(d->thin, LXW_BORDER_THIN);
    d->medium = workbook_add_format(d->workbook);
    format_set_border(d->medium, LXW_BORDER_MEDIUM);
    // The destructor does not run when a constructor throws, so the workbook has to be closed
    // here.
    if (!d->worksheet) {
        workbook_close(d->workbook);
        d->workbook = nullptr;
        throw SheetError(path);
    }
}

SheetWriter::~SheetWriter()
{
    // An unfinished file is abandoned; libxlsxwriter frees it when closed.
    if (d->workbook)
        workbook_close(d->workbook);
}

void SheetWriter::setColumnWidth(int column, double width)
{
    // A bad column or width is ignored, whereas a bad cell position raises an error.
    if (column < 1 || width <= 0)
        return;
    worksheet_set_column(d->worksheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
}

void SheetWriter::checkCell(int row, int column) const
{
    if (row < 1 || column < 1)
        throw SheetError(QStringLiteral("%1: cell (%2, %3) is outside the sheet").arg(m_path).arg(row).arg(column));
    // The same row may be written again: after row 5, rows 5 and 9 pass but row 4 raises an error.
    if (row < m_lastRow)
        throw SheetError(QStringLiteral("%1: row %2 comes after row %3").arg(m_path).arg(row).arg(m_lastRow));
}

void SheetWriter::writeNumber(int row, int column, double value, const QString &numberFormat, Border border)
{
    checkCell(row, column);
    const lxw_error error = worksheet_write_number(
        d->worksheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, d->numberFormat(numberFormat, border));
    if (error != LXW_NO_ERROR)
        throw SheetError(failure(m_path, error));
    m_lastRow = row;
}

void SheetWriter::writeText(int row, int column, const QString &text, Border border)
{
    checkCell(row, column);
    lxw_format *format = border == Border::Thin ? d->thin : border == Border::Medium ? d->medium : nullptr;
    const QByteArray utf8 = text.toUtf8();
    // An empty text with a border becomes a blank cell, so the border is still drawn.
    const lxw_error error = text.isEmpty() && format
        ? worksheet_write_blank(d->worksheet, lxw_row_t(row - 1), lxw_col_t(column - 1), format)
        : worksheet_write_string(d->worksheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8.constData(), format);
    if (error != LXW_NO_ERROR)
        throw SheetError(failure(m_path, error));
    m_lastRow = row;
}

void SheetWriter::close()
{
    if (!d->workbook)
        return;
    lxw_workbook *workbook = d->workbook;
    // The pointer is cleared first because workbook_close frees the workbook even when it fails.
    // Otherwise the destructor would free it a second time after the throw below. It also makes a
    // repeated close do nothing.
    d->workbook = nullptr;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw SheetError(failure(m_path, error));
}

} // namespace platform::sheet
