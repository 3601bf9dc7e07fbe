#pragma once

#include "admin/AdminWindow.h"

class QLineEdit;
class QTableWidget;
class TKvPanel;

// Switches the functions of one operator on and off by the tree rule; every
// switch is written at once.
class TFrmRange : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmRange(QWidget *parent = nullptr);

    QString OperatorCode;
    QLineEdit *EdtName = nullptr;
    QTableWidget *DBGridUserRange = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanHelp = nullptr;

    void SetOperatorName(const QString &name);
    // Reads the operator's rights over the functions switched on system-wide.
    void LoadRights();
    QString ItemCodeAt(int row) const;
    void DBGridUserRangeDblClick(int row);
    void PanOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList m_codes;
};

extern TFrmRange *FrmRange;
