/*
 * Routes the keys pressed in a window through one shared set of rules before the focused control
 * gets them, and filters what may be typed into single fields. A FormKeyFilter listens on the
 * application and hands the key presses of its window's focused control to CommonFormKeyDown, then
 * to the window's own handler. A CharFilter sits on one control and passes typed characters to
 * FilterEditKey or FilterIllegalChar, where turning the character into null means refusal. The
 * remaining functions test, trim or leave a field on request and keep no state.
 */
#include "core/Keys.h"

#include "core/FormHelpers.h"
#include "core/GlobalSettings.h"
#include "core/UntMsgBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

namespace {

QWidget *activeControl(QWidget *window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

// Data grids are table views; the calendar's day table is not one.
bool isInGrid(QWidget *control, QWidget *window)
{
    // Keeps climbing after a table is found: the calendar's day table is a table view too, and the
    // calendar widget only shows up further up the parent chain.
    bool inTable = false;
    for (QWidget *w = control; w && w != window; w = w->parentWidget()) {
        if (qobject_cast<QCalendarWidget *>(w))
            return false;
        if (qobject_cast<QTableView *>(w))
            inTable = true;
    }
    return inTable;
}

bool isMemo(const QWidget *control)
{
    return qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control);
}

// Climbs from the control because the focus may sit in a child of the combo box; the nearest combo
// box decides.
bool isDroppedDownCombo(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->view() && combo->view()->isVisible();
    }
    return false;
}

bool noCalculatorIn(const QWidget *window)
{
    const QString name = window->objectName();
    return name.compare(QLatin1String("FrmChooseAccount"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("FrmLogin"), Qt::CaseInsensitive) == 0;
}

// The keypad's Enter carries KeypadModifier, which is masked out so both Enter keys count; Shift,
// Ctrl or Alt makes it another key.
bool isPlainEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool containsChar(const QString &text, QChar c)
{
    return text.contains(c);
}

int caretOf(const QLineEdit *edit)
{
    if (!edit)
        return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

// Characters refused in names and codes besides the blank.
bool isCodePunctuation(QChar c)
{
    const ushort u = c.unicode();
    return u == 33 || u == 34 || (u >= 38 && u <= 43) || (u >= 45 && u <= 47) || (u >= 58 && u <= 63) || u == 92
        || u == 94 || u == 124;
}

bool isIllegalChar(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('?') || c == QLatin1Char('|') || c == QLatin1Char('\'');
}

// A typed character of a key event: empty for keys that type nothing and for
// control combinations other than Backspace.
QChar typedChar(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace)
        return QChar(8);
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f)
        return {};
    return text.at(0);
}

// Runs a filter over the characters typed into one control, which owns it as its parent. Only key
// presses come by here; CheckIllegalChars tests the whole text, however it got there.
class CharFilter : public QObject
{
public:
    CharFilter(QWidget *control, std::function<void(QChar &)> filter)
        : QObject(control)
        , m_filter(std::move(filter))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        QChar key = typedChar(static_cast<QKeyEvent *>(event));
        if (key.isNull())
            return false;
        m_filter(key);
        return key.isNull();
    }

private:
    std::function<void(QChar &)> m_filter;
};

QString controlText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *memo = qobject_cast<QTextEdit *>(control))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    return {};
}

void clearControlText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->clear();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->clear();
    else if (auto *memo = qobject_cast<QTextEdit *>(control))
        memo->clear();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->isEditable())
        combo->setEditText({});
}

// Sits on the application, not on the window, since a window's filter would see a key only after
// the focused control had ignored it. The window owns it and must be a top-level window, as
// eventFilter compares it with window() of the receiver.
class FormKeyFilter : public QObject
{
public:
    FormKeyFilter(QWidget *window, std::function<bool(QKeyEvent *)> formKeyDown)
        : QObject(window)
        , m_window(window)
        , m_formKeyDown(std::move(formKeyDown))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_window)
            return false;
        // Once per key: the event also passes the parents of the focused
        // control when that control ignores it.
        QWidget *target = m_window->focusWidget() ? m_window->focusWidget() : m_window.data();
        if (watched != target || static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // A grid already had Tab for this Enter; it must not see both.
        const bool gridEnter = isPlainEnter(key) && isInGrid(activeControl(m_window), m_window);
        if (CommonFormKeyDown(m_window, key))
            return true;
        // Plain Enter gets here too, as CommonFormKeyDown returns false for it, and by then the
        // focus may already be on the next control.
        const bool used = m_formKeyDown && m_formKeyDown(key);
        return used || gridEnter;
    }

private:
    QPointer<QWidget> m_window;
    std::function<bool(QKeyEvent *)> m_formKeyDown;
};

} // namespace

