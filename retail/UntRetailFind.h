#pragma once

#include "retail/RetailList.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TKvPanel;

// The filter of the retail order list ("模糊查询").
class TFrmRetailFind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmRetailFind(QWidget *parent = nullptr);

    // The condition after OK, with the kind's text ("零售单" or "退货单").
    SqlCondition WhereText;
    QString KindText() const;
    retail::RetailFilterInput Input() const;

    void PanOkClick();
    void PanDelClick();
    void PickDate(QLineEdit *edit);
    void PickCashier();

    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QToolButton *SBtPS = nullptr;
    QToolButton *SpeedButton6 = nullptr; // date picker of Edit1
    QToolButton *SpeedButton1 = nullptr; // date picker of Edit2
    QRadioButton *RbtIsCol = nullptr;
    QRadioButton *RbtNotCol = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanDel = nullptr;
    TKvPanel *PanelHelp = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The filter the list shows: the last one accepted in this program.
struct RetailFindResult
{
    SqlCondition where;
    QString kindText;
};
extern RetailFindResult LastRetailFind;

// The filter dialog of the open order list: made before the list opens and
// kept, with its criteria, until the list closes.
extern TFrmRetailFind *FrmRetailFind;
