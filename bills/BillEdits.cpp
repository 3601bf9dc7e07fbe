#include "bills/BillEdits.h"

#include "platform/text/GbkText.h"

#include <QLineEdit>

void LimitGbkBytes(QLineEdit *edit, int maxBytes)
{
    edit->setMaxLength(maxBytes);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes](const QString &text) {
        if (platform::text::gbkLength(text) <= maxBytes)
            return;
        const int caret = edit->cursorPosition();
        const QString cut = platform::text::gbkLeft(text, maxBytes);
        edit->setText(cut);
        edit->setCursorPosition(std::min(caret, static_cast<int>(cut.size())));
    });
}
