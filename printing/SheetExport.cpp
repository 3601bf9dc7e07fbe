/*
 * Writes the bill or list shown in a grid to an xlsx workbook. An export asks for a path, runs the
 * matching write function on it, tells the result and opens the file. For a bill, the kind selects
 * a layout whose cells name widgets of the grid's window; the texts of those widgets are read at
 * that moment and placed above and below the grid block. A list has no such layout, just two title
 * lines. Rows go to the writer from top to bottom, so each part is written in the order it stands
 * on the sheet.
 */
#include "printing/SheetExport.h"

#include "printing/BillPrintKinds.h"
#include "printing/PrintDialogParts.h"

#include "core/LoginState.h"
#include "core/UntHelp.h"

#include "platform/dataset/DataSetModel.h"
#include "platform/report/ReportPrompts.h"
#include "platform/sheet/SheetWriter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using platform::sheet::Border;
using platform::sheet::SheetWriter;

namespace {

// Where a cell of a heading or footing goes across the sheet.
enum class At { Column1, Column2, Column3, Column4, Mid, HalfMid };

// A cell of a heading or footing. A field cell holds the caption shown
// beside the edit followed by the edit's text, and stays empty while either
// is hidden; a caption cell holds the text of one label.
struct BlockCell
{
    int row; // heading: the sheet row; footing: rows after the footing row
    At at;
    // One of edit and label is set and the other stays null; blockText tests label first and takes
    // the cell for a field when it is null.
    const char *edit = nullptr;
    const char *label = nullptr;
};

// The name is kept as a bare pointer, so it must be a literal or another string that outlives the
// tables.
BlockCell field(int row, At at, const char *edit)
{
    return { row, at, edit, nullptr };
}

BlockCell caption(int row, At at, const char *label)
{
    return { row, at, nullptr, label };
}

// The source panel and the kind of the source bill, joined by a colon.
const char *const SourceCell = "PnlSource";

// The layout of one group of bill kinds. Heading rows are absolute, while footing rows and the
// closing line count from a footing row that depends on the number of records.
struct SheetGroup
{
    PrintGroup group;
    // The column titles go to row headerSize + 6, so this must grow with the heading. With 5 the
    // titles stand in row 11, below a heading that ends in row 9 and one blank row.
    int headerSize;
    std::vector<BlockCell> heading;
    std::vector<BlockCell> footing;
    // Keep this greater than the last footing row. The layouts below use that row plus 2, which
    // leaves one blank row: a footing ending at 2 has its closing line at 4.
    int closingOffset; // the closing line's row after the footing row
};

// These two cells are defined ahead of the headings that copy them, since objects at namespace
// scope in one file are initialised in the order of their definition.
const BlockCell Title = caption(2, At::Column1, "Label1");
const BlockCell Source = caption(2, At::Mid, SourceCell);

const std::vector<BlockCell> SalesHeading = {
    Title,
    Source,
    field(3, At::Column1, "Edit_Date"),
    field(3, At::Mid, "Edit_ListNo"),
    field(5, At::Column1, "Edit_UnitName"),
    field(6, At::Column1, "Edit_SourceNo"),
    field(6, At::Mid, "Edit_StorageName"),
    field(7, At::Column1, "Edit_DeptName"),
    field(7, At::Mid, "Edit_ClerkName"),
    field(8, At::Column1, "Edit_MoneyTypeName"),
    field(8, At::Mid, "Edit_Rate"),
    field(9, At::Column1, "Edit_Docket"),
    field(9, At::Mid, "Edit_AddSay"),
};

const std::vector<BlockCell> SalesFooting = {
    field(0, At::Column1, "Edit_InoutName"),
    field(0, At::Mid, "Edit_SumNum"),
    field(1, At::Column1, "Edit_MoneySum"),
    field(1, At::Mid, "Edit_SumMoney"),
    field(2, At::Column1, "Edit_Checker"),
    field(2, At::Mid, "Edit_Lister"),
};

// The list is taken by value, so the added cell goes into a copy and the shared SalesFooting stays
// as it is. The cell belongs to row 1 although it is appended after the row 2 cells; writeBlock
// puts it in order.
std::vector<BlockCell> withPoundage(std::vector<BlockCell> cells)
{
    cells.push_back(field(1, At::HalfMid, "Edit_Poundage"));
    return cells;
}

const std::vector<BlockCell> CountFooting = {
    field(0, At::Column1, "Edit_SumNum"),
    field(0, At::Mid, "Edit_SumMoney"),
    field(1, At::Column1, "Edit_Checker"),
    field(1, At::Mid, "Edit_Lister"),
};

// Name edits stand where the window shows a name for a code.
const std::vector<SheetGroup> &sheetGroups()
{
    // Built on the first call and kept for the whole run, so pointers to its entries, as
    // sheetGroupOf returns them, stay valid.
    static const std::vector<SheetGroup> groups = {
        { PrintGroup::Vouchers, 1,
            { caption(2, At::Column2, "LabTitle"), field(3, At::Column2, "EdtDate"),
                field(4, At::Column2, "EdtVoucherType"), field(4, At::Column3, "EdtBookNo"),
                field(4, At::Column4, "EdtVoucherNo") },
            { caption(0, At::Column1, "PanMoneySum"), caption(0, At::Column3, "PanDebitSum"),
                caption(0, At::Column4, "PanCreditSum"), caption(2, At::Column1, "LabDept"),
                caption(2, At::Column2, "LabWare"), caption(2, At::Column3, "LabInOut"),
                caption(2, At::Column4, "LabListNo"), caption(3, At::Column1, "LabPersonnel"),
                caption(3, At::Column2, "LabPrice"), caption(3, At::Column3, "LabMoney"),
                caption(3, At::Column4, "LabStoreRoom"), caption(4, At::Column1, "LabCorp"),
                caption(4, At::Column2, "LabNumber"), caption(4, At::Column3, "LabExchRate"),
                caption(6, At::Column1, "LabManager"), caption(6, At::Column2, "LabOperator"),
                caption(6, At::Column3, "LabChecker"), caption(6, At::Column4, "LabLister") },
            8 },
        { PrintGroup::Plans, 4,
            { Title, field(3, At::Column1, "Edit_Date"), field(3, At::Mid, "Edit_ListNo"),
                field(5, At::Column1, "Edit_WareTypeName"), field(6, At::Column1, "Edit_StartDate"),
                field(6, At::Mid, "Edit_EndDate"), field(7, At::Column1, "Edit_DeptName"),
                field(7, At::Mid, "Edit_ClerkName"), field(8, At::Column1, "Edit_Docket"),
                field(8, At::Mid, "Edit_AddSay") },
            CountFooting, 3 },
        { PrintGroup::Sales, 5, SalesHeading, SalesFooting, 4 },
        { PrintGroup::IncomeExpense, 4,
            { Title, field(3, At::Column1, "Edit_Date"), field(3, At::Mid, "Edit_ListNo"),
                field(5, At::Column1, "Edit_UnitName"), field(5, At::Mid, "Edit_SourceNo"),
                field(6, At::Column1, "Edit_DeptName"), field(6, At::Mid, "Edit_ClerkName"),
                field(7, At::Column1, "Edit_MoneyTypeName"), field(7, At::Mid, "Edit_Rate"),
                field(8, At::Column1, "Edit_Docket"), field(8, At::Mid, "Edit_AddSay") },
            { field(0, At::Column1, "Edit_InoutName"), field(1, At::Column1, "Edit_MoneySum"),
                field(1, At::Mid, "Edit_SumMoney"), field(2, At::Column1, "Edit_Checker"),
                field(2, At::Mid, "Edit_Lister") },
            4 },
        { PrintGroup::Orders, 4,
            { Title, Source, field(3, At::Column1, "Edit_Date"), field(3, At::Mid, "Edit_ListNo"),
                field(5, At::Column1, "Edit_UnitName"), field(5, At::Mid, "Edit_SourceNo"),
                field(6, At::Column1, "Edit_DeptName"), field(6, At::Mid, "Edit_ClerkName"),
                field(7, At::Column1, "Edit_MoneyTypeName"), field(7, At::Mid, "Edit_Rate"),
                field(8, At::Column1, "Edit_Docket"), field(8, At::Mid, "Edit_AddSay") },
            CountFooting, 3 },
        { PrintGroup::ReceiptsPayments, 4,
            { Title, field(3, At::Column1, "Edit_Date"), field(3, At::Mid, "Edit_ListNo"),
                field(5, At::Column1, "Edit_UnitName"), field(6, At::Column1, "Edit_DeptName"),
                field(6, At::Mid, "Edit_ClerkName"), field(7, At::Column1, "Edit_MoneyTypeName"),
                field(7, At::Mid, "Edit_Rate"), field(8, At::Column1, "Edit_Docket"),
                field(8, At::Mid, "Edit_AddSay") },
            { field(0, At::Mid, "Edit_SumMoney"), field(1, At::Column1, "Edit_Checker"),
                field(1, At::Mid, "Edit_Lister") },
            3 },
        { PrintGroup::Consignment, 5,
            { Title, Source, field(3, At::Column1, "Edit_Date"), field(3, At::Mid, "Edit_ListNo"),
                field(5, At::Column1, "Edit_UnitName"), field(5, At::Mid, "Edit_SourceNo"),
                field(6, At::Column1, "Edit_StorageName"), field(7, At::Column1, "Edit_DeptName"),
                field(7, At::Mid, "Edit_ClerkName"), field(8, At::Column1, "Edit_MoneyTypeName"),
                field(8, At::Mid, "Edit_Rate"), field(9, At::Column1, "Edit_Docket"),
                field(9, At::Mid, "Edit_AddSay") },
            withPoundage(SalesFooting), 4 },
        { PrintGroup::Purchases, 5, SalesHeading, withPoundage(SalesFooting), 4 },
        { PrintGroup::StockMovements, 4,
            { Title, field(3, At::Column1, "Edit_Date"), field(3, At::Mid, "Edit_ListNo"),
                field(5, At::Column1, "Edit_UnitName"), field(5, At::Mid, "Edit_SourceNo"),
                field(6, At::Column1, "Edit_StorageName"), field(6, At::Mid, "Edit_CameStorageName"),
                field(7, At::Column1, "Edit_DeptName"), field(7, At::Mid, "Edit_ClerkName"),
                field(8, At::Column1, "Edit_Docket"), field(8, At::Mid, "Edit_AddSay") },
            CountFooting, 3 },
        { PrintGroup::SplitAssembly, 2,
            { Title, field(3, At::Column1, "Edit_Date"), field(3, At::Mid, "Edit_ListNo"),
                field(5, At::Column1, "Edit_DeptName"), field(5, At::Mid, "Edit_ClerkName"),
                field(6, At::Column1, "Edit_Docket"), field(6, At::Mid, "Edit_AddSay") },
            CountFooting, 3 },
    };
    return groups;
}

// Reads the text of a widget whatever its class. Labels, line edits and buttons are asked
// directly, others through their "text" property; a null widget or one without that property gives
// an empty string.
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

// The label just before item in layout (searched through nested layouts):
// the cell to its left in a grid, the item before it in a row.
const QLabel *labelBefore(QLayout *layout, const QWidget *item)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *entry = layout->itemAt(i);
        if (QLayout *inner = entry->layout()) {
            if (const QLabel *label = labelBefore(inner, item))
                return label;
            // A nested layout may hold the item with no label before it; the search then simply
            // goes on and ends with null.
            continue;
        }
        if (entry->widget() != item)
            continue;
        QLayoutItem *before = nullptr;
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            // The loop index is the one getItemPosition expects, and it yields the cell of the
            // item. An edit in row 2, column 3 is looked up as row 2, column 2; column 0 has
            // nothing to its left.
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        } else if (i > 0) {
            before = layout->itemAt(i - 1);
        }
        // A spacer or a nested layout before the item has no widget, and another edit is no label;
        // each of these gives null, which makes captionOf try one level further out.
        return before ? qobject_cast<const QLabel *>(before->widget()) : nullptr;
    }
    return nullptr;
}

