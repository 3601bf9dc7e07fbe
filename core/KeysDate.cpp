/*
 * Keeps a line edit on a full date that is overtyped in place, one digit at a time. DateEditFilter
 * takes the edit's key presses and hands them to DateEditKeyPress or DateEditKeyDown, which copy
 * text and caret into a DateEditState, let DateEditTypeChar or DateEditMoveKey change it, and
 * write it back. The text must already hold ten characters, as the positions are fixed.
 * CheckDateText tests the finished entry on its own.
 */
#include "core/KeysDate.h"

#include "core/GlobalSettings.h"
#include "core/Sound.h"
#include "core/UntMsgBox.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {

constexpr int LastDigit = 9;

bool isSeparator(int p)
{
    return p == 4 || p == 7;
}

bool isDigitPosition(int p)
{
    return p >= 0 && p <= LastDigit && !isSeparator(p);
}

void selectCaret(QLineEdit *edit, int caret)
{
    if (caret < edit->text().size())
        edit->setSelection(caret, 1);
    else
        edit->setCursorPosition(caret);
}

// Selecting the character at the caret leaves the cursor behind it, so cursorPosition would be one
// too high.
int caretOf(const QLineEdit *edit)
{
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

// Puts an edited state back into the field.
void showState(QLineEdit *edit, const DateEditState &state)
{
    // setText drops the selection and moves the cursor to the end, so the caret is put back
    // afterwards.
    if (state.text != edit->text())
        edit->setText(state.text);
    selectCaret(edit, state.caret);
}

class DateEditFilter : public QObject
{
public:
    explicit DateEditFilter(QLineEdit *edit)
        : QObject(edit)
        , m_edit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // These would change the text outside the fixed layout, so they are used up here.
        if (keyEvent->matches(QKeySequence::Paste) || keyEvent->matches(QKeySequence::Cut)
            || keyEvent->matches(QKeySequence::Undo) || keyEvent->matches(QKeySequence::Redo))
            return true;
        switch (keyEvent->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Delete:
        case Qt::Key_Backspace: {
            int key = keyEvent->key();
            DateEditKeyDown(m_edit, key);
            return true;
        }
        default:
            break;
        }
        const QString text = keyEvent->text();
        // Tab, Enter and Esc carry control characters and function keys no text, so they pass on,
        // as do Ctrl combinations; a letter goes on to DateEditKeyPress and is used up without
        // effect.
        if (text.size() != 1 || text.at(0).unicode() < 0x20 || (keyEvent->modifiers() & Qt::ControlModifier))
            return false;
        QChar key = text.at(0);
        DateEditKeyPress(m_edit, key);
        return true;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void DateEditTypeChar(DateEditState &state, QChar key)
{
    const int p = state.caret;
    if (key < QLatin1Char('0') || key > QLatin1Char('9'))
        return;
    if (p == 0 && key == QLatin1Char('1')) {
        // Years 18xx and 19xx: the second digit must then be 8 or 9.
        state.text = QStringLiteral("18") + state.text.mid(2);
        state.caret = 1;
        return;
    }
    if (p == 0 && key != QLatin1Char('2'))
        return;
    if (p == 1 && state.text.startsWith(QLatin1Char('1')) && key <= QLatin1Char('7'))
        return;
    if (!isDigitPosition(p) || p >= state.text.size())
        return;
    state.text[p] = key;
    // Steps over a separator: position 3 leads to 5 and 6 to 8. After the last digit the caret is
    // 10, past the text, where further digits are ignored.
    state.caret = (p == 3 || p == 6) ? p + 2 : p + 1;
}

// Clearing writes 0, or 2 in the first place, so the length stays the same. Backspace clears the
// character at the caret and then steps left: at position 5 of "2024-12-17" it gives "2024-02-17"
// with caret 3.
void DateEditMoveKey(DateEditState &state, int key)
{
    int p = state.caret;
    auto clearAt = [&state](int at) {
        if (isDigitPosition(at) && at < state.text.size()) {
            state.text[at] = at == 0 ? QLatin1Char('2') : QLatin1Char('0');
            return true;
        }
        return false;
    };
    switch (key) {
    case Qt::Key_Left:
        if (p > 0 && isSeparator(--p))
            --p;
        break;
    case Qt::Key_Right:
        if (p < LastDigit && isSeparator(++p))
            ++p;
        break;
    case Qt::Key_Delete:
        clearAt(p);
        break;
    case Qt::Key_Backspace:
        if (clearAt(p) && p > 0 && isSeparator(--p))
            --p;
        break;
    default:
        break;
    }
    state.caret = p;
}

void DateEditKeyPress(QLineEdit *edit, QChar &key)
{
    DateEditState state { edit->text(), caretOf(edit) };
    DateEditTypeChar(state, key);
    showState(edit, state);
    key = QChar();
}

void DateEditKeyDown(QLineEdit *edit, int &key)
{
    DateEditState state { edit->text(), caretOf(edit) };
    DateEditMoveKey(state, key);
    showState(edit, state);
    key = 0;
}

void InstallDateEdit(QLineEdit *edit)
{
    new DateEditFilter(edit);
}

bool CheckDateText(QLineEdit *edit)
{
    if (ParseDateText(edit->text()))
        return true;
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("输入日期不合法！"), QStringLiteral("确定"));
    edit->setText(GetTodayText());
    return false;
}
