#pragma once

// The bill window fixture with what a test of the split and assembly window
// types: lines of either grid entered as the user enters them, and whole
// splits and assemblies.

#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/UntJoin.h"

#include <QAction>

namespace billwindows {

class JoinWindowTest : public BillWindowTest
{
protected:
    std::unique_ptr<TFrmJoin> openJoin(const char *kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        return openBill<TFrmJoin>(QString::fromLatin1(kind), mode, number, postDraft);
    }

    static QTableView *view(TFrmJoin &window, int grid) { return grid == 0 ? window.DBGrid1 : window.DBGrid2; }

    static DataSet &half(int grid) { return grid == 0 ? BillLineDatasets().QryJoinA : BillLineDatasets().QryJoinB; }

    static void goTo(TFrmJoin &window, int grid, int row, const char *field)
    {
        platform::DataSetModel *model = window.GridModel(grid);
        view(window, grid)->setCurrentIndex(model->index(row, model->columnOf(QString::fromLatin1(field))));
    }

    static void type(TFrmJoin &window, int grid, int row, const char *field, const QVariant &value)
    {
        goTo(window, grid, row, field);
        platform::DataSetModel *model = window.GridModel(grid);
        model->setData(model->index(row, model->columnOf(QString::fromLatin1(field))), value);
    }

    // A new line of a grid as the user types it: F4, ware, room, quantity,
    // each column left in turn.
    static void typeHalfLine(TFrmJoin &window, int grid, const char *ware, const char *room, double quantity)
    {
        (grid == 0 ? window.F41 : window.MenuItem1)->trigger();
        const int row = half(grid).recNo();
        const char *roomField = window.GridModel(grid)->columnOf(QStringLiteral("OutStorageCode")) >= 0
            ? "OutStorageCode"
            : "ComeStorageCode";
        type(window, grid, row, "WareCode", QString::fromLatin1(ware));
        type(window, grid, row, roomField, QString::fromLatin1(room));
        type(window, grid, row, "Numb", quantity);
        goTo(window, grid, row, "PaymentAndTax");
    }

    int joinRows(const char *kind, int number = -1) { return rowsIn("BorrowLoan", kind, number); }
    QString joinColumn(const char *kind, int number, const char *column)
    {
        return columnIn("BorrowLoan", kind, number, column);
    }

    // A split of 4 A01 out of room 01 into 6 A02 and 2 A01 into room 02.
    void enterSplit(bool draft)
    {
        auto window = openJoin("SPCFD");
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeHalfLine(*window, 0, "A01", "01", 4);
        typeHalfLine(*window, 1, "A02", "02", 6);
        typeHalfLine(*window, 1, "A01", "02", 2);
        window->CheckBox_Sign->setChecked(draft);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // An assembly of 1 A02 into room 02 from 3 A01 out of room 01, saved as
    // a draft or posted.
    void enterAssembly(bool draft)
    {
        auto window = openJoin("SPZZD");
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeHalfLine(*window, 0, "A02", "02", 1);
        typeHalfLine(*window, 1, "A01", "01", 3);
        window->CheckBox_Sign->setChecked(draft);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
};

} // namespace billwindows
