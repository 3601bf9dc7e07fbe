/*
 * Shows one picture or a note in a single label that is sized to suit. showPicture loads the file
 * and picks the content, then fit places the label from the pane's size and the picture's;
 * resizeEvent repeats only the fitting, without reading the file again.
 */
#include "masterdata/WarePicturePane.h"

#include "masterdata/PictureFit.h"
#include "platform/image/JpegImage.h"

#include <QLabel>

namespace masterdata {

WarePicturePane::WarePicturePane(QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("PicturePane"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_label->setObjectName(QStringLiteral("PicturePanel"));
    m_label->setAlignment(Qt::AlignCenter);
    // The pixmap fills the label, so its proportions depend entirely on the geometry fit sets.
    m_label->setScaledContents(true);
    m_label->setWordWrap(true);
    showPicture({});
}

void WarePicturePane::showPicture(const QString &path)
{
    m_picture = path.isEmpty() ? QPixmap() : QPixmap::fromImage(platform::image::loadPicture(path));
    m_label->setToolTip({});
    if (!m_picture.isNull()) {
        m_label->setPixmap(m_picture);
    } else if (path.isEmpty()) {
        m_label->setText(QStringLiteral("该货品没有图片。"));
    } else {
        m_label->setText(QStringLiteral("图片丢失或损坏！"));
        m_label->setToolTip(QStringLiteral("原图片路径：") + path);
    }
    fit();
}

// Empty while a picture shows, since setting a pixmap clears the label's text.
QString WarePicturePane::note() const
{
    return m_label->text();
}

void WarePicturePane::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fit();
}

void WarePicturePane::fit()
{
    m_label->setGeometry(FitPicture(size(), m_picture.size()));
}

} // namespace masterdata
