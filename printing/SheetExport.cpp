#include "printing/SheetExport.h"

#include "printing/BillPrintKinds.h"
#include "printing/PrintDialogParts.h"

#include "core/LoginState.h"
#include "core/UntHelp.h"

#include "platform/dataset/DataSetModel.h"
#include "platform/sheet/SheetWriter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <map>
#include <vector>

using platform::sheet::Border;
using platform::sheet::SheetWriter;

namespace {

// Where a cell of a heading or footing goes across the sheet.
enum class At { Column1, Column2, Column3, Column4, Mid, HalfMid };

// A cell of a heading or footing: the caption of label followed by the
// text of edit (joined by joiner); empty while label is hidden.
struct BlockCell
{
    int row; // heading: the sheet row; footing: rows after the footing row
    At at;
    const char *label;
    const char *edit = nullptr;
    const char *joiner = "";
};

struct SheetGroup
{
    PrintGroup group;
    int headerSize;
    std::vector<BlockCell> heading;
    std::vector<BlockCell> footing;
    int closingOffset; // the closing line's row after the footing row
};

const std::vector<BlockCell> SalesHeading = {
    {2, At::Column1, "Label1"}, {2, At::Mid, "PnlSource", "PnlSType", "："}, {3, At::Column1, "Panel5", "Edit_Date"},
    {3, At::Mid, "Panel6", "Edit_ListNo"}, {5, At::Column1, "Label2", "Edit_UnitName"},
    {6, At::Column1, "LblSNo", "Edit_SourceNo"}, {6, At::Mid, "Label14", "Edit_StorageName"},
    {7, At::Column1, "Label4", "Edit_DeptName"}, {7, At::Mid, "Label5", "Edit_ClerkName"},
    {8, At::Column1, "Label6", "Edit_MoneyTypeName"}, {8, At::Mid, "Label7", "Edit_Rate"},
    {9, At::Column1, "Label8", "Edit_Docket"}, {9, At::Mid, "Label9", "Edit_AddSay"},
};

const std::vector<BlockCell> SalesFooting = {
    {0, At::Column1, "Label15", "Edit_InoutName"}, {0, At::Mid, "Label12", "Edit_SumNum"},
    {1, At::Column1, "Label16", "Edit_MoneySum"},  {1, At::Mid, "Label13", "Edit_SumMoney"},
    {2, At::Column1, "Label11", "Edit_Checker"},   {2, At::Mid, "Label10", "Edit_Lister"},
};

std::vector<BlockCell> withPoundage(std::vector<BlockCell> cells)
{
    cells.push_back({1, At::HalfMid, "Label17", "Edit_Poundage"});
    return cells;
}

const std::vector<BlockCell> CountFooting = {
    {0, At::Column1, "Label12", "Edit_SumNum"}, {0, At::Mid, "Label13", "Edit_SumMoney"},
    {1, At::Column1, "Label11", "Edit_Checker"}, {1, At::Mid, "Label10", "Edit_Lister"},
};

const std::vector<SheetGroup> &sheetGroups()
{
    static const std::vector<SheetGroup> groups = {
        {PrintGroup::Vouchers, 1,
         {{2, At::Column2, "LabTitle"}, {3, At::Column2, "LabDate", "EdtDate"},
          {4, At::Column2, "PanType", "EdtVoucherType"}, {4, At::Column3, "PanBookNo", "EdtBookNo"},
          {4, At::Column4, "PanVoucherNo", "EdtVoucherNo"}},
         {{0, At::Column1, "PanMoneySum"}, {0, At::Column3, "PanDebitSum"}, {0, At::Column4, "PanCreditSum"},
          {2, At::Column1, "LabDept"}, {2, At::Column2, "LabWare"}, {2, At::Column3, "LabInOut"},
          {2, At::Column4, "LabListNo"}, {3, At::Column1, "LabPersonnel"}, {3, At::Column2, "LabPrice"},
          {3, At::Column3, "LabMoney"}, {3, At::Column4, "LabStoreRoom"}, {4, At::Column1, "LabCorp"},
          {4, At::Column2, "LabNumber"}, {4, At::Column3, "LabExchRate"}, {6, At::Column1, "LabManager"},
          {6, At::Column2, "LabOperator"}, {6, At::Column3, "LabChecker"}, {6, At::Column4, "LabLister"}},
         8},
        {PrintGroup::Plans, 4,
         {{2, At::Column1, "Label1"}, {3, At::Column1, "Panel5", "Edit_Date"}, {3, At::Mid, "Panel6", "Edit_ListNo"},
          {5, At::Column1, "Label2", "Edit_WareTypeName"}, {6, At::Column1, "Label14", "Edit_StartDate"},
          {6, At::Mid, "Label6", "Edit_EndDate"}, {7, At::Column1, "Label4", "Edit_DeptName"},
          {7, At::Mid, "Label5", "Edit_ClerkName"}, {8, At::Column1, "Label8", "Edit_Docket"},
          {8, At::Mid, "Label9", "Edit_AddSay"}},
         CountFooting, 3},
        {PrintGroup::Sales, 5, SalesHeading, SalesFooting, 4},
        {PrintGroup::IncomeExpense, 4,
         {{2, At::Column1, "Label1"}, {3, At::Column1, "Panel5", "Edit_Date"}, {3, At::Mid, "Panel6", "Edit_ListNo"},
          {5, At::Column1, "Label2", "Edit_UnitName"}, {5, At::Mid, "Label3", "Edit_SourceNo"},
          {6, At::Column1, "Label4", "Edit_DeptName"}, {6, At::Mid, "Label5", "Edit_ClerkName"},
          {7, At::Column1, "Label6", "Edit_MoneyType"}, {7, At::Mid, "Label7", "Edit_Rate"},
          {8, At::Column1, "Label8", "Edit_Docket"}, {8, At::Mid, "Label9", "Edit_AddSay"}},
         {{0, At::Column1, "Label15", "Edit_InoutName"}, {1, At::Column1, "Label16", "Edit_MoneySum"},
          {1, At::Mid, "Label13", "Edit_SumMoney"}, {2, At::Column1, "Label11", "Edit_Checker"},
          {2, At::Mid, "Label10", "Edit_Lister"}},
         4},
        {PrintGroup::Orders, 4,
         {{2, At::Column1, "Label1"}, {2, At::Mid, "PnlSource", "PnlSType", "："},
          {3, At::Column1, "Panel5", "Edit_Date"}, {3, At::Mid, "Panel6", "Edit_ListNo"},
          {5, At::Column1, "Label2", "Edit_UnitName"}, {5, At::Mid, "LblSNo", "Edit_SourceNo"},
          {6, At::Column1, "Label4", "Edit_DeptName"}, {6, At::Mid, "Label5", "Edit_ClerkName"},
          {7, At::Column1, "Label6", "Edit_MoneyTypeName"}, {7, At::Mid, "Label7", "Edit_Rate"},
          {8, At::Column1, "Label8", "Edit_Docket"}, {8, At::Mid, "Label9", "Edit_AddSay"}},
         CountFooting, 3},
        {PrintGroup::ReceiptsPayments, 4,
         {{2, At::Column1, "Label1"}, {3, At::Column1, "Panel5", "Edit_Date"}, {3, At::Mid, "Panel6", "Edit_ListNo"},
          {5, At::Column1, "Label2", "Edit_UnitName"}, {6, At::Column1, "Label4", "Edit_DeptName"},
          {6, At::Mid, "Label5", "Edit_ClerkName"}, {7, At::Column1, "Label6", "Edit_MoneyType"},
          {7, At::Mid, "Label7", "Edit_Rate"}, {8, At::Column1, "Label8", "Edit_Docket"},
          {8, At::Mid, "Label9", "Edit_AddSay"}},
         {{0, At::Mid, "Label13", "Edit_SumMoney"}, {1, At::Column1, "Label11", "Edit_Checker"},
          {1, At::Mid, "Label10", "Edit_Lister"}},
         3},
        {PrintGroup::Consignment, 5,
         {{2, At::Column1, "Label1"}, {2, At::Mid, "PnlSource", "PnlSType", "："},
          {3, At::Column1, "Panel5", "Edit_Date"}, {3, At::Mid, "Panel6", "Edit_ListNo"},
          {5, At::Column1, "Label2", "Edit_UnitName"}, {5, At::Mid, "Label3", "Edit_SourceNo"},
          {6, At::Column1, "Label14", "Edit_StorageName"}, {7, At::Column1, "Label4", "Edit_DeptName"},
          {7, At::Mid, "Label5", "Edit_ClerkName"}, {8, At::Column1, "Label6", "Edit_MoneyTypeName"},
          {8, At::Mid, "Label7", "Edit_Rate"}, {9, At::Column1, "Label8", "Edit_Docket"},
          {9, At::Mid, "Label9", "Edit_AddSay"}},
         withPoundage(SalesFooting), 4},
        {PrintGroup::Purchases, 5, SalesHeading, withPoundage(SalesFooting), 4},
        {PrintGroup::StockMovements, 4,
         {{2, At::Column1, "Label1"}, {3, At::Column1, "Panel5", "Edit_Date"}, {3, At::Mid, "Panel6", "Edit_ListNo"},
          {5, At::Column1, "Label2", "Edit_UnitName"}, {5, At::Mid, "Label3", "Edit_SourceNo"},
          {6, At::Column1, "Label14", "Edit_StorageName"}, {6, At::Mid, "Label6", "Edit_CameStorage"},
          {7, At::Column1, "Label4", "Edit_DeptName"}, {7, At::Mid, "Label5", "Edit_ClerkName"},
          {8, At::Column1, "Label8", "Edit_Docket"}, {8, At::Mid, "Label9", "Edit_AddSay"}},
         CountFooting, 3},
        {PrintGroup::SplitAssembly, 2,
         {{2, At::Column1, "Label1"}, {3, At::Column1, "Panel5", "Edit_Date"}, {3, At::Mid, "Panel6", "Edit_ListNo"},
          {5, At::Column1, "Label4", "Edit_DeptName"}, {5, At::Mid, "Label5", "Edit_Clerk"},
          {6, At::Column1, "Label8", "Edit_Docket"}, {6, At::Mid, "Label9", "Edit_AddSay"}},
         CountFooting, 3},
    };
    return groups;
}

QString controlText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return widget ? widget->property("text").toString() : QString();
}