// The caption the user reads beside an edit: the label whose buddy it is,
// else the label placed before it, or before the box that holds it (a code
// and its name).
const QLabel *captionOf(const QWidget *window, const QWidget *edit)
{
    // A buddy is an explicit link, so it is preferred over any guess from the placement.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() == edit)
            return label;
    }
    // Climbs from the edit towards the window. For a name edit placed after a code edit in a box,
    // the first turn finds the code edit, which is no label; the next turn asks for the label
    // before the box itself.
    for (const QWidget *w = edit; w && w != window; w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (!parent || !parent->layout())
            continue;
        if (const QLabel *label = labelBefore(parent->layout(), w))
            return label;
    }
    return nullptr;
}

// The text of a heading or footing cell read from the calling window.
QString blockText(const QWidget *window, const BlockCell &cell)
{
    // Without a window every cell is empty, and writeBlock then writes none of them.
    if (!window)
        return {};
    if (cell.label) {
        const auto *label = window->findChild<QWidget *>(QLatin1String(cell.label));
        // Visibility is judged relative to the window, so a widget in a hidden panel counts as
        // hidden, while the state of the window itself plays no part.
        if (!label || !label->isVisibleTo(window))
            return {};
        if (QLatin1String(cell.label) != QLatin1String(SourceCell))
            return controlText(label);
        // The source cell is made of two widgets. When the second one is not found, its text is
        // empty and the cell ends with the colon.
        return controlText(label) + QStringLiteral("：")
            + controlText(window->findChild<QWidget *>(QStringLiteral("PnlSType")));
    }
    const auto *edit = window->findChild<QWidget *>(QLatin1String(cell.edit));
    if (!edit || !edit->isVisibleTo(window))
        return {};
    const QLabel *label = captionOf(window, edit);
    // A hidden caption empties the cell even if the edit itself is visible. An edit for which no
    // caption is found is still written, with its text alone.
    if (label && !label->isVisibleTo(window))
        return {};
    // No separator is added, so a colon has to come from the label. An empty edit still yields its
    // caption.
    return (label ? label->text() : QString()) + controlText(edit);
}

