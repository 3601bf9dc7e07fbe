#pragma once

#include "platform/app/AppError.h"

#include <QString>

#include <memory>

namespace platform::sheet {

// A sheet file that cannot be written; the message names the path.
class SheetError : public AppError
{
public:
    explicit SheetError(const QString &message)
        : AppError(QStringLiteral("ESheetError"), message)
    {
    }
};

enum class Border { None, Thin, Medium };

// One worksheet of text cells written to an .xlsx file. Rows stream to disk
// as they are finished, so memory stays flat however many rows are
// written; a row, once left for a later one, cannot be written again.
// Rows and columns count from 1.
class SheetWriter
{
public:
    // Raises SheetError when the file cannot be started.
    SheetWriter(const QString &path, const QString &sheetName);
    ~SheetWriter();
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // Column widths in characters; set before any cell is written.
    void setColumnWidth(int column, double width);
    // Raises SheetError for a row above the last one written.
    void writeText(int row, int column, const QString &text, Border border = Border::None);
    // A number the spreadsheet can count with, shown in numberFormat
    // ("0.00", "#,##0.00"; empty: general).
    void writeNumber(int row, int column, double value, const QString &numberFormat, Border border = Border::None);
    int lastRow() const { return m_lastRow; }
    // Finishes the file; raises SheetError when it cannot be written.
    void close();

private:
    void checkCell(int row, int column) const;

    struct Private;
    std::unique_ptr<Private> d;
    QString m_path;
    int m_lastRow = 0;
};

// The name a sheet may carry: at most 31 characters, none of []:*?/\.
QString SheetNameOf(const QString &wanted);

} // namespace platform::sheet
