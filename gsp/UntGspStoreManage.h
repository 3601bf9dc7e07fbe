#pragma once

#include "gsp/GspGridWindow.h"
#include "gsp/GspStoreLists.h"

class QLineEdit;
class QToolButton;
class TCodeField;

// The store-room records: outside climate readings (page 0, WWR) and the use
// of upkeep equipment (page 1, MTR). The window writes no log row; its OK
// only closes, and closing offers to save what is on screen.
class TFrmGspStoreManage : public TGspGridWindow
{
    Q_OBJECT
public:
    explicit TFrmGspStoreManage(QWidget *parent = nullptr);
    ~TFrmGspStoreManage() override;

    int NotebookPage = 0;

    // The equipment record's head fields.
    QLineEdit *EdtStore = nullptr;
    QToolButton *SBtnStore = nullptr;
    QLineEdit *EdtEquipName = nullptr;
    QLineEdit *EdtStandard = nullptr;
    TCodeField *StoreField = nullptr;

protected:
    GspGridKind kindOf() const override;
    GspGridRules rules() const override;
    GspHeadValues headValues() const override;
    void loadHead() override;
    void clearHead() override;
    void enableHead(bool editable) override;
    bool cellAction(const GspGridColumn &column) override;
    void FormShow() override;
    void FormClose() override;

private:
    bool isEquipment() const { return NotebookPage == 1; }
    QWidget *m_head = nullptr;
    GspCodeNames m_storeRooms;
    GspCodeNames m_staff;
};
