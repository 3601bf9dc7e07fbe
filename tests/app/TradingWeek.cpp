/*
 * Plays a shop's trading through the program's windows and checks the result against a ShopModel
 * kept alongside. enterTheShop puts the same wares, partners and opening balances into the
 * database and the model. The typing functions fill in bills by key and mouse, while postTradeBill
 * posts the same bill to the model. Window handlers are registered on the driver first and run
 * when their window opens, so readTheBooks pairs with openTheBooks. runTheWeek runs the program
 * and reports faults, and the expect functions compare stock, balances and vouchers.
 */
#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/CodeNamePair.h"
#include "bills/UntBillBase.h"
#include "bills/UntBorrowLoan.h"
#include "bills/UntFootWrite.h"
#include "core/KvPanel.h"
#include "core/MainMenuItems.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntBillFind.h"
#include "queries/UntQueryBase.h"
#include "queries/UntSearchItem.h"
#include "retail/UntRetailList.h"
#include "vouchers/UntCreateVoucher.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace week {

// Takes plain decimal text such as "12.3", which spares amounts a detour through double.
Currency M(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

WareCard catalogueCard(const char *code)
{
    // Built once, on the first call; callers get a copy. The texts are UTF-8, which addWares
    // decodes with fromUtf8.
    static const WareCard cards[] {
        { "L01", "复方甘草片", "100片", "片剂", "瓶", "华北制药", M("2"), M("5"), WareCostMethod::LastInFirstOut, 0, 0, 36,
            M("6") },
        { "P01", "人参", "50g", "饮片", "盒", "吉林参茸", M("2"), M("5"), WareCostMethod::Parcel, 0, 0, 24, M("6") },
        { "B01", "头孢克肟颗粒", "50mg*6袋", "颗粒剂", "盒", "石药集团", M("4"), M("8"), WareCostMethod::MovingAverage, 0, 0,
            18, M("9") },
        { "K01", "家庭药箱", "套", "组合", "套", "本店", M("35"), M("60"), WareCostMethod::MovingAverage, 0, 0, 24,
            M("70") },
    };
    for (const WareCard &card : cards)
        if (qstrcmp(card.code, code) == 0)
            return card;
    // The failure marks the test, but the function still has to return some card, so it gives the
    // first.
    ADD_FAILURE() << "no card for " << code;
    return cards[0];
}

void typeHeadCode(TCodeNamePair *pair, const QString &code)
{
    // The code is confirmed with Return, whereas typeIntoEdit leaves its field with Tab.
    road::typeIntoField(pair->code(), code);
    road::pressKey(Qt::Key_Return);
}

void typeIntoEdit(QLineEdit *edit, const QString &text)
{
    road::typeIntoField(edit, text);
    road::pressKey(Qt::Key_Tab);
}

void typeIntoCell(QTableView *grid, int row, const QString &field, const QString &text)
{
    // A failed ASSERT leaves this function only; the caller goes on with its next cell.
    ASSERT_TRUE(road::cellOf(grid, row, field).isValid()) << field.toStdString();
    // Keys go to the active window, so the grid's window is brought forward first when it isn't
    // the active one.
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    road::clickCell(grid, row, field);
    road::typeText(text);
    road::leaveCell(grid, road::Leave::Enter);
}

void typeAtCounter(QTableView *grid, int row, const QString &field, const QString &text)
{
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    road::clickCell(grid, row, field);
    // The pause outlasts the double-click interval, so this click can't pair with the next one as
    // a double click. The characters then go in one at a time, 60 ms apart.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    for (const QChar c : text) {
        QTest::qWait(60);
        road::typeText(QString(c));
    }
    QTest::qWait(60);
    road::leaveCell(grid, road::Leave::Enter);
}

