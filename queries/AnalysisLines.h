#pragma once

#include <QString>

// The bill lines an analysis counts, as one subquery with the line columns
// and Factor: +1 for a sale or purchase, -1 for its return; NetGoods and
// NetAmount are PaymentForGoods and PaymentAndTax less the line's discount,
// which is what the partner owes. A reversed bill
// and its red copy carry opposite amounts, so they cancel in every sum.
enum class AnalysisSide { Sales, Purchases };

QString CountedLines(AnalysisSide side);
// "ROUND(CAST(expression AS NUMERIC), decimals)", which both backends accept
// for any number type.
QString RoundedSql(const QString &expression, int decimals);
