/*
 * Puts the process into one known state before a test and lets the test work a bill window without
 * a person at the screen. SetUp() works from the database outward: it seeds the tables, opens the
 * data module on them and then overwrites the global settings; TearDown() undoes the connections
 * in the opposite direction. A test opens a window, types through the helpers, which act on the
 * grid's model and current cell, and then reads the outcome from the window's dataset or from the
 * tables. Prompts are answered from a queue, so answers have to be placed before the action that
 * asks.
 */
#pragma once

// An account set with a supplier, a customer, store rooms, clerks, wares and
// the payment ways, the data module connected to it, an operator logged in,
// and helpers that type into any bill window as a user would.

#include "bills/CodeNamePair.h"
#include "bills/UntGetPayment.h"
#include "bills/UntIncomeCost.h"
#include "bills/UntSellFade.h"
#include "bills/UntStockFade.h"
#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/KvQuery.h"
#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/fixtures/TestDataModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>
#include <tuple>
#include <ostream>

// GoogleTest finds this by the argument's type, so it stands in the global namespace beside
// QString and not in billwindows. It makes a failed comparison print readable text. It is inline
// because several test sources include this header.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace billwindows {

using platform::DataSet;
using platform::PromptSeam;
using platform::db::Connection;

// Holds no state of its own: what the tests share lives in globals such as DM and SysOption.
// SetUp() therefore assigns the values again for each test, and two such tests cannot run at once
// in one process.
class BillWindowTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Clears answers and texts left from before, then turns on scripted prompts, so that a
        // message box cannot stop the run to wait for a user.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        // A lookup or condition dialog that a test did not ask for fails it.
        SetKvModalRunner([](QDialog &dialog) {
            // ADD_FAILURE() marks the test as failed without leaving it. Returning Rejected lets
            // the calling code go on as if the user had cancelled, so the run does not hang in the
            // dialog.
            ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            return static_cast<int>(QDialog::Rejected);
        });
        // The master data goes in before the data module is opened, so whatever the module reads
        // at that point is already there.
        seedMasterData();
        // The first posting reads the stored flag, not the login's.
        db().exec(QStringLiteral("UPDATE SysData SET SysActived = 1"));
        // release() gives the module up to the raw global pointer; from here on TearDown() is what
        // deletes it.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        // The line datasets are shared and keep a pointer into DM, which is why TearDown() has to
        // take the connection away again before DM goes.
        BillLineDatasets().setConnection(&DM->accountSet());
        // Comes before the assignments that follow, so that the values fixed there stand whatever
        // the account set has stored.
        ReadAccountSettings(DM->accountSet(), QStringLiteral("TESTPC"));
        SysOption[1] = true; // drafts are offered
        SystemActivated = true;
        SetDecimalFormats(2, 2);
        NumberLen = 2;
        MoneyLen = 2;
        BillDefaultSign = QStringLiteral("1");
        OrderDefaultSign = QStringLiteral("1");
        AccountSetName = testDb().accountSetName();
        // The same shop that openBill() gives its windows; the two have to agree for a test to
        // find its own bills.
        CurrentUnitSign = 0;
        CurrentUserName = QStringLiteral("张三");
        LoginDate = QStringLiteral("2024-05-06");
        ComputerName = QStringLiteral("TESTPC");
        // Clears the result that a window of an earlier test may have left.
        BillSaveResult = 0;
    }

    // The order matters: the datasets let go of the connection before the module that owns it is
    // deleted, and the database is taken down last because the module was using it. DM is set to
    // null so that no dangling pointer stays behind for the next test.
    void TearDown() override
    {
        BillLineDatasets().setConnection(nullptr);
        delete DM;
        DM = nullptr;
        SetKvModalRunner({});
        PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    // The codes are what tests type and the names are what they expect to see. S01 is the supplier
    // and C01 the customer; S01 also appears as an income item, which the type keeps apart.
    // Payment ways are inserted just where type and code are not there yet, so those an account
    // set brings are not doubled; that is why type and code are bound twice.
    void seedMasterData()
    {
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                                 "VALUES ('S01', '华东医药供应站', 1, 0, 1), ('C01', '仁和大药房', 0, 1, 1)"));
        db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) "
                                 "VALUES ('01', '中心库', 1), ('02', '二号库', 1), ('1_Shop', '一店柜台', 1)"));
        db().exec(
            QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('D01', '采购部'), ('D02', '销售部')"));
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID) "
                                 "VALUES ('zhang', '张三', 'D01', 0), ('li', '李四', 'D02', 0)"));
        insertWare("A01", "阿莫西林胶囊", "0.25g*24粒", "胶囊剂", "盒", "10", "0");
        insertWare("A02", "维生素C片", "0.1g*100片", "片剂", "瓶", "5.5", "0");
        insertWare("L01", "注射用头孢曲松钠", "1g", "注射剂", "支", "8", "3");
        // The payment ways come with an account set; the rest is master data.
        for (const auto &[code, name, type] : { std::tuple { "01", "现金", "InOutMode" },
                 std::tuple { "02", "银行存款", "InOutMode" }, std::tuple { "F01", "运输费", "Cost" },
                 std::tuple { "F02", "办公费", "Cost" }, std::tuple { "S01", "租金收入", "Income" } })
            db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, StopFlag) SELECT ?, ?, ?, 0 "
                                     "WHERE NOT EXISTS (SELECT 1 FROM InOutFile WHERE InOutType = ? AND InOutCode = ?)"),
                { QString::fromLatin1(type), QString::fromLatin1(code), QString::fromUtf8(name),
                    QString::fromLatin1(type), QString::fromLatin1(code) });
    }

    // One price fills both BuyPrice and TradePrice, so a test that must tell them apart has to
    // update one itself. Codes, prices and the method are plain ASCII and read as Latin-1, while
    // names, forms and units hold Chinese text and need UTF-8.
    void insertWare(const char *code, const char *name, const char *standard, const char *type, const char *unit,
        const char *buyPrice, const char *method)
    {
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Standard, Type, Unit, Home, "
                                 "BuyPrice, TradePrice, PriceMethod, Cess, AgioRate, UsefulLife) "
                                 "VALUES (?, ?, 1, ?, ?, ?, '华北制药', ?, ?, ?, 0.17, 0, 24)"),
            { QString::fromLatin1(code), QString::fromUtf8(name), QString::fromUtf8(standard), QString::fromUtf8(type),
                QString::fromUtf8(unit), QString::fromLatin1(buyPrice), QString::fromLatin1(buyPrice),
                QString::fromLatin1(method) });
    }

    // A bill window opened the way its openers open it, shown without exec().
    template <typename Window>
    std::unique_ptr<Window> openBill(const QString &kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        // The test owns the window. A local one is destroyed when the test's body ends, which is
        // before TearDown() deletes the data module it works with.
        auto window = std::make_unique<Window>();
        // The constructor has no knowledge of these values, so they are set between it and show().
        window->BillListType = kind;
        window->BillOpenMode = mode;
        window->BillListNo = number;
        window->BillUnitSign = 0;
        window->BillPostDraft = postDraft;
        window->show();
        // Editors can be found by focus only in an active window. The wait ends after at most a
        // second, and its result is dropped, so a platform that does not report activation just
        // goes on.
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get(), 1000);
        return window;
    }

    std::unique_ptr<TFrmStockFade> openWindow(
        const QString &kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        return openBill<TFrmStockFade>(kind, mode, number, postDraft);
    }

    // Types a code into a head field and leaves it.
    static void typeCode(TCodeNamePair *pair, const QString &code)
    {
        // setText() moves no focus and sends no keys, so exit() is called by hand to run what
        // leaving the field would run.
        pair->showCode();
        pair->code()->setText(code);
        pair->exit();
    }

    // The defaults suit a purchase; a sales test passes the customer C01 as partner. Windows that
    // lack one of the three fields' roles are filled with typeCode() directly.
    static void fillHead(TFrmBillBase &window, const QString &partner = QStringLiteral("S01"),
        const QString &room = QStringLiteral("01"))
    {
        typeCode(window.UnitPair, partner);
        typeCode(window.StoragePair, room);
        typeCode(window.ClerkPair, QStringLiteral("zhang"));
    }

    // Looks the column up by its field, so tests need not follow a change in the order of the
    // columns.
    static int columnOf(TFrmBillBase &window, const char *field)
    {
        return window.GridModel()->columnOf(QString::fromLatin1(field));
    }

    // Moves the grid's cell as the user does; leaving a column runs its exit.
    static void goToCell(TFrmBillBase &window, int row, const char *field)
    {
        // Qt reports a change of the current cell only when it really changes. Going to the cell
        // that is already current therefore runs no exit.
        window.DBGrid1->setCurrentIndex(window.GridModel()->index(row, columnOf(window, field)));
    }

    // Leaves the previous cell and writes the value into this one through the model, without
    // opening an editor. The exit of this column has not run yet when the call returns; it takes
    // another goToCell() or typeCell() to run it.
    static void typeCell(TFrmBillBase &window, int row, const char *field, const QVariant &value)
    {
        goToCell(window, row, field);
        window.GridModel()->setData(window.GridModel()->index(row, columnOf(window, field)), value);
    }

    // A new line: F4, the ware code, its column left, the quantity and the
    // price, each column left in turn.
    static void typeLine(TFrmBillBase &window, const char *ware, double quantity, const char *price)
    {
        window.F41Click();
        // Read after F41Click(), when the dataset stands on the new line. The number is used as
        // the model's row, which Qt counts from 0.
        const int row = window.Lines().recNo();
        typeCell(window, row, "WareCode", QString::fromLatin1(ware));
        typeCell(window, row, "Numb", quantity);
        typeCell(window, row, "ExTaxPrice", QString::fromLatin1(price));
        // Nothing is typed here: the move leaves the price column, whose exit would otherwise be
        // still to come when the test goes on.
        goToCell(window, row, "PaymentAndTax");
    }

    // A line of a stock movement as the user types it: F4, the ware, its
    // quantity, each column left in turn.
    static void typeMoveLine(TFrmBillBase &window, const char *ware, double quantity)
    {
        window.F41Click();
        const int row = window.Lines().recNo();
        typeCell(window, row, "WareCode", QString::fromLatin1(ware));
        setQuantity(window, row, quantity);
    }

    // Also changes a line that exists already, as the row is given. Moving on to Address runs the
    // exit of the quantity column.
    static void setQuantity(TFrmBillBase &window, int row, double quantity)
    {
        typeCell(window, row, "Numb", quantity);
        goToCell(window, row, "Address");
    }

    // A posted purchase of quantity ware at price into room 01.
    void receiveGoods(const char *ware = "A01", double quantity = 20, const char *price = "10")
    {
        // Goes through the window instead of inserting rows, so the stock comes about as it does
        // for a user. With the defaults that is 20 of A01 at 10 from supplier S01.
        auto window = openWindow(QStringLiteral("JHD"));
        fillHead(*window);
        typeLine(*window, ware, quantity, price);
        window->Pane80->click();
        // A window still open means the bill was not accepted, and the texts shown so far say why.
        // ASSERT leaves just this helper, so the calling test goes on after the failure is
        // recorded.
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // The lines of the grid, the one being typed included.
    static int lineCount(TFrmBillBase &window)
    {
        const DataSet &lines = window.Lines();
        if (!lines.isActive())
            return 0;
        // A line being inserted is not in recordCount() until it is posted. With one posted line
        // and one begun, the result is 1 + 1 = 2.
        return lines.recordCount() + (lines.state() == platform::DataSetState::Insert ? 1 : 0);
    }

    // Answers are queued, so one is needed for each prompt expected, in the order they will come
    // up.
    static void answer(int button) { PromptSeam::queueAnswer(button); }

    QStringList shownMessages() const { return PromptSeam::shownTexts(); }

    // SUM over no rows is NULL, and COALESCE turns it into 0, so a ware that was never in the room
    // reads as an empty stock.
    double ledgerQuantity(const char *ware, const char *room = "01")
    {
        return db()
            .scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost WHERE WareCode = ? "
                                   "AND StorageCode = ?"),
                { QString::fromLatin1(ware), QString::fromLatin1(room) })
            .toDouble();
    }

    // Read as Currency and not as double, so a test compares money in the program's own type.
    platform::Currency ledgerCost(const char *ware, const char *room = "01")
    {
        return platform::Currency::fromVariant(
            db().scalar(QStringLiteral("SELECT COALESCE(SUM(Cost), 0) FROM TblNearCost WHERE WareCode = ? "
                                       "AND StorageCode = ?"),
                { QString::fromLatin1(ware), QString::fromLatin1(room) }));
    }

    // Sums the stock kept by batch, which lies in a table apart from the one ledgerQuantity()
    // reads; a test can check the two against each other.
    double batchQuantity(const char *ware, const char *room = "01")
    {
        return db()
            .scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM StorageBatchTbl WHERE WareCode = ? "
                                   "AND StorageCode = ?"),
                { QString::fromLatin1(ware), QString::fromLatin1(room) })
            .toDouble();
    }

    int docSetMaxNo(int id)
    {
        return db().scalar(QStringLiteral("SELECT MaxNo FROM DocSet WHERE Id = ?"), { id }).toInt();
    }

    // The stored rows of a kind in its bill table; of one bill when number
    // is given.
    int rowsIn(const char *table, const char *kind, int number = -1)
    {
        // Any negative number means the whole kind, so 0 still asks for a bill with that number.
        // The table's name cannot be bound as a parameter and is put into the text; it must come
        // from the test itself.
        if (number < 0)
            return db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ListType = ?").arg(QString::fromLatin1(table)),
                    { QString::fromLatin1(kind) })
                .toInt();
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ListType = ? AND ListNo = ?")
                        .arg(QString::fromLatin1(table)),
                { QString::fromLatin1(kind), number })
            .toInt();
    }

    // A column of the bill's first row, as text.
    QString columnIn(const char *table, const char *kind, int number, const char *column)
    {
        // The order by ANo fixes which row is the first. Trimming removes the padding of
        // fixed-width columns, so the text compares alike on both backends.
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ListType = ? AND ListNo = ? ORDER BY ANo")
                        .arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                { QString::fromLatin1(kind), number })
            .toString()
            .trimmed();
    }

    // Shorthand for bills whose lines are stored in StockFade; kinds kept in other tables need
    // rowsIn() with the table named.
    int billRows(const char *kind, int number = -1) { return rowsIn("StockFade", kind, number); }

    QString billColumn(const char *kind, int number, const char *column)
    {
        return columnIn("StockFade", kind, number, column);
    }
};

} // namespace billwindows
