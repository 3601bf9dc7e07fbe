#pragma once

#include "wages/WageForms.h"
#include "wages/WagesItems.h"

class QLabel;
class QTableView;
class TKvPanel;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

namespace wages {
struct ReportTable;
}

// The report grid of the wage runs and fixed assets, of the kind handed
// over in ReportKind: 1 the cash breakdown (it stores the counts), 2 and 3
// the pay sheet and slips, 4 the asset list, 5 the wage summary, 6 the asset
// summary, 7 the asset change balance, 8 the income-tax return.
class TFrmReport : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmReport(QWidget *parent = nullptr);

    QLabel *LabTitle = nullptr;
    QLabel *LabMaker = nullptr;
    // The rows shown: DM->QryRepFixed for the asset list, DM->QryReport else.
    QTableView *DBGrid = nullptr;
    TKvPanel *PanPrint = nullptr;
    TKvPanel *PanCustom = nullptr;

    void PanPrintClick();
    void PanCustomClick();

protected:
    void closing() override;

private:
    void build();
    void showTable(const wages::ReportTable &table, int width);

    QString m_kind;
    wages::ColumnList m_assetColumns;
    platform::DataSet *m_rows = nullptr;
    platform::DataSetModel *m_model = nullptr;
};
