// The money side of the trading week: receipts and payments that settle part
// of what the partners owe and are owed, an income and an expense bill, and a
// purchase plan carried out through an order and the purchase made from it.
// The clerk types them all into their windows; the vouchers, the partner
// accounts and the execution views are checked against figures this test
// works out from what it typed.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/CodeNamePair.h"
#include "bills/UntBillBase.h"
#include "bills/UntPlan.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSet.h"
#include "queries/UntIndentPlanQuery.h"
#include "queries/UntQueryBase.h"
#include "queries/UntStockFind.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

using road::RoadDriver;
using namespace week;

namespace {

// A line of a money bill: the account, income or expense item it names and
// its amount.
struct MoneyLine
{
    QString item;
    Currency amount;
};

// A receipt, payment, income or expense bill as the clerk types it.
struct MoneyBill
{
    const char *kind;
    QString partner;
    std::vector<MoneyLine> lines;
    QString account; // the footer's account of income and expense bills
    Currency paid; // what that account pays or receives of the total
    Currency total() const
    {
        Currency sum;
        for (const MoneyLine &line : lines)
            sum += line.amount;
        return sum;
    }
};

// The head, then each line (F4 starts the next) with its item and amount,
// then the footer's account and the amount it pays or receives; 保 存.
void typeMoneyBill(TFrmBillBase &window, const MoneyBill &bill, QStringList &savedNumbers)
{
    typeHeadCode(window.UnitPair, bill.partner);
    typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
    const QString itemField = QLatin1String(bill.kind).endsWith(QLatin1String("KD")) ? QStringLiteral("InOutMode")
                                                                                     : QStringLiteral("Subject");
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (size_t i = 0; i < bill.lines.size(); ++i) {
        if (i > 0)
            road::pressKey(Qt::Key_F4);
        const int row = window.Lines().recNo();
        typeIntoCell(window.DBGrid1, row, itemField, bill.lines[i].item);
        typeIntoCell(window.DBGrid1, row, QStringLiteral("PaymentAndTax"), bill.lines[i].amount.toString(2));
    }
    if (!bill.account.isEmpty()) {
        typeHeadCode(window.InoutPair, bill.account);
        typeIntoEdit(window.Edit_MoneySum, bill.paid.toString(2)); // typed over the total
    }
    savedNumbers << window.Edit_ListNo->text();
    QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
    if (window.isVisible())
        window.close();
}

// A purchase plan of one ware: its planned quantity and price.
void typePlan(TFrmPlan &window, const TypedLine &line, QStringList &savedNumbers)
{
    typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    const int row = window.Lines().recNo();
    typeIntoCell(window.DBGrid1, row, QStringLiteral("WareCode"), line.ware);
    typeIntoCell(window.DBGrid1, row, QStringLiteral("FactNumber"), QString::number(line.quantity));
    typeIntoCell(window.DBGrid1, row, QStringLiteral("Price"), line.price.toString(2));
    savedNumbers << window.Edit_ListNo->text();
    QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
    if (window.isVisible())
        window.close();
}

// What an execution window shows: per order or plan number the ordered or
// planned quantity and what later bills carried out, and the bills its
// detail lists for the first line.
struct Executed
{
    std::map<int, std::pair<double, double>> lines;
    QStringList bills; // the kind and number of each
};

// Reads the lines of an execution window, then opens the detail of the
// first (查看明细).
void readExecution(QWidget *window, const QString &baseTitle, const QString &doneTitle, Executed &seen)
{
    const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(window)->DBGrid->model();
    road::waitUntil([&] { return model->rowCount() > 0; }, 5000);
    const int base = columnTitled(model, baseTitle);
    const int done = columnTitled(model, doneTitle);
    for (int row = 0; row < model->rowCount(); ++row)
        seen.lines[int(cellNumber(model, row, 1))] = { cellNumber(model, row, base), cellNumber(model, row, done) };
    if (model->rowCount() > 0)
        QTest::mouseClick(static_cast<TFrmIndentPlanQuery *>(window)->PanelShow, Qt::LeftButton);
    window->close();
}

void readExecutionDetail(QWidget *window, Executed &seen)
{
    const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(window)->DBGrid->model();
    const int kind = columnTitled(model, QStringLiteral("单据名称"));
    const int number = columnTitled(model, QStringLiteral("单据编号"));
    for (int row = 0; row < model->rowCount(); ++row)
        seen.bills << model->data(model->index(row, kind)).toString().trimmed() + u' '
                + QString::number(cellNumber(model, row, number));
    window->close();
}

using ExecutedLines = std::map<int, std::pair<double, double>>;

} // namespace

