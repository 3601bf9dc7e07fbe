/*
 * Decides how bill grid cells are painted without touching the model. The column sets and code
 * names are keyed by column index, so they must be set again when columns move.
 */
#include "bills/BillGridDelegate.h"

#include "core/AccountSettings.h"
#include "core/TextHelpers.h"

#include <QStringList>
#include <QStyle>

bool TBillGridDelegate::isMoneyField(const QString &fieldName)
{
    static const QStringList money { QStringLiteral("IncTaxPrice"), QStringLiteral("ExTaxPrice"),
        QStringLiteral("AgioSum"), QStringLiteral("AgioPrice"), QStringLiteral("AgioMoney"),
        QStringLiteral("PaymentForGoods"), QStringLiteral("Tax"), QStringLiteral("PaymentAndTax"),
        QStringLiteral("Price"), QStringLiteral("CostPrice"), QStringLiteral("Cost") };
    return money.contains(fieldName, Qt::CaseInsensitive);
}

QString TBillGridDelegate::moneyText(const QString &plainValue)
{
    bool ok = false;
    const double value = plainValue.toDouble(&ok);
    // Zero, empty and non-numeric values all show as an empty cell.
    if (!ok || value == 0)
        return {};
    QString text;
    FormatDecimalText(plainValue, 2, text);
    return CurrencySymbol + text;
}

void TBillGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option first; the changes below would otherwise be overwritten.
    TZebraDelegate::initStyleOption(option, index);
    if (m_money.contains(index.column()))
        option->text = moneyText(index.data(Qt::EditRole).toString());
    // Runs after the money text, so a column with code names shows the name.
    if (const auto names = m_names.constFind(index.column()); names != m_names.cend()) {
        const QString code = index.data(Qt::EditRole).toString().trimmed();
        option->text = names->value(code, code);
    }
    // A selected cell keeps its normal background so that the selection stays visible.
    if (m_readOnly.contains(index.column()) && !(option->state & QStyle::State_Selected))
        option->backgroundBrush = readOnlyColor();
}
