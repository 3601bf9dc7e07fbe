#pragma once

// The pattern both code-and-amount dialogs of the opening balances follow:
// a code field with its pick list, one or two amount fields, and the
// buttons 新增, 确定 and 退出.

#include "core/CodeField.h"
#include "masterdata/OpeningWare.h"
#include "masterdata/OpeningDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TKvPanel;
class TMiniCalc;

class TFrmInitAmountDialog : public TFrmInitEntryDialog
{
    Q_OBJECT
public:
    // Closes with OK, so the hub lists the category again.
    void done(int result) override;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *LabCode = nullptr;
    QLabel *MarkCode = nullptr;
    QLineEdit *EdtCode = nullptr;
    QToolButton *BtnCode = nullptr;
    QLabel *LabMoney = nullptr;
    QLineEdit *EdtMoney = nullptr;
    QLabel *LabCurrency = nullptr;
    QLabel *LabMoneyOut = nullptr;
    QLineEdit *EdtMoneyOut = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanExit = nullptr;

    void PanNewClick();
    void PanOkClick();
    void PanExitClick();

protected:
    // What a category shows and says.
    struct Texts
    {
        QString type;
        masterdata::OpeningCodeKind codeKind;
        QString codeLabel;
        QString group;
        QString newCaption;
        QString editCaption;
        QString viewCaption;
        QString emptyMessage;
        QString duplicateMessage;
        QString amountLabel;
        QString payableLabel; // empty: no second amount
        int amountKeyMode;    // FilterEditKey mode of the amount fields
        CodeLookup lookup;
    };

    TFrmInitAmountDialog(const QString &objectName, QWidget *parent);
    virtual Texts texts() const = 0;
    virtual void codeAccepted(const QString &code) { Q_UNUSED(code); }

    bool eventFilter(QObject *watched, QEvent *event) override;

    TCodeField *m_code = nullptr;

private:
    void buildUi();
    void FormShow() override;
    void startNewEntry();
    bool saveEntry();
    void formatAmount(QLineEdit *edit);
    QList<QLineEdit *> amountEdits() const;

    Texts m_texts;
    bool m_readOnly = false;
    TMiniCalc *m_calc = nullptr;
};
