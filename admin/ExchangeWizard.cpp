/*
 * Runs a paged dialog in which the user ticks TableInfo rows and gives them files, while a
 * subclass supplies the pages and the real work through leavePage, finish and askFileName. The
 * grid is only a view: a tick or file choice goes to an exchange function with the account set,
 * and LoadTableList then rebuilds the list from the table. NextClick and PriorClick keep the page
 * index and the button captions in step, and showEvent puts both back to the start. The operation
 * log opened in the constructor is ended in done.
 */
#include "admin/ExchangeWizard.h"

#include "core/Keys.h"
#include "core/OperationLog.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int FlagColumn = 0;
constexpr int FileColumn = 2;
} // namespace

TExchangeWizard::TExchangeWizard(const QString &title, const QString &fileTitle, int helpContext)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_helpContext(helpContext)
{
    m_logId = BeginOperationLog();
    buildFrame(title, fileTitle);
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

void TExchangeWizard::buildFrame(const QString &title, const QString &fileTitle)
{
    setWindowTitle(title.trimmed());
    setFixedSize(585, 375);
    auto *caption = new QLabel(title, this);
    caption->setGeometry(0, 0, 585, 30);
    caption->setAlignment(Qt::AlignCenter);
    QFont font = caption->font();
    font.setBold(true);
    font.setPixelSize(16);
    caption->setFont(font);
    caption->setAutoFillBackground(true);

    Pages = new QStackedWidget(this);
    Pages->setGeometry(10, 36, 565, 290);
    Pages->setFrameShape(QFrame::StyledPanel);

    // Has no parent yet; addListPage puts it into a page's layout, which gives it an owner. Being
    // one widget, it can sit on one page only.
    GridTables = new QTableWidget(0, 3);
    // The second caption borrows the first two characters of fileTitle: "导出文件" would give "导出表名".
    GridTables->setHorizontalHeaderLabels(
        { QStringLiteral("选中"), fileTitle.left(2) + QStringLiteral("表名"), fileTitle });
    GridTables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTables->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTables->setSelectionMode(QAbstractItemView::SingleSelection);
    GridTables->verticalHeader()->hide();
    GridTables->setColumnWidth(0, 32);
    GridTables->setColumnWidth(1, 104);
    GridTables->setColumnWidth(2, 409);
    GridTables->setItemDelegate(new TZebraDelegate(GridTables));
    connect(GridTables, &QTableWidget::cellDoubleClicked, this, &TExchangeWizard::GridDblClick);

    const auto button = [this](const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(x, 336, 90, 28);
        // In a QDialog, Enter would otherwise press an auto-default button and turn the page or
        // quit.
        b->setAutoDefault(false);
        return b;
    };
    BtnPrior = button(QStringLiteral("上一步(&P)"), 190);
    BtnNext = button(QStringLiteral("下一步(&N)"), 285);
    BtnQuit = button(QStringLiteral("退出(&Q)"), 380);
    BtnHelp = button(QStringLiteral("帮助(&H)"), 475);
    connect(BtnPrior, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        PriorClick();
    });
    connect(BtnNext, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        NextClick();
    });
    connect(BtnQuit, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        reject();
    });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        HelpContext(m_helpContext);
    });
}

QWidget *TExchangeWizard::addTextPage(const QStringList &lines)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (const QString &line : lines)
        layout->addWidget(new QLabel(line));
    layout->addStretch();
    Pages->addWidget(page);
    return page;
}

QWidget *TExchangeWizard::addListPage(const QStringList &lines)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (const QString &line : lines)
        layout->addWidget(new QLabel(line));
    layout->addWidget(GridTables);
    Pages->addWidget(page);
    return page;
}

int TExchangeWizard::pageCount() const
{
    return Pages->count();
}

// The callbacks capture nothing, so they stay usable apart from this object. The second one
// answers true only when ShowMsgBox returns 1; any other result counts as a refusal.
exchange::Prompts TExchangeWizard::prompts()
{
    return { [](const QString &text) {
                PlayActionSound(5);
                ShowMsgBox(QString(), QStringLiteral("I"), text, QStringLiteral("确定"));
            },
        [](const QString &text) {
            PlayActionSound(5);
            return ShowMsgBox(QString(), QStringLiteral("Q"), text, QStringLiteral("确定"), QStringLiteral("取消"))
                == 1;
        },
        [] { QApplication::beep(); } };
}

// Runs at each show, so a dialog shown again starts at page 0 whatever page it was left on. The
// page is set directly, without asking leavePage.
void TExchangeWizard::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Dialog);
    Pages->setCurrentIndex(0);
    BtnPrior->hide();
    BtnNext->setText(QStringLiteral("下一步(&N)"));
    QDialog::showEvent(event);
}

