#pragma once

#include "core/LoginState.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class TKvPanel;

// The login: business date, operator and password of the connected account
// set. A passed login fills the login state and closes the window with OK.
class TFrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget *parent = nullptr);

    // One entry "code=name" per operator of the shop.
    QStringList OperatorList;
    // 1 when the account-set change opened the window.
    int ChangeMode = 0;

    QLineEdit *EdtCompany = nullptr;
    QLineEdit *EdtDate = nullptr;
    QLineEdit *EdtUser = nullptr;
    QLineEdit *EdtPass = nullptr;
    QToolButton *SBtnDate = nullptr;
    QToolButton *SBtnUser = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    // The operator chosen in the field (the code it holds while it has the
    // focus); the login state takes it only when the login passes.
    QString chosenUserCode() const { return m_userCode; }

    bool CheckLogin();
    void PanOkClick();
    void PanCancelClick();
    void SBtnDateClick();
    void SBtnUserClick();
    void EdtUserEnter();
    void EdtUserExit();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormCreate();
    bool FormKeyDown(QKeyEvent *event);
    QString operatorName(const QString &code) const;
    bool passLogin();

    QString m_userCode;
    bool m_userShowsCode = false;
};

// How the choice and change windows show the login modally; tests drive the
// window instead of waiting in its loop. Returns the window's result.
using LoginRunner = std::function<int(TFrmLogin &)>;
void SetLoginRunner(LoginRunner runner);
int RunLogin(TFrmLogin &window);
