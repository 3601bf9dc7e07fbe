/*
 * Shows the depreciation rows of the login period in a grid and runs the period's calculation on
 * them. Opening adds the period's balance rows, then loads them joined with card and catalogue.
 * Sorting and calculating end in the same reload, which also rebuilds the column titles and the
 * edit rule. The dataset belongs to the shared data module, so the window installs its post
 * handler and key fields while open and takes them off when closing. A pending edit must be posted
 * before a reload or a calculation.
 */
#include "wages/UntFixedReport.h"

#include "wages/Depreciation.h"

#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/WindowRegistry.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/money/Currency.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One grid column; the position in the table below is also the column number that the header click
// and the sort state use.
struct TableColumn
{
    const char *field;
    // This text goes into the SQL unbound, so it must stay a constant from the table and never
    // come from input.
    const char *sortBy; // qualified, as the ORDER BY names it
    const char *title;
    int width;
};

// Index of NowWork in Columns, counted from 0. It must move with that entry, because both the
// read-only flags and the edit rule depend on it.
constexpr int WorkColumn = 9;

const TableColumn Columns[] = { { "FixedCardCode", "c.FixedCardCode", "卡片编号", 92 },
    { "FixedCode", "l.FixedCode", "固资编码", 78 }, { "FixedName", "l.FixedName", "固资名称", 110 },
    { "DepMethod", "c.DepMethod", "折旧方法", 60 }, { "UseAge", "c.UseAge", "预计年限", 60 },
    { "TotalWork", "c.TotalWork", "总工作量", 78 }, { "StanMoney", "c.StanMoney", "固资原值", 78 },
    { "NetWorth", "c.NetWorth", "预计净残值", 78 }, { "WorkUnit", "c.WorkUnit", "工作量计量单位", 96 },
    { "NowWork", "b.NowWork", "本期工作量", 78 }, { "NowDeprection", "b.NowDeprection", "计提折旧额", 78 },
    { "AddDeprection", "c.AddDeprection", "累计折旧", 78 }, { "CutAlterDep", "c.CutAlterDep", "净值", 78 } };

} // namespace

