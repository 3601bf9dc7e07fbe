#pragma once

#include "masterdata/CodeRules.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace masterdata {

// What the category-tree browser lists of each file.
struct ListColumn
{
    QString field;
    QString title;
    int width;
};
QList<ListColumn> ListColumns(CodedFile file);

// The records of the file; at a branch the store rooms of its shop only
// (bound as the last parameter). The category condition and the order
// follow.
QString ListBaseSql(CodedFile file, bool atBranch);
// The browser's list: ListBaseSql under a category (every record for
// "ALL"), unitSign not 0 being a branch, then the order text. Fills params.
QString ListSql(CodedFile file, int unitSign, const QString &category, const QString &order, QVariantList &params);
// The categories in code order.
QString CategorySql(CodedFile file);

// A category of the browser's tree; parent is the index of the node above
// it in the list, -1 for the root ("ALL").
struct CategoryNode
{
    QString code;
    QString name;
    int parent = -1;
};
// The categories in code order, each under the last category met one level
// up; a code that is no level's length, or that no category one level up
// precedes, is left out. None without code levels.
QList<CategoryNode> CategoryTree(platform::db::Connection &db, CodedFile file, const CodeLevels &levels);

// The code column is 70 pixels wide up to 10 characters, 7 per character
// beyond.
int CodeColumnWidth(const CodeLevels &levels);

// The text a list shows for a coded column (cost method, subject kind,
// class and side, supplier and customer flags); other values unchanged.
QString CodedDisplayText(const QString &field, const QString &value);

} // namespace masterdata
