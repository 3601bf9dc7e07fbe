#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;

namespace masterdata {

// The picture of a ware or a staff member in the lists, the record dialogs
// and the stock status: the picture of a path fitted into the pane in its own
// proportions, or a note that there is none or that its file is gone. It
// refits itself whenever the pane changes size.
class PicturePane : public QFrame
{
    Q_OBJECT
public:
    explicit PicturePane(QWidget *parent = nullptr, const QString &noPictureText = QStringLiteral("该货品没有图片。"));

    // Empty path: the no-picture text; a file that does not load:
    // "图片丢失或损坏！" with the old path as hint.
    void showPicture(const QString &path);
    bool hasPicture() const { return !m_picture.isNull(); }
    QLabel *picture() const { return m_label; }
    QString note() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QString m_noPictureText;
    QLabel *m_label;
    QPixmap m_picture;
};

} // namespace masterdata
