#pragma once

#include "queries/StockQue.h"

#include <QDialog>
#include <QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;
class TKvPanel;

// The partner criteria dialog ("模糊查询"): a bill page for the partner
// accounts and a ware page for the stock distribution and the customer
// price tracking, chosen by FormMode. It hands its conditions back through
// PartnerCriteriaRequest and reads or writes no table.
class TFrmStockQue : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmStockQue(QWidget *parent = nullptr);

    int Mode() const { return m_mode; }
    // The box of that object name ("Edit1" ...); null when none.
    QLineEdit *Box(const QString &name) const { return m_boxes.value(name); }
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanDel = nullptr;

    PartnerCriteriaInput Input() const;
    void PanOkClick();
    // Empties the boxes; the dates of mode 1 go back to the period.
    void ClearBoxes();
    void PanDelClick();

private:
    QLineEdit *addBox(QWidget *page, class QFormLayout *form, const QString &label, const QString &name, int maxLength);

    int m_mode = 0;
    QMap<QString, QLineEdit *> m_boxes;
    QMap<QString, QLabel *> m_labels;
};

// Registers the dialog for its openers.
void RegisterStockQue();
