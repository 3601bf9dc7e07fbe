#pragma once

// The head of a stored bill: every row of the bill repeats it, so it is read
// from the first row and written onto all of them.

#include "core/BillEngine.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// A stored bill: its shop, kind and number.
struct OwnBill
{
    int unitSign = 0;
    QString kind;
    int number = 0;
};

using HeaderAssignments = std::vector<std::pair<QString, QVariant>>;

// The head as the engine writes it with the lines: "Column = ?" pairs and
// their bound values.
BillHeader BillHeaderOf(const HeaderAssignments &columns);

// The given columns of the bill's first row; none when it has no row.
std::optional<platform::db::Row> ReadBillHeader(platform::db::Connection &db, const QString &table,
    const QString &columns, int unitSign, const QString &kind, int number);

// The largest number of the kind stored at the shop; 0 without a bill.
int ReadBillMaxNo(platform::db::Connection &db, const QString &table, int unitSign, const QString &kind);

// The same over a bill stored as rows of several kinds (the halves of a
// split or assembly bill): "ListType IN (?, ...)" and its values.
QString KindsCondition(const QStringList &kinds);
QVariantList KindsParams(const QStringList &kinds);
std::optional<platform::db::Row> ReadBillHeader(platform::db::Connection &db, const QString &table,
    const QString &columns, int unitSign, const QStringList &kinds, int number);
int ReadBillMaxNo(platform::db::Connection &db, const QString &table, int unitSign, const QStringList &kinds);

// The grid format of a stored Sign: the digit after a draft's "D", else the
// first character.
QString SignFormat(const QString &sign);

// The prefix shown before the numbers of the kind; empty for a kind without
// a counter row.
QString BillDocPrefix(platform::db::Connection &db, const QString &kind);
