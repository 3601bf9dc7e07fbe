#pragma once

#include "admin/AdminWindow.h"

class TKvPanel;

// Asks whether the account set is to be activated; the main window's
// command activates it when this closes with OK. It changes no data itself.
class TFrmSysActive : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmSysActive(QWidget *parent = nullptr);

    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    void PanOkClick();
    void PanCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFrmSysActive *FrmSysActive;
