#pragma once

#include "bills/PurchaseSources.h"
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
    void PnlSTypeDblClick();
    void Edit_SourceNoExit() override;
    void SpeedButton2Click() { OpenSourceLookup(); }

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
    void OpenWareLookup() override;
    void OpenSourceLookup() override;
    void CompleteWareLine() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    TKvLookUp *AccountLookup() const override;

private:
    std::optional<PurchaseSource> source() const;
    int sourceNumber() const;
    void setSourceKind(bool inquiry);
    void copySourceHead(const std::optional<platform::db::Row> &head);
    // The quantity of ware on the other lines of the grid; of one parcel
    // when parcel is not 0.
    double otherLinesQuantity(const QString &wareCode, int parcel) const;
    [[noreturn]] void refuseLine(const QString &message, const QString &button);

    platform::DataSetModel *m_tally = nullptr;
};
