#pragma once

#include "bills/UntBillBase.h"

class TPriceLevelMenu;

// The order bill window: purchase orders ("CGDD"), price inquiries ("XJD"),
// sales orders ("XSDD") and quotations ("BJD"), stored in Indent. Orders are
// made from a plan of their side or from an inquiry or quotation; a
// purchase order also from an out-of-stock registration (mode 5). None of
// them touches the stock ledger. While it is open the engine reaches it
// through FrmIndent.
class TFrmIndent : public TFrmBillBase
{
    Q_OBJECT
public:
    explicit TFrmIndent(QWidget *parent = nullptr);
    ~TFrmIndent() override;

    TKvLookUp *KvLookUp8 = nullptr; // plans
    TKvLookUp *KvLookUp9 = nullptr; // inquiries
    TKvLookUp *KvLookUp10 = nullptr; // quotations
    TPriceLevelMenu *PriceLevels = nullptr; // N1..N8

    // The price level chosen on the pop-up menu becomes the line's price.
    void N2Click(const platform::Currency &price);

    static const BillKindLayout *OrderKind(const QString &kind);

protected:
    BillLines LineKind() const override { return BillLines::Indent; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    QString GridMark() const override { return QStringLiteral("A"); }
    void AdjustGridColumns(std::vector<BillGridColumn> &columns) const override;
    void ApplyKindLayout() override;
    void DocketSubmit() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    QString HeaderReadColumns() const override;
    void Piling(HeaderAssignments &columns) const override;
    void ShowStoredHeader(const platform::db::Row &header) override;
    void ClearStoredHeader() override;
    HeaderCodeRule PartnerRule() const override;
    bool HasMoneyFields() const override { return false; }
    void CompleteWareLine() override { AcceptLineWare(); }
    void OpenWareLookup() override;
    std::optional<SourceToggle> SourceKindToggle() const override;
    bool ShowsSourceKind() const override;
    bool SourceByPartner() const override { return false; }
    TKvLookUp *SourceLookup() const override;
    void PopupMenu1Popup() override;

private:
    bool isPurchaseSide() const;
    bool offersPriceLevels() const;
};
