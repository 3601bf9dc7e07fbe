/*
 * Turns bills into double-entry voucher rows by following the posting rule of their kind.
 * ConvertTickedBills opens a transaction, takes the run lock, selects the bills and passes them
 * one by one to a single BillConverter. For a bill the converter loads the rows, derives a table
 * of named amounts, lets the rule's entries write voucher rows, and compares debit with credit per
 * voucher. Failures travel as RunError and leave the run before the commit.
 */
#include "vouchers/VoucherBuilder.h"

#include "core/BillKinds.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>

#include <map>
#include <stdexcept>

using platform::Currency;
using platform::db::Connection;

namespace {

// Voucher runs of every workstation take turns on this key (PostgreSQL); on
// SQLite the write transaction itself is the lock.
constexpr qint64 VoucherRunLockKey = 0x566f7563686572LL;

// Stops a run. An empty message has a meaning of its own: a voucher did not balance, and
// ConvertTickedBills words that report itself; other texts are appended to the general failure
// message.
struct RunError : std::runtime_error
{
    explicit RunError(const QString &text)
        : std::runtime_error(text.toStdString())
        , message(text)
    {
    }
    QString message;
};

// One stored row of the bill, the same columns whatever its table.
struct BillRow
{
    QString listType, happenDate, docket, dept, clerk, unit, moneyType, inOutCode, ware, storage, come, out, sign, item,
        inOutMode;
    // Kept as QVariant so that they pass to the voucher as stored. They are not negated for a red
    // copy, unlike the amounts below.
    QVariant rate, numb, price;
    Currency paymentForGoods, cost, paymentAndTax, agioSum, moneySum, poundage, change, zeroMoney;
};

// The select list that reads a bill table into BillRow's columns.
QString BillColumns(const QString &table)
{
    // Columns a table lacks are selected as NULL under the shared name, so readRows can fetch by
    // name without knowing the table. AgioSum and ZeroMoney appear just in the last select list;
    // for the other tables the lookup by name finds no column and yields an invalid QVariant.
    const QString common = QStringLiteral("ListType, HappenDate, Docket, Dept, Clerk, Unit, MoneyType, Rate, Sign, "
                                          "RedNo, PaymentAndTax, ");
    if (table == QLatin1String("BorrowLoan"))
        return common
            + QStringLiteral("NULL AS InOutCode, NULL AS MoneySum, NULL AS Poundage, WareCode, "
                             "NULL AS StorageCode, ComeStorageCode, OutStorageCode, Price AS LinePrice, Numb, "
                             "NULL AS PaymentForGoods, Cost, CostPrice, NULL AS Subject, NULL AS InOutMode");
    if (table == QLatin1String("IncomeCost"))
        return common
            + QStringLiteral("InOutCode, MoneySum, NULL AS Poundage, NULL AS WareCode, NULL AS StorageCode, "
                             "NULL AS ComeStorageCode, NULL AS OutStorageCode, NULL AS LinePrice, NULL AS Numb, "
                             "NULL AS PaymentForGoods, NULL AS Cost, NULL AS CostPrice, Subject, "
                             "NULL AS InOutMode");
    if (table == QLatin1String("Getpayment"))
        return common
            + QStringLiteral("NULL AS InOutCode, NULL AS MoneySum, NULL AS Poundage, NULL AS WareCode, "
                             "NULL AS StorageCode, NULL AS ComeStorageCode, NULL AS OutStorageCode, "
                             "NULL AS LinePrice, NULL AS Numb, NULL AS PaymentForGoods, NULL AS Cost, "
                             "NULL AS CostPrice, NULL AS Subject, InOutMode");
    return common
        + QStringLiteral("InOutCode, MoneySum, Poundage, WareCode, StorageCode, NULL AS ComeStorageCode, "
                         "NULL AS OutStorageCode, ExTaxPrice AS LinePrice, Numb, PaymentForGoods, Cost, "
                         "NULL AS CostPrice, NULL AS Subject, NULL AS InOutMode, AgioSum, ")
        + (table == QLatin1String("SellFade") ? QStringLiteral("ZeroMoney") : QStringLiteral("NULL AS ZeroMoney"));
}

QString Text(const QSqlRecord &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toString();
}

// With sign -1 a stored -120 is read as 120, so the rule's entries see a red copy with the same
// signs as an ordinary bill. writeRow turns the amount back.
Currency Money(const QSqlRecord &row, const char *name, int sign)
{
    const Currency value = Currency::fromVariant(row.value(QString::fromLatin1(name)));
    return sign < 0 ? -value : value;
}

// Resolves the column names used by a rule's sumColumn and by its line entries. NetGoods is
// derived: goods of 100 with an agio of 5 give 95. A name not listed here, the empty one included,
// falls through to PaymentAndTax.
Currency LineAmount(const BillRow &row, const QString &name)
{
    if (name == QLatin1String("PaymentForGoods"))
        return row.paymentForGoods;
    if (name == QLatin1String("NetGoods"))
        return row.paymentForGoods - row.agioSum;
    if (name == QLatin1String("Cost"))
        return row.cost;
    if (name == QLatin1String("Change"))
        return row.change;
    return row.paymentAndTax;
}

// One instance serves a whole run: the slot and item subjects are kept from bill to bill, while
// convert replaces the per-bill members. It holds references to the connection, kind, rule and
// context, so these must outlive it, and kind.rule must not be null.
class BillConverter
{
public:
    BillConverter(Connection &db, const VoucherKind &kind, const VoucherRunContext &context)
        : m_db(db)
        , m_kind(kind)
        , m_rule(*kind.rule)
        , m_context(context)
    {
        // Loads the subject assigned to each slot of this kind. If a FlagCode occurs twice, the
        // row read last wins; a slot without a row makes slotSubject return an empty string.
        for (const auto &row : db.select(QStringLiteral("SELECT FlagCode, SubjectCode FROM VoucherSubject "
                                                        "WHERE ListType = ?"),
                 { kind.code }))
            m_slots.insert(row.value(0).toInt(), row.value(1).toString());
    }

