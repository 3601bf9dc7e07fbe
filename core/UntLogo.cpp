/*
 * Shows a drawn start-up picture that ends its own modal run: showing the window starts a
 * single-shot timer, and its timeout accepts the dialog, so exec returns without any input.
 * CloseAfterMs is read at the moment of showing, so a later change does not touch the running
 * timer.
 */
#include "core/UntLogo.h"

#include "core/GlobalSettings.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

Tfrm_logo::Tfrm_logo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_logo"));
    setFixedSize(399, 300);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
}

void Tfrm_logo::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    Timer1->start(CloseAfterMs);
}

void Tfrm_logo::paintEvent(QPaintEvent *)
{
    // The picture is drawn, so the program folder need not hold it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x3C, 0x91, 0xB5));
    sky.setColorAt(1, QColor(0xE7, 0xF7, 0xFE));
    painter.fillRect(rect(), sky);

    // A green cross, the sign of a pharmacy.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x9E, 0x5B));
    // Both bars share this centre: at width 399 it is x 199, so the upright bar starts at 185, 63
    // and the crossbar at 157, 91.
    const QPoint centre(width() / 2, 105);
    painter.drawRoundedRect(QRect(centre.x() - 14, centre.y() - 42, 28, 84), 6, 6);
    painter.drawRoundedRect(QRect(centre.x() - 42, centre.y() - 14, 84, 28), 6, 6);

    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 165, width(), 40), Qt::AlignCenter, AppTitle);
    QFont line = font();
    line.setPointSize(10);
    painter.setFont(line);
    painter.setPen(QColor(0x19, 0x19, 0x19));
    painter.drawText(QRect(0, 215, width(), 24), Qt::AlignCenter, QStringLiteral("正在启动，请稍等..."));
    painter.setPen(QColor(0x64, 0x64, 0x64));
    // The green brush of the cross is still set; without clearing it the frame would fill the
    // whole picture.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
