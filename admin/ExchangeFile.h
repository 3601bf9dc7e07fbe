#pragma once

#include "platform/app/AppError.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <optional>

// The data-exchange file: one table per file, GB18030 text, CR LF lines.
// Line 1 the header items, line 2 folder and counts, line 3 the column
// names, line 4 a dash line, then one line per row; every item but those of
// lines 2 and 4 is followed by a TAB. In a value TAB, CR, LF and DLE (0x10)
// become DLE + "t", "r", "n" or DLE, so a value never breaks a line.
namespace exchange {

inline const QString Signature = QStringLiteral("solvanta");
inline constexpr int DashCount = 255;

struct ExchangeHeader
{
    QString accountSet;
    QString chineseName;
    QString englishName;
    QString operatorName;
    int year = 0;
    // Period tables only.
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    // Month mode only.
    std::optional<int> startMonth;
    std::optional<int> endMonth;

    QStringList items() const;
};

QString escapeValue(const QString &value);
QString unescapeValue(const QString &value);

// A failure of the file itself (cannot be written, or read as an exchange
// file); line is 1-based, 0 when no line is concerned.
class ExchangeError : public platform::AppError
{
public:
    ExchangeError(int line, const QString &fault);
    int line() const { return m_line; }
    QString fault() const { return m_fault; }

private:
    int m_line;
    QString m_fault;
};

// Writes one file. The rows go to a scratch file while they are counted, so
// memory does not grow with them; commit() puts header and rows in place at
// once, and a failed write keeps the file that was there before.
class ExchangeWriter
{
public:
    ExchangeWriter(const QString &path, const ExchangeHeader &header, const QStringList &columns);
    ~ExchangeWriter();
    void addRow(const QStringList &values);
    int rowCount() const { return m_rows; }
    void commit();

private:
    QString m_path;
    QByteArray m_head;
    int m_columnCount;
    int m_rows = 0;
    std::unique_ptr<QTemporaryFile> m_body;
};

// Line 2 of a file as the writer composes it.
QString countsLine(const QString &folder, int fieldCount, int recordCount);

struct ExchangeLayout
{
    QStringList headerItems;
    int fieldCount = 0;
    int recordCount = 0;
    QStringList columns;

    // The text after a header key such as "表英文名称:", empty when absent.
    QString headerValue(const QString &key) const;
};

// Only line 1, split at its TABs; nullopt when the file cannot be opened or
// line 1 is not GB18030 text.
std::optional<QStringList> readHeaderItems(const QString &path);

// Reads the whole file: lines 1 to 4, handed to onLayout, then exactly
// recordCount row lines of fieldCount values, each handed to onRow with its
// line number. Throws ExchangeError naming the line of the first fault.
ExchangeLayout readExchangeFile(const QString &path, const std::function<void(const ExchangeLayout &)> &onLayout,
    const std::function<void(int line, const QStringList &values)> &onRow);

} // namespace exchange