    // Writes the bill's vouchers; returns the numbers written.
    QList<int> convert(int listNo);

private:
    Connection &m_db;
    const VoucherKind &m_kind;
    const PostingRule &m_rule;
    const VoucherRunContext &m_context;
    QHash<int, QString> m_slots;
    QHash<QString, QString> m_itemSubjects;

    // Per bill.
    int m_listNo = 0;
    int m_sign = 1; // -1 for a red copy: its amounts are read negated, written negated again
    QList<BillRow> m_rows;
    // Bill-level amounts under the names that entries per bill use in their amount field; filled
    // by readValues.
    QHash<QString, Currency> m_values;
    QString m_paymentSubject;
    int m_firstVoucher = 0;
    // Being ordered by key, the map also makes convert return the voucher numbers in ascending
    // order.
    std::map<int, std::pair<Currency, Currency>> m_sides; // voucher -> (debit, credit)

    void readRows();
    void readValues();
    QString groupAmount(EntryPer group) const;
    QString itemSubject(const QString &type, const QString &code);
    bool applies(const PostingEntry &entry, Currency amount) const;
    QString slotSubject(int slot) const { return m_slots.value(slot); }
    void writeEntry(const PostingEntry &entry);
    void writeRow(const PostingEntry &entry, int voucherNo, const QString &subject, Currency amount, const BillRow &row,
        bool lineRow);
};

void BillConverter::readRows()
{
    m_rows.clear();
    QVariantList values;
    // kindCondition fills values with the parameters of its own placeholders. The list number must
    // be appended afterwards, since its placeholder comes later in the statement.
    const QString kindCondition = m_kind.kindCondition(values);
    values << m_listNo;
    const auto rows = m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND ListNo = ? AND Lsbz = 1 ORDER BY ANo")
                                      .arg(BillColumns(m_kind.table), m_kind.table, kindCondition),
        values);
    // Past this check m_rows has at least one row, which readValues, writeEntry and writeRow rely
    // on when they call front().
    if (rows.empty())
        throw RunError(QStringLiteral("单据没有明细"));
    const int redNo = rows.front().value(QStringLiteral("RedNo")).toInt();
    // A bill counts as a red copy when RedNo names a lower list number: bill 120 with RedNo 95
    // gets -1, while bill 95 with RedNo 120 keeps 1. A null RedNo reads as 0 and also keeps 1.
    m_sign = (redNo != 0 && redNo < m_listNo) ? -1 : 1;
    for (const auto &row : rows) {
        BillRow line;
        line.listType = Text(row, "ListType");
        line.happenDate = Text(row, "HappenDate");
        // Just the first ten characters count, so "2024-03-05 00:00:00" becomes "2024-03-05". An
        // empty or malformed date stops the whole run, because the date goes into the voucher
        // rows.
        if (!QDate::fromString(line.happenDate.left(10), Qt::ISODate).isValid())
            throw RunError(QStringLiteral("日期“%1”无效").arg(line.happenDate));
        line.happenDate = line.happenDate.left(10);
        line.docket = Text(row, "Docket");
        line.dept = Text(row, "Dept");
        line.clerk = Text(row, "Clerk");
        line.unit = Text(row, "Unit");
        line.moneyType = Text(row, "MoneyType");
        line.inOutCode = Text(row, "InOutCode");
        line.ware = Text(row, "WareCode");
        line.storage = Text(row, "StorageCode");
        line.come = Text(row, "ComeStorageCode");
        line.out = Text(row, "OutStorageCode");
        line.sign = Text(row, "Sign");
        line.item = Text(row, "Subject");
        line.inOutMode = Text(row, "InOutMode");
        line.rate = row.value(QStringLiteral("Rate"));
        line.numb = row.value(QStringLiteral("Numb"));
        line.price = row.value(QStringLiteral("LinePrice"));
        line.paymentForGoods = Money(row, "PaymentForGoods", m_sign);
        line.cost = Money(row, "Cost", m_sign);
        line.paymentAndTax = Money(row, "PaymentAndTax", m_sign);
        line.moneySum = Money(row, "MoneySum", m_sign);
        line.poundage = Money(row, "Poundage", m_sign);
        line.agioSum = Money(row, "AgioSum", m_sign);
        line.zeroMoney = Money(row, "ZeroMoney", m_sign);
        const Currency price = Currency::fromVariant(row.value(QStringLiteral("LinePrice")));
        const Currency costPrice = Currency::fromVariant(row.value(QStringLiteral("CostPrice")));
        // Price 12 against cost price 10 for 5 pieces gives 10. A red copy with quantity -5 also
        // gives 10, as m_sign is multiplied in; line.numb itself stays -5.
        line.change = (price - costPrice).multipliedBy(line.numb.toDouble() * m_sign);
        m_rows << line;
    }
}

