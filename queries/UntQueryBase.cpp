/*
 * Builds the common frame of the query windows and runs their grid, while derived classes supply
 * the SQL, its values and the formats. A window sets its column layout, dataset and result key
 * first; OpenGrid then reads the dataset, calls GridOpened, rebuilds the columns and returns to
 * the former row. A click on a title changes m_sort and goes through Resort, by default back to
 * OpenGrid. On closing, done closes the dataset, removes the result rows stored under the key and
 * ends the log entry.
 */
#include "queries/UntQueryBase.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/PrintRequest.h"
#include "core/UntDm.h"
#include "core/UntPrintProgress.h"
#include "core/WindowRegistry.h"
#include "platform/app/Application.h"
#include "platform/app/ColumnWidths.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "queries/SearchItem.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TFrmQueryBase::TFrmQueryBase(WindowFamily family, QWidget *parent)
    : QDialog(parent)
    , m_family(family)
{
    MainLayout = new QVBoxLayout(this);
    LblCaption = new QLabel(this);
    LblCaption->setObjectName(QStringLiteral("LblCaption"));
    LblCaption->setAlignment(Qt::AlignCenter);
    QFont font = LblCaption->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    LblCaption->setFont(font);
    LblDate = new QLabel(this);
    LblDate->setObjectName(QStringLiteral("LblDate"));
    LblDate->setAlignment(Qt::AlignCenter);
    LblSum = new QLabel(this);
    LblSum->setObjectName(QStringLiteral("LblSum"));
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->horizontalHeader()->setSectionsClickable(true);
    DBGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid->verticalHeader()->setDefaultSectionSize(22);
    DrawGridZebra(DBGrid);
    ButtonRow = new QHBoxLayout;
    ButtonRow->addStretch();
    MainLayout->addWidget(LblCaption);
    MainLayout->addWidget(LblDate);
    // The stretch factor gives the grid all spare height when the window grows.
    MainLayout->addWidget(DBGrid, 1);
    MainLayout->addWidget(LblSum);
    MainLayout->addLayout(ButtonRow);
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmQueryBase::DBGridTitleClick);
    // FormKeyDown is looked up when a key is pressed, not here, so a derived window's override is
    // reached although its constructor has not run yet.
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    resize(760, 520);
}

TFrmQueryBase::~TFrmQueryBase() = default;

// Buttons stand to the right of the stretch in the order of the calls. The handler is moved into
// the connection, so it lives as long as the button does.
TKvPanel *TFrmQueryBase::AddButton(const QString &caption, std::function<void()> click)
{
    auto *button = new TKvPanel(caption, this);
    button->setColorFamily(m_family);
    connect(button, &QPushButton::clicked, this, [button, click = std::move(click)] {
        button->setFocus();
        platform::Application::runGuarded(click);
    });
    ButtonRow->addWidget(button);
    return button;
}

void TFrmQueryBase::SetColumnLayout(const QStringList &titles, const QList<int> &widths, const QList<int> &boldTitles)
{
    m_titles = titles;
    m_widths = widths;
    m_boldTitles = boldTitles;
}

// The dataset is borrowed: done closes it, but nothing here deletes it. The model is owned, and an
// earlier one is replaced.
void TFrmQueryBase::SetGridDataSet(platform::DataSet *dataSet)
{
    m_dataSet = dataSet;
    delete m_model;
    m_model = new platform::DataSetModel(dataSet, this);
}

QStringList TFrmQueryBase::ColumnTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_titles.size(); ++i)
        titles << m_sort.title(i, m_titles.at(i));
    return titles;
}

// Pairs titles and fields by position and stops at the shorter list, so with 6 titles and 7 fields
// the last field stays hidden. It runs on every OpenGrid because the titles depend on the current
// sort.
void TFrmQueryBase::BuildColumns()
{
    QList<platform::DataSetModel::Column> columns;
    const QStringList titles = ColumnTitles();
    for (int i = 0; i < titles.size() && i < m_dataSet->fieldCount(); ++i)
        columns.append({ m_dataSet->field(i).name(), titles.at(i), m_widths.value(i), true, m_boldTitles.contains(i) });
    m_model->setColumns(columns);
    m_model->bindView(DBGrid);
    for (int i = 0; i < columns.size(); ++i)
        DBGrid->setColumnWidth(i, columns.at(i).width);
    platform::FitColumnsToContents(DBGrid);
}

void TFrmQueryBase::ShowStatusRow()
{
    auto *row = new QHBoxLayout;
    for (QLabel **panel : { &PanelL, &PanelM, &PanelR }) {
        *panel = new QLabel(this);
        row->addWidget(*panel, panel == &PanelR ? 0 : 1);
    }
    PanelL->setObjectName(QStringLiteral("PanelL"));
    PanelM->setObjectName(QStringLiteral("PanelM"));
    PanelR->setObjectName(QStringLiteral("PanelR"));
    // Inserting at the index of LblSum puts the row where the totals label stood; the label is
    // only hidden, so setting its text still works.
    MainLayout->insertLayout(MainLayout->indexOf(LblSum), row);
    LblSum->hide();
}

