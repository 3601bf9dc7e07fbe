/*
 * Holds the catalogue that ties a bill kind's code to its name, table, source tag and posting
 * rule, with the rules themselves kept as data. Small builders make the entries, rule functions
 * assemble them into function-local statics, and the kind list stores pointers to those statics.
 * As the statics last until the program ends, callers may keep the pointers and references they
 * get. Nothing is posted here: an entry names its side, subject, slot and amount, not a value.
 * Lookups run from a code to its kind, or from a tag to a window class.
 */
#include "vouchers/VoucherKinds.h"

namespace {

using S = EntrySide;
using Sub = EntrySubject;
using P = EntryPer;
using W = EntryWhen;
using Sum = EntrySummary;
using St = EntryStore;

const QString Docket = QStringLiteral("Docket");

// Builds an entry for the bill as a whole. Summary and store are left out of the braces and so
// keep the defaults of PostingEntry; a caller that needs others sets them on the returned copy.
// The braces fill members by position, so their order must match PostingEntry.
PostingEntry Bill(S side, Sub subject, int slot, const char *amount, W when = W::Always, int voucher = 0)
{
    return { side, subject, slot, P::Bill, QString::fromLatin1(amount), when, voucher };
}

// Builds an entry that is repeated per bill line. It has no condition parameter, so entries made
// here carry W::Always; conditions such as Positive go on bill entries.
PostingEntry Line(S side, Sub subject, int slot, const char *amount, St store = St::Storage, int voucher = 0,
    Sum summary = Sum::LineDocket)
{
    return { side, subject, slot, P::Line, QString::fromLatin1(amount), W::Always, voucher, summary, store };
}

// Takes the entry by value, so the store can be changed inside an initializer list, where Bill
// offers no parameter for it.
PostingEntry WithStore(PostingEntry entry, St store)
{
    entry.store = store;
    return entry;
}

// Changes the summary alone. The sales and settlement rules wrap their per-line cost entries in
// it; those carry voucher 1, which keeps the cost pair apart from the revenue entries of voucher
// 0.
PostingEntry CostCarryOver(PostingEntry entry)
{
    entry.summary = Sum::CostCarryOver;
    return entry;
}

// Voucher 0 books the sale and voucher 1 moves the cost from slot 5 to slot 6. With goods of 100,
// tax of 17 and Agio of 7, voucher 0 balances when PaidOrDue and Unpaid come to 110 together: 110
// + 7 = 100 + 17. That is why due is the total less Agio. The slot numbers are the FlagCode values
// the kind's subjects are stored under, so renumbering one points the entry at another subject.
const PostingRule &SalesRule()
{
    static const PostingRule rule = [] {
        PostingRule r;
        r.totals = TotalsSource::SellSumValue;
        r.due = DueAmount::TotalLessAgio;
        r.inOutType = QStringLiteral("InOutMode");
        r.usesPayment = true;
        r.entries = {
            Bill(S::Debit, Sub::PaymentOrSlot, 1, "PaidOrDue"),
            Bill(S::Debit, Sub::Slot, 1, "Unpaid", W::PaidPositive),
            Bill(S::Debit, Sub::Slot, 7, "Agio", W::Positive),
            // A round-up beyond the discount is given back on the same subject.
            Bill(S::Credit, Sub::Slot, 7, "AgioBack", W::Positive),
            Bill(S::Credit, Sub::Slot, 4, "Tax", W::Taxed),
            Line(S::Credit, Sub::Slot, 3, "PaymentForGoods"),
            Bill(S::Credit, Sub::Slot, 2, "Over", W::PaidPositive),
            CostCarryOver(Line(S::Debit, Sub::Slot, 6, "Cost", St::Storage, 1)),
            CostCarryOver(Line(S::Credit, Sub::Slot, 5, "Cost", St::Storage, 1)),
        };
        return r;
    }();
    return rule;
}

// Mirrors the sale: goods and tax are debited, the refund is credited, and Agio and AgioBack
// change sides. The slots are numbered differently from those of SalesRule (tax is slot 3 here and
// 4 there), so entries can't be copied from one rule to the other unchanged.
const PostingRule &SalesReturnRule()
{
    static const PostingRule rule = [] {
        PostingRule r;
        r.totals = TotalsSource::SellSumValue;
        r.due = DueAmount::TotalLessAgio;
        r.inOutType = QStringLiteral("InOutMode");
        r.usesPayment = true;
        // The discount kept off the refund is taken back from the discount
        // subject, not left owed to the customer.
        r.entries = {
            Bill(S::Debit, Sub::Slot, 3, "Tax", W::Taxed),
            Line(S::Debit, Sub::Slot, 1, "PaymentForGoods"),
            Bill(S::Debit, Sub::Slot, 6, "Over", W::PaidPositive),
            Bill(S::Debit, Sub::Slot, 7, "AgioBack", W::Positive),
            Bill(S::Credit, Sub::PaymentOrSlot, 2, "PaidOrDue"),
            Bill(S::Credit, Sub::Slot, 2, "Unpaid", W::PaidPositive),
            Bill(S::Credit, Sub::Slot, 7, "Agio", W::Positive),
            CostCarryOver(Line(S::Debit, Sub::Slot, 4, "Cost", St::Storage, 1)),
            CostCarryOver(Line(S::Credit, Sub::Slot, 5, "Cost", St::Storage, 1)),
        };
        return r;
    }();
    return rule;
}

// Common base of the plain consignment rules. It sets the summed column to PaymentForGoods; a rule
// whose lines post another amount replaces that column after the call.
PostingRule ConsignmentRule(QList<PostingEntry> entries)
{
    PostingRule r;
    r.sumColumn = QStringLiteral("PaymentForGoods");
    r.entries = std::move(entries);
    return r;
}

// Consigned goods stay ours: they move from stock to the consigned goods at
// the cost they leave the room with, and come back at the cost they return
// at; their settlement carries that cost over to the cost of sales.
const PostingRule &ConsignmentOutRule()
{
    // Both sides post the same Cost line by line, so they balance without a bill total and the
    // summed column set by ConsignmentRule can stay.
    static const PostingRule rule = ConsignmentRule({
        Line(S::Debit, Sub::Slot, 1, "Cost"),
        Line(S::Credit, Sub::Slot, 2, "Cost"),
    });
    return rule;
}

// Goods consigned in enter the consigned goods at what they enter the room
// with, net of their discount, and leave them at the cost they leave the
// room with; what is owed for them follows the same amounts.
const PostingRule &ConsignmentInRule()
{
    static const PostingRule rule = [] {
        PostingRule r = ConsignmentRule({
            Line(S::Debit, Sub::Slot, 1, "NetGoods"),
            Bill(S::Credit, Sub::Slot, 2, "S"),
        });
        // The debit runs over the lines' NetGoods while the credit is the one bill amount S, so
        // the summed column has to be NetGoods as well. Left at PaymentForGoods, a line of 100
        // with a discount of 10 would debit 90 against a sum of 100.
        r.sumColumn = QStringLiteral("NetGoods");
        return r;
    }();
    return rule;
}

// Reverses ConsignmentOutRule: the cost goes back to slot 2 from slot 1. The credit is one bill
// entry here instead of one per line, which is why the summed column must be Cost, the amount the
// debit lines post.
const PostingRule &ConsignmentOutReturnRule()
{
    static const PostingRule rule = [] {
        PostingRule r = ConsignmentRule({
            Line(S::Debit, Sub::Slot, 2, "Cost"),
            Bill(S::Credit, Sub::Slot, 1, "S"),
        });
        r.sumColumn = QStringLiteral("Cost");
        return r;
    }();
    return rule;
}

// Reverses ConsignmentInRule on the same two slots, but at Cost instead of NetGoods, since the
// goods leave at what they cost the room. The summed column follows the credit lines so that both
// sides agree.
const PostingRule &ConsignmentInReturnRule()
{
    static const PostingRule rule = [] {
        PostingRule r = ConsignmentRule({
            Bill(S::Debit, Sub::Slot, 2, "S"),
            Line(S::Credit, Sub::Slot, 1, "Cost"),
        });
        r.sumColumn = QStringLiteral("Cost");
        return r;
    }();
    return rule;
}

// Has the shape of SalesRule with a Fee added as a further debit. With goods of 100, tax of 17,
// Fee of 5 and Agio of 7, PaidOrDue and Unpaid must come to 105 together, as 105 + 5 + 7 = 117;
// due therefore takes off both. The Fee holds slot 7 here, which moves Agio to slot 8.
const PostingRule &ConsignmentOutSettlementRule()
{
    static const PostingRule rule = [] {
        PostingRule r;
        r.totals = TotalsSource::TrustSumValue;
        // The discount given on the settled goods goes to the discount
        // subject, not left owed by the agent.
        r.due = DueAmount::TotalLessAgioAndFee;
        r.inOutType = QStringLiteral("InOutMode");
        r.usesPayment = true;
        r.entries = {
            Bill(S::Debit, Sub::PaymentOrSlot, 1, "PaidOrDue"),
            Bill(S::Debit, Sub::Slot, 7, "Fee", W::Positive),
            Bill(S::Debit, Sub::Slot, 8, "Agio", W::Positive),
            Bill(S::Debit, Sub::Slot, 1, "Unpaid", W::PaidPositive),
            Bill(S::Credit, Sub::Slot, 4, "Tax", W::Taxed),
            Line(S::Credit, Sub::Slot, 3, "PaymentForGoods"),
            Bill(S::Credit, Sub::Slot, 2, "Over", W::PaidPositive),
            CostCarryOver(Line(S::Debit, Sub::Slot, 6, "Cost", St::Storage, 1)),
            CostCarryOver(Line(S::Credit, Sub::Slot, 5, "Cost", St::Storage, 1)),
        };
        return r;
    }();
    return rule;
}

// Differs from the settlement of goods consigned out in having no Fee entry, so due takes off Agio
// alone and Agio is back on slot 7. The cost voucher has one debit for the whole bill against a
// credit per line.
const PostingRule &ConsignmentInSettlementRule()
{
    static const PostingRule rule = [] {
        PostingRule r;
        r.totals = TotalsSource::TrustSumValue;
        // The discount given on the settled goods goes to the discount
        // subject, not left owed.
        r.due = DueAmount::TotalLessAgio;
        r.inOutType = QStringLiteral("InOutMode");
        r.usesPayment = true;
        // Built by hand with Bill because this debit is per bill, while the matching credit on
        // slot 5 is per line. Voucher 1 keeps the two together, and the summary is set to match
        // that of the credit.
        PostingEntry cost = Bill(S::Debit, Sub::Slot, 6, "Cost", W::Always, 1);
        cost.summary = Sum::CostCarryOver;
        r.entries = {
            Bill(S::Debit, Sub::PaymentOrSlot, 1, "PaidOrDue"),
            Bill(S::Debit, Sub::Slot, 7, "Agio", W::Positive),
            Bill(S::Debit, Sub::Slot, 1, "Unpaid", W::PaidPositive),
            Bill(S::Credit, Sub::Slot, 4, "Tax", W::Taxed),
            Line(S::Credit, Sub::Slot, 3, "PaymentForGoods"),
            Bill(S::Credit, Sub::Slot, 2, "Over", W::PaidPositive),
            cost,
            CostCarryOver(Line(S::Credit, Sub::Slot, 5, "Cost", St::Storage, 1)),
        };
        return r;
    }();
    return rule;
}

// Shared by the bills whose lines name an item instead of goods, which is why linesCarryWare is
// switched off. The corp flag is passed in because rules with the same entries differ in it, as
// ExpenseRule and CashExpenseRule do.
PostingRule MoneyBillRule(QList<PostingEntry> entries, const char *itemType, const char *inOutType, bool corp)
{
    PostingRule r;
    r.entries = std::move(entries);
    r.itemType = QString::fromLatin1(itemType);
    r.inOutType = QString::fromLatin1(inOutType);
    // Derived from inOutType instead of being a parameter of its own, so the two can't disagree.
    // It must stay after the assignment above, as it reads the converted value.
    r.usesPayment = !r.inOutType.isEmpty();
    r.writesCorp = corp;
    r.linesCarryWare = false;
    return r;
}

// Debits the lines' own items, so those entries carry slot 0 instead of a slot of the kind. Unpaid
// and Over apply just when something was paid: for lines of 100 with 60 paid, the credits are 60
// and an Unpaid of 40; with 120 paid, Over adds a debit of 20.
QList<PostingEntry> ExpenseEntries()
{
    return {
        Line(S::Debit, Sub::LineItem, 0, "PaymentAndTax", St::None),
        Bill(S::Debit, Sub::Slot, 2, "Over", W::PaidPositive),
        Bill(S::Credit, Sub::PaymentOrSlot, 1, "PaidOrDue"),
        Bill(S::Credit, Sub::Slot, 2, "Unpaid", W::PaidPositive),
    };
}

// The reverse of ExpenseEntries, with money on the debit side and line items on the credit side.
// Over has slot 3 to itself here, while the expense entries put Over and Unpaid on slot 2.
QList<PostingEntry> IncomeEntries()
{
    PostingEntry over = Bill(S::Credit, Sub::Slot, 3, "Over", W::PaidPositive);
    // Set on the finished entry because Bill has no parameter for it. The value belongs to this
    // entry alone, beside the inOutType of the whole rule.
    over.inOutType = QStringLiteral("Income");
    return {
        Bill(S::Debit, Sub::PaymentOrSlot, 1, "PaidOrDue"),
        Bill(S::Debit, Sub::Slot, 2, "Unpaid", W::PaidPositive),
        Line(S::Credit, Sub::LineItem, 0, "PaymentAndTax", St::None),
        over,
    };
}

// One bill total on the debit of slot 1 against the lines' own items on the credit. There is no
// PaymentOrSlot entry, so the choice of a payment account plays no part.
QList<PostingEntry> SlotDebitEntries()
{
    return { Bill(S::Debit, Sub::Slot, 1, "S"), Line(S::Credit, Sub::LineItem, 0, "PaymentAndTax", St::None) };
}

// The same pair as SlotDebitEntries with the sides exchanged. The rules below choose between the
// two by the side on which slot 1 has to grow.
QList<PostingEntry> SlotCreditEntries()
{
    return { Line(S::Debit, Sub::LineItem, 0, "PaymentAndTax", St::None), Bill(S::Credit, Sub::Slot, 1, "S") };
}

const PostingRule &ExpenseRule()
{
    static const PostingRule rule = MoneyBillRule(ExpenseEntries(), "Cost", "Cost", true);
    return rule;
}
// Posts exactly as ExpenseRule does, but without writing the corp, which is why it is a separate
// static and not a second use of the same one.
const PostingRule &CashExpenseRule()
{
    static const PostingRule rule = MoneyBillRule(ExpenseEntries(), "Cost", "Cost", false);
    return rule;
}
// Reuses the expense entries, with both the item type and the inOutType set to InOutMode: the
// lines name such items instead of costs.
const PostingRule &WithdrawalRule()
{
    static const PostingRule rule = MoneyBillRule(ExpenseEntries(), "InOutMode", "InOutMode", true);
    return rule;
}
const PostingRule &IncomeRule()
{
    static const PostingRule rule = MoneyBillRule(IncomeEntries(), "Income", "InCome", true);
    return rule;
}
const PostingRule &DeferredRule()
{
    static const PostingRule rule = MoneyBillRule(SlotDebitEntries(), "InOutMode", "", false);
    return rule;
}
const PostingRule &DeferredWriteOffRule()
{
    static const PostingRule rule = MoneyBillRule(SlotCreditEntries(), "Cost", "", false);
    return rule;
}
// Serves two opposite kinds in the list below: an increase of receivables and a decrease of
// payables both debit slot 1. A change made for one of them also changes the other.
const PostingRule &AccountIncreaseRule()
{
    static const PostingRule rule = MoneyBillRule(SlotDebitEntries(), "Income", "", true);
    return rule;
}
// Counterpart of AccountIncreaseRule and shared in the same way, by the decrease of receivables
// and the increase of payables, which both credit slot 1.
const PostingRule &AccountDecreaseRule()
{
    static const PostingRule rule = MoneyBillRule(SlotCreditEntries(), "Cost", "", true);
    return rule;
}
// Has the entries and item type of AccountIncreaseRule, but writes no corp.
const PostingRule &OpeningIncomeRule()
{
    static const PostingRule rule = MoneyBillRule(SlotDebitEntries(), "Income", "", false);
    return rule;
}
const PostingRule &OpeningExpenseRule()
{
    static const PostingRule rule = MoneyBillRule(SlotCreditEntries(), "Cost", "", false);
    return rule;
}

// With net goods of 90, tax of 15 and a Fee of 5, the credits PaidOrDue and Unpaid must come to
// 110, so due takes off Agio and adds the Fee. Voucher 1 then moves the same NetGoods from slot 1
// on to slot 6, which leaves slot 1 level once both vouchers are booked.
const PostingRule &PurchaseRule()
{
    static const PostingRule rule = [] {
        PostingRule r;
        r.totals = TotalsSource::StockSumValue;
        // The goods enter the ledger net of their discount, and only the net
        // amount is owed.
        r.due = DueAmount::TotalLessAgioPlusFee;
        r.inOutType = QStringLiteral("InOutMode");
        r.usesPayment = true;
        r.entries = {
            Line(S::Debit, Sub::Slot, 1, "NetGoods"),
            Bill(S::Debit, Sub::Slot, 2, "Tax", W::Taxed),
            Bill(S::Debit, Sub::Slot, 3, "Fee"),
            Bill(S::Debit, Sub::Slot, 4, "Over", W::PaidPositive),
            Bill(S::Credit, Sub::PaymentOrSlot, 5, "PaidOrDue"),
            Bill(S::Credit, Sub::Slot, 5, "Unpaid", W::PaidPositive),
            Line(S::Debit, Sub::Slot, 6, "NetGoods", St::Storage, 1),
            Line(S::Credit, Sub::Slot, 1, "NetGoods", St::Storage, 1),
        };
        return r;
    }();
    return rule;
}

// CostOverNet and NetOverCost share slot 5 on opposite sides, and the Positive condition keeps out
// the one that does not apply. Without tax, a refund of 90 for goods that cost 80 credits 10 to
// slot 5; had they cost 95, slot 5 would be debited with 5.
const PostingRule &PurchaseReturnRule()
{
    static const PostingRule rule = [] {
        PostingRule r;
        r.totals = TotalsSource::StockSumValue;
        r.due = DueAmount::TotalLessAgio;
        r.inOutType = QStringLiteral("InOutMode");
        r.usesPayment = true;
        // The goods leave the ledger at their cost; what the supplier refunds
        // beyond (or short of) it is the return's difference.
        r.entries = {
            Bill(S::Debit, Sub::PaymentOrSlot, 1, "PaidOrDue"),
            Bill(S::Debit, Sub::Slot, 1, "Unpaid", W::PaidPositive),
            Bill(S::Debit, Sub::Slot, 5, "CostOverNet", W::Positive),
            Line(S::Credit, Sub::Slot, 2, "Cost"),
            Bill(S::Credit, Sub::Slot, 3, "Tax", W::Taxed),
            Bill(S::Credit, Sub::Slot, 4, "Over", W::PaidPositive),
            Bill(S::Credit, Sub::Slot, 5, "NetOverCost", W::Positive),
        };
        return r;
    }();
    return rule;
}

// Base of the bills that move goods without payment, hence writesMoney is false. Corp and
// department with clerk exclude each other: a rule that writes the one does not write the other.
PostingRule StockMoveRule(QList<PostingEntry> entries, bool corp)
{
    PostingRule r;
    r.entries = std::move(entries);
    r.writesMoney = false;
    r.writesCorp = corp;
    r.writesDeptClerk = !corp;
    return r;
}

// Goods that leave the stock for good are booked at the cost they leave the
// room with, whatever price the bill shows.
PostingRule GoodsOutRule(bool corp, St billStore)
{
    // Slot 1 is credited per line at Cost and slot 2 takes the total in one debit. The store of
    // that debit is left to the caller, because LossRule wants none while the donation and own-use
    // rules name the store the goods leave.
    PostingRule r = StockMoveRule(
        { WithStore(Bill(S::Debit, Sub::Slot, 2, "S"), billStore), Line(S::Credit, Sub::Slot, 1, "Cost", St::Out) },
        corp);
    // S has to add up the same Cost that the credit lines post. Summing a price column would
    // unbalance the voucher whenever the bill's price differs from the cost.
    r.sumColumn = QStringLiteral("Cost");
    return r;
}

// Goods come in at their line amounts, not at a cost, and the total S is credited to slot 2. It is
// the one rule besides GoodsOutRule(true, ...) among the stock moves that writes the corp.
const PostingRule &DonationInRule()
{
    static const PostingRule rule = StockMoveRule(
        { Line(S::Debit, Sub::Slot, 1, "PaymentAndTax", St::Come), Bill(S::Credit, Sub::Slot, 2, "S") }, true);
    return rule;
}
const PostingRule &DonationOutRule()
{
    static const PostingRule rule = GoodsOutRule(true, St::Out);
    return rule;
}
const PostingRule &OwnUseRule()
{
    static const PostingRule rule = GoodsOutRule(false, St::Out);
    return rule;
}
const PostingRule &LossRule()
{
    static const PostingRule rule = GoodsOutRule(false, St::None);
    return rule;
}
// Posts the same pair as DonationInRule, but with the corp flag off, so department and clerk are
// written instead.
const PostingRule &OverageRule()
{
    static const PostingRule rule = StockMoveRule(
        { Line(S::Debit, Sub::Slot, 1, "PaymentAndTax", St::Come), Bill(S::Credit, Sub::Slot, 2, "S") }, false);
    return rule;
}

// Both sides use slot 1 and the same amount, so the subject's balance does not change; what
// differs is the store, Come on the debit and Out on the credit. The priced transfer starts from
// this list too.
QList<PostingEntry> TransferEntries()
{
    return { Line(S::Debit, Sub::Slot, 1, "PaymentAndTax", St::Come),
        Line(S::Credit, Sub::Slot, 1, "PaymentAndTax", St::Out) };
}

const PostingRule &TransferRule()
{
    static const PostingRule rule = StockMoveRule(TransferEntries(), false);
    return rule;
}

// Adds a second voucher to the plain transfer for the difference D between the two prices. NonZero
// leaves that voucher out when the prices agree.
const PostingRule &PricedTransferRule()
{
    static const PostingRule rule = [] {
        QList<PostingEntry> entries = TransferEntries();
        for (auto [side, store] :
            { std::pair { S::Debit, St::ComeWhenPositive }, std::pair { S::Credit, St::OutWhenPositive } }) {
            // Debit and credit both fall on slot 2 with the same D, so voucher 1 balances by
            // itself and the two halves are told apart by their stores. Store and writesSize are
            // set afterwards because Bill can't take them.
            PostingEntry difference = Bill(side, Sub::Slot, 2, "D", W::NonZero, 1);
            difference.store = store;
            difference.writesSize = true;
            entries << difference;
        }
        return StockMoveRule(entries, false);
    }();
    return rule;
}

// Gives a line its own voucher, in which the Change is debited to one slot and credited to the
// other. Lines whose cost did not change are skipped through NonZero.
const PostingRule &CostAdjustmentRule()
{
    static const PostingRule rule = [] {
        QList<PostingEntry> entries;
        for (auto [side, slot, other] : { std::tuple { S::Debit, 1, 2 }, std::tuple { S::Credit, 2, 1 } }) {
            PostingEntry entry { side, Sub::Slot, slot, P::PerLineVoucher, QStringLiteral("Change"), W::NonZero, 0,
                Sum::LineDocket, St::Out };
            // For a negative Change the entry names its partner's slot. A Change of 30 debits slot
            // 1 and credits slot 2, while a Change of -30 debits slot 2 and credits slot 1. Both
            // entries need the swap, or they would meet on one slot.
            entry.slotWhenNegative = other;
            entry.writesSize = true;
            entries << entry;
        }
        return StockMoveRule(entries, false);
    }();
    return rule;
}

// The half that enters stock is booked at its line amounts, the half that
// leaves at the cost it leaves with; the difference is the bill's balance.
PostingEntry GroupLine(S side, P group, Sum summary, St store)
{
    // The store decides the amount, so a caller can't pair an outgoing half with the price on the
    // bill. Any store other than Out gets PaymentAndTax.
    const QString amount = store == St::Out ? QStringLiteral("Cost") : QStringLiteral("PaymentAndTax");
    return { side, Sub::Slot, 1, group, amount, W::Always, 0, summary, store };
}

// Group A enters stock and group B leaves it. With A at 100 and B at a cost of 80, the voucher
// balances through a credit Bal of 20; with B at 110, a debit NegBal of 10 fills the gap. The
// Positive condition keeps the other one out.
const PostingRule &AssemblyRule()
{
    static const PostingRule rule = StockMoveRule(
        {
            GroupLine(S::Debit, P::LineOfGroupA, Sum::LineDocket, St::Come),
            Bill(S::Debit, Sub::Slot, 2, "NegBal", W::Positive),
            GroupLine(S::Credit, P::LineOfGroupB, Sum::Docket, St::Out),
            Bill(S::Credit, Sub::Slot, 2, "Bal", W::Positive),
        },
        false);
    return rule;
}

// The groups change roles: B enters and A leaves. Bal still has to stand for A less B, so it moves
// to the debit side here: with A at 100 and B at 80, 80 + 20 = 100.
const PostingRule &SplitRule()
{
    static const PostingRule rule = StockMoveRule(
        {
            GroupLine(S::Debit, P::LineOfGroupB, Sum::Docket, St::Come),
            Bill(S::Debit, Sub::Slot, 2, "Bal", W::Positive),
            GroupLine(S::Credit, P::LineOfGroupA, Sum::Docket, St::Out),
            Bill(S::Credit, Sub::Slot, 2, "NegBal", W::Positive),
        },
        false);
    return rule;
}

// Base of receipts and payments. Their lines carry payment accounts instead of goods, so
// linesCarryWare is off; the other settings keep the defaults of PostingRule.
PostingRule MoneyReceiptRule(QList<PostingEntry> entries)
{
    PostingRule r;
    r.entries = std::move(entries);
    r.linesCarryWare = false;
    return r;
}

// Debits the account named on each line and credits the bill total to slot 1. The prepayment kind
// YSD uses this rule as well, and its own slot 1 row gives it a different subject.
const PostingRule &ReceiptRule()
{
    static const PostingRule rule = MoneyReceiptRule(
        { Line(S::Debit, Sub::LinePayment, 0, "PaymentAndTax", St::None), Bill(S::Credit, Sub::Slot, 1, "S") });
    return rule;
}

// ReceiptRule with its sides exchanged; the kind YFD shares it with FKD.
const PostingRule &PaymentRule()
{
    static const PostingRule rule = MoneyReceiptRule(
        { Bill(S::Debit, Sub::Slot, 1, "S"), Line(S::Credit, Sub::LinePayment, 0, "PaymentAndTax", St::None) });
    return rule;
}

// Stores the rule's address, so the argument must outlive the list; the rule functions meet this
// by returning statics. The name is read as UTF-8 because it holds Chinese text, the rest as
// Latin-1.
VoucherKind Kind(const char *code, const char *name, const char *table, const char *tag, const PostingRule &rule)
{
    return { QString::fromLatin1(code), QString::fromUtf8(name), QString::fromLatin1(table), QString::fromLatin1(tag),
        &rule };
}

} // namespace

