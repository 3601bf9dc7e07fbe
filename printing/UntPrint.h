#pragma once

// The bill print dialog: which bills of one kind to print (a period, or a
// range of numbers in it), in which grid format, then a preview through the
// kind's report template, from where the bills are printed or saved as PDF;
// an operator with the design right edits the template instead.

#include "printing/BillPrintQuery.h"

#include "platform/dataset/DataSet.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QAbstractItemView;
class TKvPanel;

// The lines the dialog prints from: its own, never the calling window's.
platform::DataSet &BillPrintLines();
platform::DataSet &BillPrintLinesB();
// The voucher rows and the fixed-asset cards it prints.
platform::DataSet &VoucherPrintRows();
platform::DataSet &FixedCardPrintRows();

// State of the unit that outlives one dialog.
extern platform::DataSet *BoundLineDataSet;
extern QString BoundTableName;
extern int RangeFromNo;
extern int RangeToNo;

class TFrmPrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrint(QWidget *parent = nullptr);
    ~TFrmPrint() override;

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
    QLabel *Label5 = nullptr;
    QSpinBox *ListNo1 = nullptr;
    QSpinBox *ListNo2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QWidget *Panel1 = nullptr;
    TKvPanel *KvPanel1 = nullptr;
    TKvPanel *SPnlToExcel = nullptr;
    TKvPanel *Panel2 = nullptr;
    TKvPanel *Panel3 = nullptr;

    void Panel2Click();
    void KvPanel1Click();
    void Panel3Click();
    void SPnlToExcelClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void MonthChange();
    void YearChange();

    // The template chosen by the last preview or design, and its second half.
    QString reportFile() const { return ReportFile; }
    QString reportFileB() const { return ReportFileB; }
    QString formatDigit() const { return FormatDigit; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildUi();
    void FormCreate();
    void FormShow();
    void FormClose();
    bool FormKeyDown(QKeyEvent *event);
    void LoadReportFile();
    void BuildLink();
    void ShowReportFile();
    BillPrintRange currentRange() const;
    void periodDates(bool todayWhenMissing);
    void noBills();
    void printVoucher();
    void printFixedCard();
    void showDocument(platform::DataSet &rows, const QString &noneText);

    QString ReportFile;
    QString ReportFileB;
    QString FormatDigit = QStringLiteral("1");
    QString m_title;
    bool m_shown = false;
};

extern TFrmPrint *FrmPrint;

// Creates the dialog into FrmPrint, shows it modally and frees it.
void ShowBillPrintDialog();
void RegisterPrintingWindows();
