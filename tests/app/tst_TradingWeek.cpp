// A trading week through the real program: the clerk types the bills into
// their windows, turns them into vouchers with the wizard and reads the
// analyses; the books are checked against figures this test works out from
// what it typed.

#include "tests/app/GridTyping.h"
#include "tests/app/RoadFixture.h"

#include "bills/CodeNamePair.h"
#include "bills/UntFootWrite.h"
#include "bills/UntSellFade.h"
#include "bills/UntStockFade.h"
#include "core/KvPanel.h"
#include "core/MainMenuItems.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/money/Currency.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntQueryBase.h"
#include "queries/UntSearchItem.h"
#include "queries/UntStockFind.h"
#include "retail/UntRetail.h"
#include "retail/UntRetailList.h"
#include "vouchers/UntCreateVoucher.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using platform::Currency;
using platform::PromptSeam;
using road::RoadDriver;

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

Currency M(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// A typed line and what the test expects it to cost.
struct TypedLine
{
    QString ware;
    double quantity;
    Currency price;
    double agioRate = 0; // the share taken off the line
    Currency gross() const { return price.multipliedBy(quantity); }
    Currency agio() const { return gross().multipliedBy(agioRate).rounded(2); }
    Currency net() const { return gross() - agio(); }
};

// The ledger of one ware in one room as the test keeps it from what was
// typed: moving average wares leave at value / quantity, first-in-first-out
// wares from their oldest purchase.
struct Holding
{
    double quantity = 0;
    Currency value;
    std::vector<std::pair<double, Currency>> lots; // quantity and unit cost, oldest first
};

// A click on the head field, its code typed, Enter to leave it.
void typeHeadCode(TCodeNamePair *pair, const QString &code)
{
    road::typeIntoField(pair->code(), code);
    road::pressKey(Qt::Key_Return);
}

void typeIntoEdit(QLineEdit *edit, const QString &text)
{
    road::typeIntoField(edit, text);
    road::pressKey(Qt::Key_Tab);
}

// A click on the grid cell, the text typed into the editor the key opens,
// Enter to commit. A bill window that a question left inactive is clicked
// back first.
void typeIntoCell(QTableView *grid, int row, const QString &field, const QString &text)
{
    ASSERT_TRUE(road::cellOf(grid, row, field).isValid()) << field.toStdString();
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    road::clickCell(grid, row, field);
    road::typeText(text);
    road::leaveCell(grid, road::Leave::Enter);
}

// The counter tells a scan from a hand by the pauses between keys: the
// cashier types with pauses, after a click that lets its moment pass.
void typeAtCounter(QTableView *grid, int row, const QString &field, const QString &text)
{
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    road::clickCell(grid, row, field);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    for (const QChar c : text) {
        QTest::qWait(60);
        road::typeText(QString(c));
    }
    QTest::qWait(60);
    road::leaveCell(grid, road::Leave::Enter);
}

// The lines of a goods bill: F4 starts each line, then the ware, the
// quantity, the price and the discount rate are typed.
void typeLines(TFrmBillBase &bill, const std::vector<TypedLine> &lines)
{
    QTest::mouseClick(bill.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            road::pressKey(Qt::Key_F4);
        const int row = bill.Lines().recNo();
        const TypedLine &line = lines[i];
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("WareCode"), line.ware);
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("Numb"), QString::number(line.quantity));
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("ExTaxPrice"), line.price.toString(2));
        if (line.agioRate != 0)
            typeIntoCell(bill.DBGrid1, row, QStringLiteral("AgioRate"), QString::number(line.agioRate));
    }
}

