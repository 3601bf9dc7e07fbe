/*
 * Picks a ware for a bill line through the lookup dialog instead of typing its code. A handler for
 * the dialog is registered first, then F5 or a double click on the ware cell brings the dialog up,
 * and afterwards the cell is compared with the ware wanted. Failures are added to m_lookupProblems
 * and do not stop the caller.
 */
#include "tests/app/Clerk.h"

#include "core/KvLookUpDialog.h"
#include "platform/dataset/DataSetModel.h"

#include <QTableView>
#include <QTest>

namespace clerk {

int rowOfCode(const TFormLookUpDialog &list, const QString &code)
{
    // Each column is searched, so the code is found wherever the list shows it; the topmost
    // matching row wins.
    for (int row = 0; row < list.DsLookUp->rowCount(); ++row)
        for (int column = 0; column < list.DsLookUp->columnCount(); ++column)
            if (list.CellText(row, column).trimmed() == code)
                return row;
    return -1;
}

void Clerk::pickWare(QTableView *grid, int row, const QString &ware, WarePick how)
{
    const bool enter = how == WarePick::F5Enter || how == WarePick::DoubleClickEnter;
    bool shown = false;
    // The handler captures locals by reference, so it must have run before this method returns;
    // the wait on shown further down gives it up to three seconds.
    m_driver.onWindow(QStringLiteral("TFormLookUpDialog"), [&, enter](QWidget *window) {
        shown = true;
        auto *list = static_cast<TFormLookUpDialog *>(window);
        road::waitUntil([&] { return list->DsLookUp->rowCount() > 0; }, 3000);
        // The wares used before are offered first; the others are under 全部.
        if (rowOfCode(*list, ware) < 0 && list->OftenMode()) {
            QTest::mouseClick(list->PanAll, Qt::LeftButton);
            road::waitUntil([&] { return rowOfCode(*list, ware) >= 0; }, 3000);
        }
        const int found = rowOfCode(*list, ware);
        if (found < 0) {
            m_lookupProblems << QStringLiteral("the ware lookup does not list %1").arg(ware);
            list->reject();
            return;
        }
        QTableView *wares = list->DBGridLookUp;
        const QModelIndex cell = list->DsLookUp->index(found, 0);
        wares->scrollTo(cell);
        const QPoint at = wares->visualRect(cell).center();
        QTest::mouseClick(wares->viewport(), Qt::LeftButton, {}, at);
        if (enter)
            QTest::keyClick(wares, Qt::Key_Return);
        else
            QTest::mouseDClick(wares->viewport(), Qt::LeftButton, {}, at);
        // A dialog still open after the choice is reported and then rejected, so that it does not
        // stay in front of the bill.
        if (list->isVisible()) {
            m_lookupProblems << QStringLiteral("the ware lookup stayed open after %1 was picked").arg(ware);
            list->reject();
        }
    });
    const QModelIndex cell = road::cellOf(grid, row, QStringLiteral("WareCode"));
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    if (how == WarePick::F5Enter || how == WarePick::F5DoubleClick) {
        road::clickCell(grid, cell);
        road::pressKey(Qt::Key_F5);
    } else {
        road::doubleClickCell(grid, cell);
    }
    road::waitUntil([&] { return shown; }, 3000);
    ++tally[QStringLiteral("LookupPick ") + QLatin1String(warePickName(how))];
    if (!shown)
        m_lookupProblems << QStringLiteral("the ware lookup did not come up for %1").arg(ware);
    // Compared only when the dialog came up, so one failure is not reported twice.
    const QString entered = road::cellValue(grid, row, QStringLiteral("WareCode")).trimmed();
    if (shown && entered != ware)
        m_lookupProblems << QStringLiteral("the line holds the ware %1 where %2 was picked").arg(entered, ware);
}

} // namespace clerk
