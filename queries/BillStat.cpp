/*
 * Builds the SQL, the grid columns and the totals of the bill statistics for one numbered
 * statistics type. StatFamilyOf maps the type to a family, and the family decides the source
 * columns, the grouping and whether a foreign currency form exists. BillStatSelect groups the rows
 * by ware or by income and expense code, then filters and sorts the groups from outside.
 * ReadBillStatTotals sums the same row set without grouping. StatColumns and groupedStatement must
 * name the same columns in the same order, because sorting goes by column position.
 */
#include "queries/BillStat.h"

#include "core/BillFindKinds.h"
#include "core/BillKinds.h"

#include <stdexcept>

namespace {

bool isIn(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// Each title has to end in 数量: StatColumns cuts off those two characters to form the price and
// amount titles. Types without a title of their own, such as 48 and 49, get the bare word, which
// leaves an empty stem and the plain titles 单价 and 金额.
const char16_t *quantityTitle(int type)
{
    switch (type) {
    case 0: return u"采购计划数量";
    case 1: return u"销售计划数量";
    case 2: return u"采购订单数量";
    case 3: return u"销售订单数量";
    case 4: return u"进货数量";
    case 5: return u"销货数量";
    case 6: return u"进货退货数量";
    case 7: return u"销货退货数量";
    case 8: return u"直运采购数量";
    case 9: return u"直运销售数量";
    case 10: return u"同价调拨数量";
    case 11: return u"异价调拨数量";
    case 12: return u"成本调价数量";
    case 13: return u"货品折分数量";
    case 14: return u"货品组装数量";
    case 15: return u"报损数量";
    case 16: return u"报溢数量";
    case 17: return u"委托代销数量";
    case 18: return u"受托代销数量";
    case 19:
    case 20: return u"退回数量";
    case 21: return u"借入数量";
    case 22: return u"借出数量";
    case 23: return u"借入还出数量";
    case 24: return u"借出还入数量";
    case 25: return u"借入转进货数量";
    case 26: return u"借出转销售数量";
    case 27: return u"捐赠数量";
    case 28: return u"受赠数量";
    case 29: return u"自用数量";
    case 50: return u"询价单数量";
    case 51: return u"报价单数量";
    case 52: return u"缺货数量";
    case 53: return u"要货数量";
    case 54: return u"调入数量";
    case 55: return u"调出数量";
    default: return u"数量";
    }
}

// The InOutFile kind of a money type's codes.
QString codeKindOf(int type)
{
    if (isIn(type, {34, 35, 38, 41, 42, 45, 47}))
        return QStringLiteral("Cost");
    if (isIn(type, {36, 40, 43, 44, 46}))
        return QStringLiteral("Income");
    // Reached by 30 to 33 and also by 37 and 39. The result is matched against InOutType, both to
    // look up a code's name and to decide which codes are counted.
    return QStringLiteral("InOutMode");
}

struct MoneyTitles
{
    QString code;
    QString name;
    QString amount; // home; the foreign title puts "外币" before "金额"
};

MoneyTitles moneyTitles(int type)
{
    const QString kind = codeKindOf(type);
    MoneyTitles titles;
    // Has to be tested before the kind, because 30, 32 and 39 are InOutMode types too and would
    // otherwise get the payment method titles.
    if (type == 30 || type == 32 || type == 39) {
        titles.code = QStringLiteral("收入帐户编码");
        titles.name = QStringLiteral("收入帐户名称");
    } else if (kind == QLatin1String("InOutMode")) {
        titles.code = QStringLiteral("支付方式编码");
        titles.name = QStringLiteral("支付方式名称");
    } else if (kind == QLatin1String("Cost")) {
        titles.code = QStringLiteral("费用编码");
        titles.name = QStringLiteral("费用名称");
    } else {
        titles.code = QStringLiteral("收入编码");
        titles.name = QStringLiteral("收入名称");
    }
    // Each amount title ends in 金额, which withForeign relies on.
    switch (type) {
    case 30: titles.amount = QStringLiteral("收款金额"); break;
    case 31: titles.amount = QStringLiteral("付款金额"); break;
    case 32: titles.amount = QStringLiteral("预收金额"); break;
    case 33: titles.amount = QStringLiteral("预付金额"); break;
    case 34: titles.amount = QStringLiteral("一般费用金额"); break;
    case 35: titles.amount = QStringLiteral("现金费用金额"); break;
    case 36: titles.amount = QStringLiteral("其他收入金额"); break;
    default: titles.amount = QStringLiteral("金额"); break;
    }
    return titles;
}

QString withForeign(const QString &title)
{
    QString text = title;
    // Inserts before the last two characters: 收款金额 becomes 收款外币金额, and the bare 金额 becomes 外币金额.
    // The title must therefore have at least two characters.
    return text.insert(text.size() - 2, QStringLiteral("外币"));
}

// The table of the kind's rows, by the one mapping of kinds to tables.
QString statTable(int type)
{
    // Borrowed and lent wares are read from a view that also carries opening entries, so they
    // bypass the mapping of kinds to bill tables.
    if (StatFamilyOf(type) == StatFamily::Lending)
        return QStringLiteral("BorrowLoanSNum");
    const std::optional<QString> table = BillTableNamed(TableOfKind(StatKindLiteral(type)));
    if (!table)
        throw std::logic_error("bill statistics: kind without a bill table");
    return *table;
}

QString quantitySource(StatFamily family)
{
    // An empty result means the family has no quantity; callers test for that before they build a
    // sum.
    switch (family) {
    case StatFamily::Plans: return QStringLiteral("b.FactNumber");
    case StatFamily::ReceiptPayment:
    case StatFamily::IncomeExpense: return {};
    default: return QStringLiteral("b.Numb");
    }
}

QString amountSource(StatFamily family)
{
    // An empty result also removes the price, which is derived from the amount. Plans, valued
    // stock bills and the two money families fall to PaymentAndTax.
    switch (family) {
    case StatFamily::Orders:
    case StatFamily::Purchases:
    case StatFamily::Sales:
    case StatFamily::Consignment: return QStringLiteral("b.PaymentForGoods");
    case StatFamily::StockQuantity:
    case StatFamily::Lending: return {};
    default: return QStringLiteral("b.PaymentAndTax");
    }
}

// The kind's rows as the statistics and the totals both read them.
void addRowSet(const BillStatRequest &request, QString &sql, QVariantList &params, bool withOpening)
{
    // Appends the WHERE clause and its values together, in the same order. Values of placeholders
    // earlier in the text must already be in params, and those of later ones must be added after
    // this call.
    const int type = request.statType;
    const StatFamily family = StatFamilyOf(type);
    // With the opening entries, type 21 also counts BorrowWare rows and type 22 LoanWare rows,
    // next to the bills themselves.
    if (family == StatFamily::Lending && withOpening) {
        sql += QStringLiteral(" WHERE b.ListType IN (?, ?)");
        params << StatKindLiteral(type) << QString::fromLatin1(type == 21 ? "BorrowWare" : "LoanWare");
    } else {
        sql += QStringLiteral(" WHERE b.ListType = ?");
        params << StatKindLiteral(type);
    }
    // Unsaved lines of an open bill window carry Lsbz 0; the view has none.
    if (family != StatFamily::Lending)
        sql += QStringLiteral(" AND b.Lsbz = 1");
    sql += request.where.text;
    params += request.where.values;
    // A drafts value other than these two adds no condition, so formal bills and drafts are then
    // counted together.
    if (request.drafts == DraftState::Formal)
        sql += QStringLiteral(" AND ") + FormalBillsFilter;
    else if (request.drafts == DraftState::Drafts)
        sql += QStringLiteral(" AND (Sign LIKE '%D%')");
}

bool foreignApplies(const BillStatRequest &request)
{
    // Asking for foreign currency in a family without that form is no error; the home currency
    // statement is built instead.
    return request.foreign && HasForeignForm(StatFamilyOf(request.statType));
}

QString priceOf(const QString &amount, const QString &quantity)
{
    // A quantity of zero or NULL is divided as 1, so the price then equals the amount: 120 over 4
    // gives 30, while 50 over 0 gives 50. This avoids a division by zero in the database.
    return amount + QStringLiteral(" / CASE WHEN COALESCE(") + quantity + QStringLiteral(", 0) = 0 THEN 1 ELSE ")
        + quantity + QStringLiteral(" END");
}

StatStatement groupedStatement(const BillStatRequest &request)
{
    const int type = request.statType;
    const StatFamily family = StatFamilyOf(type);
    const bool foreign = foreignApplies(request);
    const QString table = statTable(type);
    QString select;
    QString group;
    QString family_conditions;
    QVariantList selectParams;
    QVariantList familyParams;
    // MIN keeps the subquery to a single value even if a code occurs twice in MoneyFile; the other
    // name lookups below use it for the same reason.
    const QString moneyName = QStringLiteral(
        "(SELECT MIN(m.MoneyName) FROM MoneyFile m WHERE m.MoneyCode = b.MoneyType) AS MoneyName, ");
    if (IsMoneyFamily(family)) {
        const QString code = family == StatFamily::ReceiptPayment ? QStringLiteral("b.InOutMode") : QStringLiteral("b.Subject");
        const QString kind = codeKindOf(type);
        // This placeholder stands in the select list, ahead of those in the WHERE clause, which is
        // why its value is kept apart in selectParams.
        select = code + QStringLiteral(" AS InOutCode, (SELECT MIN(f.InOutName) FROM InOutFile f WHERE f.InOutCode = ")
            + code + QStringLiteral(" AND f.InOutType = ?) AS InOutName, ");
        selectParams << kind;
        if (foreign)
            select += moneyName + QStringLiteral("SUM(b.PaymentAndTax * b.Rate) AS Payment");
        else
            select += QStringLiteral("SUM(b.PaymentAndTax) AS Payment");
        group = code;
        // Leaves out rows whose code belongs to another InOutType; without it they would form
        // groups with no name.
        family_conditions = QStringLiteral(" AND ") + code + QStringLiteral(" IN (SELECT InOutCode FROM InOutFile WHERE InOutType = ?)");
        familyParams << kind;
    } else {
        select = QStringLiteral("b.WareCode, (SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = b.WareCode) AS WareName, ");
        group = QStringLiteral("b.WareCode");
        const QString quantity = QStringLiteral("SUM(") + quantitySource(family) + QLatin1Char(')');
        const QString quantityName = StatQuantityColumn(type);
        // The partner joins the grouping, so a ware borrowed from two partners gives two rows.
        if (family == StatFamily::Lending) {
            select += QStringLiteral("(SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = b.Unit) AS Unit, ");
            group += QStringLiteral(", b.Unit");
        }
        if (foreign)
            select += moneyName;
        select += quantity + QStringLiteral(" AS ") + quantityName;
        const QString source = amountSource(family);
        if (!source.isEmpty()) {
            // Each line at its own rate: the rates of a ware's lines may differ.
            const QString amount = foreign ? QStringLiteral("SUM(") + source + QStringLiteral(" * b.Rate)")
                                           : QStringLiteral("SUM(") + source + QLatin1Char(')');
            // The price is the summed amount over the summed quantity, not an average of line
            // prices. Amounts of 10 at rate 8 and 30 at rate 7 sum to 290, and with a total
            // quantity of 4 the price is 72.5.
            select += QStringLiteral(", ") + priceOf(amount, quantity) + QStringLiteral(" AS Price, ") + amount
                + QStringLiteral(" AS Payment");
        }
    }
    if (foreign) {
        // Lines with no currency or with 'benweibi' are left out of the foreign form. The rest are
        // split by currency, so one ware sold in two currencies shows as two rows.
        family_conditions += QStringLiteral(" AND b.MoneyType IS NOT NULL AND b.MoneyType <> '' AND b.MoneyType <> 'benweibi'");
        group += QStringLiteral(", b.MoneyType");
    }
    StatStatement statement;
    statement.sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + table + QStringLiteral(" b");
    // The order of the values follows the text: select list, row set, family conditions.
    statement.params = selectParams;
    addRowSet(request, statement.sql, statement.params, true);
    statement.sql += family_conditions + QStringLiteral(" GROUP BY ") + group;
    statement.params += familyParams;
    return statement;
}

} // namespace

StatFamily StatFamilyOf(int t)
{
    if (isIn(t, {0, 1}))
        return StatFamily::Plans;
    if (isIn(t, {2, 3, 50, 51}))
        return StatFamily::Orders;
    if (isIn(t, {4, 6, 8, 25}))
        return StatFamily::Purchases;
    if (isIn(t, {5, 7, 9, 26}))
        return StatFamily::Sales;
    if (isIn(t, {17, 18, 19, 20, 48, 49}))
        return StatFamily::Consignment;
    if (isIn(t, {10, 11, 12, 13, 14, 54, 55}))
        return StatFamily::StockValued;
    if (isIn(t, {21, 22}))
        return StatFamily::Lending;
    if (isIn(t, {30, 31, 32, 33}))
        return StatFamily::ReceiptPayment;
    if (t >= 34 && t <= 47)
        return StatFamily::IncomeExpense;
    // Takes 15, 16, 23, 24, 27 to 29, 52 and 53, and also any number not listed above.
    return StatFamily::StockQuantity;
}

QString StatKindLiteral(int statType)
{
    // The assembly is listed by the browser under its other half.
    if (statType == 14)
        return QStringLiteral("SPZZDA");
    const BillFindKind *kind = BillFindKindOfIndex(statType);
    // An unknown type gives an empty string rather than an error here.
    return kind ? kind->listType : QString();
}

bool HasForeignForm(StatFamily family)
{
    switch (family) {
    case StatFamily::Orders:
    case StatFamily::Purchases:
    case StatFamily::Sales:
    case StatFamily::Consignment:
    case StatFamily::ReceiptPayment:
    case StatFamily::IncomeExpense: return true;
    default: return false;
    }
}

bool IsMoneyFamily(StatFamily family)
{
    return family == StatFamily::ReceiptPayment || family == StatFamily::IncomeExpense;
}

QString StatQuantityColumn(int statType)
{
    // Used as the SQL alias and as the grid field, which keeps the two in step.
    return StatFamilyOf(statType) == StatFamily::Plans ? QStringLiteral("FactNum") : QStringLiteral("Num");
}

std::vector<StatColumn> StatColumns(int type, bool foreignAsked)
{
    const StatFamily family = StatFamilyOf(type);
    // The same test as foreignApplies; if the two differed, the grid would expect a MoneyName
    // column that the statement lacks, or the reverse.
    const bool foreign = foreignAsked && HasForeignForm(family);
    std::vector<StatColumn> columns;
    if (IsMoneyFamily(family)) {
        const MoneyTitles titles = moneyTitles(type);
        columns.push_back({QStringLiteral("InOutCode"), titles.code, 104});
        columns.push_back({QStringLiteral("InOutName"), titles.name, 108});
        if (foreign) {
            columns.push_back({QStringLiteral("MoneyName"), QStringLiteral("币种名称"), 155});
            columns.push_back({QStringLiteral("Payment"), withForeign(titles.amount), 165});
        } else {
            columns.push_back(
                {QStringLiteral("Payment"), titles.amount, family == StatFamily::ReceiptPayment ? 268 : 206});
        }
        return columns;
    }
    columns.push_back({QStringLiteral("WareCode"), QStringLiteral("货品编码"), 74});
    columns.push_back({QStringLiteral("WareName"), QStringLiteral("货品名称"), 88});
    const QString quantity = QString::fromUtf16(quantityTitle(type));
    const QString quantityField = StatQuantityColumn(type);
    if (family == StatFamily::Lending) {
        columns.push_back({QStringLiteral("Unit"), type == 21 ? QStringLiteral("借入单位名称") : QStringLiteral("借出单位名称"), 140});
        columns.push_back({quantityField, quantity, 181});
        return columns;
    }
    if (family == StatFamily::StockQuantity) {
        columns.push_back({quantityField, quantity, 301});
        return columns;
    }
    // From 进货数量 the stem is 进货, which gives 进货单价 and 进货金额, or 进货外币单价 and 进货外币金额 in the foreign
    // form.
    const QString stem = quantity.chopped(2);
    const QString price = stem + (foreign ? QStringLiteral("外币单价") : QStringLiteral("单价"));
    const QString amount = stem + (foreign ? QStringLiteral("外币金额") : QStringLiteral("金额"));
    if (foreign) {
        const int priceWidth = family == StatFamily::Orders ? 115 : 105;
        const int amountWidth = family == StatFamily::Orders ? 115 : 100;
        columns.push_back({QStringLiteral("MoneyName"), QStringLiteral("币种名称"), 70});
        columns.push_back({quantityField, quantity, 95});
        columns.push_back({QStringLiteral("Price"), price, priceWidth});
        columns.push_back({QStringLiteral("Payment"), amount, amountWidth});
        return columns;
    }
    // The defaults serve plans, orders, purchases and consignment; sales and valued stock bills
    // replace them.
    int widths[3] = {101, 115, 115};
    if (family == StatFamily::Sales)
        widths[0] = 100, widths[1] = 110, widths[2] = 110;
    else if (family == StatFamily::StockValued)
        widths[0] = 115, widths[1] = 130, widths[2] = 125;
    columns.push_back({quantityField, quantity, widths[0]});
    columns.push_back({QStringLiteral("Price"), price, widths[1]});
    columns.push_back({QStringLiteral("Payment"), amount, widths[2]});
    return columns;
}

StatStatement BillStatSelect(const BillStatRequest &request)
{
    const StatStatement grouped = groupedStatement(request);
    StatStatement statement;
    const int columnCount = int(StatColumns(request.statType, request.foreign).size());
    // ORDER BY takes a position that must exist in the select list, so the request is clamped:
    // with five columns, 0 becomes 1 and 9 becomes 5.
    const int sortColumn = qBound(1, request.sortColumn, columnCount);
    // The group conditions compare the sums the grid shows, so they apply
    // over the grouped rows.
    statement.sql = QStringLiteral("SELECT * FROM (") + grouped.sql + QStringLiteral(") G") + request.having.asWhere()
        + QStringLiteral(" ORDER BY ") + QString::number(sortColumn) + (request.descending ? QStringLiteral(" DESC") : QString());
    // The group conditions come after the inner statement in the text, so their values follow its
    // values.
    statement.params = grouped.params + request.having.values;
    return statement;
}

BillStatTotals ReadBillStatTotals(platform::db::Connection &db, const BillStatRequest &request)
{
    BillStatTotals totals;
    // The sums below run over ungrouped rows and know nothing of the group conditions, and one
    // figure across several currencies would mean little, so the totals stay unset in both cases.
    if (!request.having.isEmpty() || foreignApplies(request))
        return totals;
    const StatFamily family = StatFamilyOf(request.statType);
    const QString quantity = quantitySource(family);
    const QString amount = amountSource(family);
    QStringList columns;
    // A quantity or amount the family lacks is selected as NULL, so the quantity is at index 0 and
    // the amount at index 1 in each case. COALESCE turns the sum of no rows into 0.
    columns << (quantity.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("COALESCE(SUM(%1), 0)").arg(quantity));
    columns << (amount.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("COALESCE(SUM(%1), 0)").arg(amount));
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + statTable(request.statType) + QStringLiteral(" b");
    QVariantList params;
    // The lending totals count the bills only, not the opening entries.
    addRowSet(request, sql, params, false);
    const auto rows = db.select(sql, params);
    if (rows.empty())
        return totals;
    const auto &row = rows.front();
    if (!quantity.isEmpty())
        totals.quantity = row.value(0);
    if (!amount.isEmpty())
        totals.amount = row.value(1);
    if (!quantity.isEmpty() && !amount.isEmpty()) {
        const double q = row.value(0).toDouble();
        // The overall average price, with the same rule for zero as priceOf: an amount of 300 over
        // a quantity of 12 gives 25, and over 0 it gives 300.
        totals.price = row.value(1).toDouble() / (q == 0 ? 1.0 : q);
    }
    return totals;
}
