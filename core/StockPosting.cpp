#include "core/StockPosting.h"

#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillKinds.h"
#include "core/BillWareMethods.h"
#include "core/StockCosting.h"
#include "core/StockPostingLedger.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValues.h"

#include <vector>

using platform::DataSet;
using platform::db::Connection;

namespace {

struct RepostingScope
{
    RepostingScope() { Reposting = true; }
    ~RepostingScope() { Reposting = false; }
};

void repostRows(
    LedgerPosting &posting, Connection &db, const QString &table, const QString &condition, const QVariantList &params)
{
    const auto rows = db.select(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY ANo").arg(table, condition), params);
    std::vector<LedgerLine> lines;
    QStringList wares;
    for (const auto &row : rows) {
        lines.push_back(LedgerLineFrom(table, [&](const QString &name) { return row.value(name); }));
        wares << lines.back().wareCode;
    }
    const auto methods = WarePriceMethods(db, wares);
    for (const LedgerLine &line : lines)
        posting.add(line, methods.value(line.wareCode));
}

// The cost the posting gave a line goes back into the line. A value the
// line already holds is left alone: the wares' rows are locked by now, and
// an unchanged line needs neither its events nor a second write.
void writeCost(DataSet &lines, const LedgerLine &line)
{
    if (!line.costedByPosting)
        return;
    const auto set = [&](const char *name, platform::Currency value) {
        platform::Field *field = lines.findField(QString::fromLatin1(name));
        if (field
            && !platform::fieldvalues::sameValue(field->value(), QVariant::fromValue(value), field->type()))
            field->setValue(value);
    };
    // The price first: its change event recomputes the amount, which the
    // posting's own amount then replaces.
    if (line.listType == QLatin1String("TJDBD") || line.listType == QLatin1String("JCHRD")) {
        set("Price", line.price);
        set("PaymentAndTax", line.paymentAndTax);
    }
    set("CostPrice", line.costPrice);
    set("Cost", line.cost);
}

} // namespace

namespace {

// The methods the bill's fills already read (a ware's method no longer
// changes once a bill names it); only a ware they did not name is read.
QHash<QString, WareCostMethod> methodsOfLines(Connection &db, const DataSet &lines, const QStringList &wares)
{
    const QHash<QString, WareCostMethod> &known = BillWareMethods(lines);
    QHash<QString, WareCostMethod> methods;
    QStringList unknown;
    for (const QString &ware : wares) {
        const auto found = known.constFind(ware);
        if (found != known.constEnd())
            methods.insert(ware, *found);
        else
            unknown << ware;
    }
    if (!unknown.isEmpty())
        methods.insert(WarePriceMethods(db, unknown));
    return methods;
}

bool isOpeningBatch(const DataSet &lines)
{
    return lines.tableName().compare(QLatin1String("InitWareBatch"), Qt::CaseInsensitive) == 0;
}

bool postsDraftLines()
{
    return PostSkipFlag && PostForceFlag != 1;
}

} // namespace

int LineIdsToPost(const DataSet &lines)
{
    if (isOpeningBatch(lines) || StockTableName(lines.tableName()).isEmpty() || postsDraftLines())
        return 0;
    return lines.recordCount();
}

struct BillStockPosting::Private
{
    DataSet &lines;
    Connection &db;
    bool opening = false;
    bool storesLinesFirst = true;
    LedgerPosting posting;
    std::vector<int> ids; // of the posted lines, in line order
};

BillStockPosting::BillStockPosting(DataSet &lines, int postDraftFlag, LineIdRange takenIds)
    : d(new Private {
        lines, *lines.connection(), isOpeningBatch(lines), true, { *lines.connection(), LoginRounding() }, {} })
{
    if (d->opening) {
        d->storesLinesFirst = false;
        return;
    }
    Connection &db = d->db;
    const QString table = StockTableName(lines.tableName());
    const bool stock = !table.isEmpty();
    const bool draft = postsDraftLines();
    // Stock is checked and every line costed by post(), under the locks of
    // the wares' rows: the window's check is only the first warning.
    d->posting.setChecks({ true, true, SysOption[6] });
    int posted = 0;
    if (stock && !draft) {
        std::vector<LedgerLine> ledgerLines;
        QStringList wares;
        for (lines.first(); !lines.eof(); lines.next()) {
            ledgerLines.push_back(LedgerLineFrom(table, [&](const QString &name) { return lines.value(name); }));
            wares << ledgerLines.back().wareCode;
        }
        const auto methods = methodsOfLines(db, lines, wares);
        for (const LedgerLine &line : ledgerLines) {
            const WareCostMethod method = methods.value(line.wareCode);
            // Only a moving average is costed from the ledger alone; the
            // other methods read parcels, which stored lines of the bill
            // (or of its other half) could already be.
            if (method != WareCostMethod::MovingAverage)
                d->storesLinesFirst = false;
            d->posting.add(line, method);
        }
        posted = int(ledgerLines.size());
    }
    // Posted lines take consecutive ids, in line order.
    const bool idsTaken = takenIds.first > 0 && takenIds.count == posted;
    int nextId = posted == 0 ? 0 : idsTaken ? takenIds.first : TakeLineIds(db, posted);
    for (lines.first(); !lines.eof(); lines.next()) {
        if (posted > 0) {
            lines.setValue(QStringLiteral("OutNumber"), 0.0);
            lines.setValue(QStringLiteral("Id"), nextId);
            d->ids.push_back(nextId++);
        }
        if (postDraftFlag != 1)
            lines.setValue(QStringLiteral("ListNo"), NewBillNo);
    }
    if (lines.isEditing())
        lines.post();
}

BillStockPosting::~BillStockPosting() = default;

bool BillStockPosting::storesLinesFirst() const
{
    return d->storesLinesFirst;
}

void BillStockPosting::post()
{
    if (d->opening) {
        RebuildLedgerFromOpeningBalances(d->db);
        return;
    }
    if (d->ids.empty())
        return;
    d->posting.apply();
    DataSet &lines = d->lines;
    int index = 0;
    for (lines.first(); !lines.eof(); lines.next(), ++index) {
        writeCost(lines, d->posting.line(index));
        RecordParcelDraws(d->db, d->ids[size_t(index)], d->posting.line(index).draws);
    }
    if (lines.isEditing())
        lines.post();
}

void PostStockLedger(DataSet &lines, int postDraftFlag, LineIdRange takenIds)
{
    platform::db::Transaction transaction(*lines.connection());
    BillStockPosting posting(lines, postDraftFlag, takenIds);
    posting.post();
    transaction.commit();
}

void RepostBillStock(Connection &db, const QString &table, const QString &kind, int number, int unitSign)
{
    const RepostingScope scope;
    if (kind == QLatin1String("JRZJHD") || kind == QLatin1String("JCZXSD") || kind == QLatin1String("WTJSD")
        || kind == QLatin1String("STJSD"))
        return;
    platform::db::Transaction transaction(db);
    LedgerPosting posting(db, LoginRounding());
    // The shop's value comes last, after the kind's.
    const QString bill = QStringLiteral("ListNo = ? AND ListType = ?")
        + (unitSign >= 0 ? QStringLiteral(" AND UnitSign = ?") : QString());
    const QVariantList shop = unitSign >= 0 ? QVariantList { unitSign } : QVariantList {};
    if (kind == QLatin1String("SPCFD") || kind == QLatin1String("SPZZD")) {
        // Each half only where it names the room its goods leave or enter.
        const bool split = kind == QLatin1String("SPCFD");
        const QString outRoom = QStringLiteral(" AND COALESCE(OutStorageCode, '') <> ''");
        const QString inRoom = QStringLiteral(" AND COALESCE(ComeStorageCode, '') <> ''");
        repostRows(posting, db, QStringLiteral("BorrowLoan"), bill + (split ? outRoom : inRoom),
            QVariantList { number, kind + QLatin1Char('A') } + shop);
        repostRows(posting, db, QStringLiteral("BorrowLoan"), bill + (split ? inRoom : outRoom),
            QVariantList { number, kind + QLatin1Char('B') } + shop);
    } else if (const QString stockTable = StockTableName(table); !stockTable.isEmpty()) {
        repostRows(posting, db, stockTable, bill, QVariantList { number, kind } + shop);
    }
    posting.apply();
    transaction.commit();
}

void RepostBillStock(const QString &table, const QString &kind, int number)
{
    RepostBillStock(DM->accountSet(), table, kind, number);
}

void ConfirmFirstPosting()
{
    ConfirmFirstPosting(DM->accountSet());
}

void ConfirmFirstPosting(Connection &db)
{
    // The stored flag, not the login's: another workstation may have posted
    // bills since, and a second rebuild would wipe them from the ledger.
    if (ReadSystemActivated(db))
        return;
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"),
            QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"), QStringLiteral("确定"), QStringLiteral("退出"))
        != 1)
        platform::abortSilently();
    ActivateAccountSet(db);
}
