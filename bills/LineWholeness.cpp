/*
 * Finds the first thing a bill line lacks and words the message for it. FindLineGap tests key,
 * quantity, amount and stock cost in that order and stops at the first gap; LineGapMessage turns
 * the result into text with the titles of the same rule.
 */
#include "bills/LineWholeness.h"

namespace {

// Values closer to 0 than 0.00005 count as empty: 0.00004 does, 0.0001 does not.
bool isZero(double value)
{
    return value > -0.00005 && value < 0.00005;
}

} // namespace

LineGap FindLineGap(
    const LineWholeRule &rule, const LineValues &line, const std::function<QString(const QString &ware)> &costMethodOf)
{
    const QString key = line.key.trimmed();
    if (key.isEmpty())
        return LineGap::KeyMissing;
    // A rule without a keyKnown function accepts every key that is not empty.
    if (rule.keyKnown && !rule.keyKnown(key))
        return LineGap::KeyUnknown;
    // An empty title switches the check off, here and for the amount.
    if (!rule.quantityTitle.isEmpty() && isZero(line.quantity))
        return LineGap::Quantity;
    if (!rule.amountTitle.isEmpty() && isZero(line.amount))
        return LineGap::Amount;
    // Returning here means costMethodOf is called only for lines that leave stock, so other
    // callers may pass an empty function.
    if (!rule.leavesStock)
        return LineGap::None;
    // First-in and last-in wares are costed by the posting itself.
    const QString method = costMethodOf(key);
    if (method == QLatin1String("3") && line.parcel == 0)
        return LineGap::Parcel;
    if (method == QLatin1String("0") && !line.costSet)
        return LineGap::Cost;
    return LineGap::None;
}

QString LineGapMessage(LineGap gap, int lineNumber, const LineWholeRule &rule, const QString &key)
{
    const QString line = QStringLiteral("第%1行：").arg(lineNumber);
    switch (gap) {
    case LineGap::None:
        return {};
    case LineGap::KeyMissing:
        return line + rule.keyTitle + QStringLiteral("不能为空！");
    case LineGap::KeyUnknown:
        // arg works on this literal alone, before the joining, so a % in the title is left as it
        // is.
        return line + rule.keyTitle + QStringLiteral("“%1”不存在或不能用在本单据上！").arg(key.trimmed());
    case LineGap::Quantity:
        return line + rule.quantityTitle + QStringLiteral("不能为空！");
    case LineGap::Amount:
        return line + rule.amountTitle + QStringLiteral("不能为空！");
    case LineGap::Cost:
        return line + QStringLiteral("成本价未能取得，请重新输入货品编码！");
    case LineGap::Parcel:
        return line + QStringLiteral("没有选择出库的进货批次！");
    }
    return {};
}
