#pragma once

#include "queries/AnalysisLines.h"
#include "queries/UntQueryBase.h"

class TKvPanel;

// The ware ledgers: the sales (purchase) lines of one ware in one shop over
// the report range; a double-click opens the bill.
class TFrmWareLedger : public TFrmQueryBase
{
    Q_OBJECT
public:
    // Set by the opener before the window is shown.
    QString LedgerWareCode;
    QString LedgerUnitSign;

    TKvPanel *PanelShow = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelExit = nullptr;

    // Reads the lines; the opener calls it once the fields are set.
    void FormShow();
    void PanelPrintClick();
    // "查看单据(&S)" and a double click: the bill of the current line.
    void PanelShowClick();
    void DBGridDblClick() { PanelShowClick(); }

protected:
    explicit TFrmWareLedger(AnalysisSide side, QWidget *parent = nullptr);
    QString GridSql() const override;
    QVariantList GridParams() const override;
    void GridOpened() override;

private:
    bool isSales() const { return m_side == AnalysisSide::Sales; }
    AnalysisSide m_side;
};

class TFrmSellDetail : public TFrmWareLedger
{
    Q_OBJECT
public:
    explicit TFrmSellDetail(QWidget *parent = nullptr)
        : TFrmWareLedger(AnalysisSide::Sales, parent)
    {
    }
};

class TFrmStockDetail : public TFrmWareLedger
{
    Q_OBJECT
public:
    explicit TFrmStockDetail(QWidget *parent = nullptr)
        : TFrmWareLedger(AnalysisSide::Purchases, parent)
    {
    }
};
