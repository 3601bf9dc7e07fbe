/*
 * Declares the accounting subject dialog: its name, attribute and currency fields, and the
 * overrides through which TRecordDialog shows, checks and saves the record.
 */
#pragma once

#include "masterdata/RecordDialog.h"
#include "masterdata/SubjectRecord.h"

class QCheckBox;
class QGroupBox;

// The record dialog of an accounting subject.
class TFrmSubjectInfo : public TRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmSubjectInfo(QWidget *parent = nullptr);

    QGroupBox *GroupName = nullptr;
    QLineEdit *EditSubjectName = nullptr;
    QLineEdit *EditGradeName = nullptr;
    // The index of the chosen entry is what gets translated to and from the stored value, not its
    // text.
    masterdata::MirrorCombo Kind;
    masterdata::MirrorCombo Propertiy;
    masterdata::MirrorCombo Direction;
    masterdata::MirrorCombo Money;
    QCheckBox *CheckBoxMoney = nullptr;

protected:
    void showMode() override;
    masterdata::CheckResult check() override;
    void save() override;
    QWidget *fieldFor(const QString &column) override;
    bool closesWithOk() const override { return false; }

private:
    void buildUi();
    masterdata::SubjectRecord record() const;
    void fillCurrencies();
    void selectCurrency(const QString &code);

    // Cleared by showMode once the default choices have been set.
    bool m_firstNew = true;
};

extern TFrmSubjectInfo *FrmSubjectInfo;
