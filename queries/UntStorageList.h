#pragma once

#include "queries/UntQueryBase.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The date range of the ware ledger, remembered for the next dialog.
class TFrmSearchDate : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSearchDate(QWidget *parent = nullptr);

    QLineEdit *EditFirst = nullptr;
    QLineEdit *EditEnd = nullptr;
    QCheckBox *CheckBoxAutoSave = nullptr;
    TKvPanel *PanelOk = nullptr;
    TKvPanel *PanelCancel = nullptr;

    void PanelOkClick();
    void done(int result) override;
};

// The stock ledger of one ware: the balance brought forward, the lines of
// the range with the running balance, the range's outgoing totals.
class TFrmStorageList : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmStorageList(QWidget *parent = nullptr);

    // Computes and shows the ledger of the ware over the range.
    void ShowLedger(const QString &wareCode, const QString &roomPrefix, const QString &from, const QString &to);

    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    TKvPanel *PanelShow = nullptr;
    TKvPanel *PanelPrint = nullptr;

    void PanelShowClick();
    void PanelPrintClick();
    void done(int result) override;

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override { return {}; }
    void GridOpened() override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    QString m_table;
};

// The ledger of the status window's current ware: asks the range, then
// shows it; "没有明细帐！" without a ware.
void OpenStorageList(QWidget *parent, const QString &wareCode, const QString &wareName, const QString &roomPrefix);
