/*
 * Enters an income or expense bill through its window the way a clerk would, then books the same
 * figures in the shop model. The window's handler has to be registered before the menu opens the
 * window, and it leaves the bill's number in m_shownNumber for the checks that follow. The model
 * is changed only after the bill is found stored. Problems are gathered as text and returned.
 */
#include "tests/app/Clerk.h"

#include "tests/app/ShopModel.h"
#include "tests/app/TradingWeek.h"

#include "bills/CodeNamePair.h"
#include "bills/UntBillBase.h"
#include "core/KvPanel.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace clerk {

namespace {

// The subject an item books to.
QString subjectOf(const std::vector<std::pair<QString, QString>> &items, const QString &item)
{
    for (const auto &[code, subject] : items)
        if (code == item)
            return subject;
    // An item that is not in the list yields an empty subject, with no problem reported here.
    return {};
}

} // namespace

// The partner, each line's item and amount, then the footer's account and
// what it receives or pays; without an account the amount is 0.
QStringList Clerk::incomeCostBill(const Step &step)
{
    if (step.amounts.empty())
        return skipped();
    const bool income = step.op == Op::Income;
    const QString kind = QLatin1String(kindOf(step.op));
    m_driver.onWindow(QStringLiteral("TFrmIncomeCost"), [&](QWidget *w) {
        auto &window = *static_cast<TFrmBillBase *>(w);
        week::typeHeadCode(window.UnitPair, step.partner);
        week::typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
        // Only the last ten characters are the running number, and as an integer they lose their
        // leading zeros: 0000000012 becomes 12.
        m_shownNumber = window.Edit_ListNo->text().right(10).toInt();
        QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        for (size_t i = 0; i < step.amounts.size(); ++i) {
            if (i > 0)
                road::pressKey(Qt::Key_F4);
            // Asked for again after each F4, so that both cells typed below belong to the line
            // just added.
            const int row = window.Lines().recNo();
            typeCell(window.DBGrid1, row, QStringLiteral("Subject"), step.amounts[i].first, Leave::Enter);
            typeCell(window.DBGrid1, row, QStringLiteral("PaymentAndTax"), step.amounts[i].second.toString(2),
                step.leave);
        }
        if (!step.footer.first.isEmpty())
            week::typeHeadCode(window.InoutPair, step.footer.first);
        week::typeIntoEdit(window.Edit_MoneySum, step.footer.second.toString(2)); // typed over the total
        QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
        if (window.isVisible())
            window.close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmIncomeCost"), QStringLiteral("BillListType=") + kind);
    QStringList problems = expectMessages(newMessages(), {}, "the income or expense bill");
    const int number = savedNumber(kind, m_shownNumber);
    if (number == 0)
        return problems << QStringLiteral("%1 %2 was not stored").arg(kind).arg(m_shownNumber);
    if (!m_shop.takeNumber(kind, number))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(number);
    // The window takes items but the model books by subject. Two lines with the same subject stay
    // two entries, in the order typed.
    std::vector<std::pair<QString, Currency>> bySubject;
    for (const auto &[item, amount] : step.amounts)
        bySubject.push_back({ subjectOf(income ? IncomeItems : CostItems, item), amount });
    if (income)
        m_shop.income(number, step.partner, bySubject, step.footer.first, step.footer.second);
    else
        m_shop.expense(number, step.partner, bySubject, step.footer.first, step.footer.second);
    return problems;
}

} // namespace clerk
