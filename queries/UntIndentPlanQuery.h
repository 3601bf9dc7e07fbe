#pragma once

#include <QSet>

#include "queries/UntQueryBase.h"

class QComboBox;
class QLineEdit;

// How far orders and plans were carried out, one row per order or plan line,
// for the kind FormKind names ("SellIndentQuery" ... "StockIndentPlanQuery").
class TFrmIndentPlanQuery : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmIndentPlanQuery(QWidget *parent = nullptr);

    // Fills the kind's rows and shows them.
    bool FormShow();
    QString Kind() const { return m_kind; }

    QComboBox *ComboBoxType = nullptr;
    QLineEdit *EditCode = nullptr;
    TKvPanel *PanelFind = nullptr;
    TKvPanel *PanelShow = nullptr;
    TKvPanel *PanelPrint = nullptr;
    QString FilterColumn;
    QString FilterText;

    void PanelFindClick();
    void PanelShowClick();
    void PanelPrintClick();

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override;
    void GridOpened() override;

private:
    QString m_kind;
};

// The bills that executed one order or plan line.
class TFrmQueryDetail : public TFrmQueryBase
{
    Q_OBJECT
public:
    TFrmQueryDetail(const QString &kind, QWidget *parent = nullptr);

    int DetailListNo = 0;
    QString DetailWareCode;
    int DetailShop = 0;

    void FormShow();
    void PanelShowClick();

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override;
    void GridOpened() override;

private:
    QString m_kind;
    QSet<int> m_reversedRows; // grid rows of bills that take part in a reversal
};
