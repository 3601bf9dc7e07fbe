/*
 * Works out what a bill line takes over from a ware and returns it as a list of assignments,
 * leaving it to the caller to apply them. WareCodeFill reads the ware, settles whether the
 * quantity is reset or the code cleared, adds the common fields and passes on to the Filler method
 * for the line type. That method picks the rates and the price: from the source bill, an earlier
 * line, the recent stock price or the ware itself. The order of the assignments is part of the
 * result.
 */
#include "core/PriceFill.h"

using platform::Currency;
using platform::db::Connection;

namespace {

// Values stay raw variants so that a null can be told from a stored 0; several fill rules treat
// the two differently.
struct WareRow
{
    QVariant priceMethod;
    QVariant agioRate;
    QVariant home;
    QVariant buyPrice;
    QVariant tradePrice;
    QVariant usefulLife;
    QVariant cess;
};

// The columns are read by position, so the SELECT list and the WareRow members must keep the same
// order.
std::optional<WareRow> readWare(Connection &db, const QString &code)
{
    const auto rows = db.select(QStringLiteral("SELECT PriceMethod, AgioRate, Home, BuyPrice, TradePrice, UsefulLife, Cess "
                                               "FROM WareFile WHERE WareCode = ?"),
                                {code});
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    return WareRow{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)};
}

QVariant moneyValue(Currency value)
{
    return QVariant::fromValue(value);
}

// Appends to the WareFill it is given. It keeps references to the connection, the context and the
// fill, so it must not outlive them; the code is copied.
class Filler
{
public:
    Filler(Connection &db, const WareFillContext &context, const QString &code, WareFill &fill)
        : m_db(db), m_c(context), m_code(code), m_fill(fill)
    {
    }

    // Adds at the end and never replaces, so a field set twice appears twice in the list.
    void set(const char *field, const QVariant &value) { m_fill.assignments.emplace_back(QString::fromLatin1(field), value); }
    void setMoney(const char *field, Currency value) { set(field, moneyValue(value)); }
    Currency m(const QVariant &value) const { return RoundMoney(Currency::fromVariant(value), m_c.rounding); }

    bool kindIs(std::initializer_list<const char *> kinds) const
    {
        for (const char *k : kinds) {
            if (m_c.billKind == QLatin1String(k))
                return true;
        }
        return false;
    }
    // Grid format "4" starts a line with price 0. A source number takes precedence over it in
    // sellFade, stockFade and trust, while indent does not look at the source and borrowLoan does
    // not look at the format.
    bool taxFromAmount() const { return m_c.billSign == QLatin1String("4"); }
    bool hasSource() const { return !m_c.sourceNo.trimmed().isEmpty(); }

    // The price of the same ware on the source bill; a bill without that ware
    // gives no price.
    void sourcePrice(const char *table, const char *kind)
    {
        const auto price = SourceBillPrice(m_db, QString::fromLatin1(table), QString::fromLatin1(kind), m_c.sourceNo,
                                           m_c.unitSign, m_code);
        // Without a price no assignment is made, so the line keeps the ExTaxPrice it had. A price
        // found is passed on as stored, without RoundMoney.
        if (price)
            setMoney("ExTaxPrice", *price);
    }

    // ExTaxPrice of the branch's newest formal line of the ware, other than
    // the return kind; 0 when there is none.
    Currency lastPrice(const char *table, const char *returnKind) const
    {
        // COALESCE makes a null Sign count as empty, so such lines are left out, as are those
        // whose Sign contains D. The '%D%' pattern survives arg(), which replaces only a %
        // followed by a number.
        const QVariant price = m_db.scalar(
            QStringLiteral("SELECT ExTaxPrice FROM %1 WHERE UnitSign = ? AND WareCode = ? AND ListType <> ? "
                           "AND COALESCE(Sign, '') <> '' AND Sign NOT LIKE '%D%' ORDER BY Id DESC LIMIT 1")
                .arg(QLatin1String(table)),
            {m_c.unitSign, m_code, QString::fromLatin1(returnKind)});
        return m(price);
    }

    // Always writes both rates, a null one as 0, so rates left over from a previous ware are
    // overwritten.
    void orderRates(const WareRow &ware)
    {
        set("AgioRate", ware.agioRate.isNull() ? 0.0 : ware.agioRate.toDouble());
        set("TaxRate", ware.cess.isNull() ? 0.0 : ware.cess.toDouble());
    }

