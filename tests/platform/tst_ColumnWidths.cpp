#include "platform/app/ColumnWidths.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

int titleWidth(const QHeaderView *header, int section)
{
    return header->sectionSizeHint(section);
}

} // namespace

// A column set narrower than its title, before or after the grid is shown,
// by the window or by the user, is as wide as its title; a wider one keeps
// its width, and a hidden column stays hidden.
TEST(ColumnWidths, ColumnsStayAsWideAsTheirTitles)
{
    QStandardItemModel model(1, 4);
    model.setHorizontalHeaderLabels({ QStringLiteral("一级销售价"), QStringLiteral("员工编码"), QStringLiteral("备注"),
        QStringLiteral("隐藏的列") });
    QTableView grid;
    grid.setModel(&model);
    QHeaderView *header = grid.horizontalHeader();
    grid.setColumnWidth(0, 20);
    platform::KeepColumnTitlesWhole(header);
    EXPECT_EQ(header->sectionSize(0), titleWidth(header, 0));

    grid.setColumnWidth(2, 200);
    grid.setColumnHidden(3, true);
    grid.show();
    grid.setColumnWidth(1, 10);
    header->resizeSection(0, 5);
    EXPECT_EQ(header->sectionSize(0), titleWidth(header, 0));
    EXPECT_EQ(header->sectionSize(1), titleWidth(header, 1));
    EXPECT_EQ(header->sectionSize(2), 200);
    EXPECT_TRUE(grid.isColumnHidden(3));

    // Columns the model brings later are kept too.
    model.setColumnCount(5);
    model.setHeaderData(4, Qt::Horizontal, QStringLiteral("可售数量"));
    grid.setColumnWidth(4, 8);
    EXPECT_EQ(header->sectionSize(4), titleWidth(header, 4));
}
