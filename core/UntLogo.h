#pragma once

#include <QDialog>

class QTimer;

// The splash window: a borderless picture of 399 x 300 in the middle of the
// screen that closes itself a while after it is shown.
class Tfrm_logo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_logo(QWidget *parent = nullptr);

    // Milliseconds from showing to closing; set before the window is shown.
    int CloseAfterMs = 3000;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