TFrmFixedReport::TFrmFixedReport(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmFixedReport"), QStringLiteral("固定资产折旧计算表"), {}, parent)
{
    auto *layout = new QVBoxLayout(this);
    LabDate = new QLabel(QStringLiteral("日期：%1年%2月").arg(PeriodYear).arg(PeriodNumber), this);
    layout->addWidget(LabDate);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DrawGridZebra(DBGrid);
    // The model is bound before the connections below, because a Qt view has no selection model
    // until it has a model.
    m_model = new platform::DataSetModel(&DM->QryFixedDep, this);
    m_model->bindView(DBGrid);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    PanelCount = wages::AddButton(this, buttons, QStringLiteral("计 算(&C)"), [this] { PanelCountClick(); });
    PanPrint = wages::AddButton(this, buttons, QStringLiteral("打印预览(&P)"), [this] { PanPrintClick(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(4080404); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    layout->addLayout(buttons);

    // The entered work is written at once, as a positive whole number; a
    // calculated row keeps the work it was calculated with.
    DM->QryFixedDep.beforePost = [](platform::DataSet &rows) {
        const int card = rows.value(QStringLiteral("FixedCardID")).toInt();
        // Sign and fraction are dropped: -12.7 becomes 12.7 and then 12.
        const double work = std::floor(std::fabs(rows.value(QStringLiteral("NowWork")).toDouble()));
        const double stored = wages::SetPeriodWork(DM->accountSet(), PeriodYear, PeriodNumber, card, work);
        // The row takes the value that came back, not the typed one, so the grid agrees with what
        // was stored.
        rows.fieldByName(QStringLiteral("NowWork")).setValue(stored);
    };
    // A new row is seen once the rows stand on it.
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { allowWorkEntry(); });
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { allowWorkEntry(); });
    // The newest cards first, shown as a falling card number.
    m_sort.click(0, QStringLiteral("b.FixedCardID"));
    // The second click on the same title turns the order round, which gives the falling order.
    m_sort.click(0, QStringLiteral("b.FixedCardID"));
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { TitleClick(c); });
    // Must come before the load: the query starts from FixedBalance with inner joins, so a card
    // without a balance row for the period would not appear.
    wages::AddPeriodBalances(DM->accountSet(), PeriodYear, PeriodNumber);
    LoadDepreciationTable();
    resize(1120, 460);
}

// Reopens the query with the current sort and puts the cursor back on the card it stood on. The
// card is read before setSql, while the old rows are still there.
void TFrmFixedReport::LoadDepreciationTable()
{
    platform::DataSet &rows = DM->QryFixedDep;
    const QVariant card = rows.isActive() && !rows.isEmpty() ? rows.value(QStringLiteral("FixedCardID")) : QVariant();
    rows.setSql(QStringLiteral(
                    "SELECT b.FixedYear, b.FixedPeriod, b.FixedCardID, c.FixedCardCode, l.FixedCode, l.FixedName, "
                    "c.DepMethod, c.UseAge, "
                    "c.TotalWork, c.StanMoney, c.NetWorth, c.WorkUnit, b.NowWork, b.NowDeprection, c.AddDeprection, "
                    "c.CutAlterDep FROM FixedBalance b INNER JOIN FixedCard c ON b.FixedCardID = c.FixedCardID "
                    "INNER JOIN FixedList l ON c.FixedCode = l.FixedCode WHERE b.FixedPeriod = ? AND b.FixedYear = ? "
                    "ORDER BY ")
            + m_sort.orderText() + QStringLiteral(", b.FixedCardID DESC"),
        { PeriodNumber, PeriodYear });
    // The balance table has no primary key: a row is its card's in the period.
    rows.setKeyFields({ QStringLiteral("FixedYear"), QStringLiteral("FixedPeriod"), QStringLiteral("FixedCardID") });
    rows.open();
    if (card.isValid())
        rows.locate(QStringLiteral("FixedCardID"), card);
    // Reapplied after each opening, to the money fields only; the work quantities keep their own
    // look.
    for (const char *field : { "StanMoney", "NetWorth", "NowDeprection", "AddDeprection", "CutAlterDep" })
        rows.fieldByName(QLatin1String(field)).displayFormat = MoneyFormat;
    QList<platform::DataSetModel::Column> columns;
    int index = 0;
    for (const TableColumn &c : Columns) {
        // The titles are rebuilt with the rows because the sort state supplies their text. The
        // last value is false just for the work column.
        columns.append(
            { QLatin1String(c.field), m_sort.title(index, QString::fromUtf8(c.title)), c.width, index != WorkColumn });
        ++index;
    }
    m_model->setColumns(columns);
    PanelCount->setEnabled(!rows.isEmpty());
    allowWorkEntry();
}

void TFrmFixedReport::TitleClick(int column)
{
    if (column < 0 || column >= int(std::size(Columns)))
        return;
    // The typed work must pass through beforePost before the reload replaces the rows.
    if (DM->QryFixedDep.isEditing())
        DM->QryFixedDep.post();
    m_sort.click(column, QLatin1String(Columns[column].sortBy));
    LoadDepreciationTable();
}

// Only the work of a units-of-work row that is not yet calculated is typed in:
// once its depreciation is posted the row is final here.
void TFrmFixedReport::allowWorkEntry()
{
    const platform::DataSet &rows = DM->QryFixedDep;
    // Editing is decided for the whole grid from the current cell, so this runs again whenever the
    // cell or the rows change.
    const QModelIndex at = DBGrid->currentIndex();
    const bool open = rows.isActive() && !rows.isEmpty() && at.isValid() && at.column() == WorkColumn
        && rows.value(QStringLiteral("DepMethod")).toString().trimmed() == QLatin1String("3")
        && platform::Currency::fromVariant(rows.value(QStringLiteral("NowDeprection"))).isZero();
    DBGrid->setEditTriggers(open ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TFrmFixedReport::PanelCountClick()
{
    // The calculation reads the work from the database, so an entry still open in the grid is
    // written first.
    if (DM->QryFixedDep.isEditing())
        DM->QryFixedDep.post();
    if (DM->QryFixedDep.isEmpty())
        return;
    wages::DepreciationRun run;
    try {
        run = wages::DepreciatePeriod(DM->accountSet(), PeriodYear, PeriodNumber, MoneyLen);
    } catch (const platform::AppError &error) {
        // On an error the grid is left as it was, and the message adds that nothing of this
        // calculation was posted.
        wages::Warn(error.message() + QStringLiteral("本次计算未入帐。"), QStringLiteral("退 出"));
        return;
    }
    LoadDepreciationTable();
    // Cards whose useful life does not fit their method do not stop the run; they are listed after
    // the new figures are shown.
    if (!run.undefinedCards.isEmpty())
        wages::Warn(QStringLiteral("下列卡片的使用年限不能用于其折旧方法，未计提折旧：")
                + run.undefinedCards.join(QStringLiteral("、")),
            QStringLiteral("退 出"));
}

void TFrmFixedReport::PanPrintClick()
{
    FormKind = QStringLiteral("FixedReport");
    // The print window finds the grid through this global, which is set just for the duration of
    // the call.
    PrintGrid = DBGrid;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

void TFrmFixedReport::closing()
{
    // Posting comes before the handler is removed, since the handler is what writes the entered
    // work.
    if (DM->QryFixedDep.isEditing())
        DM->QryFixedDep.post();
    DM->QryFixedDep.beforePost = nullptr;
    DM->QryFixedDep.close();
    DM->QryFixedDep.setKeyFields({});
}
