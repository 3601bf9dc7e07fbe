/*
 * Keeps the settings of the income and expense bill kinds in one constant table and checks a bill
 * head against them. A caller finds the row of its kind with IncomeCostKindOf and hands it to
 * IncomeCostHeadFault, which picks its checks by the row's account settings. That check only asks
 * for a source number; whether the number names a usable bill is a separate database question,
 * answered by IsAmortisableBill.
 */
#include "bills/IncomeCostKinds.h"

#include "bills/BillHeadRules.h"
#include "bills/BillSources.h"

namespace {

const QString Cost = QStringLiteral("Cost");
const QString Income = QStringLiteral("Income");
const QString PayWay = QStringLiteral("InOutMode");
const QString CostCode = QStringLiteral("费用编码");
const QString CostName = QStringLiteral("费用名称");
const QString IncomeCode = QStringLiteral("收入编码");
const QString IncomeName = QStringLiteral("收入名称");
const QString Charging = QStringLiteral("收费单位：");
const QString Paying = QStringLiteral("付款单位：");

const std::vector<IncomeCostKind> &kinds()
{
    // Values follow the field order of IncomeCostKind, so a field added in the middle of the
    // struct shifts them. A row that stops early takes the defaults: YSZKZJD ends at its partner
    // label and so has a hidden account and both flags false. The table is built on the first call
    // and never changes, which keeps pointers to its rows valid.
    static const std::vector<IncomeCostKind> table = {
        { QStringLiteral("YBFYD"), QStringLiteral("一般费用单"), 35, 4090105, Cost, CostCode, CostName, Charging,
            AccountBlock::Pays },
        { QStringLiteral("XJFYD"), QStringLiteral("现金费用单"), 36, 4090203, Cost, CostCode, CostName, {},
            AccountBlock::Pays, true, true },
        { QStringLiteral("QTSRD"), QStringLiteral("其他收入单"), 37, 4090106, Income, IncomeCode, IncomeName, Paying,
            AccountBlock::Receives },
        { DeferredExpenseKind, QStringLiteral("待摊费用发生单"), 38, 4090201, PayWay, QStringLiteral("支付方式编码"),
            QStringLiteral("支付方式名称"), {} },
        { AmortisationKind, QStringLiteral("待摊费用摊销单"), 39, 4090202, Cost, CostCode, CostName, {} },
        { QStringLiteral("TXCKZZD"), QStringLiteral("提现存款转帐单"), 40, 4090301, PayWay,
            QStringLiteral("收入帐户编码"), QStringLiteral("收入帐户名称"), {}, AccountBlock::Pays, true },
        { QStringLiteral("YSZKZJD"), QStringLiteral("应收帐款增加单"), 41, 4090401, Income, IncomeCode, IncomeName,
            Paying },
        { QStringLiteral("YSZKJSD"), QStringLiteral("应收帐款减少单"), 42, 4090402, Cost, CostCode, CostName,
            Charging },
        { QStringLiteral("YFZKZJD"), QStringLiteral("应付帐款增加单"), 43, 4090403, Cost, CostCode, CostName,
            Charging },
        { QStringLiteral("YFZKJSD"), QStringLiteral("应付帐款减少单"), 44, 4090404, Income, IncomeCode, IncomeName,
            Paying },
        { QStringLiteral("ZJZJD"), QStringLiteral("资金增加单"), 45, 4090405, Income, IncomeCode, IncomeName, Paying,
            AccountBlock::Receives },
        { QStringLiteral("ZJJSD"), QStringLiteral("资金减少单"), 46, 4090406, Cost, CostCode, CostName, Charging,
            AccountBlock::Pays },
        { QStringLiteral("SRZQCD"), QStringLiteral("收入转期初单"), 47, 4090407, Income, IncomeCode, IncomeName, {} },
        { QStringLiteral("FYZQCD"), QStringLiteral("费用转期初单"), 48, 4090408, Cost, CostCode, CostName, {} },
    };
    return table;
}

} // namespace

// The match is exact, with no trimming. The result points into the table, so the caller must test
// it for null and must not delete it.
const IncomeCostKind *IncomeCostKindOf(const QString &code)
{
    for (const IncomeCostKind &kind : kinds()) {
        if (kind.code == code)
            return &kind;
    }
    return nullptr;
}

QString IncomeCostHeadFault(const IncomeCostKind &kind, const IncomeCostHead &head)
{
    // This must stay ahead of the test for a hidden account: the amortisation row has no account
    // block, so further down the check would never be reached.
    if (kind.code == AmortisationKind && head.sourceNo == 0)
        return QStringLiteral("待摊费用单号不能为空！");
    if (kind.account == AccountBlock::Hidden)
        return {};
    // Where the account is not required, an empty one goes on to AccountAmountFault, which judges
    // it together with the amount.
    if (kind.accountRequired && head.account.trimmed().isEmpty())
        return QStringLiteral("请输入帐户！");
    return AccountAmountFault(head.amount, head.account);
}

bool IsAmortisableBill(platform::db::Connection &db, int unitSign, int number)
{
    // Number 0 is answered without a query. The condition is joined after a closing AND, and the
    // three bound values belong to the three marks written here.
    return number != 0
        && db.exists(QStringLiteral("SELECT 1 FROM IncomeCost WHERE UnitSign = ? AND ListType = ? AND ListNo = ? AND ")
                + FormalBillCondition(),
            { unitSign, DeferredExpenseKind, number });
}