    // Unlike orderRates, a null rate is skipped and the line keeps its own.
    void ratesWhenKnown(const WareRow &ware)
    {
        if (!ware.agioRate.isNull())
            set("AgioRate", ware.agioRate.toDouble());
        if (!ware.cess.isNull())
            set("TaxRate", ware.cess.toDouble());
    }

    // Kinds outside the two lists get their rates but no price, unless the grid format sets it to
    // 0.
    void indent(const WareRow &ware)
    {
        orderRates(ware);
        if (taxFromAmount())
            setMoney("ExTaxPrice", {});
        else if (kindIs({"CGDD", "XJD"}))
            setMoney("ExTaxPrice", m(ware.buyPrice));
        else if (kindIs({"XSDD", "BJD"}))
            setMoney("ExTaxPrice", m(ware.tradePrice));
    }

    // A source number decides first, then the grid format, then the last-price switch. An XSD with
    // a source captioned 报价单 looks for a BJD in Indent, with another caption for an XSDD. A kind
    // not listed under the source branch gets no price even though a source number is present.
    void sellFade(const WareRow &ware)
    {
        if (hasSource()) {
            if (kindIs({"XSTHD"}))
                sourcePrice("SellFade", "XSD");
            else if (kindIs({"XSD"}))
                sourcePrice("Indent", m_c.sourceKindCaption == QStringLiteral("报价单") ? "BJD" : "XSDD");
            else if (kindIs({"ZYXSD"}))
                sourcePrice("StockFade", "ZYJHD");
        } else if (taxFromAmount()) {
            setMoney("ExTaxPrice", {});
        } else {
            setMoney("ExTaxPrice", m_c.lastSalePrice ? lastPrice("SellFade", "XSTHD") : m(ware.tradePrice));
        }
        ratesWhenKnown(ware);
    }

    // Same precedence as sellFade, but on the purchase side: the default is the ware's BuyPrice,
    // the last price comes from StockFade without JHTHD lines, and null rates become 0.
    void stockFade(const WareRow &ware)
    {
        orderRates(ware);
        if (hasSource()) {
            if (kindIs({"JHTHD"}))
                sourcePrice("StockFade", "JHD");
            else if (kindIs({"JHD", "ZYJHD"}))
                sourcePrice("Indent", m_c.sourceKindCaption == QStringLiteral("询价单") ? "XJD" : "CGDD");
        } else if (taxFromAmount()) {
            setMoney("ExTaxPrice", {});
        } else {
            setMoney("ExTaxPrice", m_c.lastPurchasePrice ? lastPrice("StockFade", "JHTHD") : m(ware.buyPrice));
        }
    }

    // With a source number, kinds outside the two pairs get no price. Without one, the price is
    // the ware's TradePrice, or 0 in grid format "4".
    void trust(const WareRow &ware)
    {
        if (hasSource()) {
            if (kindIs({"WTJSD", "WTDXTHD"}))
                sourcePrice("Trust", "WTDXD");
            else if (kindIs({"STJSD", "STDXTHD"}))
                sourcePrice("Trust", "STDXD");
        } else {
            setMoney("ExTaxPrice", taxFromAmount() ? Currency() : m(ware.tradePrice));
        }
        ratesWhenKnown(ware);
    }

    // Fills Price, not ExTaxPrice. The first kind group uses the recent stock price only when
    // lastPurchasePrice is on, the second always, and other kinds take BuyPrice.
    void borrowLoan(const WareRow &ware)
    {
        const bool recentPriceKinds = kindIs({"JRD", "BYD", "SZD", "JCHRD"});
        const bool alwaysRecent = kindIs({"TJDBD", "YJDBD", "SPTJD"});
        if (!recentPriceKinds && !alwaysRecent) {
            setMoney("Price", m(ware.buyPrice));
            return;
        }
        if (recentPriceKinds && !m_c.lastPurchasePrice) {
            // With the switch off, JCHRD is left without a price assignment; the other three take
            // BuyPrice.
            if (!kindIs({"JCHRD"}))
                setMoney("Price", m(ware.buyPrice));
            return;
        }
        const Currency recent =
            Currency::fromVariant(m_db.scalar(QStringLiteral("SELECT NearStockPrice FROM NearStockPrice WHERE WareCode = ?"),
                                              {m_code}));
        // No recent price on record and a recorded 0 are treated alike: BuyPrice goes into Price
        // and CostPrice is not assigned.
        if (recent.isZero()) {
            setMoney("Price", m(ware.buyPrice));
            return;
        }
        // TJDBD is in both lists. With a recent price of 3.20 it gets Price 3.20 and, unless the
        // ware is parcel-priced, CostPrice 3.20 too; SPTJD and YJDBD get the CostPrice alone, JRD
        // the Price alone.
        if (kindIs({"JRD", "BYD", "SZD", "JCHRD", "TJDBD"}))
            setMoney("Price", RoundMoney(recent, m_c.rounding));
        // A parcel-priced ware carries the cost of the parcel it is drawn from.
        if (kindIs({ "SPTJD", "YJDBD", "TJDBD" })
            && WareCostMethodOf(ware.priceMethod.toString()) != WareCostMethod::Parcel)
            setMoney("CostPrice", RoundMoney(recent, m_c.rounding));
    }

private:
    Connection &m_db;
    const WareFillContext &m_c;
    QString m_code;
    WareFill &m_fill;
};