void typeLines(TFrmBillBase &bill, const std::vector<TypedLine> &lines)
{
    // The click puts the focus in the grid, which the F4 below needs to reach it.
    QTest::mouseClick(bill.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first line uses the row the grid already has; each further one asks for a row with
        // F4. The row number is read from the dataset afterwards, so it follows wherever the new
        // row landed.
        if (i > 0)
            road::pressKey(Qt::Key_F4);
        const int row = bill.Lines().recNo();
        const TypedLine &line = lines[i];
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("WareCode"), line.ware);
        if (!line.batch.isEmpty()) {
            typeIntoCell(bill.DBGrid1, row, QStringLiteral("BatchNumb"), line.batch);
            // The production date comes from the date picker (F5).
            road::clickCell(bill.DBGrid1, row, QStringLiteral("ValidDate"));
            // The answer has to be queued before F5, because the prompt takes it while the key
            // press is being handled.
            platform::PromptSeam::queueAnswer(line.made);
            road::pressKey(Qt::Key_F5);
        }
        typeIntoCell(bill.DBGrid1, row, QStringLiteral("Numb"), QString::number(line.quantity));
        // A zero price or discount leaves the cell as the program filled it.
        if (!line.price.isZero())
            typeIntoCell(bill.DBGrid1, row, QStringLiteral("ExTaxPrice"), line.price.toString(2));
        if (line.agioRate != 0)
            typeIntoCell(bill.DBGrid1, row, QStringLiteral("AgioRate"), QString::number(line.agioRate));
    }
}

void keepTypedLines(TFrmBillBase &bill, const std::vector<TypedLine> &lines)
{
    QTableView *grid = bill.DBGrid1;
    auto *model = static_cast<platform::DataSetModel *>(grid->model());
    const int wareColumn = model->columnOf(QStringLiteral("WareCode"));
    // A column the grid lacks reads as 0, so a bill format without discounts compares equal to a
    // line that has none.
    const auto shown = [&](int row, const char *field) {
        const int column = model->columnOf(QString::fromLatin1(field));
        return column < 0 ? 0.0 : cellNumber(model, row, column);
    };
    // Runs from the bottom up, so that a row taken out with F3 doesn't shift the rows still to be
    // visited.
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        const QString ware = model->data(model->index(row, wareColumn)).toString().trimmed();
        // Rows are matched by ware code and the first typed line wins, so a ware should stand only
        // once in `lines`.
        const auto typed
            = std::find_if(lines.begin(), lines.end(), [&](const TypedLine &line) { return line.ware == ware; });
        if (typed == lines.end()) {
            road::clickCell(grid, model->index(row, wareColumn));
            road::pressKey(Qt::Key_F3);
            continue;
        }
        typeIntoCell(grid, row, QStringLiteral("Numb"), QString::number(typed->quantity));
        // A price or discount other than the source's is typed over it.
        if (!typed->price.isZero() && Currency::fromDouble(shown(row, "ExTaxPrice")) != typed->price)
            typeIntoCell(grid, row, QStringLiteral("ExTaxPrice"), typed->price.toString(2));
        // Here a zero counts, unlike in typeLines: a source discount of 10 is typed over with 0
        // when the line has none. The tolerance absorbs the detour through text and double.
        if (std::abs(shown(row, "AgioRate") - typed->agioRate) > 1e-9)
            typeIntoCell(grid, row, QStringLiteral("AgioRate"), QString::number(typed->agioRate));
    }
}

int menuNumberOf(const QString &windowClass, const QString &parameters)
{
    // Empty `parameters` match any entry of the window class, and the first match is taken; -1
    // means none. openTheBooks passes "FormMode=5" with TFrmStockFind to pick out one particular
    // entry.
    for (const MenuItemEntry &item : MainMenuItems())
        if (item.windowClass == windowClass && (parameters.isEmpty() || item.parameters == parameters))
            return item.number;
    return -1;
}

double cellNumber(const QAbstractItemModel *model, int row, int column)
{
    // Strips thousands commas and the full-width yen sign, so "￥1,234.50" gives 1234.5. Text that
    // is no number, an empty cell included, gives 0.
    QString text = model->data(model->index(row, column)).toString();
    text.remove(QLatin1Char(',')).remove(QChar(0xFFE5));
    return text.toDouble();
}

int columnTitled(const QAbstractItemModel *model, const QString &title)
{
    // Matches the start of the title, so a header with something after it is still found; the
    // first such column counts.
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString().startsWith(title))
            return column;
    ADD_FAILURE() << "no column " << title.toStdString();
    return -1;
}

double columnTotal(TFrmQueryBase *window, const char *field)
{
    // Looks the column up by its field name, not its title, which needs the grid's model to be a
    // DataSetModel.
    const auto *model = static_cast<const platform::DataSetModel *>(window->DBGrid->model());
    const int column = model->columnOf(QString::fromLatin1(field));
    EXPECT_GE(column, 0) << field;
    double total = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        total += cellNumber(model, row, column);
    return total;
}