// Derives the amounts from the rows that readRows loaded, already sign-adjusted. Sums run over the
// lines, totals come from the lines or from a view, and payment, fee and round-off are taken once
// from the first row.
void BillConverter::readValues()
{
    const BillRow &head = m_rows.front();
    Currency total, tax, agio, cost, lineNet, sum, change, groupA, groupB, netOverCost;
    // The halves of an assembly or split weigh what their rows book.
    const QString amountOfA = groupAmount(EntryPer::LineOfGroupA);
    const QString amountOfB = groupAmount(EntryPer::LineOfGroupB);
    for (const BillRow &row : m_rows) {
        netOverCost += row.paymentForGoods - row.agioSum - row.cost;
        sum += LineAmount(row, m_rule.sumColumn);
        change += row.change;
        // In a joined kind a ListType ending in B marks the second half. In other kinds all rows
        // land in group A, so group B stays zero and Bal equals the whole sum.
        if (m_kind.isJoined() && row.listType.endsWith(QLatin1Char('B')))
            groupB += LineAmount(row, amountOfB);
        else
            groupA += LineAmount(row, amountOfA);
    }
    // A view name cannot be bound as a parameter, so it is inserted into the SQL text from this
    // fixed table.
    static const QHash<TotalsSource, QString> views { { TotalsSource::SellSumValue, QStringLiteral("SellSumValue") },
        { TotalsSource::TrustSumValue, QStringLiteral("TrustSumValue") },
        { TotalsSource::StockSumValue, QStringLiteral("StockSumValue") } };
    // With totals from the lines, tax, agio, cost and lineNet keep their zero start values; agio
    // can still receive the round-off further down.
    if (m_rule.totals == TotalsSource::Lines) {
        total = sum;
    } else {
        const QString view = views.value(m_rule.totals);
        const auto rows = m_db.select(
            QStringLiteral("SELECT * FROM %1 WHERE ListType = ? AND ListNo = ?").arg(view), { m_kind.code, m_listNo });
        if (rows.empty())
            throw RunError(QStringLiteral("单据没有合计"));
        const QSqlRecord &row = rows.front();
        total = Money(row, "APayMentAndTax", m_sign);
        tax = Money(row, "ATax", m_sign);
        lineNet = Money(row, "APaymentForGoods", m_sign);
        // The views do not all have to offer this column: indexOf returns -1 when it is missing
        // and the amount stays zero. The same holds for ACost.
        if (row.indexOf(QStringLiteral("AAgioSum")) >= 0)
            agio = Money(row, "AAgioSum", m_sign);
        if (row.indexOf(QStringLiteral("ACost")) >= 0)
            cost = Money(row, "ACost", m_sign);
    }
    const Currency paid = head.moneySum;
    const Currency fee = head.poundage;
    // The counter's round-off is given to the customer (or taken from him)
    // like a discount.
    agio += head.zeroMoney;
    // With total 1000, agio 20 (round-off included) and fee 5, the cases give 1000, 980, 985, 975
    // and 1005 in the order below.
    Currency due = total;
    switch (m_rule.due) {
    case DueAmount::Total:
        break;
    case DueAmount::TotalLessAgio:
        due = total - agio;
        break;
    case DueAmount::TotalLessAgioPlusFee:
        due = total - agio + fee;
        break;
    case DueAmount::TotalLessAgioAndFee:
        due = total - agio - fee;
        break;
    case DueAmount::TotalPlusFee:
        due = total + fee;
        break;
    }
    // The converter is reused, so without this reset a bill that has no payment code would be
    // booked to the previous bill's payment subject.
    m_paymentSubject.clear();
    if (m_rule.usesPayment && !head.inOutCode.isEmpty())
        m_paymentSubject = itemSubject(QStringLiteral("InOutMode"), head.inOutCode);
    const bool paidThrough = !m_paymentSubject.isEmpty();
    // With due 980 and paid 600, Unpaid is 380 and Over -380; PaidOrDue is 600 if a payment
    // subject was found and the full 980 otherwise. Over, CostOverNet and NegBal mirror their
    // partners, so of two entries with a Positive condition on such a pair at most one applies.
    // Tax is kept when the net lines differ from the total, as with 1000 against 1130, and is zero
    // when they are equal.
    const Currency unpaid = due - paid;
    // Tax the lines leave out of their amounts gets a row of its own.
    m_values = { { QStringLiteral("Total"), total }, { QStringLiteral("Tax"), lineNet != total ? tax : Currency() },
        { QStringLiteral("Agio"), agio }, { QStringLiteral("AgioBack"), -agio }, { QStringLiteral("Fee"), fee },
        { QStringLiteral("Cost"), cost }, { QStringLiteral("Paid"), paid },
        { QStringLiteral("PaidOrDue"), paidThrough ? paid : due }, { QStringLiteral("Unpaid"), unpaid },
        { QStringLiteral("Over"), -unpaid }, { QStringLiteral("S"), sum }, { QStringLiteral("D"), change },
        { QStringLiteral("NetOverCost"), netOverCost }, { QStringLiteral("CostOverNet"), -netOverCost },
        { QStringLiteral("Bal"), groupA - groupB }, { QStringLiteral("NegBal"), groupB - groupA } };
}

