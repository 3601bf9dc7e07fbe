#pragma once

#include "core/SqlCondition.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QTreeWidget;
class QWidget;
class TFrmBillBase;
class TKvLookUp;
class TKvPanel;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

// The registration disposal window, in the mode the menu set in FormMode:
// 30 "缺货单处理" turns the working shop's out-of-stock registrations into
// orders, purchases, direct purchases or (at a branch) requisitions; 31
// "分店配货" turns the branches' requisitions into transfers. It opens the
// chosen bill window on a new bill made from the registration; nothing is
// written back, so a registration can be processed again.
class TFrmBillDispose : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBillDispose(QWidget *parent = nullptr);
    ~TFrmBillDispose() override;

    QLabel *PanelTitle = nullptr;
    QLabel *Label2 = nullptr; // the date caption
    TKvPanel *PanelOrd = nullptr; // "模糊查询(&O)"
    TKvPanel *PanelFur = nullptr; // "恢复(&F)"
    TKvPanel *PanelExit = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelHelp = nullptr;
    TKvPanel *PnlDispose = nullptr; // " 处 理(&D)"
    QWidget *PanelLeft = nullptr;
    QLabel *PanelTreeTitle = nullptr;
    QTreeWidget *TreeView = nullptr;
    QLabel *PanelGridTitle = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *PanelL = nullptr; // current branch
    QLabel *PanelM = nullptr; // current number
    QLabel *PanelR = nullptr; // operator
    QMenu *PmuOos = nullptr;
    QAction *Pmu1 = nullptr; // "转为订单"
    QAction *Pmu2 = nullptr; // "转为进货单"
    QAction *Pmu3 = nullptr; // "转为直运进货"
    QAction *Pmu4 = nullptr; // "转为要货单"
    QMenu *PmuChange = nullptr;
    QAction *PmuCh1 = nullptr; // "转为同价调拨单"
    QAction *PmuCh2 = nullptr; // "转为异价调拨单"
    TKvLookUp *KvLookUpStore = nullptr;

    // Runs a bill window the commands open; tests look at it instead.
    std::function<int(TFrmBillBase &)> RunBillWindow;

    void FormShow();
    void LoadList();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void PanelOrdClick();
    void PanelFurClick();
    void PanelPrintClick();
    void PanelHelpClick();
    // Enables the menu's commands for the current row before it shows.
    void PrepareProcessMenu();
    void PnlDisposeClick();
    void Pmu1Click();
    void Pmu2Click();
    void Pmu3Click();
    void Pmu4Click();
    void PmuCh1Click();
    void PmuCh2Click();
    void ShowCurrentNumber();

    platform::DataSet &List() const;
    int Mode() const { return m_mode; }
    QString DateCaption() const { return m_dateCaption; }
    QString BranchTitle() const { return m_branchTitle; }
    std::optional<int> SelectedBranch() const { return m_branch; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void buildColumns();
    void layOutColumns();
    void buildBranchTree();
    void treeSelectionChanged();
    void connectHandlers();
    bool formKeyDown(QKeyEvent *event);
    // The chosen row; false on an empty list.
    bool chooseCurrentRow();
    std::optional<std::pair<QString, QString>> pickRoom(const QString &refusal);
    void openRegistrationBill(TFrmBillBase &window, const QString &kind);
    void openTransfer(const QString &kind);

    int m_mode = 30;
    bool m_shown = false;
    bool m_treeReady = false;
    int m_logId = 0;
    QString m_periodFrom;
    QString m_periodTo;
    QString m_periodCaption;
    SqlCondition m_conditions;
    QString m_orderClause;
    QString m_dateCaption;
    std::vector<int> m_branchIds;
    std::optional<int> m_branch;
    QString m_branchTitle;
    // The row the user acts on.
    int m_chosenNo = 0;
    QString m_chosenKind;
    int m_chosenShop = 0;
    platform::DataSetModel *m_model = nullptr;
};