// The text of a heading or footing cell read from the calling window.
QString blockText(const QWidget *window, const BlockCell &cell)
{
    const auto *label = window ? window->findChild<QWidget *>(QLatin1String(cell.label)) : nullptr;
    if (!label || !label->isVisibleTo(window))
        return {};
    QString text = controlText(label);
    if (cell.edit) {
        const auto *edit = window->findChild<QWidget *>(QLatin1String(cell.edit));
        text += QLatin1String(cell.joiner) + controlText(edit);
    }
    return text;
}

int columnOf(At at, int mid)
{
    switch (at) {
    case At::Column1:
        return 1;
    case At::Column2:
        return 2;
    case At::Column3:
        return 3;
    case At::Column4:
        return 4;
    case At::Mid:
        return mid;
    case At::HalfMid:
        return std::max(1, mid / 2);
    }
    return 1;
}

// Cells of one block, sorted by row and column, for the row-by-row writer.
void writeBlock(SheetWriter &sheet, const QWidget *window, const std::vector<BlockCell> &cells, int firstRow, int mid)
{
    std::map<std::pair<int, int>, QString> ordered;
    for (const BlockCell &cell : cells) {
        const QString text = blockText(window, cell);
        if (!text.isEmpty())
            ordered[{firstRow + cell.row, columnOf(cell.at, mid)}] = text;
    }
    for (const auto &[at, text] : ordered)
        sheet.writeText(at.first, at.second, text);
}

