/*
 * Declares a dialog with two tasks, of which SetPage selects the one that PanOk applies. The
 * widgets are public and can be filled or read from outside, while the chosen operator is private
 * and read through ChosenCode.
 */
#pragma once

#include "admin/AdminWindow.h"
#include "core/LoginState.h"

#include <QList>

class QLineEdit;
class QStackedWidget;
class QToolButton;
class TKvPanel;

// Hands the workstation to another operator of the shop (page 0) or moves
// the business date within the accounting periods (page 1).
class TFrmChangeInfo : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmChangeInfo(QWidget *parent = nullptr);

    // Zero means no help topic, and F1 is then left to the base window.
    int HelpContextNumber = 0;
    QStackedWidget *Notebook1 = nullptr;
    QLineEdit *EdtUser = nullptr;
    QLineEdit *EdtPass = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *EdtDate = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

    void SetPage(int page);
    QString ChosenCode() const { return m_chosenCode; }
    void PanOkClick();
    void PanCancelClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool ApplyChange(int page);
    void EdtUserEnter();
    void EdtUserExit();
    QString nameOf(const QString &code) const;

    QList<OperatorEntry> m_operators;
    // Empty while no known operator is chosen. Read this rather than EdtUser, whose text may be
    // either the code or the name.
    QString m_chosenCode;
};

extern TFrmChangeInfo *FrmChangeInfo;