// Turns a place into a sheet column counted from 1. mid is the result of middleOf: for a grid of
// 12 columns it is 6, and HalfMid then gives 3.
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
    // The pair key sorts by row and then by column, so the tables may list cells in any order. Two
    // cells at the same place do not add up: the later one replaces the earlier.
    std::map<std::pair<int, int>, QString> ordered;
    for (const BlockCell &cell : cells) {
        const QString text = blockText(window, cell);
        // An empty text must not enter the map, or it could replace a filled cell at the same
        // place. With firstRow 17 a cell of row 2 lands in sheet row 19.
        if (!text.isEmpty())
            ordered[{ firstRow + cell.row, columnOf(cell.at, mid) }] = text;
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

// The sections are model columns, not positions on screen: if the user dragged column 2 to the
// front, the list starts with 2. The model is null when there is no grid or no model, and callers
// test that before they use the rest.
GridColumns visibleColumns(QAbstractItemView *grid)
{
    GridColumns columns;
    columns.model = grid ? grid->model() : nullptr;
    if (!columns.model)
        return columns;
    auto *table = qobject_cast<QTableView *>(grid);
    // A view that is no table has no such header; its columns are taken in model order and none
    // counts as hidden.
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
        // Mapping a column needs an index, and row 0 serves for it. A proxy without rows gives an
        // invalid index, so the column becomes -1 and no field is returned; callers then fall back
        // to what the view or the cell offers.
        section = proxy->mapToSource(proxy->index(0, section)).column();
        model = proxy->sourceModel();
        if (section < 0)
            return nullptr;
    }
    const auto *dataSetModel = qobject_cast<const platform::DataSetModel *>(model);
    return dataSetModel ? dataSetModel->fieldAt(section) : nullptr;
}

