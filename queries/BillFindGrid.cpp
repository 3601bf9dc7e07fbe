/*
 * Describes the columns of the bill browser's two grids and paints their cells.
 * BillFindColumnsOfMode picks the column set for a mode, and TBillRowDelegate takes such a set to
 * learn which field a model column holds. It then replaces raw codes with readable text and
 * colours list rows by the hidden Sign and RedNo cells, so the model's columns must follow the
 * set's order.
 */
#include "queries/BillFindGrid.h"

#include "core/BillFindKinds.h"
#include "core/BillKinds.h"
#include "queries/BillFind.h"

namespace {

// These three are indexes into ColorPalette.
constexpr int NormalText = 31;
constexpr int DraftText = 32;
constexpr int ReversedText = 33;

// The columns of the two grids; RedNo rides along hidden for the colours.
const std::vector<BillFindColumn> &listColumns()
{
    // The field names equal the column names selected by the list statements in BillFind.cpp. Sign
    // must stay in the set although hidden, since the delegate reads it.
    static const std::vector<BillFindColumn> columns{
        {"HappenDate", "日期", 96, false}, {"ListType", "单据名称", 110, false}, {"ListNo", "单据编号", 96, false},
        {"Docket", "摘要", 200, false},    {"Clerk", "经手人", 72, false},       {"Checker", "审核人", 72, true},
        {"Lister", "制单人", 72, false},   {"Sign", "标志", 40, true},           {"ChooseFlag", "选中", 40, true},
        {"UnitName", "店别", 130, false},  {"RedNo", "RedNo", 0, true}};
    return columns;
}

const std::vector<BillFindColumn> &draftColumns()
{
    // The tick comes first and is visible. The shop column is hidden, as mode 21 collects the
    // drafts of one shop only.
    static const std::vector<BillFindColumn> columns{
        {"ChooseFlag", "选中", 40, false}, {"HappenDate", "日期", 96, false}, {"ListType", "单据名称", 110, false},
        {"ListNo", "单据编号", 96, false}, {"Docket", "摘要", 200, false},    {"Clerk", "经手人", 72, false},
        {"Checker", "审核人", 72, true},   {"Lister", "制单人", 72, false},   {"Sign", "标志", 40, true},
        {"UnitName", "店别", 130, true},   {"RedNo", "RedNo", 0, true}};
    return columns;
}

QString kindName(const QString &code)
{
    const BillFindKind *kind = BillFindKindOfCode(code);
    // The tree name is used only on an exact match with the listed code or the base kind; another
    // code that leads to the same kind gets its own text from the general lookup.
    if (kind && (kind->listType == code.trimmed() || kind->baseKind == code.trimmed()))
        return kind->treeName;
    return QryBillFindListTypeGetText(code.trimmed(), true);
}

} // namespace

std::vector<BillFindColumn> BillFindColumnsOfMode(int mode)
{
    if (mode == BillFindDrafts)
        return draftColumns();
    std::vector<BillFindColumn> columns;
    for (const BillFindColumn &column : listColumns()) {
        // The bill query's list has no ticks.
        if (mode == BillFindAll && QLatin1String(column.field) == QLatin1String("ChooseFlag"))
            continue;
        columns.push_back(column);
    }
    return columns;
}

int BillFindColumnOf(const std::vector<BillFindColumn> &columns, const char *field)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        // Compares the characters; == on the two pointers would compare addresses.
        if (QLatin1String(columns[i].field) == QLatin1String(field))
            return int(i);
    }
    return -1;
}


TBillRowDelegate::TBillRowDelegate(std::vector<BillFindColumn> columns, bool draftGrid, QObject *parent)
    : TZebraDelegate(parent)
    , m_columns(std::move(columns))
    , m_draftGrid(draftGrid)
{
}

void TBillRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option first; run later, it could overwrite the text and colours
    // set below.
    TZebraDelegate::initStyleOption(option, index);
    const QString field = QString::fromLatin1(m_columns.at(index.column()).field);
    const QVariant value = index.data(Qt::EditRole);
    if (field == QLatin1String("ListType"))
        option->text = kindName(value.toString());
    else if (field == QLatin1String("ListNo"))
        option->text = QryBillFindListNoGetText(value, true);
    else if (field == QLatin1String("ChooseFlag"))
        option->text = value.toInt() != 0 ? QStringLiteral("✔") : QString();
    if (field == QLatin1String("HappenDate"))
        option->displayAlignment = Qt::AlignCenter;
    // The draft grid draws every row in the normal font.
    if (m_draftGrid)
        return;
    const bool draft = sibling(index, "Sign").toString().contains(QLatin1Char('D'));
    const bool reversed = sibling(index, "RedNo").toInt() != 0;
    // On the current row the draft colour wins, elsewhere the reversal's.
    const bool current = option->state & QStyle::State_Selected;
    int entry = NormalText;
    if (current)
        entry = draft ? DraftText : reversed ? ReversedText : NormalText;
    else
        entry = reversed ? ReversedText : draft ? DraftText : NormalText;
    // Both roles are set because a selected cell is drawn with HighlightedText and would otherwise
    // lose its draft or reversal colour.
    option->palette.setColor(QPalette::Text, ColorPalette[entry]);
    option->palette.setColor(QPalette::HighlightedText, ColorPalette[entry]);
}

QVariant TBillRowDelegate::sibling(const QModelIndex &index, const char *field) const
{
    const int column = BillFindColumnOf(m_columns, field);
    // A missing column yields an invalid QVariant, which reads as an empty string or 0, so the row
    // counts as neither draft nor reversed.
    return column < 0 ? QVariant() : index.sibling(index.row(), column).data(Qt::EditRole);
}
