#pragma once

#include "bills/UntBillBase.h"

// The plan bill window: purchase plans ("CGJHD") and sales plans ("XSJHD"),
// stored in PlanList. A plan names a ware category and a period and lists
// per ware the stock, its limits, the suggested and the planned quantity, a
// price, and the partner and clerk meant for it. Plans never touch the stock
// ledger; a formal plan is the source of an order of its side. While it is
// open the engine reaches it through FrmPlan.
class TFrmPlan : public TFrmBillBase
{
    Q_OBJECT
public:
    explicit TFrmPlan(QWidget *parent = nullptr);
    ~TFrmPlan() override;

    QLabel *LblWareType = nullptr; // "货品类别："
    TCodeNamePair *WareTypePair = nullptr;
    QLineEdit *Edit_WareType = nullptr;
    QLineEdit *Edit_WareTypeName = nullptr;
    QLabel *LblStartDate = nullptr;
    QLineEdit *Edit_StartDate = nullptr;
    QLabel *LblEndDate = nullptr;
    QLineEdit *Edit_EndDate = nullptr;
    TKvPanel *Panel11 = nullptr; // "生成计划(&E)"
    TKvPanel *Panel17 = nullptr; // "资金余额(&M)"
    TKvLookUp *KvLookUp8 = nullptr; // categories
    TKvLookUp *PartnerLineLookup = nullptr; // the line's partner
    TKvLookUp *ClerkLineLookup = nullptr; // the line's clerk

    void Edit_WareTypeExit();
    // Fills stock, suggested and planned quantity, partner and clerk of every
    // line from the ledger, the stock limits and the earlier bills.
    void Panel11Click();
    // The cash and bank balances, to check the funds.
    void Panel17Click();
    void DBGrid1ColExit(QObject *sender) override;

    static const BillKindLayout *PlanKind(const QString &kind);

protected:
    BillLines LineKind() const override { return BillLines::Plan; }
    std::optional<BillKindLayout> KindLayout(const QString &kind) const override;
    void ApplyKindLayout() override;
    std::vector<BillGridColumn> FixedGridColumns() const override;
    QString QuantityField() const override { return QStringLiteral("FactNumber"); }
    bool NeedsPartner() const override { return false; }
    bool MaxNoAtWorkingShop() const override { return true; }
    bool HasMoneyFields() const override { return false; }
    QString DateMissingMessage() const override { return QStringLiteral("制单日期不能为空！"); }
    QString ClerkMissingMessage() const override { return QStringLiteral("制定人不能为空！"); }
    QString StoredHeadColumn(const QString &column) const override;
    bool CheckNullKind() override;
    void DocketSubmit() override;
    HeaderAssignments HeaderColumns(bool saveAndNew) const override;
    QString HeaderReadColumns() const override;
    void ShowStoredHeader(const platform::db::Row &header) override;
    void ClearStoredHeader() override;
    void KeepReadOnlyFields() override;
    void OpenWareLookup() override;
    void CompleteWareLine() override { AcceptLineWare(); }
    bool GridEditButton(const QString &field) override;

private:
    bool isPurchasePlan() const;
    void buildPlanHead();
    void lookupCategory();
    void lookupLinePartner();
    void lookupLineClerk();
    void pickDate(QLineEdit *edit);
};