// Finds which column the group's entries book, by the first entry for that group, so that Bal and
// NegBal measure the gap those entries leave. A rule without such an entry falls back to
// PaymentAndTax.
QString BillConverter::groupAmount(EntryPer group) const
{
    for (const PostingEntry &entry : m_rule.entries) {
        if (entry.per == group)
            return entry.amount;
    }
    return QStringLiteral("PaymentAndTax");
}

// Looks up the subject of an in/out code and remembers it for the rest of the run, an empty result
// included. The type is matched without regard to case but the code exactly, so the key lowers
// just the type; the newline keeps type and code from running together.
QString BillConverter::itemSubject(const QString &type, const QString &code)
{
    const QString key = type.toLower() + QLatin1Char('\n') + code;
    const auto known = m_itemSubjects.constFind(key);
    if (known != m_itemSubjects.constEnd())
        return *known;
    const QString subject = m_db.scalar(QStringLiteral("SELECT SubjectCode FROM InOutFile WHERE LOWER(InOutType) = ? "
                                                       "AND InOutCode = ?"),
                                    { type.toLower(), code })
                                .toString();
    m_itemSubjects.insert(key, subject);
    return subject;
}

// Decides whether an entry writes a row. It sees the amount before writeRow restores the red sign,
// so a red copy's stored -50 arrives as 50 and passes Positive. Always writes a row even for zero,
// and PaidPositive also needs a payment subject.
bool BillConverter::applies(const PostingEntry &entry, Currency amount) const
{
    switch (entry.when) {
    case EntryWhen::Always:
        return true;
    case EntryWhen::Positive:
    case EntryWhen::Taxed:
        return amount > Currency();
    case EntryWhen::PaidPositive:
        return !m_paymentSubject.isEmpty() && amount > Currency();
    case EntryWhen::NonZero:
        return amount != Currency();
    }
    return false;
}

