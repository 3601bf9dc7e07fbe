#pragma once

#include "core/SqlCondition.h"
#include "queries/BillStat.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TFrmStatQue;
class TKvPanel;

namespace platform {
class DataSetModel;
} // namespace platform

// The bill statistics ("单据统计"): the lines of the bill type chosen in the
// tree totalled per ware or per code, narrowed by bill state, currency and
// the criteria dialog, sorted by any column.
class TFrmBillStat : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBillStat(QWidget *parent = nullptr);
    ~TFrmBillStat() override;

    // How the criteria dialog is run; exec() unless a test answers it.
    static std::function<int(TFrmStatQue &)> CriteriaRunner;

    QTreeWidget *TreeView = nullptr;
    QLabel *PanelGridTitle = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLineEdit *EditCoBox = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *EditQuantity = nullptr;
    QLabel *EditPrice = nullptr;
    QLabel *EditAmount = nullptr;
    QLabel *PanelR = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelFur = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelExit = nullptr;
    TKvPanel *PanelHelp = nullptr;

    QList<int> TypeList;
    int StatType = 0;
    const BillStatRequest &Request() const { return m_request; }
    QStringList ColumnTitles() const;

    void FormShow();
    void TreeViewChange(QTreeWidgetItem *node);
    void RunTypeStatistics();
    void DBGrid1TitleClick(int column);
    void PanelOrdClick();
    void PanelFurClick();
    void ComboBox1Change(int index);
    void CheckBox1Click();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void buildTree();
    void BuildStatColumns();
    void ShowStatTotals();

    platform::DataSetModel *m_model = nullptr;
    BillStatRequest m_request;
    int m_logId = -1;
    bool m_shown = false;
    bool m_ready = false;
    bool m_closed = false;
};
