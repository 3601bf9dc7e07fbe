#pragma once

#include "bills/UntBillBase.h"

// The consignment bill window "委托代销单": goods consigned out to an agent
// ("WTDXD"), their return ("WTDXTHD") and settlement ("WTJSD"); goods taken
// in from a principal ("STDXD"), their return ("STDXTHD") and settlement
// ("STJSD"); stored in Trust. Returns and settlements draw on one balance
// of their consignment. While it is open the engine reaches it through
// FrmTrust.
class TFrmTrust : public TFrmBillBase
{
    Q_OBJECT
public:
    explicit TFrmTrust(QWidget *parent = nullptr);
    ~TFrmTrust() override;

    TKvLookUp *KvLookUp8 = nullptr; // consignments out
    TKvLookUp *KvLookUp9 = nullptr; // consignments in
    TKvLookUp *KvLookUp11 = nullptr; // accounts that receive

    void NumbCheck() override;

    static const BillKindLayout *ConsignmentKind(const QString &kind);

protected:
    BillLines LineKind() const override { return BillLines::Trust; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    bool CheckNullKind() override;
    void DocketSubmit() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    HeaderCodeRule PartnerRule() const override { return AnyPartnerCodeRule(); }
    bool NeedsStoreRoom() const override;
    void CompleteWareLine() override;
    bool LinesLeaveStock() const override { return goodsLeave(); }
    TKvLookUp *AccountLookup() const override;
    bool SourceNeedsStoreRoom() const override;
    TKvLookUp *SourceLookup() const override;
    bool PicksBatches() const override;
    bool KeepsOnlyStockedBatches() const override;

private:
    bool goodsLeave() const;
};
