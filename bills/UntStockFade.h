#pragma once

#include "bills/UntBillBase.h"

// The purchase-side bill window "进 货 单": purchases ("JHD"), purchase
// returns ("JHTHD"), direct-shipment purchases ("ZYJHD") and borrowed goods
// turned into purchases ("JRZJHD"), stored in StockFade. While it is open the
// engine reaches it through FrmStockFade.
class TFrmStockFade : public TFrmBillBase
{
    Q_OBJECT
public:
    explicit TFrmStockFade(QWidget *parent = nullptr);
    ~TFrmStockFade() override;

    TKvLookUp *KvLookUp8 = nullptr; // purchase orders
    TKvLookUp *KvLookUp9 = nullptr; // purchases
    TKvLookUp *KvLookUp10 = nullptr; // borrowings
    TKvLookUp *KvLookUp11 = nullptr; // accounts that receive
    TKvLookUp *KvLookUp13 = nullptr; // inquiries

    void NumbCheck() override;

    static const BillKindLayout *PurchaseKind(const QString &kind);

protected:
    BillLines LineKind() const override { return BillLines::StockFade; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    bool CheckNullKind() override;
    void DocketSubmit() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    void Piling(HeaderAssignments &columns) const override;
    void ShowStoredHeader(const platform::db::Row &header) override;
    void ClearStoredHeader() override;
    bool NeedsStoreRoom() const override;
    void CompleteWareLine() override;
    bool LinesLeaveStock() const override;
    TKvLookUp *AccountLookup() const override;
    std::optional<SourceToggle> SourceKindToggle() const override;
    bool ShowsSourceKind() const override;
    bool SourceNeedsStoreRoom() const override;
    TKvLookUp *SourceLookup() const override;
};
