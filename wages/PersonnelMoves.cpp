/*
 * Stores staff transfers and builds the SQL of their list. A caller checks the input with
 * ValidateTransfer() and then saves it; SaveTransfer() and DeleteTransfer() first ask
 * recordFinal() whether the record may still change. The mark that closes a record is not kept in
 * MoveFile but on the person in PersonnelFile, where MarkPersonMoved() sets it.
 */
#include "wages/PersonnelMoves.h"

using platform::db::Connection;

namespace wages {

namespace {

// A negative unit is stored as a NULL of integer type; 0 is a real unit.
QVariant unitOrNull(int unit)
{
    return unit < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(unit);
}

// Reads the flag of the person stored in the record, so marking a person closes all of that
// person's records at once. An unknown code finds no row and counts as open.
bool recordFinal(Connection &db, int moveCode)
{
    return db.exists(QStringLiteral("SELECT 1 FROM MoveFile m INNER JOIN PersonnelFile p ON p.PersonnelCode = "
                                    "m.PersonelCode WHERE m.MoveCode = ? AND p.MoveFlag = 1"),
        { moveCode });
}

} // namespace

// Department and shop are given together or not at all. toUnit 3 without a department asks for the
// department, a department with toUnit -1 asks for the shop, and with neither the transfer passes.
std::optional<QString> ValidateTransfer(const Transfer &transfer)
{
    if (transfer.person.trimmed().isEmpty())
        return QStringLiteral("请您选择需调动的人员！");
    const bool dept = !transfer.toDept.trimmed().isEmpty();
    if (transfer.toUnit >= 0 && !dept)
        return QStringLiteral("请您选择需调入的部门！");
    if (dept && transfer.toUnit < 0)
        return QStringLiteral("请您选择需调入的店名！");
    return std::nullopt;
}

int SaveTransfer(Connection &db, const Transfer &transfer, int editingMoveCode)
{
    platform::db::Transaction transaction(db);
    // The order matches the column lists of both the UPDATE and the INSERT below; the UPDATE takes
    // the MoveCode as one more value at the end.
    const QVariantList values { transfer.person.trimmed(), transfer.moveDate.trimmed(), transfer.fromDept.trimmed(),
        transfer.toDept.trimmed(), transfer.remark, unitOrNull(transfer.fromUnit), unitOrNull(transfer.toUnit) };
    int moveCode = editingMoveCode;
    if (editingMoveCode > 0) {
        // Asked inside the transaction and before any write. The caller gets the same code back as
        // after a rewrite.
        if (recordFinal(db, editingMoveCode))
            return editingMoveCode;
        QVariantList update = values;
        update.append(editingMoveCode);
        db.exec(QStringLiteral("UPDATE MoveFile SET PersonelCode = ?, MoveDate = ?, FromDeptCode = ?, ToDeptCode = ?, "
                               "Remark = ?, FromUnitCode = ?, ToUnitCode = ? WHERE MoveCode = ?"),
            update);
    } else {
        // RETURNING hands back the generated key in the same statement.
        moveCode = db.scalar(QStringLiteral("INSERT INTO MoveFile (PersonelCode, MoveDate, FromDeptCode, ToDeptCode, "
                                            "Remark, FromUnitCode, ToUnitCode) VALUES (?, ?, ?, ?, ?, ?, ?) "
                                            "RETURNING MoveCode"),
                         values)
                       .toInt();
    }
    // Runs before the commit, so the record and the person's flags change together.
    if (transfer.final)
        MarkPersonMoved(db, transfer.person);
    transaction.commit();
    return moveCode;
}

void MarkPersonMoved(Connection &db, const QString &person)
{
    db.exec(QStringLiteral("UPDATE PersonnelFile SET MoveFlag = 1, StopFlag = 1 WHERE PersonnelCode = ?"),
        { person.trimmed() });
}

bool DeleteTransfer(Connection &db, int moveCode)
{
    platform::db::Transaction transaction(db);
    if (recordFinal(db, moveCode))
        return false;
    db.exec(QStringLiteral("DELETE FROM MoveFile WHERE MoveCode = ?"), { moveCode });
    transaction.commit();
    return true;
}

// The two halves exclude each other: the first takes records with a destination department, the
// second those where it is NULL or empty, so UNION ALL repeats none. The filter goes into both
// halves and may name only the aliases they share, m and p. The order applies to the outer SELECT
// and uses its result names.
QString TransferListSql(const SqlCondition &filter, const QString &order)
{
    const QString columns
        = QStringLiteral("SELECT m.PersonelCode AS PersonelCode, p.PersonnelName AS PersonnelName, "
                         "(SELECT FullName FROM EnterpriseShop WHERE EnterpriseID = p.EnterpriseID) AS FromUnitName, "
                         "(SELECT DeptName FROM DeptFile WHERE DeptCode = p.DeptCode) AS FormDeptName, ");
    return QStringLiteral("SELECT * FROM (") + columns
        + QStringLiteral(
            "(SELECT FullName FROM EnterpriseShop WHERE EnterpriseID = m.ToUnitCode) AS ToUnitName, "
            "d.DeptName AS DeptName, m.MoveDate AS MoveDate, m.MoveCode AS MoveCode, p.MoveFlag AS MoveFlag "
            "FROM PersonnelFile p INNER JOIN MoveFile m ON p.PersonnelCode = m.PersonelCode "
            "INNER JOIN DeptFile d ON m.ToDeptCode = d.DeptCode WHERE m.ToDeptCode <> ''")
        + filter.text + QStringLiteral(" UNION ALL ") + columns
        + QStringLiteral("'' AS ToUnitName, '' AS DeptName, m.MoveDate, m.MoveCode, p.MoveFlag "
                         "FROM PersonnelFile p INNER JOIN MoveFile m ON p.PersonnelCode = m.PersonelCode "
                         "WHERE COALESCE(m.ToDeptCode, '') = ''")
        + filter.text + QStringLiteral(") t") + order;
}

// The filter text stands in the SQL twice, so its values are bound twice: a, b becomes a, b, a, b.
QVariantList TransferListValues(const SqlCondition &filter)
{
    return filter.values + filter.values;
}

} // namespace wages
