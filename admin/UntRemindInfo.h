/*
 * Declares the reminder window, which the main program can reach through the IRemindInfo
 * interface. PopUp and the stepping methods share an index into the main window's reminder list,
 * and showEntry turns that index into the displayed fields.
 */
#pragma once

#include "admin/RemindAgenda.h"
#include "core/FormHelpers.h"
#include "core/Reminders.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The small pop-up that tells the operator a reminder is due: a scrolling
// title strip, and the event's details on demand. It lives as long as the
// program; the main window fills and shows it.
class TFrmRemindInfo : public QWidget, public IRemindInfo
{
    Q_OBJECT
public:
    TFrmRemindInfo();

    // Time and index describe the same entry, so PopUp and step write them together. The index
    // counts from 0.
    QString RemindTime;
    int RemindIndex = 0;

    void PopUp(const QString &title, const QString &remindTime, int remindIndex) override;

    QString title() const;
    bool detailsShown() const { return m_detailsShown; }
    QLineEdit *createDateField() const { return EdtCreateDate; }
    QLineEdit *simpleField() const { return EdtSimple; }

    // These take no event, so buttons, menu items and keys can share them.
    void PriorClick();
    void NextClick();
    void ToggleDetails();
    void CloseClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void applyColors();
    // Takes -1 or 1 from its callers; a target outside the list gives a message and changes
    // nothing.
    void step(int delta);
    void showEntry(int index);
    void fill(const RemindEvent &event);
    void clearFields();
    void MarqueeTick();
    void setTitle(const QString &text);

    QWidget *Strip = nullptr;
    QLabel *LabTitle1 = nullptr;
    QLabel *LabTitle2 = nullptr;
    QPushButton *BtnPrior = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnTitle = nullptr;
    QLabel *ImgClose = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtAddress = nullptr;
    QLineEdit *EdtPeople = nullptr;
    QLineEdit *EdtSimple = nullptr;
    QPlainTextEdit *MemDetail = nullptr;
    QTimer *TitleTimer = nullptr;
    // Carries the drag from the mouse press to the moves that follow.
    WindowDrag m_drag;
    // Must agree with the window's fixed height.
    bool m_detailsShown = false;
};