// For the two conditional cases the amount's sign picks the store: with ComeWhenPositive, 10 gives
// the come store and -10 the out store. Zero is treated like a negative amount.
QString StoreOf(EntryStore store, const BillRow &row, Currency amount)
{
    switch (store) {
    case EntryStore::None:
        return {};
    case EntryStore::Storage:
        return row.storage;
    case EntryStore::Come:
        return row.come;
    case EntryStore::Out:
        return row.out;
    case EntryStore::ComeWhenPositive:
        return amount > Currency() ? row.come : row.out;
    case EntryStore::OutWhenPositive:
        return amount > Currency() ? row.out : row.come;
    }
    return {};
}

// An entry per bill writes at most one row, from the named amounts; a name missing from m_values
// counts as a zero amount. The other entries write one row for each bill line that fits their
// group and condition.
void BillConverter::writeEntry(const PostingEntry &entry)
{
    const BillRow &head = m_rows.front();
    if (entry.per == EntryPer::Bill) {
        const Currency amount = m_values.value(entry.amount);
        if (!applies(entry, amount))
            return;
        // The payment subject found for the bill takes precedence; without one the entry falls
        // back to its slot.
        const QString subject = entry.subject == EntrySubject::PaymentOrSlot && !m_paymentSubject.isEmpty()
            ? m_paymentSubject
            : slotSubject(entry.slot);
        writeRow(entry, m_firstVoucher + entry.voucherOffset, subject, amount, head, false);
        return;
    }
    int index = -1;
    for (const BillRow &row : m_rows) {
        ++index;
        const bool groupB = m_kind.isJoined() && row.listType.endsWith(QLatin1Char('B'));
        if ((entry.per == EntryPer::LineOfGroupA && groupB) || (entry.per == EntryPer::LineOfGroupB && !groupB))
            continue;
        const Currency amount = LineAmount(row, entry.amount);
        if (!applies(entry, amount))
            continue;
        QString subject;
        switch (entry.subject) {
        case EntrySubject::LineItem:
            subject = itemSubject(m_rule.itemType, row.item);
            break;
        case EntrySubject::LinePayment:
            subject = itemSubject(QStringLiteral("InOutMode"), row.inOutMode);
            break;
        default:
            // A non-zero slotWhenNegative redirects negative amounts to another subject; 0 means
            // that there is no alternative.
            subject = slotSubject(entry.slotWhenNegative && amount < Currency() ? entry.slotWhenNegative : entry.slot);
        }
        const int voucher = m_firstVoucher + (entry.per == EntryPer::PerLineVoucher ? index : entry.voucherOffset);
        writeRow(entry, voucher, subject, amount, row, true);
    }
}

