#pragma once

#include "bills/UntBillBase.h"

// The stock movement bill window: transfers at the same and at another
// price ("TJDBD", "YJDBD"), cost adjustments ("SPTJD"), losses and overages
// ("BSD", "BYD"), borrowing and lending with their give-backs and come-backs
// ("JRD", "JRHCD", "JCD", "JCHRD"), donations given and received ("JZD",
// "SZD"), own use ("ZYD"), out-of-stock registrations ("QHDJD"), branch
// requisitions ("YHD") and the two distribution bills ("PHDRD", "PHDCD"),
// stored in BorrowLoan. The head has a second, incoming room. While it is
// open the engine reaches it through FrmBorrowLoan.
class TFrmBorrowLoan : public TFrmBillBase
{
    Q_OBJECT
public:
    explicit TFrmBorrowLoan(QWidget *parent = nullptr);
    ~TFrmBorrowLoan() override;

    QLabel *LabelCameStorage = nullptr; // "调入仓库："
    TCodeNamePair *CameStoragePair = nullptr;
    QLineEdit *Edit_CameStorage = nullptr;
    QLineEdit *Edit_CameStorageName = nullptr;
    QToolButton *SpeedButton9 = nullptr;

    TKvLookUp *KvLookUp8 = nullptr; // borrowings
    TKvLookUp *KvLookUp9 = nullptr; // lendings
    TKvLookUp *KvLookUp10 = nullptr; // requisitions
    TKvLookUp *KvLookUp11 = nullptr; // incoming rooms

    QString cameStoreRoomText() const override;
    void NumbCheck() override;
    void Edit_SourceNoExit() override;
    void Edit_CameStorageExit();

    static const BillKindLayout *StockMoveKind(const QString &kind);

protected:
    BillLines LineKind() const override { return BillLines::BorrowLoan; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    std::vector<BillGridColumn> FixedGridColumns() const override;
    bool CheckNullKind() override;
    bool NeedsPartner() const override;
    bool NeedsClerk() const override;
    void DocketSubmit() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    QString HeaderReadColumns() const override;
    void ShowStoredHeader(const platform::db::Row &header) override;
    void ClearStoredHeader() override;
    HeaderCodeRule PartnerRule() const override { return AnyPartnerCodeRule(); }
    QString StoredHeadColumn(const QString &column) const override;
    bool HasMoneyFields() const override { return false; }
    bool NeedsStoreRoom() const override;
    bool RefuseGridEntry() override;
    bool GridEditButton(const QString &field) override;
    bool PicksBatches() const override;
    bool KeepsOnlyStockedBatches() const override;
    QString RoomMissingMessage() const override { return QStringLiteral("请您输入调出仓库编码！"); }
    void CompleteWareLine() override;
    bool LinesLeaveStock() const override;
    TKvLookUp *SourceLookup() const override;
    WareLookupOptions WareLookupScope() const override;
    void CopyRegistrationLines() override;
    QString OutgoingRoomField() const override;
    void RecostMovedLine(const QString &room) override;
    void FocusFirstHeadField() override;

private:
    void buildCameStorageRow();
    void placeCameStorageRow(bool leftColumn);
    void storageExit();
    void lookupStorage();
    void lookupCameStorage();
    void copySourceHead(const BillSource &source, int number);
    bool isMadeFromRequisition() const;
    // A costed line's price is its cost price.
    void priceAtCost(const QString &ware);

    QString LastCameStorageCode;
};
