/*
 * Runs the service's main window, where account sets are created, deleted, backed up, restored,
 * upgraded and checked and the log is browsed. A tree item or a list button becomes an action
 * number, RunAccountAction runs it under the application's guard, and runAction picks the work.
 * The set actions take a name from a dialog or from the current list item and work through the
 * server and master connection of DM(). Refreshing, searching and clearing the log go through
 * openLog, which refills the grid. DM() must be ready before the window is first shown, because
 * the list is read then.
 */
#include "acctkeeper/UntMain.h"

#include "acctkeeper/AccountCheck.h"
#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/AccountUpgrade.h"
#include "acctkeeper/FormKeys.h"
#include "acctkeeper/LogModel.h"
#include "acctkeeper/ServiceData.h"
#include "acctkeeper/ServiceLook.h"
#include "acctkeeper/UntMessage.h"
#include "acctkeeper/UntNewAccount.h"
#include "acctkeeper/UntProgress.h"
#include "acctkeeper/UntSetAccount.h"
#include "acctkeeper/UntSetLog.h"
#include "core/FormHelpers.h"
#include "platform/app/Application.h"
#include "platform/app/ColumnWidths.h"
#include "platform/db/SqliteCheck.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace acctkeeper {

namespace {

// A QPointer turns null by itself when the window is destroyed, so FrmMain() never hands out a
// dangling pointer.
QPointer<TFrmMain> &instance()
{
    static QPointer<TFrmMain> form;
    return form;
}

// The empty fourth argument is the second button's text; ShowMsgBox then shows a single button.
void say(const QString &text)
{
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), text, QString(), QStringLiteral("确定"));
}

// The list page's picture: a stack of account books.
QPixmap booksPicture()
{
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn from the bottom up: the books lie at y 60, 38 and 16, each 6 pixels further right. The
    // last one ends at 22 + 70 = 92, inside the 96-pixel picture.
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(i % 2 ? look::ButtonHover : look::ButtonFace);
        painter.setPen(look::ButtonFocus);
        painter.drawRoundedRect(QRectF(10 + i * 6, 60 - i * 22, 70, 18), 3, 3);
    }
    return picture;
}

// The list shows each set's schema version beside its name; the name itself
// is kept in the item for the actions.
QString accountItemText(const QString &name, int version)
{
    // A negative version is left out; otherwise set "A" at version 3 reads "A（版本 3）".
    return version < 0 ? name : QStringLiteral("%1（版本 %2）").arg(name).arg(version);
}

// A null item gives an empty name, so callers may pass currentItem() even when nothing is
// selected.
QString accountNameOf(const QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace

// Null before the window is constructed and after it is destroyed.
TFrmMain *FrmMain()
{
    return instance();
}

TFrmMain::TFrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    // Registered before the widgets are built, so FrmMain() already answers while buildUi runs.
    instance() = this;
    // The captions are the lookup keys for tree clicks and must equal the item texts that FormShow
    // creates. The numbers are the cases of runAction.
    m_actions = { { QStringLiteral("帐套列表"), 1 }, { QStringLiteral("新建帐套"), 2 },
        { QStringLiteral("删除帐套"), 3 }, { QStringLiteral("备份帐套"), 4 }, { QStringLiteral("恢复帐套"), 5 },
        { QStringLiteral("客户连接情况"), 6 }, { QStringLiteral("退出系统"), 7 }, { QStringLiteral("升级帐套"), 8 },
        { QStringLiteral("检查帐套"), 9 } };
    buildUi();
}

TFrmMain::~TFrmMain()
{
    // Only this window's own entry is cleared; a window constructed later may already have
    // replaced it.
    if (instance() == this)
        instance() = nullptr;
}

