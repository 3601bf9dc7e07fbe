/*
 * Declares a dialog on top of wages::TWageDialog that owns a data set named WagesList and keeps
 * the current ordering next to it. The click handlers are public, while reloading and menu
 * refreshing stay private. Of the two base hooks it overrides, closing() is called from done(), at
 * most once.
 */
#pragma once

#include "wages/WageForms.h"

#include "core/SqlCondition.h"

#include "platform/dataset/DataSet.h"

class QMenu;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// The directory of pay runs: create, change, copy, delete, filter, sort and
// print runs, open one for entry and start its reports.
class TFrmWagesList : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmWagesList(QWidget *parent = nullptr);

    QTableView *DBGrid = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanReport = nullptr;
    TKvPanel *PanPrint = nullptr;
    QMenu *PopupEdit = nullptr;
    QMenu *PopupReport = nullptr;

    platform::DataSet &list() { return m_list; }
    int currentRun() const;

    void CopyClick();
    void NewClick();
    void EditClick();
    void DeleteClick();
    void OpenClick();
    void FilterClick();
    void RefreshClick();
    void PrintClick();
    void TitleClick(int section);

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;

private:
    void reload(int keepRun = 0);
    void refreshMenus();

    platform::DataSet m_list { QStringLiteral("WagesList") };
    platform::DataSetModel *m_model = nullptr;
    // The leading blank lets the clause be appended to a statement. Its DESC agrees with
    // m_ascending starting as false, so change both defaults together.
    QString m_order = QStringLiteral(" ORDER BY w.AccountData DESC");
    int m_sortColumn = 3;
    bool m_ascending = false;
    QList<QAction *> m_rowActions;
};
