#pragma once

#include "bills/MoneyBillBase.h"

// The money bill window "收款单": receipts ("SKD"), payments ("FKD"),
// advances received ("YSD") and paid ("YFD"), stored in Getpayment with one
// line per account. It moves no stock and has no source bill.
class TFrmGetpayment : public TFrmMoneyBillBase
{
    Q_OBJECT
public:
    explicit TFrmGetpayment(QWidget *parent = nullptr);
    ~TFrmGetpayment() override;

    TKvLookUp *KvLookUp8 = nullptr; // accounts that pay
    TKvLookUp *KvLookUp9 = nullptr; // accounts that receive

protected:
    BillLines LineKind() const override { return BillLines::Getpayment; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    QString LineKeyField() const override { return QStringLiteral("InOutMode"); }
    QString ItemType() const override { return QStringLiteral("InOutMode"); }
    std::pair<QString, QString> ItemTitles() const override;
    TKvLookUp *ItemLookup() const override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    QString HeaderReadColumns() const override;

private:
    bool receives() const;
};
