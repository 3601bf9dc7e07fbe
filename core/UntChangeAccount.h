#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class TKvPanel;

// The change of account set from the main window: choose a set, log in to
// it, and the main window continues in the new set with the new operator.
class TFrmChangeAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmChangeAccount(QWidget *parent = nullptr);
    ~TFrmChangeAccount() override;

    // Id of this window's LogFile row.
    int LogId = 0;

    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    QString SelectedName() const;
    void PanOkClick();
    void PanCancelClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    bool FormKeyDown(QKeyEvent *event);
    bool changeTo(const QString &name);

    bool m_logEnded = false;
};

extern TFrmChangeAccount *FrmChangeAccount;
