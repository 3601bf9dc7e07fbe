#pragma once

#include "bills/IncomeCostKinds.h"
#include "bills/MoneyBillBase.h"

// The income and expense bill window "收入费用单": expenses, other income,
// deferred expenses and their amortisation, transfers between accounts,
// receivable, payable and funds adjustments, and income or expense carried
// to the opening balances, stored in IncomeCost. None of them moves stock.
class TFrmIncomeCost : public TFrmMoneyBillBase
{
    Q_OBJECT
public:
    explicit TFrmIncomeCost(QWidget *parent = nullptr);
    ~TFrmIncomeCost() override;

    TKvLookUp *KvLookUp10 = nullptr; // deferred-expense bills
    TKvLookUp *KvLookUp11 = nullptr; // the head's account
    TKvLookUp *CostLookup = nullptr; // "费用编码表"
    TKvLookUp *IncomeLookup = nullptr; // "收入编码表"
    TKvLookUp *PayWayLookup = nullptr; // "支付方式编码表"
    TKvLookUp *ReceiveWayLookup = nullptr; // "收款方式编码表"

    // The amortised bill: only a formal deferred-expense bill of the shop
    // stays; another one on a new bill drops the lines typed so far.
    void Edit_SourceNoExit() override;
    void OpenSourceLookup() override;

protected:
    BillLines LineKind() const override { return BillLines::IncomeCost; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    QString LineKeyField() const override { return QStringLiteral("Subject"); }
    QString ItemType() const override;
    std::pair<QString, QString> ItemTitles() const override;
    TKvLookUp *ItemLookup() const override;
    bool HasMoneyFields() const override;
    bool NeedsPartner() const override;
    bool CheckNullKind() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    QString HeaderReadColumns() const override;
    bool RefuseGridEntry() override;
    void KeepReadOnlyFields() override;
    TKvLookUp *AccountLookup() const override { return KvLookUp11; }

private:
    const IncomeCostKind &rule() const;
};
