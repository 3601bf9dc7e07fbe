#pragma once

#include "wages/WageForms.h"

#include "core/GridTitleSort.h"

class QLabel;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// The depreciation table of the login period: its rows are added when it
// opens; the work of units-of-work rows is entered in the table, and
// "计 算(&C)" posts the period's depreciation.
class TFrmFixedReport : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmFixedReport(QWidget *parent = nullptr);

    QLabel *LabDate = nullptr;
    QTableView *DBGrid = nullptr;
    TKvPanel *PanelCount = nullptr;
    TKvPanel *PanPrint = nullptr;

    void PanelCountClick();
    void PanPrintClick();
    void LoadDepreciationTable();
    // A click on a column title sorts the table by that column.
    void TitleClick(int column);

protected:
    void closing() override;

private:
    void allowWorkEntry();

    platform::DataSetModel *m_model = nullptr;
    GridTitleSort m_sort;
};
