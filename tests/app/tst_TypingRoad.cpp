/*
 * Types into the program's bill and grid windows by key and mouse, then checks what the cells show
 * and, where bills are saved, what the tables hold. Each test inserts its master records,
 * registers window handlers with a RoadDriver and only then calls runProgram(). The main window's
 * handler triggers menu items by number, which decides the windows that open. Several handlers are
 * registered for the same window class, so their order has to agree with the order of the menu
 * triggers. Handlers leave their findings in locals of the test, which are checked once the run
 * has ended.
 */
#include "tests/app/TypingRoad.h"

#include "bills/UntBillBase.h"
#include "core/GridEditing.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "queries/UntBillFind.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/app/GridTyping.h"
#include "tests/fixtures/TestDatabase.h"

#include "platform/dataset/DataSetModel.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using platform::PromptSeam;
using road::RoadDriver;
using namespace road;

namespace {

void screenshot(QWidget *window, const char *name)
{
    // With the variable unset or empty nothing is grabbed, so an ordinary run writes no pictures.
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The partner, the one line's code and amount, and for the expense bill
// its paying account and amount, all typed; then 保 存.
struct MoneyBill
{
    // The number handed to menuItem() to open the window.
    int menu;
    const char *windowClass;
    // The value expected in ListType of the stored bill; it also names the bill in failure
    // messages.
    const char *kind;
    // Table and key field are put into the SQL text with arg(), because identifiers cannot be
    // bound as parameters.
    const char *table;
    // Serves both as the grid field that is typed into and as the column read back from the table.
    const char *keyField;
    const char *code;
    // Kept as the text to type and turned into a number only for the comparisons.
    const char *amount;
    bool paysFromAccount;
};

// One order serves the handlers, the menu triggers and the later checks. The first two entries
// share a window class, so only this order tells a receipt from a payment.
const MoneyBill MoneyBills[] = {
    { 601, "TFrmGetpayment", "SKD", "Getpayment", "InOutMode", "01", "330", false },
    { 602, "TFrmGetpayment", "FKD", "Getpayment", "InOutMode", "02", "125.5", false },
    { 605, "TFrmIncomeCost", "YBFYD", "IncomeCost", "Subject", "F01", "48", true },
};

} // namespace

TEST_P(TypingRoad, ReceiptPaymentAndExpenseBillsTypedByKeysAreStoredAsTyped)
{
    platform::db::Connection &db = program->accountSet();
    // The one partner typed into all three bills, which is why the stored Unit is compared with
    // C01 each time.
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                           "VALUES ('C01', '华东医药', 1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode, ToSpell) "
                           "VALUES ('Cost', 'F01', '运输费', '5501', 'YSF')"));
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    logInAsAdministrator(driver);
    QStringList shown;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const MoneyBill &bill : MoneyBills)
            main->menuItem(bill.menu)->trigger();
        // The answer has to be queued before close(), which asks the question.
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    for (const MoneyBill &money : MoneyBills) {
        // The entry is copied into the closure because the handler runs inside runProgram(), after
        // this loop has ended. The locals taken by reference outlive that call.
        driver.onWindow(QString::fromLatin1(money.windowClass), [&, money](QWidget *window) {
            auto *bill = static_cast<TFrmBillBase *>(window);
            activate(bill);
            typeIntoField(bill->Edit_Unit, QStringLiteral("C01"));
            pressKey(Qt::Key_Tab);
            QTableView *grid = bill->DBGrid1;
            const QString key = QString::fromLatin1(money.keyField);
            clickCell(grid, 0, key);
            typeText(QString::fromLatin1(money.code));
            pressKey(Qt::Key_Tab);
            clickCell(grid, 0, QStringLiteral("PaymentAndTax"));
            typeText(QString::fromLatin1(money.amount));
            // The amount is left by a click, not by Tab, and has to be in the cell by the time it
            // is read on the next line.
            leaveCell(grid, Leave::Click);
            // Code and amount are joined with a bar and split again after the run; the receipt,
            // for instance, should begin with 01 before the bar and hold 330 after it.
            shown << cellValue(grid, 0, key) + QLatin1Char('|') + cellValue(grid, 0, QStringLiteral("PaymentAndTax"));
            if (QLatin1String(money.kind) == QLatin1String("SKD"))
                screenshot(bill, "money-bill-typed-amount");
            // Only the expense bill also names an account and a sum in its head. The sum typed is
            // that of its single line, 48.
            if (money.paysFromAccount) {
                typeIntoField(bill->Edit_InoutCode, QStringLiteral("01"));
                pressKey(Qt::Key_Tab);
                typeIntoField(bill->Edit_MoneySum, QString::fromLatin1(money.amount));
                pressKey(Qt::Key_Tab);
            }
            bill->Pane80->click();
            // A bill that was saved is no longer visible. One still open is reported and closed
            // with an answer queued, so that the remaining bills get their turn.
            if (bill->isVisible()) {
                ADD_FAILURE() << money.kind << " was not saved";
                PromptSeam::queueAnswer(1);
                bill->close();
            }
        });
    }
    // The size is taken before the run, so only entries written during it count as a failure.
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    // The loop below pairs results with table entries by position, so a handler that did not run
    // must stop the test here.
    ASSERT_EQ(shown.size(), int(std::size(MoneyBills)));
    for (int i = 0; i < shown.size(); ++i) {
        const MoneyBill &money = MoneyBills[i];
        SCOPED_TRACE(money.kind);
        const QString code = shown.at(i).section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(code, QString::fromLatin1(money.code)) << "the code cell holds the code";
        // Compared as numbers, so an amount displayed as 330.00 still equals the typed 330.
        EXPECT_DOUBLE_EQ(shown.at(i).section(QLatin1Char('|'), 1).toDouble(), QByteArray(money.amount).toDouble())
            << "the amount cell holds the amount";
        // For the receipt this reads InOutMode, PaymentAndTax and Unit from Getpayment where
        // ListType is SKD. Exactly one row must match, so a bill stored twice fails as well as one
        // not stored.
        const auto rows = db.select(QStringLiteral("SELECT %1, PaymentAndTax, Unit FROM %2 WHERE ListType = ? "
                                                   "AND ListNo = 1 AND Lsbz = 1")
                                        .arg(QString::fromLatin1(money.keyField), QString::fromLatin1(money.table)),
            { QString::fromLatin1(money.kind) });
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().value(0).toString().trimmed(), QString::fromLatin1(money.code));
        EXPECT_DOUBLE_EQ(rows.front().value(1).toDouble(), QByteArray(money.amount).toDouble());
        EXPECT_EQ(rows.front().value(2).toString().trimmed(), QStringLiteral("C01"));
    }
}

