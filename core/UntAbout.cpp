/*
 * Shows the about box and, behind a hidden key sequence, a turning line figure painted in its
 * place. The window is built once. Alt letters gather in m_letters until they match, then
 * showFigure hides the child widgets and starts the timer, and from then on each tick queues a
 * repaint that paintEvent draws from m_angle. m_figureShown is the switch between the two views:
 * paintEvent and reject both test it, and leaving the figure restores the widgets instead of
 * closing.
 */
#include "core/UntAbout.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cmath>

#include <unistd.h>

namespace {
// Typed with Alt, in this order, as the first Alt letters.
const QString FigureLetters = QStringLiteral("VLT");
constexpr double AngleStep = 0.48332198869769233;
constexpr int Radius = 140;
constexpr int PointCount = 13;
constexpr int LargeBack = 1;
} // namespace

// Pages times page size, as reported by sysconf, which gives -1 on failure; then the result is 0.
qint64 PhysicalMemoryKb()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened to 64 bits before the multiplication, so the byte count fits even where long has 32
    // bits. Example: 2097152 pages of 4096 bytes give 8388608 KB.
    return static_cast<qint64>(pages) * pageSize / 1024;
}

TFrmAbout::TFrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmAbout"));
    buildUi();
}

void TFrmAbout::buildUi()
{
    setWindowTitle(QStringLiteral("关于Veltaro医药版管理软件 V1.0"));
    setFixedSize(377, 195);

    auto *framed = new QFrame(this);
    framed->setFrameShape(QFrame::Box);
    framed->setGeometry(12, 12, 60, 60);
    framed->setAutoFillBackground(true);
    // The white goes into the frame's own palette, so the window palette set later in showEvent
    // does not replace it.
    QPalette white = framed->palette();
    white.setColor(QPalette::Window, Qt::white);
    framed->setPalette(white);
    auto *mark = new QLabel(QStringLiteral("✚"), framed);
    mark->setGeometry(0, 0, 60, 60);
    mark->setAlignment(Qt::AlignCenter);
    QFont markFont = mark->font();
    markFont.setPointSize(26);
    mark->setFont(markFont);
    mark->setStyleSheet(QStringLiteral("color: #2E9E5B;"));

    LabTitle = new QLabel(QStringLiteral("Veltaro医药版管理软件 V1.0"), this);
    LabTitle->setGeometry(86, 14, 280, 22);
    QFont titleFont = LabTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    LabTitle->setFont(titleFont);
    LabMaker = new QLabel(QStringLiteral("Veltaro软件 版权所有"), this);
    LabMaker->setGeometry(86, 42, 280, 18);
    LabContact = new QLabel(QStringLiteral("技术支持：请与当地代理商联系"), this);
    LabContact->setGeometry(86, 62, 280, 18);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    line->setGeometry(12, 100, 353, 4);
    LabMemory = new QLabel(this);
    LabMemory->setGeometry(12, 112, 353, 18);
    LabMemory->setText(QStringLiteral("Windows 可用物理内存： %1 KB").arg(PhysicalMemoryKb()));

    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanOk->setGeometry(292, 158, 73, 25);
    connect(PanOk, &QAbstractButton::clicked, this, &QDialog::accept);

    // Only set up here; showFigure starts it and showNormalView stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmAbout::Timer1Timer);

    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

void TFrmAbout::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    QDialog::showEvent(event);
}

// Compares the whole collected text, so a wrong letter at the start, such as X before V, L, T,
// rules out a match for the life of the window. Every Alt+letter counts as used, matching or not.
bool TFrmAbout::FormKeyDown(QKeyEvent *event)
{
    if (event->modifiers() != Qt::AltModifier || event->key() < Qt::Key_A || event->key() > Qt::Key_Z)
        return false;
    m_letters += QChar(u'A' + (event->key() - Qt::Key_A));
    if (m_letters == FigureLetters) {
        // Emptied so that the sequence can be typed again after the return to the normal view.
        m_letters.clear();
        showFigure();
    }
    return true;
}

void TFrmAbout::showFigure()
{
    m_figureShown = true;
    // Direct children are enough, since hiding a parent hides what it contains. Timer1 is no
    // widget and is not touched.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->hide();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    Timer1->start();
    update();
}

void TFrmAbout::showNormalView()
{
    m_figureShown = false;
    Timer1->stop();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
    QPalette palette = this->palette();
    // The background is taken from the current palette, not from a saved colour. LargeBack has to
    // stay equal to the entry of the same name in UntColor.cpp, which ApplyWindowColors uses for
    // this window.
    palette.setColor(QPalette::Window, ColorPalette[LargeBack]);
    setPalette(palette);
    update();
}

void TFrmAbout::reject()
{
    // QDialog also sends the title bar's close button through reject, so that too first leads back
    // to the normal view.
    if (m_figureShown) {
        showNormalView();
        return;
    }
    QDialog::reject();
}

void TFrmAbout::Timer1Timer()
{
    // update only queues the repaint, so the paint that follows already sees the increased angle.
    // It runs 0.25, 0.5 and so on up to 99.75; the step to 100 goes back to 0.25.
    update();
    m_angle += 0.25;
    if (m_angle >= 100)
        m_angle = 0.25;
}

void TFrmAbout::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!m_figureShown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 128, 128));
    const QPoint centre(frameGeometry().width() / 2, frameGeometry().height() / 2);
    painter.drawEllipse(centre, Radius, Radius);
    QPoint points[PointCount];
    for (int i = 0; i < PointCount; ++i) {
        // Radians. 13 steps of about 0.4833 make about 6.2832, one full turn, so the points are
        // evenly spaced on the circle.
        const double a = m_angle + i * AngleStep;
        points[i] = centre
            + QPoint(static_cast<int>(std::lround(Radius * std::cos(a))),
                static_cast<int>(std::lround(Radius * std::sin(a))));
    }
    // Starting j after i joins each pair once: 13 * 12 / 2 = 78 lines.
    for (int i = 0; i < PointCount; ++i)
        for (int j = i + 1; j < PointCount; ++j)
            painter.drawLine(points[i], points[j]);
}
