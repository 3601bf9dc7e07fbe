/*
 * Works out the line grid's columns for one grid format. BillGridColumns reads the titles and
 * fields from FormSet, then asks the two field rules whether each column is read-only and whether
 * it has a picker button. All of them pass the format through formatDigit first, so they agree on
 * what an odd sign means.
 */
#include "bills/BillGridColumns.h"

#include <QStringList>

namespace {

QString formatDigit(const QString &sign)
{
    // The size test comes first, so an empty sign never reaches at(0). \"3\" stays \"3\"; \"\",
    // \"7\" and \"12\" become \"1\".
    if (sign.size() == 1 && sign.at(0) >= QLatin1Char('1') && sign.at(0) <= QLatin1Char('4'))
        return sign;
    return QStringLiteral("1");
}

bool isTaxFromAmount(const QString &sign)
{
    return formatDigit(sign) == QLatin1String("4");
}

bool listed(const QString &fieldName, const QStringList &names)
{
    return names.contains(fieldName, Qt::CaseInsensitive);
}

} // namespace

bool IsReadOnlyGridField(const QString &fieldName, const QString &sign)
{
    static const QStringList always { QStringLiteral("WareName"), QStringLiteral("Standard"), QStringLiteral("Type"),
        QStringLiteral("CountUnit"), QStringLiteral("Tax"), QStringLiteral("AgioPrice"), QStringLiteral("Address"),
        QStringLiteral("UsefulLife"), QStringLiteral("AgioMoney"), QStringLiteral("CameNumber"),
        QStringLiteral("PaymentForGoods"), QStringLiteral("ValidDate") };
    // The amount with tax is typed in format 4 and the prices follow from it.
    static const QStringList fromAmount { QStringLiteral("ExTaxPrice"), QStringLiteral("IncTaxPrice") };
    return listed(fieldName, always) || (isTaxFromAmount(sign) && listed(fieldName, fromAmount));
}

// Independent of the read-only rule: ValidDate is in both lists, so it cannot be typed but still
// has a button. In format 4 the button sits on PaymentAndTax, in the others on the two prices.
bool HasEllipsisButton(const QString &fieldName, const QString &sign)
{
    static const QStringList always { QStringLiteral("WareCode"), QStringLiteral("CameDate"),
        QStringLiteral("ValidDate"), QStringLiteral("Numb"), QStringLiteral("AgioSum"), QStringLiteral("AgioRate"),
        QStringLiteral("TaxRate") };
    if (listed(fieldName, always))
        return true;
    if (isTaxFromAmount(sign))
        return fieldName.compare(QLatin1String("PaymentAndTax"), Qt::CaseInsensitive) == 0;
    return listed(fieldName, { QStringLiteral("IncTaxPrice"), QStringLiteral("ExTaxPrice") });
}

std::vector<BillGridColumn> BillGridColumns(
    platform::db::Connection &db, const QString &markLetter, const QString &sign)
{
    // A column name cannot be a bound value, so the digit goes into the SQL text: \"2\" selects
    // State2. It must come from formatDigit, which lets through only \"1\" to \"4\". The mark
    // letter is bound.
    const QString digit = formatDigit(sign);
    // The state column is one of four fixed names picked by the digit.
    const auto rows = db.select(QStringLiteral("SELECT DisplayName, FieldName FROM FormSet "
                                               "WHERE Mark LIKE ? AND State%1 = 1 ORDER BY Id")
                                    .arg(digit),
        { QLatin1Char('%') + markLetter + QLatin1Char('%') });
    std::vector<BillGridColumn> columns;
    columns.reserve(rows.size());
    for (const auto &row : rows) {
        BillGridColumn column;
        column.title = row.value(0).toString().trimmed();
        column.fieldName = row.value(1).toString().trimmed();
        column.readOnly = IsReadOnlyGridField(column.fieldName, digit);
        column.ellipsis = HasEllipsisButton(column.fieldName, digit);
        columns.push_back(column);
    }
    return columns;
}
