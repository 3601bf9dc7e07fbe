/*
 * Keeps a line edit's palette in step with its state. An event filter on the edit calls apply()
 * when a state, parent, palette or show event arrives, and apply() rebuilds the palette from the
 * parent widget's. The filter returns false, so the edit still handles the events itself.
 */
#include "core/ReadOnlyLook.h"

#include <QEvent>
#include <QLineEdit>

namespace {

class ReadOnlyLook : public QObject
{
public:
    explicit ReadOnlyLook(QLineEdit *edit)
        : QObject(edit)
        , m_edit(edit)
    {
        edit->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ReadOnlyChange:
        case QEvent::EnabledChange:
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
        case QEvent::Show:
            apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void apply()
    {
        // setPalette raises a PaletteChange that comes back through the filter; the flag ends that
        // recursion.
        if (m_applying)
            return;
        m_applying = true;
        // Start from what the window gives, so a later scheme shows through.
        QPalette palette = m_edit->parentWidget() ? m_edit->parentWidget()->palette() : QPalette();
        if (m_edit->isReadOnly() || !m_edit->isEnabled()) {
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
        }
        m_edit->setPalette(palette);
        m_applying = false;
    }

    QLineEdit *m_edit;
    bool m_applying = false;
};

} // namespace

void KeepReadOnlyLook(QLineEdit *edit)
{
    // The edit is the filter's parent and deletes it.
    new ReadOnlyLook(edit);
}