void typeBill(TFrmBillBase &window, const Bill &bill, QStringList &savedNumbers,
    const std::function<void(TFrmBillBase &window)> &beforeSaving)
{
    // Parts of the head that the bill leaves empty are not touched, so whatever the window holds
    // there stands.
    if (!bill.partner.isEmpty())
        typeHeadCode(window.UnitPair, bill.partner);
    if (!bill.room.isEmpty())
        typeHeadCode(window.StoragePair, bill.room);
    // The cast is unchecked, so `toRoom` may be set only for bills that open in a TFrmBorrowLoan.
    if (!bill.toRoom.isEmpty())
        typeHeadCode(static_cast<TFrmBorrowLoan &>(window).CameStoragePair, bill.toRoom);
    typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
    // With a source bill the program fills the grid itself, and the rows are trimmed down to the
    // wanted ones; otherwise they are typed from scratch.
    if (bill.sourceNo != 0) {
        typeIntoEdit(window.Edit_SourceNo, QString::number(bill.sourceNo)); // its lines are copied
        keepTypedLines(window, bill.lines);
    } else {
        typeLines(window, bill.lines);
    }
    Currency due;
    for (const TypedLine &line : bill.lines)
        due += line.due();
    if (!bill.payWay.isEmpty())
        typeHeadCode(window.InoutPair, bill.payWay);
    // No account means nothing is paid; an account with a zero `paid` means the bill is paid in
    // full. With an account and 120 due, a zero `paid` types 120 and a `paid` of 50 types 50.
    // postTradeBill applies the same rule, and the two must stay alike.
    if (window.Edit_MoneySum->isVisible())
        typeIntoEdit(window.Edit_MoneySum,
            bill.payWay.isEmpty() ? QStringLiteral("0") : (bill.paid.isZero() ? due : bill.paid).toString(2));
    if (bill.draft)
        QTest::mouseClick(window.CheckBox_Sign, Qt::LeftButton);
    // The caller's chance to look at or change the filled form before it is stored.
    if (beforeSaving)
        beforeSaving(window);
    // Read before the click on save, since the window may no longer be open after it.
    savedNumbers << window.Edit_ListNo->text();
    QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
    if (window.isVisible())
        window.close();
}

QString billWindowOf(const char *kind)
{
    // The prefixes are tested before the DD ending, so that ending decides only for codes nothing
    // above has claimed. A code that matches nothing, XSD for one, gets the sales window, and so
    // would a misspelt one.
    const QLatin1String code(kind);
    if (code.startsWith(QLatin1String("JH")) || code == QLatin1String("ZYJHD"))
        return QStringLiteral("TFrmStockFade");
    if (code.startsWith(QLatin1String("WT")) || code.startsWith(QLatin1String("ST")))
        return QStringLiteral("TFrmTrust");
    if (code.startsWith(QLatin1String("SPZZ")) || code.startsWith(QLatin1String("SPCF")))
        return QStringLiteral("TFrmJoin");
    if (code == QLatin1String("TJDBD") || code == QLatin1String("BSD") || code == QLatin1String("BYD"))
        return QStringLiteral("TFrmBorrowLoan");
    if (code == QLatin1String("CGJHD"))
        return QStringLiteral("TFrmPlan");
    if (code == QLatin1String("SKD") || code == QLatin1String("FKD"))
        return QStringLiteral("TFrmGetpayment");
    if (code == QLatin1String("QTSRD") || code == QLatin1String("YBFYD"))
        return QStringLiteral("TFrmIncomeCost");
    return code.endsWith(QLatin1String("DD")) ? QStringLiteral("TFrmIndent") : QStringLiteral("TFrmSellFade");
}

void openFromMenu(TFrmMain *main, const QString &windowClass, const QString &parameters)
{
    // menuNumberOf gives -1 for an unknown entry; the assertion stops here before a null action
    // could be triggered.
    QAction *action = main->menuItem(menuNumberOf(windowClass, parameters));
    ASSERT_NE(action, nullptr) << windowClass.toStdString();
    action->trigger();
}