// Decides whether the window is told the ware's cost method; for the other line types priceMethod
// stays empty.
bool carriesCost(BillLines lines)
{
    return lines != BillLines::Indent && lines != BillLines::Plan;
}

} // namespace

std::optional<Currency> SourceBillPrice(Connection &db, const QString &table, const QString &sourceKind,
                                        const QString &sourceNo, int unitSign, const QString &wareCode)
{
    // The bill number is compared as an integer: " 0012 " finds bill 12, while an empty text or
    // "A12" ends here without a query.
    bool isNumber = false;
    const int number = sourceNo.trimmed().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // Table and filters go into the text in a single arg() call, so a % inside a filter is not
    // taken for a marker. If the ware stands on several lines, the one with the lowest ANo gives
    // the price.
    const auto rows = db.select(QStringLiteral("SELECT ExTaxPrice FROM %1 WHERE UnitSign = ? AND ListType = ? AND ListNo = ? "
                                               "AND WareCode = ? AND %2 AND %3 ORDER BY ANo")
                                    .arg(table, NotReversedFilter, FormalBillsFilter),
                                {unitSign, sourceKind, number, wareCode});
    if (rows.empty())
        return std::nullopt;
    return Currency::fromVariant(rows.front().value(0));
}

WareFill WareCodeFill(Connection &db, const WareFillContext &context, const QString &wareCode)
{
    WareFill fill;
    const BillLines lines = context.lines;
    const QString code = wareCode.isNull() ? QStringLiteral("") : wareCode;
    Filler filler(db, context, code, fill);
    if (lines == BillLines::Plan) {
        // Plans take what they find, also for a cleared code.
        const auto ware = code.isEmpty() ? std::nullopt : readWare(db, code);
        filler.set("Address", ware ? ware->home : QVariant(QStringLiteral("")));
        filler.setMoney("Price", ware ? filler.m(ware->buyPrice) : Currency());
        return fill;
    }
    // Set before the empty-code return, so clearing a code resets the quantity as well. BorrowLoan
    // is held back here and resets only once a usable ware was found; Indent never resets.
    fill.resetQuantity = lines != BillLines::Indent && lines != BillLines::BorrowLoan;
    if (code.isEmpty())
        return fill;
    const auto ware = readWare(db, code);
    if (!ware || ware->buyPrice.isNull()) {
        // No such ware, or a category: the line loses the code.
        fill.clearCode = true;
        return fill;
    }
    if (lines == BillLines::BorrowLoan)
        fill.resetQuantity = true;
    if (carriesCost(lines))
        fill.priceMethod = WareCostMethodOf(ware->priceMethod.toString());
    // On SellFade and Trust lines a ware without Home leaves the line's address alone; on the
    // others the null is assigned.
    const bool addressOnlyWhenKnown = lines == BillLines::SellFade || lines == BillLines::Trust;
    if (!addressOnlyWhenKnown || !ware->home.isNull())
        filler.set("Address", ware->home);
    filler.set("UsefulLife", ware->usefulLife.isNull() ? 0.0 : ware->usefulLife.toDouble());
    filler.set("ValidDate", context.today);
    switch (lines) {
    case BillLines::Indent:
        filler.indent(*ware);
        break;
    case BillLines::SellFade:
        filler.sellFade(*ware);
        break;
    case BillLines::StockFade:
        filler.stockFade(*ware);
        break;
    case BillLines::Trust:
        filler.trust(*ware);
        break;
    case BillLines::BorrowLoan:
        filler.borrowLoan(*ware);
        break;
    case BillLines::JoinA:
    case BillLines::JoinB:
        filler.setMoney("Price", filler.m(ware->buyPrice));
        break;
    // Plan has returned earlier, and the other two take just the common fields set above.
    case BillLines::Plan:
    case BillLines::Getpayment:
    case BillLines::IncomeCost:
        break;
    }
    return fill;
}
