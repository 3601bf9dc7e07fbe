/*
 * Sets up the line datasets of the bill windows and keeps track of what each one stands for. The
 * constructor gives every line dataset its table, key, lookup fields and events, and records its
 * address in a map, so that event code holding only a dataset can ask BillLinesOf for its kind. A
 * second map holds the stored bill that a dataset's lines will replace on saving. Both maps are
 * keyed by address, so entries must be dropped before a dataset goes away. setConnection moves
 * everything to another account set and clears the state tied to the former one.
 */
#include "core/BillLineDatasets.h"

#include "core/BillWareMethods.h"
#include "core/BillWindow.h"
#include "core/LineEvents.h"
#include "core/UntDm.h"

#include <map>

namespace {

// The constructor, the destructor, setConnection and lineDataSets all loop over this list. A new
// kind must be added here as well as to the switches in lines and OwnerWindow; if it is missing
// here, its dataset is never prepared, moved or closed.
constexpr BillLines kAllLines[] = {BillLines::Indent,     BillLines::SellFade, BillLines::StockFade, BillLines::Trust,
                                   BillLines::BorrowLoan, BillLines::JoinA,    BillLines::JoinB,     BillLines::Plan,
                                   BillLines::Getpayment, BillLines::IncomeCost};

// Every prepared line dataset, whichever holder owns it.
std::map<const platform::DataSet *, BillLines> &preparedLines()
{
    // Built on first use, so it exists whenever the first dataset is prepared, whatever the order
    // of static initialisation.
    static std::map<const platform::DataSet *, BillLines> lines;
    return lines;
}

// Payment and income or expense lines carry a money code instead of a ware, so they get no ware
// lookup fields.
bool hasWare(BillLines lines)
{
    return lines != BillLines::Getpayment && lines != BillLines::IncomeCost;
}

// Gives one dataset its SQL, key, lookup fields and events. The lookup and codes datasets are
// passed on by address and must outlive the line dataset.
void prepare(platform::DataSet &dataset, BillLines which, platform::DataSet &lookup, platform::DataSet &codes)
{
    const QString table = BillLinesTable(which);
    // Opens empty until a window reopens it on its bill.
    dataset.setSql(QStringLiteral("SELECT * FROM %1 WHERE ListNo = -1").arg(table));
    dataset.setTableName(table);
    dataset.setKeyFields({QStringLiteral("ANo")});
    dataset.setAutoFields({QStringLiteral("ANo")});
    dataset.setBatchMode(true);
    if (hasWare(which)) {
        // The arguments are the new field, the line's own column, the source dataset, the source's
        // key and the source column shown. The names can differ: CountUnit below shows the
        // source's Unit.
        dataset.addLookupField(QStringLiteral("WareName"), QStringLiteral("WareCode"), &lookup, QStringLiteral("WareCode"),
                               QStringLiteral("WareName"));
        dataset.addLookupField(QStringLiteral("Standard"), QStringLiteral("WareCode"), &lookup, QStringLiteral("WareCode"),
                               QStringLiteral("Standard"));
        dataset.addLookupField(QStringLiteral("Type"), QStringLiteral("WareCode"), &lookup, QStringLiteral("WareCode"),
                               QStringLiteral("Type"));
        dataset.addLookupField(QStringLiteral("CountUnit"), QStringLiteral("WareCode"), &lookup, QStringLiteral("WareCode"),
                               QStringLiteral("Unit"));
    }
    if (which == BillLines::Getpayment || which == BillLines::IncomeCost) {
        // The two money tables keep the code in different columns, InOutMode and Subject, but both
        // are matched against InOutCode.
        const QString code = which == BillLines::Getpayment ? QStringLiteral("InOutMode") : QStringLiteral("Subject");
        dataset.addLookupField(QStringLiteral("InOutName"), code, &codes, QStringLiteral("InOutCode"),
                               QStringLiteral("InOutName"));
    }
    if (which == BillLines::Plan) {
        dataset.addLookupField(QStringLiteral("MaxNumber"), QStringLiteral("WareCode"), &lookup, QStringLiteral("WareCode"),
                               QStringLiteral("MaxNumber"));
        dataset.addLookupField(QStringLiteral("MinNumber"), QStringLiteral("WareCode"), &lookup, QStringLiteral("WareCode"),
                               QStringLiteral("MinNumber"));
    }
    BindLineEvents(which, dataset);
    // From here on BillLinesOf recognises the dataset by its address.
    preparedLines()[&dataset] = which;
}

std::map<const platform::DataSet *, ReplacedBill> &replacedBills()
{
    // An entry stays until it is overwritten or ForgetReplacedBill removes it, so code that loads
    // other lines into a dataset must see that the old entry goes.
    static std::map<const platform::DataSet *, ReplacedBill> bills;
    return bills;
}

} // namespace

