/*
 * Drives the shared list window TFrmDept through the whole life of a record for eight lists, from
 * departments to voucher types. Each list is a ListCase row that carries the dialog steps and the
 * SQL that makes its record used and then free again. The single test walks the rows in order: it
 * sets FormKind, opens the window, adds, changes, stops and restarts the record, is refused a
 * deletion while the record is in use, and at last deletes it. The rows share one database, so the
 * order of the cases and what each leaves behind matter.
 */
#include "masterdata/FlatLists.h"
#include "masterdata/UntDept.h"

#include "tests/masterdata/ListWindowTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

class DeptBrowserTest : public ListWindowTest
{
public:
    // Lets the free functions and the prepare lambdas below, which are not members of the fixture,
    // run SQL on its connection.
    platform::db::Connection &sql() { return db(); }

    static void fill(QDialog &dialog, const char *editName, const QString &text)
    {
        type(child<QLineEdit>(&dialog, QString::fromLatin1(editName)), text);
    }
    static void ok(QDialog &dialog) { click(child<TKvPanel>(&dialog, QStringLiteral("PanelOk"))); }
};

// One list's record: how its dialog enters and changes it, and what makes
// it a record in use.
struct ListCase
{
    const char *kind;
    const char *code;
    const char *name;
    // Compared twice: with field 2 of the list after the change, and inside the question asked
    // before the deletion.
    const char *changedName;
    // Inserts the rows that the dialog's fields refer to, such as a subject or a department. It
    // stays empty where nothing is needed, and calling an empty std::function throws, so the loop
    // tests it first.
    std::function<void(DeptBrowserTest &)> prepare;
    std::function<void(QDialog &)> enter; // types the new record (code and name given)
    std::function<void(QDialog &)> change; // types the changed name
    // Makes the record count as used, either through a row elsewhere that names its code or, for
    // Brief and VoucherType, by setting UsedFlag directly. freeSql takes that back.
    QString useSql;
    QString freeSql;
};

// Runs for Cost, Income and InOutMode within the same test, so the table is emptied first;
// otherwise the second run would meet the 5501 row of the first. The dialogs of these lists then
// enter 5501 as their subject.
void addSubject(DeptBrowserTest &t)
{
    t.sql().exec(QStringLiteral("DELETE FROM SubjectFile"));
    t.sql().exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode, SubjectName, DetailFlag) VALUES "
                                "('5501', '管理费用', 1)"));
}

std::function<void(QDialog &)> enterInOut(const char *code, const char *name)
{
    // The lambda copies the pointers, not the characters, and runs long after this function has
    // returned. That works because the callers pass string literals; the buffer of a temporary
    // QString would be gone by then.
    return [code, name](QDialog &d) {
        DeptBrowserTest::fill(d, "EditCode", QString::fromUtf8(code));
        DeptBrowserTest::fill(d, "EditName", QString::fromUtf8(name));
        DeptBrowserTest::fill(d, "EditSubject", QStringLiteral("5501"));
        DeptBrowserTest::ok(d);
    };
}

std::function<void(QDialog &)> changeInOut(const char *name)
{
    return [name](QDialog &d) {
        DeptBrowserTest::fill(d, "EditName", QString::fromUtf8(name));
        DeptBrowserTest::ok(d);
    };
}

// An income or expense item, used by a bill line of an income or expense
// kind.
ListCase inOutCase(const char *kind, const char *code, const char *name, const char *changed, const char *listType)
{
    // The record becomes used through a bill line whose Subject holds its code: kind Cost with
    // code C1 and listType YBFYD gives VALUES ('YBFYD', 1, 'C1'). The list type has to suit the
    // kind, since an expense bill does not use an income code.
    return { kind, code, name, changed, addSubject, enterInOut(code, name), changeInOut(changed),
        QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, Subject) VALUES ('%1', 1, '%2')")
            .arg(QLatin1String(listType), QLatin1String(code)),
        QStringLiteral("DELETE FROM IncomeCost") };
}