// The copied lines of a source bill cut down to the typed ones: a line of
// another ware is deleted (F3), a typed ware gets its typed quantity.
void keepTypedLines(TFrmBillBase &bill, const std::vector<TypedLine> &lines)
{
    QTableView *grid = bill.DBGrid1;
    auto *model = static_cast<platform::DataSetModel *>(grid->model());
    const int wareColumn = model->columnOf(QStringLiteral("WareCode"));
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        const QString ware = model->data(model->index(row, wareColumn)).toString().trimmed();
        const auto typed
            = std::find_if(lines.begin(), lines.end(), [&](const TypedLine &line) { return line.ware == ware; });
        if (typed == lines.end()) {
            road::clickCell(grid, model->index(row, wareColumn));
            road::pressKey(Qt::Key_F3);
            continue;
        }
        typeIntoCell(grid, row, QStringLiteral("Numb"), QString::number(typed->quantity));
    }
}

int menuNumberOf(const QString &windowClass, const QString &parameters = {})
{
    for (const MenuItemEntry &item : MainMenuItems())
        if (item.windowClass == windowClass && (parameters.isEmpty() || item.parameters == parameters))
            return item.number;
    return -1;
}

double cellNumber(const QAbstractItemModel *model, int row, int column)
{
    QString text = model->data(model->index(row, column)).toString();
    text.remove(QLatin1Char(',')).remove(QChar(0xFFE5));
    return text.toDouble();
}

// The column under the title the user reads.
int columnTitled(const QAbstractItemModel *model, const QString &title)
{
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString().startsWith(title))
            return column;
    ADD_FAILURE() << "no column " << title.toStdString();
    return -1;
}

// The sum of a column of a query window's grid, as the user reads it.
double columnTotal(TFrmQueryBase *window, const char *field)
{
    const auto *model = static_cast<const platform::DataSetModel *>(window->DBGrid->model());
    const int column = model->columnOf(QString::fromLatin1(field));
    EXPECT_GE(column, 0) << field;
    double total = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        total += cellNumber(model, row, column);
    return total;
}

