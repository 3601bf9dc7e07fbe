/*
 * Declares one window whose pages store their data separately: the switch, period and level
 * handlers each write to the account set themselves, while the defaults page has its own load and
 * save pair. The widget pointers are null until the matching build function has run, so a handler
 * or loader may run only after its page is built. After a write, the switch and period handlers
 * read the data back, so their grids show what is stored.
 */
#pragma once

#include "admin/AdminWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TKvPanel;

// The account set's defaults and retail parameters, its operation switches,
// its accounting periods and the code levels of the coded master files.
class TFrmSetSys : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmSetSys(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    // Defaults page.
    QSpinBox *EdtNumberLen = nullptr;
    QSpinBox *EdtMoneyLen = nullptr;
    QComboBox *ComboBox1 = nullptr; // cost method
    QComboBox *ComboBox2 = nullptr; // input method
    QLineEdit *Edit13 = nullptr; // tax rate in percent
    QLineEdit *Edit20 = nullptr; // discount rate
    QCheckBox *ChkBxUseZero = nullptr;
    QCheckBox *ChkBxQZ = nullptr;
    QLineEdit *EdtUpMoney = nullptr;
    QCheckBox *ChkBxMW = nullptr;
    QLineEdit *EdtDownMoney = nullptr;
    QLineEdit *EdtPrice[4] = {};
    QLineEdit *EdtPrefix = nullptr;
    QLabel *LabStartDate = nullptr;
    QLabel *LabPeriod = nullptr;
    // Switches page.
    QTableWidget *DBGrid1 = nullptr;
    // Periods page.
    QSpinBox *EdtYear = nullptr;
    QLabel *LabPeriodCount = nullptr;
    TKvPanel *PanSetPeriod = nullptr;
    QTableWidget *DBGrid2 = nullptr;
    // Levels page.
    QComboBox *ComboBox3 = nullptr;
    QSpinBox *EdtLevel = nullptr;
    // One field per code level, index 0 being the first; fields from EdtLevel's value upwards are
    // read-only and hold 0.
    QLineEdit *EdtLen[6] = {};
    TKvPanel *SBtnSave = nullptr;

    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanHelp = nullptr;

    void PanOkClick();
    void PanCancelClick();
    void ChkBxUseZeroClick();
    void DBGrid1DblClick(int row);
    void PanSetPeriodClick();
    void EdtYearChange();
    // Acts on columns 1 and 2 only, the first and the last date of a period.
    void DBGrid2DblClick(int row, int column);
    void ComboBox3Change();
    void EdtLevelChange();
    void SBtnSaveClick();
    bool CheckZeroRule();

private:
    QWidget *buildDefaultsPage();
    QWidget *buildSwitchesPage();
    QWidget *buildPeriodsPage();
    QWidget *buildLevelsPage();
    void LoadSystemData();
    void SaveSystemData();
    void ShowZeroRule();
    void ShowSellPriceRule();
    void LoadSwitches();
    // The argument is the position in ComboBox3, 0 to 3, which also serves as the number of the
    // coded file.
    void LoadCodeLevels(int file);
    void thresholdField(QLineEdit *edit);
    void PrefixChange();
    void showPeriodsOnly(int year);

    bool m_muted = false;
    bool m_periodsOnly = false;
};

extern TFrmSetSys *FrmSetSys;
