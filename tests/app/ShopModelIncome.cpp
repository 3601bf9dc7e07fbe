#include "tests/app/ShopModel.h"

namespace shop {

Posting &ShopModel::income(int number, const QString &partner,
    const std::vector<std::pair<QString, Currency>> &bySubject, const QString &payWay, Currency paid)
{
    Posting p { QStringLiteral("QTSRD"), number, partner };
    Currency total;
    for (const auto &[subject, amount] : bySubject) {
        book(p, subject, -amount);
        total += amount;
    }
    // Without an account the bill's total goes to its first slot, the
    // receiving subject.
    if (payWay.isEmpty()) {
        book(p, QStringLiteral("1001"), total);
        return post(std::move(p));
    }
    book(p, moneySubject(payWay), paid);
    book(p, QStringLiteral("1133"), total - paid);
    return post(std::move(p));
}

Posting &ShopModel::expense(int number, const QString &partner,
    const std::vector<std::pair<QString, Currency>> &bySubject, const QString &payWay, Currency paid)
{
    Posting p { QStringLiteral("YBFYD"), number, partner };
    Currency total;
    for (const auto &[subject, amount] : bySubject) {
        book(p, subject, amount);
        total += amount;
    }
    // Without an account the bill's total goes to its first slot, the
    // paying subject.
    if (payWay.isEmpty()) {
        book(p, QStringLiteral("1002"), -total);
        return post(std::move(p));
    }
    book(p, moneySubject(payWay), -paid);
    book(p, QStringLiteral("2181"), paid - total);
    return post(std::move(p));
}

} // namespace shop