// The grid's visible columns in their shown order.
struct GridColumns
{
    QAbstractItemModel *model = nullptr;
    QList<int> sections;
};

GridColumns visibleColumns(QAbstractItemView *grid)
{
    GridColumns columns;
    columns.model = grid ? grid->model() : nullptr;
    if (!columns.model)
        return columns;
    auto *table = qobject_cast<QTableView *>(grid);
    QHeaderView *header = table ? table->horizontalHeader() : nullptr;
    for (int visual = 0; visual < columns.model->columnCount(); ++visual) {
        const int section = header ? header->logicalIndex(visual) : visual;
        if (section < 0 || (header && header->isSectionHidden(section)))
            continue;
        columns.sections << section;
    }
    return columns;
}

// The field behind a column of a grid over a DataSetModel (directly or
// through proxies); none for other models.
const platform::Field *fieldOf(const QAbstractItemModel *model, int section)
{
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model)) {
        section = proxy->mapToSource(proxy->index(0, section)).column();
        model = proxy->sourceModel();
        if (section < 0)
            return nullptr;
    }
    const auto *dataSetModel = qobject_cast<const platform::DataSetModel *>(model);
    return dataSetModel ? dataSetModel->fieldAt(section) : nullptr;
}

double widthOf(QAbstractItemView *grid, const GridColumns &columns, int section)
{
    const platform::Field *field = fieldOf(columns.model, section);
    if (field && field->displayWidth > 0)
        return field->displayWidth;
    auto *table = qobject_cast<QTableView *>(grid);
    const int pixels = table ? table->columnWidth(section) : 0;
    const int perCharacter = std::max(1, grid->fontMetrics().averageCharWidth());
    return pixels > 0 ? std::max(1.0, double(pixels) / perCharacter) : 10.0;
}

