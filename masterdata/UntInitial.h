#pragma once

#include "masterdata/OpeningEntries.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TKvPanel;
class TFrmInitEntryDialog;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

// The opening balances of the account set, one category at a time: lists
// the entries, opens the category's entry dialog to add, change or view an
// entry, deletes entries and prints the list. Once the set is activated,
// and always at a branch store, it only shows them.
class TFrmInitial : public QDialog
{
    Q_OBJECT
public:
    // Closes the list shown and stamps the log row.
    void done(int result) override;
    explicit TFrmInitial(QWidget *parent = nullptr);
    ~TFrmInitial() override;

    QLabel *LabTree = nullptr;
    QTreeWidget *TreeView = nullptr;
    QLabel *LabCaption = nullptr;
    QLabel *PanGridTitle = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MenuNew = nullptr;
    QAction *MenuEdit = nullptr;
    QAction *MenuDel = nullptr;
    TKvPanel *PanAdd = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanDel = nullptr;
    TKvPanel *PanPrint = nullptr;
    TKvPanel *PanExit = nullptr;
    TKvPanel *PanHelp = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    bool ReadOnly() const { return m_readOnly; }
    // The text of status panel index (0 to 2).
    QString StatusText(int index) const;
    // The list shown now.
    platform::DataSet *ShownDataSet() const { return m_dataSet; }

    void LoadCategory(const QString &type);
    void PanAddClick();
    void PanEditClick();
    void PanDelClick();
    void PanPrintClick();
    void PanHelpClick();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void RefreshRecordPanel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    bool FormKeyDown(QKeyEvent *event);
    void TreeViewChange(QTreeWidgetItem *item);
    void openList();
    void setColumns(int markedColumn, const QString &mark);
    void openEntryDialog(bool adding);
    // Reloads the category and moves to the entry the dialog left in its
    // key fields.
    void showSavedEntry(const TFrmInitEntryDialog &dialog);
    masterdata::OpeningKey currentKey() const;
    void locateKey(const masterdata::OpeningKey &key);
    void setStatus(int index, const QString &text);

    const masterdata::OpeningCategory *m_category = nullptr;
    platform::DataSet *m_dataSet = nullptr;
    QList<platform::DataSetModel *> m_models;
    QString m_orderText;
    bool m_readOnly = false;
    int m_logId = 0;
    QList<QLabel *> m_panels;
};

extern TFrmInitial *FrmInitial;
