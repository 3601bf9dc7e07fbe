/*
 * Extends the exchange wizard with what exporting needs: a period page and its own file-name,
 * page-leaving and finishing steps. The period is entered either as months of a year or as two
 * dates, with a radio button for each mode. The public accessors hand out the live controls, not
 * copies of their values.
 */
#pragma once

#include "admin/ExchangeWizard.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The data export wizard: tables of TableInfo into exchange files, the
// period tables for the months or dates of page 3.
class TFrmDataOut : public TExchangeWizard
{
    Q_OBJECT
public:
    TFrmDataOut();

    exchange::ExportPeriod period() const;
    QSpinBox *startMonth() const { return SpinStartMonth; }
    QSpinBox *endMonth() const { return SpinEndMonth; }
    QRadioButton *dateMode() const { return RadDate; }
    QLineEdit *startDate() const { return EdtStartDate; }
    QLineEdit *endDate() const { return EdtEndDate; }
    QWidget *periodControls() const { return m_periodBox; }

protected:
    void showEvent(QShowEvent *event) override;
    QString askFileName(const QString &current) override;
    bool leavePage(int page) override;
    void finish() override;

private:
    void buildPeriodPage();
    void PeriodChange();
    void ModeChange();
    void pickDate(QLineEdit *edit);

    // These start null, so the accessors above return null until the controls have been created.
    QComboBox *CmbYear = nullptr;
    QSpinBox *SpinStartMonth = nullptr;
    QSpinBox *SpinEndMonth = nullptr;
    QRadioButton *RadMonth = nullptr;
    QRadioButton *RadDate = nullptr;
    QLineEdit *EdtStartDate = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QToolButton *BtnStartDate = nullptr;
    QToolButton *BtnEndDate = nullptr;
    QWidget *m_periodBox = nullptr;
};
