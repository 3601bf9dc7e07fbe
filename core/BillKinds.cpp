/*
 * Keeps the register of bill kinds and derives from a kind code its name, its table and the way it
 * moves stock. Names and tables come from kKindRows through FindBillKind, but the stock rules come
 * from the code lists in the small predicates below. A new kind therefore needs a row and, if it
 * moves goods, a place in one of those lists. Without the latter it counts as having no stock
 * effect.
 */
#include "core/BillKinds.h"

namespace {

struct KindRow
{
    const char *code;
    const char *name;
    const char *table;
    // Runs from 1 to 56 without gaps in row order; 0 is no row's counter, which lets BillFindKinds
    // use it for a kind it cannot find.
    int docSetId;
    bool listOnly; // named only in the bill lists
};

const KindRow kKindRows[] = {
    {"CGJHD", "采购计划单", "PlanList", 1, false},
    {"XSJHD", "销售计划单", "PlanList", 2, false},
    {"CGDD", "采购订单", "Indent", 3, false},
    {"XSDD", "销售订单", "Indent", 4, false},
    {"JHD", "进货单", "StockFade", 5, false},
    {"XSD", "销售单", "SellFade", 6, false},
    {"JHTHD", "进货退货单", "StockFade", 7, false},
    {"XSTHD", "销售退货单", "SellFade", 8, false},
    {"ZYJHD", "直运采购", "StockFade", 9, false},
    {"ZYXSD", "直运销售", "SellFade", 10, false},
    {"TJDBD", "同价调拨", "BorrowLoan", 11, false},
    {"YJDBD", "异价调拨", "BorrowLoan", 12, false},
    {"SPTJD", "成本调价单", "BorrowLoan", 13, false},
    {"SPCFD", "货品拆分单", "BorrowLoan", 14, false},
    {"SPZZD", "货品组装单", "BorrowLoan", 15, false},
    {"BSD", "报损单", "BorrowLoan", 16, false},
    {"BYD", "报溢单", "BorrowLoan", 17, false},
    {"WTDXD", "委托代销单", "Trust", 18, false},
    {"STDXD", "受托代销单", "Trust", 19, false},
    {"WTDXTHD", "委托代销退回单", "Trust", 20, false},
    {"STDXTHD", "受托代销退回单", "Trust", 21, false},
    {"JRD", "借入单", "BorrowLoan", 22, false},
    {"JCD", "借出单", "BorrowLoan", 23, false},
    {"JRHCD", "借入还出单", "BorrowLoan", 24, false},
    {"JCHRD", "借出还入单", "BorrowLoan", 25, false},
    {"JRZJHD", "借入转进货单", "StockFade", 26, false},
    {"JCZXSD", "借出转销售单", "SellFade", 27, false},
    {"JZD", "捐赠单", "BorrowLoan", 28, false},
    {"SZD", "受赠单", "BorrowLoan", 29, false},
    {"ZYD", "自用单", "BorrowLoan", 30, false},
    {"SKD", "收款单", "Getpayment", 31, false},
    {"FKD", "付款单", "Getpayment", 32, false},
    {"YSD", "预收单", "Getpayment", 33, false},
    {"YFD", "预付单", "Getpayment", 34, false},
    {"YBFYD", "一般费用单", "IncomeCost", 35, false},
    {"XJFYD", "现金费用单", "IncomeCost", 36, false},
    {"QTSRD", "其他收入单", "IncomeCost", 37, false},
    {"DTFYFSD", "待摊费用发生单", "IncomeCost", 38, false},
    {"DTFYTXD", "待摊费用摊销单", "IncomeCost", 39, false},
    {"TXCKZZD", "提现存款转帐单", "IncomeCost", 40, false},
    {"YSZKZJD", "应收帐款增加单", "IncomeCost", 41, false},
    {"YSZKJSD", "应收帐款减少单", "IncomeCost", 42, false},
    {"YFZKZJD", "应付帐款增加单", "IncomeCost", 43, false},
    {"YFZKJSD", "应付帐款减少单", "IncomeCost", 44, false},
    {"ZJZJD", "资金增加单", "IncomeCost", 45, false},
    {"ZJJSD", "资金减少单", "IncomeCost", 46, false},
    {"SRZQCD", "收入转期初单", "IncomeCost", 47, false},
    {"FYZQCD", "费用转期初单", "IncomeCost", 48, false},
    {"WTJSD", "委托结算单", "Trust", 49, false},
    {"STJSD", "受托结算单", "Trust", 50, false},
    {"XJD", "询价单", "Indent", 51, true},
    {"BJD", "报价单", "Indent", 52, true},
    {"QHDJD", "缺货登记单", "BorrowLoan", 53, true},
    {"YHD", "要货单", "BorrowLoan", 54, true},
    {"PHDRD", "配货调入单", "BorrowLoan", 55, true},
    {"PHDCD", "配货调出单", "BorrowLoan", 56, true},
};

// Demands the closing A or B, so "SPCFDA" passes while the bare "SPCFD" and "SPCFDC" do not.
bool isHalfOfTwoPartBill(const QString &code)
{
    return code.size() == 6 && (code.startsWith(QLatin1String("SPCFD")) || code.startsWith(QLatin1String("SPZZD")))
           && (code.endsWith(QLatin1Char('A')) || code.endsWith(QLatin1Char('B')));
}

bool isOneOf(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes) {
        if (code == QLatin1String(c))
            return true;
    }
    return false;
}

