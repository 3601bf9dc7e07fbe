/*
 * Writes and reads tables as tab-separated GB18030 text: a line of header items, a line of counts,
 * the column names, a line of dashes, then one line per record. ExchangeWriter collects rows in a
 * temporary file, because the record count is known only at commit, and then puts the whole file
 * together. readExchangeFile checks the parts in the same order and hands on rows one at a time.
 * Escaping keeps tabs and line ends inside values from breaking this layout, and format faults
 * come out as ExchangeError with the line concerned.
 */
#include "admin/ExchangeFile.h"

#include "platform/text/GbkText.h"

#include <QFile>
#include <QSaveFile>

namespace exchange {

namespace {

constexpr QChar Tab(u'\t');
constexpr QChar Escape(u'\x10');
const QByteArray LineEnd("\r\n");

QByteArray encoded(const QString &line, int lineNumber)
{
    const auto bytes = platform::text::toGb18030(line);
    if (!bytes)
        throw ExchangeError(lineNumber, QStringLiteral("含有不能转换的字符"));
    return *bytes + LineEnd;
}

// The last item gets a TAB too, so "A", "B" splits back into A, B and an empty rest; splitItems
// and its callers use that rest to detect a broken line.
QString itemsLine(const QStringList &items)
{
    QString line;
    for (const QString &item : items) {
        line += item;
        line += Tab;
    }
    return line;
}

// Splits a line of items each followed by a TAB; the text after the last
// TAB (empty in a well-formed line) is returned in rest.
QStringList splitItems(const QString &line, QString *rest)
{
    // split returns at least one part even for an empty line, so takeLast has something to take.
    QStringList items = line.split(Tab);
    *rest = items.takeLast();
    return items;
}

// A missing key, text that is not a number and a negative number all give nullopt.
std::optional<int> countAfter(const QString &item, const QString &key)
{
    if (!item.startsWith(key))
        return std::nullopt;
    bool ok = false;
    const int value = item.mid(key.size()).trimmed().toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

class LineReader
{
public:
    explicit LineReader(const QString &path)
        : m_file(path)
    {
    }
    bool open() { return m_file.open(QIODevice::ReadOnly); }
    int lineNumber() const { return m_line; }
    // The next line without its line end; nullopt at the end of the file.
    std::optional<QString> next()
    {
        if (m_file.atEnd())
            return std::nullopt;
        QByteArray bytes = m_file.readLine();
        // Counted before decoding, so that a fault in the text names the line it is on.
        ++m_line;
        // Removes one LF and then one CR, which accepts files with either CRLF or LF line ends.
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const auto text = platform::text::fromGb18030(bytes);
        if (!text)
            throw ExchangeError(m_line, QStringLiteral("不是有效的中文文本"));
        return *text;
    }

private:
    QFile m_file;
    int m_line = 0;
};

} // namespace

ExchangeError::ExchangeError(int line, const QString &fault)
    : platform::AppError(
        QStringLiteral("EInOutError"), line > 0 ? QStringLiteral("第%1行：%2").arg(line).arg(fault) : fault)
    , m_line(line)
    , m_fault(fault)
{
}

QStringList ExchangeHeader::items() const
{
    QStringList items { Signature, QStringLiteral("帐套名称:") + accountSet,
        QStringLiteral("表中文名称:") + chineseName.trimmed(), QStringLiteral("表英文名称:") + englishName.trimmed(),
        QStringLiteral("操作员:") + operatorName, QStringLiteral("备份年:") + QString::number(year) };
    // A period is written only when both dates are set, and months only along with the dates.
    if (startDate && endDate) {
        items << QStringLiteral("起始日期:") + startDate->toString(QStringLiteral("yyyy-MM-dd"))
              << QStringLiteral("结束日期:") + endDate->toString(QStringLiteral("yyyy-MM-dd"));
        if (startMonth && endMonth)
            items << QStringLiteral("起始月份:") + QString::number(*startMonth)
                  << QStringLiteral("结束月份:") + QString::number(*endMonth);
    }
    return items;
}

// A TAB in a value becomes U+0010 followed by "t". U+0010 itself is doubled, so reading back
// cannot mistake it for the start of a code.
QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\t':
            out += Escape;
            out += QLatin1Char('t');
            break;
        case u'\r':
            out += Escape;
            out += QLatin1Char('r');
            break;
        case u'\n':
            out += Escape;
            out += QLatin1Char('n');
            break;
        case u'\x10':
            out += Escape;
            out += Escape;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescapeValue(const QString &value)
{
    if (!value.contains(Escape))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // An escape character at the very end has no code after it and is kept as it stands.
        if (c != Escape || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Takes the code in the same step, so a doubled escape followed by "t" yields one escape
        // and a "t", not a TAB. The last branch below covers the doubled escape by returning the
        // code itself.
        const QChar code = value.at(++i);
        if (code == QLatin1Char('t'))
            out += Tab;
        else if (code == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (code == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else
            out += code;
    }
    return out;
}

// Has no closing TAB, unlike itemsLine: the reader expects exactly three parts here.
QString countsLine(const QString &folder, int fieldCount, int recordCount)
{
    return QStringLiteral("文件备份路径:") + folder + Tab + QStringLiteral("字段数:") + QString::number(fieldCount)
        + Tab + QStringLiteral("记录数:") + QString::number(recordCount);
}

ExchangeWriter::ExchangeWriter(const QString &path, const ExchangeHeader &header, const QStringList &columns)
    : m_path(path)
    , m_columnCount(int(columns.size()))
    , m_body(std::make_unique<QTemporaryFile>())
{
    // The head is only held in memory, and the target path is not touched before commit.
    m_head = encoded(itemsLine(header.items()), 1);
    m_head += encoded(QString(), 2); // replaced by the counts at commit
    m_head += encoded(itemsLine(columns), 3);
    m_head += QByteArray(DashCount, '-') + LineEnd;
    if (!m_body->open())
        throw ExchangeError(0, QStringLiteral("不能创建临时文件"));
}

ExchangeWriter::~ExchangeWriter() = default;

void ExchangeWriter::addRow(const QStringList &values)
{
    QString line;
    for (const QString &value : values) {
        line += escapeValue(value);
        line += Tab;
    }
    const QByteArray bytes = encoded(line, 5 + m_rows);
    if (m_body->write(bytes) != bytes.size())
        throw ExchangeError(0, m_body->errorString());
    ++m_rows;
}

void ExchangeWriter::commit()
{
    const qsizetype firstEnd = m_head.indexOf(LineEnd) + LineEnd.size();
    QString folder = m_path.left(m_path.lastIndexOf(QLatin1Char('/')) + 1);
    QByteArray head = m_head.left(firstEnd) + encoded(countsLine(folder, m_columnCount, m_rows), 2)
        + m_head.mid(firstEnd + LineEnd.size());

    // QSaveFile replaces the target only in its commit, so a failure before that leaves an
    // existing file as it was. It also remembers write errors, so the unchecked write of the head
    // still makes commit fail.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExchangeError(0, file.errorString());
    file.write(head);
    m_body->flush();
    m_body->seek(0);
    while (!m_body->atEnd()) {
        // Copies in pieces of 1 << 20 bytes, so memory use does not grow with the table.
        const QByteArray chunk = m_body->read(1 << 20);
        if (chunk.isEmpty() || file.write(chunk) != chunk.size())
            break;
    }
    // An unfinished body means the copy broke off; the short-circuit then skips the commit.
    if (!m_body->atEnd() || !file.commit())
        throw ExchangeError(0, file.errorString());
}

// The first item that starts with the key wins. A missing key and an empty value look the same to
// the caller.
QString ExchangeLayout::headerValue(const QString &key) const
{
    for (const QString &item : headerItems)
        if (item.startsWith(key))
            return item.mid(key.size());
    return {};
}

// Reads the first line only. An empty file gives an empty list, while one that cannot be opened or
// decoded gives nullopt. The closing TAB leaves an empty string as last item.
std::optional<QStringList> readHeaderItems(const QString &path)
{
    LineReader reader(path);
    if (!reader.open())
        return std::nullopt;
    try {
        const auto line = reader.next();
        if (!line)
            return QStringList();
        return line->split(Tab);
    } catch (const ExchangeError &) {
        return std::nullopt;
    }
}

// onLayout may be empty, but onRow must be set when there are records. Rows are delivered before
// the end of the file is checked, so a caller can count on them only once this returns.
ExchangeLayout readExchangeFile(const QString &path, const std::function<void(const ExchangeLayout &)> &onLayout,
    const std::function<void(int line, const QStringList &values)> &onRow)
{
    LineReader reader(path);
    if (!reader.open())
        throw ExchangeError(0, QStringLiteral("文件不能打开"));
    ExchangeLayout layout;
    QString rest;

    const auto first = reader.next();
    if (!first)
        throw ExchangeError(1, QStringLiteral("缺少文件头"));
    layout.headerItems = splitItems(*first, &rest);

    const auto second = reader.next();
    const QStringList counts = second ? second->split(Tab) : QStringList();
    const auto fields = counts.size() == 3 ? countAfter(counts.at(1), QStringLiteral("字段数:")) : std::nullopt;
    const auto records = counts.size() == 3 ? countAfter(counts.at(2), QStringLiteral("记录数:")) : std::nullopt;
    // A table without records is accepted, one without fields is not.
    if (!fields || !records || *fields == 0)
        throw ExchangeError(2, QStringLiteral("字段数或记录数不对"));
    layout.fieldCount = *fields;
    layout.recordCount = *records;

    const auto third = reader.next();
    if (third)
        layout.columns = splitItems(*third, &rest);
    if (!third || layout.columns.size() != layout.fieldCount || !rest.isEmpty())
        throw ExchangeError(3, QStringLiteral("字段名与字段数不符"));

    const auto fourth = reader.next();
    if (!fourth || *fourth != QString(DashCount, QLatin1Char('-')))
        throw ExchangeError(4, QStringLiteral("分隔线不对"));
    if (onLayout)
        onLayout(layout);

    for (int row = 0; row < layout.recordCount; ++row) {
        const auto line = reader.next();
        // At the end of the file next() does not advance the line number, so the missing line is
        // one further on.
        if (!line)
            throw ExchangeError(reader.lineNumber() + 1, QStringLiteral("缺少记录行"));
        QStringList values = splitItems(*line, &rest);
        if (values.size() != layout.fieldCount || !rest.isEmpty())
            throw ExchangeError(reader.lineNumber(), QStringLiteral("值的个数与字段数不符"));
        // Unescaping follows the split, so a TAB inside a value is not taken for a separator.
        for (QString &value : values)
            value = unescapeValue(value);
        onRow(reader.lineNumber(), values);
    }
    // Empty lines after the last record are tolerated; any other text means the count and the rows
    // disagree.
    while (const auto extra = reader.next())
        if (!extra->isEmpty())
            throw ExchangeError(reader.lineNumber(), QStringLiteral("记录行多于记录数"));
    return layout;
}

} // namespace exchange
