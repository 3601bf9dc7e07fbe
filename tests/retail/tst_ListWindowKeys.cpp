/*
 * Drives the order list, its filter dialog, the incompatibility list and its record dialog with
 * simulated clicks and keys, then checks rows, tables and shown texts. Modal dialogs go to a
 * runner that hands each one to the next step given to expectDialogs, and the step's return value
 * becomes the dialog's result. Plain prompts take their answers from PromptSeam. Steps and answers
 * must therefore be in place before the click or key that needs them. The windows also share
 * globals such as FormKind and FrmRetailFind, which are set before a list is constructed.
 */
#include "tests/retail/CounterFixture.h"

#include "core/EllipsisDelegate.h"
#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "core/UntHelp.h"
#include "core/UntPrintProgress.h"
#include "retail/UntRetailFind.h"
#include "retail/UntRetailList.h"
#include "retail/UntTaboo.h"
#include "retail/UntTabooInfo.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace retailtests {
namespace {

// The order list and the incompatibility list, driven by clicks and keys.
class ListWindowKeys : public RetailWindows
{
protected:
    void TearDown() override
    {
        // The filter dialog is a global that outlives the test body, so it goes here, before the
        // base fixture is taken down. Deleting null is harmless for tests that never made one, and
        // resetting the pointer keeps the next test from seeing a dead dialog.
        delete FrmRetailFind;
        FrmRetailFind = nullptr;
        RetailWindows::TearDown();
    }

    template <typename Window> static void activate(Window &window)
    {
        window.show();
        // Keys sent to QApplication::focusWidget() need an active window. The wait lasts at most a
        // second and its result is dropped, so a slow window system does not fail the test at this
        // point.
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window, 1000);
    }

