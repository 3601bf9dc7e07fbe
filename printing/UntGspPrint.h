#pragma once

// The GSP print dialog: prints the records of a GSP register through its
// template, narrowed by accounting period, shop and number range; cards
// with item rows print each card with its own items. A GSP window fills the
// GSP print request (core/PrintRequest.h) and opens "TFrmGSPPrint" through
// the window registry.

#include "printing/GspPrint.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TKvPanel;

// The records and item rows the dialog prints.
platform::DataSet &GspPrintRecords();
platform::DataSet &GspPrintItems();

class TFrmGSPPrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGSPPrint(QWidget *parent = nullptr);
    ~TFrmGSPPrint() override;

    QGroupBox *GroupBox1 = nullptr;
    QSpinBox *Year = nullptr;
    QSpinBox *Month = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QSpinBox *ListNo1 = nullptr;
    QSpinBox *ListNo2 = nullptr;
    QComboBox *Shop_Select = nullptr;
    QWidget *Panel1 = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    QRadioButton *RadioButton6 = nullptr;
    TKvPanel *KvPanel1 = nullptr;
    TKvPanel *Panel2 = nullptr;
    TKvPanel *Panel3 = nullptr;

    void Panel2Click();
    void KvPanel1Click();
    void Panel3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void MonthChange();
    void YearChange();

    QString reportFile() const { return m_reportFile; }
    // The EnterpriseID of the chosen shop.
    int chosenShop() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildUi();
    void FormCreate();
    void FormShow();
    void FormClose();
    void LoadReportFile();
    GspPrintRange currentRange() const;

    QString m_reportFile;
    QList<int> m_shopIds; // Shop_Select_ID: the EnterpriseID of each item
    bool m_shown = false;
};

extern TFrmGSPPrint *FrmGSPPrint;

void ShowGspPrintDialog();