std::map<QString, Currency> partnerBalances(QWidget *accountsWindow)
{
    const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(accountsWindow)->DBGrid->model();
    // Waits for the four partners enterTheShop creates, as the list may fill only after the window
    // opens.
    road::waitUntil([&] { return model->rowCount() >= 4; }, 5000);
    const int name = columnTitled(model, QStringLiteral("单位名称"));
    const int receivable = columnTitled(model, QStringLiteral("应收款"));
    const int payable = columnTitled(model, QStringLiteral("应付款"));
    // Receivable less payable gives one signed figure, as the model's `owed` has it: S01 with 500
    // payable reads as -500.
    std::map<QString, Currency> balances;
    for (int row = 0; row < model->rowCount(); ++row)
        balances[model->data(model->index(row, name)).toString().trimmed()]
            = Currency::fromDouble(cellNumber(model, row, receivable) - cellNumber(model, row, payable));
    return balances;
}

const std::map<QString, QString> &partnerNames()
{
    // The accounts list shows names where the model uses codes. These must stay the same as the
    // names enterTheShop inserts into CorpFile.
    static const std::map<QString, QString> names { { QStringLiteral("C01"), QStringLiteral("仁和大药房") },
        { QStringLiteral("C02"), QStringLiteral("百姓大药房") },
        { QStringLiteral("S01"), QStringLiteral("华东医药供应站") },
        { QStringLiteral("S02"), QStringLiteral("康泰医药公司") } };
    return names;
}

std::map<QString, std::pair<double, Currency>> stockStatusList(QWidget *statusWindow)
{
    const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(statusWindow)->DBGrid->model();
    const int ware = columnTitled(model, QStringLiteral("货品编码"));
    const int quantity = columnTitled(model, QStringLiteral("库存数量"));
    const int value = columnTitled(model, QStringLiteral("库存金额"));
    std::map<QString, std::pair<double, Currency>> rows;
    // Keyed by ware code; a second row for the same ware would replace the first, not add to it.
    for (int row = 0; row < model->rowCount(); ++row)
        rows[model->data(model->index(row, ware)).toString().trimmed()]
            = { cellNumber(model, row, quantity), Currency::fromDouble(cellNumber(model, row, value)) };
    return rows;
}

void readSalesAnalyses(road::RoadDriver &driver, std::map<QString, double> &analysis)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Registered twice, one search dialog for each of the two analyses below. Both ends of the
    // period are set to today.
    for (int i = 0; i < 2; ++i)
        driver.onWindow(QStringLiteral("TFrmSearchItem"), [today](QWidget *window) {
            auto *dialog = static_cast<TFrmSearchItem *>(window);
            typeIntoEdit(dialog->EditFirst, today);
            typeIntoEdit(dialog->EditEnd, today);
            QTest::mouseClick(dialog->PanelOk, Qt::LeftButton);
        });
    // `analysis` is captured by reference and filled only when the window opens, so it must
    // outlive the program run.
    driver.onWindow(QStringLiteral("TFrmSellSort"), [&analysis](QWidget *window) {
        auto *ranking = static_cast<TFrmQueryBase *>(window);
        analysis["ranking amount"] = columnTotal(ranking, "PaymentAndTax");
        analysis["ranking profit"] = columnTotal(ranking, "Gain");
        window->close();
    });
    driver.onWindow(QStringLiteral("TFrmSellCost"), [&analysis](QWidget *window) {
        auto *costs = static_cast<TFrmQueryBase *>(window);
        analysis["cost table amount"] = columnTotal(costs, "PaymentAndTaxSum");
        analysis["cost table profit"] = columnTotal(costs, "GainSum");
        window->close();
    });
}

void readStockStatus(road::RoadDriver &driver, std::map<QString, std::pair<double, Currency>> &listed)
{
    driver.onWindow(QStringLiteral("TFrmStoragestatus"), [&listed](QWidget *window) {
        listed = stockStatusList(window);
        window->close();
    });
}

void readPartnerBalances(road::RoadDriver &driver, std::map<QString, Currency> &balances)
{
    driver.onWindow(QStringLiteral("TFrmStockFind"), [&balances](QWidget *window) {
        balances = partnerBalances(window);
        window->close();
    });
}

void collectTheCounter(road::RoadDriver &driver)
{
    // One click per side, matching the `sale` flag of ShopModel::collectCounter, which likewise
    // handles one side per call.
    driver.onWindow(QStringLiteral("TFrmRetailList"), [](QWidget *window) {
        auto *list = static_cast<TFrmRetailList *>(window);
        QTest::mouseClick(list->PanelShow, Qt::LeftButton); // the sales
        QTest::mouseClick(list->PanelOrd, Qt::LeftButton); // the returns
        window->close();
    });
}

