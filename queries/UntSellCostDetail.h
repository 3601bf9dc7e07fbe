#pragma once

#include "queries/UntQueryBase.h"

class TKvPanel;

// The cost lines of one sales bill of the sales cost table.
class TFrmSellCostDetail : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmSellCostDetail(QWidget *parent = nullptr);

    // Set by the sales cost table before the window is shown.
    QString DetailListType;
    int DetailListNo = 0;
    int DetailUnitSign = 0;

    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelExit = nullptr;

    // Reads the lines; the opener calls it once the fields are set.
    void FormShow(const QString &resultKey);
    void PanelPrintClick();

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override;
    void GridOpened() override;

private:
    QString m_key;
};