void TFrmMain::buildUi()
{
    setWindowTitle(QStringLiteral("Veltaro - 系统服务"));
    // Naming the wanted title-bar parts leaves out the maximise button, in keeping with the fixed
    // size below.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(820, 520);
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    TreeViewConfig = new QTreeWidget(central);
    TreeViewConfig->setHeaderHidden(true);
    TreeViewConfig->setFixedWidth(170);
    NotebookConfig = new QStackedWidget(central);
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("page"));
    // The order of these three calls sets the page numbers used elsewhere: 0 is the empty page
    // behind the dialogs, 1 the account list, 2 the log.
    NotebookConfig->addWidget(empty);
    NotebookConfig->addWidget(buildListPage());
    NotebookConfig->addWidget(buildLogPage());
    layout->addWidget(TreeViewConfig);
    layout->addWidget(NotebookConfig, 1);
    setCentralWidget(central);

    PanTransfer = makeButton(QStringLiteral("转帐(&T)"), central);
    PanTransfer->hide();

    connect(TreeViewConfig, &QTreeWidget::itemClicked, this, &TFrmMain::TreeViewConfigClick);
    installFormKeys(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    applyServiceLook(this);
}

// The labels and the list box are created without a parent; the page's layout makes them children
// of the page, and the stack takes the page itself.
QWidget *TFrmMain::buildListPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *layout = new QVBoxLayout(page);
    auto *head = new QHBoxLayout;
    ImageList = new QLabel;
    ImageList->setPixmap(booksPicture());
    LabList = new QLabel(QStringLiteral("帐套列表..."));
    head->addWidget(ImageList);
    head->addWidget(LabList, 1);
    layout->addLayout(head);
    ListBoxAccount = new QListWidget;
    layout->addWidget(ListBoxAccount, 1);
    auto *buttons = new QHBoxLayout;
    PanNew = makeButton(QStringLiteral("新建(&N)"), page);
    PanDelete = makeButton(QStringLiteral("删除(&D)"), page);
    PanBackup = makeButton(QStringLiteral("备份(&B)"), page);
    PanRestore = makeButton(QStringLiteral("恢复(&R)"), page);
    PanUpgrade = makeButton(QStringLiteral("升级(&U)"), page);
    PanCheck = makeButton(QStringLiteral("检查(&K)"), page);
    buttons->addStretch();
    for (TKvPanel *button : { PanNew, PanDelete, PanBackup, PanRestore, PanUpgrade, PanCheck })
        buttons->addWidget(button);
    layout->addLayout(buttons);
    // The buttons send the same numbers as the tree captions in m_actions, so both ways reach the
    // same case of runAction.
    connect(PanNew, &QPushButton::clicked, this, [this] { RunAccountAction(2); });
    connect(PanDelete, &QPushButton::clicked, this, [this] { RunAccountAction(3); });
    connect(PanBackup, &QPushButton::clicked, this, [this] { RunAccountAction(4); });
    connect(PanRestore, &QPushButton::clicked, this, [this] { RunAccountAction(5); });
    connect(PanUpgrade, &QPushButton::clicked, this, [this] { RunAccountAction(8); });
    connect(PanCheck, &QPushButton::clicked, this, [this] { RunAccountAction(9); });
    return page;
}

