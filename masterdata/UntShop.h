#pragma once

#include "masterdata/ShopRecord.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TKvPanel;

// The head store and its branches: names, legal and bank data, and the
// store rooms each branch may use besides its own retail counter.
class TFrmShop : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Viewing, New, Edit };

    explicit TFrmShop(QWidget *parent = nullptr);
    ~TFrmShop() override;

    // False when the account set holds no shop: the window then does not open.
    bool canOpen() const { return m_canOpen; }

    QTreeWidget *TreeView = nullptr;
    QGroupBox *GroupBasic = nullptr;
    QGroupBox *GroupSRoom = nullptr;
    QLabel *PanelHeadCover = nullptr;
    QLabel *LabId = nullptr;
    QLineEdit *EditFullName = nullptr;
    QLineEdit *EditEasyName = nullptr;
    QLineEdit *EditLegalPerson = nullptr;
    QLineEdit *EditBank = nullptr;
    QLineEdit *EditAccountNumber = nullptr;
    QLineEdit *EditTaxNumber = nullptr;
    QLineEdit *EditTaxPayer = nullptr;
    QLineEdit *EditPhone = nullptr;
    QLineEdit *EditZipCode = nullptr;
    QLineEdit *EditAddress = nullptr;
    QListWidget *ListSRoom = nullptr;
    TKvPanel *PanelEditSRoom = nullptr;
    TKvPanel *PanelNew = nullptr;
    TKvPanel *PanelEdit = nullptr;
    TKvPanel *PanelDel = nullptr;
    TKvPanel *PanelSave = nullptr;
    TKvPanel *PanelExit = nullptr;
    TKvPanel *PanelHelp = nullptr;

    Mode mode() const { return m_mode; }
    int currentShopId() const { return m_currentId; }
    QList<masterdata::StoreRoomEntry> chosenStoreRooms() const { return m_chosen; }

    void PanelNewClick();
    void PanelEditClick();
    bool PanelSaveClick(bool byButton = true);
    void PanelDelClick();
    void PanelExitClick();
    void PanelEditSRoomClick();
    // Hands the chosen store rooms over as the chooser would after OK.
    void SetChosenStoreRooms(const QList<masterdata::StoreRoomEntry> &rooms);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    struct Node
    {
        int id; // -1 for the branch being entered
        QString fullName;
    };

    void buildUi();
    void LoadTree();
    void ShowShop(const masterdata::ShopRecord &shop);
    void TreeViewChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    bool TreeViewChanging();
    void setButtons();
    void setGroupsEnabled(bool basic, bool storeRooms);
    masterdata::ShopRecord fields() const;
    void showChosen();
    void removeNewNode();
    void reloadShopGlobals();
    bool FormKeyDown(QKeyEvent *event);

    QList<Node> m_nodes;
    int m_currentId = masterdata::HeadStoreId;
    QList<masterdata::StoreRoomEntry> m_chosen;
    Mode m_mode = Mode::Viewing;
    bool m_saveFailed = false;
    bool m_deleting = false;
    bool m_treeReady = false;
    bool m_canOpen = true;
    bool m_closed = false;
    int m_logId = 0;
};
