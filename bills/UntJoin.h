#pragma once

#include "bills/UntBillBase.h"

class QLabel;

// The split and assembly bill window "商品拆装单": goods split into other
// goods ("SPCFD") and parts assembled into goods ("SPZZD"), stored in
// BorrowLoan as two halves of one number: the upper grid's rows of kind +
// "A", the lower grid's of kind + "B". One half leaves its rooms at cost,
// the other enters its rooms at its line amounts. While it is open the
// engine reaches it through FrmJoin.
class TFrmJoin : public TFrmBillBase
{
    Q_OBJECT
public:
    explicit TFrmJoin(QWidget *parent = nullptr);
    ~TFrmJoin() override;

    QLabel *Panel11 = nullptr; // the divider between the grids
    QTableView *DBGrid2 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *MenuItem1 = nullptr; // "新增(F4)"
    QAction *MenuItem2 = nullptr; // "删除(F3)"

    static const BillKindLayout *JoinKind(const QString &kind);

    // The quantity checks of the current line of the upper and the lower
    // half; only the half that leaves stock is checked.
    void NumbCheck() override;
    void NumbcheckA() override;
    void NumbcheckB() override;
    void DBGrid1ColExit(QObject *sender) override;

protected:
    BillLines LineKind() const override { return BillLines::JoinA; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    std::vector<BillGridColumn> FixedGridColumns() const override;
    QStringList StoredKinds() const override;
    bool TotalsOfGrid(int grid) const override;
    bool TotalsFromStoredRows() const override { return true; }
    void SumUpdate() override;
    QString LineRoomField() const override;
    void FocusLineStoreRoom() override;
    bool PicksBatches() const override { return true; }
    bool KeepsOnlyStockedBatches() const override { return true; }
    bool NeedsPartner() const override { return false; }
    bool HasMoneyFields() const override { return false; }
    bool MaxNoAtWorkingShop() const override { return true; }
    bool CheckNullKind() override;
    void DocketSubmit() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    QString HeaderReadColumns() const override;
    void CompleteWareLine() override;
    bool LinesLeaveStock() const override { return IsOutgoingGrid(ActiveGrid()); }
    bool GridEditButton(const QString &field) override;
    void showEvent(QShowEvent *event) override;

private:
    // The half whose goods leave stock: the upper of a split, the lower of
    // an assembly.
    bool IsOutgoingGrid(int grid) const;
    void checkOutgoingLine();
    void completeLineRoom(const QString &field);
    void lookupLineRoom(const QString &field);
    // The rooms on the lines are shown by their names.
    void showRoomNames();
};
