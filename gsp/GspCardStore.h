#pragma once

// The records of the GSP card registers: one head row per record, written
// directly, and for the instrument cards and upkeep files item rows edited
// in a scratch copy of the item table. Every save is one transaction that
// takes the number inside it.

#include "gsp/GspRegisters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::db {
class Connection;
}

// A head column and its value; an empty text is stored as NULL unless
// keepEmpty asks for the empty text itself.
struct GspCardValue
{
    QString column;
    QVariant value;
    bool keepEmpty = false;
};
using GspCardValues = QList<GspCardValue>;

// The item rows of a card: the item table and the scratch copy that holds
// the rows on screen.
struct GspCardItems
{
    QString table;
    QString scratch;
};

// The item table of a card register ("sGaugeCheckFileItem"); empty for none.
QString GspItemTable(const GspRegister &reg);

// Writes a new card of shop: number taken now, head (with HappenDate
// saveDate unless the values give one, GspLister and the shop), then the
// scratch rows when items are given. Returns the number.
QString SaveNewGspCard(platform::db::Connection &db, const GspRegister &reg, const GspCardValues &values, int shop,
    const QString &lister, const QString &saveDate, const std::optional<GspCardItems> &items = {});

// Rewrites the head columns of a stored card (SendFlag 0) and replaces its
// item rows with the scratch rows. Throws platform::AppError when the card
// is gone.
void SaveEditedGspCard(platform::db::Connection &db, const GspRegister &reg, const QString &number, int shop,
    const GspCardValues &values, const std::optional<GspCardItems> &items = {});

// Deletes the card and its item rows.
void DeleteGspCard(platform::db::Connection &db, const GspRegister &reg, const QString &number, int shop);

// The card's head row (the columns given); none when it is missing.
std::optional<QVariantMap> LoadGspCard(
    platform::db::Connection &db, const GspRegister &reg, const QString &number, int shop, const QStringList &columns);

// Creates the scratch copy of the item table.
void CreateGspItemScratch(platform::db::Connection &db, const QString &itemTable, QString &scratch);
// The item columns the grid edits (all but number, shop and GspItem).
QStringList GspItemColumns(platform::db::Connection &db, const QString &itemTable);
// Empties the scratch and copies the card's rows into it.
void LoadGspCardItems(platform::db::Connection &db, const GspCardItems &items, const QString &number, int shop);