// Flags 0, 1, 0, 1 give the set {1, 3}; a closed dataset or a missing field gives an empty set.
// The walk moves the dataset's cursor, which does no harm in GridOpened because OpenGrid relocates
// the row afterwards.
QSet<int> TFrmQueryBase::RowsWithFlag(const QString &field) const
{
    QSet<int> rows;
    if (!m_dataSet || !m_dataSet->isActive() || !m_dataSet->findField(field))
        return rows;
    int row = 0;
    for (m_dataSet->first(); !m_dataSet->eof(); m_dataSet->next(), ++row)
        if (m_dataSet->value(field).toInt() != 0)
            rows.insert(row);
    m_dataSet->first();
    return rows;
}

void TFrmQueryBase::StartOperationLog(const QString &content)
{
    LogContent = content;
    // Without an account connection m_logId stays -1, and done then has no entry to end.
    if (DM && DM->DBAccinfo)
        m_logId = BeginOperationLog();
}

bool TFrmQueryBase::RunWithWait(const std::function<void()> &work)
{
    TWaitNotice wait(this, QStringLiteral("正在查询，请稍等..."));
    return platform::Application::runGuarded(work);
}

void TFrmQueryBase::OpenGrid()
{
    // The key values must be taken before close, while the current row can still be read.
    const QVariantList kept = CurrentRowKey(*m_dataSet, m_sortKeys);
    m_dataSet->close();
    QString sql = GridSql();
    if (!m_sort.orderText().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_sort.orderText();
    m_dataSet->setSql(sql, GridParams());
    m_dataSet->open();
    // Formats are set before BuildColumns, so that the widths are fitted to the text as it will be
    // displayed.
    GridOpened();
    BuildColumns();
    RelocateRow(*m_dataSet, m_sortKeys, kept);
}

void TFrmQueryBase::DBGridTitleClick(int column)
{
    if (!m_dataSet || !m_dataSet->isActive() || column < 0 || column >= m_titles.size()
        || column >= m_dataSet->fieldCount())
        return;
    // The field name is read before Resort, which may close the dataset.
    const QString field = TitleSortField(column);
    RunWithWait([this, column, field] {
        m_sort.click(column, field);
        Resort();
        // After the re-sort the cursor is on the kept row; this selects the clicked column there,
        // and qMax keeps a negative record number from giving an invalid index.
        if (!m_dataSet->isEmpty())
            DBGrid->setCurrentIndex(m_model->index(qMax(0, m_dataSet->recNo()), column));
    });
}

QString TFrmQueryBase::TitleSortField(int column) const
{
    return m_dataSet->field(column).name();
}

void TFrmQueryBase::ShowCaption(const QString &caption)
{
    setWindowTitle(caption);
    LblCaption->setText(caption);
}

void TFrmQueryBase::ShowPeriod(const QString &from, const QString &to)
{
    LblDate->setText(QStringLiteral("(从") + from + QStringLiteral("到") + to + QStringLiteral(")"));
}

bool TFrmQueryBase::PrintAvailable() const
{
    return WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint"));
}

void TFrmQueryBase::OpenListPrint(const QString &reportKey)
{
    if (!PrintAvailable())
        return;
    // The print window gets its report and grid through these globals. PrintGrid is set only for
    // the duration of openWindow, so it cannot outlive this window's grid.
    FormKind = reportKey;
    PrintGrid = DBGrid;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

void TFrmQueryBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on showing rather than in the constructor, because derived windows add their buttons
    // after the base constructor has finished.
    ApplyWindowColors(this, m_family);
}

// Accepting, rejecting and closing the dialog all lead here; m_closed makes the cleanup run once
// even if done is called again.
void TFrmQueryBase::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        if (m_dataSet)
            m_dataSet->close();
        // The dataset is closed first, so it no longer reads the rows being removed. The guard
        // keeps a failed removal from skipping the end of the log entry and QDialog::done.
        if (!m_resultKey.isEmpty() && DM && DM->DbSource())
            platform::Application::runGuarded(
                [this] { RemoveResultRows(DM->accountSet(), m_resultKey, m_resultTables); });
        if (m_logId >= 0 && DM && DM->DBAccinfo)
            EndOperationLog(m_logId);
        m_logId = -1;
    }
    QDialog::done(result);
}

// With 2 decimals, null gives 0.00 and -0.004 is first rounded to -0.00, then loses its sign;
// -0.01 keeps it. A negative number of decimals counts as 0.
QString FixedDecimalText(const QVariant &sum, int decimals)
{
    const double value = sum.isNull() ? 0.0 : sum.toDouble();
    QString text = QString::number(value, 'f', qMax(0, decimals));
    // "-0.00" reads as zero.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}
