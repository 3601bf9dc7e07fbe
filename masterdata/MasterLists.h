#pragma once

#include "masterdata/CodeRules.h"

#include <QList>
#include <QString>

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
// The categories in code order.
QString CategorySql(CodedFile file);

// The code column is 70 pixels wide up to 10 characters, 7 per character
// beyond.
int CodeColumnWidth(const CodeLevels &levels);

// The text a list shows for a coded column (cost method, subject kind,
// class and side, supplier and customer flags); other values unchanged.
QString CodedDisplayText(const QString &field, const QString &value);

} // namespace masterdata
