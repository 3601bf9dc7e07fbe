#pragma once

#include "queries/UntQueryBase.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace masterdata {
class PicturePane;
}

// The stock status: quantity, average unit cost and value of every ware by
// ware category, for all store rooms or one; from it the ware's batches, its
// ledger and the rebuild of the stock tables (Ctrl+0).
class TFrmStoragestatus : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmStoragestatus(QWidget *parent = nullptr);

    // Repairs the costs, fills the status table and shows the root.
    bool FormShow();

    QTreeWidget *TreeView = nullptr;
    QLabel *PanelGridTitle = nullptr;
    // The ware picture; absent while ware pictures are off.
    masterdata::PicturePane *PanelShow = nullptr;
    TKvPanel *PanelBatch = nullptr;
    TKvPanel *PanelSelectRoom = nullptr;
    TKvPanel *PanelWare = nullptr;
    TKvPanel *PanelFind = nullptr;
    TKvPanel *PanelPrint = nullptr;
    QString StatusRoomCode;
    QString StatusRoomName;
    QString StatusTable() const { return m_statusTable; }

    void TreeViewChange();
    // The room chosen (a room record; anything else means all rooms).
    void ChooseRoom(const QString &roomCode);
    void PanelSelectRoomClick();
    void PanelBatchClick();
    void PanelFindClick();
    void PanelPrintClick();
    // Ctrl+0: asks, then rebuilds the stock tables from every posted line.
    void RebuildClick();
    void done(int result) override;

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override;
    void GridOpened() override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void BuildTree();
    void ShowCurrentWare();
    QString currentWare() const;

    QString m_statusTable;
    QString m_categoryCode;
    QString m_categoryName;
};
