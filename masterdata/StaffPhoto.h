#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;

namespace masterdata {

// Where the picture frame goes inside the photo area: as wide (or as high)
// as the area allows less a margin, in the picture's own proportions,
// centred the other way. Without a picture the frame fills the area less the
// margin.
QRect FitPhotoFrame(const QSize &area, const QSize &picture);

// The staff photo area of the staff list and the staff dialog: the picture
// of a path, or a note that there is none or that the file is gone.
class TStaffPhoto : public QWidget
{
    Q_OBJECT
public:
    explicit TStaffPhoto(QWidget *parent = nullptr);

    // Empty path: "该员工没有照片。"; a missing or unreadable file:
    // "图片丢失或损坏！" with the old path as hint.
    void showPath(const QString &path);
    void clearPicture();
    QString note() const;
    bool hasPicture() const { return !m_image.isNull(); }
    QLabel *frame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QLabel *m_frame;
    QImage m_image;
};

} // namespace masterdata