TEST_P(TradingWeek, ReceiptsPaymentsIncomeExpensesAndPlansAgreeWithWhatWasTyped)
{
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    driver.answerQuestion(QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    driver.answerQuestion(QStringLiteral("凭证已生成完毕！"));
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    // The shop's income and expense items, each booked on its own subject.
    db.exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) VALUES "
                           "('Income', '01', '租金收入', '5102'), ('Cost', '01', '运输费', '5501'), "
                           "('Cost', '02', '办公费', '5502')"));
    // Partner codes of one level of three characters, as the shop's codes are.
    db.exec(QStringLiteral("UPDATE Len SET Len1 = 3, Len2 = 0, TotalLen = 1 WHERE TypeName = 2"));

    // The plan asks for 8 of M01; order 2 is made from it and takes 6, and
    // the purchase made from order 2 buys those 6. Order 1 was made from
    // nothing: it shares its number with the plan, and so does the source
    // number of the purchase made from it, which is no part of the plan.
    const TypedLine planned { QStringLiteral("M01"), 8, M("10") };
    const TypedLine orderedAlone { QStringLiteral("M01"), 4, M("10") };
    const TypedLine ordered { QStringLiteral("M01"), 6, M("10") };
    const std::vector<Bill> goods {
        { "CGDD", QStringLiteral("S01"), QString(), { orderedAlone }, QString() },
        { "CGDD", QStringLiteral("S01"), QString(), { ordered }, QString(), 1 },
        { "JHD", QStringLiteral("S01"), QStringLiteral("01"), { orderedAlone }, QString(), 1 },
        { "JHD", QStringLiteral("S01"), QStringLiteral("01"), { ordered }, QString(), 2 },
        // 128 bought, 100 of it paid with the bill.
        { "JHD", QStringLiteral("S02"), QStringLiteral("01"),
            { { QStringLiteral("M01"), 4, M("12") }, { QStringLiteral("F01"), 10, M("8") } }, QStringLiteral("01"), 0,
            false, QString(), M("100") },
        { "XSD", QStringLiteral("C01"), QStringLiteral("01"), { { QStringLiteral("M01"), 5, M("20") } }, QString() },
        { "XSD", QStringLiteral("C02"), QStringLiteral("01"), { { QStringLiteral("F01"), 4, M("15") } },
            QStringLiteral("01") },
    };
    // Cash is payment way 01, the bank 02; the customers pay part of what
    // they owe, the shop pays part of what it owes.
    const std::vector<MoneyBill> money {
        { "SKD", QStringLiteral("C01"), { { QStringLiteral("01"), M("150") }, { QStringLiteral("02"), M("100") } } },
        { "SKD", QStringLiteral("C02"), { { QStringLiteral("01"), M("120") } } },
        { "FKD", QStringLiteral("S01"), { { QStringLiteral("02"), M("300") } } },
        { "FKD", QStringLiteral("S02"), { { QStringLiteral("01"), M("50") } } },
        // Part of the income is still to come, part of the expenses still to
        // be paid: the rest stays on other receivables and other payables,
        // not on the partners' trading accounts.
        { "QTSRD", QStringLiteral("C02"), { { QStringLiteral("01"), M("80") } }, QStringLiteral("01"), M("50") },
        { "YBFYD", QStringLiteral("S02"), { { QStringLiteral("01"), M("100") }, { QStringLiteral("02"), M("50") } },
            QStringLiteral("01"), M("120") },
    };

    Currency collected; // from customers: with the sales and by receipts
    QStringList savedNumbers;
    driver.onWindow(QStringLiteral("TFrmPlan"),
        [&](QWidget *window) { typePlan(*static_cast<TFrmPlan *>(window), planned, savedNumbers); });
    const Bill *typing = nullptr;
    for (const Bill &bill : goods)
        driver.onWindow(billWindowOf(bill.kind),
            [&](QWidget *window) { typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); });
    const MoneyBill *typingMoney = nullptr;
    for (const MoneyBill &bill : money)
        driver.onWindow(billWindowOf(bill.kind),
            [&](QWidget *window) { typeMoneyBill(*static_cast<TFrmBillBase *>(window), *typingMoney, savedNumbers); });

    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { convertEveryBill(window, converted); });

    // The partner accounts: one row per partner with what it owes and is owed.
    std::map<QString, Currency> balances;
    QString customerTotals;
    QStringList customerLines; // its kind, what it adds and what it takes off
    driver.onWindow(QStringLiteral("TFrmStockFind"), [&](QWidget *window) {
        balances = partnerBalances(window);
        // One customer's lines: a click on its node in the tree.
        QTreeWidget *tree = static_cast<TFrmStockFind *>(window)->TreeView;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (!(*it)->text(0).startsWith(QLatin1String("C01:")))
                continue;
            tree->scrollToItem(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            break;
        }
        QLabel *totals = static_cast<TFrmQueryBase *>(window)->PanelM;
        road::waitUntil([&] { return totals->text().startsWith(QStringLiteral("应收总额")); }, 5000);
        customerTotals = totals->text();
        const QAbstractItemModel *lines = static_cast<TFrmQueryBase *>(window)->DBGrid->model();
        const int kind = columnTitled(lines, QStringLiteral("单据名称"));
        const int more = columnTitled(lines, QStringLiteral("应收增加"));
        const int less = columnTitled(lines, QStringLiteral("应收减少"));
        for (int row = 0; row < lines->rowCount(); ++row)
            customerLines << lines->data(lines->index(row, kind)).toString().trimmed() + u' '
                    + QString::number(cellNumber(lines, row, more)) + u' '
                    + QString::number(cellNumber(lines, row, less));
        customerLines.sort();
        window->close();
    });

    // The collections, the other income and the expenses: the totals line
    // under each list.
    std::map<int, QString> totalsLine;
    for (const int mode : { 0, 1, 2 })
        driver.onWindow(QStringLiteral("TFrmStockFind"), [&totalsLine, mode](QWidget *window) {
            QLabel *totals = static_cast<TFrmQueryBase *>(window)->PanelM;
            road::waitUntil([&] { return !totals->text().isEmpty(); }, 5000);
            totalsLine[mode] = totals->text();
            window->close();
        });

    // The execution windows, each with its titles of the base and the
    // executed quantity.
    struct ExecutionView
    {
        const char *formKind;
        const char *baseTitle;
        const char *doneTitle;
    };
    const std::vector<ExecutionView> views {
        { "StockIndentPlanQuery", "计划数量", "订单数量" },
        { "StockPlanQuery", "计划数量", "采购数量" },
        { "StockIndentQuery", "订单数量", "采购数量" },
    };
    std::map<QString, Executed> executed;
    const ExecutionView *reading = nullptr;
    for (size_t i = 0; i < views.size(); ++i) {
        driver.onWindow(QStringLiteral("TFrmIndentPlanQuery"), [&](QWidget *window) {
            readExecution(window, QString::fromUtf8(reading->baseTitle), QString::fromUtf8(reading->doneTitle),
                executed[QString::fromLatin1(reading->formKind)]);
        });
        driver.onWindow(QStringLiteral("TFrmQueryDetail"),
            [&](QWidget *window) { readExecutionDetail(window, executed[QString::fromLatin1(reading->formKind)]); });
    }

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        openFromMenu(main, QStringLiteral("TFrmPlan"), QStringLiteral("BillListType=CGJHD"));
        for (const Bill &bill : goods) {
            typing = &bill;
            const QString kind = QString::fromLatin1(bill.kind);
            openFromMenu(main, billWindowOf(bill.kind), QStringLiteral("BillListType=") + kind);
            if (kind == QLatin1String("CGDD"))
                continue; // an order moves neither goods nor money
            const int listNo = savedNumbers.last().right(10).toInt();
            Currency net;
            for (const TypedLine &line : bill.lines)
                net += line.net();
            Currency paid;
            if (!bill.payWay.isEmpty())
                paid = bill.paid.isZero() ? net : bill.paid;
            postTradeBill(bill, listNo);
            if (kind == QLatin1String("XSD"))
                collected += paid;
            expectStock(bill.kind);
        }
        for (const MoneyBill &bill : money) {
            typingMoney = &bill;
            openFromMenu(main, billWindowOf(bill.kind), QStringLiteral("BillListType=") + QLatin1String(bill.kind));
        }
        openFromMenu(main, QStringLiteral("TFrmCreateVoucher"));
        openFromMenu(main, QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=5"));
        for (const char *mode : { "FormMode=0", "FormMode=1", "FormMode=2" })
            openFromMenu(main, QStringLiteral("TFrmStockFind"), QLatin1String(mode));
        for (const ExecutionView &view : views) {
            reading = &view;
            openFromMenu(main, QStringLiteral("TFrmIndentPlanQuery"),
                QStringLiteral("FormKind=") + QLatin1String(view.formKind));
        }
        leaveProgram(main);
    });

    runTheWeek(driver);
    EXPECT_EQ(savedNumbers,
        (QStringList { "CGJHD0000000001", "CGDD0000000001", "CGDD0000000002", "JHD0000000001", "JHD0000000002",
            "JHD0000000003", "XSD0000000001", "XSD0000000002", "SKD0000000001", "SKD0000000002", "FKD0000000001",
            "FKD0000000002", "QTSRD0000000001", "YBFYD0000000001" }));
    EXPECT_EQ(converted, (QStringList { "XSD", "YBFYD", "QTSRD", "JHD", "SKD", "FKD" }));

    // What the money bills moved, by the account each line names; income
    // and expense bills through their footer's account, on the subjects of
    // the items as the shop entered them.
    const std::map<QString, QString> incomeSubjects { { QStringLiteral("01"), QStringLiteral("5102") } };
    const std::map<QString, QString> costSubjects { { QStringLiteral("01"), QStringLiteral("5501") },
        { QStringLiteral("02"), QStringLiteral("5502") } };
    std::map<QString, int> numbers;
    for (const MoneyBill &bill : money) {
        const QString kind = QLatin1String(bill.kind);
        const int number = ++numbers[kind];
        std::vector<std::pair<QString, Currency>> amounts;
        for (const MoneyLine &line : bill.lines)
            amounts.push_back({ kind == QLatin1String("QTSRD") ? incomeSubjects.at(line.item)
                                    : kind == QLatin1String("YBFYD") ? costSubjects.at(line.item)
                                                                      : line.item,
                line.amount });
        if (kind == QLatin1String("SKD")) {
            shop.receipt(number, bill.partner, amounts);
            collected += bill.total();
        } else if (kind == QLatin1String("FKD")) {
            shop.payment(number, bill.partner, amounts);
        } else if (kind == QLatin1String("QTSRD")) {
            shop.income(number, bill.partner, amounts, bill.account, bill.paid);
        } else {
            shop.expense(number, bill.partner, amounts, bill.account, bill.paid);
        }
    }

    expectVouchersBalance();
    expectNoTaxBooked();
    const Currency receivable = weeksReceivable();
    const Currency payable = weeksPayable();
    EXPECT_EQ(subjectBalance("1001"), booked("1001")) << "cash = received - paid";
    EXPECT_EQ(subjectBalance("1002"), booked("1002")) << "bank = received - paid through the bank";
    EXPECT_EQ(subjectBalance("1131"), receivable.toString()) << "receivable = what customers still owe";
    EXPECT_EQ(subjectBalance("2121"), (-payable).toString()) << "payable = what is still owed to suppliers";
    EXPECT_EQ(subjectBalance("5102"), booked("5102")) << "the income item's subject";
    EXPECT_EQ(subjectBalance("5501"), booked("5501")) << "the freight item's subject";
    EXPECT_EQ(subjectBalance("5502"), booked("5502")) << "the office item's subject";
    EXPECT_EQ(subjectBalance("1133"), booked("1133")) << "the income still to come";
    EXPECT_EQ(subjectBalance("2181"), booked("2181")) << "the expenses still to be paid";
    EXPECT_EQ(subjectBalance("1243"), booked("1243")) << "stock = the change of the ledger's value";
    EXPECT_EQ(subjectBalance("5401"), booked("5401")) << "cost of sales = the cost of the sold lines";
    EXPECT_EQ(subjectBalance("5101"), booked("5101"));

    // Partner balances = opening + bills - payments, per partner.
    expectPartnerBalances(balances);

    // The first customer's lines: its opening balance, the sale left owed,
    // the receipt of two accounts as one line.
    EXPECT_EQ(customerLines,
        (QStringList { QStringLiteral(" 300 0"), QStringLiteral("收款单 0 250"), QStringLiteral("销售单 100 0") }));
    EXPECT_EQ(customerTotals,
        QStringLiteral("应收总额：  ") + shop.owed.at(QStringLiteral("C01")).toString(2)
            + QStringLiteral("      应付总额：  0.00"));
    EXPECT_EQ(totalsLine[0], QStringLiteral("合计金额：  ") + collected.toString(2));
    EXPECT_EQ(
        totalsLine[1], QStringLiteral("增加金额：  ") + (-shop.subject(QStringLiteral("5102"))).toString(2)
            + QStringLiteral("      减少金额：  0.00"));
    EXPECT_EQ(totalsLine[2],
        QStringLiteral("增加金额：  ")
            + (shop.subject(QStringLiteral("5501")) + shop.subject(QStringLiteral("5502"))).toString(2)
            + QStringLiteral("      减少金额：  0.00"));

    // The plan is ordered by order 2 and bought by the purchase made from
    // it; the purchase made from order 1 executes that order only, though
    // its source number is the plan's.
    const auto expectExecuted = [&](const char *formKind, const ExecutedLines &lines, const QStringList &bills) {
        const Executed &seen = executed[QString::fromLatin1(formKind)];
        EXPECT_EQ(seen.lines, lines) << formKind;
        EXPECT_EQ(seen.bills, bills) << formKind;
    };
    expectExecuted(
        "StockIndentPlanQuery", { { 1, { planned.quantity, ordered.quantity } } }, { QStringLiteral("采购订单 2") });
    expectExecuted("StockPlanQuery", { { 1, { planned.quantity, ordered.quantity } } }, { QStringLiteral("进货单 2") });
    expectExecuted("StockIndentQuery",
        { { 1, { orderedAlone.quantity, orderedAlone.quantity } }, { 2, { ordered.quantity, ordered.quantity } } },
        { QStringLiteral("进货单 1") });
}

