#pragma once

#include "admin/AdminWindow.h"

class QCheckBox;
class QComboBox;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TKvPanel;

// This workstation's colour scheme and event sounds, and the system-wide
// function switches. Switches are written at once and reach the menus when
// the window closes, whichever way; colours and sounds only with OK.
class TFrmSetParam : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmSetParam(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    QComboBox *ComboBoxColor = nullptr;
    QWidget *SampleArea = nullptr;
    QCheckBox *SoundBox[6] = {};
    QComboBox *SoundList[6] = {};
    QToolButton *SoundTest[6] = {};
    QTableWidget *DBGridReGroup = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanHelp = nullptr;

    void ComboBoxColorChange();
    void PreviewColorScheme(int scheme);
    void DBGridReGroupDblClick(int row);
    void LoadSwitches();
    QString ItemCodeAt(int row) const;
    void done(int result) override;

private:
    QWidget *buildColorPage();
    QWidget *buildSoundPage();
    QWidget *buildSwitchPage();
    void LoadParams();
    void SaveParams();

    QStringList m_codes;
    QList<bool> m_modifiable;
};

extern TFrmSetParam *FrmSetParam;
