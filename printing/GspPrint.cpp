/*
 * Builds and opens the queries for printing ranges of GSP records with their items, and answers
 * the variables of their templates. The selections turn a GspPrintRange into SQL text with bound
 * values, and the open functions run them on a data set. What a report needs beyond that, such as
 * the shop column or the sex text, is decided by marks inside its key. During the print, page
 * texts come from the login state and the shop name given, while the row text follows the record
 * on which the engine stands.
 */
#include "printing/GspPrint.h"

#include "core/AccountSetPeriods.h"
#include "core/LoginState.h"
#include "core/TextHelpers.h"

#include <QRegularExpression>

namespace {

// The fixed width makes text comparison follow the order of the numbers: "0000000009" sorts before
// "0000000010", while "9" would sort after "10".
QString padded(int number)
{
    QString result;
    PadNumber10(QString::number(number), result);
    return result;
}

// Stored dates may carry a time; the last day is taken whole.
QString endOfDay(const QString &date)
{
    return date + QStringLiteral(" 23:59:59");
}

// The data set may still be open from an earlier print, so it is closed before it gets a new
// connection and statement.
void open(platform::DataSet &rows, platform::db::Connection &db, const SqlCondition &sql)
{
    rows.close();
    rows.setConnection(&db);
    rows.setSql(sql.text, sql.values);
    rows.open();
}

} // namespace

// The mark is matched in this exact spelling and in capitals, anywhere in the key.
bool GspKeyUsesEnterpriseId(const QString &key)
{
    return key.contains(QLatin1String("ENTERPRISID"));
}

bool GspKeyPrintsSex(const QString &key)
{
    return key.contains(QLatin1String("GSP_JKJCHZB"));
}

bool GspKeyHasItems(const QString &key)
{
    return key.contains(QLatin1String("MAINSUBGSP"));
}

// Values are bound by position, so each condition is added together with its values. The dates and
// the shop limit the records even when all of them are asked for.
SqlCondition GspRecordSelection(const QString &baseSql, const GspPrintRange &range)
{
    const QString shopColumn = GspKeyUsesEnterpriseId(range.key) ? QStringLiteral("EnterpriseID")
                                                                 : QStringLiteral("UnitSign");
    SqlCondition sql{baseSql, {}};
    // Both ends are included, and the prefix goes before both numbers, so the comparison stays
    // within one kind of record.
    if (!range.allRecords)
        sql.add(QStringLiteral("GspNo >= ? AND GspNo <= ?"),
                {range.prefix + padded(range.fromNo), range.prefix + padded(range.toNo)});
    sql.add(QStringLiteral("HappenDate >= ? AND HappenDate <= ?"), {range.firstDate, endOfDay(range.lastDate)});
    sql.add(shopColumn + QStringLiteral(" = ?"), {range.shop});
    // Must come last, because a condition added after it would stand behind the ORDER BY.
    sql.text += QStringLiteral(" ORDER BY GspNo");
    return sql;
}

SqlCondition GspItemSelection(const QString &detailSql, const GspPrintRange &range)
{
    // The word boundaries keep a longer name that contains these letters from being taken for the
    // clause.
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    SqlCondition sql{detailSql, {}};
    // A condition that is always true gives the added ones a clause to follow.
    if (!where.match(detailSql).hasMatch())
        sql.text += QStringLiteral(" WHERE 1 = 1");
    // Items are limited by number and shop but not by date, so the result can hold items of
    // records outside the printed period.
    if (!range.allRecords)
        sql.add(QStringLiteral("GspNo >= ? AND GspNo <= ?"),
                {range.prefix + padded(range.fromNo), range.prefix + padded(range.toNo)});
    sql.add(QStringLiteral("EnterpriseID = ?"), {range.shop});
    sql.text += QStringLiteral(" ORDER BY GspNo, EnterpriseID, GspItem");
    return sql;
}

void OpenGspRecords(platform::DataSet &rows, platform::db::Connection &db, const QString &baseSql,
                    const GspPrintRange &range)
{
    open(rows, db, GspRecordSelection(baseSql, range));
}

