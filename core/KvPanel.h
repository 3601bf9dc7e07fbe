#pragma once

#include "core/UntColor.h"

#include <QPushButton>

// The program's push button: a flat panel that takes the focus. A click
// first plays the button sound; Enter or Space on the focused button clicks
// it; Alt with the letter of its caption's accelerator ("确定(&O)") clicks it
// while it is visible. Its face follows focus and mouse from the palette.
class TKvPanel : public QPushButton
{
    Q_OBJECT
public:
    explicit TKvPanel(QWidget *parent = nullptr);
    explicit TKvPanel(const QString &caption, QWidget *parent = nullptr);

    void setColorFamily(WindowFamily family);
    WindowFamily colorFamily() const { return m_family; }
    // The face now: focused, under the mouse, or at rest.
    QColor faceColor() const;
    bool underMouse() const { return m_hover; }
    // Takes the colours from the palette again (windows call it when shown).
    void refreshColors();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUp();

    WindowFamily m_family = WindowFamily::Large;
    bool m_hover = false;
    QString m_appliedStyle;
};
