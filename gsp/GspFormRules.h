#pragma once

// Small rules of the GSP forms that need no window.

#include <QString>

// Quantity × unit price in the money decimals; empty when either is empty.
// A text that is no number throws platform::ConvertError.
QString GspAmountText(const QString &quantity, const QString &unitPrice);

// A shelf life in months as the forms show it ("24个月"); empty for none.
QString ShelfLifeText(const QString &months);
