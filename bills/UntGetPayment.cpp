/*
 * Sets up the money bill window for four kinds that differ mainly in direction: SKD and YSD take
 * money in, FKD and YFD pay it out. The base class supplies the window, and these overrides adapt
 * it to the kind in BillListType. receives() is the single test of direction behind the partner
 * label, the item titles and the item lookup, so the three stay in step.
 */
#include "bills/UntGetPayment.h"

#include "bills/CodeNamePair.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const BillKindLayout Kinds[] = {
    { QStringLiteral("SKD"), QStringLiteral("收款单"), 31, 4090101, QStringLiteral("<资金业务>") },
    { QStringLiteral("FKD"), QStringLiteral("付款单"), 32, 4090102, QStringLiteral("<资金业务>") },
    { QStringLiteral("YSD"), QStringLiteral("预收单"), 33, 4090103, QStringLiteral("<资金业务>") },
    { QStringLiteral("YFD"), QStringLiteral("预付单"), 34, 4090104, QStringLiteral("<资金业务>") },
};

} // namespace

TFrmGetpayment::TFrmGetpayment(QWidget *parent)
    : TFrmMoneyBillBase(parent)
{
    setObjectName(QStringLiteral("FrmGetpayment"));
    setWindowTitle(QStringLiteral("收款单"));
    FrmGetpayment = this;
    // The two lookups share key and columns and differ in their titles; ItemLookup picks one by
    // direction.
    KvLookUp8 = NewLookup(
        "KvLookUp8", "支付方式编码表", "InOutCode", "InOutCode,InOutName", "支付方式编码,支付方式名称", "InOutMode");
    KvLookUp9 = NewLookup(
        "KvLookUp9", "收款方式编码表", "InOutCode", "InOutCode,InOutName", "收款方式编码,收款方式名称", "InOutMode");
}

TFrmGetpayment::~TFrmGetpayment()
{
    // The cast compares the pointers as IBillWindow, and the global is cleared only while it still
    // refers to this window.
    if (FrmGetpayment == static_cast<IBillWindow *>(this))
        FrmGetpayment = nullptr;
}

std::optional<BillKindLayout> TFrmGetpayment::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(FindKindLayout(Kinds, kind));
}

// A new incoming kind has to be added here as well as to Kinds, or it would be treated as a
// payment.
bool TFrmGetpayment::receives() const
{
    return BillListType == QLatin1String("SKD") || BillListType == QLatin1String("YSD");
}

void TFrmGetpayment::ApplyKindLayout()
{
    // The label names the other side of the bill: for YSD receives() is true, so the partner is
    // captioned as the paying unit.
    Label2->setText(receives() ? QStringLiteral("付款单位：") : QStringLiteral("收款单位："));
    SetSourceBlockVisible(false);
    SetStoreRoomRowVisible(false);
    SetAccountBlockVisible(false);
    Label17->hide();
    Edit_Poundage->hide();
    Label9->hide();
    Edit_SumNum->hide();
}

std::pair<QString, QString> TFrmGetpayment::ItemTitles() const
{
    if (receives())
        return { QStringLiteral("收入帐户编码"), QStringLiteral("收入帐户名称") };
    return { QStringLiteral("支付方式编码"), QStringLiteral("支付方式名称") };
}

TKvLookUp *TFrmGetpayment::ItemLookup() const
{
    return receives() ? KvLookUp9 : KvLookUp8;
}

// The flag is ignored: the same common columns are saved whether or not a new bill follows.
HeaderAssignments TFrmGetpayment::HeaderColumns(bool) const
{
    return CommonHeaderColumns();
}

QString TFrmGetpayment::HeaderReadColumns() const
{
    return QStringLiteral("SourceNo,PayType,MoneyType,Rate,HappenDate,Unit,Dept,Clerk,Docket,AddSay,Lister,Checker,"
                          "Sign,RedNo,ListDocPre");
}
