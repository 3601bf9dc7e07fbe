#include "admin/LogicalColumns.h"

#include <QSet>

namespace exchange {

bool IsLogicalColumn(const QString &column)
{
    // The flags of the account set's tables, kept as 0 or 1 in small
    // integer columns; every table that has one of these names uses it so.
    static const QSet<QString> flags = [] {
        QSet<QString> names;
        for (const char *name : { "Active", "ChooseFlag", "CreateFlag", "CrossSign", "CustomerFlag", "DealerFlag",
                 "DeleteFlag", "DetailFlag", "JoinFlag", "ModifyFlag", "MoveFlag", "NoModify", "PayFull", "RecFull",
                 "SaveFlag", "SelectedSign", "Sex", "State", "State1", "State2", "State3", "State4", "StopFlag",
                 "SysActived", "Tax", "UsedFlag", "UseFlag", "UserFlag", "Voucher" })
            names.insert(QString::fromLatin1(name).toLower());
        return names;
    }();
    return flags.contains(column.toLower());
}

} // namespace exchange
