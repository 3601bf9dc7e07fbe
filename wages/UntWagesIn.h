#pragma once

#include "wages/WageForms.h"

#include "core/MiniCalc.h"
#include "core/SqlCondition.h"

class QComboBox;
class QMenu;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// The working window of one pay run (CurrentWagesListID): a row per person
// and a column per item; calculation, formulas, batch edit, filter and the
// reports of the run.
class TFrmWagesIn : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmWagesIn(QWidget *parent = nullptr);

    QComboBox *ComboBoxRun = nullptr;
    QTableView *DBGrid = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanCalc = nullptr;
    TKvPanel *PanReport = nullptr;
    QMenu *PopupEdit = nullptr;
    QMenu *PopupReport = nullptr;
    QMenu *PopupGrid = nullptr;
    QAction *MenuBatch = nullptr;
    QAction *MenuFilter = nullptr;

    void PanCalcClick();
    void FormulaClick();
    void BatchEditClick();
    void FilterClick();
    void RefreshClick();
    void NewRowClick();
    void DeleteRowClick();
    void RunChosen(int index);
    // The current column's button: the department or staff pick list, or the
    // calculator for a money column; then the column check.
    void ColumnButtonClick();
    // The column check of leaving a key column of the current row.
    void CheckColumn(const QString &field);

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;

private:
    void reload();
    void handOverBatchList();

    platform::DataSetModel *m_model = nullptr;
    TMiniCalc m_calculator;
};
