#pragma once

#include <QDialog>

class QLineEdit;
class TKvPanel;

// Edits the title of one grid column; the caller writes it after OK.
class TFrmModifyName : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmModifyName(QWidget *parent = nullptr);

    int EditTarget = 1; // 1 the order-bill page, 2 the purchase-and-sales page
    QLineEdit *Edit1 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFrmModifyName *FrmModifyName;
