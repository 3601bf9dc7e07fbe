/*
 * Keeps the text of bill edits within what can be stored, by cutting overlong text and by
 * filtering key presses.
 */
#include "bills/BillEdits.h"

#include "core/Keys.h"
#include "platform/text/GbkText.h"

#include <QKeyEvent>
#include <QLineEdit>

void LimitGbkBytes(QLineEdit *edit, int maxBytes)
{
    edit->setMaxLength(maxBytes);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes](const QString &text) {
        if (platform::text::gbkLength(text) <= maxBytes)
            return;
        const int caret = edit->cursorPosition();
        const QString cut = platform::text::gbkLeft(text, maxBytes);
        // setText fires textChanged again, but the cut text fits and that run returns early. It
        // also moves the caret, hence the saved position.
        edit->setText(cut);
        edit->setCursorPosition(std::min(caret, static_cast<int>(cut.size())));
    });
}

bool SwallowsIllegalChar(QWidget *form, const QKeyEvent *event)
{
    QChar typed = event->text().isEmpty() ? QChar() : event->text().at(0);
    if (typed.isNull())
        return false;
    FilterIllegalChar(form, typed);
    return typed.isNull();
}
