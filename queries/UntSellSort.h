#pragma once

#include "queries/UntQueryBase.h"

#include <memory>

class QComboBox;
class QLineEdit;
class TFrmCorpQuerySell;
class TKvPanel;

// The sales ranking by ware, customer, clerk or store room over the
// criteria's range, with the shares of amount and profit.
class TFrmSellSort : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmSellSort(QWidget *parent = nullptr);

    // Asks the criteria and fills; false (and nothing written) on Cancel.
    bool OpenWithCriteria();

    QLineEdit *EditType = nullptr;
    QComboBox *ComboBoxType = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelExit = nullptr;
    TKvPanel *PanelHelp = nullptr;
    QString RankProcedure = QStringLiteral("SellSortWare");
    QString SumLine1;
    QString SumLine2;

    void ComboBoxTypeChange(int index);
    void PanelOrdClick();
    void PanelPrintClick();
    // The lines window of the current row, filled and ready to show.
    std::unique_ptr<TFrmCorpQuerySell> PrepareLines();
    void DBGridDblClick();

protected:
    QString GridSql() const override;
    void GridOpened() override;
    bool FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();
    void ShowTotals();
    void ApplyKindTitles();
};
