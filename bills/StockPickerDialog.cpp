/*
 * Lets the user pick one row of a caller's StockPickList in a modal dialog. The constructor builds
 * the widgets and wires the signals; SetList then attaches the rows and has to run before the
 * dialog is executed. A title click reads the same dataset again and sorts it, so the caller's
 * rows change with the view. Keys reach the dialog through one event filter set on both the grid
 * and the window. InstallStockPickers registers two functions that open the concrete windows and
 * report whether the pick was accepted.
 */
#include "bills/StockPickerDialog.h"

#include "bills/UntGetBatchNumb.h"
#include "bills/UntSinglePrice.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"
#include "core/UntHelp.h"
#include "core/UntPrintProgress.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Indexes into ColorPalette, looked up each time the dialog is shown.
constexpr int DialogColor = 2;
constexpr int GridColor = 16;
constexpr int FixedRowColor = 13;

} // namespace

TStockPickerDialog::TStockPickerDialog(const QString &caption, const QList<Column> &columns, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_columns(columns)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid->horizontalHeader()->setSectionsClickable(true);
    DBGrid->verticalHeader()->setFixedWidth(12);
    DBGrid->verticalHeader()->setDefaultSectionSize(22);
    DrawGridZebra(DBGrid);
    auto *buttons = new QHBoxLayout;
    PanOk = new TKvPanel(QStringLiteral("确定(&S)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanHelp = new TKvPanel(QStringLiteral("帮助(&H)"), this);
    PanHelp->setObjectName(QStringLiteral("PanHelp"));
    buttons->addStretch(1);
    buttons->addWidget(PanOk);
    buttons->addWidget(PanHelp);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(DBGrid, 1);
    layout->addLayout(buttons);
    // 40 pixels are added to the column widths and the dialog is never opened narrower than 320:
    // columns of 80 and 90 give 210, which becomes 320.
    int width = 40;
    for (const Column &column : m_columns)
        width += column.width;
    resize(std::max(width, 320), 300);
    connect(PanOk, &TKvPanel::clicked, this, &TStockPickerDialog::PanOkClick);
    connect(PanHelp, &TKvPanel::clicked, this, &TStockPickerDialog::PanHelpClick);
    connect(DBGrid, &QTableView::doubleClicked, this, &TStockPickerDialog::accept);
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TStockPickerDialog::DBGridTitleClick);
    // The grid needs its own filter because the table view would otherwise handle Enter itself.
    // The filter on the dialog catches keys that a focused child leaves unhandled.
    DBGrid->installEventFilter(this);
    installEventFilter(this);
}

// Only the address of the list is kept, and later title clicks use it, so the list must outlive
// the dialog.
void TStockPickerDialog::SetList(StockPickList &list)
{
    m_list = &list;
    Label1->setText(list.label1);
    Label2->setText(list.label2);
    // On a second call the old model goes first; on the first call the pointer is null and the
    // delete does nothing.
    delete m_model;
    m_model = new platform::DataSetModel(list.rows, this);
    for (const Column &column : m_columns)
        m_model->addColumn(column.field, column.title, column.width, true);
    m_model->bindView(DBGrid);
    // A new list starts unsorted, so the order of the previous one does not carry over to its
    // first title click.
    m_sort = GridTitleSort();
}

// Asks the model and not m_columns, because DBGridTitleClick replaces the titles there. Empty
// before SetList.
QString TStockPickerDialog::ColumnTitle(int column) const
{
    return m_model ? m_model->headerData(column, Qt::Horizontal).toString() : QString();
}

void TStockPickerDialog::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Dialog);
    // An invalid palette entry leaves the default colour. The grid takes its colour as Base, the
    // role item views paint behind their cells, and the dialog as Window.
    for (const auto &[widget, index] : { std::pair<QWidget *, int> { this, DialogColor }, { DBGrid, GridColor } }) {
        if (!ColorPalette[index].isValid())
            continue;
        QPalette palette = widget->palette();
        palette.setColor(widget == DBGrid ? QPalette::Base : QPalette::Window, ColorPalette[index]);
        widget->setPalette(palette);
    }
    if (ColorPalette[FixedRowColor].isValid()) {
        QPalette palette = DBGrid->horizontalHeader()->palette();
        palette.setColor(QPalette::Button, ColorPalette[FixedRowColor]);
        DBGrid->horizontalHeader()->setPalette(palette);
    }
    QDialog::showEvent(event);
    // With the focus in the list, arrow keys and Enter work at once.
    DBGrid->setFocus();
}

void TStockPickerDialog::PanOkClick()
{
    PanOk->setFocus();
    accept();
}

void TStockPickerDialog::PanHelpClick()
{
    PanHelp->setFocus();
    HelpContext(StockPickerHelpContext);
}

void TStockPickerDialog::DBGridTitleClick(int column)
{
    if (!m_list || !m_list->rows || column < 0 || column >= m_columns.size())
        return;
    TWaitNotice wait(this, QStringLiteral("正在排序，请稍等..."));
    // The click has to be recorded first: orderText and title below both answer from the new sort
    // state.
    m_sort.click(column, m_columns.at(column).field);
    platform::DataSet &rows = *m_list->rows;
    // The dialog's own rows, read again and put in the clicked order.
    rows.close();
    // The original statement and parameters are set again, so each sort starts from a full,
    // current result and not from the previous order.
    rows.setSql(m_list->statement, m_list->params);
    rows.open();
    rows.sortBy(m_sort.orderText());
    // All the columns are rebuilt, not just the clicked one, because the title of the formerly
    // sorted column changes too.
    QList<platform::DataSetModel::Column> shown;
    for (int i = 0; i < m_columns.size(); ++i) {
        shown.append({ m_columns.at(i).field, m_sort.title(i, m_columns.at(i).title), m_columns.at(i).width, true });
    }
    m_model->setColumns(shown);
    if (!rows.isEmpty())
        DBGrid->setCurrentIndex(m_model->index(0, column));
}

// True means the key is used up. F2 works with any modifier, while S needs Alt as the only one.
bool TStockPickerDialog::FormKeyDown(QKeyEvent *event)
{
    const bool alt = event->modifiers() == Qt::AltModifier;
    if (event->key() == Qt::Key_F2 || (alt && event->key() == Qt::Key_S)) {
        PanOkClick();
        return true;
    }
    return false;
}

// A key that FormKeyDown declines in the grid goes on to the view and, if unused there, up to the
// dialog, where FormKeyDown sees it again. It must therefore change nothing when it returns false.
bool TStockPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == DBGrid && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        accept();
        return true;
    }
    if (watched == DBGrid || watched == this)
        return FormKeyDown(key);
    return QDialog::eventFilter(watched, event);
}

// Each pick builds a fresh window on the stack, so no sort order survives to the next one. Closing
// the window without accepting yields false.
void InstallStockPickers()
{
    SetParcelPickerWindow([](StockPickList &list) {
        TFrmSinglePrice window;
        window.SetList(list);
        return window.exec() == QDialog::Accepted;
    });
    SetBatchPickerWindow([](StockPickList &list) {
        TFrmGetBatchNumb window;
        window.SetList(list);
        return window.exec() == QDialog::Accepted;
    });
}
