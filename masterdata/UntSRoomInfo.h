#pragma once

#include "masterdata/RecordDialog.h"
#include "masterdata/StoreRoomRecord.h"

class QGroupBox;
class QToolButton;

// The record dialog of a store room and its keeper.
class TFrmSRoomInfo : public TRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmSRoomInfo(QWidget *parent = nullptr);

    QGroupBox *GroupName = nullptr;
    QLineEdit *EditStoreRoomName = nullptr;
    QLineEdit *EditKeeper = nullptr;
    QToolButton *SpeedKeeper = nullptr;
    QLineEdit *EditReMark = nullptr;

    QString keeperCode() const { return m_keeper; }
    // Entering and leaving the keeper field; the lookup of staff.
    void EditKeeperEnter();
    void EditKeeperExit();
    void OpenKeeperLookup();

protected:
    void showMode() override;
    masterdata::CheckResult check() override;
    void save() override;
    QWidget *fieldFor(const QString &column) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    masterdata::StoreRoomRecord record() const;

    QString m_keeper;
};

extern TFrmSRoomInfo *FrmSRoomInfo;
