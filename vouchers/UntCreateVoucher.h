#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTableView;
class TKvLookUp;
class TKvPanel;
struct VoucherKind;
namespace platform {
class DataSetModel;
}

// The voucher wizard: choose a bill kind, tick its bills, check the kind's
// subject slots, and turn the ticked bills into vouchers.
class TFrmCreateVoucher : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCreateVoucher(QWidget *parent = nullptr);
    ~TFrmCreateVoucher() override;

    QStackedWidget *NotebookVoucher = nullptr;
    QListWidget *ListBoxNames = nullptr;
    QTableView *DBGridVoucher = nullptr;
    TKvPanel *PanAll = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanSave = nullptr;
    TKvPanel *PanPre = nullptr;
    TKvPanel *PanNext = nullptr;
    TKvPanel *PanQuit = nullptr;
    TKvPanel *PanHelp = nullptr;
    TKvPanel *PanListShow = nullptr;
    QLabel *SlotLabels[10] = {};
    QLineEdit *SlotEdits[10] = {};
    TKvLookUp *KvLookUpSubject = nullptr;

    int KindIndex = -1;
    int PickCount = 0;
    int SlotCount = 0;
    QString KindKey;
    QString KindTable;
    QString KindListType;
    QStringList SlotCodes;
    QHash<QString, QString> SubjectNames;

    void FormShow();
    void ListBoxNamesClick(int position);
    void LoadBillType(const QString &key);
    void TickBills(int mode);
    bool SaveVoucherSubjects();
    void GenerateVouchers(int index);
    void PanNextClick();
    void PanPreClick();
    void PanListShowClick();
    void SlotEditEnter(int slot);
    void SlotEditExit(int slot);
    void SlotLookUp(int slot);
    // Opens the bill read-only in the window of its voucher tag; false when
    // no window answers to the tag.
    static bool ShowSourceBill(const QString &tag, const QString &kind, int listNo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void ReloadPickList();
    void ShowPage(int page);
    const VoucherKind &Kind() const;
    platform::DataSetModel *m_pickModel = nullptr;
    bool m_shown = false;
    int m_logId = 0;
};

extern TFrmCreateVoucher *FrmCreateVoucher;
