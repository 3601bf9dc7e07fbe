#pragma once

#include "queries/AnalysisLines.h"
#include "queries/UntQueryBase.h"

#include <memory>

class TKvPanel;
class TFrmTrace;
class TFrmWareLedger;

// Sales status and purchase analysis: quantity, average price and amounts
// per shop and ware over the criteria's range, with a totals line; from a
// row the ware's ledger or a chart of it period by period.
class TFrmMonthAnalysis : public TFrmQueryBase
{
    Q_OBJECT
public:
    // Asks the criteria and fills; false (and nothing written) on Cancel.
    bool OpenWithCriteria();

    TKvPanel *PanelNumberComp = nullptr;
    TKvPanel *PanelMoneyComp = nullptr;
    TKvPanel *PanelDetail = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelExit = nullptr;
    TKvPanel *PanelHelp = nullptr;

    void PanelOrdClick();
    void PanelPrintClick();
    void PanelDetailClick();
    // The current row's ledger, filled and ready to show; none on an empty grid.
    std::unique_ptr<TFrmWareLedger> PrepareLedger();
    // The chart of the current row's ware period by period, its rows read
    // and ready to show; quantities, or amounts with tax.
    std::unique_ptr<TFrmTrace> PrepareComparison(bool amount);
    void PanelCompClick(bool amount);

protected:
    explicit TFrmMonthAnalysis(AnalysisSide side, QWidget *parent = nullptr);
    QString GridSql() const override;
    void GridOpened() override;

private:
    void Fill();
    bool isSales() const { return m_side == AnalysisSide::Sales; }

    AnalysisSide m_side;
};

class TFrmMonthSell : public TFrmMonthAnalysis
{
    Q_OBJECT
public:
    explicit TFrmMonthSell(QWidget *parent = nullptr) : TFrmMonthAnalysis(AnalysisSide::Sales, parent) { }
};

class TFrmMonthStock : public TFrmMonthAnalysis
{
    Q_OBJECT
public:
    explicit TFrmMonthStock(QWidget *parent = nullptr) : TFrmMonthAnalysis(AnalysisSide::Purchases, parent) { }
};
