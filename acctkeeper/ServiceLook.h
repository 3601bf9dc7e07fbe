#pragma once

#include "core/KvPanel.h"

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

namespace acctkeeper {

// The service has no colour schemes: every window takes these fixed colours.
namespace look {
inline const QColor ButtonFace{0x76, 0x91, 0x5F};
inline const QColor ButtonHover{0x94, 0xB4, 0x79};
inline const QColor ButtonFocus{0x53, 0x66, 0x42};
inline const QColor PickerFocus{0xCA, 0xAC, 0xAC};
inline const QColor WindowBack{0xBB, 0xCA, 0xAF};
inline const QColor PageBack{0xE6, 0xEE, 0xDF};
inline const QColor ListBack{0xFB, 0xFE, 0xF8};
inline const QColor SelectedRow{0x2D, 0x4C, 0x16};
inline const QColor OddRow{0xEE, 0xFB, 0xE5};
inline const QColor EvenRow{0xE7, 0xEE, 0xE2};
} // namespace look

using Button = TKvPanel;

// Puts the service's button colours into the palette the button control
// reads: the large family for every window, the dialog family for the
// folder picker.
void applyServiceColors();
Button *makeButton(const QString &caption, QWidget *parent, WindowFamily family = WindowFamily::Large);
// The small button beside a field that opens a picker; it never takes the
// focus from the field.
QToolButton *makePickerButton(const QString &text = QStringLiteral("..."));
// Window, page and list colours of a service window and its children.
void applyServiceLook(QWidget *window);

} // namespace acctkeeper
