#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class TKvPanel;

// The settlement-number dialog of the partner accounts and the red-letter
// reversal: credit limits (mode 0), the settlement number of one ledger
// line (1) or of the ticked lines (2), the summary of a reversal (5).
class TFrmFootWrite : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmFootWrite(QWidget *parent = nullptr);
    ~TFrmFootWrite() override;

    int FootWriteMode = 0;
    QString FootWriteText1;
    QString FootWriteText2;
    QString FootWriteText3;
    QString FootWriteText4;
    int FootWriteListNo = 0;

    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QFrame *Panel3 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit4 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    void FormShow();
    void PanOkClick();
    void PanCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void reformatLimit(QLineEdit *edit);
    bool FormKeyDown(class QKeyEvent *event);
    bool m_shown = false;
};

extern TFrmFootWrite *FrmFootWrite;
