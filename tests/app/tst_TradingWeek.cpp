// A trading week through the real program: the clerk types the bills into
// their windows, turns them into vouchers with the wizard and reads the
// analyses; the books are checked against figures this test works out from
// what it typed.

#include "tests/app/RoadFixture.h"

#include "bills/CodeNamePair.h"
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

#include <gtest/gtest.h>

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

// Types text into the focused widget key by key, as a keyboard does.
void typeKeys(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString(c));
    }
}

// A click on the head field, its code typed, Enter to leave it.
void typeHeadCode(TCodeNamePair *pair, const QString &code)
{
    QWidget *shown = pair->showsName() ? static_cast<QWidget *>(pair->name()) : pair->code();
    QTest::mouseClick(shown, Qt::LeftButton);
    QLineEdit *edit = pair->code();
    edit->selectAll();
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Return);
}

void typeIntoEdit(QLineEdit *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// A click on the grid cell, the text typed into the editor the key opens,
// Enter to commit.
void typeIntoCell(QTableView *grid, int row, const QString &field, const QString &text)
{
    auto *model = static_cast<platform::DataSetModel *>(grid->model());
    const QModelIndex cell = model->index(row, model->columnOf(field));
    ASSERT_TRUE(cell.isValid()) << field.toStdString();
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The lines of a goods bill: F4 starts each line, then the ware, the
// quantity, the price and the discount rate are typed.
void typeLines(TFrmBillBase &bill, const std::vector<TypedLine> &lines)
{
    QTest::mouseClick(bill.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        const int row = bill.Lines().recNo();
        const TypedLine &line = lines[i];
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("WareCode"), line.ware);
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("Numb"), QString::number(line.quantity));
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("ExTaxPrice"), line.price.toString(2));
        if (line.agioRate != 0)
            typeIntoCell(bill.DBGrid1, row, QStringLiteral("AgioRate"), QString::number(line.agioRate));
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
        db.exec(QStringLiteral(
            "INSERT INTO WareFile (WareCode, WareName, DetailFlag, Standard, Type, Unit, Home, "
            "BuyPrice, TradePrice, PriceMethod, Cess, AgioRate, UsefulLife) VALUES "
            "('M01', '阿莫西林胶囊', 1, '0.25g*24粒', '胶囊剂', '盒', '华北制药', 10, 20, '0', 0, 0, 24), "
            "('F01', '维生素C片', 1, '0.1g*100片', '片剂', '瓶', '华北制药', 8, 15, '1', 0, 0, 24)"));
        for (const auto &[partner, receivable, payable] :
            { std::tuple { "C01", "300", "0" }, std::tuple { "S01", "0", "500" } })
            db.exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, Qian, MoneyOut) "
                                   "VALUES ('OughtInOut', ?, ?, ?)"),
                { QString::fromLatin1(partner), M(receivable).toVariant(), M(payable).toVariant() });
    }

    // The books as the test keeps them.
    std::map<QString, Holding> stock; // ware + room
    std::map<QString, Currency> owed; // partner: what customers owe (+) and suppliers are owed (-)
    Currency cash, revenue, discounts, costOfSales, stockValue;
    QStringList lineCostsWrong;

    void receive(const QString &room, const TypedLine &line, const QString &method)
    {
        Holding &h = stock[line.ware + u'/' + room];
        h.quantity += line.quantity;
        h.value += line.net();
        stockValue += line.net();
        h.lots.push_back({ line.quantity, Currency::fromDouble(line.net().toDouble() / line.quantity) });
        Q_UNUSED(method);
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
    };
    const TypedLine m10 { QStringLiteral("M01"), 10, M("10") };
    const TypedLine f10 { QStringLiteral("F01"), 10, M("8") };
    const TypedLine m10off { QStringLiteral("M01"), 10, M("12"), 0.1 }; // 120 listed, 12 off
    const TypedLine f5 { QStringLiteral("F01"), 5, M("9") };
    const TypedLine sellM { QStringLiteral("M01"), 3, M("20"), 0.1 }; // 60 listed, 6 off
    const TypedLine sellM2 { QStringLiteral("M01"), 4, M("20") };
    const std::vector<Bill> bills {
        { "JHD", QStringLiteral("S01"), QStringLiteral("01"), { m10, f10 }, QStringLiteral("01") },
        { "JHD", QStringLiteral("S02"), QStringLiteral("01"), { m10off, f5 }, QString() },
        { "XSD", QStringLiteral("C01"), QStringLiteral("01"), { sellM }, QStringLiteral("01") },
        { "XSD", QStringLiteral("C02"), QStringLiteral("01"), { sellM2 }, QString() },
    };
    owed[QStringLiteral("C01")] = M("300");
    owed[QStringLiteral("S01")] = -M("500");

    const Bill *typing = nullptr;
    QStringList savedNumbers;
    const auto typeBill = [&](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        typeHeadCode(bill->UnitPair, typing->partner);
        typeHeadCode(bill->StoragePair, typing->room);
        typeHeadCode(bill->ClerkPair, QStringLiteral("zhang"));
        typeLines(*bill, typing->lines);
        Currency net;
        for (const TypedLine &line : typing->lines)
            net += line.net();
        if (!typing->payWay.isEmpty())
            typeHeadCode(bill->InoutPair, typing->payWay);
        typeIntoEdit(bill->Edit_MoneySum, typing->payWay.isEmpty() ? QStringLiteral("0") : net.toString(2));
        savedNumbers << bill->Edit_ListNo->text();
        QTest::mouseClick(bill->Pane80, Qt::LeftButton); // 保 存
        if (bill->isVisible())
            bill->close();
    };
    driver.onWindow(QStringLiteral("TFrmStockFade"), typeBill);
    driver.onWindow(QStringLiteral("TFrmStockFade"), typeBill);
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);
    driver.onWindow(QStringLiteral("TFrmSellFade"), typeBill);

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
            const bool purchase = QLatin1String(bill.kind) == QLatin1String("JHD");
            open(purchase ? QStringLiteral("TFrmStockFade") : QStringLiteral("TFrmSellFade"),
                QStringLiteral("BillListType=") + QString::fromLatin1(bill.kind));
            // The books move as the bill says, and nothing waits for a repair.
            Currency net;
            for (const TypedLine &line : bill.lines) {
                net += line.net();
                if (purchase) {
                    receive(bill.room, line, {});
                } else {
                    const Currency cost = issue(bill.room, line, line.ware == QLatin1String("F01"));
                    costOfSales += cost;
                    revenue += line.gross();
                    discounts += line.agio();
                    const Currency stored = Currency::fromVariant(
                        db.scalar(QStringLiteral("SELECT Cost FROM SellFade WHERE ListType = 'XSD' AND WareCode = ? "
                                                 "AND Unit = ?"),
                            { line.ware, bill.partner }));
                    if (stored != cost)
                        lineCostsWrong << line.ware + QStringLiteral(": ") + stored.toString() + QStringLiteral(" for ")
                                + cost.toString();
                }
            }
            const QString partner = bill.partner;
            const Currency paid = bill.payWay.isEmpty() ? Currency() : net;
            if (purchase) {
                owed[partner] -= net - paid;
                cash -= paid;
            } else {
                owed[partner] += net - paid;
                cash += paid;
            }
            expectStock(bill.kind);
        }
        open(QStringLiteral("TFrmCreateVoucher"));
        open(QStringLiteral("TFrmSellSort"));
        open(QStringLiteral("TFrmSellCost"));
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });

    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(driver.gaveUp());
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_EQ(savedNumbers, (QStringList { "JHD0000000001", "JHD0000000002", "XSD0000000001", "XSD0000000002" }));
    EXPECT_EQ(converted, (QStringList { "XSD", "JHD" }));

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
        if (partner.startsWith(u'C'))
            receivable += amount - (partner == QLatin1String("C01") ? M("300") : Currency());
        else
            payable -= amount + (partner == QLatin1String("S01") ? M("500") : Currency());
    }
    EXPECT_EQ(subject("1001"), cash.toString()) << "cash = received - paid";
    EXPECT_EQ(subject("1131"), receivable.toString()) << "receivable = what the week's customers still owe";
    EXPECT_EQ(subject("2121"), (-payable).toString()) << "payable = what is owed to suppliers, no discount left owed";
    EXPECT_EQ(subject("1243"), stockValue.toString()) << "stock = the change of the ledger's value";
    EXPECT_EQ(subject("1201"), Currency().toString()) << "goods bought are all moved into stock";
    EXPECT_EQ(subject("5101"), (-revenue).toString());
    EXPECT_EQ(subject("5501"), discounts.toString()) << "the sales discounts";
    EXPECT_EQ(subject("5401"), costOfSales.toString()) << "cost of sales = the cost of the sold lines";

    // The analyses count what the customers owe after their discounts.
    const double net = (revenue - discounts).toDouble();
    EXPECT_NEAR(analysis["ranking amount"], net, 0.005);
    EXPECT_NEAR(analysis["cost table amount"], net, 0.005);
    EXPECT_NEAR(analysis["ranking profit"], net - costOfSales.toDouble(), 0.005);
    EXPECT_NEAR(analysis["cost table profit"], net - costOfSales.toDouble(), 0.005);
    EXPECT_TRUE(lineCostsWrong.isEmpty()) << lineCostsWrong.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ON_BOTH_BACKENDS(TradingWeek);
