/*
 * Turns picture data into a QImage. loadPicture reads the file and looks at its first bytes: JPEG
 * data goes to decodeJpeg, the rest to Qt's own readers. Failures on either path end in a null
 * image.
 */
#include "platform/image/JpegImage.h"

#include <QFile>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform::image {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return;
// it jumps back to decodeJpeg instead.
struct ErrorManager
{
    // Must stay the first member: libjpeg hands back a pointer to it, which onError casts to the
    // whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Drops warnings and traces, which libjpeg's own handler would print to stderr.
void onMessage(j_common_ptr, int) {}

bool looksLikeJpeg(const QByteArray &data)
{
    return data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF
           && static_cast<unsigned char>(data[1]) == 0xD8 && static_cast<unsigned char>(data[2]) == 0xFF;
}

} // namespace

QImage decodeJpeg(const QByteArray &data)
{
    if (!looksLikeJpeg(data))
        return {};
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    // Set before the decompressor is created, since creating it can already fail.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    // Only plain data lives across the jump: the image is built after it.
    QImage *volatile image = nullptr;
    // Zero on the direct call, 1 when onError jumps back. The jump runs no destructors, so the
    // image is freed by hand; volatile keeps the pointer assigned after setjmp readable here.
    if (setjmp(errors.jump)) {
        delete image;
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Must stand between reading the header, which sets a default, and the start, which uses it.
    // RGB gives the three bytes a pixel of Format_RGB888.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image->isNull()) { // beyond what the machine allocates for one picture
        delete image;
        jpeg_destroy_decompress(&info);
        return {};
    }
    while (info.output_scanline < info.output_height) {
        // Asked for row by row because QImage pads rows to 4 bytes: 5 pixels take 15 bytes of 16.
        // Reading advances output_scanline.
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Shares the pixels, so they outlast the delete.
    QImage result = *image;
    delete image;
    return result;
}

// The content decides, not the file's extension. JPEG data that libjpeg cannot decode is not tried
// again with Qt.
QImage loadPicture(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (looksLikeJpeg(data))
        return decodeJpeg(data);
    QImage picture;
    picture.loadFromData(data);
    return picture;
}

} // namespace platform::image
