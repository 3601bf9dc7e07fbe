#include "core/UntMsgBox.h"

#include "core/UntMessage.h"

#include "platform/prompt/PromptSeam.h"

int ShowMsgBox(const QString &caption, const QString &icon, const QString &text, const QString &firstButton,
    const QString &secondButton)
{
    Q_UNUSED(caption);
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("msgbox"), text)) {
        MsgResult = answer->toInt() == 1 ? 1 : 2;
        return MsgResult;
    }
    TFrmMessage window;
    window.setMessage(icon, text, firstButton, secondButton);
    window.exec();
    return MsgResult;
}
