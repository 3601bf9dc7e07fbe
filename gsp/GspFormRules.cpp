#include "gsp/GspFormRules.h"

#include "core/TextHelpers.h"
#include "platform/money/Currency.h"

// Both texts are formatted before the multiplication, so the amount is the product of the
// formatted quantity and price, not of the raw input.
QString GspAmountText(const QString &quantity, const QString &unitPrice)
{
    if (quantity.trimmed().isEmpty() || unitPrice.trimmed().isEmpty())
        return {};
    QString quantityText;
    QString priceText;
    FormatDecimalText(quantity, 1, quantityText);
    FormatDecimalText(unitPrice, 2, priceText);
    const platform::Currency amount
        = platform::Currency::fromString(priceText) * platform::Currency::fromString(quantityText);
    QString result;
    FormatDecimalText(amount.toString(), 2, result);
    return result;
}

QString ShelfLifeText(const QString &months)
{
    if (months.trimmed().isEmpty())
        return {};
    return GeneralNumberText(months.toDouble()) + QStringLiteral("个月");
}
