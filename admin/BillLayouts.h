#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>

// How bills are numbered (DocSet prefixes) and which columns their line
// grids show per grid format (FormSet), with the workstation's FormType.

inline constexpr int MaxDocPrefixBytes = 10;

struct DocPrefixRow
{
    int id = 0;
    QString docType;
    QString prefix;
};
QList<DocPrefixRow> ReadDocPrefixRows(platform::db::Connection &db);
// The edited prefixes by DocSet id, all in one transaction; each cut to the
// column's ten bytes. DocPre follows.
void SaveDocPrefixes(platform::db::Connection &db, const QHash<int, QString> &prefixes);

struct LayoutRow
{
    int id = 0;
    QString itemName;
    QString displayName;
    bool shown = false;
    bool noModify = false;
};
// The rows offered for family "A" (order bills) or "B" (purchase, sales and
// consignment bills) in grid format 1..4, in column order.
QList<LayoutRow> ReadLayoutRows(platform::db::Connection &db, QChar family, int format);
// Shows or hides the column in that format at once; a row whose NoModify is
// set keeps its flag (false then).
bool SetLayoutShown(platform::db::Connection &db, int id, int format, bool shown);
void RenameLayoutColumn(platform::db::Connection &db, int id, const QString &displayName);

// "A" + order format + "B" + bill format + "C"/"0" + "D"/"0".
QString ComposeFormType(const QString &orderSign, const QString &billSign, bool productionDate, bool remark);
// The two flags of FormTypeFlags; a short value reads its missing flags as "0".
bool UsesProductionDate(const QString &formTypeFlags);
bool UsesRemark(const QString &formTypeFlags);
