#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;
class TKvPanel;
namespace platform {
class DataSetModel;
}

// The voucher browser: one voucher at a time, laid out as a paper voucher,
// paged by number; opens the bill a voucher came from and prints vouchers.
class TFrmQueryVoucher : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmQueryVoucher(QWidget *parent = nullptr);
    ~TFrmQueryVoucher() override;

    // 1 when the opener has already put a number into EdtVoucherNo.
    int VoucherOpenMode = 0;
    int MaxVoucherNo = 0;
    QString SourceListType;
    int SourceListNo = 0;
    QString SourceTableName;

    QLineEdit *EdtVoucherNo = nullptr;
    QLineEdit *EdtVoucherType = nullptr;
    QLineEdit *EdtBookNo = nullptr;
    QLineEdit *EdtDate = nullptr;
    QLineEdit *EdtAddition = nullptr;
    QLabel *LabListType = nullptr;
    QLabel *LabListNo = nullptr;
    QLabel *LabLister = nullptr;
    QLabel *LabChecker = nullptr;
    QLabel *LabMoney = nullptr;
    QLabel *LabExchRate = nullptr;
    QLabel *LabInOut = nullptr;
    QLabel *LabDept = nullptr;
    QLabel *LabCorp = nullptr;
    QLabel *LabPersonnel = nullptr;
    QLabel *LabStoreRoom = nullptr;
    QLabel *LabWare = nullptr;
    QLabel *LabPrice = nullptr;
    QLabel *LabNumber = nullptr;
    QLabel *PanMoneySum = nullptr;
    QLabel *PanDebitSum = nullptr;
    QLabel *PanCreditSum = nullptr;
    QTableView *DBGridVoucher = nullptr;
    TKvPanel *PanPre = nullptr;
    TKvPanel *PanNext = nullptr;
    TKvPanel *PanListShow = nullptr;
    TKvPanel *PanPrint = nullptr;
    TKvPanel *PanHelp = nullptr;
    TKvPanel *PanQuit = nullptr;

    void FormShow();
    void ShowVoucher(const QString &numberText);
    void ShowLineDetail();
    void PanPreClick();
    void PanNextClick();
    void PanListShowClick();
    void PanPrintClick();
    // Opens the browser at a voucher, as the classification window does.
    static void OpenAt(int voucherNo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    int ShownNumber() const;
    QString m_shownText;
    bool m_shown = false;
    int m_logId = 0;
    platform::DataSetModel *m_linesModel = nullptr;
};

extern TFrmQueryVoucher *FrmQueryVoucher;