void readTheBooks(road::RoadDriver &driver, BooksRead &books)
{
    // Registered in the order in which openTheBooks opens the windows; a change to one needs the
    // same change in the other.
    readStockStatus(driver, books.listed);
    driver.onWindow(
        QStringLiteral("TFrmCreateVoucher"), [&books](QWidget *window) { convertEveryBill(window, books.converted); });
    readSalesAnalyses(driver, books.analysis);
    readPartnerBalances(driver, books.balances);
}

void openTheBooks(TFrmMain *main)
{
    openFromMenu(main, QStringLiteral("TFrmStoragestatus"));
    openFromMenu(main, QStringLiteral("TFrmCreateVoucher"));
    openFromMenu(main, QStringLiteral("TFrmSellSort"));
    openFromMenu(main, QStringLiteral("TFrmSellCost"));
    openFromMenu(main, QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=5"));
}

void reverseFromBrowser(road::RoadDriver &driver, const QString &kind, int number, bool &listed, bool summaryAsked)
{
    // `kind` and `number` are copied into the handler, which runs later; `listed` is a reference
    // and must still exist then.
    driver.onWindow(QStringLiteral("TFrmBillFind"), [kind, number, &listed](QWidget *window) {
        auto *browser = static_cast<TFrmBillFind *>(window);
        QTableView *grid = browser->Grid();
        road::waitUntil([&] { return road::rowOfBill(grid, kind, number) >= 0; }, 5000);
        // Looked up again because the wait may also end by running out of time; a bill that never
        // shows leaves `listed` false and nothing is clicked.
        const int row = road::rowOfBill(grid, kind, number);
        listed = row >= 0;
        if (listed) {
            road::clickCell(grid, road::cellOf(grid, row, QStringLiteral("ListNo")));
            QTest::mouseClick(browser->PanelRed, Qt::LeftButton);
        }
        window->close();
    });
    // Pass `summaryAsked` only for bills whose reversal brings up the summary window; the handler
    // just accepts it.
    if (summaryAsked)
        driver.onWindow(QStringLiteral("TFrmFootWrite"),
            [](QWidget *window) { QTest::mouseClick(static_cast<TFrmFootWrite *>(window)->PanOk, Qt::LeftButton); });
}

void convertEveryBill(QWidget *wizardWindow, QStringList &converted)
{
    auto *wizard = static_cast<TFrmCreateVoucher *>(wizardWindow);
    for (int i = 0; i < wizard->ListBoxNames->count(); ++i) {
        QListWidgetItem *item = wizard->ListBoxNames->item(i);
        // visualItemRect gives a place in the viewport, so an item has to be scrolled into view
        // before the click can hit it.
        wizard->ListBoxNames->scrollToItem(item);
        QTest::mouseClick(
            wizard->ListBoxNames->viewport(), Qt::LeftButton, {}, wizard->ListBoxNames->visualItemRect(item).center());
        // A kind with no bills to pick is passed over and not recorded in `converted`.
        if (wizard->PickCount == 0)
            continue;
        converted << wizard->KindListType;
        // One full pass through the wizard: on, pick all, then on through the remaining pages. The
        // loop after it goes back to page 0, where the next kind can be clicked.
        QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
        QTest::mouseClick(wizard->PanAll, Qt::LeftButton);
        QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
        QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
        QTest::mouseClick(wizard->PanNext, Qt::LeftButton);
        while (wizard->NotebookVoucher->currentIndex() > 0)
            QTest::mouseClick(wizard->PanPre, Qt::LeftButton);
    }
    wizardWindow->close();
}

void TradingWeek::useGridFormat(const char *formType)
{
    QFile ini(program->folder() + QStringLiteral("Marlex.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray settings = ini.readAll();
    ini.close();
    const qsizetype at = settings.indexOf("FormType=");
    ASSERT_GE(at, 0);
    // Swaps the key and its value in one go: sizeof counts the closing zero, so 14 - 1 = 13 bytes
    // are replaced, "FormType=" plus four. Only the first occurrence changes, and the old value
    // has to be four characters long for the cut to fit.
    settings.replace(at, qsizetype(sizeof "FormType=A1B1") - 1, QByteArray("FormType=") + formType);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(settings);
    ini.close();
}

void TradingWeek::SetUp()
{
    // The base has to go first, as enterTheShop already works on `program`.
    RoadTestBase::SetUp();
    enterTheShop();
}

void TradingWeek::enterTheShop()
{
    // Every bill of the week in the discount format.
    useGridFormat("A2B2");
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
    // Starts the model afresh; this has to come before addWares, which enters the wares in it.
    shop = shop::ShopModel();
    addWares({ { "M01", "阿莫西林胶囊", "0.25g*24粒", "胶囊剂", "盒", "华北制药", M("10"), M("20"),
                   WareCostMethod::MovingAverage, 0.17, 0, 24, M("12.3") },
        { "F01", "维生素C片", "0.1g*100片", "片剂", "瓶", "华北制药", M("8"), M("15"), WareCostMethod::FirstInFirstOut,
            0.13, 0, 24, M("18") } });
    // The database keeps receivable and payable apart, both positive, while the model has one
    // signed figure: 500 payable for S01 becomes -500 below. The two lists must agree.
    for (const auto &[partner, receivable, payable] : { std::tuple { "C01", "300", "0" },
             std::tuple { "C02", "200", "0" }, std::tuple { "S01", "0", "500" }, std::tuple { "S02", "0", "100" } })
        db.exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, Qian, MoneyOut) "
                               "VALUES ('OughtInOut', ?, ?, ?)"),
            { QString::fromLatin1(partner), M(receivable).toVariant(), M(payable).toVariant() });
    shop.opening = { { QStringLiteral("C01"), M("300") }, { QStringLiteral("C02"), M("200") },
        { QStringLiteral("S01"), -M("500") }, { QStringLiteral("S02"), -M("100") } };
    // What is owed starts at the opening, so weeksReceivable and weeksPayable can subtract it to
    // get the week's movement.
    shop.owed = shop.opening;
}

