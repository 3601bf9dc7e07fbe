#pragma once

// The bill browser's two grids: their columns per mode, and the cell
// painter that shows kind names, padded numbers, ticks and the colours of
// drafts and reversed bills.

#include "core/UntColor.h"

#include <vector>

struct BillFindColumn
{
    const char *field;
    const char *title;
    int width;
    bool hidden;
};

// The list grid of modes 20 and 22 (the bill query without the tick) and
// the draft grid of mode 21; RedNo rides along hidden for the colours.
std::vector<BillFindColumn> BillFindColumnsOfMode(int mode);
// The column showing field; -1 when none does.
int BillFindColumnOf(const std::vector<BillFindColumn> &columns, const char *field);

class TBillRowDelegate : public TZebraDelegate
{
public:
    TBillRowDelegate(std::vector<BillFindColumn> columns, bool draftGrid, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QVariant sibling(const QModelIndex &index, const char *field) const;

    std::vector<BillFindColumn> m_columns;
    bool m_draftGrid;
};
