#pragma once

// The report keys of the list print dialog as data: for a key and its
// variant, the dialog's caption, the data module's dataset that is printed,
// the statement the dialog runs itself (if any), the template and the title.

#include <QString>

#include <optional>

// Statements the dialog runs into the data module's QryGeneral.
enum class ListStatement {
    None,
    PartnerSummary,   // S1
    PartnerDetail,    // S2
    PaySlips,         // S3
    PaySheet,         // S4
    PaySummary,       // S5
    CashDenomination, // S6
    AssetSummary,     // S7, grouped by ReportCaptions[0]
    PayListCatalogue, // S8
    AssetCardList,    // S9, AlterType = AssetListKind
    CallerStatement,  // "BillDispose": the caller's statement
};

// What chooses the row, as the callers leave it.
struct ListPrintChoice
{
    QString key;          // FormKind
    int formMode = 0;     // FormMode
    QString detailLevel;  // "All", "Detail"
    QString reportKind;   // ReportKind
    QString reportTitle;  // ReportTitle
    QString rankingKind;  // RankingKind
    QString firstCaption; // ReportCaptions[0]
    int assetListKind = 0;
};

struct ListPrintRow
{
    QString caption;
    QString dataSet;      // the data module's dataset by name; empty for none
    ListStatement statement = ListStatement::None;
    QString templateName; // as the dialogs name templates; empty when the variant has none
    QString title;
};

// The row of a choice; none when the table lists neither the key nor its
// variant (the dialog then binds nothing).
std::optional<ListPrintRow> FindListPrintRow(const ListPrintChoice &choice);
// Every template name of the table, each once.
QStringList AllListTemplateNames();