void BillConverter::writeRow(
    const PostingEntry &entry, int voucherNo, const QString &subject, Currency amount, const BillRow &row, bool lineRow)
{
    // The order of these steps matters. The store is chosen while the amount still has its sign,
    // then writesSize drops the sign, then a red copy is negated. A change of -30 on a red copy
    // thus selects the store by -30, becomes 30 and is written as -30.
    const QString store = StoreOf(entry.store, row, amount);
    if (entry.writesSize && amount < Currency())
        amount = -amount;
    amount = m_sign < 0 ? -amount : amount;
    // A voucher number seen for the first time starts with both sides at zero. The final amount is
    // added, so the balance check covers what is really written.
    auto &[debit, credit] = m_sides[voucherNo];
    (entry.side == EntrySide::Debit ? debit : credit) += amount;

    QString summary = entry.summary == EntrySummary::CostCarryOver ? QStringLiteral("结转销售成本")
        : entry.summary == EntrySummary::LineDocket && lineRow     ? row.docket
                                                                   : m_rows.front().docket;
    const BillRow &head = m_rows.front();
    // The entry's own type overrides the rule's. If both are empty, InOutType and InOutCode are
    // both left without a value.
    const QString inOutType = entry.inOutType.isEmpty() ? m_rule.inOutType : entry.inOutType;
    const QVariant none;
    // A row for the whole bill is written from the first line, whose ware, price and quantity
    // would describe that line alone, so these columns are filled for line rows only.
    const bool ware = lineRow && m_rule.linesCarryWare;
    // Values are bound by position and must follow the column list. Year and month come from the
    // run's context, not from the bill's date. The side not booked stays null, which is why the
    // reading queries wrap the amounts in COALESCE.
    m_db.exec(QStringLiteral("INSERT INTO Voucher (ListType, ListNo, VoucherNo, AYear, AMonth, ADate, Summary, "
                             "SubjectCode, DebitMoney, CreditMoney, Lister, MoneyCode, ExchRate, InOutType, InOutCode, "
                             "DeptCode, CorpCode, PersonnelCode, WareCode, APrice, ANumber, StoreRoomCode, ATableName) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { m_kind.code, m_listNo, voucherNo, m_context.year, m_context.month, lineRow ? row.happenDate : head.happenDate,
            summary, subject, entry.side == EntrySide::Debit ? amount.toVariant() : none,
            entry.side == EntrySide::Credit ? amount.toVariant() : none, m_context.lister,
            m_rule.writesMoney ? QVariant(row.moneyType) : none, m_rule.writesMoney ? row.rate : none,
            inOutType.isEmpty() ? none : QVariant(inOutType),
            inOutType.isEmpty() ? none : QVariant(lineRow ? row.inOutCode : head.inOutCode),
            m_rule.writesDeptClerk ? QVariant(row.dept) : none, m_rule.writesCorp ? QVariant(row.unit) : none,
            m_rule.writesDeptClerk ? QVariant(row.clerk) : none, ware ? QVariant(row.ware) : none,
            ware ? row.price : none, ware ? row.numb : none, store.isEmpty() ? none : QVariant(store), m_kind.tag });
}

