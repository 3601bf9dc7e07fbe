#pragma once

#include "core/RetailDatasets.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// One drug incompatibility record: added ("New"), changed ("Edit") or shown
// ("Show") with its reason and its wares.
class TFrmTabooInfo : public QDialog, public ITabooInfoWindow
{
    Q_OBJECT
public:
    explicit TFrmTabooInfo(QWidget *parent = nullptr);
    ~TFrmTabooInfo() override;

    QString TabooMode = QStringLiteral("New");
    QString TabooShownItem;
    QString TabooShownContent;

    void PanelOkClick();
    void PanelNewClick();
    void PanelCancelClick();
    void AddWareRow();
    void PickWares();
    void DeleteWareRow();

    QLabel *LblCode = nullptr;
    QPlainTextEdit *MemContent = nullptr;
    QTableView *DBGrid1 = nullptr;
    TKvPanel *PanelOk = nullptr;
    TKvPanel *PanelNew = nullptr;
    TKvPanel *PanelCancel = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MiAppend = nullptr; // "新增(F4)"
    QAction *MiDelete = nullptr; // "删除(F3)"
    platform::DataSetModel *GridModel() const { return m_model; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void startRecord();
    void openWares();
    // Saves the record; false when a check refused it.
    bool saveRecord();

    platform::DataSetModel *m_model = nullptr;
    bool m_shownOnce = false;
    bool m_closed = false;
};

// Shows a record read-only, as the counter does when an order holds all its wares.
void ShowTabooRecord(int item, const QString &content);
