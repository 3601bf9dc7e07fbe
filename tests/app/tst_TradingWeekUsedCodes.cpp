// A ware named only where no bill names it: on a counter return that was
// never collected, and in a GSP quality register. Both are typed into their
// windows; the ware list then refuses to delete either ware, and their
// category keeps its code.

#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "gsp/UntGSPHealthExam.h"
#include "masterdata/UntWare.h"
#include "masterdata/UntWareKind.h"
#include "retail/UntRetail.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using road::RoadDriver;
using namespace week;

namespace {

// The codes nest by prefix: 09 is the category, 0901 lies under it, and both eight-digit wares lie
// under 0901. All four must begin with 0, because the closing query picks them with LIKE '0%', and
// they are declared in the ascending order in which that query returns them.
const QString Category = QStringLiteral("09");
const QString SubCategory = QStringLiteral("0901");
const QString AtCounter = QStringLiteral("09010001");
const QString InRegister = QStringLiteral("09010002");

void clickTreeNode(QTreeWidget *tree, const QString &code)
{
    // The colon ends the code, so 09 does not also match the node of 0901. The match is recursive
    // because the subcategory sits below the top level.
    const auto found = tree->findItems(code + u':', Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << code.toStdString();
    // The click goes to a point in the viewport, so the node has to be scrolled into view before
    // its rectangle is taken.
    tree->scrollToItem(found.front());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
}

// The popup of a list button, and one of its items by its accelerator.
void pickFromPopup(TKvPanel *button, Qt::Key accelerator)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu *menu = nullptr;
    road::waitUntil(
        [&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr;
        },
        5000);
    // A failed assertion leaves only this helper, before a key is sent to a null menu; the calling
    // handler goes on.
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, accelerator);
}

} // namespace

