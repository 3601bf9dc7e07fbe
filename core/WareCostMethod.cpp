/*
 * Converts the cost method of a ware between its stored code, the enumeration and the name shown
 * to users. Reading is lenient, since unknown text becomes the moving average, whereas naming a
 * stored code is strict and relies on a round trip through the other functions. A new method needs
 * a branch in the reading function and in both switches, or it falls back to the moving average
 * there.
 */
#include "core/WareCostMethod.h"

WareCostMethod WareCostMethodOf(const QString &stored)
{
    // Blanks around the code do not count, so " 2 " reads as LastInFirstOut.
    const QString code = stored.trimmed();
    if (code == QLatin1String("1"))
        return WareCostMethod::FirstInFirstOut;
    if (code == QLatin1String("2"))
        return WareCostMethod::LastInFirstOut;
    if (code == QLatin1String("3"))
        return WareCostMethod::Parcel;
    return WareCostMethod::MovingAverage;
}

QString WareCostMethodCode(WareCostMethod method)
{
    switch (method) {
    case WareCostMethod::FirstInFirstOut:
        return QStringLiteral("1");
    case WareCostMethod::LastInFirstOut:
        return QStringLiteral("2");
    case WareCostMethod::Parcel:
        return QStringLiteral("3");
    // Breaks out to the return below the switch, which therefore also serves a value outside the
    // enumeration.
    case WareCostMethod::MovingAverage:
        break;
    }
    return QStringLiteral("0");
}

bool CostsFromParcelOrder(WareCostMethod method)
{
    // Parcel is left out although its name suggests otherwise: it does not follow the order in
    // which parcels came in.
    return method == WareCostMethod::FirstInFirstOut || method == WareCostMethod::LastInFirstOut;
}

QString WareCostMethodName(WareCostMethod method)
{
    switch (method) {
    case WareCostMethod::FirstInFirstOut:
        return QStringLiteral("先进先出");
    case WareCostMethod::LastInFirstOut:
        return QStringLiteral("后进先出");
    case WareCostMethod::Parcel:
        return QStringLiteral("个别计价");
    case WareCostMethod::MovingAverage:
        break;
    }
    return QStringLiteral("移动加权");
}

QString WareCostMethodNameOf(const QString &stored)
{
    // For "7" the method becomes MovingAverage, whose code "0" differs from "7", so the result is
    // empty. " 1 " gives FirstInFirstOut and "1" again, so it is named. A blank code is not named
    // either, although it counts as the moving average elsewhere.
    const WareCostMethod method = WareCostMethodOf(stored);
    // Only a code that reads back as itself names a method.
    return WareCostMethodCode(method) == stored.trimmed() ? WareCostMethodName(method) : QString();
}
