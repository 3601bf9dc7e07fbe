#include "retail/ScanCatcher.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TScanCatcher::TScanCatcher(QWidget *window, QWidget *scanField)
    : QObject(window)
    , m_window(window)
    , m_scanField(scanField)
{
    qApp->installEventFilter(this);
}

TScanCatcher::~TScanCatcher()
{
    qApp->removeEventFilter(this);
}

namespace {

// The item view whose cell editor, or which itself, has the focus.
QAbstractItemView *viewOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view;
    }
    return nullptr;
}

} // namespace

bool TScanCatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_window || widget == m_scanField)
        return false;
    // A key not taken by its widget goes on to the widget's parents; the
    // first receiver is the one typed into.
    if (event == m_lastEvent && m_lastReceiver && widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = event;
    m_lastReceiver = widget;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool fast = m_lastKey.isValid() && m_lastKey.elapsed() <= BurstGapMs;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const QString text = key->text();
    const bool printable
        = text.size() == 1 && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        if (!fast || m_burst.isEmpty()) {
            m_burst.clear();
            m_target = widget;
            auto *edit = qobject_cast<QLineEdit *>(widget);
            m_targetText = edit ? edit->text() : QString();
            m_targetWasEditing = edit && viewOf(edit);
        }
        m_burst += text;
        m_lastKey.start();
        return false;
    }
    const QString burst = m_burst;
    m_burst.clear();
    m_lastKey.invalidate();
    if (!enter || !fast || burst.size() < ShortestScan || !isScan || !isScan(burst))
        return false;
    restoreTarget();
    if (onScan)
        onScan(burst);
    return true;
}

// Gives the field the burst went into its text back: a line edit its
// earlier text, a grid cell its stored value.
void TScanCatcher::restoreTarget()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *view = viewOf(focus); view && (!m_targetWasEditing || focus != m_target)) {
        // The burst opened the cell's editor: closing it unsaved restores the cell.
        if (auto *editor = qobject_cast<QLineEdit *>(focus))
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(m_target.data()))
        edit->setText(m_targetText);
}
