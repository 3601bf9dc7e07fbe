#pragma once

#include "queries/UntQueryBase.h"

#include <memory>

class TKvPanel;
class TFrmSellCostDetail;

// The sales cost table: per sales bill its amount, cost of goods and gross
// profit over the criteria's range; a double-click opens the bill.
class TFrmSellCost : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmSellCost(QWidget *parent = nullptr);

    // Asks the criteria and fills; false (and nothing written) on Cancel.
    bool OpenWithCriteria();

    TKvPanel *PanelDetail = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelExit = nullptr;
    TKvPanel *PanelHelp = nullptr;

    void PanelOrdClick();
    void PanelPrintClick();
    // Opens the current row's bill to view it.
    void DBGridDblClick();
    void PanelDetailClick();
    // The current bill's cost lines, ready to show; none on an empty list.
    std::unique_ptr<TFrmSellCostDetail> PrepareDetail();

protected:
    QString GridSql() const override;
    void GridOpened() override;

private:
    void Fill();
};
