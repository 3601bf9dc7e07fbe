#pragma once

#include "core/SqlCondition.h"
#include "vouchers/VoucherClassification.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QMenu;
class QTableView;
class TKvPanel;
namespace platform {
class DataSetModel;
}

// The voucher classification: lists vouchers, lets this workstation tick
// them and gives the ticked ones a voucher type.
class TFrmUpdateVoucher : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUpdateVoucher(QWidget *parent = nullptr);
    ~TFrmUpdateVoucher() override;

    VoucherListMode ListMode = VoucherListMode::Untyped;
    SqlCondition VoucherFilter;
    QString SelectedTypeCode;
    QList<QPair<QString, QString>> VoucherTypeList; // code, name
    QString Computer;

    QComboBox *ComboBoxVoucherType = nullptr;
    QTableView *DBGridVoucher = nullptr;
    TKvPanel *PanAll = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanUpdate = nullptr;
    TKvPanel *PanShow = nullptr;
    TKvPanel *PanOption = nullptr;
    TKvPanel *PanHelp = nullptr;
    TKvPanel *PanQuit = nullptr;
    QMenu *OptionMenu = nullptr;

    void LoadVoucherList(VoucherListMode mode);
    void TickVouchers(bool tick);
    void ToggleCurrent();
    void PanUpdateClick();
    void PanShowClick();
    // "模糊显示凭证": runs the filter dialog; opener lets a test drive it.
    void FilterVouchers();
    void ApplyFilter(const SqlCondition &filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void Reload();
    platform::DataSetModel *m_model = nullptr;
};

extern TFrmUpdateVoucher *FrmUpdateVoucher;