namespace {

// The grid windows of the road and the code their lines are about.
struct TypedGrid
{
    int menu;
    const char *windowClass;
    // The code of this field is typed before the other cells of the line.
    const char *keyField;
    const char *code;
};

// The first two entries open the same window class through different menu items, and buyTheStock
// has that class once more before them. Moving an entry moves its handler and its menu trigger
// together.
const TypedGrid TypedGrids[] = {
    { 4, "TFrmStockFade", "WareCode", "A01" },
    { 5, "TFrmStockFade", "WareCode", "A01" },
    { 104, "TFrmSellFade", "WareCode", "A01" },
    { 501, "TFrmTrust", "WareCode", "A01" },
    { 206, "TFrmBorrowLoan", "WareCode", "A01" },
    { 103, "TFrmIndent", "WareCode", "A01" },
    { 1, "TFrmPlan", "WareCode", "A01" },
    { 601, "TFrmGetpayment", "InOutMode", "01" },
    { 605, "TFrmIncomeCost", "Subject", "F01" },
    { 901, "TFrmGSPHealthExam", "PersonnelCode", "zhang" },
};

// Decides how typed and found values are compared. The currency type is recognised by its name
// because it has no built-in enumerator. A type not listed here, such as Float, is treated as
// text.
bool isNumeric(QMetaType::Type type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
        || type == QMetaType::Short || type == QMetaType::UInt || type == QMetaType::ULongLong
        || QMetaType(type).name() == QByteArrayLiteral("platform::Currency");
}

// A value a clerk would type into a cell of this field: the codes of the
// records set up, a date, a number or a text.
QString valueFor(const platform::Field &field)
{
    // The rules run from the narrowest to the widest: an exact field name, then the ending Date,
    // then the type, then plain text. The codes must name records the tests set up: B01 is the
    // batch bought by buyTheStock, S01 the partner and zhang the clerk.
    const QString name = field.name();
    static const std::pair<const char *, const char *> codes[]
        = { { "BatchNumb", "B01" }, { "PlanUnit", "S01" }, { "Clerk", "zhang" } };
    for (const auto &[codeField, code] : codes) {
        if (name.compare(QLatin1String(codeField), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(code);
    }
    // Tested before the type, so a field with this ending gets a date whatever type it is stored
    // as.
    if (name.endsWith(QLatin1String("Date"), Qt::CaseInsensitive))
        return QStringLiteral("2026-12-20");
    if (isNumeric(field.type()))
        return QStringLiteral("3");
    return QStringLiteral("合格");
}

// For numbers, 3 equals 3.00, while an empty cell reads as 0 and so does not pass for 3. For text
// only the found value is trimmed, so the typed value must not carry blanks at its ends.
bool sameValue(const QString &typed, const QString &found, bool numeric)
{
    return numeric ? typed.toDouble() == found.toDouble() : typed == found.trimmed();
}

// A purchase of 500 of A01 in batch B01, typed and saved, paid in cash.
void buyTheStock(QWidget *window)
{
    // Used as the handler of the first TFrmStockFade window in two tests. The later lines type 3
    // into their numeric fields and B01 as batch, so 500 in that batch leaves stock to draw on.
    auto *bill = static_cast<TFrmBillBase *>(window);
    activate(bill);
    // S01 is the partner and 01 the store room; both must have been inserted by the test that
    // registers this handler.
    typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
    clickCell(bill->DBGrid1, 0, QStringLiteral("WareCode"));
    typeText(QStringLiteral("A01"));
    pressKey(Qt::Key_Tab);
    clickCell(bill->DBGrid1, 0, QStringLiteral("Numb"));
    typeText(QStringLiteral("500"));
    pressKey(Qt::Key_Tab);
    clickCell(bill->DBGrid1, 0, QStringLiteral("BatchNumb"));
    typeText(QStringLiteral("B01"));
    pressKey(Qt::Key_Tab);
    typeIntoField(bill->Edit_InoutCode, QStringLiteral("01")); // paid in cash
    pressKey(Qt::Key_Tab);
    bill->Pane80->click();
}

} // namespace

TEST_P(TypingRoad, EveryTypedCellOfTheGridWindowsKeepsWhatWasTyped)
{
    // In each window this test types into every editable cell of the first line, leaves the cells
    // in four alternating ways and compares each cell with what was typed.
    platform::db::Connection &db = program->accountSet();
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                           "VALUES ('S01', '华东医药', 1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES "
                           "('01', '中心库', 1), ('02', '门市库', 1)"));
    db.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) "
                           "VALUES ('zhang', '张三', 0)"));
    db.exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, TradePrice, "
                       "PriceMethod, Cess, AgioRate) VALUES ('A01', '阿莫西林胶囊', 1, '盒', 10, 12, '0', 0.17, 0)"));
    db.exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) "
                           "VALUES ('Cost', 'F01', '运输费', '5501')"));
    RoadDriver driver(600000);
    // The windows below are closed without being saved, so the question about unsaved data is
    // covered here, along with the messages about empty codes and amounts.
    for (const char *question :
        { "单据过帐后，期初数据不允许修改！继续吗？", "货品编码或数量不能为空！", "金额不能为空！",
            "项目或金额不能为空！", "收入帐户不能为空！", "货品编码不能为空！", "数据未存盘，是否退出！" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
    QStringList lost;
    int cellsTyped = 0;
    // The goods the outgoing bills take, bought first.
    driver.onWindow(QStringLiteral("TFrmStockFade"), buyTheStock);
    for (const TypedGrid &typed : TypedGrids) {
        driver.onWindow(QString::fromLatin1(typed.windowClass), [&lost, &cellsTyped, typed](QWidget *window) {
            activate(window);
            // The cast gives null for a window that is no bill, and the partner and store room are
            // then not typed.
            if (auto *bill = qobject_cast<TFrmBillBase *>(window))
                typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
            auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            ASSERT_NE(grid, nullptr);
            // The concrete model is needed for columnOf() and fieldAt(), which the general item
            // model does not have.
            auto *model = qobject_cast<platform::DataSetModel *>(grid->model());
            ASSERT_NE(model, nullptr);
            // Entering the grid starts its first line, or F4 does.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            // F4 is pressed only for a grid that is still empty; otherwise it would add a second
            // line, while all the typing goes to row 0.
            if (model->rowCount() == 0)
                pressKey(Qt::Key_F4);
            const QString key = QString::fromLatin1(typed.keyField);
            // The key column goes first and the other editable columns follow in grid order, so
            // the line has its code before anything else is typed.
            QList<int> columns { model->columnOf(key) };
            for (int column = 0; column < model->columnCount(); ++column) {
                if (!columns.contains(column) && (model->flags(model->index(0, column)) & Qt::ItemIsEditable))
                    columns << column;
            }
            int turn = 0;
            for (const int column : columns) {
                const platform::Field *field = model->fieldAt(column);
                // Editability is asked again here, because the list was made before typing began
                // and the values typed since may have changed it.
                if (!field || !(model->flags(model->index(0, column)) & Qt::ItemIsEditable))
                    continue;
                const QString fieldName = field->name();
                const QString value = fieldName.compare(key, Qt::CaseInsensitive) == 0 ? QString::fromLatin1(typed.code)
                                                                                       : valueFor(*field);
                // The four ways of leaving take turns: the first cell typed gets way 0, the fourth
                // way 3 and the fifth way 0 again. Skipped columns do not use up a turn.
                const Leave how = Leave(turn++ % 4);
                clickCell(grid, model->index(0, column));
                typeText(value);
                leaveCell(grid, how);
                ++cellsTyped;
                const QString found = cellValue(grid, 0, fieldName);
                // A difference is collected and not asserted, so one run reports the lost values
                // of all windows.
                if (!sameValue(value, found, isNumeric(field->type())))
                    lost << QStringLiteral("%1 %2 by %3: typed \"%4\", found \"%5\"")
                                .arg(window->windowTitle(), fieldName, QString::fromLatin1(leaveName(how)), value,
                                    found);
            }
            window->close();
        });
    }
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        // Opens the purchase for buyTheStock ahead of the table's entries, just as its handler was
        // registered ahead of theirs. Without this trigger each later TFrmStockFade handler would
        // meet the wrong window.
        main->menuItem(4)->trigger();
        for (const TypedGrid &typed : TypedGrids)
            main->menuItem(typed.menu)->trigger();
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    // With ten windows more than 20 cells must have been typed. This keeps the test from passing
    // when the grids offer hardly any editable cell.
    EXPECT_GT(cellsTyped, int(std::size(TypedGrids)) * 2);
    EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char('\n')).toStdString();
}