QWidget *TFrmMain::buildLogPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *layout = new QVBoxLayout(page);
    // A view does not take ownership of its model, so the window is made the model's parent.
    m_logModel = new LogModel(this);
    DBGridLog = new QTableView;
    DBGridLog->setModel(m_logModel);
    DBGridLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridLog->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridLog->verticalHeader()->hide();
    DBGridLog->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A column whose given width is 0 or less keeps the view's default width.
    for (int column = 0; column < m_logModel->columnCount(); ++column) {
        if (LogModel::columnWidth(column) > 0)
            DBGridLog->setColumnWidth(column, LogModel::columnWidth(column));
    }
    DBGridLog->setStyleSheet(QStringLiteral("QTableView { selection-background-color: %1; selection-color: white; }"
                                            "QHeaderView::section { background-color: %2; color: white; }")
                                 .arg(look::SelectedRow.name(), look::ButtonFace.name()));
    layout->addWidget(DBGridLog, 1);

    auto *buttons = new QHBoxLayout;
    PanOption = makeButton(QStringLiteral("选项(&O)"), page);
    PanRefresh = makeButton(QStringLiteral("刷新(&R)"), page);
    PanPrior = makeButton(QStringLiteral("上一条(&P)"), page);
    PanNext = makeButton(QStringLiteral("下一条(&N)"), page);
    PanHelp = makeButton(QStringLiteral("帮助(&H)"), page);
    for (TKvPanel *button : { PanOption, PanRefresh, PanPrior, PanNext, PanHelp })
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    PopupLog = new QMenu(this);
    MiClearCurrent = PopupLog->addAction(QStringLiteral("清除当前记录"));
    MiClearShown = PopupLog->addAction(QStringLiteral("清除显示记录"));
    PopupLog->addSeparator();
    MiFind = PopupLog->addAction(QStringLiteral("自定义查找"));
    MiClear = PopupLog->addAction(QStringLiteral("自定义清除"));

    // A press (or the accelerator, which presses too) opens the menu.
    connect(PanOption, &QPushButton::pressed, this, &TFrmMain::PanOptionMouseDown);
    connect(PanRefresh, &QPushButton::clicked, this, &TFrmMain::PanRefreshClick);
    connect(PanPrior, &QPushButton::clicked, this, &TFrmMain::PanPriorClick);
    connect(PanNext, &QPushButton::clicked, this, &TFrmMain::PanNextClick);
    connect(PanHelp, &QPushButton::clicked, PanHelp, [this] { PanHelp->setFocus(); });
    connect(MiClearCurrent, &QAction::triggered, this, &TFrmMain::MiClearCurrentClick);
    connect(MiClearShown, &QAction::triggered, this, &TFrmMain::MiClearShownClick);
    // Both entries open the same dialog; 1 shows the matching records, 2 deletes them.
    connect(MiFind, &QAction::triggered, this, [this] { OpenLogFilter(1); });
    connect(MiClear, &QAction::triggered, this, [this] { OpenLogFilter(2); });
    return page;
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events can come again, for instance after the window was minimised. Filling once keeps
    // the user's selection, and setting the flag first keeps a nested show event from filling
    // twice.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Tree and list are cleared before they are filled, so a repeated call does not double the
// entries.
void TFrmMain::FormShow()
{
    TreeViewConfig->clear();
    auto *root = new QTreeWidgetItem(TreeViewConfig, { QStringLiteral("系统服务") });
    auto *sets = new QTreeWidgetItem(root, { QStringLiteral("帐套管理") });
    // Each caption here has an entry in m_actions. The group headings have none, so a click on
    // them does nothing.
    for (const char *caption : { "帐套列表", "新建帐套", "删除帐套", "备份帐套", "恢复帐套", "升级帐套", "检查帐套" })
        new QTreeWidgetItem(sets, { QString::fromUtf8(caption) });
    auto *log = new QTreeWidgetItem(root, { QStringLiteral("日志浏览") });
    new QTreeWidgetItem(log, { QStringLiteral("客户连接情况") });
    new QTreeWidgetItem(TreeViewConfig, { QStringLiteral("退出系统") });
    TreeViewConfig->expandAll();
    TreeViewConfig->setFocus();
    NotebookConfig->setCurrentIndex(1);
    ListBoxAccount->clear();
    // The namespace must be written out: inside the class, the plain name finds the member
    // accountNames(), which reads the list box instead of the master database.
    for (const QString &name : acctkeeper::accountNames(DM()->master()))
        appendAccountItem(name);
}

// Passing the list box as parent appends the item at the end. The schema version is asked for on
// every call, so the label shows its value at that moment.
void TFrmMain::appendAccountItem(const QString &name)
{
    auto *item = new QListWidgetItem(
        accountItemText(name, accountSetVersion(DM()->server(), DM()->master(), name)), ListBoxAccount);
    item->setData(Qt::UserRole, name);
}

void TFrmMain::TreeViewConfigClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The item is matched by its visible caption; a caption without an entry falls through the
    // loop silently.
    for (const auto &[caption, action] : m_actions) {
        if (caption == item->text(0)) {
            RunAccountAction(action);
            return;
        }
    }
}

// Enter, on the main keys or the keypad, acts like a click on the current tree item, but only
// while the tree has the focus. Other keys return false and are left unhandled here.
bool TFrmMain::FormKeyDown(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == TreeViewConfig) {
        TreeViewConfigClick(TreeViewConfig->currentItem());
        return true;
    }
    return false;
}

