/*
 * Declares the incompatibility list dialog, whose log id and closed flag tie the set-up done in
 * the constructor to the clean-up in done().
 */
#pragma once

#include <QDialog>

class QAction;
class QMenu;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// The list of drug incompatibility records.
class TFrmTaboo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTaboo(QWidget *parent = nullptr);
    ~TFrmTaboo() override;

    void PanelNewClick();
    void PanelEditClick();
    void PanelDelClick();
    void PanelPrintClick();

    QTableView *DBGrid1 = nullptr;
    TKvPanel *PanelNew = nullptr;
    TKvPanel *PanelEdit = nullptr;
    TKvPanel *PanelDel = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelHelp = nullptr;
    TKvPanel *PanelQuit = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MiNew = nullptr; // "新增配伍禁忌(&N)"
    QAction *MiEdit = nullptr; // "修改配伍禁忌(&E)"
    QAction *MiDel = nullptr; // "删除配伍禁忌(&D)"

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // An item above 0 becomes the current row after the query; 0 skips the search.
    void openList(int item = 0);
    void openRecord(const QString &mode);
    void enableButtons();

    platform::DataSetModel *m_model = nullptr;
    int m_logId = 0;
    // Set by the first done(), so that the destructor does not repeat the clean-up.
    bool m_closed = false;
};
