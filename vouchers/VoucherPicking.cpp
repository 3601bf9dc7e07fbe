/*
 * Builds the wizard's list of bills, stores their ticks and maintains the subjects a kind posts
 * to. The list and the "tick all" update share one condition, so a bill that isn't listed isn't
 * ticked by it. Values are gathered in the order of the question marks in the SQL, and that order
 * must be kept.
 */
#include "vouchers/VoucherPicking.h"

#include "core/BillKinds.h"
#include "platform/db/Connection.h"

using platform::db::Connection;

namespace {

// Stored formal bills of the kind that have no vouchers yet.
QString OfferedCondition(const VoucherKind &kind, QVariantList &values)
{
    return kind.kindCondition(values) + QStringLiteral(" AND CreateFlag <> 1 AND Lsbz = 1 AND ") + FormalBillsFilter;
}

} // namespace

PickListQuery PickListOf(const VoucherKind &kind)
{
    PickListQuery query;
    const QString offered = OfferedCondition(kind, query.values);
    // DISTINCT folds a bill's rows into one entry as long as the selected columns agree. An
    // unknown lister shows the stored code, whereas an unknown clerk shows nothing.
    query.sql = QStringLiteral(
        "SELECT DISTINCT ListNo, State, HappenDate, Docket, (SELECT PersonnelName FROM "
        "PersonnelFile p WHERE p.PersonnelCode = b.Clerk) AS Clerk, COALESCE((SELECT PersonnelName FROM "
        "PersonnelFile p WHERE p.PersonnelCode = b.Lister), Lister) AS Lister, CreateFlag "
        "FROM %1 b WHERE %2 ORDER BY ListNo")
                    .arg(kind.table, offered);
    return query;
}

void TickBills(Connection &db, const VoucherKind &kind, TickMode mode, int listNo, bool wasTicked)
{
    // The new State comes first because SET precedes WHERE; the conditions append their values
    // after it. Toggle with wasTicked true writes 0.
    QVariantList values { mode == TickMode::Toggle ? (wasTicked ? 0 : 1) : (mode == TickMode::All ? 1 : 0) };
    QString sql = QStringLiteral("UPDATE %1 SET State = ? WHERE ").arg(kind.table);
    switch (mode) {
    case TickMode::All:
        sql += OfferedCondition(kind, values);
        break;
    case TickMode::None:
        // Clears by kind alone, so bills that are no longer offered lose their tick too.
        sql += kind.kindCondition(values);
        break;
    case TickMode::Toggle:
        sql += kind.kindCondition(values) + QStringLiteral(" AND ListNo = ?");
        values << listNo;
        break;
    }
    db.exec(sql, values);
}

QList<SubjectSlot> LoadSubjectSlots(Connection &db, const VoucherKind &kind)
{
    QList<SubjectSlot> slotList;
    for (const auto &row : db.select(QStringLiteral("SELECT FlagCode, ItemName, SubjectCode FROM VoucherSubject "
                                                    "WHERE ListType = ? ORDER BY FlagCode"),
             { kind.code }))
        slotList << SubjectSlot { row.value(0).toInt(), row.value(1).toString(), row.value(2).toString() };
    return slotList;
}

std::optional<QString> SaveSubjectSlots(Connection &db, const VoucherKind &kind, const QStringList &codes)
{
    // Checks the whole list before the first update, so a refusal leaves the table unchanged.
    for (const QString &code : codes) {
        if (code.trimmed().isEmpty())
            return QStringLiteral("科目编码不能为空！");
    }
    platform::db::Transaction transaction(db);
    // Slots count from 1 and list positions from 0: codes.at(0) goes to FlagCode 1.
    for (int slot = 1; slot <= codes.size(); ++slot)
        db.exec(QStringLiteral("UPDATE VoucherSubject SET SubjectCode = ? WHERE ListType = ? AND FlagCode = ?"),
            { codes.at(slot - 1).trimmed(), kind.code, slot });
    transaction.commit();
    return std::nullopt;
}

QHash<QString, QString> SubjectNamesInUse(Connection &db)
{
    QHash<QString, QString> names;
    for (const auto &row :
        db.select(QStringLiteral("SELECT SubjectCode, SubjectName FROM SubjectFile WHERE StopFlag <> 1")))
        names.insert(row.value(0).toString(), row.value(1).toString());
    return names;
}
