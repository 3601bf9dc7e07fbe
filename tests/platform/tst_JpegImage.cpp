/*
 * Encodes a two-coloured picture with Qt's own writers and checks that the JPEG decoder brings
 * back its size and colours, answers unusable input with a null image, and that loading by path
 * takes both JPEG and bitmap files.
 */
#include "platform/image/JpegImage.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::image;

namespace {

// Blue on the left half, red on the right, so that swapped colour channels or a mirrored picture
// would show up.
QImage sample()
{
    QImage image(40, 20, QImage::Format_RGB888);
    image.fill(QColor(200, 30, 40));
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            image.setPixelColor(x, y, QColor(20, 40, 220));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// JPEG does not keep colours exactly, so each channel may differ by up to 11.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

TEST(JpegImage, DecodesSizeAndColours)
{
    const QImage picture = decodeJpeg(encoded(sample(), "JPG"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(40, 20));
    // Both points lie 15 pixels from the colour edge at x = 20, outside the blocks that the edge
    // runs through.
    EXPECT_TRUE(near(picture.pixelColor(5, 10), QColor(20, 40, 220)));
    EXPECT_TRUE(near(picture.pixelColor(35, 10), QColor(200, 30, 40)));
}

TEST(JpegImage, DamagedOrForeignDataGivesNoPicture)
{
    const QByteArray jpeg = encoded(sample(), "JPG");
    const QByteArray inputs[] = {
        QByteArray(),
        QByteArray("not a picture"),
        jpeg.left(3),                           // the marker and nothing else
        jpeg.left(20),                          // cut inside the header
        encoded(sample(), "BMP"),
    };
    for (const QByteArray &input : inputs)
        EXPECT_TRUE(decodeJpeg(input).isNull()) << input.size() << " bytes";
}

TEST(JpegImage, LoadsJpegAndBitmapFilesAndNothingForMissingOnes)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("ware.jpg"));
    const QString bmp = dir.filePath(QStringLiteral("ware.bmp"));
    ASSERT_TRUE(sample().save(jpg, "JPG"));
    ASSERT_TRUE(sample().save(bmp, "BMP"));
    EXPECT_EQ(loadPicture(jpg).size(), QSize(40, 20));
    // A bitmap stores its pixels without loss, so the colour must match exactly.
    EXPECT_EQ(loadPicture(bmp).pixelColor(5, 10), QColor(20, 40, 220));
    EXPECT_TRUE(loadPicture(dir.filePath(QStringLiteral("gone.jpg"))).isNull());
    EXPECT_TRUE(loadPicture(QString()).isNull());
}

} // namespace
