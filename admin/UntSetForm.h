#pragma once

#include "admin/AdminWindow.h"

#include <QHash>

class QCheckBox;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TKvPanel;
class TLayoutPage;

// Bill-number prefixes, the grid layouts of order bills and of purchase,
// sales and consignment bills, and two switches for the other bills. The
// prefixes and this workstation's FormType are written however it closes.
class TFrmSetForm : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmSetForm(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    QSpinBox *EdtYear = nullptr;
    QSpinBox *EdtPeriod = nullptr;
    QTableWidget *DBGrid1 = nullptr; // prefixes
    TLayoutPage *IndentPage = nullptr;
    TLayoutPage *StockSellPage = nullptr;
    QCheckBox *CheckBox1 = nullptr; // production date
    QCheckBox *CheckBox2 = nullptr; // remark
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanHelp = nullptr;

    void done(int result) override;

private:
    QWidget *buildPrefixPage();
    QWidget *buildOtherPage();
    void SaveBillLayouts();
    void PrefixEdited(int row, int column);

    QHash<int, QString> m_pendingPrefixes;
    bool m_saved = false;
};

extern TFrmSetForm *FrmSetForm;
