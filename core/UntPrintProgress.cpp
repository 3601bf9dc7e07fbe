/*
 * Shows one shared notice window while a TWaitNotice object lives. The first notice creates the
 * window and later ones reuse it with a new text; showing it starts the animation and hiding it
 * stops the timer. The animation moves only while events are processed, so work that blocks the
 * event loop leaves the picture standing still.
 */
#include "core/UntPrintProgress.h"

#include "core/UntColor.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cmath>

TFrmPrintProgress *FrmPrintProgress = nullptr;

namespace {
constexpr int NoticeBack = 23;
constexpr int FrameCount = 8;
} // namespace

TNoticeAnimation::TNoticeAnimation(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Animate1"));
    setFixedSize(48, 45);
    m_timer->setInterval(120);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Frames run from 0 to 7 and wrap; at 120 ms each, a full circle takes 960 ms.
        m_frame = (m_frame + 1) % FrameCount;
        update();
    });
}

void TNoticeAnimation::start()
{
    m_frame = 0;
    m_timer->start();
}

void TNoticeAnimation::stop()
{
    m_timer->stop();
}

bool TNoticeAnimation::running() const
{
    return m_timer->isActive();
}

void TNoticeAnimation::paintEvent(QPaintEvent *)
{
    // A screen and a magnifying glass circling in front of it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    painter.setBrush(QColor(0xD9, 0xF2, 0xFC));
    painter.drawRect(8, 6, 32, 22);
    painter.drawRect(18, 30, 12, 4);
    // Each frame is an eighth of a turn: frame 0 puts the lens at 34, 20 and frame 2 at 24, 28,
    // which runs clockwise as y grows downwards.
    const double angle = 2 * M_PI * m_frame / FrameCount;
    const QPointF lens(24 + 10 * std::cos(angle), 20 + 8 * std::sin(angle));
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 2));
    painter.drawEllipse(lens, 6, 6);
    painter.drawLine(lens + QPointF(4, 4), lens + QPointF(10, 10));
}

TFrmPrintProgress::TFrmPrintProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FrmPrintProgress"));
    setWindowTitle(QStringLiteral("系统提示"));
    setFixedSize(363, 61);
    Animate1 = new TNoticeAnimation(this);
    Animate1->move(12, 8);
    LabHint = new QLabel(QStringLiteral("正在准备，请稍等..."), this);
    LabHint->setObjectName(QStringLiteral("LabHint"));
    LabHint->setGeometry(72, 8, 280, 45);
    LabHint->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

void TFrmPrintProgress::showEvent(QShowEvent *event)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorPalette[NoticeBack]);
    setPalette(palette);
    setAutoFillBackground(true);
    move(280, 260);
    QDialog::showEvent(event);
    Animate1->start();
}

void TFrmPrintProgress::hideEvent(QHideEvent *event)
{
    Animate1->stop();
    QDialog::hideEvent(event);
}

TWaitNotice::TWaitNotice(QWidget *owner, const QString &text)
    : m_owner(owner)
{
    if (!FrmPrintProgress)
        FrmPrintProgress = new TFrmPrintProgress;
    FrmPrintProgress->LabHint->setText(text);
    FrmPrintProgress->show();
    // Paints the notice now, since the caller's work starts right after and may not return to the
    // event loop until it ends.
    QApplication::processEvents();
    if (m_owner)
        m_owner->setEnabled(false);
}

// close only hides the window, which stays for the next notice. The owner is held as a plain
// pointer, so it must outlive this object; null means there is nothing to disable.
TWaitNotice::~TWaitNotice()
{
    FrmPrintProgress->close();
    if (m_owner)
        m_owner->setEnabled(true);
}
