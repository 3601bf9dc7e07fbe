/*
 * Declares a Qt dialog that is also an IRetailListWindow, so code holding just that interface can
 * pass it the quantity and amount totals as ready-made text. The mode, the query conditions, the
 * sort state and the log id are private and belong to one open window. Outside code can read the
 * mode through Mode() but cannot set it.
 */
#pragma once

#include "core/RetailDatasets.h"
#include "retail/RetailList.h"
#include "retail/RetailOrders.h"

#include <QDialog>

#include <memory>

class QLabel;
class TFrmRetailFind;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// The retail order list, in the mode FormKind names when it opens:
// "RetailFind" the filtered orders, "RetailClear" the collected orders for
// clean-up, "RetailCollect" the open orders for collection.
class TFrmRetailList : public QDialog, public IRetailListWindow
{
    Q_OBJECT
public:
    explicit TFrmRetailList(QWidget *parent = nullptr);
    // Declared here without a body because m_ownFind is a unique_ptr to a forward-declared class.
    // The destructor has to be compiled where TFrmRetailFind is a complete type.
    ~TFrmRetailList() override;

    void ShowListSums(const QString &quantityText, const QString &amountText) override;

    void PanelShowClick();
    void PanelOrdClick();
    void PanelRestoreClick();
    void PanelPrintClick();
    void TitleClick(int column);
    void Collect(retail::OrderStyle style);

    retail::RetailListMode Mode() const { return m_mode; }
    QString SellFadeWorkTable;

    QLabel *LblTitle = nullptr;
    QTableView *DBGrid1 = nullptr;
    QTableView *DBGrid2 = nullptr;
    QLabel *LblNumSum = nullptr;
    QLabel *LblPriceSum = nullptr;
    TKvPanel *PanelShow = nullptr;
    TKvPanel *PanelOrd = nullptr;
    TKvPanel *PanelRestore = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelHelp = nullptr;
    TKvPanel *PanelQuit = nullptr;
    platform::DataSetModel *ListModel() const { return m_listModel; }

    // QDialog routes accept() and reject() through this virtual, so an override sees both ways of
    // closing.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    void viewOrder();
    void cleanSelected();
    void cleanAll();
    void setSortMark(int column, bool descending);
    bool ask(const QString &text);
    void say(const QString &text);

    retail::RetailListMode m_mode = retail::RetailListMode::Find;
    SqlCondition m_where;
    SqlCondition m_firstWhere;
    QString m_firstKindText;
    std::unique_ptr<TFrmRetailFind> m_ownFind;
    QString m_kindText;
    QString m_sortField;
    bool m_sortDescending = false;
    platform::DataSetModel *m_listModel = nullptr;
    platform::DataSetModel *m_collectModel = nullptr;
    int m_logId = 0;
    bool m_closed = false;
    bool m_shownOnce = false;
};