// Tab from the key cell stops only on cells that take typing, and what is
// typed at each stop stays in that cell; a key typed on a cell that takes no
// typing, made current by a click, goes to the next cell of the line that
// does.
TEST_P(TypingRoad, TabbingThroughEveryColumnLosesNoTypedCharacter)
{
    // Each bill is checked in two steps: first one key typed on a cell that takes no typing, then
    // a walk by Tab from the key cell through the line.
    platform::db::Connection &db = program->accountSet();
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                           "VALUES ('S01', '华东医药', 1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES "
                           "('01', '中心库', 1), ('02', '门市库', 1)"));
    db.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) "
                           "VALUES ('zhang', '张三', 0)"));
    db.exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, TradePrice, "
                       "PriceMethod, Cess, AgioRate) VALUES ('A01', '阿莫西林胶囊', 1, '盒', 10, 12, '0', 0.17, 0)"));
    db.exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) "
                           "VALUES ('Cost', 'F01', '运输费', '5501')"));
    RoadDriver driver(600000);
    for (const char *question :
        { "单据过帐后，期初数据不允许修改！继续吗？", "货品编码或数量不能为空！", "金额不能为空！",
            "项目或金额不能为空！", "收入帐户不能为空！", "货品编码不能为空！", "数据未存盘，是否退出！" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
    QStringList lost;
    // Counts the cells reached by Tab and typed into; redirected counts the bills in which the
    // first step could be carried out.
    int stops = 0;
    int redirected = 0;
    driver.onWindow(QStringLiteral("TFrmStockFade"), buyTheStock);
    // The bill windows of the grid windows.
    std::vector<TypedGrid> bills;
    // Leaves nine of the ten entries. Handlers and menu triggers both run over this shorter list,
    // so they stay in step.
    std::copy_if(std::begin(TypedGrids), std::end(TypedGrids), std::back_inserter(bills),
        [](const TypedGrid &typed) { return QLatin1String(typed.windowClass) != QLatin1String("TFrmGSPHealthExam"); });
    for (const TypedGrid &typed : bills) {
        driver.onWindow(QString::fromLatin1(typed.windowClass), [&, typed](QWidget *window) {
            activate(window);
            if (auto *bill = qobject_cast<TFrmBillBase *>(window))
                typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
            auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            ASSERT_NE(grid, nullptr);
            auto *model = qobject_cast<platform::DataSetModel *>(grid->model());
            ASSERT_NE(model, nullptr);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            if (model->rowCount() == 0)
                pressKey(Qt::Key_F4);
            const QString key = QString::fromLatin1(typed.keyField);
            // A hidden column counts as taking no typing even if the model calls it editable. The
            // flags are read at each call, so the answer follows the current state of the line.
            const auto takesTyping = [&](int column) {
                return (model->flags(model->index(0, column)) & Qt::ItemIsEditable) && !grid->isColumnHidden(column);
            };
            clickCell(grid, 0, key);
            typeText(QString::fromLatin1(typed.code));
            pressKey(Qt::Key_Tab);
            // A key typed on the first cell after the key cell that takes no
            // typing lands in the next one that does.
            for (int column = model->columnOf(key) + 1; column < model->columnCount(); ++column) {
                // The search starts just after the key column and passes over the columns that
                // take typing, until it meets one that does not.
                if (takesTyping(column))
                    continue;
                // If column 1 takes no typing, column 2 is hidden and column 3 is editable, next
                // ends at 3, and the text typed on column 1 is expected there.
                int next = column + 1;
                while (next < model->columnCount() && !takesTyping(next))
                    ++next;
                // With no typing cell further along there is no target in this line. The bill is
                // then not counted, and the check on redirected fails after the run.
                if (next >= model->columnCount())
                    break;
                const platform::Field *field = model->fieldAt(next);
                if (!field)
                    break;
                clickCell(grid, model->index(0, column));
                typeText(QStringLiteral("16"));
                // The text may still be in an open editor, so it is committed before the cell is
                // read.
                CommitCellEditor(grid);
                ++redirected;
                if (!sameValue(QStringLiteral("16"), cellValue(grid, 0, field->name()), isNumeric(field->type())))
                    lost << QStringLiteral("%1: \"16\" typed on %2 is not in %3, which holds \"%4\"")
                                .arg(window->windowTitle(), fieldOfColumn(grid, column), field->name(),
                                    cellValue(grid, 0, field->name()));
                // One such cell is tried in each bill, so redirected grows by at most one per
                // window.
                break;
            }
            // The step above has moved the current cell, so the walk is put back on the key cell.
            clickCell(grid, 0, key);
            // The number of columns bounds the walk, so it ends even if Tab never leaves the first
            // line.
            for (int step = 0; step < model->columnCount(); ++step) {
                pressKey(Qt::Key_Tab);
                const QModelIndex current = grid->currentIndex();
                // An invalid index has row -1, so losing the current cell ends the walk too.
                if (current.row() != 0)
                    break; // past the last cell: a new line
                const platform::Field *field = model->fieldAt(current.column());
                // The walk ends at such a stop, since text typed there would go to another cell
                // and blur the report.
                if (!field || !takesTyping(current.column())) {
                    lost << QStringLiteral("%1: Tab stopped on %2, which takes no typing")
                                .arg(window->windowTitle(), fieldOfColumn(grid, current.column()));
                    break;
                }
                const QString value = valueFor(*field);
                // Typing starts on the cell Tab has reached, without a click, so a first character
                // lost on the way shows up as a difference.
                typeText(value);
                CommitCellEditor(grid);
                ++stops;
                const QString found = cellValue(grid, 0, field->name());
                if (!sameValue(value, found, isNumeric(field->type())))
                    lost << QStringLiteral("%1 %2 reached by Tab: typed \"%3\", found \"%4\"")
                                .arg(window->windowTitle(), field->name(), value, found);
            }
            window->close();
        });
    }
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        main->menuItem(4)->trigger();
        for (const TypedGrid &typed : bills)
            main->menuItem(typed.menu)->trigger();
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    // Nine bills must give more than 18 stops, so a Tab that leaves the line early cannot pass
    // unnoticed.
    EXPECT_GT(stops, int(bills.size()) * 2);
    EXPECT_EQ(redirected, int(bills.size())) << "a name stands after the code in every bill";
    EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char('\n')).toStdString();
}