void TExchangeWizard::LoadTableList()
{
    // Read before the rows are replaced, so that a reload after a tick leaves the user on the same
    // row.
    const int current = GridTables->currentRow();
    const auto rows = DM->accountSet().select(QStringLiteral(
        "SELECT ItemCode, EnglishName, ChineseName, SaveFileName, SaveFlag FROM TableInfo ORDER BY ItemCode"));
    GridTables->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const auto &row = rows.at(r);
        // A two-character ItemCode is a group heading: it gets its own background and an empty
        // file cell.
        const bool group = row.value(0).toString().trimmed().size() == 2;
        auto *flag = new QTableWidgetItem(row.value(4).toInt() == 1 ? QStringLiteral("√") : QString());
        flag->setTextAlignment(Qt::AlignCenter);
        // The code is kept untrimmed, as the database gave it, because ToggleCurrentRow and
        // GridDblClick hand it back to name the row.
        flag->setData(Qt::UserRole, row.value(0).toString());
        auto *name = new QTableWidgetItem(row.value(2).toString().trimmed());
        auto *file = new QTableWidgetItem(group ? QString() : row.value(3).toString());
        if (group)
            for (QTableWidgetItem *item : { flag, name, file })
                item->setBackground(ColorPalette[35]);
        GridTables->setItem(r, 0, flag);
        GridTables->setItem(r, 1, name);
        GridTables->setItem(r, 2, file);
    }
    // An empty list is skipped because qBound would get an upper limit of -1, below its lower one.
    // Otherwise the old index is fitted in: -1 on the first load becomes 0, and 7 in a list now 5
    // rows long becomes 4.
    if (GridTables->rowCount() > 0)
        GridTables->setCurrentCell(qBound(0, current, GridTables->rowCount() - 1), 0);
}

void TExchangeWizard::ToggleCurrentRow()
{
    const int row = GridTables->currentRow();
    if (row < 0)
        return;
    // Group rows are passed on like the others; what a tick on a group means is left to
    // ToggleTableChoice.
    exchange::ToggleTableChoice(DM->accountSet(), GridTables->item(row, 0)->data(Qt::UserRole).toString());
    LoadTableList();
}

// The first press of a double click has already made the row current, so ToggleCurrentRow acts on
// the row clicked. The name column does nothing.
void TExchangeWizard::GridDblClick(int row, int column)
{
    if (column == FlagColumn) {
        ToggleCurrentRow();
        return;
    }
    if (column != FileColumn || row < 0)
        return;
    const QString code = GridTables->item(row, 0)->data(Qt::UserRole).toString();
    if (code.size() == 2)
        return;
    const QString chosen = askFileName(GridTables->item(row, FileColumn)->text());
    if (chosen.isEmpty())
        return;
    exchange::SetTableFile(DM->accountSet(), code, chosen);
    LoadTableList();
}

// The last page is not put to leavePage: finish runs there and the dialog is then accepted. With 4
// pages, Next on page 2 shows page 3, which equals pageCount() - 1, so the caption becomes 完成.
void TExchangeWizard::NextClick()
{
    const int page = Pages->currentIndex();
    if (page == pageCount() - 1) {
        finish();
        accept();
        return;
    }
    if (!leavePage(page))
        return;
    BtnPrior->show();
    Pages->setCurrentIndex(page + 1);
    if (page + 1 == pageCount() - 1)
        BtnNext->setText(QStringLiteral("完成(&F)"));
}

// Going back does not call leavePage, but going forward again does, so an override must bear being
// run more than once for the same page.
void TExchangeWizard::PriorClick()
{
    const int page = Pages->currentIndex();
    if (page == 0)
        return;
    if (page == 1)
        BtnPrior->hide();
    BtnNext->setText(QStringLiteral("下一步(&N)"));
    Pages->setCurrentIndex(page - 1);
}

bool TExchangeWizard::FormKeyDown(QKeyEvent *event)
{
    // Space counts only while the list has the focus; elsewhere it must keep its usual effect,
    // such as pressing the focused button.
    if (event->key() == Qt::Key_Space && GridTables->hasFocus()) {
        ToggleCurrentRow();
        return true;
    }
    if (event->key() == Qt::Key_F1) {
        BtnHelp->click();
        return true;
    }
    return false;
}

// QDialog's accept and reject both end here, so finishing, quitting and Esc all end the log.
// m_closed keeps a second call from ending the same entry twice.
void TExchangeWizard::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        EndOperationLog(m_logId);
    }
    QDialog::done(result);
}

void TExchangeWizard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_drag.press(*this, *event);
}

void TExchangeWizard::mouseMoveEvent(QMouseEvent *event)
{
    // A move event reports no single button, so the held ones are tested through buttons(), unlike
    // in mousePressEvent.
    if (event->buttons() & Qt::LeftButton)
        m_drag.move(*this, *event);
}
