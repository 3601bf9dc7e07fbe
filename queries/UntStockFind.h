#pragma once

#include "queries/StockFind.h"
#include "queries/UntQueryBase.h"

class QComboBox;
class QLabel;
class QTreeWidget;

// The partner-account window, one of seven modes chosen by FormMode:
// collections (0), other income (1), expenses (2), receivable and payable
// reconciliation (3, 4), partner analysis (5) and the stock per store room (6).
class TFrmStockFind : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmStockFind(QWidget *parent = nullptr);

    // Prepares the ledger (modes 3 to 5), builds the tree and shows its root.
    bool FormShow();

    int Mode() const { return m_mode; }
    QTreeWidget *TreeView = nullptr;
    QLabel *PanelGridTitle = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelFur = nullptr;
    TKvPanel *PanelMonth = nullptr;
    TKvPanel *PanelAssay = nullptr;
    TKvPanel *PanelCro = nullptr;
    TKvPanel *PanelFix = nullptr;
    TKvPanel *PanelLim = nullptr;
    TKvPanel *PanelPrint = nullptr;

    StockFindCriteria Criteria;
    QString NodeCode;
    QString NodeName;
    QString DateCaption;
    QString PeriodFirst;
    QString PeriodEnd;
    QString ShopText;
    QString ClerkText;
    QString DeptText;
    bool DetailView = false;
    QString RecLimitText;
    QString PayLimitText;
    // Mode 0: the collections' net total as shown, for the print.
    QString SumMoneyText;

    void TreeViewChange();
    // Selects the first node whose code is the given one; false when none.
    bool SelectNode(const QString &code);
    void ComboBox1Change(int index);
    void ComboBox2Change(int index);
    // Takes the criteria dialog's answer as the opener does after OK.
    void TakeCriteria();
    void PanelOrdClick();
    void PanelFurClick();
    void PanelCroClick();
    void PanelFixClick();
    void PanelLimClick();
    void PanelMonthClick();
    void PanelAssayClick();
    void PanelPrintClick();
    // A double-click on the grid's cell of that column: the reconciliation
    // clicks on "选中" and "结算号", otherwise the bill's window.
    void DBGrid1DblClick(int column);

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override;
    QString TitleSortField(int column) const override;
    void GridOpened() override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void BuildTree();
    void BuildLayoutOfMode();
    void ChooseView();
    void ShowTotals();
    StockFindNode Node() const;
    QString Side() const;
    QVariant CurrentValue(const QString &field) const;
    // The grid's check marks and the colour of crossed-off lines.
    QIcon CellPicture(const QModelIndex &index) const;
    QColor RowTextColor(int row) const;
    void OpenFootWrite(int footWriteMode, const QString &text1, const QString &text2, const QString &text4, int listNo);

    int m_mode = 0;
    // The last list statement, whose values the frame binds.
    mutable BoundQuery m_query;
    QList<StockRoom> m_rooms;
    QSet<int> m_crossedRows;
    bool m_opened = false;
};
