#pragma once

#include "wages/WageForms.h"

class QComboBox;
class QLabel;
class QLineEdit;

// Sets one numeric item of every row of the run (CurrentWagesListID), or of
// the rows that meet one condition, to one value. The list comes in
// ReportCaptions/ReportFields 0..ReportColumnCount; "Ok," goes back in
// ReportColumnCount after an update.
class TFrmWagesEdit : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmWagesEdit(QWidget *parent = nullptr);

    QComboBox *ComboBoxTarget = nullptr;
    QLineEdit *EdtNewValue = nullptr;
    QComboBox *ComboBoxItem = nullptr;
    QComboBox *ComboBoxKind = nullptr;
    QLineEdit *EdtValue = nullptr;
    QLabel *LabCondition = nullptr;

    void PanOkClick();
    void PanClearClick();

private:
    void itemChosen();
    void comparisonChosen();
    void showCondition();
    QString fieldOf(const QString &caption) const;
    bool numeric(const QString &caption) const;

    QStringList m_captions;
    QStringList m_fields;
    QString m_comparison;
};