// The width of a sheet column in characters. The field's own width comes first, then the width on
// screen: 96 pixels at 8 pixels per character give 12. A view that is no table gets 10.
double widthOf(QAbstractItemView *grid, const GridColumns &columns, int section)
{
    const platform::Field *field = fieldOf(columns.model, section);
    if (field && field->displayWidth > 0)
        return field->displayWidth;
    auto *table = qobject_cast<QTableView *>(grid);
    const int pixels = table ? table->columnWidth(section) : 0;
    // The lower limit of 1 keeps the division below from dividing by zero. The grid cannot be null
    // here, because sections exist only for a grid with a model.
    const int perCharacter = std::max(1, grid->fontMetrics().averageCharWidth());
    return pixels > 0 ? std::max(1.0, double(pixels) / perCharacter) : 10.0;
}

// Types outside this list, bool among them, are not written as numbers.
bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

struct ShownNumber
{
    double value;
    QString format;
};

// A cell of a number column as a number, in the decimals and the thousands
// grouping the grid shows; none for text columns, codes and empty cells.
std::optional<ShownNumber> numberShown(const GridColumns &columns, const QModelIndex &index, const QString &shown)
{
    // An empty cell must stay blank and not turn into a zero.
    if (shown.trimmed().isEmpty())
        return std::nullopt;
    const platform::Field *field = fieldOf(columns.model, index.column());
    const QVariant value = columns.model->data(index, Qt::EditRole);
    // The field's type decides when a field is known, otherwise the type of the cell's value. A
    // code made only of digits but stored as a string therefore stays text and keeps its leading
    // zeros.
    if (!(field ? isNumberType(field->type()) : isNumberType(value.typeId())))
        return std::nullopt;
    // Shown "￥-1,234.50" is split into the sign "￥" and the digits "-1234.50". The point is at
    // index 5 of 8 characters, which gives 2 decimals, so the result is -1234.5 with the format
    // "￥"#,##0.00.
    QString digits = shown.trimmed();
    // A money sign before the figure stays in the cell's format.
    qsizetype first = 0;
    while (first < digits.size() && !digits.at(first).isDigit() && digits.at(first) != QLatin1Char('-'))
        ++first;
    const QString sign = digits.left(first);
    digits = digits.mid(first);
    digits.remove(QLatin1Char(','));
    bool ok = false;
    // The number comes from the shown text and not from the stored value, so the sheet carries the
    // figure as the grid rounded it. Text left after the figure, as in "50%", makes the conversion
    // fail and the cell is written as text.
    const double number = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const int point = digits.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(digits.size()) - point - 1;
    QString format = shown.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    // The quotes make the sign literal text in a number format, so none of its characters is read
    // as a format code.
    if (!sign.isEmpty())
        format = QLatin1Char('"') + sign + QLatin1Char('"') + format;
    return ShownNumber { number, format };
}

