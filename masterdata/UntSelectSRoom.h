#pragma once

#include "masterdata/ShopStoreRoomList.h"

#include <QDialog>

class QListWidget;
class TKvPanel;

// The two-list chooser of the store rooms a branch may use.
class TFrmSelectSRoom : public QDialog
{
    Q_OBJECT
public:
    // shopId is the branch's id as text, "0" for one not yet saved.
    TFrmSelectSRoom(const QString &shopId, const QList<masterdata::StoreRoomEntry> &chosen,
                    QWidget *parent = nullptr);

    QListWidget *ListAvailable = nullptr;
    QListWidget *ListChosen = nullptr;
    TKvPanel *PanelAdd = nullptr;
    TKvPanel *PanelAddAll = nullptr;
    TKvPanel *PanelRemove = nullptr;
    TKvPanel *PanelRemoveAll = nullptr;
    TKvPanel *PanelOK = nullptr;
    TKvPanel *PanelExit = nullptr;

    QList<masterdata::StoreRoomEntry> chosen() const;
    // Moves the selected entry (the first when none is) across; all for
    // the double arrows.
    void MoveOne(QListWidget *from, QListWidget *to);
    void MoveAll(QListWidget *from, QListWidget *to);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormShow();
    void updateButtons();
    void moveFrom(QListWidget *list);

    QString m_shopId;
    QList<masterdata::StoreRoomEntry> m_handed;
    bool m_shown = false;
};
