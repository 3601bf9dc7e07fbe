#pragma once

#include "core/SqlCondition.h"

#include <QDialog>

class QLineEdit;
class TKvPanel;

// The filter of the voucher classification: dates, numbers, summary and
// lister, each box left empty adding nothing.
class TFrmSetVoucherType : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetVoucherType(QWidget *parent = nullptr);

    SqlCondition VoucherFilter;

    QLineEdit *EdtStartDate = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QLineEdit *EdtStartNo = nullptr;
    QLineEdit *EdtEndNo = nullptr;
    QLineEdit *EdtSummary = nullptr;
    QLineEdit *EdtLister = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanQuit = nullptr;
    TKvPanel *PanClear = nullptr;
    TKvPanel *PanHelp = nullptr;

    // Validates the boxes into VoucherFilter; false (with its message) when
    // a range runs backwards.
    bool BuildVoucherFilter();
    void PanOkClick();
    void PanClearClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PickDate(QLineEdit *edit);
};
