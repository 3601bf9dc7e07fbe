#pragma once

// The bill kinds the bill browser lists: its own 56-kind table (tree names,
// the ReGroup switch of each kind, the code its rows are listed under) and
// the one mapping by which a kind code chooses its bill table.

#include <QString>

#include <optional>
#include <vector>

struct BillFindKind
{
    int index = 0;      // the browser's own numbering, 0..55
    int menuNo = 0;     // ReGroup.MenuNo that switches the kind on
    QString treeName;   // the name shown in the tree
    QString listType;   // the code rows are listed under ("SPCFDA", "SPZZDB" for the bills of two parts)
    QString baseKind;   // the stored kind ("SPCFD", "SPZZD" for those two)
    QString table;      // the bill table
    int docSetId = 0;   // the kind's DocSet counter
    bool twoParts() const { return listType != baseKind; }
};

// The 56 kinds in index order.
const std::vector<BillFindKind> &BillFindKinds();
const BillFindKind *BillFindKindOfMenu(int menuNo);
const BillFindKind *BillFindKindOfIndex(int index);

// The kind a stored or listed code belongs to: the halves "SPCFDA" ...
// "SPZZDB" and the base codes give their bill's kind.
QString BaseKindOf(const QString &code);
const BillFindKind *BillFindKindOfCode(const QString &code);

// The bill table of a kind code (halves and base codes included); every
// code the system does not know reads IncomeCost, as the stored bills do.
QString TableOfKind(const QString &code);

// The canonical name of one of the eight bill tables, letters compared
// without case; none for any other text. Only these names enter statements.
std::optional<QString> BillTableNamed(const QString &stored);