// Titles at titleRow, then one row per record; returns the row after the
// last record.
int writeGridBlock(
    SheetWriter &sheet, QAbstractItemView *grid, const GridColumns &columns, int titleRow, bool booleanWords)
{
    // Sheet columns count from 1 while the sections count from 0, hence j + 1 throughout.
    for (int j = 0; j < columns.sections.size(); ++j) {
        const int section = columns.sections[j];
        sheet.setColumnWidth(j + 1, widthOf(grid, columns, section));
        sheet.writeText(titleRow, j + 1, columns.model->headerData(section, Qt::Horizontal).toString(), Border::Medium);
    }
    const int records = columns.model->rowCount();
    std::vector<bool> booleans;
    // Decided once per column, because fieldOf walks through the proxies and would otherwise do so
    // for each cell.
    for (const int section : columns.sections) {
        const platform::Field *field = fieldOf(columns.model, section);
        booleans.push_back(booleanWords && field && field->type() == QMetaType::Bool);
    }
    for (int i = 0; i < records; ++i) {
        for (int j = 0; j < columns.sections.size(); ++j) {
            const QModelIndex index = columns.model->index(i, columns.sections[j]);
            const int row = titleRow + 1 + i;
            if (booleans[size_t(j)]) {
                const QVariant value = columns.model->data(index, Qt::EditRole);
                // A value without text, such as a null, stays blank; only a real false becomes
                // "否".
                const QString text = value.toString().isEmpty()
                    ? QString()
                    : (value.toBool() ? QStringLiteral("是") : QStringLiteral("否"));
                sheet.writeText(row, j + 1, text, Border::Thin);
                continue;
            }
            // The display text is what the user sees, and it serves both the number test and the
            // plain text cell.
            const QString shown = columns.model->data(index, Qt::DisplayRole).toString();
            if (const std::optional<ShownNumber> number = numberShown(columns, index, shown))
                sheet.writeNumber(row, j + 1, number->value, number->format, Border::Thin);
            else
                sheet.writeText(row, j + 1, shown, Border::Thin);
        }
    }
    // With titles in row 11 and 3 records, the records fill rows 12 to 14 and the result is 15.
    return titleRow + records + 1;
}

