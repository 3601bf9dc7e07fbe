#pragma once

#include "core/SqlCondition.h"
#include "queries/UntQueryBase.h"

// The warning lists, chosen by FormKind: the expiry of the stock batches
// ("ValidWarn"), the stock limits per ware and room ("MaxMinWarn") and the
// cash and bank balances against their limits ("CashBankWarn").
class TFrmValidWarn : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmValidWarn(QWidget *parent = nullptr);

    // Fills the kind's rows and shows them.
    bool FormShow();

    QString Kind() const { return m_kind; }
    QLabel *LblSumMoney = nullptr;
    TKvPanel *PanelDate = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelFur = nullptr;
    TKvPanel *PanelPrint = nullptr;
    SqlCondition WhereText;
    QString ReferenceDate;

    void PanelOrdClick();
    void PanelFurClick();
    void PanelDateClick();
    void PanelPrintClick();
    // The limit dialog's answer applied to the current cash or bank row, or
    // to the chosen stock rows (by SelectID).
    void ApplyCashBankLimits(const QString &upper, const QString &lower);
    void ApplyStockLimits(const QList<int> &selectIds, const QString &upper, const QString &lower);
    QList<int> ChosenSelectIds() const;
    void done(int result) override;

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override;
    void GridOpened() override;

private:
    void Fill();
    void SetCashBankLimitsClick();
    void SetStockLimitsClick();

    QString m_kind;
};
