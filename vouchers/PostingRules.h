#pragma once

#include <QList>
#include <QString>

// A posting rule is data: the rows a bill of a kind turns into, in order.
// The builder (VoucherBuilder) interprets it; kinds with the same rule share
// one table.

enum class EntrySide { Debit, Credit };

// Where a row's subject comes from.
enum class EntrySubject {
    Slot, // the kind's slot
    PaymentOrSlot, // the subject of the bill's payment way; the slot when it has none
    LineItem, // the subject of the line's income or expense item (or payment way)
    LinePayment, // the subject of the line's own payment way
};

// One row per bill, or one row per line of the bill (or of one of the two
// groups of an assembly or split); PerLineVoucher gives every line a voucher
// of its own.
enum class EntryPer { Bill, Line, LineOfGroupA, LineOfGroupB, PerLineVoucher };

// When a row is written, judged on its amount.
enum class EntryWhen {
    Always,
    Positive, // the amount is above 0
    PaidPositive, // the bill's payment way has a subject and the amount is above 0
    NonZero,
    Taxed, // tax above 0 that the lines leave out of their amounts
};

enum class EntrySummary { Docket, LineDocket, CostCarryOver };

// The store room a row names.
enum class EntryStore { None, Storage, Come, Out, ComeWhenPositive, OutWhenPositive };

struct PostingEntry
{
    EntrySide side;
    EntrySubject subject;
    int slot; // slot number for Slot and PaymentOrSlot
    EntryPer per;
    QString amount; // a bill value (BillValues) or a line value (LineValues)
    EntryWhen when = EntryWhen::Always;
    int voucherOffset = 0; // 0 voucher N, 1 voucher N + 1
    EntrySummary summary = EntrySummary::Docket;
    EntryStore store = EntryStore::None;
    int slotWhenNegative = 0; // a negative amount goes to this slot instead, written as its size
    bool writesSize = false; // the amount is written without its sign
    QString inOutType; // overrides the rule's InOutType on this row
};

// How much of the bill is due before payment, from which the unpaid
// remainder follows (due − paid).
// Agio is the bill's discount and round-off.
enum class DueAmount { Total, TotalLessAgio, TotalLessAgioAndFee, TotalPlusFee, TotalLessAgioPlusFee };

// Where the bill's totals come from.
enum class TotalsSource { SellSumValue, TrustSumValue, StockSumValue, Lines };

struct PostingRule
{
    QList<PostingEntry> entries;
    TotalsSource totals = TotalsSource::Lines;
    QString sumColumn = QStringLiteral("PaymentAndTax"); // the line value summed into S
    DueAmount due = DueAmount::Total;
    QString inOutType; // written with the payment way on every row; empty for none
    QString itemType; // InOutFile list the lines' items are looked up in
    bool writesMoney = true;
    bool writesCorp = true;
    bool writesDeptClerk = true;
    bool linesCarryWare = true;
    bool usesPayment = false; // the bill's payment way decides rows
};