std::vector<ListCase> listCases()
{
    using T = DeptBrowserTest;
    // The codes differ from list to list because the test reads rows back by key column alone.
    // Cost, Income and InOutMode lie in the same table, where C1, I1 and M1 keep them apart.
    return {
        { "Dept", "T1", "测试部", "测试二部", {},
            [](QDialog &d) {
                T::fill(d, "EditCode", QStringLiteral("T1"));
                T::fill(d, "EditDeptName", QStringLiteral("测试部"));
                T::ok(d);
            },
            [](QDialog &d) {
                T::fill(d, "EditDeptName", QStringLiteral("测试二部"));
                T::ok(d);
            },
            "INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode) VALUES ('U1', '用户', 'T1')",
            "DELETE FROM PersonnelFile WHERE PersonnelCode = 'U1'" },
        { "Money", "EUR", "欧元", "欧币", {},
            [](QDialog &d) {
                T::fill(d, "EditCode", QStringLiteral("EUR"));
                T::fill(d, "EditMoneyName", QStringLiteral("欧元"));
                T::fill(d, "EditExchRate", QStringLiteral("7.85"));
                T::ok(d);
            },
            [](QDialog &d) {
                T::fill(d, "EditMoneyName", QStringLiteral("欧币"));
                T::ok(d);
            },
            "INSERT INTO StockFade (ListType, ListNo, WareCode, MoneyType) VALUES ('JHD', 1, 'W', 'EUR')",
            "DELETE FROM StockFade" },
        { "Brief", "Z1", "FK", "FH", {},
            [](QDialog &d) {
                T::fill(d, "EditCode", QStringLiteral("Z1"));
                T::fill(d, "EditBriefZJF", QStringLiteral("FK"));
                T::fill(d, "EditBriefContent", QStringLiteral("付款"));
                T::ok(d);
            },
            [](QDialog &d) {
                T::fill(d, "EditBriefZJF", QStringLiteral("FH"));
                T::ok(d);
            },
            "UPDATE BriefFile SET UsedFlag = 1", "UPDATE BriefFile SET UsedFlag = 0" },
        { "Personnel", "P1", "张三", "李四",
            [](T &t) {
                // D1 is not removed afterwards. This case therefore has to come after Dept, whose
                // check expects exactly one department in the list.
                t.sql().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('D1', '采购部')"));
            },
            [](QDialog &d) {
                T::fill(d, "EditCode", QStringLiteral("P1"));
                T::fill(d, "EditName", QStringLiteral("张三"));
                T::fill(d, "EditDept", QStringLiteral("D1"));
                T::ok(d);
            },
            [](QDialog &d) {
                T::fill(d, "EditName", QStringLiteral("李四"));
                T::ok(d);
            },
            "INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, Keeper) VALUES ('K1', '主库', 'P1')",
            "DELETE FROM StoreRoomFile" },
        inOutCase("Cost", "C1", "运费", "杂费", "YBFYD"),
        inOutCase("Income", "I1", "利息", "租金", "QTSRD"),
        { "InOutMode", "M1", "现金", "现款", addSubject, enterInOut("M1", "现金"), changeInOut("现款"),
            "INSERT INTO Getpayment (ListType, ListNo, InOutMode) VALUES ('SKD', 1, 'M1')", "DELETE FROM Getpayment" },
        { "VoucherType", "V1", "记帐凭证", "转帐凭证", {},
            [](QDialog &d) {
                // No name is typed here. The test expects 记帐凭证 for a dialog left at its initial
                // choice, and the transfer button in the change step has to turn it into 转帐凭证.
                T::fill(d, "EditCode", QStringLiteral("V1"));
                T::ok(d);
            },
            [](QDialog &d) {
                T::click(T::child<QWidget>(&d, QStringLiteral("RadioTransfer")));
                T::ok(d);
            },
            "UPDATE VoucherTypeFile SET UsedFlag = 1", "UPDATE VoucherTypeFile SET UsedFlag = 0" },
    };
}

