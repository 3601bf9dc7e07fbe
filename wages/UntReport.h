#pragma once

#include "wages/WageForms.h"

class QLabel;
class QTableWidget;
class TKvPanel;

namespace wages {
struct ReportTable;
}

// The report grid of the wage runs: kind 1 the cash breakdown (it stores
// the counts), 2 and 3 the pay sheet and slips, 5 the summary, 8 the
// income-tax return, as handed over in ReportKind and the column lists.
class TFrmReport : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmReport(QWidget *parent = nullptr);

    QLabel *LabTitle = nullptr;
    QLabel *LabMaker = nullptr;
    QTableWidget *DBGrid = nullptr;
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
};
