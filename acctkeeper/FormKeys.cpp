/*
 * Gives a form its common keys: Enter moves to the next control and Escape closes the form. A
 * filter on the application sees each key press before the focused control does, offers it to the
 * form's own handler and then to CommonFormKeyDown; a true from either stops the key there.
 * Separately, a validator can strip unwanted characters from a line edit as they are entered.
 */
#include "acctkeeper/FormKeys.h"

#include <QAbstractButton>
#include <QTableView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>

namespace acctkeeper {

namespace {

class FormKeyFilter : public QObject
{
public:
    FormKeyFilter(QWidget *form, std::function<bool(QKeyEvent *)> handler)
        : QObject(form)
        , m_form(form)
        , m_handler(std::move(handler))
    {
        // Installed on the application because a filter on the form alone would not see keys sent
        // to its child controls. The form is the parent, so the filter is destroyed and thereby
        // removed together with it.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Key presses also pass through objects that are not widgets, such as the native window;
        // the cast below needs this test.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // Each key once, on its way to the focused control of this window.
        if (widget->window() != m_form || widget != (m_form->focusWidget() ? m_form->focusWidget() : m_form))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_handler && m_handler(key))
            return true;
        return CommonFormKeyDown(m_form, key);
    }

private:
    QWidget *m_form;
    std::function<bool(QKeyEvent *)> m_handler;
};

// Removes the listed characters instead of rejecting the input, so a pasted text keeps the rest.
// The result is always acceptable.
class DroppedCharacters : public QValidator
{
public:
    DroppedCharacters(const QString &dropped, QObject *parent)
        : QValidator(parent)
        , m_dropped(dropped)
    {
    }

    State validate(QString &input, int &position) const override
    {
        QString kept;
        int keptPosition = position;
        for (int i = 0; i < input.size(); ++i) {
            if (m_dropped.contains(input.at(i))) {
                // Only characters removed to the left of the cursor move it. Dropping "-" from
                // "1-2-3" with the cursor at 4 gives "123" and cursor 2.
                if (i < position)
                    --keptPosition;
                continue;
            }
            kept += input.at(i);
        }
        input = kept;
        position = keptPosition;
        return Acceptable;
    }

private:
    QString m_dropped;
};

} // namespace

bool CommonFormKeyDown(QWidget *form, QKeyEvent *event)
{
    QWidget *focus = form->focusWidget();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Buttons and multi-line editors need Enter for themselves. The casts give null when
        // nothing has the focus, so that case goes on below.
        if (qobject_cast<QAbstractButton *>(focus) || qobject_cast<QTextEdit *>(focus)
            || qobject_cast<QPlainTextEdit *>(focus))
            return false;
        if (auto *grid = qobject_cast<QTableView *>(focus)) {
            // In a table, Enter acts as Tab, so the view's own tab handling chooses the next cell.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(grid, &tab);
            return true;
        }
        QWidget *start = focus ? focus : form;
        QWidget *next = start->nextInFocusChain();
        // The focus chain is a ring, so the search ends at start at the latest. Controls that are
        // hidden, disabled, without tab focus or in another window are passed over.
        while (next != start && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()
                                 || next->window() != form))
            next = next->nextInFocusChain();
        if (next != start)
            next->setFocus(Qt::TabFocusReason);
        // Consumed even when no other control can take the focus, so Enter does not go on to press
        // a dialog's default button.
        return true;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // While the drop-down list is open, Escape must not close the whole form.
        if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->view()->isVisible())
            return true;
        // reject gives the caller of a dialog the cancelled result; other windows are simply
        // closed.
        if (auto *dialog = qobject_cast<QDialog *>(form))
            dialog->reject();
        else
            form->close();
        return true;
    }
    return false;
}

void installFormKeys(QWidget *form, std::function<bool(QKeyEvent *)> formKeyDown)
{
    // Not stored anywhere, because the form owns it as its parent.
    new FormKeyFilter(form, std::move(formKeyDown));
}

void dropCharacters(QLineEdit *edit, const QString &dropped)
{
    // A line edit has one validator, so a second call replaces the dropped characters instead of
    // adding to them.
    edit->setValidator(new DroppedCharacters(dropped, edit));
}

} // namespace acctkeeper
