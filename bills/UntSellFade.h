#pragma once

#include "bills/UntBillBase.h"

class TPriceLevelMenu;

// The sales bill window "销 货 单": sales ("XSD"), sales returns ("XSTHD"),
// direct-shipment sales ("ZYXSD") and lent goods turned into sales
// ("JCZXSD"), stored in SellFade. While it is open the engine reaches it
// through FrmSellFade.
class TFrmSellFade : public TFrmBillBase
{
    Q_OBJECT
public:
    explicit TFrmSellFade(QWidget *parent = nullptr);
    ~TFrmSellFade() override;

    TKvLookUp *KvLookUp8 = nullptr; // sales orders
    TKvLookUp *KvLookUp9 = nullptr; // sales
    TKvLookUp *KvLookUp10 = nullptr; // lendings
    TKvLookUp *KvLookUp11 = nullptr; // accounts that receive
    TKvLookUp *KvLookUp13 = nullptr; // direct-shipment purchases
    TKvLookUp *KvLookUp14 = nullptr; // quotations
    TPriceLevelMenu *PriceLevels = nullptr; // N1..N8

    void NumbCheck() override;
    // The price level chosen on the pop-up menu becomes the line's price.
    void N2Click(const platform::Currency &price);

    static const BillKindLayout *SalesKind(const QString &kind);

protected:
    BillLines LineKind() const override { return BillLines::SellFade; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    bool CheckNullKind() override;
    void DocketSubmit() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    void Piling(HeaderAssignments &columns) const override;
    void ShowStoredHeader(const platform::db::Row &header) override;
    void ClearStoredHeader() override;
    HeaderCodeRule PartnerRule() const override { return CustomerCodeRule(); }
    bool NeedsStoreRoom() const override;
    void CompleteWareLine() override;
    bool LinesLeaveStock() const override { return hasBatches(); }
    TKvLookUp *AccountLookup() const override;
    std::optional<SourceToggle> SourceKindToggle() const override;
    bool ShowsSourceKind() const override;
    bool SourceNeedsStoreRoom() const override;
    bool SourceByPartner() const override;
    TKvLookUp *SourceLookup() const override;
    void PopupMenu1Popup() override;
    bool PicksBatches() const override;
    void KeepReadOnlyFields() override;

private:
    bool hasBatches() const;
};
