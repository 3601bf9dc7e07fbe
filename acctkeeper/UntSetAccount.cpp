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

QWidget *page(QStackedWidget *book)
{
    auto *widget = new QWidget(book);
    widget->setObjectName(QStringLiteral("page"));
    book->addWidget(widget);
    return widget;
}

QToolButton *pickerButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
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

    auto *deletePage = new QGridLayout(page(NotebookAccount));
    EditDeleteName = new QLineEdit;
    deletePage->addWidget(new QLabel(QStringLiteral("请输入要删除的帐套名称：")), 0, 0);
    deletePage->addWidget(EditDeleteName, 1, 0);

    auto *backupPage = new QGridLayout(page(NotebookAccount));
    EditBackupName = new QLineEdit;
    EditBackupPath = new QLineEdit;
    BtnBackupPath = pickerButton(EditBackupPath);
    backupPage->addWidget(new QLabel(QStringLiteral("要备份的帐套名称：")), 0, 0, 1, 2);
    backupPage->addWidget(EditBackupName, 1, 0, 1, 2);
    backupPage->addWidget(new QLabel(QStringLiteral("帐套的备份路径：")), 2, 0, 1, 2);
    backupPage->addWidget(EditBackupPath, 3, 0);
    backupPage->addWidget(BtnBackupPath, 3, 1);

    auto *restorePage = new QGridLayout(page(NotebookAccount));
    EditRestoreName = new QLineEdit;
    EditRestoreFile = new QLineEdit;
    BtnRestoreFile = pickerButton(EditRestoreFile);
    restorePage->addWidget(new QLabel(QStringLiteral("要恢复的帐套：")), 0, 0, 1, 2);
    restorePage->addWidget(EditRestoreName, 1, 0, 1, 2);
    restorePage->addWidget(new QLabel(QStringLiteral("请选择备份文件：")), 2, 0, 1, 2);
    restorePage->addWidget(EditRestoreFile, 3, 0);
    restorePage->addWidget(BtnRestoreFile, 3, 1);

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

void TFrmSetAccount::prepare(const QString &caption, const QString &selectedName)
{
    setWindowTitle(caption);
    NotebookAccount->setCurrentIndex(int(Mode) - 1);
    QLineEdit *name = Mode == AccountAction::Delete ? EditDeleteName
        : Mode == AccountAction::Backup             ? EditBackupName
                                                    : EditRestoreName;
    name->setText(selectedName);
    if (Mode == AccountAction::Backup)
        EditBackupPath->setText(BackupDir);
    name->setFocus();
}

AccountActionInput TFrmSetAccount::input() const
{
    switch (Mode) {
    case AccountAction::Delete:
        return {Mode, EditDeleteName->text(), {}, {}};
    case AccountAction::Backup:
        return {Mode, EditBackupName->text(), EditBackupPath->text(), {}};
    case AccountAction::Restore:
        break;
    }
    return {Mode, EditRestoreName->text(), {}, EditRestoreFile->text()};
}

bool TFrmSetAccount::CheckAccountAction()
{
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
    if (const auto folder = pickFolder(BackupDir))
        EditBackupPath->setText(*folder);
}

void TFrmSetAccount::BtnRestoreFileClick()
{
    if (const auto file = pickBackupFile(BackupDir))
        EditRestoreFile->setText(*file);
}

} // namespace acctkeeper
