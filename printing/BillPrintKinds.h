#pragma once

// The bill kinds the bill print dialog prints, in groups that fix the
// calling window, the bill table, the format choice and the template names.

#include "printing/ReportTemplates.h"

#include <QString>
#include <QStringList>

#include <optional>

class IBillWindow;

enum class PrintGroup {
    Plans,
    Sales,
    IncomeExpense,
    Orders,
    ReceiptsPayments,
    Consignment,
    Purchases,
    StockMovements,
    SplitAssembly,
    Vouchers,   // "Voucher": accounting vouchers of the voucher browser
    FixedCards, // "GDZCZJ": fixed-asset cards of the card window
};

struct PrintGroupInfo
{
    PrintGroup group;
    QString table;          // the bill table
    QString templateStem;   // first part of a template's name
    bool formatBearing;     // the format combo is usable, the format picks the template
    IBillWindow **window;   // the global variable of the calling bill window; none for documents
    QStringList kinds;
    QString templateName;   // documents: their one template, as the dialogs name templates
    bool pageChoice = true; // the single and joined page radios are shown
};

// Vouchers and fixed-asset cards: documents of their own tables, not bills.
bool IsDocumentGroup(PrintGroup group);

std::optional<PrintGroup> PrintGroupOfKind(const QString &kind);
const PrintGroupInfo &PrintGroupInfoOf(PrintGroup group);

// The report's title for a kind ("进货单"); split and assembly bills give the
// title of their joined document ("货品拆分单"), vouchers "凭证打印" and cards
// "固定资产卡片". Empty for other kinds.
QString BillPrintTitle(const QString &kind);

// "A".."D" for the grid formats "1".."4".
QString FormatLetter(const QString &formatDigit);
// A kind's template below the program folder ("Report/ListReport/" + name):
// the format's letter for the format-bearing groups; half "A" or "B" for split
// and assembly bills; the document's own template for vouchers and cards.
// Empty for a kind of no group.
QString BillTemplatePath(const QString &kind, const QString &formatDigit, const QString &half = QStringLiteral("A"));
// Every bill template path, 112 in all (documents not counted).
QStringList AllBillTemplatePaths();
