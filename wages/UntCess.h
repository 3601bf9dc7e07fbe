#pragma once

#include "wages/WageForms.h"

#include "core/MiniCalc.h"

class QLineEdit;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// The record dialog of one bracket: "New" adds on top of the chain, "Edit"
// changes the level it was given.
class TFrmCessInfo : public wages::TWageDialog
{
    Q_OBJECT
public:
    TFrmCessInfo(const QString &mode, int level, QWidget *parent = nullptr);

    QLineEdit *EdtLevel = nullptr;
    QLineEdit *EdtLower = nullptr;
    QLineEdit *EdtUpper = nullptr;
    QLineEdit *EdtRate = nullptr;

    int savedLevel() const { return m_level; }
    void PanOkClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;

private:
    TMiniCalc m_calculator;
    QString m_mode;
    int m_level = 0;
};

// The income-tax brackets; branch shops only view and print.
class TFrmCess : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmCess(QWidget *parent = nullptr);

    QTableView *DBGrid = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanDelete = nullptr;
    TKvPanel *PanPrint = nullptr;

    int currentLevel() const;
    void PanNewClick();
    void PanEditClick();
    void PanDeleteClick();
    void PanPrintClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;

private:
    void reload(int level = 0);

    platform::DataSetModel *m_model = nullptr;
};
