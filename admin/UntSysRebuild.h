#pragma once

#include "admin/AdminWindow.h"
#include "admin/Rebuild.h"

class QCheckBox;
class TKvPanel;

// Empties the chosen groups of tables so that the account set starts again.
class TFrmSysRebuild : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmSysRebuild(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // all data
    QCheckBox *CheckBox2 = nullptr; // business data
    QCheckBox *CheckBox3 = nullptr; // wages and fixed assets
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanHelp = nullptr;

    RebuildChoice Choice() const;
    void CheckBox1Click();
    void PanOkClick();
    void PanCancelClick();
};

extern TFrmSysRebuild *FrmSysRebuild;
