/*
 * Shows one staff picture, or a note in its place, in a label that follows the widget's size. The
 * loaded picture is kept at full size in m_image, and fit() scales it anew from there on every
 * resize, so repeated resizing does not blur it.
 */
#include "masterdata/StaffPhoto.h"

#include "platform/image/JpegImage.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace masterdata {

namespace {
constexpr int Margin = 5;
constexpr int Border = 12;
} // namespace

// In an area of 212x312 a 300x400 picture is bound by width: 200 wide, 267 high, top at 22. In
// 312x212 it is bound by height: 200 high, 150 wide, left at 81.
QRect FitPhotoFrame(const QSize &area, const QSize &picture)
{
    // Also keeps a zero width or height out of the divisions below.
    if (picture.isEmpty())
        return QRect(Margin, Margin, area.width() - Border, area.height() - Border);
    const double ratio = double(picture.height()) / picture.width();
    // An area without width takes the picture's ratio, which avoids dividing by zero; the frame
    // then gets a negative width, which fit() tests for.
    const double areaRatio = area.width() > 0 ? double(area.height()) / area.width() : ratio;
    if (areaRatio >= ratio) {
        const int width = area.width() - Border;
        const int height = int(std::lround(ratio * width));
        return QRect(Margin, (area.height() - height) / 2, width, height);
    }
    const int height = area.height() - Border;
    const int width = int(std::lround(height / ratio));
    return QRect((area.width() - width) / 2, Margin, width, height);
}

TStaffPhoto::TStaffPhoto(QWidget *parent)
    : QWidget(parent)
    , m_frame(new QLabel(this))
{
    setObjectName(QStringLiteral("PanelPhoto"));
    m_frame->setObjectName(QStringLiteral("ImagePhoto"));
    m_frame->setAlignment(Qt::AlignCenter);
    m_frame->setWordWrap(true);
    clearPicture();
}

void TStaffPhoto::clearPicture()
{
    m_image = QImage();
    // Setting a pixmap clears a label's text, so the note has to be set after it.
    m_frame->setPixmap(QPixmap());
    m_frame->setText(QStringLiteral("该员工没有照片。"));
    m_frame->setToolTip(QString());
    fit();
}

void TStaffPhoto::showPath(const QString &path)
{
    // Clearing first means that no early return below leaves the previous person's picture or
    // hint.
    clearPicture();
    if (path.trimmed().isEmpty())
        return;
    const QImage image = QFileInfo::exists(path) ? platform::image::loadPicture(path) : QImage();
    if (image.isNull()) {
        m_frame->setText(QStringLiteral("图片丢失或损坏！"));
        m_frame->setToolTip(QStringLiteral("原图片路径：") + path);
        return;
    }
    m_image = image;
    m_frame->setText(QString());
    // At width 0 the frame would have no positive width and fit() would draw nothing.
    if (width() == 0)
        resize(100, height());
    fit();
}

QString TStaffPhoto::note() const
{
    return m_frame->text();
}

void TStaffPhoto::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

void TStaffPhoto::fit()
{
    const QRect frame = FitPhotoFrame(size(), m_image.size());
    m_frame->setGeometry(frame);
    // The frame already has the picture's proportions up to rounding, so the aspect ratio can be
    // ignored here. Setting the pixmap replaces any text.
    if (!m_image.isNull() && frame.width() > 0 && frame.height() > 0)
        m_frame->setPixmap(
            QPixmap::fromImage(m_image.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

} // namespace masterdata