namespace {

// The title a clerk reads over a column, found as the clerk finds it.
QString fieldTitled(const QTableView *grid, const QString &title)
{
    // The first column with the title wins. An empty string comes back when no column carries it.
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->model()->headerData(column, Qt::Horizontal).toString().trimmed() == title)
            return fieldOfColumn(grid, column);
    }
    return {};
}

// What a head field shows: the name edit of its pair when that is shown,
// else the code edit.
QString shownText(QLineEdit *code, QLineEdit *name)
{
    // isVisible() is true only while the window itself is shown, so this has to be called before
    // the bill is closed.
    return name->isVisible() ? name->text() : code->text();
}

struct PricedBill
{
    int menu;
    const char *windowClass;
    const char *kind;
    const char *table;
    // Typed as the line's quantity and multiplied by cardPrice for the expected amount.
    double quantity;
    double cardPrice; // the card's price the kind takes with the last-price switch off
};

// The purchase takes the card's BuyPrice of 10 and the sale its TradePrice of 12. The expected
// amounts are 5 × 10 = 50 and 2 × 12 = 24.
const PricedBill PricedBills[] = {
    { 4, "TFrmStockFade", "JHD", "StockFade", 5, 10 },
    { 104, "TFrmSellFade", "XSD", "SellFade", 2, 12 },
};

} // namespace