TEST_P(TradingWeek, AWareNamedOnlyAtTheCounterOrInAGspRegisterIsKeptWithItsCategory)
{
    RoadDriver driver(600000);
    // The message box shows the text's line break as a new line.
    const QString refused = QStringLiteral("该货品已经被单据引用，\n不允许删除！");
    // The refusal is registered twice, once for each ware the list window tries to delete. The
    // third text belongs to editing the category.
    driver.answerQuestion(refused);
    driver.answerQuestion(refused);
    driver.answerQuestion(QStringLiteral("当前分类下已经有货品被单据引用，不能再修改类别编码！"));
    logInAsAdministrator(driver);
    platform::db::Connection &db = program->accountSet();
    // DetailFlag is 0 for the two grouping rows and 1 for the wares inserted next.
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES (?, '杂项', 0), "
                           "(?, '外用药', 0)"),
        { Category, SubCategory });
    db.exec(QStringLiteral(
                "INSERT INTO WareFile (WareCode, WareName, DetailFlag, Standard, Type, Unit, Home, BuyPrice, "
                "TradePrice, PriceMethod, Cess, AgioRate, UsefulLife, RetailPrice) VALUES "
                "(?, '创可贴', 1, '10片', '贴剂', '盒', '本地', 2, 3, '0', 0, 0, 24, 4), "
                "(?, '红花油', 1, '25ml', '搽剂', '瓶', '本地', 5, 7, '0', 0, 0, 24, 9)"),
        { AtCounter, InRegister });

    // Taken back at the counter and never collected.
    driver.onWindow(QStringLiteral("TFrmRetail"), [&](QWidget *window) {
        auto *till = static_cast<TFrmRetail *>(window);
        road::activate(till);
        road::pressKey(Qt::Key_F12); // no receipt
        typeAtCounter(till->DBGridItem, 0, QStringLiteral("Cargoid"), AtCounter);
        typeAtCounter(till->DBGridItem, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
        QTest::mouseClick(till->PnlPost, Qt::LeftButton);
        // Posting may already have closed the window, so it is closed here only while it still
        // shows.
        if (till->isVisible())
            till->close();
    });
    // Queried in the quality register.
    driver.onWindow(QStringLiteral("TFrmGSPHealthExam"), [&](QWidget *window) {
        auto *record = static_cast<TFrmGSPHealthExam *>(window);
        road::activate(record);
        // The click puts the focus into the grid, so that F4 reaches it.
        QTest::mouseClick(record->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        road::pressKey(Qt::Key_F4); // a new line
        typeIntoCell(record->DBGrid1, 0, QStringLiteral("WareCode"), InRegister);
        typeIntoCell(record->DBGrid1, 0, QStringLiteral("WareNumb"), QStringLiteral("2"));
        QTest::mouseClick(record->PnlAdd, Qt::LeftButton); // saved
        window->close();
    });
    QStringList codesAfterRename;
    driver.onWindow(QStringLiteral("TFrmWare"), [&](QWidget *window) {
        auto *list = static_cast<TFrmWare *>(window);
        road::activate(list);
        clickTreeNode(list->TreeView, SubCategory);
        const QAbstractItemModel *model = list->DBGrid->model();
        // The rows must be those of the subcategory before the loop runs over them: exactly the
        // two wares inserted above.
        road::waitUntil([&] { return model->rowCount() == 2; }, 5000);
        const int code = columnTitled(model, QStringLiteral("货品编码"));
        // The row count is read again on each pass. As both deletions are refused it stays 2, so
        // rows 0 and 1 are both tried.
        for (int row = 0; row < model->rowCount(); ++row) {
            road::clickCell(list->DBGrid, model->index(row, code));
            pickFromPopup(list->PanRecord, Qt::Key_D);
        }
        // Selecting the category first makes the edit command act on 09 and not on 0901, which was
        // selected for the deletions.
        clickTreeNode(list->TreeView, Category);
        pickFromPopup(list->PanKind, Qt::Key_E);
        window->close();
    });
    // A user who could would type the category a new code.
    bool codeOffered = true;
    driver.onWindow(QStringLiteral("TFrmWareKind"), [&](QWidget *window) {
        auto *dialog = static_cast<TFrmWareKind *>(window);
        // The flag starts as true, so the check after the run also fails if this dialog never
        // opens.
        codeOffered = dialog->EdtCode->isEnabled();
        // A rename to 08 would still match '0%' in the closing query and so show up there as a
        // different list of codes.
        if (codeOffered)
            typeIntoEdit(dialog->EdtCode, QStringLiteral("08"));
        QTest::mouseClick(dialog->PanOk, Qt::LeftButton);
    });

    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        openFromMenu(main, QStringLiteral("TFrmRetail"),
            QStringLiteral("FormKind=DisRetail;RetailOrderKind=DisRetail;RetailViewMode=0"));
        openFromMenu(main, QStringLiteral("TFrmGSPHealthExam"),
            QStringLiteral("GspTitle=商品质量查询登记表;GspType=MMQ;GspKind=1"));
        // Both references must be stored before the ware list opens, since they are the reason for
        // the refusals expected there.
        EXPECT_TRUE(db.exists(QStringLiteral("SELECT 1 FROM PosOrderItems WHERE Cargoid = ?"), { AtCounter }));
        EXPECT_TRUE(db.exists(QStringLiteral("SELECT 1 FROM sMassQuery WHERE WareCode = ?"), { InRegister }));
        openFromMenu(main, QStringLiteral("TFrmWare"), QStringLiteral("FormKind=Ware"));
        leaveProgram(main);
    });

    // The handlers above are only registered; they do their work during this call, so the results
    // are read after it.
    runTheWeek(driver);
    EXPECT_FALSE(codeOffered);
    QStringList kept;
    for (const auto &row : db.select(
             QStringLiteral("SELECT WareCode FROM WareFile WHERE WareCode LIKE '0%' ORDER BY WareCode")))
        kept << row.value(0).toString();
    EXPECT_EQ(kept, (QStringList { Category, SubCategory, AtCounter, InRegister }));
}
