/*
 * Shows the service's own oval message window and the plain error box. ShowMsgBox first offers the
 * question to platform::PromptSeam and opens a TFrmMessage only when no answer comes back. The
 * window has one or two buttons, and every way of leaving it through a button, Escape or closing
 * records 1 for the first button or 2 for anything else.
 */
#include "acctkeeper/UntMessage.h"

#include "acctkeeper/ServiceLook.h"
#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>

namespace acctkeeper {

namespace {
constexpr int Width = 281;
constexpr int Height = 145;
// Corner ellipses of 400 by 400 on a window this small round it to an oval.
constexpr int Corner = 200;
constexpr int ButtonTop = 100;
// With a width of 75, the two buttons cover 60 to 135 and 146 to 221, which leaves 60 pixels on
// both sides of the 281-pixel window.
constexpr int OkLeft = 60;
constexpr int CancelLeft = 146;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

QPainterPath outline()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, Width, Height), Corner, Corner);
    return path;
}
} // namespace

TFrmMessage::TFrmMessage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    buildUi();
}

void TFrmMessage::buildUi()
{
    setFixedSize(Width, Height);
    // The mask cuts the window itself to the oval, so the corners are neither drawn nor clickable.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
    LabText = new QLabel(this);
    LabText->setAlignment(Qt::AlignCenter);
    LabText->setWordWrap(true);
    LabText->setGeometry(40, 30, Width - 80, 60);
    PanOk = makeButton(QString(), this);
    PanOk->setGeometry(OkLeft, ButtonTop, ButtonWidth, ButtonHeight);
    PanCancel = makeButton(QString(), this);
    PanCancel->setGeometry(CancelLeft, ButtonTop, ButtonWidth, ButtonHeight);
    connect(PanOk, &QPushButton::clicked, this, [this] { finish(1); });
    connect(PanCancel, &QPushButton::clicked, this, [this] { finish(2); });
}

// Call this before exec(): the buttons are created without text.
void TFrmMessage::setup(const QString &text, const QString &firstButton, const QString &secondButton)
{
    LabText->setText(text);
    // The suffix adds an accelerator, so "确定" becomes "确定(&O)" and answers to Alt+O.
    PanOk->setText(firstButton + QStringLiteral("(&O)"));
    if (secondButton.isEmpty()) {
        PanCancel->hide();
        // A lone button moves to 100 and ends at 175, close to the middle of the window.
        PanOk->move(OkLeft + 40, ButtonTop);
    } else {
        PanCancel->setText(secondButton + QStringLiteral("(&Q)"));
        PanCancel->show();
        PanOk->move(OkLeft, ButtonTop);
    }
    PanOk->setFocus();
}

void TFrmMessage::finish(int result)
{
    m_result = result;
    done(result == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TFrmMessage::keyPressEvent(QKeyEvent *event)
{
    // QDialog would only call reject() here; going through finish() also records answer 2.
    if (event->key() == Qt::Key_Escape) {
        finish(2);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmMessage::closeEvent(QCloseEvent *event)
{
    // Closing the window in another way, such as by a system shortcut, counts as the second
    // button.
    m_result = 2;
    QDialog::closeEvent(event);
}

void TFrmMessage::mousePressEvent(QMouseEvent *event)
{
    // m_drag sees the press before the base class does; the frameless window has no title bar to
    // take hold of.
    m_drag.press(*this, *event);
    QDialog::mousePressEvent(event);
}

void TFrmMessage::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(*this, *event);
    QDialog::mouseMoveEvent(event);
}

void TFrmMessage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(), look::PageBack);
    painter.setPen(QPen(look::ButtonFocus, 2));
    painter.drawPath(outline());
    // The fixed picture: a band across the top of the oval.
    painter.setClipPath(outline());
    // Painted after the outline and clipped to the oval, so it covers the inner part of the border
    // line in the top 22 pixels.
    painter.fillRect(QRect(0, 0, Width, 22), look::ButtonFace);
}

// The second button's text comes before the first one's, and an empty one hides that button.
// Callers compare the result with 1 for consent.
int ShowMsgBox(const QString &caption, const QString &icon, const QString &text, const QString &secondButton,
               const QString &firstButton)
{
    Q_UNUSED(caption);
    Q_UNUSED(icon);
    // A supplied answer replaces the window; any value other than 1 counts as 2.
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("msgbox"), text))
        return answer->toInt() == 1 ? 1 : 2;
    TFrmMessage form(QApplication::activeWindow());
    form.setup(text, firstButton, secondButton);
    form.exec();
    return form.result();
}

void ShowErrorBox(const QString &message)
{
    // Any supplied answer suppresses the box; its value is not used.
    if (platform::PromptSeam::take(QStringLiteral("errorbox"), message))
        return;
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
}

} // namespace acctkeeper