void TradingWeek::addWares(const std::vector<WareCard> &cards)
{
    // The method's code in the ware file, written out here so that the file
    // says what the card says without the program's own decoding.
    const auto code = [](WareCostMethod method) {
        // There is no default case, so a compiler that warns about incomplete switches will point
        // out a new method; until it gets a case it would be written as "0".
        switch (method) {
        case WareCostMethod::FirstInFirstOut:
            return QStringLiteral("1");
        case WareCostMethod::LastInFirstOut:
            return QStringLiteral("2");
        case WareCostMethod::Parcel:
            return QStringLiteral("3");
        case WareCostMethod::MovingAverage:
            break;
        }
        return QStringLiteral("0");
    };
    for (const WareCard &card : cards) {
        // The thirteen bound values follow the column order, with DetailFlag fixed at 1 between
        // the name and the standard.
        program->accountSet().exec(
            QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Standard, Type, Unit, Home, "
                           "BuyPrice, TradePrice, PriceMethod, Cess, AgioRate, UsefulLife, RetailPrice) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { QString::fromUtf8(card.code), QString::fromUtf8(card.name), QString::fromUtf8(card.standard),
                QString::fromUtf8(card.type), QString::fromUtf8(card.unit), QString::fromUtf8(card.home),
                card.buyPrice.toVariant(), card.tradePrice.toVariant(), code(card.method), card.cess, card.agioRate,
                card.usefulLife, card.retailPrice.toVariant() });
        // The same card goes to the model, so both sides price and cost the ware from one source.
        shop.addWare(QString::fromUtf8(card.code), card.method, card.buyPrice);
        shop.addCounterWare(
            QString::fromUtf8(card.code), { QString::fromUtf8(card.name), card.retailPrice, card.cess });
    }
}

void TradingWeek::postTradeBill(const Bill &bill, int listNo)
{
    const QString kind = QString::fromLatin1(bill.kind);
    Currency due;
    for (const TypedLine &line : bill.lines)
        due += line.due();
    // No account pays nothing, and a zero `paid` with an account pays all, just as typeBill types
    // it.
    const Currency paid = bill.payWay.isEmpty() ? Currency() : bill.paid.isZero() ? due : bill.paid;
    const std::vector<shop::Line> lines = shopLines(bill.lines);
    // A purchase return is posted against its purchase, so that JHD has to be in the model
    // already. Purchases get no cost check. The other kinds are compared with the stored lines at
    // once, so the program must have saved the bill before this is called.
    if (kind == QLatin1String("JHD"))
        shop.purchase(listNo, bill.partner, bill.room, lines, paid);
    else if (kind == QLatin1String("JHTHD"))
        expectLineCosts(
            shop.purchaseReturn(listNo, *shop.postingOf(QStringLiteral("JHD"), bill.sourceNo), lines, paid),
            QStringLiteral("StockFade"));
    else if (kind == QLatin1String("XSD"))
        expectLineCosts(shop.sale(listNo, bill.partner, bill.room, lines, paid), QStringLiteral("SellFade"));
    else if (kind == QLatin1String("XSTHD"))
        expectLineCosts(shop.salesReturn(listNo, bill.partner, bill.room, lines, paid), QStringLiteral("SellFade"));
    else
        ADD_FAILURE() << "no trade bill: " << bill.kind;
}