// The middle column of the heading and the closing line. A grid of fewer
// than four columns would put it on the first column, over the cells there.
int middleOf(int columnCount)
{
    // Seven columns give 3. Three columns would give 1 and are raised to 2, as is a grid with no
    // visible columns.
    return std::max(2, columnCount / 2);
}

void writeClosingLine(SheetWriter &sheet, int row, int mid, int columnCount)
{
    // Texts that fall on the same column are joined with a space instead of replacing each other,
    // and the map hands the columns to the writer in order. With two columns the date and the
    // operator share column 2; with one, the operator joins the first text in column 1.
    std::map<int, QString> cells;
    auto put = [&](int column, const QString &text) {
        QString &cell = cells[column];
        cell += (cell.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    };
    put(1, QStringLiteral("【Solvanta】"));
    put(mid, QStringLiteral("打印日期:") + LoginDate);
    // A grid without visible columns would give column 0, which is raised to 1.
    put(std::max(1, columnCount), QStringLiteral("打印人:") + CurrentUserName);
    for (const auto &[column, text] : cells)
        sheet.writeText(row, column, text);
}

// Gives null both for a kind that belongs to no group and for a group without a layout.
// WriteBillSheet then leaves out heading and footing but still writes the grid.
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

// Where the user wants the file: Qt's file dialog, started in the
// documents folder with the suggested name.
QString askSheetPath(QWidget *parent, const QString &suggestedName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder stands in when the documents folder is unknown or does not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString name = platform::sheet::SheetNameOf(suggestedName);
    name.replace(QLatin1Char(' '), QString());
    QString path = platform::report::askSaveFileName(parent, QStringLiteral("输出至Excel"),
        QDir(folder).filePath(name + QStringLiteral(".xlsx")), QStringLiteral("Excel 工作簿 (*.xlsx)"));
    // Added only when the extension is missing in either case: "a.XLSX" stays, "a.b" becomes
    // "a.b.xlsx". An empty path means no file was chosen and has to stay empty for the caller's
    // test.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    return path;
}

// Returns the path of the written file, or an empty string when no path was chosen or the writer
// reported an error; only that error is told to the user. The write callback runs before this
// returns, so it may refer to the caller's locals.
QString exportAndOpen(QWidget *parent, const QString &suggestedName, const std::function<void(const QString &)> &write)
{
    const QString path = askSheetPath(parent, suggestedName);
    if (path.isEmpty())
        return {};
    try {
        write(path);
    } catch (const platform::sheet::SheetError &) {
        TellPrint(QStringLiteral("电子表格文件无法写入：") + QDir::toNativeSeparators(path));
        return {};
    }
    // The message comes first and the file is opened after it; the returned path means that the
    // file was written, not that it was opened.
    TellPrint(QStringLiteral("电子表格已保存到：") + QDir::toNativeSeparators(path));
    OpenUrlOnDesktop(QUrl::fromLocalFile(path));
    return path;
}

// The bill's name for its file: the kind's name and the shown number.
QString billFileName(const QString &kind, const QWidget *window)
{
    // Without a number box the suggested name is the title of the kind alone.
    const auto *number = window ? window->findChild<QLineEdit *>(QStringLiteral("Edit_ListNo")) : nullptr;
    return BillPrintTitle(kind) + (number ? number->text().trimmed() : QString());
}

} // namespace