TEST_P(DeptBrowserTest, EveryListAddsChangesStopsStartsAndDeletesARecordButNeverOneInUse)
{
    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.kind);
        if (c.prepare)
            c.prepare(*this);
        const FlatListInfo &list = *FindFlatList(QString::fromLatin1(c.kind));
        const QString code = QString::fromUtf8(c.code);
        // The window takes its list from this global, so it must be set before the window is
        // built.
        FormKind = list.kind;
        TFrmDept browser;
        showActive(&browser);
        EXPECT_EQ(browser.windowTitle(), list.windowCaption);
        EXPECT_EQ(browser.StatusRow->text(), QStringLiteral("当前") + list.noun + QStringLiteral("： 无"));
        EXPECT_FALSE(browser.PanEdit->isEnabled());
        EXPECT_EQ(MasterBrowserOpen, 1);

        // The steps for the dialog are handed over before the click, because the click is what
        // opens it and the test gets control back only after it closes.
        driveDialogs({ c.enter });
        click(browser.PanAdd);
        // Reads one column of the record straight from the table, so the checks do not rest on
        // what the window shows. It gives an empty text once the row is gone.
        const auto stored = [&](const QString &column) {
            return text(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, list.table, list.keyColumn), { code });
        };
        EXPECT_EQ(browser.ListDataSet()->recordCount(), 1);
        EXPECT_EQ(browser.StatusRow->text(),
            QStringLiteral("当前") + list.noun + QStringLiteral("： ") + code + QStringLiteral(" ")
                + QString::fromUtf8(c.name));
        EXPECT_TRUE(browser.PanEdit->isEnabled());

        driveDialogs({ c.change });
        click(browser.PanEdit);
        EXPECT_EQ(browser.ListDataSet()->field(2).asString(), QString::fromUtf8(c.changedName));

        click(browser.PanStop);
        EXPECT_EQ(stored(QStringLiteral("StopFlag")), QStringLiteral("1"));
        // The button names the next action, not the present state: a stopped record offers 启用, a
        // running one 停用.
        EXPECT_EQ(browser.PanStop->text(), QStringLiteral("启用(&I)"));
        click(browser.PanStop);
        EXPECT_EQ(stored(QStringLiteral("StopFlag")), QStringLiteral("0"));
        EXPECT_EQ(browser.PanStop->text(), QStringLiteral("停用(&I)"));

        db().exec(c.useSql);
        answer({ 1 });
        click(browser.PanDelete);
        EXPECT_EQ(
            shownTexts().last(), QStringLiteral("该") + list.noun + QStringLiteral("已经被单据引用，\r不允许删除！"));
        // For lists whose record is used through a row elsewhere, nothing but the refused deletion
        // has set this flag. Brief and VoucherType had it set by useSql already.
        EXPECT_EQ(stored(QStringLiteral("UsedFlag")), QStringLiteral("1"));

        db().exec(c.freeSql);
        // Removing the reference is not enough, because the flag left by the refusal blocks a
        // deletion on its own. Both have to go before the second attempt.
        db().exec(QStringLiteral("UPDATE %1 SET UsedFlag = 0").arg(list.table));
        answer({ 1 });
        click(browser.PanDelete);
        EXPECT_EQ(shownTexts().last(),
            QStringLiteral("真的要删除【") + QString::fromUtf8(c.changedName) + QStringLiteral("】？"));
        // The same query gave 0 before the deletion, so an empty result means that the row itself
        // has gone.
        EXPECT_TRUE(stored(QStringLiteral("StopFlag")).isEmpty());
        EXPECT_EQ(browser.StatusRow->text(), QStringLiteral("当前") + list.noun + QStringLiteral("： 无"));
        browser.close();
        EXPECT_EQ(MasterBrowserOpen, 0);
        resetPrompts();
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(DeptBrowserTest);

} // namespace
