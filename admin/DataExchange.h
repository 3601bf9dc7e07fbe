#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Export and import of whole tables through exchange files, one file per
// table of the account set's TableInfo list. Tables and files come from that
// list only; a name is used when the account set has that table.
namespace exchange {

struct ExchangeTable
{
    QString itemCode;
    QString englishName;
    QString chineseName;
    QString fileName;

    // Group "01" is written whole, every other group for a period.
    bool isPeriodTable() const { return !itemCode.startsWith(QLatin1String("01")); }
};

// How the logic talks to the operator: a message, and a question that
// returns true for 确定.
struct Prompts
{
    std::function<void(const QString &)> inform;
    std::function<bool(const QString &)> confirm;
    std::function<void()> beep;
};

// The ticked table rows (not the groups), in code order.
QList<ExchangeTable> TickedTables(platform::db::Connection &db);
// True when a ticked table lies outside group "01".
bool HasPeriodTables(platform::db::Connection &db);
void ClearTableChoice(platform::db::Connection &db);
// Ticks or unticks the row and what hangs on it: a group takes its tables
// along; a table ticks its group, and the last table unticked unticks it.
void ToggleTableChoice(platform::db::Connection &db, const QString &itemCode);
void SetTableFile(platform::db::Connection &db, const QString &itemCode, const QString &fileName);

// backupDir + "/" + name + year, month and day without leading zeros + ".txt".
QString DefaultExchangeFileName(const QString &backupDir, const QString &chineseName, const QDate &today);
// Gives every table row without a file its default file.
void FillDefaultFileNames(platform::db::Connection &db, const QString &backupDir, const QDate &today);

struct ExportPeriod
{
    int year = 0;
    QDate startDate;
    QDate endDate;
    bool monthMode = true;
    int startMonth = 1;
    int endMonth = 1;
};

// The refusal of a period in the wrong order, if any.
std::optional<QString> PeriodRefusal(const ExportPeriod &period);

struct ExportRun
{
    QString accountSet;
    QString operatorName;
    ExportPeriod period;
};

// Writes the file of every ticked table, telling the outcome of each. A
// failed write throws and stops the run.
void ExportTables(platform::db::Connection &db, const ExportRun &run, const Prompts &prompts);
// Writes one table's file; returns the number of rows written.
int ExportTable(platform::db::Connection &db, const ExchangeTable &table, const ExportRun &run);

// Reads every ticked table's file, checks it whole and asks before rows in
// scope are replaced; then the accepted tables are replaced in one
// transaction. Returns true when that transaction committed.
bool ImportTables(platform::db::Connection &db, const Prompts &prompts);

} // namespace exchange
