/*
 * Declares the voucher type dialog. The controls are public members, while the property they add
 * up to is kept privately and read through Property.
 */
#pragma once

#include "masterdata/ListRecordDialog.h"
#include "masterdata/VoucherTypeRecord.h"

#include <QLineEdit>

class QCheckBox;
class QGroupBox;
class QRadioButton;

// The record dialog of a voucher type: a code and the kind of voucher, whose
// fixed name follows from the kind.
class TFrmVTypeInfo : public masterdata::TListRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmVTypeInfo(QWidget *parent = nullptr);

    QGroupBox *GroupCode = nullptr;
    QGroupBox *GroupKind = nullptr;
    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QRadioButton *RadioGeneral = nullptr;
    QRadioButton *RadioReceipt = nullptr;
    QRadioButton *RadioPayment = nullptr;
    QRadioButton *RadioTransfer = nullptr;
    QCheckBox *CheckCashBank = nullptr;
    QRadioButton *RadioCash = nullptr;
    QRadioButton *RadioBank = nullptr;

    masterdata::VoucherProperty Property() const { return m_property; }

protected:
    bool SaveRecord() override;
    void ShowMode() override;
    platform::DataSet *BrowserDataSet() const override;
    // Names the column that holds the code in the dataset returned by BrowserDataSet.
    QString BrowserKeyColumn() const override { return QStringLiteral("VTypeCode"); }
    QWidget *FirstField() const override { return EditCode; }

private:
    void buildUi();
    void KindClick();
    void CashBankClick();
    void SetControls(const masterdata::VoucherControls &controls);
    masterdata::VoucherKind ChosenKind() const;
    void TakeProperty();

    // Follows the controls through TakeProperty and is what SaveRecord writes.
    masterdata::VoucherProperty m_property;
    // True until the first ShowMode, whether for a new or an existing record; it limits the
    // default kind to that first showing.
    bool m_firstShow = true;
};

extern TFrmVTypeInfo *FrmVTypeInfo;
