#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::image {

// Decodes JPEG data with libjpeg; a null image when the data is no readable
// JPEG (nothing is thrown and nothing is printed).
QImage decodeJpeg(const QByteArray &data);

// A picture file chosen by the user: JPEG through libjpeg, anything else Qt
// reads (bitmaps) through Qt. A null image when the file is missing or
// unreadable.
QImage loadPicture(const QString &path);

} // namespace platform::image