    // The next modal dialogs, one step each.
    void expectDialogs(QList<std::function<int(QDialog &)>> steps)
    {
        // Kept in a member because the runner is called long after this function has returned. A
        // new call replaces whatever steps are left.
        m_steps = std::move(steps);
        SetKvModalRunner([this](QDialog &dialog) {
            // A dialog without a step fails the test but is still answered with Rejected, so the
            // code that opened it can return.
            if (m_steps.isEmpty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            dialog.show();
            // takeFirst removes the step before it runs, so a dialog opened from inside a step
            // would get the following one.
            const int result = m_steps.takeFirst()(dialog);
            dialog.hide();
            return result;
        });
    }

    static void typeInto(QWidget *widget, const QString &text)
    {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }

    // Right-clicks the grid (the window system turns the click into a
    // context-menu event) and clicks the menu's item.
    static void popupItem(QTableView *grid, QMenu *menu, QAction *item)
    {
        const QPoint at(20, 10);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &request);
        // The menu has to be open as soon as sendEvent returns, so it must not block while it is
        // shown. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    int listRows() { return DM->QryRetailFind.recordCount(); }

    QList<std::function<int(QDialog &)>> m_steps;
};

TEST_P(ListWindowKeys, TheFilterKeepsItsCriteriaAndRestoreGoesBackToTheFirstFilter)
{
    // Two orders by different cashiers, so a filter on "li" must bring the count from 2 down to 1.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } }, "zhang");
    storeOrder(db(), OrderStyle::Sale, { { "W2", 5, 2 } }, "li");
    // The menu's filter dialog, answered with the open sale orders.
    FrmRetailFind = new TFrmRetailFind;
    FrmRetailFind->show();
    // Answered directly, without the runner. The criteria stay in the global dialog, and the list
    // constructed below starts from them.
    FrmRetailFind->PanOkClick();
    FrmRetailFind->hide();
    FormKind = QStringLiteral("RetailFind");
    TFrmRetailList list;
    activate(list);
    EXPECT_EQ(listRows(), 2);

    TFrmRetailFind *first = FrmRetailFind;
    expectDialogs({ [&](QDialog &dialog) {
        EXPECT_EQ(&dialog, first) << "the one dialog of the list";
        auto &find = static_cast<TFrmRetailFind &>(dialog);
        typeInto(find.Edit5, QStringLiteral("li"));
        QTest::mouseClick(find.PanOk, Qt::LeftButton);
        return find.result();
    } });
    QTest::mouseClick(list.PanelOrd, Qt::LeftButton);
    EXPECT_EQ(listRows(), 1);

    // Again: the cashier typed before is still there.
    QString keptCashier;
    expectDialogs({ [&](QDialog &dialog) {
        keptCashier = static_cast<TFrmRetailFind &>(dialog).Edit5->text();
        return int(QDialog::Rejected);
    } });
    QTest::mouseClick(list.PanelOrd, Qt::LeftButton);
    EXPECT_EQ(keptCashier, QStringLiteral("li"));
    EXPECT_EQ(listRows(), 1);

    // The count has gone 2, 1 and, after the rejected dialog, still 1; only Restore brings it back
    // to 2.
    QTest::mouseClick(list.PanelRestore, Qt::LeftButton);
    EXPECT_EQ(listRows(), 2) << "back to the filter the list opened with";
    EXPECT_EQ(list.LblTitle->text(), QStringLiteral("零售单查询"));
}

TEST_P(ListWindowKeys, TheDateButtonsPickTheDatesInOrder)
{
    TFrmRetailFind find;
    activate(find);
    PromptSeam::queueAnswer(QStringLiteral("2024-05-03"));
    QTest::mouseClick(find.SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(find.Edit1->text(), QStringLiteral("2024-05-03"));
    // A 至 date before the 从 date takes the 从 date.
    PromptSeam::queueAnswer(QStringLiteral("2024-05-01"));
    QTest::mouseClick(find.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(find.Edit2->text(), QStringLiteral("2024-05-03"));
    // 2024-05-09 lies after 2024-05-03, so it is taken as picked; the correction above depends on
    // the order of the dates alone.
    PromptSeam::queueAnswer(QStringLiteral("2024-05-09"));
    QTest::mouseClick(find.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(find.Edit2->text(), QStringLiteral("2024-05-09"));
}

TEST_P(ListWindowKeys, TheCollectedBillShowsItsLinesInTheSecondGrid)
{
    // One cashier, one day: one sales bill of two lines, from the stock of
    // the counter room.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Sale, { { "W2", 5, 3 } });
    FormKind = QStringLiteral("RetailCollect");
    TFrmRetailList list;
    activate(list);
    PromptSeam::queueAnswer(1);
    QTest::mouseClick(list.PanelShow, Qt::LeftButton);
    // value(0) yields an empty string when no text was shown, so a silent failure stops the test
    // here instead of reading past the list.
    ASSERT_EQ(PromptSeam::shownTexts().value(0), QStringLiteral("零售单汇总成功！"));
    ASSERT_TRUE(list.DBGrid2->isVisibleTo(&list));
    // Counts distinct bill numbers, not rows: the two one-line orders share one number, while the
    // grid below still shows two lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT ListNo) FROM SellFade WHERE ListType = 'XSD'")), 1);
    EXPECT_EQ(list.DBGrid2->model()->rowCount(), 2);
}

TEST_P(ListWindowKeys, TheIncompatibilityListHasItsMenuAndItsKeys)
{
    TFrmTaboo list;
    activate(list);
    EXPECT_FALSE(list.MiEdit->isEnabled());
    EXPECT_FALSE(list.MiDel->isEnabled());
    // 新增配伍禁忌 from the menu: the record dialog, saved with one ware.
    expectDialogs({ [&](QDialog &dialog) {
        auto &record = static_cast<TFrmTabooInfo &>(dialog);
        EXPECT_EQ(record.windowTitle(), QStringLiteral("新增配伍禁忌"));
        record.MemContent->setFocus();
        // Ten characters are typed; the double quote, question mark, bar and single quote are
        // refused, which leaves six.
        QTest::keyClicks(record.MemContent, QStringLiteral("ab\"c?d|e'f"));
        EXPECT_EQ(record.MemContent->toPlainText(), QStringLiteral("abcdef")) << "no illegal character is typed";
        // Puts the ware straight into the dialog's work table under its own item, without the
        // lookup dialog. The table name goes in through arg because an SQL placeholder can stand
        // only for a value.
        DM->accountSet().exec(
            QStringLiteral("INSERT INTO %1 (Item, WareCode) VALUES (?, 'W1')").arg(record.TabooWorkTable),
            { record.TabooItem });
        QTest::mouseClick(record.PanelOk, Qt::LeftButton);
        return record.result();
    } });
    popupItem(list.DBGrid1, list.PopupMenu1, list.MiNew);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Taboo")), 1);
    EXPECT_TRUE(list.MiEdit->isEnabled());
    EXPECT_TRUE(list.MiDel->isEnabled());

    // 删除配伍禁忌 asks first.
    PromptSeam::queueAnswer(1);
    popupItem(list.DBGrid1, list.PopupMenu1, list.MiDel);
    EXPECT_EQ(PromptSeam::shownTexts().value(0), QStringLiteral("真的要删除？"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Taboo")), 0);

    // F1 asks for the list's help (no help is installed here, which the
    // window says), F3 closes it.
    const qsizetype shown = PromptSeam::shownTexts().size();
    PromptSeam::queueAnswer(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(PromptSeam::shownTexts().value(shown), QStringLiteral("没有安装帮助文件，无法显示帮助！"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_FALSE(list.isVisible());
}

TEST_P(ListWindowKeys, TheRecordsWaresArePickedByTheButtonADoubleClickAndFFive)
{
    struct Case
    {
        const char *way;
        std::function<void(TFrmTabooInfo &)> open;
    };
    // Worked out at the moment of the click, since the cell of row 0 exists only once F4 has added
    // a line.
    const auto codeCell = [](TFrmTabooInfo &record) {
        return record.DBGrid1->visualRect(
            record.GridModel()->index(0, record.GridModel()->columnOf(QStringLiteral("WareCode"))));
    };
    const Case cases[] = {
        { "F5",
            [](TFrmTabooInfo &record) {
                record.DBGrid1->setFocus();
                QTest::keyClick(record.DBGrid1, Qt::Key_F5);
            } },
        { "the ellipsis button",
            [&](TFrmTabooInfo &record) {
                QTest::mouseClick(record.DBGrid1->viewport(), Qt::LeftButton, {},
                    TEllipsisDelegate::buttonRect(codeCell(record)).center());
            } },
        { "a double click",
            [&](TFrmTabooInfo &record) {
                QTest::mouseDClick(record.DBGrid1->viewport(), Qt::LeftButton, {}, codeCell(record).center());
            } },
    };
    for (const Case &c : cases) {
        // A fresh dialog for each way, so the six rows expected below cannot be left over from the
        // round before.
        TFrmTabooInfo record;
        record.TabooMode = QStringLiteral("New");
        activate(record);
        // The first line, current, as F4 makes it.
        QTest::keyClick(record.DBGrid1, Qt::Key_F4);
        expectDialogs({ [&](QDialog &dialog) {
            // A cast to a reference throws if some other dialog turns up, so a wrong dialog cannot
            // pass unnoticed.
            auto &lookup = dynamic_cast<TFormLookUpDialog &>(dialog);
            EXPECT_EQ(lookup.windowTitle(), QStringLiteral("请选择货品")) << c.way;
            lookup.PanAllClick();
            lookup.PanChecktAll->click();
            lookup.PanConfirmClick();
            return lookup.result();
        } });
        c.open(record);
        // The hint is still readable after the work is done, so it can be checked once open() has
        // returned. It is cleared at the end of the round, or the next way would pass on the old
        // text.
        const bool told
            = FrmPrintProgress && FrmPrintProgress->LabHint->text() == QStringLiteral("正在插入数据，请稍等...");
        EXPECT_TRUE(told) << c.way << ": the wait window said what it did";
        EXPECT_TRUE(record.isEnabled()) << c.way;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(record.TabooWorkTable)), 6) << c.way;
        if (FrmPrintProgress)
            FrmPrintProgress->LabHint->clear();
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(ListWindowKeys);

} // namespace
} // namespace retailtests