// The six lists from here to isOutThenIn share no code, so each kind has one stock effect and the
// order in which they are tested is free. Keep it so when adding a kind.
bool isTradeIn(const QString &code)
{
    return isOneOf(code, {"JHD", "ZYJHD", "STDXD"});
}

// Goods coming back are kept apart from purchases because they re-enter at the line's Cost, not at
// the goods amount less discount.
bool isReturnIn(const QString &code)
{
    return isOneOf(code, {"XSTHD", "WTDXTHD"});
}

bool isTradeOut(const QString &code)
{
    return isOneOf(code, {"JHTHD", "XSD", "ZYXSD", "WTDXD", "STDXTHD"});
}

// The halves of two-part bills lie on opposite sides: a split brings in its B half and an assembly
// its A half. The other halves are in isMovementOut.
bool isMovementIn(const QString &code)
{
    return isOneOf(code, {"BYD", "JRD", "JCHRD", "SZD", "PHDRD", "SPCFDB", "SPZZDA"});
}

bool isMovementOut(const QString &code)
{
    return isOneOf(code, {"BSD", "JCD", "JRHCD", "JZD", "ZYD", "PHDCD", "SPCFDA", "SPZZDB"});
}

// These kinds count on both sides: Cost is taken out and Payment is put in.
bool isOutThenIn(const QString &code)
{
    return isOneOf(code, {"TJDBD", "YJDBD", "SPTJD"});
}

} // namespace

const std::vector<BillKind> &BillKinds()
{
    static const std::vector<BillKind> kinds = [] {
        std::vector<BillKind> list;
        for (const KindRow &row : kKindRows) {
            const QString name = QString::fromUtf8(row.name);
            // The values follow the field order of BillKind. A list-only kind gets an empty name
            // and keeps its text in listName, which is how BillTypeName and the bill list come to
            // differ.
            list.push_back({QString::fromLatin1(row.code), row.listOnly ? QString() : name,
                            QString::fromLatin1(row.table), row.docSetId, name});
        }
        return list;
    }();
    return kinds;
}

// Either half finds its bill's row: "SPZZDB" is cut to "SPZZD", counter 15. The code is compared
// as it stands, with case and blanks, so padded codes should go through BaseKindOf first. Unknown
// codes give nullptr.
const BillKind *FindBillKind(const QString &code)
{
    const QString kindCode = isHalfOfTwoPartBill(code) ? code.left(5) : code;
    for (const BillKind &kind : BillKinds()) {
        if (kind.code == kindCode)
            return &kind;
    }
    return nullptr;
}

QString BillTypeName(const QString &code)
{
    // The bills of two parts are stored as their halves; the bare bill code
    // is never a stored kind.
    if (code == QLatin1String("SPCFD") || code == QLatin1String("SPZZD"))
        return {};
    // Halves get the name of their bill, so "SPCFDA" reads 货品拆分单. "XJD" finds a row too, but its
    // name is empty.
    const BillKind *kind = FindBillKind(code);
    return kind ? kind->name : QString();
}

