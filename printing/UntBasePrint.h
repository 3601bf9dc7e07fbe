#pragma once

// The list print dialog: prints what a list window shows (master files,
// opening balances, query results, warning lists, wage and asset reports,
// cards) through the template of its report key, offers the designer to
// operators with the design right and the export of the caller's grid. Its
// second face, the days panel, asks the expiry warning for a number of days.
//
// Callers set FormKind (and FormMode, the report globals and the fields of
// BasePrintRequest, core/PrintRequest.h), PrintGrid, and open
// "TFrmBasePrint" through the window registry.

#include "printing/ListPrintKeys.h"
#include "printing/ListReportVariables.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TKvPanel;

// The data module's dataset of that name (a later subsystem's stand-in may
// be a child of the data module); none when there is no such dataset.
platform::DataSet *FindDataModuleDataSet(const QString &name);

class TFrmBasePrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBasePrint(QWidget *parent = nullptr);
    ~TFrmBasePrint() override;

    QLabel *Label1 = nullptr;
    TKvPanel *KvPanel3 = nullptr; // 打印设置
    TKvPanel *KvPanel4 = nullptr; // 输出至Excel
    TKvPanel *Panel2 = nullptr;   // 打印预览
    TKvPanel *Panel3 = nullptr;   // 退出
    QWidget *Panel1 = nullptr;
    QWidget *Panel4 = nullptr;    // the days panel
    QLineEdit *Edit1 = nullptr;
    TKvPanel *KvPanel1 = nullptr; // 确定
    TKvPanel *KvPanel2 = nullptr; // 退出

    void Panel2Click();
    void KvPanel3Click();
    void KvPanel4Click();
    void Panel3Click();
    void KvPanel1Click();
    void KvPanel2Click();

    // The row the key chose at show, the template of the last preview or
    // design, and the context the report variables were given.
    const std::optional<ListPrintRow> &boundRow() const { return m_row; }
    QString reportFile() const { return m_reportFile; }
    ListPrintContext context() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildUi();
    void FormCreate();
    void FormShow();
    void FormClose();
    void BindReportData();
    void SelectReportTemplate();
    void previewCard();
    void previewRows();

    QString m_computerName;
    QString m_reportFile;
    QString m_title;
    QString m_wageItemColumn;
    std::optional<ListPrintRow> m_row;
    bool m_shown = false;
};

extern TFrmBasePrint *FrmBasePrint;

// Creates the dialog into FrmBasePrint, shows it modally and frees it.
void ShowListPrintDialog();
