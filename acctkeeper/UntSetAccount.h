#pragma once

#include "acctkeeper/AccountActions.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TKvPanel;

namespace acctkeeper {

// The dialog of deletion, backup and restore: asks for the account set and
// the folder or the backup file, one page per action.
class TFrmSetAccount : public QDialog
{
public:
    explicit TFrmSetAccount(QWidget *parent = nullptr);

    // Set by the opener before it shows the dialog.
    AccountAction Mode = AccountAction::Delete;
    QStringList AccountNames;
    QString BackupDir;

    // Title, page and the proposed name (and folder for a backup).
    void prepare(const QString &caption, const QString &selectedName);
    AccountActionInput input() const;
    // After OK: the list entry the typed name stands for.
    QString chosenName() const { return m_chosen; }

    QStackedWidget *NotebookAccount = nullptr;
    QLineEdit *EditDeleteName = nullptr;
    QLineEdit *EditBackupName = nullptr;
    QLineEdit *EditBackupPath = nullptr;
    QToolButton *BtnBackupPath = nullptr;
    QLineEdit *EditRestoreName = nullptr;
    QLineEdit *EditRestoreFile = nullptr;
    QToolButton *BtnRestoreFile = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    void PanOkClick();
    bool CheckAccountAction();
    void BtnBackupPathClick();
    void BtnRestoreFileClick();

private:
    void buildUi();

    QString m_chosen;
};

} // namespace acctkeeper
