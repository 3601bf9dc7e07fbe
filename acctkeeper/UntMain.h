/*
 * Declares a main window whose widgets are public members, created once during construction and
 * owned through Qt's parent chain. The list box is the class's only store of account names: the
 * name methods add to it, remove from it and read it. Apart from the widgets, the state is the
 * last action number, the remembered log filter and the flag for the first showing.
 */
#pragma once

#include "acctkeeper/AccountActions.h"
#include "acctkeeper/LogBrowser.h"

#include <QList>
#include <QMainWindow>
#include <QPair>

#include <optional>

class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TKvPanel;

namespace acctkeeper {

class LogModel;

// The service's main window: the action tree on the left, the account-set
// list and the operation log as pages on the right.
class TFrmMain : public QMainWindow
{
public:
    explicit TFrmMain(QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The one entry point of the actions of the tree and the buttons.
    void RunAccountAction(int action);
    // 0 until the first action is started.
    int runningAction() const { return m_runningAction; }

    // Changes only the list box; the master database is not written.
    void addAccountName(const QString &name);
    void removeAccountName(const QString &name);
    QStringList accountNames() const;
    // No value means that no search is remembered.
    const std::optional<LogFilter> &keptFilter() const { return m_keptFilter; }
    LogModel *logModel() const { return m_logModel; }

    QTreeWidget *TreeViewConfig = nullptr;
    QStackedWidget *NotebookConfig = nullptr;
    QLabel *LabList = nullptr;
    QLabel *ImageList = nullptr;
    QListWidget *ListBoxAccount = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanDelete = nullptr;
    TKvPanel *PanBackup = nullptr;
    TKvPanel *PanRestore = nullptr;
    TKvPanel *PanUpgrade = nullptr;
    TKvPanel *PanCheck = nullptr;
    TKvPanel *PanTransfer = nullptr;
    QTableView *DBGridLog = nullptr;
    TKvPanel *PanOption = nullptr;
    TKvPanel *PanRefresh = nullptr;
    TKvPanel *PanPrior = nullptr;
    TKvPanel *PanNext = nullptr;
    TKvPanel *PanHelp = nullptr;
    QMenu *PopupLog = nullptr;
    QAction *MiClearCurrent = nullptr;
    QAction *MiClearShown = nullptr;
    QAction *MiFind = nullptr;
    QAction *MiClear = nullptr;

    void FormShow();
    void TreeViewConfigClick(QTreeWidgetItem *item);
    void PanOptionMouseDown();
    void PanRefreshClick();
    void PanPriorClick();
    void PanNextClick();
    void MiClearCurrentClick();
    void MiClearShownClick();
    // 1 searches and remembers the filter; 2 deletes the matching records and forgets it.
    void OpenLogFilter(int mode);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildListPage();
    QWidget *buildLogPage();
    // True when the key was used up.
    bool FormKeyDown(QKeyEvent *event);
    void runAction(int action);
    void openLog(const std::optional<LogFilter> &filter);
    void runSetAccount(AccountAction mode, const QString &caption);
    void deleteAccount(const QString &name);
    void backupAccount(const QString &name, const QString &folder);
    void restoreAccount(const QString &name, const QString &file);
    void upgradeAccount(const QString &name);
    void checkAccount(const QString &name);
    void appendAccountItem(const QString &name);

    // Caption and action number, searched in order when a tree item is clicked.
    QList<QPair<QString, int>> m_actions;
    int m_runningAction = 0;
    std::optional<LogFilter> m_keptFilter;
    // Child of the window, created with the log page.
    LogModel *m_logModel = nullptr;
    // Set at the first show event, so the tree and list are filled once.
    bool m_shown = false;
};

// The one main window of the running program.
TFrmMain *FrmMain();

} // namespace acctkeeper
