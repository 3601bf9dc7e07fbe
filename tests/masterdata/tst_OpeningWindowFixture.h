#pragma once

#include "tst_OpeningFixture.h"

#include "core/KvQuery.h"
#include "masterdata/RegisterOpening.h"
#include "tests/masterdata/ListWindowTest.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>

#include <functional>

// The opening windows on a logged-in data module; the entry dialogs the hub
// opens run through scripted steps instead of a modal loop.
class OpeningWindowTest : public ListWindowTest
{
protected:
    using Step = std::function<void(QDialog &)>;

    void SetUp() override
    {
        ListWindowTest::SetUp();
        SystemActivated = false;
        RegisterOpeningWindows();
        addOpeningMasterRows(db());
        SetKvModalRunner([this](QDialog &dialog) {
            EXPECT_FALSE(steps.isEmpty()) << "unexpected dialog " << dialog.objectName().toStdString();
            if (steps.isEmpty())
                return int(QDialog::Rejected);
            showActive(&dialog);
            const Step step = steps.takeFirst();
            step(dialog);
            return dialog.result();
        });
    }
    void TearDown() override
    {
        SetKvModalRunner({});
        EXPECT_TRUE(steps.isEmpty()) << "a scripted dialog never opened";
        SystemActivated = false;
        ListWindowTest::TearDown();
    }

    static void showActive(QWidget *window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window, 1000);
    }
    // Types into a code field and leaves it, as the user does.
    static void enterCode(QWidget *window, const QString &editName, const QString &code, QWidget *next)
    {
        type(child<QLineEdit>(window, editName), code);
        next->setFocus();
    }
    // Sets a cell of a data grid the way its editor does.
    static bool setCell(QTableView *grid, int row, int column, const QVariant &value)
    {
        QAbstractItemModel *model = grid->model();
        grid->setCurrentIndex(model->index(row, column));
        return model->setData(model->index(row, column), value);
    }
    int count(const QString &sql) { return countRows(db(), sql); }
    static QString cell(QTableView *grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }

    QList<Step> steps;
};
