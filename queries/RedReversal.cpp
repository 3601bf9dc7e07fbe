#include "queries/RedReversal.h"

#include "core/BillEngine.h"
#include "core/BillKinds.h"
#include "core/StockCosting.h"
#include "core/StockPosting.h"
#include "core/StockPostingLedger.h"

using platform::db::Connection;

namespace {

// Reversals of one account set run one after another on a server.
constexpr qint64 ReversalLockKey = 620122;

struct CopyColumns
{
    const char *negated;
    const char *copied;
};

// What a red copy repeats of each table's rows; ListNo, Docket, RedNo (and
// Id, State, CreateFlag, Lsbz where the table has them) are given anew.
CopyColumns copyColumnsOf(const QString &table)
{
    if (table == QLatin1String("PlanList"))
        return { "PlanNumber, FactNumber, PaymentAndTax",
            "ListType, HappenDate, WareType, PlanDept, PlanClerk, StartDate, EndDate, AddSay, WareCode, Address, "
            "StockNumber, Price, PlanUnit, Clerk, Remark, Lister, Checker, Sign, UnitSign, ListDocPre" };
    if (table == QLatin1String("Indent"))
        return { "Numb, AgioSum, AgioMoney, PaymentForGoods, Tax, PaymentAndTax, CameNumber",
            "ListType, SourceNo, HappenDate, Unit, Dept, Clerk, MoneyType, Rate, AddSay, WareCode, Address, "
            "IncTaxPrice, ExTaxPrice, AgioRate, AgioPrice, TaxRate, CameDate, Remark, ValidDate, Lister, Checker, "
            "Sign, PLSign, UnitSign, ListDocPre, BatchNumb, UsefulLife" };
    if (table == QLatin1String("BorrowLoan"))
        return { "Numb, PaymentAndTax, Cost, OutNumber",
            "ListType, SourceNo, HappenDate, HappenTime, Unit, Dept, Clerk, ComeStorageCode, OutStorageCode, "
            "MoneyType, Rate, AddSay, WareCode, Address, ValidDate, Price, Remark, Lister, Checker, Sign, BatchNo, "
            "PTblName, CostPrice, UnitSign, ListDocPre, BatchNumb, UsefulLife" };
    if (table == QLatin1String("Getpayment"))
        return { "PaymentAndTax",
            "ListType, HappenDate, PayType, SourceNo, Unit, Dept, Clerk, MoneyType, Rate, AddSay, InOutMode, Remark, "
            "Lister, Checker, Sign, UnitSign, ListDocPre" };
    if (table == QLatin1String("IncomeCost"))
        return { "PaymentAndTax, MoneySum",
            "ListType, SourceNo, HappenDate, HappenTime, Unit, Dept, Clerk, MoneyType, Rate, AddSay, Subject, Remark, "
            "Lister, Checker, Sign, InOutCode, UnitSign, ListDocPre" };
    // A collected counter sale's round-off is money of the bill like any
    // other and is taken back with it.
    if (table == QLatin1String("SellFade"))
        return { "Numb, AgioSum, AgioMoney, PaymentForGoods, Tax, PaymentAndTax, MoneySum, Poundage, Cost, OutNumber, "
                 "ZeroMoney",
            "ListType, SourceNo, OtherNo, HappenDate, HappenTime, Unit, Dept, Clerk, StorageCode, MoneyType, Rate, "
            "AddSay, WareCode, Address, ValidDate, IncTaxPrice, ExTaxPrice, AgioRate, AgioPrice, TaxRate, Remark, "
            "Lister, Checker, Sign, PLSign, InOutCode, BatchNo, PTblName, CostPrice, UnitSign, ListDocPre, BatchNumb, "
            "UsefulLife" };
    // StockFade, Trust
    return { "Numb, AgioSum, AgioMoney, PaymentForGoods, Tax, PaymentAndTax, MoneySum, Poundage, Cost, OutNumber",
        "ListType, SourceNo, OtherNo, HappenDate, HappenTime, Unit, Dept, Clerk, StorageCode, MoneyType, Rate, "
        "AddSay, WareCode, Address, ValidDate, IncTaxPrice, ExTaxPrice, AgioRate, AgioPrice, TaxRate, Remark, "
        "Lister, Checker, Sign, PLSign, InOutCode, BatchNo, PTblName, CostPrice, UnitSign, ListDocPre, BatchNumb, "
        "UsefulLife" };
}

bool hasVoucherState(const QString &table)
{
    return table != QLatin1String("PlanList") && table != QLatin1String("Indent");
}

// The INSERT ... SELECT of a red copy; the selected rows' condition is
// appended by the caller.
QString redCopyInsert(const QString &table, bool withLineId)
{
    const CopyColumns columns = copyColumnsOf(table);
    const QStringList negated = QString::fromLatin1(columns.negated).split(QStringLiteral(", "));
    QStringList negatedValues;
    for (const QString &column : negated)
        negatedValues << QStringLiteral("-(") + column + QLatin1Char(')');
    QString targets = QString::fromLatin1(columns.copied) + QStringLiteral(", ") + negated.join(QStringLiteral(", "))
        + QStringLiteral(", ListNo, Docket, RedNo, Lsbz");
    QString values = QString::fromLatin1(columns.copied) + QStringLiteral(", ")
        + negatedValues.join(QStringLiteral(", ")) + QStringLiteral(", ?, ?, ListNo, 1");
    if (hasVoucherState(table)) {
        // The red copy is a bill of its own for the voucher wizard.
        targets += QStringLiteral(", State, CreateFlag");
        values += QStringLiteral(", 0, 0");
    }
    if (withLineId) {
        targets += QStringLiteral(", Id");
        values += QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE 1 = 1").arg(table, targets, values);
}

// The reversed bill's goods go back into the parcels they came from: what
// a line costed from its room's parcels drew, kept under its id; a line that
// names its parcel gets it back through its red copy's posting.
void giveBackParcels(Connection &db, const QString &table, const BillRef &bill)
{
    if (!IsStockTable(table))
        return;
    const SqlCondition rows = BillRowsCondition(bill);
    for (const auto &line : db.select(
             QStringLiteral("SELECT Id FROM %1 WHERE Id > 0").arg(table) + rows.text + QStringLiteral(" ORDER BY Id"),
             rows.values))
        GiveBackParcelDraws(db, line.value(0).toInt());
}

void writeRedCopy(Connection &db, const QString &table, const BillRef &bill, int redNumber, const QString &summary)
{
    const SqlCondition rows = BillRowsCondition(bill);
    if (!IsStockTable(table)) {
        db.exec(redCopyInsert(table, false) + rows.text, QVariantList { redNumber, summary } + rows.values);
        return;
    }
    const auto lines = db.select(QStringLiteral("SELECT ANo, COALESCE(Id, 0) FROM %1 WHERE 1 = 1").arg(table)
            + rows.text + QStringLiteral(" ORDER BY ANo"),
        rows.values);
    // A red line is posted where the line it reverses was: only those take
    // a line id.
    int posted = 0;
    for (const auto &line : lines)
        posted += line.value(1).toInt() > 0 ? 1 : 0;
    int nextId = posted == 0 ? 0 : TakeLineIds(db, posted);
    const QString insert = redCopyInsert(table, true) + QStringLiteral(" AND ANo = ?");
    for (const auto &line : lines)
        db.exec(insert, { redNumber, summary, line.value(1).toInt() > 0 ? nextId++ : 0, line.value(0) });
}

// Whether the red copy has lines the ledger moves (those given a line id).
bool redCopyPosts(Connection &db, const QString &table, const BillRef &bill, int redNumber)
{
    if (!IsStockTable(table))
        return true;
    const SqlCondition rows = BillRowsCondition(BillRef { bill.listType, redNumber, bill.unitSign, bill.table });
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE Id > 0").arg(table) + rows.text, rows.values);
}

void markReversed(Connection &db, const QString &table, const BillRef &bill, int redNumber)
{
    const SqlCondition rows = BillRowsCondition(bill);
    db.exec(QStringLiteral("UPDATE %1 SET RedNo = ?, SendFlag = CASE WHEN SendFlag = 1 THEN 2 ELSE SendFlag END "
                           "WHERE COALESCE(RedNo, 0) = 0")
                .arg(table)
            + rows.text,
        QVariantList { redNumber } + rows.values);
}

} // namespace

std::optional<QString> ReversalRefusal(Connection &db, const BillRef &bill)
{
    const QString table = TableOfKind(bill.listType);
    const SqlCondition rows = BillRowsCondition(bill);
    const auto state = db.select(
        QStringLiteral("SELECT COUNT(*), MAX(COALESCE(RedNo, 0)) FROM %1 WHERE 1 = 1").arg(table) + rows.text,
        rows.values);
    if (state.front().value(0).toInt() == 0)
        return QStringLiteral("本单据已不存在，不能红字反冲！");
    if (state.front().value(1).toInt() != 0)
        return QStringLiteral("本单据已经被冲销，不能被再次冲销！");
    // Goods that came in and have since been drawn by outgoing lines cannot
    // be taken back: their parcels would no longer add up to the room's stock.
    // On a server the bill's rows are locked while they are read, so a sale
    // drawing from them at the same moment is waited for and then seen.
    if (IsStockTable(table)) {
        const auto drawn = db.select(QStringLiteral("SELECT COALESCE(OutNumber, 0) FROM %1 WHERE Id > 0").arg(table)
                + rows.text + (db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
            rows.values);
        for (const auto &row : drawn) {
            if (row.value(0).toDouble() > 0)
                return QStringLiteral("本单据的货品已有出库，不能红字反冲！");
        }
    }
    return std::nullopt;
}

ReversalOutcome ReverseBill(Connection &db, const BillRef &bill, const QString &summary)
{
    const QString table = TableOfKind(bill.listType);
    const QString base = BaseKindOf(bill.listType);
    const BillKind *kind = FindBillKind(base);
    ReversalOutcome outcome;
    if (!kind) {
        outcome.refusal = QStringLiteral("本单据已不存在，不能红字反冲！");
        return outcome;
    }
    platform::db::runRepeatingConflicts(db, [&] {
        outcome = {};
        if (db.isPostgres())
            db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), { ReversalLockKey });
        if (const auto refusal = ReversalRefusal(db, bill)) {
            outcome.refusal = *refusal;
            return;
        }
        outcome.redNumber = TakeBillNumber(db, kind->docSetId);
        writeRedCopy(db, table, bill, outcome.redNumber, summary);
        markReversed(db, table, bill, outcome.redNumber);
        giveBackParcels(db, table, bill);
        if (redCopyPosts(db, table, bill, outcome.redNumber))
            RepostBillStock(db, table, base, outcome.redNumber, bill.unitSign);
    });
    return outcome;
}

void ChangeBillHead(Connection &db, const BillRef &bill, const BillHeadChange &change)
{
    const QString table = TableOfKind(bill.listType);
    const bool plan = table == QLatin1String("PlanList");
    const SqlCondition rows = BillRowsCondition(bill);
    // An emptied text is stored empty, not as no value.
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    QString assignments = QStringLiteral("Docket = ?, AddSay = ?");
    QVariantList values { text(change.docket), text(change.addSay) };
    if (!change.clerkCode.isEmpty()) {
        assignments += plan ? QStringLiteral(", PlanClerk = ?, PlanDept = ?") : QStringLiteral(", Clerk = ?, Dept = ?");
        values << change.clerkCode << change.deptCode;
    }
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE 1 = 1").arg(table, assignments) + rows.text, values + rows.values);
}

QString BillAddSay(Connection &db, const BillRef &bill)
{
    const SqlCondition rows = BillRowsCondition(bill);
    return db
        .scalar(QStringLiteral("SELECT MAX(AddSay) FROM %1 WHERE 1 = 1").arg(TableOfKind(bill.listType)) + rows.text,
            rows.values)
        .toString();
}
