#pragma once

class TCodeField;

#include "core/PriceBatchEvents.h"
#include "masterdata/OpeningDialog.h"
#include "masterdata/OpeningEntries.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class TKvPanel;
class TMiniCalc;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

namespace masterdata {
}

// One opening ware entry of the category in FormKind (opening stock, wares
// borrowed in, wares lent out): ware, store room, partner and the parcels
// whose totals make the entry.
class TFrmInitWareInfo : public TFrmInitEntryDialog, public IInitWareBatchWindow
{
    Q_OBJECT
public:
    // Drops this workstation's scratch parcels; closes with OK, so the hub
    // lists the category again.
    void done(int result) override;
    explicit TFrmInitWareInfo(QWidget *parent = nullptr);
    ~TFrmInitWareInfo() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *LabWare = nullptr;
    QLineEdit *EdtWare = nullptr;
    QToolButton *BtnWare = nullptr;
    QLabel *LabStoreRoom = nullptr;
    QLineEdit *EdtStoreRoom = nullptr;
    QToolButton *BtnStoreRoom = nullptr;
    QLabel *LabCorp = nullptr;
    QLineEdit *EdtCorp = nullptr;
    QToolButton *BtnCorp = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MenuAdd = nullptr;
    QAction *MenuDel = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanExit = nullptr;

    // The key the edited entry had when the hub handed it in.
    masterdata::OpeningKey FormerKey;

    void FormShow() override;
    void PanNewClick();
    void PanOkClick();
    void PanExitClick();
    void MenuAddClick();
    void MenuDelClick();
    void DBGrid1Exit();
    void DBGrid1EditButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void openParcels(int currentId);
    masterdata::OpeningKey chosenKey() const;
    // The save of both buttons; false when a check refused.
    bool saveEntry(bool forNext);
    // Posts the parcel being typed; false when its check refused it.
    bool postParcel();
    void startNewEntry();
    void wareAccepted(const QString &code);

    const masterdata::OpeningCategory *m_category = nullptr;
    QString m_wareLabel;
    bool m_readOnly = false;
    platform::DataSet *m_parcels = nullptr;
    platform::DataSetModel *m_model = nullptr;
    TCodeField *m_ware = nullptr;
    TCodeField *m_storeRoom = nullptr;
    TCodeField *m_corp = nullptr;
    TMiniCalc *m_calc = nullptr;
};