// Walks the focus ring once, from the control after the focused one back to it, and leaves the
// focus alone when nothing fits. Controls that take the focus by click only, are disabled, lie on
// a hidden page or pass the focus to a proxy are skipped.
void FocusNextControl(QWidget *window)
{
    QWidget *start = activeControl(window);
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (w->window() == window && w != window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(window) && !w->focusProxy()) {
            // With the Tab reason a line edit selects its whole text, so typing replaces it.
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool CommonFormKeyDown(QWidget *window, QKeyEvent *event)
{
    QWidget *control = activeControl(window);
    if (isPlainEnter(event)) {
        if (isInGrid(control, window)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            // The Tab passes the application filters again, so the window's own handler sees it
            // before the grid does; being no Enter, it ends the recursion.
            QApplication::sendEvent(control, &tab);
            return false;
        }
        if (!isMemo(control))
            FocusNextControl(window);
        return false;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (isDroppedDownCombo(control))
            return true;
        // An open cell editor takes Esc back to the cell's value.
        if (isInGrid(control, window) && !qobject_cast<QAbstractItemView *>(control))
            return false;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
        return true;
    }
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        if (noCalculatorIn(window))
            return false;
        ShowCalculator(0);
        return true;
    }
    return false;
}

void InstallFormKeyDown(QWidget *window, std::function<bool(QKeyEvent *)> formKeyDown)
{
    // Not lost: the window is the parent and deletes it. A second call for the same window would
    // add a second filter.
    new FormKeyFilter(window, std::move(formKeyDown));
}

// Judges the key against the text as it is before the key is entered, and sets it to null on
// refusal. A mode outside 0 to 4 accepts everything. Modes 0 and 4 need no case for Backspace, as
// character 8 is neither a blank nor among the refused codes.
void FilterEditKey(const QString &currentText, int mode, const QLineEdit *edit, QChar &key)
{
    const QChar backspace(8);
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    bool accept = true;
    switch (mode) {
    case 0:
        accept = key != QLatin1Char(' ');
        break;
    case 1:
        accept = digit || key == backspace || (key == QLatin1Char('.') && !containsChar(currentText, QLatin1Char('.')));
        break;
    case 2:
        accept = digit || key == backspace;
        break;
    case 3: {
        const int caret = caretOf(edit);
        // Nothing may be put before an existing minus: with "-5" and the caret at 0, a 3 would
        // give "3-5" and is refused; at caret 1 it gives "-35" and is accepted.
        const bool minusInFront = caret == 0 && containsChar(currentText, QLatin1Char('-'));
        if (key == backspace)
            accept = true;
        else if (key == QLatin1Char('-'))
            accept = !containsChar(currentText, QLatin1Char('-')) && caret == 0;
        else if (key == QLatin1Char('.'))
            accept = !containsChar(currentText, QLatin1Char('.')) && !minusInFront;
        else
            accept = digit && !minusInFront;
        break;
    }
    case 4:
        accept = key != QLatin1Char(' ') && !isCodePunctuation(key);
        break;
    default:
        break;
    }
    if (!accept)
        key = QChar();
}

void FilterIllegalChar(QWidget *sender, QChar &key)
{
    Q_UNUSED(sender);
    if (isIllegalChar(key))
        key = QChar();
}

void InstallEditKeyFilter(QLineEdit *edit, int mode)
{
    new CharFilter(edit, [edit, mode](QChar &key) { FilterEditKey(edit->text(), mode, edit, key); });
}

void InstallIllegalCharFilter(QWidget *control)
{
    new CharFilter(control, [control](QChar &key) { FilterIllegalChar(control, key); });
}

bool CheckIllegalChars(QWidget *control)
{
    const QString text = controlText(control);
    if (std::none_of(text.begin(), text.end(), isIllegalChar))
        return true;
    ShowMsgBox(QString(), QStringLiteral("W"),
        QStringLiteral("文本中包含【") + QLatin1Char('"') + QStringLiteral("】、【?】、【|】或【'】等非法字符！"),
        QStringLiteral("确定"));
    clearControlText(control);
    control->setFocus();
    return false;
}

// With the focus in "EditWare" the role is "Ware" and "ComboBoxWare" gets the focus. The prefix
// "Edit" must match in case, the rest need not; without a match nothing happens.
void EditKeyToCombo(QWidget *window, int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    auto *edit = qobject_cast<QLineEdit *>(activeControl(window));
    const QString editPrefix = QStringLiteral("Edit");
    if (!edit || !edit->objectName().startsWith(editPrefix))
        return;
    const QString role = edit->objectName().mid(editPrefix.size());
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (combo->objectName().compare(QStringLiteral("ComboBox") + role, Qt::CaseInsensitive) != 0)
            continue;
        combo->setFocus();
        if (modifiers & Qt::AltModifier)
            combo->showPopup();
        return;
    }
}

void ApplyInputMethodChoice(QWidget *field)
{
    field->setAttribute(Qt::WA_InputMethodEnabled, InputMethodName.trimmed() != NoChineseInputMethod);
}

// Blanks inside stay: "  AB 12 " gives begin 2 and end 7, hence "AB 12". For blanks alone begin
// meets end and the text becomes empty.
void TrimEdit(QWidget *control)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit)
        return;
    const QString text = edit->text();
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    if (begin != 0 || end != text.size())
        edit->setText(text.mid(begin, end - begin));
}
