/*
 * Declares a browser window in which a single grid, model and set of commands serve all its lists.
 * The list description in m_list decides the dataset, columns and captions, and the private
 * loading steps keep m_dataSet, m_model and m_hasRows in step with it.
 */
#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TKvPanel;

namespace platform {
class DataSet;
}

namespace masterdata {
struct FlatListInfo;
class TFlatListModel;
class PicturePane;
} // namespace masterdata

// The browser of the eight flat master lists: departments, staff,
// currencies, summaries, expense and income codes, payment methods and
// voucher types. FormKind chooses the list it opens on; the tree on the
// left switches lists.
class TFrmDept : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDept(QWidget *parent = nullptr);
    ~TFrmDept() override;

    QTreeWidget *TreeView = nullptr;
    QLabel *LabCaption = nullptr;
    QLabel *LabGridTitle = nullptr;
    QTableView *DBGrid1 = nullptr;
    TKvPanel *PanAdd = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanDelete = nullptr;
    TKvPanel *PanPrint = nullptr;
    TKvPanel *PanExit = nullptr;
    TKvPanel *PanStop = nullptr;
    TKvPanel *PanHelp = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr; // new
    QAction *N2 = nullptr; // change
    QAction *N3 = nullptr; // delete
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusTable = nullptr;
    QLabel *StatusRow = nullptr;
    QLabel *StatusUser = nullptr;
    masterdata::PicturePane *Photo = nullptr;

    // The list shown and its dataset.
    const masterdata::FlatListInfo *CurrentList() const { return m_list; }
    // Null until the first list has been set up; the window closes the dataset when it finishes.
    platform::DataSet *ListDataSet() const { return m_dataSet; }
    QString OrderClause() const { return m_order; }

    void PanAddClick();
    void PanEditClick();
    void PanDeleteClick();
    void PanStopClick();
    void PanPrintClick();
    void PanExitClick();
    void PanHelpClick();
    void DBGrid1DblClick(int column);
    void DBGrid1TitleClick(int column);
    // Public and free of database writes, so it can be called again whenever the row display may
    // be stale.
    void ShowCurrentRow();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormCreate();
    bool FormKeyDown(QKeyEvent *event);
    void TreeView1Change(QTreeWidgetItem *item);
    void ListSetUp(const masterdata::FlatListInfo &list);
    void LoadList();
    void UpdateCommands();
    void BuildColumns(int markedColumn, const QString &mark);
    void ApplyViewOnly();
    void OpenRecordDialog(bool edit);
    bool RowMoved() const;
    QString CurrentCode() const;

    // Not owned: points to the description passed to ListSetUp.
    const masterdata::FlatListInfo *m_list = nullptr;
    // Not owned: one of the query objects held by DM.
    platform::DataSet *m_dataSet = nullptr;
    // Created by the window as its child and replaced whenever m_dataSet changes.
    masterdata::TFlatListModel *m_model = nullptr;
    // Changes with the headings clicked; m_sql and m_params must be rebuilt after it does.
    QString m_order;
    QString m_sql;
    QVariantList m_params;
    // Set by LoadList alone, so it describes the last load and not later changes to the dataset.
    bool m_hasRows = false;
    // While false, tree selection changes are ignored.
    bool m_treeReady = false;
    // Negative means that there is no log entry left to end.
    int m_logId = -1;
};

extern TFrmDept *FrmDept;