// Titles at titleRow, then one row per record; returns the row after the
// last record.
int writeGridBlock(SheetWriter &sheet, QAbstractItemView *grid, const GridColumns &columns, int titleRow,
                   bool booleanWords)
{
    for (int j = 0; j < columns.sections.size(); ++j) {
        const int section = columns.sections[j];
        sheet.setColumnWidth(j + 1, widthOf(grid, columns, section));
        sheet.writeText(titleRow, j + 1, columns.model->headerData(section, Qt::Horizontal).toString(), Border::Medium);
    }
    const int records = columns.model->rowCount();
    std::vector<bool> booleans;
    for (const int section : columns.sections) {
        const platform::Field *field = fieldOf(columns.model, section);
        booleans.push_back(booleanWords && field && field->type() == QMetaType::Bool);
    }
    for (int i = 0; i < records; ++i) {
        for (int j = 0; j < columns.sections.size(); ++j) {
            const QModelIndex index = columns.model->index(i, columns.sections[j]);
            QString text;
            if (booleans[size_t(j)]) {
                const QVariant value = columns.model->data(index, Qt::EditRole);
                text = value.toString().isEmpty() ? QString()
                                                  : (value.toBool() ? QStringLiteral("是") : QStringLiteral("否"));
            } else {
                text = columns.model->data(index, Qt::DisplayRole).toString();
            }
            sheet.writeText(titleRow + 1 + i, j + 1, text, Border::Thin);
        }
    }
    return titleRow + records + 1;
}

int middleOf(int columnCount)
{
    return std::max(1, columnCount / 2);
}

void writeClosingLine(SheetWriter &sheet, int row, int mid, int columnCount)
{
    std::map<int, QString> cells;
    auto put = [&](int column, const QString &text) {
        QString &cell = cells[column];
        cell += (cell.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    };
    put(1, QStringLiteral("【Solvanta】"));
    put(mid, QStringLiteral("打印日期:") + LoginDate);
    put(std::max(1, columnCount), QStringLiteral("打印人:") + CurrentUserName);
    for (const auto &[column, text] : cells)
        sheet.writeText(row, column, text);
}

const SheetGroup *sheetGroupOf(const QString &kind)
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(kind);
    if (!group)
        return nullptr;
    for (const SheetGroup &entry : sheetGroups()) {
        if (entry.group == *group)
            return &entry;
    }
    return nullptr;
}

