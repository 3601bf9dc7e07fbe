#pragma once

#include "admin/AdminWindow.h"
#include "core/LoginState.h"

#include <QList>

class QLineEdit;
class QToolButton;
class TKvPanel;

// Makes a staff member of the shop an operator with a password. Opened
// only from the shown operator list, which it extends.
class TFrmAddUser : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmAddUser(QWidget *parent = nullptr);

    QLineEdit *EdtUser = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *EdtPass = nullptr;
    QLineEdit *EdtCheck = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    QString ChosenCode() const { return m_chosenCode; }
    void PanOkClick();
    void PanCancelClick();
    void SpeedButton1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool AddOperator();
    void EdtUserExit();
    QString nameOf(const QString &code) const;

    QList<OperatorEntry> m_candidates;
    QString m_chosenCode;
};

extern TFrmAddUser *FrmAddUser;
