/*
 * Gives the service's windows and buttons their fixed colours. applyServiceColors overwrites
 * entries of the shared ColorPalette, while applyServiceLook colours one window through its style
 * sheet.
 */
#include "acctkeeper/ServiceLook.h"

#include <QToolButton>
#include <QWidget>

namespace acctkeeper {

void applyServiceColors()
{
    ColorPalette[3] = look::ButtonFace;
    ColorPalette[4] = look::ButtonHover;
    ColorPalette[5] = look::ButtonFocus;
    ColorPalette[6] = look::ButtonFace;
    ColorPalette[7] = look::ButtonFace;
    ColorPalette[8] = look::PickerFocus;
    ColorPalette[21] = look::ButtonFocus;
    ColorPalette[31] = Qt::white;
    ColorPalette[32] = look::PageBack;
}

Button *makeButton(const QString &caption, QWidget *parent, WindowFamily family)
{
    auto *button = new Button(caption, parent);
    button->setColorFamily(family);
    return button;
}

QToolButton *makePickerButton(const QString &text)
{
    // Made without a parent, so the caller must put it into a layout or otherwise take ownership.
    auto *button = new QToolButton;
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void applyServiceLook(QWidget *window)
{
    // Appending keeps the window's own rules, though a later rule wins over an equally specific
    // earlier one; #page matches widgets whose object name is page. Each call appends the rules
    // again.
    window->setStyleSheet(
        window->styleSheet()
        + QStringLiteral("QDialog, QMainWindow { background-color: %1; }"
                         "QStackedWidget, QGroupBox, #page { background-color: %2; }"
                         "QListWidget, QTreeWidget, QTreeView, QTableView, QListView { background-color: %3; }")
              .arg(look::WindowBack.name(), look::PageBack.name(), look::ListBack.name()));
}

} // namespace acctkeeper