// Expects the stored code: the bare "SPCFD" is in no list and gives None, while "SPCFDA" gives Out
// and "SPCFDB" gives In.
StockEffect StockEffectOfKind(const QString &code)
{
    if (isTradeIn(code) || isReturnIn(code) || isMovementIn(code))
        return StockEffect::In;
    if (isTradeOut(code) || isMovementOut(code))
        return StockEffect::Out;
    if (isOutThenIn(code))
        return StockEffect::OutThenIn;
    return StockEffect::None;
}

// Gives an amount for exactly the kinds whose effect is In or OutThenIn. A transfer such as
// "TJDBD" answers Payment here and Cost in OutAmountOfKind.
StockAmount InAmountOfKind(const QString &code)
{
    if (isTradeIn(code))
        return StockAmount::GoodsLessAgio;
    if (isReturnIn(code))
        return StockAmount::Cost;
    if (isMovementIn(code) || isOutThenIn(code))
        return StockAmount::Payment;
    return StockAmount::None;
}

// Whatever leaves stock leaves at the line's Cost, whether sold, returned, moved or transferred.
StockAmount OutAmountOfKind(const QString &code)
{
    if (isTradeOut(code) || isMovementOut(code) || isOutThenIn(code))
        return StockAmount::Cost;
    return StockAmount::None;
}

// The same sixteen codes for which OutAmountOfKind answers Cost, written out a second time; a new
// outgoing kind has to be entered in both places.
bool DrawsFromParcel(const QString &code)
{
    return isOneOf(code, {"XSD", "JZD", "BSD", "JCD", "PHDCD", "ZYD", "WTDXD", "JHTHD", "SPTJD", "TJDBD", "YJDBD",
                          "JRHCD", "STDXTHD", "ZYXSD", "SPZZDB", "SPCFDA"});
}

// Ignores case but not blanks, and leaves out the tables of plans, orders and money bills, so
// "Indent" gives an empty text.
QString StockTableName(const QString &table)
{
    for (const char *name : {"StockFade", "SellFade", "Trust", "BorrowLoan"}) {
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name);
    }
    return {};
}

bool IsStockTable(const QString &table)
{
    return !StockTableName(table).isEmpty();
}

// Falls back to listName for the list-only kinds, so "XJD" shows 询价单. The bare "SPCFD" still shows
// nothing, because its row does have a name.
QString QryBillFindListTypeGetText(const QString &code, bool displayText)
{
    if (!displayText)
        return {};
    const QString name = BillTypeName(code);
    if (!name.isEmpty())
        return name;
    const BillKind *kind = FindBillKind(code);
    return kind && kind->name.isEmpty() && kind->code == code ? kind->listName : QString();
}

// Has no such fallback: list-only kinds such as "PHDRD" stay blank in this list.
QString QryStorageListListTypeGetText(const QString &code, bool displayText)
{
    return displayText ? BillTypeName(code) : QString();
}

QString BillLinesTable(BillLines lines)
{
    // There is no default branch, so a compiler can warn when a new enumerator is not handled.
    // Both Join datasets read BorrowLoan, where the rows of SPCFD and SPZZD are kept.
    switch (lines) {
    case BillLines::Indent:
        return QStringLiteral("Indent");
    case BillLines::SellFade:
        return QStringLiteral("SellFade");
    case BillLines::StockFade:
        return QStringLiteral("StockFade");
    case BillLines::Trust:
        return QStringLiteral("Trust");
    case BillLines::BorrowLoan:
    case BillLines::JoinA:
    case BillLines::JoinB:
        return QStringLiteral("BorrowLoan");
    case BillLines::Plan:
        return QStringLiteral("PlanList");
    case BillLines::Getpayment:
        return QStringLiteral("Getpayment");
    case BillLines::IncomeCost:
        return QStringLiteral("IncomeCost");
    }
    return {};
}

// Decided by the table, so JoinA and JoinB count as stock lines through BorrowLoan; Indent, Plan,
// Getpayment and IncomeCost do not.
bool IsStockLines(BillLines lines)
{
    return IsStockTable(BillLinesTable(lines));
}
