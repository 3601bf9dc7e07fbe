#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;

namespace masterdata {

// The ware picture of the ware list, the ware dialog and the stock status: the
// picture of a path fitted into the pane in its own proportions, or a note
// that the ware has none or that its file is gone. It refits itself whenever
// the pane changes size.
class WarePicturePane : public QFrame
{
    Q_OBJECT
public:
    explicit WarePicturePane(QWidget *parent = nullptr);

    // Empty path: "该货品没有图片。"; a file that does not load:
    // "图片丢失或损坏！" with the old path as hint.
    void showPicture(const QString &path);
    bool hasPicture() const { return !m_picture.isNull(); }
    QLabel *picture() const { return m_label; }
    QString note() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QLabel *m_label;
    QPixmap m_picture;
};

} // namespace masterdata