QString newSheetPath(const QString &caption)
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(platform::sheet::SheetNameOf(caption)
                                                        + QStringLiteral("-XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString exportAndOpen(const QString &caption, const std::function<void(const QString &)> &write)
{
    const QString path = newSheetPath(caption);
    try {
        if (path.isEmpty())
            throw platform::sheet::SheetError(QDir::tempPath());
        write(path);
    } catch (const platform::sheet::SheetError &) {
        TellPrint(QStringLiteral("电子表格文件无法写入：") + (path.isEmpty() ? QDir::tempPath() : path));
        return {};
    }
    if (!OpenUrlOnDesktop(QUrl::fromLocalFile(path)))
        TellPrint(QStringLiteral("没有能打开电子表格的程序，文件已保存在：") + path);
    return path;
}

} // namespace

void WriteBillSheet(const QString &path, const QString &kind, QAbstractItemView *grid, QAbstractItemView *secondGrid,
                    const QString &sheetName)
{
    SheetWriter sheet(path, sheetName);
    const QWidget *window = grid ? grid->window() : nullptr;
    const SheetGroup *group = sheetGroupOf(kind);
    const GridColumns columns = visibleColumns(grid);
    const int mid = middleOf(int(columns.sections.size()));
    const int headerSize = group ? group->headerSize : 0;
    sheet.writeText(1, 1, ShopFullName);
    if (group)
        writeBlock(sheet, window, group->heading, 0, mid);
    if (!columns.model) {
        sheet.close();
        return;
    }
    int row = writeGridBlock(sheet, grid, columns, headerSize + 6, false);
    int footingRow = columns.model->rowCount() + headerSize + 1 + 8;
    int lastColumns = int(columns.sections.size());
    const bool joined = group && group->group == PrintGroup::SplitAssembly;
    if (joined && secondGrid) {
        row += 1;
        const auto *divider = window ? window->findChild<QWidget *>(QStringLiteral("Label2")) : nullptr;
        sheet.writeText(row, 1, controlText(divider));
        row += 1;
        const GridColumns second = visibleColumns(secondGrid);
        if (second.model)
            row = writeGridBlock(sheet, secondGrid, second, row, false);
        footingRow = row + 3;
        lastColumns = int(second.sections.size());
    }
    if (group)
        writeBlock(sheet, window, group->footing, footingRow, mid);
    writeClosingLine(sheet, footingRow + (group ? group->closingOffset : 0), mid, lastColumns);
    sheet.close();
}

void WriteListSheet(const QString &path, QAbstractItemView *grid, const QString &caption)
{
    SheetWriter sheet(path, caption);
    const GridColumns columns = visibleColumns(grid);
    const int mid = middleOf(int(columns.sections.size()));
    sheet.writeText(1, mid, ShopFullName);
    sheet.writeText(2, mid, caption);
    int records = 0;
    if (columns.model) {
        writeGridBlock(sheet, grid, columns, 4, true);
        records = columns.model->rowCount();
    }
    writeClosingLine(sheet, records + 8, mid, int(columns.sections.size()));
    sheet.close();
}

QString ExportBillSheet(const QString &kind, QAbstractItemView *grid, QAbstractItemView *secondGrid,
                        const QString &sheetName)
{
    return exportAndOpen(sheetName,
                         [&](const QString &path) { WriteBillSheet(path, kind, grid, secondGrid, sheetName); });
}

QString ExportListSheet(QAbstractItemView *grid, const QString &caption)
{
    return exportAndOpen(caption, [&](const QString &path) { WriteListSheet(path, grid, caption); });
}
