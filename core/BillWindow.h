#pragma once

// What the bill engine and the line events of the data module reach of an
// open bill window. Each bill window of the bill subsystem implements it;
// the window's global instance variable holds the open window of its class
// (one at a time, windows are modal) and is empty otherwise.

#include <QString>

class QObject;

class IBillWindow
{
public:
    virtual ~IBillWindow() = default;

    // Public fields set by the opener and by the window's show handler.
    int BillDocSetId = 0;        // DocSet counter row of the kind
    QString BillListType;        // kind code of the shown bill
    int BillOpenMode = 0;        // 0 new, 1 view, 2 modify, 5 new from a registration or requisition
    int BillListNo = 0;          // number of the shown bill
    int BillPostDraft = 0;       // 1 when a draft was opened in order to post it
    QString BillDocPre;          // number prefix of the kind
    QString BillLinePriceMethod; // cost method of the ware last chosen in the grid

    // The shop whose bill the window shows: the working shop unless the
    // window shows another shop's bill.
    virtual int ShownBillShop() const;

    // Texts of the window's controls that the line events read.
    virtual QString storeRoomText() const { return {}; }       // Edit_Storage
    virtual QString cameStoreRoomText() const { return {}; }   // Edit_CameStorage
    virtual QString sourceNoText() const { return {}; }        // Edit_SourceNo
    virtual QString sourceKindCaption() const { return {}; }   // PnlSType

    // Line checks of the current line of the window's line dataset; a
    // refusal shows its message, leaves the line in edit state with Numb 0
    // and raises the silent abort.
    virtual void NumbCheck() {}
    virtual void NumbcheckA() {}
    virtual void NumbcheckB() {}
    // Completes the current line from its ware as when the user leaves the
    // ware-code cell; sender is null when the engine calls it.
    virtual void DBGrid1ColExit(QObject *sender) { (void)sender; }
    // Selects the first column (the ware code) of the line grid.
    virtual void SelectFirstGridColumn() {}
};

extern IBillWindow *FrmStockFade;
extern IBillWindow *FrmSellFade;
extern IBillWindow *FrmTrust;
extern IBillWindow *FrmBorrowLoan;
extern IBillWindow *FrmJoin;
extern IBillWindow *FrmIndent;
extern IBillWindow *FrmPlan;
extern IBillWindow *FrmGetpayment;
extern IBillWindow *FrmIncomeCost;
