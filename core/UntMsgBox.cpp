/*
 * Takes a ready answer from PromptSeam if there is one and otherwise runs the message window
 * modally. Both ways leave the reply in MsgResult; a ready answer other than 1 counts as the
 * second button.
 */
#include "core/UntMsgBox.h"

#include "core/UntMessage.h"

#include <QApplication>

#include "platform/prompt/PromptSeam.h"

int ShowMsgBox(const QString &caption, const QString &icon, const QString &text, const QString &firstButton,
    const QString &secondButton)
{
    Q_UNUSED(caption);
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("msgbox"), text, icon)) {
        MsgResult = answer->toInt() == 1 ? 1 : 2;
        return MsgResult;
    }
    // Over the window that asks, not wherever the main window is.
    QWidget *asking = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    TFrmMessage window(asking);
    window.setMessage(icon, text, firstButton, secondButton);
    window.exec();
    return MsgResult;
}