// A new set's purchase and sales lines carry the ware card's prices; the
// bill opened again from the bill browser shows the names of its codes, as
// the new bill did.
TEST_P(TypingRoad, ANewSetFillsTheCardsPricesAndTheBrowserShowsTheBillsNames)
{
    // Two bills are typed and saved first; then the browser is opened once for each and shows it
    // again. The prices are checked on the line and in the table, the names only in the reopened
    // bills.
    platform::db::Connection &db = program->accountSet();
    // Partner and store room share the code 01 but differ in name, so a name looked up in the
    // wrong file would be noticed.
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                           "VALUES ('01', '华东医药供应站', 1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES "
                           "('01', '中心库', 1)"));
    // The three prices differ, so a line filled from the wrong one fails. Cess is 0, which lets
    // the amount with tax equal price times quantity.
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, TradePrice, "
                           "RetailPrice, PriceMethod, Cess, AgioRate) "
                           "VALUES ('A01', '阿莫西林胶囊', 1, '盒', 10, 12, 15, '0', 0, 0)"));
    RoadDriver driver(300000);
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    logInAsAdministrator(driver);
    QStringList shownPrices;
    QStringList viewed;
    for (const PricedBill &priced : PricedBills) {
        driver.onWindow(QString::fromLatin1(priced.windowClass), [&, priced](QWidget *window) {
            auto *bill = static_cast<TFrmBillBase *>(window);
            activate(bill);
            typeBillHead(*bill, QStringLiteral("01"), QStringLiteral("01"));
            QTableView *grid = bill->DBGrid1;
            clickCell(grid, 0, QStringLiteral("WareCode"));
            typeText(QStringLiteral("A01"));
            pressKey(Qt::Key_Tab);
            // Read right after the code is left and before a quantity is typed, so the value shown
            // comes from the ware card. The column is found by its title, so the test names no
            // field for it.
            shownPrices << cellValue(grid, 0, fieldTitled(grid, QStringLiteral("单价")));
            clickCell(grid, 0, QStringLiteral("Numb"));
            typeText(QString::number(priced.quantity));
            leaveCell(grid, Leave::Tab);
            // Paid or received in cash: the amount follows the lines.
            typeIntoField(bill->Edit_InoutCode, QStringLiteral("01"));
            pressKey(Qt::Key_Tab);
            bill->Pane80->click();
            if (bill->isVisible()) {
                ADD_FAILURE() << priced.kind << " was not saved";
                PromptSeam::queueAnswer(1);
                bill->close();
            }
        });
    }
    // Each bill found in the browser and shown (查询单据).
    for (const PricedBill &priced : PricedBills) {
        // Registered in turn with the handler of the bill it opens. Each bill class thus has two
        // handlers: the first types the new bill, the second reads the reopened one.
        driver.onWindow(QStringLiteral("TFrmBillFind"), [&, priced](QWidget *window) {
            auto *browser = static_cast<TFrmBillFind *>(window);
            QTableView *grid = browser->Grid();
            // Searches afresh at each call and gives -1 while no row has this kind, so it can
            // serve as the condition to wait for.
            const auto rowOf = [&] {
                const auto *model = static_cast<const platform::DataSetModel *>(grid->model());
                for (int row = 0; row < model->rowCount(); ++row)
                    if (cellValue(grid, row, QStringLiteral("ListType")).trimmed() == QLatin1String(priced.kind))
                        return row;
                return -1;
            };
            waitUntil([&] { return rowOf() >= 0; }, 5000);
            // A missing bill is reported and the browser is still closed below, so the run can go
            // on to the next one.
            if (rowOf() < 0) {
                ADD_FAILURE() << priced.kind << " is not listed";
            } else {
                // The row is made current first, so that the show button has this bill to act on.
                clickCell(grid, cellOf(grid, rowOf(), QStringLiteral("ListType")));
                QTest::mouseClick(browser->PanelShow, Qt::LeftButton);
            }
            window->close();
        });
        driver.onWindow(QString::fromLatin1(priced.windowClass), [&](QWidget *window) {
            auto *bill = static_cast<TFrmBillBase *>(window);
            activate(bill);
            // Partner, store room and ware name are joined with bars, to be compared as one string
            // after the run.
            viewed << shownText(bill->Edit_Unit, bill->Edit_UnitName) + QLatin1Char('|')
                    + shownText(bill->Edit_Storage, bill->Edit_StorageName) + QLatin1Char('|')
                    + cellValue(bill->DBGrid1, 0, QStringLiteral("WareName"));
            screenshot(bill, "bill-viewed-from-the-browser");
            bill->close();
        });
    }
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const PricedBill &priced : PricedBills)
            main->menuItem(priced.menu)->trigger();
        // The browser is opened once per bill, because each of its handlers shows a single bill
        // and then closes it.
        for (std::size_t i = 0; i < std::size(PricedBills); ++i)
            main->menuItem(803)->trigger(); // 单据查询
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    // Prices are matched to the table by position, so both must be there before indexing starts.
    ASSERT_EQ(shownPrices.size(), int(std::size(PricedBills)));
    for (std::size_t i = 0; i < std::size(PricedBills); ++i) {
        const PricedBill &priced = PricedBills[i];
        SCOPED_TRACE(priced.kind);
        EXPECT_DOUBLE_EQ(shownPrices.at(int(i)).toDouble(), priced.cardPrice) << "单价 as the line showed it";
        // The stored price must agree with the card as well as the displayed one, and the stored
        // amount has to follow from it.
        const auto rows = db.select(
            QStringLiteral("SELECT ExTaxPrice, PaymentAndTax FROM %1 WHERE ListType = ? AND Lsbz = 1").arg(priced.table),
            { QString::fromLatin1(priced.kind) });
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_DOUBLE_EQ(rows.front().value(0).toDouble(), priced.cardPrice);
        EXPECT_DOUBLE_EQ(rows.front().value(1).toDouble(), priced.cardPrice * priced.quantity);
    }
    // Both bills use the same partner, store room and ware, so the expected list is one text
    // repeated. A bill that was never reopened leaves the list short and fails here too.
    EXPECT_EQ(viewed,
        QStringList(qsizetype(std::size(PricedBills)), QStringLiteral("华东医药供应站|中心库|阿莫西林胶囊")));
}

// The four TEST_P bodies above run only through an instantiation such as this one.
INSTANTIATE_ON_BOTH_BACKENDS(TypingRoad);
