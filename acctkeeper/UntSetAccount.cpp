/*
 * Asks for the account set to delete, back up or restore, and for the folder or file that goes
 * with it; the action itself is left to the caller. The opener sets Mode, AccountNames and
 * BackupDir, then calls prepare, which picks the page by Mode. OK checks the input of that page,
 * and the dialog is accepted only when accountActionProblem finds nothing wrong.
 */
#include "acctkeeper/UntSetAccount.h"

#include "acctkeeper/FormKeys.h"
#include "acctkeeper/Pickers.h"
#include "acctkeeper/ServiceLook.h"
#include "acctkeeper/UntMessage.h"
#include "acctkeeper/UntSetDir.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace acctkeeper {

namespace {

// Appends an empty page to the book, which owns it. The order of the calls decides the page index.
QWidget *page(QStackedWidget *book)
{
    auto *widget = new QWidget(book);
    widget->setObjectName(QStringLiteral("page"));
    book->addWidget(widget);
    return widget;
}

// A page of a set's name and, below it, a path with its picker button.
void addNameAndPathPage(QStackedWidget *book, const QString &nameCaption, QLineEdit *&name,
                        const QString &pathCaption, QLineEdit *&path, QToolButton *&picker)
{
    // The three widgets go back to the caller through the reference parameters; the grid already
    // belongs to the new page, so adding them makes the page their parent.
    auto *grid = new QGridLayout(page(book));
    name = new QLineEdit;
    path = new QLineEdit;
    picker = makePickerButton();
    grid->addWidget(new QLabel(nameCaption), 0, 0, 1, 2);
    grid->addWidget(name, 1, 0, 1, 2);
    grid->addWidget(new QLabel(pathCaption), 2, 0, 1, 2);
    grid->addWidget(path, 3, 0);
    grid->addWidget(picker, 3, 1);
}

} // namespace

TFrmSetAccount::TFrmSetAccount(QWidget *parent)
    : QDialog(parent)
{
    buildUi();
}

void TFrmSetAccount::buildUi()
{
    resize(400, 190);
    auto *layout = new QVBoxLayout(this);
    NotebookAccount = new QStackedWidget(this);
    layout->addWidget(NotebookAccount, 1);

    // Pages are added as deletion, backup, restore, the order that prepare relies on.
    auto *deletePage = new QGridLayout(page(NotebookAccount));
    EditDeleteName = new QLineEdit;
    deletePage->addWidget(new QLabel(QStringLiteral("请输入要删除的帐套名称：")), 0, 0);
    deletePage->addWidget(EditDeleteName, 1, 0);

    addNameAndPathPage(NotebookAccount, QStringLiteral("要备份的帐套名称："), EditBackupName,
                       QStringLiteral("帐套的备份路径："), EditBackupPath, BtnBackupPath);
    addNameAndPathPage(NotebookAccount, QStringLiteral("要恢复的帐套："), EditRestoreName,
                       QStringLiteral("请选择备份文件："), EditRestoreFile, BtnRestoreFile);

    auto *buttons = new QHBoxLayout;
    PanOk = makeButton(QStringLiteral("确定(&O)"), this);
    PanCancel = makeButton(QStringLiteral("退出(&Q)"), this);
    buttons->addStretch();
    buttons->addWidget(PanOk);
    buttons->addWidget(PanCancel);
    layout->addLayout(buttons);

    connect(PanOk, &QPushButton::clicked, this, &TFrmSetAccount::PanOkClick);
    connect(PanCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnBackupPath, &QToolButton::clicked, this, &TFrmSetAccount::BtnBackupPathClick);
    connect(BtnRestoreFile, &QToolButton::clicked, this, &TFrmSetAccount::BtnRestoreFileClick);
    installFormKeys(this);
    applyServiceLook(this);
}

// Mode and BackupDir must be set before this call, because the page and the proposed folder are
// taken from them here.
void TFrmSetAccount::prepare(const QString &caption, const QString &selectedName)
{
    setWindowTitle(caption);
    // The page index is the value of Mode less one, so a value of 2 shows index 1, the backup
    // page. A new action needs its page at the matching place.
    NotebookAccount->setCurrentIndex(int(Mode) - 1);
    QLineEdit *name = Mode == AccountAction::Delete ? EditDeleteName
        : Mode == AccountAction::Backup             ? EditBackupName
                                                    : EditRestoreName;
    name->setText(selectedName);
    if (Mode == AccountAction::Backup)
        EditBackupPath->setText(BackupDir);
    name->setFocus();
}

// Reads only the fields of the current action; the parts that do not apply stay empty.
AccountActionInput TFrmSetAccount::input() const
{
    switch (Mode) {
    case AccountAction::Delete:
        return {Mode, EditDeleteName->text(), {}, {}};
    case AccountAction::Backup:
        return {Mode, EditBackupName->text(), EditBackupPath->text(), {}};
    case AccountAction::Restore:
        // Restore leaves the switch for the return below, so every path through the function
        // returns a value.
        break;
    }
    return {Mode, EditRestoreName->text(), {}, EditRestoreFile->text()};
}

bool TFrmSetAccount::CheckAccountAction()
{
    // Besides the problem text, the call gets m_chosen to fill in, which is what chosenName()
    // returns.
    const QString problem = accountActionProblem(input(), AccountNames, &m_chosen);
    if (problem.isEmpty())
        return true;
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), problem, QString(), QStringLiteral("确定"));
    return false;
}

void TFrmSetAccount::PanOkClick()
{
    if (CheckAccountAction())
        accept();
}

void TFrmSetAccount::BtnBackupPathClick()
{
    // The picker starts at BackupDir, not at the path in the field; cancelling leaves the field as
    // it was.
    if (const auto folder = pickFolder(BackupDir))
        EditBackupPath->setText(*folder);
}

void TFrmSetAccount::BtnRestoreFileClick()
{
    if (const auto file = pickBackupFile(BackupDir))
        EditRestoreFile->setText(*file);
}

} // namespace acctkeeper
