#pragma once

#include "core/CodeField.h"
#include "gsp/GspCardWindow.h"

// The verification applications for imported drugs (GspKind 0) and drugs
// bought from outside the locality (1), and the sales-return notices (2),
// which can be filled from a sales-return bill.
class TFrmGSPVerifyTest : public TGspCardWindow
{
    Q_OBJECT
public:
    explicit TFrmGSPVerifyTest(QWidget *parent = nullptr);
    ~TFrmGSPVerifyTest() override;

    void ClearRecord() { startNew(); }
    bool SaveNewRecord() { return saveNew(); }
    bool SaveEditedRecord() { return saveEdit(); }
    void ShowWareDetails(const QString &code) { wareChosen(code, false); }
    // The notice's bill: pick one of every shop's sales-return bills, or
    // fill from the bill of number in shop.
    void PickReturnBill();
    void FillFromReturnBill(int number, int shop);
    bool BillPicked() const { return m_billPicked; }
    int PickedBillShop() const { return m_billShop; }

protected:
    GspCardKind kindOf() const override;
    void FormShow() override;
    void clearFields() override;
    GspCardValues extraValues(bool forNew) const override;
    void wareChosen(const QString &code, bool picked) override;
    void recordShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listNoLeft();
    void unpickBill();
    void setBill(int number, int shop);
    void clearWare();

    CodeLookup m_wareLookup; // the general ware list, back when the bill goes
    int m_billNo = 0;
    int m_billShop = 0;
    bool m_billPicked = false;
};