// A sales order and a direct-shipment sale share their number: the direct
// sale is made from the direct purchase of that number, not from the order,
// and the order's execution counts only the sale made from the order.
TEST_P(TradingWeek, AnOrderIsExecutedOnlyByTheSaleMadeFromIt)
{
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    logInAsAdministrator(driver);

    const TypedLine ordered { QStringLiteral("M01"), 5, M("20") };
    const TypedLine sold { QStringLiteral("M01"), 2, M("20") };
    const std::vector<Bill> bills {
        { "JHD", QStringLiteral("S01"), QStringLiteral("01"), { { QStringLiteral("M01"), 10, M("10") } }, QString() },
        { "XSDD", QStringLiteral("C01"), QString(), { ordered }, QString() },
        { "ZYJHD", QStringLiteral("S01"), QString(), { { QStringLiteral("M01"), 3, M("10") } }, QString() },
        { "ZYXSD", QStringLiteral("C01"), QString(), { { QStringLiteral("M01"), 3, M("20") } }, QString(), 1 },
        { "XSD", QStringLiteral("C01"), QStringLiteral("01"), { sold }, QString(), 1 },
    };
    QStringList savedNumbers;
    const Bill *typing = nullptr;
    for (const Bill &bill : bills)
        driver.onWindow(billWindowOf(bill.kind),
            [&](QWidget *window) { typeBill(*static_cast<TFrmBillBase *>(window), *typing, savedNumbers); });
    Executed executed;
    driver.onWindow(QStringLiteral("TFrmIndentPlanQuery"), [&](QWidget *window) {
        readExecution(window, QStringLiteral("订单数量"), QStringLiteral("销售数量"), executed);
    });
    driver.onWindow(QStringLiteral("TFrmQueryDetail"), [&](QWidget *window) { readExecutionDetail(window, executed); });
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const Bill &bill : bills) {
            typing = &bill;
            openFromMenu(main, billWindowOf(bill.kind), QStringLiteral("BillListType=") + QLatin1String(bill.kind));
        }
        openFromMenu(main, QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("FormKind=SellIndentQuery"));
        leaveProgram(main);
    });

    runTheWeek(driver);
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "XSDD0000000001", "ZYJHD0000000001", "ZYXSD0000000001", "XSD0000000001" }));
    EXPECT_EQ(executed.lines, (ExecutedLines { { 1, { ordered.quantity, sold.quantity } } }))
        << "the direct sale of the same number is no part of the order";
    EXPECT_EQ(executed.bills, QStringList { QStringLiteral("销售单 1") });
}