// The steps depend on each other: readRows sets the rows and the sign, readValues computes from
// them, and the entries use both. The first number is fetched anew for each bill, so it follows
// the rows just inserted for the bill before. When no entry applies, the list returned is empty.
QList<int> BillConverter::convert(int listNo)
{
    m_listNo = listNo;
    m_sides.clear();
    readRows();
    readValues();
    m_firstVoucher = NextVoucherNo(m_db);
    for (const PostingEntry &entry : m_rule.entries)
        writeEntry(entry);
    QList<int> written;
    for (const auto &[voucher, sides] : m_sides) {
        // Compared exactly, without tolerance: a difference of one smallest unit fails the run.
        if (sides.first != sides.second)
            throw RunError({}); // reported by the caller with the bill
        written << voucher;
    }
    return written;
}

// The advisory lock lasts until the transaction ends, so this must be called inside one, and
// before bills are selected or numbers chosen. Otherwise two runs could pick the same bills or
// numbers.
void LockVoucherRuns(Connection &db)
{
    if (db.isPostgres())
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), { VoucherRunLockKey });
}

// Pads the number to ten digits, so 123 is shown as 0000000123 after the kind's name.
QString BillText(const VoucherKind &kind, int listNo)
{
    return kind.name + QString::number(listNo).rightJustified(10, QLatin1Char('0'));
}

} // namespace

// Reserves nothing: until a row with the number is inserted, another call returns the same one.
// The converter therefore calls it under the run lock.
int NextVoucherNo(Connection &db)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(VoucherNo), 0) FROM Voucher")).toInt() + 1;
}

VoucherRunOutcome ConvertTickedBills(Connection &db, const VoucherKind &kind, const VoucherRunContext &context)
{
    VoucherRunOutcome outcome;
    // Declared outside the try block so that the handlers can name the bill being worked on. It is
    // still 0 if the run fails before the first bill.
    int current = 0;
    try {
        platform::db::Transaction transaction(db);
        LockVoucherRuns(db);
        QVariantList values;
        const QString kindCondition = kind.kindCondition(values);
        // DISTINCT is needed because a bill has one row per line in its table.
        const auto bills = db.select(QStringLiteral("SELECT DISTINCT ListNo FROM %1 WHERE %2 AND CreateFlag <> 1 "
                                                    "AND State = 1 AND Lsbz = 1 AND %3 ORDER BY ListNo")
                                         .arg(kind.table, kindCondition, FormalBillsFilter),
            values);
        BillConverter converter(db, kind, context);
        for (const auto &bill : bills) {
            current = bill.value(0).toInt();
            try {
                outcome.voucherNos += converter.convert(current);
            } catch (const RunError &error) {
                // A RunError with text is passed on to the outer handler; the empty one is
                // reported here as an imbalance. Assigning a new outcome drops the bills and
                // numbers collected so far, and returning skips the commit.
                if (!error.message.isEmpty())
                    throw;
                outcome = { false, QStringLiteral("凭证借贷不平衡：") + BillText(kind, current), {}, {} };
                return outcome;
            }
            // The condition is built again because this statement needs a parameter list of its
            // own, ending with the bill's number. The update does not filter on Lsbz, so it flags
            // all rows of the bill.
            QVariantList mark;
            const QString markCondition = kind.kindCondition(mark);
            mark << current;
            db.exec(
                QStringLiteral("UPDATE %1 SET CreateFlag = 1 WHERE %2 AND ListNo = ?").arg(kind.table, markCondition),
                mark);
            outcome.convertedBills << current;
        }
        transaction.commit();
    } catch (const RunError &error) {
        // RunError derives from std::exception, so its handler has to come first; it uses the
        // QString message directly instead of converting what() back.
        return { false,
            QStringLiteral("生成凭证失败：") + BillText(kind, current) + QStringLiteral("，") + error.message, {}, {} };
    } catch (const std::exception &error) {
        return { false,
            QStringLiteral("生成凭证失败：") + BillText(kind, current) + QStringLiteral("，")
                + QString::fromUtf8(error.what()),
            {}, {} };
    }
    return outcome;
}