class TradingWeek : public road::RoadTestBase
{
protected:
    void SetUp() override
    {
        RoadTestBase::SetUp();
        // Every bill of the week in the discount format.
        QFile ini(program->folder() + QStringLiteral("Marlex.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray settings = ini.readAll().replace("FormType=A1B1", "FormType=A2B2");
        ini.close();
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(settings);
        ini.close();
        // What the shop entered in its master files and opening balances.
        platform::db::Connection &db = program->accountSet();
        db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) VALUES "
                               "('S01', '华东医药供应站', 1, 0, 1), ('S02', '康泰医药公司', 1, 0, 1), "
                               "('C01', '仁和大药房', 0, 1, 1), ('C02', '百姓大药房', 0, 1, 1)"));
        db.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) "
                               "VALUES ('zhang', '张三', 0)"));
        db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, Keeper, DetailFlag) VALUES "
                               "('01', '主仓库', 'zhang', 1), ('02', '二号库', 'zhang', 1)"));
        // The counter rounds a total's fraction from 0.5 up, to 0.4 down.
        db.exec(QStringLiteral("UPDATE SysData SET ZeroRule = 'Y;0.5;0.4'"));
        db.exec(QStringLiteral(
            "INSERT INTO WareFile (WareCode, WareName, DetailFlag, Standard, Type, Unit, Home, "
            "BuyPrice, TradePrice, PriceMethod, Cess, AgioRate, UsefulLife, RetailPrice) VALUES "
            "('M01', '阿莫西林胶囊', 1, '0.25g*24粒', '胶囊剂', '盒', '华北制药', 10, 20, '0', 0, 0, 24, 12.3), "
            "('F01', '维生素C片', 1, '0.1g*100片', '片剂', '瓶', '华北制药', 8, 15, '1', 0, 0, 24, 18)"));
        for (const auto &[partner, receivable, payable] : { std::tuple { "C01", "300", "0" },
                 std::tuple { "C02", "200", "0" }, std::tuple { "S01", "0", "500" }, std::tuple { "S02", "0", "100" } })
            db.exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, Qian, MoneyOut) "
                                   "VALUES ('OughtInOut', ?, ?, ?)"),
                { QString::fromLatin1(partner), M(receivable).toVariant(), M(payable).toVariant() });
    }

    // The books as the test keeps them.
    std::map<QString, Holding> stock; // ware + room
    std::map<QString, Currency> owed; // partner: what customers owe (+) and suppliers are owed (-)
    Currency cash, revenue, discounts, roundOffs, costOfSales, stockValue, returnDifference, counterCost;
    double soldAtCounter = 0;

    // The counter's rule: a fraction from 0.5 goes up to the next whole
    // amount, one to 0.4 down.
    static Currency counterRounded(Currency exact)
    {
        const Currency whole = Currency::fromDouble(std::floor(exact.toDouble()));
        const Currency fraction = exact - whole;
        if (fraction >= M("0.5"))
            return whole + M("1");
        if (fraction <= M("0.4"))
            return whole;
        return exact;
    }
    QStringList lineCostsWrong;

    void receive(const QString &room, const TypedLine &line)
    {
        Holding &h = stock[line.ware + u'/' + room];
        h.quantity += line.quantity;
        h.value += line.net();
        stockValue += line.net();
        h.lots.push_back({ line.quantity, Currency::fromDouble(line.net().toDouble() / line.quantity) });
    }

    // A sales return of a moving-average ware comes back at the room's unit
    // cost.
    Currency takeBack(const QString &room, const TypedLine &line)
    {
        Holding &h = stock[line.ware + u'/' + room];
        const Currency cost = unitCost(h).multipliedBy(line.quantity).rounded(2);
        h.quantity += line.quantity;
        h.value += cost;
        stockValue += cost;
        return cost;
    }

    static Currency unitCost(const Holding &h)
    {
        return Currency::fromDouble(h.value.toDouble() / h.quantity).rounded(2);
    }

    Currency issue(const QString &room, const TypedLine &line, bool firstInFirstOut)
    {
        Holding &h = stock[line.ware + u'/' + room];
        Currency cost;
        if (firstInFirstOut) {
            double left = line.quantity;
            for (auto &[quantity, unit] : h.lots) {
                const double taken = std::min(left, quantity);
                cost += unit.multipliedBy(taken);
                quantity -= taken;
                left -= taken;
            }
        } else {
            cost = Currency::fromDouble(h.value.toDouble() / h.quantity)
                       .rounded(2)
                       .multipliedBy(line.quantity)
                       .rounded(2);
        }
        h.quantity -= line.quantity;
        h.value -= cost;
        stockValue -= cost;
        return cost;
    }

    // The ledger rows of every ware and room against the test's own figures.
    void expectStock(const char *when)
    {
        SCOPED_TRACE(when);
        platform::db::Connection &db = program->accountSet();
        for (const auto &[key, h] : stock) {
            const QStringList parts = key.split(u'/');
            const auto rows
                = db.select(QStringLiteral("SELECT Numb, Cost FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
                    { parts[0], parts[1] });
            ASSERT_EQ(rows.size(), 1u) << key.toStdString();
            EXPECT_DOUBLE_EQ(rows.front().value(0).toDouble(), h.quantity) << key.toStdString();
            EXPECT_EQ(Currency::fromVariant(rows.front().value(1)).toString(), h.value.toString()) << key.toStdString();
        }
    }
};

} // namespace