void TFrmMain::RunAccountAction(int action)
{
    // Stored before the guarded run and not reset afterwards, so runningAction() gives the last
    // action started, even one that failed.
    m_runningAction = action;
    // A failed action reaches the exception handler and the window goes on,
    // however the action was started.
    platform::Application::runGuarded([this, action] { runAction(action); });
}

// Called through RunAccountAction, so an exception from a case ends up in the guard. A number
// without a case does nothing.
void TFrmMain::runAction(int action)
{
    switch (action) {
    case 1:
        NotebookConfig->setCurrentIndex(1);
        break;
    case 2:
        // The empty page stands behind the dialog while it is open, then the list returns.
        NotebookConfig->setCurrentIndex(0);
        ShowFormModal<TFrmNewAccount>();
        NotebookConfig->setCurrentIndex(1);
        break;
    case 3:
        runSetAccount(AccountAction::Delete, QStringLiteral("删除帐套"));
        break;
    case 4:
        runSetAccount(AccountAction::Backup, QStringLiteral("备份帐套"));
        break;
    case 5:
        runSetAccount(AccountAction::Restore, QStringLiteral("恢复帐套"));
        break;
    case 6:
        NotebookConfig->setCurrentIndex(2);
        // Entering the log page shows all records, without a filter.
        openLog(std::nullopt);
        break;
    case 7:
        // close() sends a close event, so leaving through the tree asks the same question as the
        // window's close button.
        close();
        break;
    case 8:
        // Upgrade and check use the current list item without a dialog. With no current item the
        // name is empty, and the method asks for a selection when no such set is found.
        upgradeAccount(accountNameOf(ListBoxAccount->currentItem()));
        break;
    case 9:
        checkAccount(accountNameOf(ListBoxAccount->currentItem()));
        break;
    default:
        break;
    }
}

// The new item becomes the current one, so a following upgrade or check applies to it.
void TFrmMain::addAccountName(const QString &name)
{
    appendAccountItem(name);
    ListBoxAccount->setCurrentRow(ListBoxAccount->count() - 1);
}

void TFrmMain::removeAccountName(const QString &name)
{
    // Counting down keeps the remaining row numbers valid while items are taken out. takeItem
    // hands the item to the caller, which therefore has to delete it.
    for (int row = ListBoxAccount->count() - 1; row >= 0; --row) {
        if (accountNameOf(ListBoxAccount->item(row)) == name)
            delete ListBoxAccount->takeItem(row);
    }
}

// Read from the stored name, not the item text, which may also hold the version.
QStringList TFrmMain::accountNames() const
{
    QStringList names;
    for (int row = 0; row < ListBoxAccount->count(); ++row)
        names << accountNameOf(ListBoxAccount->item(row));
    return names;
}

// Shared path of delete, backup and restore: the dialog collects the set and the folder or file,
// then the matching method does the work. The caption is only passed on to the dialog; the mode
// decides what happens.
void TFrmMain::runSetAccount(AccountAction mode, const QString &caption)
{
    NotebookConfig->setCurrentIndex(0);
    // Whatever happens below, the wait window closes and the list returns.
    struct BackToList
    {
        TFrmMain *form;
        // Runs on every way out, including a cancelled dialog and an exception on its way to the
        // guard.
        ~BackToList()
        {
            if (TFrmProgress *progress = FrmProgress())
                progress->close();
            form->NotebookConfig->setCurrentIndex(1);
        }
    } backToList { this };

    // Declared after backToList, so it is destroyed first and the list page returns only when the
    // dialog is gone.
    TFrmSetAccount dialog(this);
    dialog.Mode = mode;
    dialog.AccountNames = accountNames();
    dialog.BackupDir = DM()->service().backupDir();
    const QListWidgetItem *selected = ListBoxAccount->currentItem();
    // The current list item is offered as the starting choice; without one the name is empty.
    dialog.prepare(caption, accountNameOf(selected));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const AccountActionInput input = dialog.input();
    switch (mode) {
    case AccountAction::Delete:
        deleteAccount(dialog.chosenName());
        break;
    case AccountAction::Backup:
        backupAccount(dialog.chosenName(), input.folder);
        break;
    case AccountAction::Restore:
        restoreAccount(dialog.chosenName(), input.file);
        break;
    }
}

