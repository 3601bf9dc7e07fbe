/*
 * Runs a code edit and a read-only name edit that share one cell, with a lookup button beside
 * them. Focus events drive it: entering the name brings up the code, and leaving the code runs
 * onExit and then shows the name again. Swapping the two edits moves the focus itself, so
 * m_switching and m_exiting tell these moves from the user's own.
 */
#include "bills/CodeNamePair.h"

#include "bills/BillHandlers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QWidget>

TCodeNamePair::TCodeNamePair(QWidget *parent, const QString &role, const QString &buttonName)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Pair_") + role);
    m_cell = new QWidget(parent);
    m_stack = new QStackedLayout(m_cell);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_code = new QLineEdit(m_cell);
    m_code->setObjectName(QStringLiteral("Edit_") + role);
    m_name = new QLineEdit(m_cell);
    m_name->setObjectName(QStringLiteral("Edit_") + role + QStringLiteral("Name"));
    m_name->setReadOnly(true);
    m_stack->addWidget(m_code);
    m_stack->addWidget(m_name);
    m_button = new QToolButton(parent);
    m_button->setObjectName(buttonName);
    m_button->setText(QStringLiteral("…"));
    // The button takes no focus, so clicking it does not leave the code edit and set off onExit
    // before the lookup.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoRaise(true);
    m_code->installEventFilter(this);
    m_name->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (onLookup)
            RunGuarded(onLookup);
    });
    showName();
}

void TCodeNamePair::showCode()
{
    // Called while onExit runs, this records that the handler wants the code to stay, and exit
    // then does not cover it with the name.
    if (m_exiting && !m_switching)
        m_codeWanted = true;
    m_stack->setCurrentWidget(m_code);
}

void TCodeNamePair::showName()
{
    // Hiding the focused code edit can pass the focus to the name edit; without the flag the event
    // filter would bring the code straight back.
    m_switching = true;
    m_stack->setCurrentWidget(m_name);
    m_switching = false;
}

bool TCodeNamePair::showsName() const
{
    return m_stack->currentWidget() == m_name;
}

void TCodeNamePair::setVisible(bool visible)
{
    m_cell->setVisible(visible);
    m_button->setVisible(visible);
}

void TCodeNamePair::handle(std::function<void()> exitHandler, std::function<void()> lookup)
{
    onExit = std::move(exitHandler);
    // Copied here because the lambda below moves lookup away.
    onLookup = lookup;
    onEnter = [this, lookup = std::move(lookup)] {
        // With a code typed, Enter is left unused and goes on to the edit.
        if (!m_code->text().trimmed().isEmpty())
            return false;
        lookup();
        return true;
    };
}

void TCodeNamePair::exit()
{
    // Stops a second run when the handler itself moves the focus or calls exit again.
    if (m_exiting || !onExit)
        return;
    m_exiting = true;
    m_codeWanted = false;
    RunGuarded(onExit);
    if (!m_codeWanted)
        showName();
    m_exiting = false;
}

bool TCodeNamePair::eventFilter(QObject *watched, QEvent *event)
{
    // A code that cannot be typed (a bill only viewed) keeps showing its name.
    if (watched == m_name && event->type() == QEvent::FocusIn && !m_switching && !m_code->isReadOnly()) {
        // The code must be shown first, since a hidden edit cannot take the focus.
        showCode();
        m_code->setFocus(static_cast<QFocusEvent *>(event)->reason());
        return false;
    }
    if (watched == m_name && event->type() == QEvent::MouseButtonDblClick && !m_code->isReadOnly()) {
        showCode();
        m_code->setFocus();
        return true;
    }
    if (watched != m_code)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        showCode();
        break;
    case QEvent::FocusOut:
        // A message window or a lookup opened by the exit itself takes the
        // focus for a moment; that is no leaving.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason && !m_exiting)
            exit();
        break;
    case QEvent::MouseButtonDblClick:
        if (onLookup) {
            RunGuarded(onLookup);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F5 && onLookup) {
            RunGuarded(onLookup);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && onEnter) {
            bool used = false;
            RunGuarded([&] { used = onEnter(); });
            return used;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
