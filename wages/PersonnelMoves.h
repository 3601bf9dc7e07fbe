#pragma once

// Staff transfers (MoveFile): a record stays open until its transfer mark
// is ticked; then the person is marked transferred and stopped, and the
// record is final.

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QString>

#include <optional>

namespace wages {

struct Transfer
{
    QString person;
    QString moveDate;
    QString fromDept;
    QString toDept;
    QString remark;
    int fromUnit = -1; // -1: none
    int toUnit = -1;
    bool final = false;
};

// The checks of a save in their order; nullopt when it may be saved.
std::optional<QString> ValidateTransfer(const Transfer &transfer);

// Inserts the record (editingMoveCode 0) or rewrites it, and when it is
// final marks the person moved, all in one transaction. A record made final
// meanwhile is left as it is. Returns its MoveCode.
int SaveTransfer(platform::db::Connection &db, const Transfer &transfer, int editingMoveCode);
void MarkPersonMoved(platform::db::Connection &db, const QString &person);
// Deletes an open record; a final one stays. True when it was deleted.
bool DeleteTransfer(platform::db::Connection &db, int moveCode);

// The union of the records with and without a destination department.
QString TransferListSql(const SqlCondition &filter, const QString &order);
QVariantList TransferListValues(const SqlCondition &filter);

} // namespace wages
