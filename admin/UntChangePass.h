#pragma once

#include "admin/AdminWindow.h"

class QLineEdit;
class TKvPanel;

// The operator at work changes his own password; only its hash is stored.
class TFrmChangePass : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmChangePass(QWidget *parent = nullptr);

    QString OperatorCode;
    QLineEdit *Edit1 = nullptr; // the operator's name
    QLineEdit *Edit2 = nullptr; // old password
    QLineEdit *Edit3 = nullptr; // new password
    QLineEdit *Edit4 = nullptr; // its confirmation
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    void PanOkClick();
    void PanCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool ChangePassword();
};

extern TFrmChangePass *FrmChangePass;
