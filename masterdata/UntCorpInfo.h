/*
 * Declares a dialog that edits one partner record through widgets spread over two panels. Its
 * behaviour comes from overriding the TRecordDialog hooks for showing a mode, checking, saving and
 * finding the widget of a column, with private helpers that build the controls and gather the
 * input into a CorpRecord.
 */
#pragma once

#include "masterdata/CorpRecord.h"
#include "masterdata/RecordDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QStackedWidget;

// The record dialog of a partner unit: a supplier, a customer or both.
class TFrmCorpInfo : public TRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmCorpInfo(QWidget *parent = nullptr);

    // The widget pointers start out null, so code must not use one before its control has been
    // created.
    TKvPanel *PanPage1 = nullptr;
    TKvPanel *PanPage2 = nullptr;
    QStackedWidget *Pages = nullptr;
    QGroupBox *GroupKind = nullptr;
    QGroupBox *GroupContact = nullptr;
    QGroupBox *GroupAccount = nullptr;
    QLineEdit *EditCorpName = nullptr;
    QLineEdit *EditCorpShortName = nullptr;
    QCheckBox *CheckBoxDealer = nullptr;
    QCheckBox *CheckBoxCustomer = nullptr;
    QLabel *LabCredit = nullptr;
    QLabel *LabYuan = nullptr;
    QLineEdit *EditCreditMoney = nullptr;
    QLineEdit *EditReMark = nullptr;
    QLineEdit *EditTel = nullptr;
    QLineEdit *EditLinkman = nullptr;
    QLineEdit *EditAddress = nullptr;
    QLineEdit *EditFax = nullptr;
    QLineEdit *EditPostcode = nullptr;
    QLineEdit *EditBank = nullptr;
    QLineEdit *EditAccounts = nullptr;
    QLineEdit *EditTaxNo = nullptr;

    void ShowPage(int page);

protected:
    void showMode() override;
    masterdata::CheckResult check() override;
    void save() override;
    QWidget *fieldFor(const QString &column) override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void buildUi();
    // Hands back a separate CorpRecord by value; being const, it cannot reassign the dialog's
    // members.
    masterdata::CorpRecord record() const;
    // Every field but the category list's mirror.
    QList<QLineEdit *> typedFields() const;
    void CheckBoxCustomerClick();
};

extern TFrmCorpInfo *FrmCorpInfo;
