#pragma once

#include "wages/FixedCards.h"
#include "wages/WageForms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TCodeField;
class TKvPanel;

// The one window through which asset cards are added, viewed, edited and
// reduced; FormMode chooses: 0 add, 1 reduce by picking, 2 view, 3 reduce
// the given card, 4 add an opening card, 5 edit an opening card, 6 edit.
// Modes 2, 3, 5 and 6 load the card numbered ReportColumnCount.
class TFrmNewFixed : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmNewFixed(QWidget *parent = nullptr);

    // Set by the opener in modes 4 and 5: the catalogue offers only entries of this subject.
    QString OpeningSubject;
    void setOpeningSubject(const QString &subject);
    // The number of the card saved last.
    QString SavedCardCode;
    bool Saved = false;

    int mode() const { return m_mode; }
    QTabWidget *Pages = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QToolButton *BtnCardCode = nullptr;
    QLineEdit *EdtFixedCode = nullptr;
    QLabel *LabFixedName = nullptr;
    QLineEdit *EdtStyle = nullptr;
    QLineEdit *EdtMadeIn = nullptr;
    QComboBox *ComboBoxState = nullptr;
    QComboBox *ComboBoxIncrease = nullptr;
    QLineEdit *EdtFDate = nullptr;
    QLineEdit *EdtDept = nullptr;
    QLineEdit *EdtSubject = nullptr;
    QLineEdit *EdtRemark = nullptr;
    QLabel *LabUser = nullptr;
    QLabel *LabDecrease = nullptr;
    QComboBox *ComboBoxDecrease = nullptr;
    QLabel *LabCutDate = nullptr;
    QLineEdit *EdtCutDate = nullptr;
    QLineEdit *EdtMoney = nullptr;
    QLineEdit *EdtRate = nullptr;
    QLabel *LabAmount = nullptr;
    QLineEdit *EdtAmount = nullptr;
    QLabel *LabStanMoney = nullptr;
    QLineEdit *EdtStanMoney = nullptr;
    QLineEdit *EdtDeprection = nullptr;
    QLineEdit *EdtNetValue = nullptr;
    QComboBox *ComboBoxMethod = nullptr;
    QLabel *LabYears = nullptr;
    QSpinBox *SpinYears = nullptr;
    QLineEdit *EdtTotalWork = nullptr;
    QLabel *LabWorkUnit = nullptr;
    QLineEdit *EdtWorkUnit = nullptr;
    QLabel *LabBeginDate = nullptr;
    QLineEdit *EdtBeginDate = nullptr;
    QLineEdit *EdtNetWorth = nullptr;
    QLineEdit *EdtClearCost = nullptr;
    QLineEdit *EdtNetWorthRate = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanPrint = nullptr;
    TKvPanel *PanHelp = nullptr;

    TCodeField *fixedCodeField() const { return m_fixedCode; }
    TCodeField *deptField() const { return m_dept; }
    TCodeField *subjectField() const { return m_subject; }
    TCodeField *moneyField() const { return m_money; }
    TCodeField *cardField() const { return m_card; }

    void LoadFixedCard(const QString &cardCode);
    bool SaveFixedCard();
    void ClearFixedCard();
    void ApplyMethodLayout();
    void CurrencyChosen(const QString &code);
    void AmountLeft();
    void StanMoneyLeft();
    void PanOkClick();
    void PanNewClick();
    void PanPrintClick();

protected:
    void closing() override;

private:
    void buildUi();
    void FormShow();
    bool reduceCard();
    wages::FixedCardInput gathered() const;
    void showRefusal(const wages::CardRefusal &refusal);
    void updateNetValue();
    void showCostInput(bool baseCurrency);
    void formatMoney(QLineEdit *edit);
    void setDataEnabled(bool enabled);

    int m_mode = 0;
    QString m_cardYear;
    bool m_voucher = false;
    TCodeField *m_fixedCode = nullptr;
    TCodeField *m_dept = nullptr;
    TCodeField *m_subject = nullptr;
    TCodeField *m_money = nullptr;
    QToolButton *m_fixedButton = nullptr;
    TCodeField *m_card = nullptr; // mode 1: the card to reduce
    QWidget *m_basicPage = nullptr;
    QWidget *m_depreciationPage = nullptr;
};
