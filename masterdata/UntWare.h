#pragma once

#include "masterdata/CodeRules.h"
#include "masterdata/CodedFiles.h"

#include <QDialog>
#include <QPixmap>

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TKvPanel;

namespace platform {
class DataSet;
class DataSetModel;
}

namespace masterdata {
class WarePicturePane;
}

// The category-tree browser of the four coded files, the file chosen by
// FormKind ("Ware", "StoreRoom", "Corp" or "Subject"): categories on the
// left, the records of the chosen category on the right.
class TFrmWare : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmWare(QWidget *parent = nullptr);
    ~TFrmWare() override;

    QLabel *LabCaption = nullptr;
    QTreeWidget *TreeView = nullptr;
    QLabel *PanelTitle = nullptr;
    QTableView *DBGrid = nullptr;
    QLabel *StatusLeft = nullptr;
    QLabel *StatusMiddle = nullptr;
    QLabel *StatusRight = nullptr;
    masterdata::WarePicturePane *PicturePane = nullptr;
    TKvPanel *PanKind = nullptr;
    TKvPanel *PanRecord = nullptr;
    TKvPanel *PanStop = nullptr;
    TKvPanel *PanPrint = nullptr;
    TKvPanel *PanExit = nullptr;
    TKvPanel *PanHelp = nullptr;
    QMenu *PopupKind = nullptr;
    QMenu *PopupRecord = nullptr;
    QAction *MenuNewLevel = nullptr;
    QAction *MenuEditLevel = nullptr;
    QAction *MenuDelLevel = nullptr;
    QAction *MenuNew = nullptr;
    QAction *MenuEdit = nullptr;
    QAction *MenuDel = nullptr;

    const masterdata::CodedFileInfo &info() const { return *m_info; }
    platform::DataSet &list() const { return *m_list; }
    // Code of the selected tree node ("ALL" for the root) and of the current row.
    QString selectedCategory() const;
    QString currentCode() const;
    QString sortClause() const { return m_sort; }

    void BuildCategoryTree();
    void TreeViewChange();
    void DBGridCellClick();
    void DBGridTitleClick(int column);
    void DBGridDblClick();
    void MenuNewLevelClick();
    void MenuEditLevelClick();
    void MenuDelLevelClick();
    void MenuNewClick();
    void MenuEditClick();
    void MenuDelClick();
    void GoToRecord(const QString &code);
    void ToggleStopFlag();
    void PanPrintClick();
    void PanHelpClick();
    // Selects the tree node of a category code; false when there is none.
    bool SelectCategoryNode(const QString &code);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildUi();
    void BuildGridColumns();
    void reloadList(const QString &keepCode = {});
    void applyViewerRights();
    void showPicture(const QString &path);
    bool FormKeyDown(QKeyEvent *event);
    void popUp(QMenu *menu, TKvPanel *button);
    void openRecordDialog();
    QTreeWidgetItem *nodeOf(const QString &code) const;

    const masterdata::CodedFileInfo *m_info = nullptr;
    masterdata::CodeLevels m_levels;
    platform::DataSet *m_list = nullptr;
    platform::DataSetModel *m_model = nullptr;
    QString m_sort;
    bool m_treeReady = false;
    bool m_withPictures = false;
    QPixmap m_stopMark;
    int m_logId = 0;
    bool m_closed = false;
};

extern TFrmWare *FrmWare;
