#pragma once

#include "bills/UntBillBase.h"

// What the two money bill windows share: a grid fixed by the window (a code
// of InOutFile, its name, the amount, a remark), totals read from the stored
// rows, no store room, no quantities, and no format digit in Sign. The member
// says which codes its lines name and how the grid titles them.
class TFrmMoneyBillBase : public TFrmBillBase
{
    Q_OBJECT
public:
    using TFrmBillBase::TFrmBillBase;

protected:
    // The InOutType of the codes the lines name: "InOutMode", "Cost", "Income".
    virtual QString ItemType() const = 0;
    // The titles of the code and name columns.
    virtual std::pair<QString, QString> ItemTitles() const = 0;
    // The lookup the code column opens.
    virtual TKvLookUp *ItemLookup() const = 0;

    std::vector<BillGridColumn> FixedGridColumns() const override;
    QString QuantityField() const override { return {}; }
    bool TotalsFromStoredRows() const override { return true; }
    bool HasMoneyFields() const override { return false; }
    HeaderCodeRule PartnerRule() const override { return AnyPartnerCodeRule(); }
    void ReopenNameLists() override;
    void OpenWareLookup() override;
    void CompleteWareLine() override;
    bool LineKeyKnown(const QString &code) const override;
    void DocketSubmit() override;
};
