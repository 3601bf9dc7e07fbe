#pragma once

// The records of the GSP grid registers: a record is a set of lines, edited
// in a private scratch copy of the register's table and written back whole.
// Every save is one transaction, so a failure leaves the stored record and
// the scratch lines as they were.

#include "gsp/GspRegisters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Connection;
}

// A head value a save writes into every line (the keeper of a UUT record,
// the store room of an MTR record).
struct GspHeadValue
{
    QString column;
    QVariant value;
};
using GspHeadValues = QList<GspHeadValue>;

// Who saves and when: the lister and date of a new record, or the stored
// ones that an edit save keeps.
struct GspRecordStamp
{
    QString number;
    int shop = 0;
    QString happenDate;
    QString lister;
};

// Creates the scratch copy of the register's table; its name goes to scratch.
void CreateGspScratch(
    platform::db::Connection &db, const GspRegister &reg, QString &scratch, const QString &computerName = {});
// The statement a kind's dataset shows the scratch lines with.
QString GspScratchSql(const GspRegister &reg, const QString &scratch);
// The register's columns but the line identity, in table order.
QStringList GspStoredColumns(platform::db::Connection &db, const GspRegister &reg);

int GspScratchLineCount(platform::db::Connection &db, const QString &scratch);
void ClearGspScratch(platform::db::Connection &db, const QString &scratch);

// Saves the scratch lines as a new record of shop: the number is taken
// inside the transaction. Returns it; empty when the scratch holds no line
// (nothing is written then).
QString SaveNewGspRecord(platform::db::Connection &db, const GspRegister &reg, const QString &scratch, int shop,
    const QString &lister, const QString &saveDate, const GspHeadValues &head = {});

// Replaces the stored lines of the loaded record with the scratch lines,
// keeping its number, shop, date and lister; SendFlag becomes 0.
void SaveEditedGspRecord(platform::db::Connection &db, const GspRegister &reg, const QString &scratch,
    const GspRecordStamp &record, const GspHeadValues &head = {});

// Copies the record's stored lines into the emptied scratch; returns how
// many there are.
int LoadGspRecord(
    platform::db::Connection &db, const GspRegister &reg, const QString &scratch, const QString &number, int shop);

// Deletes the record's stored lines and empties the scratch.
void DeleteGspRecord(
    platform::db::Connection &db, const GspRegister &reg, const QString &scratch, const QString &number, int shop);

// The pick list's answer "GspNo,UnitSign,HappenDate,GspLister".
GspRecordStamp ParseGspPick(const QString &picked);
