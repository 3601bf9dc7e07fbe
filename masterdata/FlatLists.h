#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace platform::db {
class Connection;
}

namespace masterdata {

// The eight master lists without code levels that one browser keeps.
struct FlatListColumn
{
    QString caption;
    int width = 0;
};

struct FlatListInfo
{
    QString kind; // FormKind: "Dept", "Personnel", ...
    QString node; // its node in the browser's tree
    QString noun; // used in messages and the status line
    QString table;
    QString keyColumn;
    QString selectText; // the statement up to its condition
    QString condition; // a fixed condition after the select text, or empty
    QString windowCaption;
    QString gridTitle;
    QStringList menuCaptions; // new, change, delete
    QList<FlatListColumn> columns; // the first columns of the statement shown
    QString verifyView; // the use view; empty for summaries, which have none
    QString inOutType; // the InOutType of the lists kept in InOutFile
    QString recordDialog; // class of the record dialog
    QString dataSet; // the data module's dataset the list shows in
};

// In the order of the browser's tree.
const QList<FlatListInfo> &FlatLists();
const FlatListInfo *FindFlatList(const QString &kind);

// " ORDER BY " + the key column.
QString DefaultListOrder(const FlatListInfo &list);
// The list's statement: select text, condition, order clause. The staff list
// of a branch shows only the branch's own staff (its id goes to params).
QString FlatListSql(const FlatListInfo &list, int unitSign, const QString &order, QVariantList &params);
// The order clause a click on a column title gives: ascending by that field,
// or descending when the list is already ascending by it.
QString ToggledListOrder(const QString &currentOrder, const QString &fieldName, bool &descending);

// "该" + noun + "已经被单据引用，\r不允许删除！"
QString UsedRowMessage(const FlatListInfo &list);
// The refusal of a delete: a set UsedFlag, or a code the list's use view
// names (which then gets UsedFlag 1). Rows of InOutFile count only in their
// own list.
std::optional<QString> FlatListDeleteRefusal(
    platform::db::Connection &db, const FlatListInfo &list, const QString &code);
// Deletes the row unless it is in use by then; returns the refusal.
std::optional<QString> DeleteFlatListRow(platform::db::Connection &db, const FlatListInfo &list, const QString &code);
// Stops a running row and starts a stopped one; returns the new StopFlag.
int SwitchStopFlag(platform::db::Connection &db, const FlatListInfo &list, const QString &code);

} // namespace masterdata