void OpenGspItems(platform::DataSet &rows, platform::db::Connection &db, const QString &detailSql,
                  const GspPrintRange &range)
{
    open(rows, db, GspItemSelection(detailSql, range));
}

// Each missing end of the period gets its own default. With both missing, the first day lies after
// the last, so the range selects no records.
std::pair<QString, QString> GspPrintPeriod(platform::db::Connection &db, int year, int month)
{
    const platform::db::Rows rows =
        db.select(QStringLiteral("SELECT FirstDate, EndDate FROM PeriodSet WHERE PeriodYear = ? AND PeriodNumber = ?"),
                  {year, month});
    QString first = rows.empty() ? QString() : rows.front().value(0).toString().left(10);
    QString last = rows.empty() ? QString() : rows.front().value(1).toString().left(10);
    return {first.isEmpty() ? QStringLiteral("2000-01-02") : first, last.isEmpty() ? QStringLiteral("2000-01-01") : last};
}

// The records are kept by reference and must outlive this object; the key and the shop name are
// its own copies.
TGspReportVariables::TGspReportVariables(QString key, QString shopName, platform::DataSet &records)
    : m_key(std::move(key)), m_shopName(std::move(shopName)), m_records(records)
{
}

const QStringList &TGspReportVariables::Names()
{
    static const QStringList names = {QStringLiteral("ZFDBS"), QStringLiteral("SEX"), QStringLiteral("PRINTER"),
                                      QStringLiteral("COMPANY"), QStringLiteral("SOLVANTA")};
    return names;
}

void TGspReportVariables::beginDocument()
{
    m_texts.clear();
    // Fills the page texts at once, so they are ready before the handler runs and before the
    // engine starts a page.
    pageStarted(1);
    if (onBeginDocument)
        onBeginDocument();
}

void TGspReportVariables::endDocument()
{
    if (onEndDocument)
        onEndDocument();
}

// The same four names are set each time, so nothing has to be removed first.
void TGspReportVariables::pageStarted(int)
{
    m_texts.insert(QStringLiteral("ZFDBS"), m_shopName);
    m_texts.insert(QStringLiteral("PRINTER"), CurrentUserName);
    m_texts.insert(QStringLiteral("COMPANY"), ShopFullName);
    m_texts.insert(QStringLiteral("SOLVANTA"), QStringLiteral("帐套名称：") + AccountSetName);
}

void TGspReportVariables::fillRow(const QString &source)
{
    // The item rows of a card leave the record's texts as they are.
    if (source.compare(QLatin1String("Gsp"), Qt::CaseInsensitive) != 0)
        return;
    // Removed before the tests, so a record without a value does not show the sex of the one
    // before.
    m_texts.remove(QStringLiteral("SEX"));
    if (!GspKeyPrintsSex(m_key) || !m_records.isActive() || m_records.isEmpty())
        return;
    const platform::Field *sex = m_records.findField(QStringLiteral("Sex"));
    if (!sex || sex->isNull())
        return;
    // A yes/no column can arrive as 1, -1 or true. Each other value that is not null, such as 0,
    // counts as female.
    const QString value = sex->value().toString().trimmed().toLower();
    const bool male = value == QLatin1String("1") || value == QLatin1String("-1") || value == QLatin1String("true");
    m_texts.insert(QStringLiteral("SEX"), male ? QStringLiteral("男") : QStringLiteral("女"));
}

void TGspReportVariables::firstRow(const QString &source)
{
    fillRow(source);
}

void TGspReportVariables::nextRow(const QString &source)
{
    fillRow(source);
}

// A known name whose text is not set, such as SEX in a report that does not print it, answers with
// an empty string; an unknown name gives no value.
std::optional<QVariant> TGspReportVariables::variable(const QString &name)
{
    const QString upper = name.toUpper();
    if (!Names().contains(upper))
        return std::nullopt;
    return QVariant(m_texts.value(upper));
}
