#pragma once

#include "core/GridTitleSort.h"
#include "core/SqlCondition.h"
#include "queries/BillFind.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TKvPanel;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

// The bill browser: a tree of the bill kinds the account set uses and the
// bills of the chosen kind (or of all kinds). FormMode 20 finds any bill,
// 21 posts ticked drafts, 22 reverses formal bills; all three change a
// bill's head.
class TFrmBillFind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBillFind(QWidget *parent = nullptr);
    ~TFrmBillFind() override;

    // Asks the summary of a reversal (date, kind as listed, number); none
    // when cancelled. The summary dialog unless a test answers.
    static std::function<std::optional<QString>(const QString &, const QString &, const QString &)> AskReversalSummary;

    QLabel *PanelTitle = nullptr;
    QTreeWidget *TreeView = nullptr;
    QLabel *GridTitlePanel = nullptr;
    QTableView *DBGrid1 = nullptr;
    QTableView *DBGrid2 = nullptr;
    QLabel *PanelL = nullptr;
    QLabel *PanelM = nullptr;
    QLabel *PanelR = nullptr;
    TKvPanel *PanelShow = nullptr;
    TKvPanel *PanelRed = nullptr;
    TKvPanel *PanelEdit = nullptr;
    TKvPanel *PanelCopy = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelFur = nullptr;
    TKvPanel *PanelExit = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelHelp = nullptr;

    int Mode() const { return m_mode; }
    int KindIndex() const { return m_kindIndex; }
    const SqlCondition &WhereText() const { return m_where; }
    QString OrderText() const { return m_sort.orderText(); }
    QString GridTitle() const { return m_gridTitle; }
    QString ComputerName() const { return m_computer; }
    platform::DataSet *List() const { return m_list; }
    QTableView *Grid() const;
    QStringList ColumnTitles() const;

    void TreeViewChange(QTreeWidgetItem *node);
    void DBGridTitleClick(int column);
    void PanelShowClick();
    void PanelEditClick();
    void PanelRedClick();
    void PanelCopyClick();
    void PanelOrdClick();
    void PanelFurClick();
    void PanelPrintClick();
    void PanelHelpClick();
    // A double click or Space on the draft grid: the tick column ticks.
    void DBGrid2Activate(int column);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void buildTree();
    void FormShow();
    void RefreshDraftRows();
    void ListCurrentNode();
    void OpenList(const BillStatement &statement);
    void ShowCurrentNumber();
    void ApplyTitles();
    bool takeCurrentBill();
    void moveTo(const QString &listType, int listNo, int unitSign);
    void OpenBillWindow(int openMode, int postFlag);
    void changeFormalHead();
    TKvPanel *addButton(const QString &caption, void (TFrmBillFind::*click)());

    int m_mode = 20;
    int m_kindIndex = -1;
    bool m_root = true;
    SqlCondition m_where;
    GridTitleSort m_sort;
    QString m_gridTitle;
    QString m_computer;
    QString m_openKind;
    int m_openListNo = 0;
    int m_openUnitSign = 0;
    QList<int> m_childKinds;
    platform::DataSet *m_list = nullptr;
    platform::DataSetModel *m_model1 = nullptr;
    platform::DataSetModel *m_model2 = nullptr;
    int m_logId = -1;
    bool m_shown = false;
    bool m_closed = false;
};