// The name is looked up in the master database first, since the deletion needs the account's
// record and not just its name.
void TFrmMain::deleteAccount(const QString &name)
{
    TDM &dm = *DM();
    const auto account = findAccount(dm.master(), name);
    if (!account) {
        say(QStringLiteral("帐套名称不存在,请重新输入！"));
        return;
    }
    {
        WaitWindow wait(QStringLiteral("正在删除，请等待..."));
        // Releases the service's own connection, which could otherwise keep the set in use.
        dm.DBSource.reset();
        // A set in use is refused through the exception handler.
        deleteAccountSet(dm.server(), dm.master(), *account);
    }
    // Reached only when the deletion did not throw, so a refused set stays in the list and no
    // success is reported.
    removeAccountName(name);
    say(QStringLiteral("帐套删除成功！"));
}

// The checks run before any file is written: a damaged set is reported and not backed up, and an
// existing file of the same path needs the user's consent.
void TFrmMain::backupAccount(const QString &name, const QString &folder)
{
    TDM &dm = *DM();
    // The path is made from folder, set name and today's date, and the question about overwriting
    // is asked for exactly this path.
    const QString file = backupFilePath(folder, name, QDate::currentDate());
    if (const QStringList damage = accountSetDamage(dm.server(), dm.master(), name); !damage.isEmpty()) {
        say(damagedBackupText(name, damage));
        return;
    }
    // Only answer 1, the first button "确定", goes on; cancelling or closing the box leaves the
    // existing file alone.
    if (QFileInfo::exists(file)
        && ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("备份文件已存在是否覆盖？"),
               QStringLiteral("退出"), QStringLiteral("确定"))
            != 1)
        return;
    bool done = false;
    {
        // The inner block ends the wait window's life before the result message opens.
        WaitWindow wait(QStringLiteral("正在备份，请等待..."));
        done = backupAccountNamed(dm.server(), dm.master(), name, file);
    }
    say(done ? QStringLiteral("帐套备份成功！") : QStringLiteral("帐套备份失败！"));
}

void TFrmMain::restoreAccount(const QString &name, const QString &file)
{
    TDM &dm = *DM();
    // The check reads the backup as an SQLite file, so it applies only to the embedded server. It
    // comes before the connection is dropped, so a damaged file changes nothing.
    if (dm.server().isEmbedded()) {
        if (const QStringList damage = platform::db::sqliteIntegrityProblems(file); !damage.isEmpty()) {
            say(damagedRestoreText(file, damage));
            return;
        }
    }
    bool done = false;
    {
        WaitWindow wait(QStringLiteral("正在恢复，请等待..."));
        // The service lets go of its own connection before the set's data is replaced.
        dm.DBSource.reset();
        done = restoreAccountNamed(dm.server(), dm.master(), name, file);
    }
    say(done ? QStringLiteral("帐套恢复成功！") : QStringLiteral("帐套恢复失败！"));
}

// Asks first, then backs up and upgrades in one call. A refusal leaves both the set and the
// service's connection untouched.
void TFrmMain::upgradeAccount(const QString &name)
{
    TDM &dm = *DM();
    const auto account = findAccount(dm.master(), name);
    if (!account) {
        say(QStringLiteral("请先在帐套列表中选择要升级的帐套！"));
        return;
    }
    // The same folder is named in the question and receives the backup.
    const QString folder = dm.service().backupDir();
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"),
            QStringLiteral("升级前将先把帐套【%1】备份到 %2，升级时其他工作站不能使用该帐套。是否升级？")
                .arg(account->name, folder),
            QStringLiteral("退出"), QStringLiteral("确定"))
        != 1)
        return;
    UpgradeResult result;
    {
        WaitWindow wait(QStringLiteral("正在升级，请等待..."));
        // The service's own connection to the set would count as a workstation.
        dm.DBSource.reset();
        // mkpath creates missing parent folders too and succeeds when the folder already exists.
        QDir().mkpath(folder);
        result = upgradeAccountSet(dm.server(), dm.master(), *account, folder);
    }
    // The version is read again whatever the result was, so the label shows what the set now
    // holds. Rows are matched by the stored name, because the text includes the old version.
    for (int row = 0; row < ListBoxAccount->count(); ++row) {
        QListWidgetItem *item = ListBoxAccount->item(row);
        if (accountNameOf(item) == account->name)
            item->setText(accountItemText(account->name, accountSetVersion(dm.server(), dm.master(), account->name)));
    }
    say(result.message);
}

