#pragma once

#include "vouchers/VoucherKinds.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace platform::db {
class Connection;
}

// The wizard's pick list of a kind: every stored formal bill without
// vouchers, once, with its tick (State), date, summary, clerk's name and
// lister. sql and values are what QryCreateVoucher opens.
struct PickListQuery
{
    QString sql;
    QVariantList values;
};
PickListQuery PickListOf(const VoucherKind &kind);

enum class TickMode { All, None, Toggle };
// Ticks or clears the offered bills of the kind; Toggle sets the one bill
// listNo to the opposite of wasTicked.
void TickBills(
    platform::db::Connection &db, const VoucherKind &kind, TickMode mode, int listNo = 0, bool wasTicked = false);

struct SubjectSlot
{
    int flag = 0;
    QString itemName;
    QString subjectCode;
};
// The kind's slots by slot number.
QList<SubjectSlot> LoadSubjectSlots(platform::db::Connection &db, const VoucherKind &kind);
// Refuses an empty slot with its message; otherwise saves the codes of
// slots 1 .. codes.size().
std::optional<QString> SaveSubjectSlots(
    platform::db::Connection &db, const VoucherKind &kind, const QStringList &codes);
// Subject code -> name of every subject in use.
QHash<QString, QString> SubjectNamesInUse(platform::db::Connection &db);