std::vector<shop::Line> TradingWeek::shopLines(const std::vector<TypedLine> &lines)
{
    std::vector<shop::Line> converted;
    for (const TypedLine &line : lines)
        converted.push_back(line.shopLine());
    return converted;
}

namespace {

// +1 for a sale, -1 for a sales return, 0 for any other bill.
int salesSide(const shop::Posting &posting)
{
    if (posting.kind == QLatin1String("XSD"))
        return 1;
    return posting.kind == QLatin1String("XSTHD") ? -1 : 0;
}

} // namespace

Currency TradingWeek::netSales() const
{
    // Bills that are no sales count with factor 0, so all postings can be walked: a sale of 200
    // and a return of 50 give 150.
    Currency total;
    for (const shop::Posting &posting : shop.postings)
        for (const shop::Line &line : posting.lines)
            total += line.net().multipliedBy(salesSide(posting));
    return total;
}

Currency TradingWeek::salesTax() const
{
    Currency total;
    for (const shop::Posting &posting : shop.postings)
        for (const shop::Line &line : posting.lines)
            total += line.tax().multipliedBy(salesSide(posting));
    return total;
}

Currency TradingWeek::salesCost() const
{
    // Returns gathered by collectCounter carry zero costs, so they don't lower this figure.
    Currency total;
    for (const shop::Posting &posting : shop.postings)
        for (const Currency &cost : posting.costs)
            total += cost.multipliedBy(salesSide(posting));
    return total;
}

void TradingWeek::expectLineCosts(const shop::Posting &posted, const QString &table)
{
    // Summed per ware on both sides, because a bill may have the ware on several lines. The table
    // name goes in as text, since SQL can't bind one as a parameter.
    std::map<QString, Currency> costs;
    for (size_t i = 0; i < posted.lines.size(); ++i)
        costs[posted.lines[i].ware] += posted.costs[i];
    for (const auto &[ware, expected] : costs) {
        const Currency stored = Currency::fromVariant(program->accountSet().scalar(
            QStringLiteral("SELECT SUM(Cost) FROM %1 WHERE ListType = ? AND ListNo = ? AND WareCode = ?").arg(table),
            { posted.kind, posted.number, ware }));
        // Differences are collected here and reported together by runTheWeek, once the program has
        // ended.
        if (stored != expected)
            lineCostsWrong << posted.kind + u' ' + ware + QStringLiteral(": ") + stored.toString()
                    + QStringLiteral(" for ") + expected.toString();
    }
}

void TradingWeek::runTheWeek(road::RoadDriver &driver)
{
    // Taken before the run, so that only what the program adds to the log counts; the tail printed
    // on failure starts from here too.
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(driver.gaveUp());
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_TRUE(lineCostsWrong.isEmpty()) << lineCostsWrong.join(QLatin1Char('\n')).toStdString();
}

void TradingWeek::leaveProgram(TFrmMain *main)
{
    // Queued before close(), which asks the question and needs the answer at hand.
    platform::PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
    main->close();
}

void TradingWeek::expectStockStatus(const std::map<QString, std::pair<double, Currency>> &listed)
{
    std::map<QString, std::pair<double, Currency>> expected;
    for (const auto &[key, h] : shop.stock) {
        // The list has one figure per ware and the model one per room: M01/01 with 5 and M01/02
        // with 3 are expected as 8.
        auto &[quantity, value] = expected[key.section(u'/', 0, 0)];
        quantity += h.quantity;
        value += h.value;
    }
    // Goes by the model's wares; further rows in the list are not looked at.
    for (const auto &[ware, figures] : expected) {
        const auto shown = listed.find(ware);
        ASSERT_NE(shown, listed.end()) << ware.toStdString();
        EXPECT_NEAR(shown->second.first, figures.first, 1e-9) << ware.toStdString();
        EXPECT_EQ(shown->second.second.toString(), figures.second.toString()) << ware.toStdString();
    }
}