// The tag is the sole mark of a joined kind. Giving another kind the tag NoRule would also change
// the codes its rows are looked up under.
bool VoucherKind::isJoined() const
{
    return tag == QLatin1String("NoRule");
}

// SPZZD gives SPZZDA and SPZZDB, while XSD gives just XSD.
QStringList VoucherKind::storedCodes() const
{
    if (isJoined())
        return { code + QLatin1Char('A'), code + QLatin1Char('B') };
    return { code };
}

// Appends to values without clearing it, so the caller must join this text to the SQL at the place
// that matches the values already there. The number of placeholders equals the number of codes
// appended, one or two.
QString VoucherKind::kindCondition(QVariantList &values) const
{
    const QStringList codes = storedCodes();
    for (const QString &stored : codes)
        values << stored;
    return codes.size() == 1 ? QStringLiteral("ListType = ?") : QStringLiteral("ListType IN (?, ?)");
}

const QList<VoucherKind> &VoucherKinds()
{
    // Table and tag are spelled differently for some kinds (IncomeCost and InComeCost), and both
    // spellings matter: the table goes into SQL and the tag is compared exactly. Several kinds
    // share one rule, so a change to a rule reaches each of them. The joined kinds keep BorrowLoan
    // as their table and differ from their neighbours by tag.
    static const QList<VoucherKind> kinds {
        Kind("XSD", "销售单", "SellFade", "SellFade", SalesRule()),
        Kind("XSTHD", "销售退货单", "SellFade", "SellFade", SalesReturnRule()),
        Kind("JCZXSD", "借出转销售单", "SellFade", "SellFade", SalesRule()),
        Kind("ZYXSD", "直运销售单", "SellFade", "SellFade", SalesRule()),
        Kind("WTDXD", "委托代销单", "Trust", "Trust", ConsignmentOutRule()),
        Kind("STDXD", "受托代销单", "Trust", "Trust", ConsignmentInRule()),
        Kind("WTDXTHD", "委托代销退回单", "Trust", "Trust", ConsignmentOutReturnRule()),
        Kind("STDXTHD", "受托代销退回单", "Trust", "Trust", ConsignmentInReturnRule()),
        Kind("WTJSD", "委托结算单", "Trust", "Trust", ConsignmentOutSettlementRule()),
        Kind("STJSD", "受托结算单", "Trust", "Trust", ConsignmentInSettlementRule()),
        Kind("YBFYD", "一般费用单", "IncomeCost", "InComeCost", ExpenseRule()),
        Kind("XJFYD", "现金费用单", "IncomeCost", "InComeCost", CashExpenseRule()),
        Kind("QTSRD", "其他收入单", "IncomeCost", "InComeCost", IncomeRule()),
        Kind("DTFYFSD", "待摊费用发生单", "IncomeCost", "InComeCost", DeferredRule()),
        Kind("DTFYTXD", "待摊费用摊销单", "IncomeCost", "InComeCost", DeferredWriteOffRule()),
        Kind("TXCKZZD", "提现存款增加单", "IncomeCost", "InComeCost", WithdrawalRule()),
        Kind("YSZKZJD", "应收帐款增加单", "IncomeCost", "InComeCost", AccountIncreaseRule()),
        Kind("YSZKJSD", "应收帐款减少单", "IncomeCost", "InComeCost", AccountDecreaseRule()),
        Kind("YFZKZJD", "应付帐款增加单", "IncomeCost", "InComeCost", AccountDecreaseRule()),
        Kind("YFZKJSD", "应付帐款减少单", "IncomeCost", "InComeCost", AccountIncreaseRule()),
        Kind("ZJZJD", "资金增加单", "IncomeCost", "InComeCost", IncomeRule()),
        Kind("ZJJSD", "资金减少单", "IncomeCost", "InComeCost", ExpenseRule()),
        Kind("SRZQCD", "收入转期初单", "IncomeCost", "InComeCost", OpeningIncomeRule()),
        Kind("FYZQCD", "费用转期初单", "IncomeCost", "InComeCost", OpeningExpenseRule()),
        Kind("JHD", "进货单", "StockFade", "StockFade", PurchaseRule()),
        Kind("JHTHD", "进货退货单", "StockFade", "StockFade", PurchaseReturnRule()),
        Kind("JRZJHD", "借入转进货单", "StockFade", "StockFade", PurchaseRule()),
        Kind("ZYJHD", "直运进货单", "StockFade", "StockFade", PurchaseRule()),
        Kind("SZD", "受赠单", "BorrowLoan", "BorrowLoan", DonationInRule()),
        Kind("JZD", "捐赠单", "BorrowLoan", "BorrowLoan", DonationOutRule()),
        Kind("ZYD", "自用单", "BorrowLoan", "BorrowLoan", OwnUseRule()),
        Kind("TJDBD", "同价调拨单", "BorrowLoan", "BorrowLoan", TransferRule()),
        Kind("YJDBD", "异价调拨单", "BorrowLoan", "BorrowLoan", PricedTransferRule()),
        Kind("SPTJD", "成本调价单", "BorrowLoan", "BorrowLoan", CostAdjustmentRule()),
        Kind("SPZZD", "货品组装单", "BorrowLoan", "NoRule", AssemblyRule()),
        Kind("SPCFD", "货品拆分单", "BorrowLoan", "NoRule", SplitRule()),
        Kind("BSD", "报损单", "BorrowLoan", "BorrowLoan", LossRule()),
        Kind("BYD", "报溢单", "BorrowLoan", "BorrowLoan", OverageRule()),
        Kind("SKD", "收款单", "Getpayment", "GetPayMent", ReceiptRule()),
        Kind("FKD", "付款单", "Getpayment", "GetPayMent", PaymentRule()),
        Kind("YSD", "预收单", "Getpayment", "GetPayMent", ReceiptRule()),
        Kind("YFD", "预付单", "Getpayment", "GetPayMent", PaymentRule()),
    };
    return kinds;
}

