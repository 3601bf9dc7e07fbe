#pragma once

#include "admin/ExchangeWizard.h"

// The data import wizard: exchange files of the ticked tables into this
// account set.
class TFrmDataIn : public TExchangeWizard
{
    Q_OBJECT
public:
    TFrmDataIn();

protected:
    void showEvent(QShowEvent *event) override;
    QString askFileName(const QString &current) override;
    bool leavePage(int) override { return true; }
    void finish() override;
};