void TradingWeek::expectStock(const char *when)
{
    SCOPED_TRACE(when);
    platform::db::Connection &db = program->accountSet();
    for (const auto &[key, h] : shop.stock) {
        // The key is the ware code and the room joined by a slash, so neither may contain one.
        const QStringList parts = key.split(u'/');
        const auto rows
            = db.select(QStringLiteral("SELECT Numb, Cost FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
                { parts[0], parts[1] });
        // There must be exactly one row per ware and room; the assertion also guards rows.front()
        // below.
        ASSERT_EQ(rows.size(), 1u) << key.toStdString();
        EXPECT_DOUBLE_EQ(rows.front().value(0).toDouble(), h.quantity) << key.toStdString();
        EXPECT_EQ(Currency::fromVariant(rows.front().value(1)).toString(), h.value.toString()) << key.toStdString();
    }
}

QStringList TradingWeek::parcelsListed(const QString &ware, const QString &room)
{
    // Ordered by Id to line up with the order of `lots` in parcelsKept. Both format with
    // QString::number, so 10.0 reads "10" on either side and the lists can be compared directly.
    QStringList held;
    for (const auto &row : program->accountSet().select(
             QStringLiteral("SELECT LNumb FROM WareComeList WHERE WareCode = ? AND StorageCode = ? ORDER BY Id"),
             { ware, room }))
        held << QString::number(row.value(0).toDouble());
    return held;
}

QStringList TradingWeek::parcelsKept(const QString &ware, const QString &room)
{
    // Used-up parcels stay in `lots`, marked gone, and are left out here.
    QStringList kept;
    for (const shop::Parcel &parcel : shop.holding(ware, room).lots)
        if (!parcel.gone)
            kept << QString::number(parcel.quantity);
    return kept;
}

Currency TradingWeek::weeksReceivable() const
{
    // Customers are the codes that begin with C. C01 opening at 300 and now owing 420 adds 120. A
    // partner without an opening entry makes at() throw.
    Currency total;
    for (const auto &[partner, amount] : shop.owed)
        if (partner.startsWith(u'C'))
            total += amount - shop.opening.at(partner);
    return total;
}

Currency TradingWeek::weeksPayable() const
{
    // Subtracting turns the negative supplier figures around: S01 going from -500 to -650 adds
    // 150.
    Currency total;
    for (const auto &[partner, amount] : shop.owed)
        if (!partner.startsWith(u'C'))
            total -= amount - shop.opening.at(partner);
    return total;
}

void TradingWeek::expectPartnerBalances(const std::map<QString, Currency> &balances)
{
    // A partner used in the model has to be in partnerNames too, or at() throws.
    for (const auto &[partner, amount] : shop.owed) {
        const auto shown = balances.find(partnerNames().at(partner));
        ASSERT_NE(shown, balances.end()) << partner.toStdString();
        EXPECT_EQ(shown->second.toString(), amount.toString()) << partner.toStdString();
    }
}

void TradingWeek::expectVouchersBalance()
{
    platform::db::Connection &db = program->accountSet();
    // COALESCE turns the empty side of a voucher line into 0. With no vouchers at all nothing is
    // compared, so this shows that vouchers balance, not that any were made.
    for (const auto &row : db.select(QStringLiteral("SELECT VoucherNo, SUM(COALESCE(DebitMoney, 0)), "
                                                    "SUM(COALESCE(CreditMoney, 0)) FROM Voucher GROUP BY VoucherNo")))
        EXPECT_EQ(Currency::fromVariant(row.value(1)), Currency::fromVariant(row.value(2)))
            << "voucher " << row.value(0).toInt();
}

void TradingWeek::expectNoTaxBooked()
{
    // Compared as text with a zero amount, the form subjectBalance returns.
    EXPECT_EQ(subjectBalance("217101"), Currency().toString()) << "input tax";
    EXPECT_EQ(subjectBalance("217102"), Currency().toString()) << "output tax";
}

QString TradingWeek::subjectBalance(const char *code)
{
    // Debits less credits, so a balance on the credit side is negative. The inner COALESCE covers
    // lines with one side empty, the outer one a subject with no lines at all.
    return Currency::fromVariant(
        program->accountSet().scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(DebitMoney, 0) - "
                                                    "COALESCE(CreditMoney, 0)), 0) FROM Voucher "
                                                    "WHERE SubjectCode = ?"),
            { QString::fromLatin1(code) }))
        .toString();
}

} // namespace week
