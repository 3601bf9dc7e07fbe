#pragma once

// Private scratch tables of one window on one workstation: named after the
// workstation and the moment, created from a template, dropped on close.

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

// The workstation's host name (at most 255 characters); empty when unknown.
QString GetLocalComputerName();

// "_temp" + computer + base + date-time digits + uniquePart in base 36, in
// lower case and only letters, digits and "_", so it is the same table
// quoted or not on either backend. It stays short enough that names built on it inside a
// template (such as "PK_" + name) fit PostgreSQL's 63 bytes; a computer name
// that is cut or had other characters keeps a hash of itself, so two
// workstations still never meet.
QString TempTableName(const QString &baseName, const QString &computerName, const QDateTime &moment, qint64 uniquePart);

// Builds a scratch name no other program holds (its process id is part of
// it) and, when templateText is not empty, creates the table, the create
// itself being the check that the name is free: every occurrence of baseName in the template (the table name,
// and constraint names built on it) is replaced by the scratch name.
void CreateTempTable(platform::db::Connection &db, const QString &baseName, const QString &templateText,
                     QString &scratchName, const QString &computerName = GetLocalComputerName());

// The name when it has the scratch form, so it may stand in SQL text;
// platform::DatabaseError otherwise.
QString CheckedTempTableName(const QString &name);

// Drops a scratch table when it exists. Only names of the scratch form are
// accepted (platform::DatabaseError otherwise).
void DropTempTable(platform::db::Connection &db, const QString &scratchName);