void WriteBillSheet(const QString &path, const QString &kind, QAbstractItemView *grid, QAbstractItemView *secondGrid,
    const QString &sheetName)
{
    SheetWriter sheet(path, sheetName);
    // The widgets named in the layout are searched in the whole top-level window of the grid, not
    // just in the panel around it.
    const QWidget *window = grid ? grid->window() : nullptr;
    const SheetGroup *group = sheetGroupOf(kind);
    const GridColumns columns = visibleColumns(grid);
    const int mid = middleOf(int(columns.sections.size()));
    // A kind without a layout puts its column titles in row 6.
    const int headerSize = group ? group->headerSize : 0;
    sheet.writeText(1, 1, ShopFullName);
    // The first row is 0 because heading cells carry their sheet rows themselves.
    if (group)
        writeBlock(sheet, window, group->heading, 0, mid);
    if (!columns.model) {
        // Closing here completes the sheet with the shop name and whatever heading there is.
        sheet.close();
        return;
    }
    int row = writeGridBlock(sheet, grid, columns, headerSize + 6, false);
    // Leaves two blank rows below the records. With headerSize 5 and 3 records the last record is
    // in row 14 and the footing starts at 3 + 5 + 9 = 17.
    int footingRow = columns.model->rowCount() + headerSize + 1 + 8;
    int lastColumns = int(columns.sections.size());
    const bool joined = group && group->group == PrintGroup::SplitAssembly;
    // The second grid goes below the first with a divider line between them. With headerSize 2 and
    // 3 records the first block ends in row 11, the divider stands in row 13 and the second titles
    // in row 14.
    if (joined && secondGrid) {
        row += 1;
        const auto *divider = window ? window->findChild<QWidget *>(QStringLiteral("Label2")) : nullptr;
        sheet.writeText(row, 1, controlText(divider));
        row += 1;
        const GridColumns second = visibleColumns(secondGrid);
        if (second.model)
            row = writeGridBlock(sheet, secondGrid, second, row, false);
        // The footing row is worked out anew, because the earlier value counts only the records of
        // the first grid. Two records in the second block end in row 16, row is then 17 and the
        // footing starts at 20.
        footingRow = row + 3;
        // The operator's name goes under the last column of the lower block, while mid still comes
        // from the first grid.
        lastColumns = int(second.sections.size());
    }
    if (group)
        writeBlock(sheet, window, group->footing, footingRow, mid);
    // Without a layout the offset is 0 and the closing line takes the footing row itself, which is
    // empty then.
    writeClosingLine(sheet, footingRow + (group ? group->closingOffset : 0), mid, lastColumns);
    sheet.close();
}

// Writes the shop name and the caption in rows 1 and 2, the column titles in row 4 and the records
// from row 5. Unlike a bill, boolean columns are written as words.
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
    // Three blank rows follow the records: with 3 of them the last is in row 7 and the closing
    // line in row 11. Without a model the line stands in row 8.
    writeClosingLine(sheet, records + 8, mid, int(columns.sections.size()));
    sheet.close();
}

QString ExportBillSheet(
    const QString &kind, QAbstractItemView *grid, QAbstractItemView *secondGrid, const QString &sheetName)
{
    QWidget *window = grid ? grid->window() : nullptr;
    // The grid is read only once the path is chosen, inside the callback. The dialog's parent is
    // the active window, which need not be the window of the grid.
    return exportAndOpen(QApplication::activeWindow(), billFileName(kind, window),
        [&](const QString &path) { WriteBillSheet(path, kind, grid, secondGrid, sheetName); });
}

// The caption serves twice, as the suggested file name and as the title passed on to the sheet.
QString ExportListSheet(QAbstractItemView *grid, const QString &caption)
{
    return exportAndOpen(
        QApplication::activeWindow(), caption, [&](const QString &path) { WriteListSheet(path, grid, caption); });
}
