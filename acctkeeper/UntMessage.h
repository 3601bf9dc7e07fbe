#pragma once

#include "core/FormHelpers.h"

#include <QDialog>
#include <QString>

class QLabel;

class TKvPanel;

namespace acctkeeper {

// The service's message window: borderless and rounded, a text and one or
// two buttons; no icon and no sound.
class TFrmMessage : public QDialog
{
public:
    explicit TFrmMessage(QWidget *parent = nullptr);

    void setup(const QString &text, const QString &firstButton, const QString &secondButton);
    int result() const { return m_result; }

    QLabel *LabText = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void finish(int result);

    int m_result = 2;
    WindowDrag m_drag;
};

// 1 for the first button; 2 for the second, Esc or closing. The caption and
// the icon letter are accepted and not shown.
int ShowMsgBox(const QString &caption, const QString &icon, const QString &text, const QString &secondButton,
               const QString &firstButton);
// The platform's own error box, for errors the service has no text for.
void ShowErrorBox(const QString &message);

} // namespace acctkeeper
