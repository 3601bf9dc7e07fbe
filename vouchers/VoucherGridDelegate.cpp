/*
 * Rewrites the text of chosen voucher grid cells after the base delegate has filled in the style
 * option, leaving the model's data as it is.
 */
#include "vouchers/VoucherGridDelegate.h"

#include "platform/money/Currency.h"

TVoucherGridDelegate::TVoucherGridDelegate(
    int tickColumn, int paddedColumn, QSet<int> blankZeroColumns, QObject *parent)
    : TZebraDelegate(parent)
    , m_tickColumn(tickColumn)
    , m_paddedColumn(paddedColumn)
    , m_blankZeroColumns(std::move(blankZeroColumns))
{
}

void TVoucherGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base must run first, because the branches below replace the text and alignment it sets.
    // They test the raw EditRole value: 42 in the padded column becomes 0000000042, and a number
    // longer than ten digits is kept whole.
    TZebraDelegate::initStyleOption(option, index);
    const QVariant value = index.data(Qt::EditRole);
    if (index.column() == m_tickColumn) {
        option->text = value.toInt() == 1 ? QStringLiteral("√") : QString();
        option->displayAlignment = Qt::AlignCenter;
    } else if (index.column() == m_paddedColumn && !value.isNull()) {
        option->text = QString::number(value.toLongLong()).rightJustified(10, QLatin1Char('0'));
    } else if (m_blankZeroColumns.contains(index.column())) {
        const platform::Currency amount = platform::Currency::fromVariant(value);
        option->text = amount == platform::Currency() ? QString() : amount.toString(2);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}
