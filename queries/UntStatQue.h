#pragma once

#include "core/SqlCondition.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TKvPanel;

// The criteria dialog of the bill statistics ("模糊查询"): bill head fields
// on one page, code, name, currency and the bounds of the sums on the other.
// The opener sets StatType before showing it and reads WhereText and
// HavingText after OK.
class TFrmStatQue : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmStatQue(QWidget *parent = nullptr);

    int StatType = 0;
    SqlCondition WhereText;
    SqlCondition HavingText;

    QWidget *BillPage = nullptr;
    QWidget *WarePage = nullptr;
    TKvPanel *Panel1 = nullptr;
    TKvPanel *Panel3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *EdtUnit = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QLineEdit *Edit11 = nullptr;
    QLineEdit *Edit12 = nullptr;
    QLineEdit *Edit13 = nullptr;
    QLineEdit *Edit14 = nullptr;
    QLineEdit *Edit15 = nullptr;
    QLineEdit *Edit16 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label11 = nullptr;
    QGroupBox *GroupQuantity = nullptr;
    QGroupBox *GroupAmount = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanDel = nullptr;

    void FormShow();
    void ShowBillPage();
    void ShowWarePage();
    void PanOkClick();
    void PanDelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    bool m_shown = false;
};