void TFrmMain::checkAccount(const QString &name)
{
    TDM &dm = *DM();
    // Only the existence of the set matters here; the check itself works by name.
    if (!findAccount(dm.master(), name)) {
        say(QStringLiteral("请先在帐套列表中选择要检查的帐套！"));
        return;
    }
    QString report;
    {
        WaitWindow wait(QStringLiteral("正在检查，请等待..."));
        // The report is kept outside the block so that it can be shown after the wait window is
        // gone.
        report = accountCheckText(dm.server(), dm.master(), name);
    }
    say(report);
}

// Replaces all rows of the grid; an empty filter asks for the whole log. The columns are fitted
// after the rows are in, since their contents decide the widths.
void TFrmMain::openLog(const std::optional<LogFilter> &filter)
{
    m_logModel->setRows(readLog(DM()->master(), filter));
    platform::FitColumnsToContents(DBGridLog);
    // Selecting the first row also makes it current, which gives the previous, next and clear
    // commands a row to start from.
    if (m_logModel->rowCount() > 0)
        DBGridLog->selectRow(0);
}

void TFrmMain::PanOptionMouseDown()
{
    PanOption->setFocus();
    const QWidget *page = NotebookConfig;
    // The menu opens 5 pixels inside the left edge of the page area and 40 pixels plus a button's
    // height below its top.
    const QPoint at = mapToGlobal(QPoint(page->x() + 5, page->y() + PanOption->height() + 40));
    PopupLog->popup(at);
}

void TFrmMain::PanRefreshClick()
{
    openLog(m_keptFilter);
}

// Stops at the first row. Without a current row the index is -1, and nothing happens.
void TFrmMain::PanPriorClick()
{
    const int row = DBGridLog->currentIndex().row();
    if (m_logModel->rowCount() > 0 && row > 0)
        DBGridLog->selectRow(row - 1);
}

// Stops at the last row. Without a current row the index is -1, so -1 + 1 = 0 selects the first
// record.
void TFrmMain::PanNextClick()
{
    const int row = DBGridLog->currentIndex().row();
    if (m_logModel->rowCount() > 0 && row + 1 < m_logModel->rowCount())
        DBGridLog->selectRow(row + 1);
}

void TFrmMain::MiClearCurrentClick()
{
    // The row must be checked before idAt is asked, as -1 means that there is no current record.
    const int row = DBGridLog->currentIndex().row();
    if (m_logModel->rowCount() == 0 || row < 0)
        return;
    // The record is deleted by its id, not its position, and the grid is then read again from the
    // database.
    deleteLogRow(DM()->master(), m_logModel->idAt(row));
    openLog(m_keptFilter);
}

void TFrmMain::MiClearShownClick()
{
    deleteLogRows(DM()->master(), m_keptFilter);
    openLog(m_keptFilter);
}

void TFrmMain::OpenLogFilter(int mode)
{
    TFrmSetLog dialog(this);
    dialog.prepare(mode, accountNames());
    // An accepted dialog without a filter also ends here, so the deletion below always receives a
    // filter that is set.
    if (dialog.exec() != QDialog::Accepted || !dialog.filter())
        return;
    if (mode == 1) {
        // The search is remembered so that a refresh or a single deletion repeats it.
        m_keptFilter = dialog.filter();
        openLog(m_keptFilter);
        return;
    }
    deleteLogRows(DM()->master(), dialog.filter());
    // After a deletion by filter the remembered search is dropped and the whole remaining log is
    // shown.
    m_keptFilter.reset();
    openLog(std::nullopt);
}

// Only the first button "确定", answer 1, lets the window close. Ignoring the event keeps it open,
// so Escape or cancel has no effect on the program.
void TFrmMain::closeEvent(QCloseEvent *event)
{
    const int answer = ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("你真的要退出系统吗?"),
        QStringLiteral("取消"), QStringLiteral("确定"));
    if (answer == 1)
        event->accept();
    else
        event->ignore();
}

} // namespace acctkeeper