TEST_P(TradingWeek, TheBooksAgreeWithWhatWasTyped)
{
    const QDate today = QDate::currentDate();
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    driver.answerQuestion(QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    driver.answerQuestion(QStringLiteral("查询销售排行榜前，请先查看库存状况！"));
    driver.answerQuestion(QStringLiteral("凭证已生成完毕！"));
    driver.answerQuestion(QStringLiteral("真的删除吗？"));
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();

    // The week's bills, in the order they are typed.
    struct Bill
    {
        const char *kind;
        QString partner;
        QString room;
        std::vector<TypedLine> lines;
        QString payWay; // empty: nothing paid with the bill
        int sourceNo = 0; // the order the lines are copied from
    };
    const TypedLine m10 { QStringLiteral("M01"), 10, M("10") };
    const TypedLine f10 { QStringLiteral("F01"), 10, M("8") };
    const TypedLine m10off { QStringLiteral("M01"), 10, M("12"), 0.1 }; // 120 listed, 12 off
    const TypedLine f5 { QStringLiteral("F01"), 5, M("9") };
    const TypedLine sellM { QStringLiteral("M01"), 3, M("20"), 0.1 }; // 60 listed, 6 off
    const TypedLine sellM2 { QStringLiteral("M01"), 4, M("20") };
    const TypedLine ordered { QStringLiteral("M01"), 5, M("20") };
    // Two of the discounted purchase go back to their supplier.
    const TypedLine backToS02 { QStringLiteral("M01"), 2, M("12"), 0.1 };
    const TypedLine backFromC01 { QStringLiteral("M01"), 1, M("20"), 0.1 }; // 20 listed, 2 off
    const std::vector<Bill> bills {
        { "JHD", QStringLiteral("S01"), QStringLiteral("01"), { m10, f10 }, QStringLiteral("01") },
        { "JHD", QStringLiteral("S02"), QStringLiteral("01"), { m10off, f5 }, QString() },
        { "XSD", QStringLiteral("C01"), QStringLiteral("01"), { sellM }, QStringLiteral("01") },
        { "XSD", QStringLiteral("C02"), QStringLiteral("01"), { sellM2 }, QString() },
        { "JHTHD", QStringLiteral("S02"), QStringLiteral("01"), { backToS02 }, QStringLiteral("01"), 2 },
        { "XSTHD", QStringLiteral("C01"), QStringLiteral("01"), { backFromC01 }, QStringLiteral("01") },
        { "XSDD", QStringLiteral("C02"), QString(), { ordered }, QString() },
        { "XSD", QStringLiteral("C02"), QStringLiteral("01"), { ordered }, QString(), 1 },
    };
    const std::map<QString, Currency> opening { { QStringLiteral("C01"), M("300") },
        { QStringLiteral("C02"), M("200") }, { QStringLiteral("S01"), -M("500") },
        { QStringLiteral("S02"), -M("100") } };
    owed = opening;

    const Bill *typing = nullptr;
    QStringList savedNumbers;
    const auto typeBill = [&](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        typeHeadCode(bill->UnitPair, typing->partner);
        if (!typing->room.isEmpty())
            typeHeadCode(bill->StoragePair, typing->room);
        typeHeadCode(bill->ClerkPair, QStringLiteral("zhang"));
        if (typing->sourceNo != 0) {
            typeIntoEdit(bill->Edit_SourceNo, QString::number(typing->sourceNo)); // its lines are copied
            keepTypedLines(*bill, typing->lines);
        } else {
            typeLines(*bill, typing->lines);
        }
        Currency net;
        for (const TypedLine &line : typing->lines)
            net += line.net();
        if (!typing->payWay.isEmpty())
            typeHeadCode(bill->InoutPair, typing->payWay);
        if (bill->Edit_MoneySum->isVisible())
            typeIntoEdit(bill->Edit_MoneySum, typing->payWay.isEmpty() ? QStringLiteral("0") : net.toString(2));
        savedNumbers << bill->Edit_ListNo->text();
        QTest::mouseClick(bill->Pane80, Qt::LeftButton); // 保 存
        if (bill->isVisible())
            bill->close();
    };
    const auto windowOf = [](const char *kind) {
        const QLatin1String code(kind);
        if (code.startsWith(QLatin1String("JH")))
            return QStringLiteral("TFrmStockFade");
        return code == QLatin1String("XSDD") ? QStringLiteral("TFrmIndent") : QStringLiteral("TFrmSellFade");
    };
    for (const Bill &bill : bills)
        driver.onWindow(windowOf(bill.kind), typeBill);

    // The counter: sales rounded down and up, one with an order discount, and
    // a return; then the day's collection.
    struct CounterOrder
    {
        bool sale;
        double quantity;
        double orderDiscount; // percent charged
        Currency received;
    };
    const Currency retailPrice = M("12.3");
    const std::vector<CounterOrder> counter {
        { true, 1, 100, M("20") }, // 12.30 charged 12
        { true, 2, 100, M("30") }, // 24.60 charged 25
        { true, 1, 90, M("20") }, // 11.07 charged 11
        { false, 10, 100, M("123") },
    };
    const CounterOrder *serving = nullptr;
    const auto serve = [&](QWidget *window) {
        auto *till = static_cast<TFrmRetail *>(window);
        QTest::keyClick(till, Qt::Key_F12); // no receipt
        typeAtCounter(till->DBGridItem, 0, QStringLiteral("Cargoid"), QStringLiteral("M01"));
        typeAtCounter(till->DBGridItem, 0, QStringLiteral("Quantity"), QString::number(serving->quantity));
        if (serving->orderDiscount != 100)
            typeIntoEdit(till->EdtOrderDiscount, QString::number(serving->orderDiscount));
        if (serving->sale)
            typeIntoEdit(till->EdtSSubTotal, serving->received.toString(2));
        QTest::mouseClick(till->PnlPost, Qt::LeftButton);
        if (till->isVisible())
            till->close();
    };
    for (size_t i = 0; i < counter.size(); ++i)
        driver.onWindow(QStringLiteral("TFrmRetail"), serve);
    driver.answerQuestion(QStringLiteral("零售单汇总成功！"));
    driver.answerQuestion(QStringLiteral("退货单汇总成功！"));
    driver.onWindow(QStringLiteral("TFrmRetailList"), [&](QWidget *window) {
        auto *list = static_cast<TFrmRetailList *>(window);
        QTest::mouseClick(list->PanelShow, Qt::LeftButton); // the sales
        QTest::mouseClick(list->PanelOrd, Qt::LeftButton); // the returns
        window->close();
    });

    // The wizard: every kind that offers bills gets them all ticked and
    // converted.
    QStringList converted;
    driver.onWindow(QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) {
        auto *wizard = static_cast<TFrmCreateVoucher *>(window);
        for (int i = 0; i < wizard->ListBoxNames->count(); ++i) {
            QListWidgetItem *item = wizard->ListBoxNames->item(i);
            wizard->ListBoxNames->scrollToItem(item);
            QTest::mouseClick(wizard->ListBoxNames->viewport(), Qt::LeftButton, {},
                wizard->ListBoxNames->visualItemRect(item).center());
            if (wizard->PickCount == 0)
                continue;
            converted << wizard->KindListType;
            QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
            QTest::mouseClick(wizard->PanAll, Qt::LeftButton);
            QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
            QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
            QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
            while (wizard->NotebookVoucher->currentIndex() > 0)
                QTest::mouseClick(wizard->PanPre, Qt::LeftButton);
        }
        window->close();
    });

    std::map<QString, double> analysis;
    driver.onWindow(QStringLiteral("TFrmSearchItem"), [&](QWidget *window) {
        auto *dialog = static_cast<TFrmSearchItem *>(window);
        typeIntoEdit(dialog->EditFirst, todayText);
        typeIntoEdit(dialog->EditEnd, todayText);
        QTest::mouseClick(dialog->PanelOk, Qt::LeftButton);
    });
    driver.onWindow(QStringLiteral("TFrmSearchItem"), [&](QWidget *window) {
        auto *dialog = static_cast<TFrmSearchItem *>(window);
        typeIntoEdit(dialog->EditFirst, todayText);
        typeIntoEdit(dialog->EditEnd, todayText);
        QTest::mouseClick(dialog->PanelOk, Qt::LeftButton);
    });
    driver.onWindow(QStringLiteral("TFrmSellSort"), [&](QWidget *window) {
        auto *ranking = static_cast<TFrmQueryBase *>(window);
        analysis["ranking amount"] = columnTotal(ranking, "PaymentAndTax");
        analysis["ranking profit"] = columnTotal(ranking, "Gain");
        window->close();
    });
    driver.onWindow(QStringLiteral("TFrmSellCost"), [&](QWidget *window) {
        auto *costs = static_cast<TFrmQueryBase *>(window);
        analysis["cost table amount"] = columnTotal(costs, "PaymentAndTaxSum");
        analysis["cost table profit"] = columnTotal(costs, "GainSum");
        window->close();
    });

    // The partner accounts: one row per partner with what it owes and is owed.
    std::map<QString, Currency> balances;
    driver.onWindow(QStringLiteral("TFrmStockFind"), [&](QWidget *window) {
        auto *accounts = static_cast<TFrmQueryBase *>(window);
        const QAbstractItemModel *model = accounts->DBGrid->model();
        road::waitUntil([&] { return model->rowCount() >= 4; }, 5000);
        const int name = columnTitled(model, QStringLiteral("单位名称"));
        const int receivable = columnTitled(model, QStringLiteral("应收款"));
        const int payable = columnTitled(model, QStringLiteral("应付款"));
        for (int row = 0; row < model->rowCount(); ++row)
            balances[model->data(model->index(row, name)).toString().trimmed()]
                = Currency::fromDouble(cellNumber(model, row, receivable) - cellNumber(model, row, payable));
        window->close();
    });
    // The reconciliation of receivables: a settlement number typed on the
    // opening line of one customer.
    driver.onWindow(QStringLiteral("TFrmStockFind"), [&](QWidget *window) {
        auto *reconciliation = static_cast<TFrmStockFind *>(window);
        QTableView *grid = reconciliation->DBGrid;
        const QAbstractItemModel *model = grid->model();
        road::waitUntil([&] { return model->rowCount() > 0; }, 5000);
        const int name = columnTitled(model, QStringLiteral("单位名称"));
        const int number = columnTitled(model, QStringLiteral("单据编号"));
        const int settlement = columnTitled(model, QStringLiteral("结算号"));
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row, name)).toString().trimmed() != QStringLiteral("仁和大药房")
                || cellNumber(model, row, number) != 0)
                continue;
            road::doubleClickCell(grid, model->index(row, settlement));
            break;
        }
        window->close();
    });
    // The execution of the sales order: the sale made from it.
    double executed = -1;
    driver.onWindow(QStringLiteral("TFrmIndentPlanQuery"), [&](QWidget *window) {
        const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(window)->DBGrid->model();
        road::waitUntil([&] { return model->rowCount() > 0; }, 5000);
        EXPECT_EQ(model->rowCount(), 1);
        if (model->rowCount() > 0)
            executed = cellNumber(model, 0, columnTitled(model, QStringLiteral("销售数量")));
        window->close();
    });
    bool numbered = false;
    driver.onWindow(QStringLiteral("TFrmFootWrite"), [&](QWidget *window) {
        auto *dialog = static_cast<TFrmFootWrite *>(window);
        typeIntoEdit(dialog->Edit1, QStringLiteral("QC01"));
        QTest::mouseClick(dialog->PanOk, Qt::LeftButton);
        numbered = true;
    });

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        const auto open = [&](const QString &windowClass, const QString &parameters = {}) {
            QAction *action = main->menuItem(menuNumberOf(windowClass, parameters));
            ASSERT_NE(action, nullptr) << windowClass.toStdString();
            action->trigger();
        };
        for (const Bill &bill : bills) {
            typing = &bill;
            const QString kind = QString::fromLatin1(bill.kind);
            const bool purchaseSide = kind.startsWith(QLatin1String("JH"));
            const bool isReturn = kind.endsWith(QLatin1String("THD"));
            open(windowOf(bill.kind), QStringLiteral("BillListType=") + kind);
            if (kind == QLatin1String("XSDD"))
                continue; // an order moves neither goods nor money
            const int listNo = savedNumbers.last().right(10).toInt();
            // The books move as the bill says, and nothing waits for a repair.
            Currency net;
            for (const TypedLine &line : bill.lines) {
                net += line.net();
                if (kind == QLatin1String("JHD")) {
                    receive(bill.room, line);
                    continue;
                }
                const bool fifo = line.ware == QLatin1String("F01");
                Currency cost;
                if (kind == QLatin1String("XSTHD")) {
                    cost = takeBack(bill.room, line);
                    costOfSales -= cost;
                    revenue -= line.gross();
                    discounts -= line.agio();
                } else {
                    cost = issue(bill.room, line, fifo);
                    if (kind == QLatin1String("XSD")) {
                        costOfSales += cost;
                        revenue += line.gross();
                        discounts += line.agio();
                    } else {
                        // Refunded beyond what the goods cost the room.
                        returnDifference += line.net() - cost;
                    }
                }
                const Currency stored = Currency::fromVariant(
                    db.scalar(QStringLiteral("SELECT Cost FROM %1 WHERE ListType = ? AND ListNo = ? AND WareCode = ?")
                                  .arg(purchaseSide ? QStringLiteral("StockFade") : QStringLiteral("SellFade")),
                        { kind, listNo, line.ware }));
                if (stored != cost)
                    lineCostsWrong << kind + u' ' + line.ware + QStringLiteral(": ") + stored.toString()
                            + QStringLiteral(" for ") + cost.toString();
            }
            const Currency paid = bill.payWay.isEmpty() ? Currency() : net;
            // Money goes out for purchases and sales returns, comes in for
            // sales and purchase returns.
            const bool moneyOut = purchaseSide != isReturn;
            // What customers owe grows with sales, what is owed to suppliers
            // with purchases; returns shrink them.
            const bool owesMore = !purchaseSide != isReturn;
            owed[bill.partner] += owesMore ? net - paid : paid - net;
            cash += moneyOut ? -paid : paid;
            expectStock(bill.kind);
        }
        for (const CounterOrder &order : counter) {
            serving = &order;
            open(QStringLiteral("TFrmRetail"),
                order.sale ? QStringLiteral("FormKind=Retail;RetailOrderKind=Retail;RetailViewMode=0")
                           : QStringLiteral("FormKind=DisRetail;RetailOrderKind=DisRetail;RetailViewMode=0"));
            const TypedLine line { QStringLiteral("M01"), order.quantity, retailPrice };
            const Currency exact = line.gross().multipliedBy(order.orderDiscount / 100).rounded(2);
            const Currency charged = counterRounded(exact);
            if (order.sale) {
                soldAtCounter += order.quantity;
                revenue += line.gross();
                discounts += line.gross() - exact;
                roundOffs += exact - charged;
                cash += charged;
            } else {
                // A counter return is refunded and collected, not put back
                // into a room.
                revenue -= line.gross();
                cash -= exact;
            }
        }
        open(QStringLiteral("TFrmRetailList"), QStringLiteral("FormKind=RetailCollect"));
        // The counter sells from its own room, which holds nothing: the
        // collection costs what it takes below zero, and the books carry
        // the cost it stored.
        counterCost = Currency::fromVariant(db.scalar(
            QStringLiteral("SELECT COALESCE(SUM(Cost), 0) FROM SellFade WHERE ListType = 'XSD' AND PLSign = 'L'")));
        {
            Holding &room = stock[QStringLiteral("M01/0_Shop")];
            room.quantity -= soldAtCounter;
            room.value -= counterCost;
            stockValue -= counterCost;
            costOfSales += counterCost;
        }
        expectStock("after the counter's collection");
        // The stock status finds nothing to repair.
        open(QStringLiteral("TFrmStoragestatus"));
        expectStock("after the stock status");
        open(QStringLiteral("TFrmCreateVoucher"));
        open(QStringLiteral("TFrmSellSort"));
        open(QStringLiteral("TFrmSellCost"));
        open(QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=5"));
        open(QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=3"));
        open(QStringLiteral("TFrmIndentPlanQuery"), QStringLiteral("FormKind=SellIndentQuery"));
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });

    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(driver.gaveUp());
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_EQ(savedNumbers,
        (QStringList { "JHD0000000001", "JHD0000000002", "XSD0000000001", "XSD0000000002", "JHTHD0000000001",
            "XSTHD0000000001", "XSDD0000000001", "XSD0000000003" }));
    EXPECT_EQ(executed, ordered.quantity) << "the sale made from the order";
    EXPECT_EQ(converted, (QStringList { "XSD", "XSTHD", "JHD", "JHTHD" }));

    // Every voucher balances.
    for (const auto &row : db.select(QStringLiteral("SELECT VoucherNo, SUM(COALESCE(DebitMoney, 0)), "
                                                    "SUM(COALESCE(CreditMoney, 0)) FROM Voucher GROUP BY VoucherNo")))
        EXPECT_EQ(Currency::fromVariant(row.value(1)), Currency::fromVariant(row.value(2)))
            << "voucher " << row.value(0).toInt();
    // Per subject, debits less credits.
    const auto subject = [&](const char *code) {
        return Currency::fromVariant(db.scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(DebitMoney, 0) - "
                                                              "COALESCE(CreditMoney, 0)), 0) FROM Voucher "
                                                              "WHERE SubjectCode = ?"),
                                         { QString::fromLatin1(code) }))
            .toString();
    };
    Currency receivable, payable;
    for (const auto &[partner, amount] : owed) {
        const Currency week = amount - opening.at(partner);
        if (partner.startsWith(u'C'))
            receivable += week;
        else
            payable -= week;
    }
    EXPECT_EQ(subject("1001"), cash.toString()) << "cash = received - paid";
    EXPECT_EQ(subject("1131"), receivable.toString()) << "receivable = what the week's customers still owe";
    EXPECT_EQ(subject("2121"), (-payable).toString()) << "payable = what is owed to suppliers, no discount left owed";
    EXPECT_EQ(subject("1243"), stockValue.toString()) << "stock = the change of the ledger's value";
    EXPECT_EQ(subject("1201"), Currency().toString()) << "goods bought are all moved into stock";
    EXPECT_EQ(subject("5101"), (-revenue).toString());
    EXPECT_EQ(subject("5501"), (discounts + roundOffs).toString()) << "the sales discounts and the round-offs";
    EXPECT_EQ(subject("5401"), (costOfSales - returnDifference).toString())
        << "cost of sales = the cost of the sold lines, less what a purchase return refunded beyond its cost";

    // The analyses count what the customers owe after their discounts.
    const double net = (revenue - discounts).toDouble();
    EXPECT_NEAR(analysis["ranking amount"], net, 0.005);
    EXPECT_NEAR(analysis["cost table amount"], net, 0.005);
    EXPECT_NEAR(analysis["ranking profit"], net - costOfSales.toDouble(), 0.005);
    EXPECT_NEAR(analysis["cost table profit"], net - costOfSales.toDouble(), 0.005);
    EXPECT_TRUE(lineCostsWrong.isEmpty()) << lineCostsWrong.join(QLatin1Char('\n')).toStdString();

    // Partner balances = opening + bills - payments, per partner.
    const std::map<QString, QString> names { { QStringLiteral("C01"), QStringLiteral("仁和大药房") },
        { QStringLiteral("C02"), QStringLiteral("百姓大药房") },
        { QStringLiteral("S01"), QStringLiteral("华东医药供应站") },
        { QStringLiteral("S02"), QStringLiteral("康泰医药公司") } };
    for (const auto &[partner, amount] : owed)
        EXPECT_EQ(balances[names.at(partner)].toString(), amount.toString()) << partner.toStdString();
    // The settlement number stays on the one opening line it was typed on.
    EXPECT_TRUE(numbered);
    const auto kept = db.select(QStringLiteral("SELECT UnitCode, WlSign, ListType, ListNo, FootNo FROM ComeGoFootNo"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().value(0).toString() + kept.front().value(1).toString() + kept.front().value(2).toString()
            + kept.front().value(3).toString() + kept.front().value(4).toString(),
        QStringLiteral("C0110QC01"));
}

INSTANTIATE_ON_BOTH_BACKENDS(TradingWeek);