// Compares the code exactly, without trimming, and returns null if nothing matches. The stored
// codes of joined kinds do not match: SPZZD is found, SPZZDA is not. The result points into the
// static list and must not be deleted.
const VoucherKind *FindVoucherKind(const QString &code)
{
    for (const VoucherKind &kind : VoucherKinds()) {
        if (kind.code == code)
            return &kind;
    }
    return nullptr;
}

// Trims first, so a code padded with blanks by the database still finds its kind.
QString VoucherKindName(const QString &code)
{
    const VoucherKind *kind = FindVoucherKind(code.trimmed());
    return kind ? kind->name : QString();
}

// Each tag used in VoucherKinds needs a row here. A new tag without one yields an empty class
// name, which callers have to allow for.
QString SourceBillWindowOf(const QString &tag)
{
    static const QList<std::pair<QString, QString>> windows {
        { QStringLiteral("SellFade"), QStringLiteral("TFrmSellFade") },
        { QStringLiteral("Trust"), QStringLiteral("TFrmTrust") },
        { QStringLiteral("InComeCost"), QStringLiteral("TFrmIncomeCost") },
        { QStringLiteral("StockFade"), QStringLiteral("TFrmStockFade") },
        { QStringLiteral("BorrowLoan"), QStringLiteral("TFrmBorrowLoan") },
        { QStringLiteral("NoRule"), QStringLiteral("TFrmJoin") },
        { QStringLiteral("GetPayMent"), QStringLiteral("TFrmGetpayment") },
    };
    for (const auto &[known, window] : windows) {
        if (known == tag)
            return window;
    }
    return {};
}