// The two lookup sources are declared first in the class, so they are destroyed last and the line
// datasets never outlive them. Copying is deleted, which also keeps the stored addresses valid.
TBillLineDatasets::TBillLineDatasets()
    : TblLookup(QStringLiteral("TblLookup"))
    , QryLookupIncome(QStringLiteral("QryLookupIncome"))
    , TblIndent(QStringLiteral("TblIndent"))
    , TblSellFade(QStringLiteral("TblSellFade"))
    , TblStockFade(QStringLiteral("TblStockFade"))
    , TblTrust(QStringLiteral("TblTrust"))
    , TblBorrowLoan(QStringLiteral("TblBorrowLoan"))
    , TblPlan(QStringLiteral("TblPlan"))
    , TblIncomeCost(QStringLiteral("TblIncomeCost"))
    , TblGetpayment(QStringLiteral("TblGetpayment"))
    , QryJoinA(QStringLiteral("QryJoinA"))
    , QryJoinB(QStringLiteral("QryJoinB"))
{
    TblLookup.setSql(QStringLiteral("SELECT * FROM WareFile"));
    TblLookup.setTableName(QStringLiteral("WareFile"));
    QryLookupIncome.setSql(QStringLiteral(
        "SELECT InOutType, InOutCode, InOutName, SubjectCode, UsedFlag, StopFlag, ReMark FROM InOutFile"));
    for (BillLines which : kAllLines)
        prepare(lines(which), which, TblLookup, QryLookupIncome);
}

// The members still exist while this body runs, so their addresses can be used as keys. A leftover
// entry would make an unrelated dataset, later created at the same address, pass for a bill line
// dataset.
TBillLineDatasets::~TBillLineDatasets()
{
    for (BillLines which : kAllLines) {
        preparedLines().erase(&lines(which));
        ForgetReplacedBill(lines(which));
    }
}

// The pointers refer to members of this object; the caller must not delete them or keep them
// longer than the object lives.
QList<platform::DataSet *> TBillLineDatasets::lineDataSets()
{
    QList<platform::DataSet *> list;
    for (BillLines which : kAllLines)
        list << &lines(which);
    return list;
}

// Each dataset is closed before its connection changes, and none is reopened here. Replaced bills
// and ware cost methods are forgotten as well, because they describe data of the former account
// set.
void TBillLineDatasets::setConnection(platform::db::Connection *connection)
{
    TblLookup.close();
    TblLookup.setConnection(connection);
    QryLookupIncome.close();
    QryLookupIncome.setConnection(connection);
    for (BillLines which : kAllLines) {
        lines(which).close();
        lines(which).setConnection(connection);
        ForgetReplacedBill(lines(which));
        ForgetBillWareMethods(lines(which));
    }
}

platform::DataSet &TBillLineDatasets::lines(BillLines which)
{
    switch (which) {
    case BillLines::Indent:
        return TblIndent;
    case BillLines::SellFade:
        return TblSellFade;
    case BillLines::StockFade:
        return TblStockFade;
    case BillLines::Trust:
        return TblTrust;
    case BillLines::BorrowLoan:
        return TblBorrowLoan;
    case BillLines::JoinA:
        return QryJoinA;
    case BillLines::JoinB:
        return QryJoinB;
    case BillLines::Plan:
        return TblPlan;
    case BillLines::Getpayment:
        return TblGetpayment;
    case BillLines::IncomeCost:
        return TblIncomeCost;
    }
    // Reached only for a value outside the enumeration; a reference has to be returned in any
    // case.
    return TblSellFade;
}

// Compares addresses only, so a dataset with the same table or SQL that was not prepared here
// gives nullopt.
std::optional<BillLines> BillLinesOf(const platform::DataSet &dataset)
{
    const auto it = preparedLines().find(&dataset);
    if (it == preparedLines().end())
        return std::nullopt;
    return it->second;
}

TBillLineDatasets &BillLineDatasets()
{
    // Decided anew on every call: the static set is created only if the function runs while DM is
    // null. A reference taken before DM is set keeps pointing at the static set, so don't hold on
    // to it across that moment.
    if (DM)
        return *DM;
    // Without the data module (the engine's own tests) the lines live here.
    static TBillLineDatasets datasets;
    return datasets;
}

// The result is null while the window is not open, so check it before use. Both halves of a join
// bill lead to the same window.
IBillWindow *OwnerWindow(BillLines lines)
{
    switch (lines) {
    case BillLines::Indent:
        return FrmIndent;
    case BillLines::SellFade:
        return FrmSellFade;
    case BillLines::StockFade:
        return FrmStockFade;
    case BillLines::Trust:
        return FrmTrust;
    case BillLines::BorrowLoan:
        return FrmBorrowLoan;
    case BillLines::JoinA:
    case BillLines::JoinB:
        return FrmJoin;
    case BillLines::Plan:
        return FrmPlan;
    case BillLines::Getpayment:
        return FrmGetpayment;
    case BillLines::IncomeCost:
        return FrmIncomeCost;
    }
    return nullptr;
}

// Replaces any earlier entry for this dataset, so there is at most one replaced bill per dataset.
void SetReplacedBill(const platform::DataSet &lines, const ReplacedBill &bill)
{
    replacedBills()[&lines] = bill;
}

// Returns a copy, which stays valid after the entry is forgotten.
std::optional<ReplacedBill> ReplacedBillOf(const platform::DataSet &lines)
{
    const auto it = replacedBills().find(&lines);
    if (it == replacedBills().end())
        return std::nullopt;
    return it->second;
}

// Erasing a missing entry does nothing, so this can be called without checking first.
void ForgetReplacedBill(const platform::DataSet &lines)
{
    replacedBills().erase(&lines);
}
