/*
 * Draws and drives a flat push button whose colours come from the palette. Focus, mouse, show and
 * enabled-state events let the base button act first and then call refreshColors(), which asks
 * faceColor() for the face and builds the style sheet from it. Enter, Space and the accelerator do
 * not wait for the stock button's press and release: they end in click(), whose signal plays the
 * sound before handlers connected later.
 */
#include "core/KvPanel.h"

#include "core/Sound.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace {
// Palette entries of the faces: at rest, under the mouse, focused.
struct FaceEntries
{
    int rest;
    int hover;
    int focus;
};
constexpr FaceEntries LargeFaces { 3, 4, 5 };
constexpr FaceEntries DialogFaces { 6, 7, 8 };
constexpr int TextEntry = 31;
constexpr int DisabledTextEntry = 32;
constexpr int FrameEntry = 21;

// The keypad flag is masked off because the keypad's Enter carries it. With Shift, Ctrl or Alt
// held the key is not a click.
bool isClickKey(const QKeyEvent *event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}
} // namespace

TKvPanel::TKvPanel(QWidget *parent)
    : QPushButton(parent)
{
    setUp();
}

TKvPanel::TKvPanel(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setUp();
}

void TKvPanel::setUp()
{
    setFlat(true);
    // Otherwise a QDialog could make this its default button and click it on an Enter pressed in
    // another widget.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Connected first, so the sound comes before the button's own work.
    connect(this, &QAbstractButton::clicked, this, [] { PlayActionSound(2); });
    refreshColors();
}

void TKvPanel::setColorFamily(WindowFamily family)
{
    m_family = family;
    refreshColors();
}

QColor TKvPanel::faceColor() const
{
    const FaceEntries entries = m_family == WindowFamily::Dialog ? DialogFaces : LargeFaces;
    // Focus outranks hover, so a focused button keeps its focus face while the mouse passes over
    // it.
    if (hasFocus())
        return ColorPalette[entries.focus];
    if (m_hover)
        return ColorPalette[entries.hover];
    return ColorPalette[entries.rest];
}

void TKvPanel::refreshColors()
{
    const QColor text = ColorPalette[isEnabled() ? TextEntry : DisabledTextEntry];
    const QString style = QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                                         " padding: 2px 6px; }")
                              .arg(faceColor().name(), text.name(), ColorPalette[FrameEntry].name());
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again.
    if (style == m_appliedStyle)
        return;
    m_appliedStyle = style;
    setStyleSheet(style);
}

bool TKvPanel::event(QEvent *event)
{
    // The accelerator clicks at once; the stock button would only focus it
    // or click after an animation delay.
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous() && isVisible() && isEnabled()) {
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}

void TKvPanel::keyPressEvent(QKeyEvent *event)
{
    if (isClickKey(event)) {
        // A held key repeats its press. The repeats do not click again, but they are still
        // accepted so they do not travel on to the parent.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TKvPanel::keyReleaseEvent(QKeyEvent *event)
{
    // The press has already clicked, so the release ends here.
    if (isClickKey(event)) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void TKvPanel::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    refreshColors();
}

void TKvPanel::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    refreshColors();
}

void TKvPanel::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    m_hover = true;
    refreshColors();
}

void TKvPanel::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hover = false;
    refreshColors();
}

void TKvPanel::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    refreshColors();
}

void TKvPanel::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refreshColors();
}
