#pragma once

#include "masterdata/FormParts.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QLineEdit;
class QMenu;
class QTableView;
class TKvLookUp;
class TKvPanel;
class TMiniCalc;

namespace platform {
class DataSetModel;
}

// Changes the seven price levels of many wares at once: wares are gathered
// into a work list of this workstation, their prices edited by hand or by a
// formula over the chosen rows, and all of them written back in one step.
class TFrmChangePrice : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmChangePrice(QWidget *parent = nullptr);
    ~TFrmChangePrice() override;

    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MenuAppend = nullptr; // 新增(F4)
    QAction *MenuDelete = nullptr; // 删除(F3)
    masterdata::MirrorCombo Base;
    masterdata::MirrorCombo Operation;
    QLineEdit *EditValue = nullptr;
    masterdata::MirrorCombo Target;
    TKvPanel *PanSelectAll = nullptr;
    TKvPanel *PanClear = nullptr;
    TKvPanel *PanExecute = nullptr;
    TKvPanel *PanSave = nullptr;
    TKvPanel *PanExit = nullptr;
    TKvPanel *PanHelp = nullptr;

    QString TempTableName() const { return m_tempTable; }
    // The chosen rows of the grid, in list order.
    QList<int> ChosenRows() const;

    void PanSelectAllClick();
    void PanClearClick();
    void PanExecuteClick();
    void PanSaveClick();
    void PanExitClick();
    void PanHelpClick();
    void AddWares();
    void AppendRow();
    void DeleteRow();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormCreate();
    bool FormKeyDown(QKeyEvent *event);
    void EditValueExit();
    void ReopenList(const QString &code);
    // Drops the work list and ends the log row, once.
    void CloseDown();

    QString m_tempTable;
    platform::DataSetModel *m_model = nullptr;
    TKvLookUp *m_wareLookUp = nullptr;
    TMiniCalc *m_calc = nullptr;
    int m_logId = -1;
    bool m_closed = false;
};

extern TFrmChangePrice *FrmChangePrice;
